// Fuzzes reading text files: the line splitter fed in chunks, and loading into a list
// with a small paragraph length limit.
//
// Checks, aborting on the first violation:
// - every input byte is accounted for: line characters + line-end bytes + bytes left out
//   make up the whole input;
// - lines, line-end form and report do not depend on how the input is chunked;
// - the loaded list keeps its byte count (paragraph lengths + 2 per line end) and the
//   length limit, loses no byte when nothing is trimmed or refused, and what it writes
//   reads back to the same paragraphs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TextFileFormat.h"

namespace {

using zrv::TLineEnd;

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Up to three chunk boundaries, taken from the first input bytes so that the fuzzer can
// steer them.
std::vector<size_t> SplitPoints(std::string_view in) {
  std::vector<size_t> cuts;
  for (size_t i = 0; i < 3 && i < in.size(); ++i)
    cuts.push_back(static_cast<unsigned char>(in[i]) * 7919u % (in.size() + 1));
  std::sort(cuts.begin(), cuts.end());
  return cuts;
}

template <typename Feeder>
void FeedInChunks(std::string_view in, const std::vector<size_t>& cuts, Feeder& f) {
  size_t from = 0;
  for (size_t cut : cuts) {
    f.Feed(in.substr(from, cut - from));
    from = cut;
  }
  f.Feed(in.substr(from));
}

struct TLines {
  std::vector<std::string> Lines;
  zrv::TTextReadReport Report;
};

TLines ReadLines(std::string_view in, const std::vector<size_t>& cuts) {
  TLines out;
  zrv::TTextFileReader reader([&](std::string_view line, bool) { out.Lines.emplace_back(line); });
  FeedInChunks(in, cuts, reader);
  reader.Finish();
  out.Report = reader.Report();
  return out;
}

// Line ends in the text before the first Ctrl-Z, counted the plain way.
struct TEnds {
  size_t CrLf = 0, Cr = 0, Lf = 0;
  size_t TextBytes = 0;  // bytes before the Ctrl-Z
  bool PartialLast = false;  // non-empty text after the last line end
  int First = -1;
};

TEnds CountEnds(std::string_view in) {
  TEnds e;
  e.TextBytes = std::min(in.find('\x1A'), in.size());
  size_t lineStart = 0;
  for (size_t i = 0; i < e.TextBytes; ++i) {
    int form = -1;
    if (in[i] == '\r' && i + 1 < e.TextBytes && in[i + 1] == '\n') {
      form = static_cast<int>(TLineEnd::CrLf);
      ++e.CrLf;
      ++i;
    } else if (in[i] == '\r') {
      form = static_cast<int>(TLineEnd::Cr);
      ++e.Cr;
    } else if (in[i] == '\n') {
      form = static_cast<int>(TLineEnd::Lf);
      ++e.Lf;
    }
    if (form >= 0) {
      if (e.First < 0) e.First = form;
      lineStart = i + 1;
    }
  }
  e.PartialLast = lineStart < e.TextBytes;
  return e;
}

bool SameReport(const zrv::TTextReadReport& a, const zrv::TTextReadReport& b) {
  return a.LineEnd == b.LineEnd && a.MixedLineEnds == b.MixedLineEnds &&
         a.LinesRead == b.LinesRead && a.BytesLeftOut == b.BytesLeftOut &&
         a.LinesRefused == b.LinesRefused && a.LinesSplit == b.LinesSplit;
}

void CheckTotalBytes(const zrv::TParaList& list) {
  int64_t sum = 0;
  for (int32_t p = 1; p <= list.ParaCount(); ++p) sum += list.ParaLength(p);
  Check(list.TotalBytes() == sum + 2 * int64_t{list.ParaCount() - 1});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::vector<size_t> cuts = SplitPoints(in);

  // --- The reader ---
  const TLines whole = ReadLines(in, {});
  const TLines chunked = ReadLines(in, cuts);
  Check(chunked.Lines == whole.Lines);
  Check(SameReport(chunked.Report, whole.Report));

  const TEnds ends = CountEnds(in);
  size_t lineBytes = 0;
  for (const std::string& line : whole.Lines) {
    Check(line.find_first_of("\r\n\x1A") == std::string::npos);
    lineBytes += line.size();
  }
  const size_t endBytes = 2 * ends.CrLf + ends.Cr + ends.Lf;
  const zrv::TTextReadReport& r = whole.Report;
  Check(lineBytes + endBytes + static_cast<size_t>(r.BytesLeftOut) == size);
  Check(static_cast<size_t>(r.BytesLeftOut) == size - ends.TextBytes);
  Check(static_cast<size_t>(r.LinesRead) == whole.Lines.size());
  Check(whole.Lines.size() == ends.CrLf + ends.Cr + ends.Lf + (ends.PartialLast ? 1 : 0));
  Check(static_cast<int>(r.LineEnd) == (ends.First < 0 ? 0 : ends.First));
  const int forms = (ends.CrLf > 0) + (ends.Cr > 0) + (ends.Lf > 0);
  Check(r.MixedLineEnds == (forms > 1));

  // --- The loader, with a small length limit and sometimes trimming ---
  const int32_t limit = size > 0 ? 1 + data[size - 1] % 24 : 8;
  const bool trim = size > 1 && (data[size - 2] & 1);
  zrv::TParaList list(nullptr, false);
  list.SetParaLengthLimit(limit);
  zrv::TTextLoader loader(list, trim);
  FeedInChunks(in, cuts, loader);
  const zrv::TTextReadReport loaded = loader.Finish();
  CheckTotalBytes(list);
  Check(list.ParaText(list.ParaCount()).empty());
  Check(loaded.LinesRead == r.LinesRead && loaded.LinesRefused == 0);
  std::string joinedParas;
  for (int32_t p = 1; p < list.ParaCount(); ++p) {
    Check(list.ParaLength(p) <= limit);
    joinedParas += list.ParaText(p);
  }
  int64_t split = 0;
  std::string joinedLines;
  for (const std::string& line : whole.Lines) {
    split += line.size() > static_cast<size_t>(limit);
    joinedLines += line;
  }
  Check(loaded.LinesSplit == split);
  // A file that is UTF-8 within Windows-1252 (and cut nowhere) is held decoded.
  const bool decoded = loaded.Encoding == zrv::TTextEncoding::Utf8;
  if (!trim) Check(joinedParas == (decoded ? zrv::DecodeUtf8To1252(joinedLines) : joinedLines));

  // What the list writes in its encoding reads back to the same paragraphs; bytes kept as
  // they were may read back decoded once the pieces of a cut line are lines of their own.
  std::string written;
  zrv::WriteText(list, zrv::TTextFormat{TLineEnd::Lf, loaded.Encoding},
                 [&](std::string_view chunk) { written += chunk; });
  zrv::TParaList again(nullptr, false);
  zrv::TTextLoader reloader(again, false);
  reloader.Feed(written);
  const zrv::TTextReadReport reread = reloader.Finish();
  Check(reread.LinesSplit == 0 && reread.BytesLeftOut == 0 && !reread.MixedLineEnds);
  Check(again.ParaCount() == list.ParaCount());
  const bool decodedNow = reread.Encoding == zrv::TTextEncoding::Utf8 && !decoded;
  for (int32_t p = 1; p <= list.ParaCount(); ++p) {
    const std::string_view text = list.ParaText(p);
    Check(again.ParaText(p) == (decodedNow ? zrv::DecodeUtf8To1252(text) : std::string(text)));
  }
  CheckTotalBytes(again);
  return 0;
}
