// The text-file byte format: splitting bytes into lines, loading lines into a paragraph
// list, writing a list back as bytes, and the name of the backup copy.
#include "TextFileFormat.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zrv {

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kCtrlZ = '\x1A';

// Finds the bytes the reader has to stop at (CR, LF, Ctrl-Z) in one chunk; everything else
// belongs to the current line. The chunk is looked at in blocks of 64 bytes: one pass over a
// block gives a bit per byte, and the stops within it are then read off the bits, so that a
// block holding several short lines is compared only once. The same pass notes the bytes
// above 127, which tell the encoding. The chunk's last, partial block is padded with NULs,
// which are no stops, so that every block takes the same path.
class TStopFinder {
 public:
  TStopFinder(const char* data, size_t size) : data_(data), size_(size) {}

  // The first stop at or after `from` (below the chunk size), or the chunk size. `high` is
  // set when a byte from `from` up to the stop is above 127, and left alone otherwise.
  size_t Next(size_t from, bool& high) {
    size_t base = from & ~(kBlock - 1);
    if (base != blockBase_) LoadBlock(base);
    const uint64_t keep = ~uint64_t{0} << (from - base);
    uint64_t bits = bits_ & keep;
    uint64_t highBits = highBits_ & keep;
    while (bits == 0) {
      if (highBits != 0) high = true;
      base += kBlock;
      if (base >= size_) return size_;
      LoadBlock(base);
      bits = bits_;
      highBits = highBits_;
    }
    const auto at = static_cast<unsigned>(std::countr_zero(bits));
    if ((highBits & ((uint64_t{1} << at) - 1)) != 0) high = true;
    return base + at;
  }

 private:
  static constexpr size_t kBlock = 64;

  // Bit k of bits_ is set when block[k] is a stop, bit k of highBits_ when it is above 127.
  void ScanBlock(const char* block) {
    uint64_t bits = 0;
    uint64_t high = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(kCr);
    const __m128i lf = _mm_set1_epi8(kLf);
    const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
    for (size_t k = 0; k < kBlock; k += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + k));
      const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                       _mm_cmpeq_epi8(v, ctrlZ));
      bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(hit))} << k;
      high |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(v))} << k;
    }
#else
    for (size_t k = 0; k < kBlock; ++k) {
      const char c = block[k];
      bits |= uint64_t{c == kCr || c == kLf || c == kCtrlZ} << k;
      high |= uint64_t{static_cast<uint8_t>(c) >= 0x80} << k;
    }
#endif
    bits_ = bits;
    highBits_ = high;
  }

  void LoadBlock(size_t base) {
    if (size_ - base >= kBlock) {
      ScanBlock(data_ + base);
    } else {
      char tail[kBlock] = {};
      std::memcpy(tail, data_ + base, size_ - base);
      ScanBlock(tail);
    }
    blockBase_ = base;
  }

  const char* data_;
  size_t size_;
  size_t blockBase_ = SIZE_MAX;  // the block whose bits are in bits_; none yet
  uint64_t bits_ = 0;
  uint64_t highBits_ = 0;
};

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

