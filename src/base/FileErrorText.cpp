#include "FileErrorText.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "QelErrors.h"

namespace zrv {

namespace {

std::string_view Verb(TFileAction action) {
  switch (action) {
    case TFileAction::Open: return "open";
    case TFileAction::Read: return "read";
    case TFileAction::Save: break;
  }
  return "save";
}

// The folder a file is saved in, as the user would write it: without the final "/", the
// root as "/", and the current folder for a bare name.
std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "the current folder";
  if (slash == 0) return "the folder /";
  return "the folder " + std::string(path.substr(0, slash));
}

// The system's text reads as a sentence of its own ("No space left on device"); inside ours
// it starts with a small letter.
std::string SystemReason(int error) {
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

std::string FileErrorReason(TFileAction action, std::string_view path, int error) {
  switch (error) {
    case ENOSPC: return "the disk is full";
    case EDQUOT: return "the disk quota is used up";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the file system is read-only";
    case ENOENT:
      // A save makes the file if it is missing, so only a missing folder stops it.
      if (action == TFileAction::Save) return FolderOf(path) + " does not exist";
      return "the file does not exist";
    case EISDIR: return "it is a folder";
    case ENAMETOOLONG: return "the name is too long";
    case EIO: return "the disk reported an input/output error";
    default: return SystemReason(error);
  }
}

std::string FileErrorText(TFileAction action, std::string_view path, int error) {
  std::string text = "Could not ";
  text += Verb(action);
  text += ' ';
  text += path;
  text += ": ";
  text += FileErrorReason(action, path, error);
  text += '.';
  return text;
}

std::string SaveErrorText(const ESaveError& error) {
  std::string text = FileErrorText(TFileAction::Save, error.Path(), error.ErrorCode());
  // Where the folder is missing there is no file to speak of.
  if (error.ErrorCode() == ENOENT) return text;
  if (error.FileUnchanged()) {
    text += " The file on disk is unchanged.";
  } else if (!error.CopyPath().empty()) {
    text += " The text the file held before is kept in " + error.CopyPath() + ".";
  }
  return text;
}

}  // namespace zrv
