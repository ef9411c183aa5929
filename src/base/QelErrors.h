#pragma once
// The editor family's exceptions, and the few platform exceptions the family raises.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace zrv {

// Root of the family: a message and an error code (0 unless the raiser gives one).
class EQelException : public std::exception {
 public:
  explicit EQelException(std::string message, int32_t code = 0)
      : message_(std::move(message)), code_(code) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  int32_t ErrorCode() const { return code_; }

 protected:
  // Exceptions with a fixed text load it from the message table by number.
  struct TFromTable {
    int32_t Number;
  };
  explicit EQelException(TFromTable message, int32_t code = 0);

 private:
  std::string message_;
  int32_t code_;
};

class EControllerError : public EQelException {
 protected:
  using EQelException::EQelException;
};
class ENoControllerAssigned : public EControllerError {
 public:
  ENoControllerAssigned();
};

class ECmdProcessorError : public EQelException {
 protected:
  using EQelException::EQelException;
};
class EDuplicateCommand : public ECmdProcessorError {
 public:
  EDuplicateCommand();
};
class ETableNotFound : public ECmdProcessorError {
 public:
  ETableNotFound();
};

class EEditorError : public EQelException {
 public:
  EEditorError(std::string message, int32_t code) : EQelException(std::move(message), code) {}
  // The error report for a text-changing operation's code.
  static EEditorError FromCode(uint16_t code);

 protected:
  using EQelException::EQelException;
};
class EInvalidLineOrCol : public EEditorError {
 public:
  EInvalidLineOrCol();
};
class EInvalidLineOrPara : public EEditorError {
 public:
  EInvalidLineOrPara();
};

class EFixedFontError : public EQelException {
 protected:
  using EQelException::EQelException;
};
class EInvalidFixedFont : public EFixedFontError {
 public:
  EInvalidFixedFont();
};
class EInvalidFontParam : public EFixedFontError {
 public:
  EInvalidFontParam();
};

// --- Platform exceptions ---------------------------------------------------------------

// A file could not be opened, read, written or closed: "File not found",
// "File access denied", "Disk full", else the system's text for the error.
class EInOutError : public std::exception {
 public:
  EInOutError(std::string message, int32_t errorCode)
      : message_(std::move(message)), errorCode_(errorCode) {}
  // From an errno value.
  static EInOutError FromErrno(int error);
  const char* what() const noexcept override { return message_.c_str(); }
  int32_t ErrorCode() const { return errorCode_; }

 private:
  std::string message_;
  int32_t errorCode_;
};

// A save that failed. The classic message and the errno stay those of EInOutError; besides
// them it knows what the user needs to hear: the file, whether the file on disk still holds
// what it held before, and, once a save has begun to write over the file itself, where a
// copy of the bytes it held is kept.
class ESaveError : public EInOutError {
 public:
  ESaveError(int error, std::string path, bool fileUnchanged, std::string copyPath = {});
  // The name the save was asked to write.
  const std::string& Path() const { return path_; }
  bool FileUnchanged() const { return fileUnchanged_; }
  // Empty when no copy was made or none is needed.
  const std::string& CopyPath() const { return copyPath_; }

 private:
  std::string path_;
  bool fileUnchanged_;
  std::string copyPath_;
};

// An index outside a list: "List index out of bounds (N)".
class EListError : public std::exception {
 public:
  explicit EListError(int64_t index);
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Memory ran out while creating an object: "insufficient memory for requested operation".
class EOutOfMemory : public std::exception {
 public:
  const char* what() const noexcept override;
};

}  // namespace zrv