std::string_view LineEndName(TLineEnd lineEnd) {
  switch (lineEnd) {
    case TLineEnd::Cr: return "CR";
    case TLineEnd::Lf: return "LF";
    case TLineEnd::CrLf: break;
  }
  return "CR LF";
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

void TTextFileReader::HandOn(std::string_view line, bool highBytes) {
  ++report_.LinesRead;
  sink_(line, highBytes);
}

void TTextFileReader::EndLine(TLineEnd lineEnd) {
  NoteLineEnd(lineEnd);
  HandOn(line_, lineHigh_);
  line_.clear();
  lineHigh_ = false;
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

  TStopFinder stops(data, n);
  while (i < n) {
    bool high = false;
    const size_t end = stops.Next(i, high);
    // Lines that lie whole within the chunk go to the sink straight from it; only a line
    // that spans chunks is gathered in line_.
    const std::string_view piece(data + i, end - i);
    if (end == n) {
      line_.append(piece);
      lineHigh_ = lineHigh_ || high;
      return;
    }
    const char c = data[end];
    if (c == kCtrlZ) {
      line_.append(piece);
      if (!line_.empty()) HandOn(line_, lineHigh_ || high);
      line_.clear();
      lineHigh_ = false;
      stopped_ = true;
      report_.BytesLeftOut += static_cast<int64_t>(n - end);
      return;
    }
    TLineEnd form = TLineEnd::Lf;
    size_t next = end + 1;
    if (c == kCr) {
      if (next == n) {
        line_.append(piece);
        lineHigh_ = lineHigh_ || high;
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
      HandOn(piece, high);
    } else {
      line_.append(piece);
      HandOn(line_, lineHigh_ || high);
      line_.clear();
      lineHigh_ = false;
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
    report_.FinalLineEnd = false;
    HandOn(line_, lineHigh_);
    line_.clear();
    lineHigh_ = false;
  }
}

// --- Loading ---------------------------------------------------------------------------

TEditResult AppendLine(TParaList& list, std::string_view line, bool trim, int32_t& pieces) {
  pieces = 0;
  const auto lineBytes = static_cast<int64_t>(line.size()) + 2;
  if (const TEditResult rc = list.CheckLimits(0, 1, lineBytes); Failed(rc)) return rc;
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
        const auto pieceBytes = static_cast<int64_t>(piece.size()) + 2;
        if (const TEditResult rc = list.CheckLimits(0, 1, pieceBytes); Failed(rc)) return rc;
      }
      if (const TEditResult rc = list.AppendPara(piece, trim); Failed(rc)) return rc;
      ++pieces;
      rest.remove_prefix(piece.size());
    } while (!rest.empty());
  } catch (const std::bad_alloc&) {
    // The memory limit (or memory itself) ran out: the same answer as any other limit, so
    // that a loader can report the line as refused instead of losing the whole file.
    return ecOutOfMemory;
  }
  return ecOk;
}

TTextLoader::TTextLoader(TParaList& list, bool trim)
    : list_(list),
      trim_(trim),
      reader_([this](std::string_view line, bool highBytes) { AddLine(line, highBytes); }) {}

void TTextLoader::AddLine(std::string_view line, bool highBytes) {
  const int32_t firstPara = list_.ParaCount();  // where the line's first piece goes
  int32_t pieces = 0;
  if (Failed(AppendLine(list_, line, trim_, pieces))) ++refused_;
  if (pieces > 1) ++split_;
  if (trim_ && pieces > 0 && !line.empty() && IsBlank(line.back())) ++trimmed_;
  if (!highBytes) return;
  anyHigh_ = true;
  if (invalidUtf8_) return;
  switch (ClassifyUtf8(line)) {
    case TUtf8Kind::Invalid:
      invalidUtf8_ = true;
      highParas_ = {};
      return;
    case TUtf8Kind::Beyond1252:
      beyond1252_ = true;
      highParas_ = {};
      break;
    case TUtf8Kind::Within1252: break;
  }
  // A piece may end inside a character; such a line cannot be decoded piece by piece.
  if (pieces > 1) highSplit_ = true;
  if (pieces == 1 && !beyond1252_ && !highSplit_) highParas_.push_back(firstPara);
}

TTextEncoding TTextLoader::DecideEncoding() {
  if (!anyHigh_) return TTextEncoding::Utf8;
  if (invalidUtf8_) return TTextEncoding::Windows1252;
  if (beyond1252_ || highSplit_) return TTextEncoding::Utf8Bytes;
  for (const int32_t para : highParas_)
    list_.ReplaceLoadedPara(para, DecodeUtf8To1252(list_.ParaText(para)));
  return TTextEncoding::Utf8;
}

TTextReadReport TTextLoader::Finish() {
  reader_.Finish();
  TTextReadReport report = reader_.Report();
  report.LinesRefused = refused_;
  report.LinesSplit = split_;
  report.LinesTrimmed = trimmed_;
  report.Encoding = DecideEncoding();
  highParas_ = {};
  return report;
}

// --- Writing ---------------------------------------------------------------------------

namespace {

// Collects output in one chunk buffer and hands it on when full.
class TChunkWriter {
 public:
  explicit TChunkWriter(const std::function<void(std::string_view)>& out)
      : out_(out), buffer_(kWriteChunk, '\0') {}
  ~TChunkWriter() = default;

