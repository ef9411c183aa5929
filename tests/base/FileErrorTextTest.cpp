// The texts a user reads when a file cannot be opened, read or saved.
#include "FileErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "QelErrors.h"

namespace zrv {
namespace {

// Each row fixes the whole sentence: the verb comes from the action, the path is kept as given,
// and the reason follows. For ENOENT on Save, the reason names the folder part of the path, cut at
// the last slash, so "/home/u/gone/ball.zrv" gives "/home/u/gone". A bare name with no folder part
// is said of the current folder. EACCES and EPERM read alike, while an errno without its own
// wording, such as EFBIG, takes the system's text with a small first letter.
TEST(FileErrorText, NamesTheFileTheActionAndTheReason) {
  using enum TFileAction;
  // Path is a plain C string so every row can be written as literals, and the expected Text is
  // compared whole.
  struct TCase {
    TFileAction Action;
    const char* Path;
    int Error;
    const char* Text;
  };
  const std::vector<TCase> cases = {
      {Save, "/home/u/ball.zrv", ENOSPC, "Could not save /home/u/ball.zrv: the disk is full."},
      {Save, "/home/u/ball.zrv", EDQUOT,
       "Could not save /home/u/ball.zrv: the disk quota is used up."},
      {Save, "/home/u/ball.zrv", EACCES, "Could not save /home/u/ball.zrv: permission denied."},
      {Save, "/home/u/ball.zrv", EPERM, "Could not save /home/u/ball.zrv: permission denied."},
      {Save, "/mnt/cd/ball.zrv", EROFS,
       "Could not save /mnt/cd/ball.zrv: the file system is read-only."},
      {Save, "/home/u/gone/ball.zrv", ENOENT,
       "Could not save /home/u/gone/ball.zrv: the folder /home/u/gone does not exist."},
      {Save, "ball.zrv", ENOENT, "Could not save ball.zrv: the current folder does not exist."},
      {Save, "/home/u/scenes", EISDIR, "Could not save /home/u/scenes: it is a folder."},
      {Save, "/home/u/x", ENAMETOOLONG, "Could not save /home/u/x: the name is too long."},
      {Save, "/home/u/ball.zrv", EIO,
       "Could not save /home/u/ball.zrv: the disk reported an input/output error."},
      // Others in the system's words, starting small inside the sentence.
      {Save, "/home/u/ball.zrv", EFBIG, "Could not save /home/u/ball.zrv: file too large."},
      {Open, "/home/u/ball.zrv", ENOENT,
       "Could not open /home/u/ball.zrv: the file does not exist."},
      {Open, "/home/u/ball.zrv", EACCES, "Could not open /home/u/ball.zrv: permission denied."},
      {Open, "/home/u/scenes", EISDIR, "Could not open /home/u/scenes: it is a folder."},
      {Read, "/home/u/ball.zrv", EIO,
       "Could not read /home/u/ball.zrv: the disk reported an input/output error."},
  };
  // The path and the errno go into the failure message because several rows share a path and
  // differ only in the error.
  for (const TCase& c : cases)
    EXPECT_EQ(FileErrorText(c.Action, c.Path, c.Error), c.Text) << c.Path << " " << c.Error;
}

// The third argument of ESaveError says whether the file on disk is unchanged, and the optional
// fourth names a copy of the old text. Each adds its own closing sentence. For ENOENT nothing is
// added even with true, and with false and no copy path nothing is added at all.
TEST(FileErrorText, SaveTellsWhatBecameOfTheFile) {
  struct TCase {
    ESaveError Error;
    const char* Text;
  };
  const std::vector<TCase> cases = {
      {ESaveError(ENOSPC, "/home/u/ball.zrv", true),
       "Could not save /home/u/ball.zrv: the disk is full. The file on disk is unchanged."},
      {ESaveError(ENOSPC, "/home/u/ball.zrv", false, "/home/u/.local/state/zarvin/ball.zrv.1"),
       "Could not save /home/u/ball.zrv: the disk is full. The text the file held before is "
       "kept in /home/u/.local/state/zarvin/ball.zrv.1."},
      {ESaveError(ENOENT, "/home/u/gone/ball.zrv", true),
       "Could not save /home/u/gone/ball.zrv: the folder /home/u/gone does not exist."},
      // Written, but not known to be safe on disk: nothing to add.
      {ESaveError(EIO, "/home/u/ball.zrv", false),
       "Could not save /home/u/ball.zrv: the disk reported an input/output error."},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SaveErrorText(c.Error), c.Text);
}

// The same object, seen as an EInOutError, gives the short classic text from what() and the errno
// from ErrorCode(), not the full sentence of SaveErrorText. A copy path that is not passed reads
// back as empty.
TEST(FileErrorText, SaveErrorKeepsTheClassicMessageAndCode) {
  const ESaveError error(ENOSPC, "/home/u/ball.zrv", true);
  const EInOutError& asInOut = error;
  EXPECT_STREQ(asInOut.what(), "Disk full");
  EXPECT_EQ(asInOut.ErrorCode(), ENOSPC);
  EXPECT_EQ(error.Path(), "/home/u/ball.zrv");
  EXPECT_TRUE(error.FileUnchanged());
  EXPECT_EQ(error.CopyPath(), "");
}

}  // namespace
}  // namespace zrv
