// The exception family and the message table.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "QelErrors.h"
#include "QelMsgs.h"

namespace zrv {
namespace {

// Each exception is a temporary, so its what() is copied into the std::string field at once; a
// bare pointer would outlive the object it points into. The texts are compared byte for byte,
// spelling included.
TEST(QelMessages, FixedExceptionsCarryTheirTableTexts) {
  struct Case {
    std::string what;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {ENoControllerAssigned().what(), "No Controller assigned"},
      {EDuplicateCommand().what(), "Duplicate command found while adding a new command to the table"},
      {ETableNotFound().what(), "Command table not found or command table index out of range"},
      {EInvalidLineOrCol().what(), "Invalid line or column"},
      {EInvalidLineOrPara().what(), "Invalid line or paragraph index"},
      {EInvalidFixedFont().what(), "Invalid font assignment. Font must be a fixed font"},
      {EInvalidFontParam().what(), "Invalid font assignemnt. Font must be a TFont or TQelFixedFont"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.what, c.expected);
}

// Codes 263 to 268 each have their own text. Any other code, such as 300, gives the
// unknown-condition text, yet ErrorCode() still returns the code that was passed in.
TEST(QelMessages, EditorErrorCodesMapToTheirMessages) {
  struct Case {
    uint16_t code;
    const char* message;
  };
  const std::vector<Case> cases = {
      {263, "insufficient memory for requested operation"},
      {264, "Region is too large to copy to clipboard (> 64K)"},
      {265, "Current operation will exceed the maximum number of allowed paragraphs"},
      {266, "Cannot join paragraphs. New paragraph size exceeds maximum paragraph size"},
      {267, "Current operation will exceed the maximum editor text size"},
      {268, "Current operation will exceed the maximum paragraph size"},
      {300, "Unknown Error condition"},
  };
  for (const Case& c : cases) {
    const EEditorError e = EEditorError::FromCode(c.code);
    EXPECT_STREQ(e.what(), c.message) << c.code;
    EXPECT_EQ(e.ErrorCode(), c.code);
  }
}

// Command names stand at msgCommandNameBase plus the command number, 0 through 77. Number 78 lies
// past the last and gives an empty string, as does an unused number such as 1. "(Unknown)" is also
// the name a table has when none is given, as the QelCmd table tests show.
TEST(QelMessages, CommandAndTableNamesStandUnderTheirNumbers) {
  EXPECT_EQ(LoadMessage(msgCommandNameBase + 0), "ccNone");
  EXPECT_EQ(LoadMessage(msgCommandNameBase + 47), "ccNewLine");
  EXPECT_EQ(LoadMessage(msgCommandNameBase + 75), "ccWordRight");
  EXPECT_EQ(LoadMessage(msgCommandNameBase + 77), "ccExtMatchBrace");
  EXPECT_EQ(LoadMessage(msgCommandNameBase + 78), "");
  EXPECT_EQ(LoadMessage(34275), "Default");
  EXPECT_EQ(LoadMessage(34276), "WordStar");
  EXPECT_EQ(LoadMessage(34277), "(Unknown)");
  EXPECT_EQ(LoadMessage(34284), "Grid");
  EXPECT_EQ(LoadMessage(1), "");
}

// EInvalidLineOrPara is not built from a code, so when it is caught as its parent EEditorError,
// ErrorCode() is 0. The EXPECT_THROW lines check each exception against its parent class.
TEST(QelMessages, FamilyExceptionsAreCaughtByTheirParents) {
  try {
    throw EInvalidLineOrPara();
  } catch (const EEditorError& e) {
    EXPECT_EQ(e.ErrorCode(), 0);
  }
  EXPECT_THROW(throw EDuplicateCommand(), ECmdProcessorError);
  EXPECT_THROW(throw ENoControllerAssigned(), EControllerError);
  EXPECT_THROW(throw EInvalidFontParam(), EQelException);
}

// FromErrno maps some errno values to fixed classic texts. EIO is only required to have some text
// and to keep its code. EListError puts the index in parentheses at the end.
TEST(QelErrors, FileErrorsUseTheClassicMessages) {
  EXPECT_STREQ(EInOutError::FromErrno(ENOENT).what(), "File not found");
  EXPECT_STREQ(EInOutError::FromErrno(EACCES).what(), "File access denied");
  EXPECT_STREQ(EInOutError::FromErrno(ENOSPC).what(), "Disk full");
  EXPECT_EQ(EInOutError::FromErrno(EIO).ErrorCode(), EIO);
  EXPECT_STRNE(EInOutError::FromErrno(EIO).what(), "");
  EXPECT_STREQ(EListError(7).what(), "List index out of bounds (7)");
}

}  // namespace
}  // namespace zrv
