#pragma once
// TQelCustomTextFileEditor and TQelTextFileEditor: the editor bound to one text file. It
// reads the file into its store, remembers the line-end form and encoding it found, and
// writes the text back in them (QelTextFileEditor.cpp).

#include <cstdint>
#include <string>
#include <string_view>

#include "QelEdit.h"
#include "TextFileFormat.h"
#include "TextFileIO.h"

namespace zrv {

// The editor bound to one text file.
class TQelCustomTextFileEditor : public TQelCustomEditor {
 public:
  explicit TQelCustomTextFileEditor(TQelComponentOwner* owner) : TQelCustomEditor(owner) {}

  // The name the text belongs to. A new name (compared exactly, as Linux names are) closes
  // the file without touching the text; one trailing "." is dropped ("ball." is "ball").
  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string_view value);
  // Whether the text was read from FileName. Setting it reads the file or clears the text.
  bool IsOpen() const { return isOpen_; }
  void SetIsOpen(bool value);
  bool MakeBackup() const { return makeBackup_; }
  void SetMakeBackup(bool value) { makeBackup_ = value; }
  // At most three characters; longer values are ignored.
  const std::string& BackupExt() const { return backupExt_; }
  void SetBackupExt(std::string_view value);

  // Reads the file into a list of its own, which becomes the text only once the read is
  // complete (or failed part-way: the lines read then stay, as they always did). A read
  // the user stops (see TWorkScope) leaves the text, its history, name and state as they
  // were, and sets LoadStopped.
  virtual void LoadFile(std::string_view name);
  // Makes `name` the text's file and reads it, as SetFileName and SetIsOpen(true) do; a
  // read the user stops leaves the name and the text as they were. False then.
  bool OpenFile(std::string_view name);
  // Whether the user stopped the last read before its end.
  bool LoadStopped() const { return loadStopped_; }
  // Both return false when the user stopped the save: the file on disk is as it was, and
  // the text keeps its name and its changes.
  virtual bool SaveFile(std::string_view name);
  // Writes the text to `name` and makes that the text's file; when the write fails, the
  // text keeps its old name and everything else, so that nothing points at a file that
  // was never written.
  bool SaveFileAs(std::string_view name);
  void NewFile(std::string_view name);

  // What the last load found: the line-end form, the encoding, bytes left out, lines
  // refused, split or trimmed.
  const TTextReadReport& LoadReport() const { return loadReport_; }
  // The line end and the encoding the text is written with: those the file was read with,
  // or those of a new text (CR LF, UTF-8), until they are set.
  const TTextFormat& Format() const { return format_; }
  TLineEnd LineEnd() const { return format_.LineEnd; }
  using TQelCustomEditor::LineEnd;  // the caret move of the same name
  void SetLineEnd(TLineEnd value) { format_.LineEnd = value; }
  TTextEncoding Encoding() const { return format_.Encoding; }
  void SetEncoding(TTextEncoding value) { format_.Encoding = value; }
  // A text kept as the bytes of a UTF-8 file with characters beyond Windows-1252 takes no
  // other non-ASCII byte: typing one beeps, pasting one puts '?' in its place.
  bool ExecuteCommand(uint16_t command, uint8_t data) override;
  // Whether the file under FileName is no longer the one this text was read from or last
  // written to (or appeared since, for a text that has none). False without a name.
  bool FileChangedOnDisk() const;

  // Takes the other editor's file as well, but only once this editor has a window.
  void ShareTextWith(TQelCustomEditor* other) override;

 protected:
  void WindowCreated() override;

 protected:
  int32_t AdaptPastedText(std::string& text) override;

 private:
  // After a save: the file holds the text exactly, in the text's format.
  void ForgetLoadReport();
  // Makes the lines read into `read` the text, in place of the present one.
  void TakeReadText(TParaList& read);

  std::string fileName_;
  bool isOpen_ = false;
  bool loadStopped_ = false;
  bool makeBackup_ = false;
  std::string backupExt_ = "BAK";
  TTextReadReport loadReport_;
  TTextFormat format_;
  TFileStamp stamp_;
};

// The text-file editor with everything published: the one the main window holds.
class TQelTextFileEditor : public TQelCustomTextFileEditor {
 public:
  using TQelCustomTextFileEditor::TQelCustomTextFileEditor;
};

}  // namespace zrv
