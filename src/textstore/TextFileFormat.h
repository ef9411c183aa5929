#pragma once
// The byte format of text files: plain single-byte text, one paragraph per line.
//
// Reading: a line ends at CR LF, at a lone CR or at a lone LF; the form found first is the
// file's line end (CR LF when the file has none), and a file that uses more than one form is
// reported as mixed. A Ctrl-Z (26) ends the text; it and everything after it are reported as
// left out. Every other byte, NUL included, is an ordinary character of its line. Lines are
// handed on whole, however long.
//
// Writing: every paragraph followed by the line end, except that an empty last paragraph
// writes nothing (so the empty paragraph that follows a file's final line end, and an empty
// text, write no extra bytes).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ParaList.h"

namespace zrv {

enum class TLineEnd : uint8_t { CrLf, Cr, Lf };

std::string_view LineEndBytes(TLineEnd lineEnd);

// What reading a file found, for the editor to act on (warn before the user overwrites a
// file that did not load exactly).
struct TTextReadReport {
  TLineEnd LineEnd = TLineEnd::CrLf;  // the first line end found; CR LF when there was none
  bool MixedLineEnds = false;         // other forms followed the first; saving unifies them
  int64_t LinesRead = 0;              // lines handed on by the reader
  int64_t BytesLeftOut = 0;           // the Ctrl-Z that ended the text and what followed it
  int64_t LinesRefused = 0;           // lines (or pieces of lines) the store's limits refused
  int64_t LinesSplit = 0;             // lines longer than the paragraph limit, cut into pieces

  // Saving would not give back the bytes that were read, beyond the line-end form.
  bool LeftOut() const { return BytesLeftOut > 0 || LinesRefused > 0 || LinesSplit > 0; }
};

// Splits bytes into lines; bytes may arrive in chunks of any size.
class TTextFileReader {
 public:
  using LineSink = std::function<void(std::string_view line)>;

  explicit TTextFileReader(LineSink sink) : sink_(std::move(sink)) {}

  void Feed(std::string_view bytes);
  // Ends the input: hands on a last line that had no line end.
  void Finish();
  const TTextReadReport& Report() const { return report_; }

 private:
  void EndLine(TLineEnd lineEnd);  // hands on line_ with the line end that closed it
  void NoteLineEnd(TLineEnd lineEnd);
  void HandOn(std::string_view line);

  LineSink sink_;
  TTextReadReport report_;
  std::string line_;
  bool anyLineEnd_ = false;
  bool pendingCr_ = false;  // a CR was the last byte seen; an LF may still join it
  bool stopped_ = false;    // a Ctrl-Z ended the text
};

// Adds one line as paragraphs before the list's last paragraph. A line longer than the
// paragraph length limit is cut into pieces: each piece ends after the last blank within
// the limit, or at the limit when there is none. `trim` removes trailing blanks of each
// piece. Returns 0, or the limit code that stopped it; `pieces` receives the number of
// paragraphs added.
uint16_t AppendLine(TParaList& list, std::string_view line, bool trim, int32_t& pieces);

// Reads a file's bytes into a list with AppendLine, and reports what it found.
class TTextLoader {
 public:
  TTextLoader(TParaList& list, bool trim);

  void Feed(std::string_view bytes) { reader_.Feed(bytes); }
  // Ends the input and returns the full report.
  TTextReadReport Finish();

 private:
  void AddLine(std::string_view line);

  TParaList& list_;
  bool trim_;
  int64_t refused_ = 0;
  int64_t split_ = 0;
  TTextFileReader reader_;
};

// Writes the text as bytes, handing them to `out` in chunks.
void WriteText(const TParaList& list, TLineEnd lineEnd,
               const std::function<void(std::string_view)>& out);

// The name of the backup copy of `name`: its extension (the part from the last "." after
// the last "/") replaced by "." + ext, or "." + ext appended when it has none.
std::string BackupName(std::string_view name, std::string_view ext);

}  // namespace zrv
