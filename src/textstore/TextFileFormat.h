#pragma once
// The byte format of text files: plain single-byte text, one paragraph per line.
//
// Reading: a line ends at CR LF, at a lone CR or at a lone LF; the form found first is the
// file's line end (CR LF when the file has none), and a file that uses more than one form is
// reported as mixed. A Ctrl-Z (26) ends the text; it and everything after it are reported as
// left out. Every other byte, NUL included, is an ordinary character of its line. Lines are
// handed on whole, however long.
//
// The encoding (see TextEncoding.h) is found while reading: a file with non-ASCII bytes that
// is all UTF-8 is UTF-8, any other file with non-ASCII bytes Windows-1252, and a file of
// ASCII alone is taken as UTF-8, the encoding the text gets once a non-ASCII character is
// typed into it. The high bytes are found by the same pass that finds the line ends, and
// only lines that have them are looked at again, so a pure ASCII file costs nothing more.
//
// Writing: every paragraph followed by the line end, except that an empty last paragraph
// writes nothing (so the empty paragraph that follows a file's final line end, and an empty
// text, write no extra bytes).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ParaList.h"
#include "TextEncoding.h"

namespace zrv {

enum class TLineEnd : uint8_t { CrLf, Cr, Lf };

std::string_view LineEndBytes(TLineEnd lineEnd);
// The name the status line and the menus show: "CR LF", "LF", "CR".
std::string_view LineEndName(TLineEnd lineEnd);

// How a text is written: its line end and its encoding.
struct TTextFormat {
  TLineEnd LineEnd = TLineEnd::CrLf;
  TTextEncoding Encoding = TTextEncoding::Utf8;  // a new text's
  friend bool operator==(const TTextFormat&, const TTextFormat&) = default;
};

// What reading a file found, for the editor to act on (warn before the user overwrites a
// file that did not load exactly).
struct TTextReadReport {
  TLineEnd LineEnd = TLineEnd::CrLf;  // the first line end found; CR LF when there was none
  bool MixedLineEnds = false;         // other forms followed the first; saving unifies them
  int64_t LinesRead = 0;              // lines handed on by the reader
  int64_t BytesLeftOut = 0;           // the Ctrl-Z that ended the text and what followed it
  int64_t LinesRefused = 0;           // lines (or pieces of lines) the store's limits refused
  int64_t LinesSplit = 0;             // lines longer than the paragraph limit, cut into pieces
  int64_t LinesTrimmed = 0;           // lines whose trailing blanks the load removed
  bool FinalLineEnd = true;           // the last line had a line end (or the file is empty)
  TTextEncoding Encoding = TTextEncoding::Utf8;

  // Saving would not give back the bytes that were read, beyond the line-end form.
  bool LeftOut() const { return BytesLeftOut > 0 || LinesRefused > 0 || LinesSplit > 0; }
  // Saving without an edit would not give back the bytes that were read, apart from the
  // final line end a file without one gets.
  bool Inexact() const { return LeftOut() || MixedLineEnds || LinesTrimmed > 0; }

  TTextFormat Format() const { return {LineEnd, Encoding}; }
};

// Splits bytes into lines; bytes may arrive in chunks of any size. The sink learns with each
// line whether it holds a byte above 127.
class TTextFileReader {
 public:
  using LineSink = std::function<void(std::string_view line, bool highBytes)>;

  explicit TTextFileReader(LineSink sink) : sink_(std::move(sink)) {}

  void Feed(std::string_view bytes);
  // Ends the input: hands on a last line that had no line end.
  void Finish();
  const TTextReadReport& Report() const { return report_; }

 private:
  void EndLine(TLineEnd lineEnd);  // hands on line_ with the line end that closed it
  void NoteLineEnd(TLineEnd lineEnd);
  void HandOn(std::string_view line, bool highBytes);

  LineSink sink_;
  TTextReadReport report_;
  std::string line_;
  bool lineHigh_ = false;  // line_ holds a byte above 127
  bool anyLineEnd_ = false;
  bool pendingCr_ = false;  // a CR was the last byte seen; an LF may still join it
  bool stopped_ = false;    // a Ctrl-Z ended the text
};

// Adds one line as paragraphs before the list's last paragraph. A line longer than the
// paragraph length limit is cut into pieces: each piece ends after the last blank within
// the limit, or at the limit when there is none. `trim` removes trailing blanks of each
// piece. Returns ecOk, or what stopped it; `pieces` receives the number of
// paragraphs added.
TEditResult AppendLine(TParaList& list, std::string_view line, bool trim, int32_t& pieces);

// Reads a file's bytes into a list with AppendLine, and reports what it found. The lines go
// into the list as they are read; when the whole file turns out to be UTF-8 within
// Windows-1252, Finish decodes the lines that hold non-ASCII bytes in place.
class TTextLoader {
 public:
  TTextLoader(TParaList& list, bool trim);

  void Feed(std::string_view bytes) { reader_.Feed(bytes); }
  // Ends the input and returns the full report.
  TTextReadReport Finish();

 private:
  void AddLine(std::string_view line, bool highBytes);
  TTextEncoding DecideEncoding();

  TParaList& list_;
  bool trim_;
  int64_t refused_ = 0;
  int64_t split_ = 0;
  int64_t trimmed_ = 0;
  // What the lines with non-ASCII bytes were as UTF-8, and the paragraphs that hold them
  // (while every one of them may still be decoded).
  bool anyHigh_ = false;
  bool invalidUtf8_ = false;
  bool beyond1252_ = false;
  bool highSplit_ = false;  // a line with non-ASCII bytes was cut into pieces
  std::vector<int32_t> highParas_;
  TTextFileReader reader_;
};

// Writes the text as bytes in the given format, handing them to `out` in chunks.
void WriteText(const TParaList& list, const TTextFormat& format,
               const std::function<void(std::string_view)>& out);
inline void WriteText(const TParaList& list, TLineEnd lineEnd,
                      const std::function<void(std::string_view)>& out) {
  WriteText(list, TTextFormat{lineEnd, TTextEncoding::Windows1252}, out);
}

// The size in bytes of what WriteText writes in `format`, from the counts the list keeps (no
// pass over the text).
int64_t SavedSize(const TParaList& list, const TTextFormat& format);

// The first paragraph that is not valid UTF-8 (a text kept as UTF-8 bytes in which part of a
// character was deleted), or 0 when there is none.
int32_t FirstParaNotUtf8(const TParaList& list);

// The name of the backup copy of `name`: its extension (the part from the last "." after
// the last "/") replaced by "." + ext, or "." + ext appended when it has none.
std::string BackupName(std::string_view name, std::string_view ext);

}  // namespace zrv
