// The text-file byte format: splitting bytes into lines, loading lines into a paragraph
// list, writing a list back as bytes, and the name of the backup copy.
#include "TextFileFormat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace zrv {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1A';

// Bytes the reader has to stop at; everything else belongs to the current line. A table
// keeps the scan loop to one load and one test per byte.
constexpr std::array<bool, 256> MakeStopTable() {
  std::array<bool, 256> t{};
  t[static_cast<unsigned char>(kCr)] = true;
  t[static_cast<unsigned char>(kLf)] = true;
  t[static_cast<unsigned char>(kCtrlZ)] = true;
  return t;
}
constexpr std::array<bool, 256> kStop = MakeStopTable();

// Output goes to the caller in chunks of this size: large enough that the per-chunk call
// costs nothing, small enough to stay in cache. A paragraph and its line end always fit.
constexpr size_t kWriteChunk = 64 * 1024;

}  // namespace

std::string_view LineEndBytes(TLineEnd lineEnd) {
  switch (lineEnd) {
    case TLineEnd::Cr: return "\r";
    case TLineEnd::Lf: return "\n";
    case TLineEnd::CrLf: break;
  }
  return "\r\n";
}

// --- Reading ---------------------------------------------------------------------------

void TTextFileReader::NoteLineEnd(TLineEnd lineEnd) {
  if (!anyLineEnd_) {
    report_.LineEnd = lineEnd;
    anyLineEnd_ = true;
  } else if (lineEnd != report_.LineEnd) {
    report_.MixedLineEnds = true;
  }
}

void TTextFileReader::HandOn(std::string_view line) {
  ++report_.LinesRead;
  sink_(line);
}

void TTextFileReader::EndLine(TLineEnd lineEnd) {
  NoteLineEnd(lineEnd);
  HandOn(line_);
  line_.clear();
}

void TTextFileReader::Feed(std::string_view bytes) {
  if (stopped_) {
    report_.BytesLeftOut += static_cast<int64_t>(bytes.size());
    return;
  }
  const char* const data = bytes.data();
  const size_t n = bytes.size();
  size_t i = 0;

  // A CR that ended the previous chunk: this chunk's first byte says which form it was.
  if (pendingCr_ && n > 0) {
    pendingCr_ = false;
    if (data[0] == kLf) {
      EndLine(TLineEnd::CrLf);
      i = 1;
    } else {
      EndLine(TLineEnd::Cr);
    }
  }

  while (i < n) {
    size_t end = i;
    while (end < n && !kStop[static_cast<unsigned char>(data[end])]) ++end;
    // Lines that lie whole within the chunk go to the sink straight from it; only a line
    // that spans chunks is gathered in line_.
    const std::string_view piece(data + i, end - i);
    if (end == n) {
      line_.append(piece);
      return;
    }
    const char c = data[end];
    if (c == kCtrlZ) {
      line_.append(piece);
      if (!line_.empty()) HandOn(line_);
      line_.clear();
      stopped_ = true;
      report_.BytesLeftOut += static_cast<int64_t>(n - end);
      return;
    }
    TLineEnd form = TLineEnd::Lf;
    size_t next = end + 1;
    if (c == kCr) {
      if (next == n) {
        line_.append(piece);
        pendingCr_ = true;
        return;
      }
      if (data[next] == kLf) {
        form = TLineEnd::CrLf;
        ++next;
      } else {
        form = TLineEnd::Cr;
      }
    }
    NoteLineEnd(form);
    if (line_.empty()) {
      HandOn(piece);
    } else {
      line_.append(piece);
      HandOn(line_);
      line_.clear();
    }
    i = next;
  }
}

void TTextFileReader::Finish() {
  if (pendingCr_) {
    pendingCr_ = false;
    EndLine(TLineEnd::Cr);
  } else if (!line_.empty()) {
    // A last line without a line end. An empty one is no line: it is what follows the
    // final line end (or the whole of an empty file).
    HandOn(line_);
    line_.clear();
  }
}

