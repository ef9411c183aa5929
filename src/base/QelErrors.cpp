/*
 * Supplies the bodies of the family's exceptions. Fixed texts come from the message table by
 * number, editor codes are turned into text through ErrorCodeMessage, and errno values are grouped
 * into the classic file messages, with the errno itself kept as the error code.
 */
#include "QelErrors.h"

#include <cerrno>
#include <cstring>

#include "QelMsgs.h"

namespace zrv {

// LoadMessage gives an empty view for a number the table lacks, so such an exception carries an
// empty message rather than failing.
EQelException::EQelException(TFromTable message, int32_t code)
    : message_(LoadMessage(message.Number)), code_(code) {}

ENoControllerAssigned::ENoControllerAssigned() : EControllerError(TFromTable{msgNoController}) {}
EDuplicateCommand::EDuplicateCommand() : ECmdProcessorError(TFromTable{msgDuplicateCommand}) {}
ETableNotFound::ETableNotFound() : ECmdProcessorError(TFromTable{msgTableNotFound}) {}
EInvalidLineOrCol::EInvalidLineOrCol() : EEditorError(TFromTable{msgInvalidLineOrCol}) {}
EInvalidLineOrPara::EInvalidLineOrPara() : EEditorError(TFromTable{msgInvalidLineOrPara}) {}
EInvalidFixedFont::EInvalidFixedFont() : EFixedFontError(TFromTable{msgInvalidFixedFont}) {}
EInvalidFontParam::EInvalidFontParam() : EFixedFontError(TFromTable{msgInvalidFontParam}) {}

EEditorError EEditorError::FromCode(uint16_t code) {
  // The code stays with the report: code 263 gives the out-of-memory text with ErrorCode 263, and
  // an unlisted code gives "Unknown Error condition" but still carries its own number.
  return EEditorError(std::string(ErrorCodeMessage(code)), code);
}

// Only the text is grouped; ErrorCode keeps the exact errno, so a caller can still tell ENOTDIR
// from ENOENT.
EInOutError EInOutError::FromErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return EInOutError("File not found", error);
    case EACCES:
    case EPERM:
    case EROFS: return EInOutError("File access denied", error);
    case ENOSPC:
    case EDQUOT: return EInOutError("Disk full", error);
    default: return EInOutError(std::strerror(error), error);
  }
}

// The base part is built from FromErrno's result, so a save's message and code match those of any
// other file error with the same errno.
ESaveError::ESaveError(int error, std::string path, bool fileUnchanged, std::string copyPath)
    : EInOutError(FromErrno(error)),
      path_(std::move(path)),
      fileUnchanged_(fileUnchanged),
      copyPath_(std::move(copyPath)) {}

EListError::EListError(int64_t index)
    : message_("List index out of bounds (" + std::to_string(index) + ")") {}

const char* EOutOfMemory::what() const noexcept {
  return "insufficient memory for requested operation";
}

}  // namespace zrv