  // Room for `need` bytes at the end of the chunk, handing on what is there when needed;
  // null when `need` exceeds a whole chunk.
  char* Reserve(size_t need) {
    if (used_ + need > kWriteChunk) Flush();
    return need > kWriteChunk ? nullptr : buffer_.data() + used_;
  }
  void Commit(size_t bytes) { used_ += bytes; }
  void Append(std::string_view bytes) {
    if (char* at = Reserve(bytes.size())) {
      std::memcpy(at, bytes.data(), bytes.size());
      Commit(bytes.size());
    } else {
      out_(bytes);
    }
  }
  void Flush() {
    if (used_ > 0) out_({buffer_.data(), used_});
    used_ = 0;
  }

 private:
  const std::function<void(std::string_view)>& out_;
  std::string buffer_;
  size_t used_ = 0;
};

// Copies `text` to `out` and says whether it was all ASCII, in one pass: eight bytes at a
// time, each word stored as it is read; the last word overlaps the one before it rather than
// going byte by byte.
bool CopyAscii(std::string_view text, char* out) {
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const char* p = text.data();
  const size_t n = text.size();
  uint64_t any = 0;
  if (n < 8) {
    for (size_t i = 0; i < n; ++i) {
      out[i] = p[i];
      any |= static_cast<uint8_t>(p[i]);
    }
    return (any & kHigh) == 0;
  }
  uint64_t word;
  for (size_t i = 0; i + 8 <= n; i += 8) {
    std::memcpy(&word, p + i, 8);
    std::memcpy(out + i, &word, 8);
    any |= word;
  }
  std::memcpy(&word, p + n - 8, 8);
  std::memcpy(out + n - 8, &word, 8);
  any |= word;
  return (any & kHigh) == 0;
}

// A paragraph as UTF-8: straight through when it is ASCII, which most are.
void AppendUtf8(TChunkWriter& writer, std::string_view text) {
  const size_t need = text.size() * kMaxUtf8PerByte;
  if (char* at = writer.Reserve(need)) {
    writer.Commit(CopyAscii(text, at) ? text.size() : EncodeUtf8From1252(text, at));
    return;
  }
  std::string encoded(need, '\0');
  encoded.resize(EncodeUtf8From1252(text, encoded.data()));
  writer.Append(encoded);
}

}  // namespace

void WriteText(const TParaList& list, const TTextFormat& format,
               const std::function<void(std::string_view)>& out) {
  const std::string_view eol = LineEndBytes(format.LineEnd);
  const bool utf8 = format.Encoding == TTextEncoding::Utf8;
  TChunkWriter writer(out);
  const int32_t count = list.ParaCount();
  for (int32_t p = 1; p <= count; ++p) {
    const std::string_view text = list.ParaText(p);
    if (p == count && text.empty()) break;
    if (utf8) {
      AppendUtf8(writer, text);
    } else {
      writer.Append(text);
    }
    writer.Append(eol);
  }
  writer.Flush();
}

int64_t SavedSize(const TParaList& list, const TTextFormat& format) {
  const int32_t paras = list.ParaCount();
  // The store counts two bytes of line end between paragraphs; WriteText writes one after
  // every paragraph but an empty last one.
  const int64_t text = int64_t{list.TotalBytes()} - 2 * int64_t{paras - 1};
  const int32_t lines = list.ParaLength(paras) == 0 ? paras - 1 : paras;
  const int64_t lineEnds = int64_t{lines} * static_cast<int64_t>(LineEndBytes(format.LineEnd).size());
  const int64_t growth = format.Encoding == TTextEncoding::Utf8 ? list.Utf8GrowthOfText() : 0;
  return text + lineEnds + growth;
}

int32_t FirstParaNotUtf8(const TParaList& list) {
  for (int32_t p = 1; p <= list.ParaCount(); ++p) {
    const std::string_view text = list.ParaText(p);
    if (HasHighBytes(text) && ClassifyUtf8(text) == TUtf8Kind::Invalid) return p;
  }
  return 0;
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