// --- Loading ---------------------------------------------------------------------------

uint16_t AppendLine(TParaList& list, std::string_view line, bool trim, int32_t& pieces) {
  pieces = 0;
  if (const uint16_t rc = list.CheckLimits(0, 1, static_cast<int64_t>(line.size()) + 2)) return rc;
  // A limit below one character would cut forever; such a list still takes one character
  // per paragraph.
  const size_t limit =
      static_cast<size_t>(std::max(1, std::min(list.ParaLengthLimit(), kParaLengthCeiling)));
  std::string_view rest = line;
  try {
    do {
      std::string_view piece = rest;
      if (rest.size() > limit) {
        size_t cut = limit;
        for (size_t k = limit; k > 0; --k) {
          if (IsBlank(rest[k - 1])) {
            cut = k;
            break;
          }
        }
        piece = rest.substr(0, cut);
      }
      if (pieces > 0) {
        if (const uint16_t rc = list.CheckLimits(0, 1, static_cast<int64_t>(piece.size()) + 2))
          return rc;
      }
      if (const uint16_t rc = list.AppendPara(piece, trim)) return rc;
      ++pieces;
      rest.remove_prefix(piece.size());
    } while (!rest.empty());
  } catch (const std::bad_alloc&) {
    // The memory limit (or memory itself) ran out: the same answer as any other limit, so
    // that a loader can report the line as refused instead of losing the whole file.
    return ecOutOfMemory;
  }
  return 0;
}

TTextLoader::TTextLoader(TParaList& list, bool trim)
    : list_(list), trim_(trim), reader_([this](std::string_view line) { AddLine(line); }) {}

void TTextLoader::AddLine(std::string_view line) {
  int32_t pieces = 0;
  if (AppendLine(list_, line, trim_, pieces) != 0) ++refused_;
  if (pieces > 1) ++split_;
}

TTextReadReport TTextLoader::Finish() {
  reader_.Finish();
  TTextReadReport report = reader_.Report();
  report.LinesRefused = refused_;
  report.LinesSplit = split_;
  return report;
}

// --- Writing ---------------------------------------------------------------------------

void WriteText(const TParaList& list, TLineEnd lineEnd,
               const std::function<void(std::string_view)>& out) {
  const std::string_view eol = LineEndBytes(lineEnd);
  std::string buffer(kWriteChunk, '\0');
  char* const base = buffer.data();
  size_t used = 0;
  const int32_t count = list.ParaCount();
  for (int32_t p = 1; p <= count; ++p) {
    const std::string_view text = list.ParaText(p);
    if (p == count && text.empty()) break;
    const size_t need = text.size() + eol.size();
    if (used + need > kWriteChunk) {
      if (used > 0) out({base, used});
      used = 0;
      if (need > kWriteChunk) {  // cannot happen below the length ceiling; stay correct anyway
        out(text);
        out(eol);
        continue;
      }
    }
    std::memcpy(base + used, text.data(), text.size());
    used += text.size();
    std::memcpy(base + used, eol.data(), eol.size());
    used += eol.size();
  }
  if (used > 0) out({base, used});
}

// --- Backup name -----------------------------------------------------------------------

// A file name's leading dots do not start an extension: '.profile' is a dot-name, not an
// empty name with the extension 'profile', so its backup is '.profile.BAK' rather than
// '.BAK' (which every dot-name in the folder would share). '.profile.old' has the
// extension '.old' and gives '.profile.BAK'.
std::string BackupName(std::string_view name, std::string_view ext) {
  const size_t slash = name.rfind('/');
  size_t fileStart = slash == std::string_view::npos ? 0 : slash + 1;
  while (fileStart < name.size() && name[fileStart] == '.') ++fileStart;
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot < fileStart) dot = name.size();
  std::string result(name.substr(0, dot));
  result += '.';
  result += ext;
  return result;
}

}  // namespace zrv
