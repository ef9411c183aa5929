/*
 * Generates the benchmarks' input texts from fixed seeds: a mesh include file, word-salad prose
 * and short lines, all ending lines with CRLF. GenerateMesh streams its output through a TChunker
 * into the caller's sink. MeshText, MeshSize and EnsureMeshFile each rerun that same generation
 * and differ only in the sink: appending, counting, or writing to disk. That is why MeshSize can
 * stand in for the text when deciding whether a cached file is current. Files are first written
 * beside their target as ".part" and then renamed over it.
 */
#include "TextGenerators.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

#ifndef ZRV_BENCH_DATA_DIR
// Used when the build defines no data directory.
#define ZRV_BENCH_DATA_DIR "/tmp/zrv_bench_data"
#endif

namespace zrv::bench {

namespace {

constexpr size_t kChunk = 64 * 1024;

// Collects bytes and hands them on in chunks of about kChunk.
class TChunker {
 public:
  // Keeps a reference to the sink, which must outlive the chunker. The 256 spare bytes take the
  // line that crosses kChunk before the flush without a reallocation.
  explicit TChunker(const TChunkSink& out) : out_(out) { buf_.reserve(kChunk + 256); }
  // Hands on the last partial chunk when the generator returns.
  ~TChunker() { Flush(); }
  TChunker(const TChunker&) = delete;
  TChunker& operator=(const TChunker&) = delete;

  std::string& Buf() { return buf_; }
  // Chunks are cut only here and in the destructor, so no line is split across two sink calls.
  void LineEnd() {
    buf_ += "\r\n";
    if (buf_.size() >= kChunk) Flush();
  }
  void Line(std::string_view s) {
    buf_ += s;
    LineEnd();
  }
  void Flush() {
    if (!buf_.empty()) out_(buf_);
    buf_.clear();
  }

 private:
  const TChunkSink& out_;
  std::string buf_;
};

void AppendUInt(std::string& s, uint32_t v) {
  // Ten digits hold the largest uint32_t, and the do-while writes "0" for zero. The digits come
  // out lowest first, e.g. 305 as 5, 0, 3, and are appended in reverse.
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0)
    s += digits[--n];
}

// A coordinate such as -3.14159 or 0.50000: half of them negative, one integer digit,
// five decimals.
void AppendCoordinate(std::string& s, TRandom& rnd) {
  if (rnd.Below(2) == 0) s += '-';
  s += static_cast<char>('0' + rnd.Below(10));
  s += '.';
  uint32_t frac = rnd.Below(100000);
  // Fills from the right so leading zeros stay: 42 becomes 00042.
  char d[5];
  for (int i = 4; i >= 0; --i) {
    d[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  s.append(d, 5);
}

constexpr std::array<std::string_view, 48> kSyllables = {
    "ra",  "to",  "mi",  "sel", "an",  "ver", "lo",  "qua", "ti", "on",  "ex",  "pre",
    "cor", "di",  "na",  "bel", "us",  "ka",  "mon", "fe",  "li", "ste", "gar", "po",
    "ri",  "tem", "ul",  "sa",  "vin", "de",  "ho",  "pa",  "ne", "ral", "is",  "gen",
    "ta",  "bo",  "lum", "ce",  "dor", "fi",  "me",  "sto", "ar", "nu",  "pel", "zar"};

void AppendWord(std::string& s, TRandom& rnd) {
  // One to four syllables of two or three letters, so a word has 2 to 12 letters.
  const int syllables = 1 + static_cast<int>(rnd.Below(4));
  for (int i = 0; i < syllables; ++i)
    s += kSyllables[rnd.Below(kSyllables.size())];
}

}  // namespace

void GenerateMesh(const TMeshShape& shape, const TChunkSink& out) {
  TRandom rnd(0x5A52564D455348ull);  // "ZRVMESH"
  TChunker c(out);
  std::string& b = c.Buf();
  c.Line("// Zarvin mesh include: scanned statue, level of detail 0");
  c.Line("mesh2 {");
  c.Line("  vertex_vectors {");
  b += "    ";
  AppendUInt(b, static_cast<uint32_t>(shape.Vertices));
  b += ',';
  c.LineEnd();
  for (int32_t i = 0; i < shape.Vertices; ++i) {
    b += "  <";
    AppendCoordinate(b, rnd);
    b += ", ";
    AppendCoordinate(b, rnd);
    b += ", ";
    AppendCoordinate(b, rnd);
    // The last entry takes no comma.
    b += i + 1 < shape.Vertices ? ">," : ">";
    c.LineEnd();
  }
  c.Line("  }");
  c.Line("  face_indices {");
  b += "    ";
  AppendUInt(b, static_cast<uint32_t>(shape.Faces));
  b += ',';
  c.LineEnd();
  // Below is never given zero: with no vertices every index is 0.
  const auto vertices = static_cast<uint32_t>(shape.Vertices > 0 ? shape.Vertices : 1);
  for (int32_t i = 0; i < shape.Faces; ++i) {
    b += "  <";
    AppendUInt(b, rnd.Below(vertices));
    b += ", ";
    AppendUInt(b, rnd.Below(vertices));
    b += ", ";
    AppendUInt(b, rnd.Below(vertices));
    b += i + 1 < shape.Faces ? ">," : ">";
    c.LineEnd();
  }
  c.Line("  }");
  b += "  // ";
  b += kMeshMarker;
  b += ": texture coordinates follow in the next export";
  c.LineEnd();
  c.Line("  inside_vector <0, 0, 1>");
  c.Line("}");
}

std::string MeshText(const TMeshShape& shape) {
  std::string text;
  const TTextSize size = MeshSize(shape);
  text.reserve(static_cast<size_t>(size.Bytes));
  // The mesh is generated twice: once in MeshSize to reserve the exact size, once to fill the
  // string.
  GenerateMesh(shape, [&](std::string_view chunk) { text += chunk; });
  return text;
}

TTextSize MeshSize(const TMeshShape& shape) {
  TTextSize size;
  GenerateMesh(shape, [&](std::string_view chunk) {
    size.Bytes += static_cast<int64_t>(chunk.size());
    for (char ch : chunk)
      size.Lines += ch == '\n';
  });
  return size;
}

std::string MeshFileName(const TMeshShape& shape) {
  return "mesh_v" + std::to_string(shape.Vertices) + "_f" + std::to_string(shape.Faces) + ".inc";
}

int64_t EnsureMeshFile(const std::string& path, const TMeshShape& shape) {
  const int64_t expected = MeshSize(shape).Bytes;
  std::error_code ec;
  // Only the size is compared: a file of the expected length is taken as current without being
  // read.
  if (std::filesystem::file_size(path, ec) == static_cast<uintmax_t>(expected) && !ec)
    return expected;
  // Writing to a side file and renaming keeps a half-written mesh out of `path`.
  const std::string tmp = path + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create " + tmp);
  bool ok = true;
  GenerateMesh(shape, [&](std::string_view chunk) {
    // After the first short write, the remaining chunks are not written.
    ok = ok && std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size();
  });
  ok = std::fclose(f) == 0 && ok;
  if (!ok) throw std::runtime_error("cannot write " + tmp);
  std::filesystem::rename(tmp, path);
  return expected;
}

void EnsureFileHolds(const std::string& path, std::string_view text) {
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == text.size() && !ec) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      std::vector<char> buf(1 << 20);
      size_t at = 0;
      bool same = true;
      while (same) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), f);
        if (n == 0) break;
        // The bound check keeps compare within `text` if the file yields more bytes than its size
        // said.
        same = at + n <= text.size() && text.compare(at, n, std::string_view(buf.data(), n)) == 0;
        at += n;
      }
      std::fclose(f);
      if (same && at == text.size()) return;
    }
  }
  const std::string tmp = path + ".part";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot create " + tmp);
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + tmp);
  std::filesystem::rename(tmp, path);
}

std::string ProseText(int64_t bytes) {
  TRandom rnd(0x50524F5345ull);  // "PROSE"
  std::string text;
  // The last paragraph may run past `bytes`; the slack covers that.
  text.reserve(static_cast<size_t>(bytes) + 8192);
  while (static_cast<int64_t>(text.size()) < bytes) {
    const size_t start = text.size();
    const size_t length = static_cast<size_t>(rnd.Between(200, 4000));
    bool sentenceStart = true;
    while (text.size() - start < length) {
      const size_t wordAt = text.size();
      AppendWord(text, rnd);
      if (rnd.Below(20) == 0) {  // a hyphenated compound
        text += '-';
        AppendWord(text, rnd);
      }
      // Syllables are lowercase, so this makes the sentence's first letter a capital.
      if (sentenceStart) text[wordAt] = static_cast<char>(text[wordAt] - 'a' + 'A');
      sentenceStart = false;
      // 7 in 100 words end a sentence, 4 add a comma, 1 a tab, the rest a space.
      const uint32_t r = rnd.Below(100);
      if (r < 7) {
        text += ". ";
        sentenceStart = true;
      } else if (r < 11) {
        text += ", ";
      } else if (r < 12) {
        text += '\t';
      } else {
        text += ' ';
      }
    }
    // Strips the trailing separator so each paragraph ends in exactly one period.
    while (text.back() == ' ' || text.back() == '\t' || text.back() == ',')
      text.pop_back();
    if (text.back() != '.') text += '.';
    text += "\r\n\r\n";
  }
  return text;
}

std::string ShortLinesText(int32_t lines, int32_t minLen, int32_t maxLen, uint64_t seed) {
  TRandom rnd(seed);
  std::string text;
  text.reserve(static_cast<size_t>(lines) * static_cast<size_t>((minLen + maxLen) / 2 + 3));
  std::string line;
  for (int32_t i = 0; i < lines; ++i) {
    const auto length = static_cast<size_t>(rnd.Between(minLen, maxLen));
    line.clear();
    while (line.size() < length) {
      AppendWord(line, rnd);
      line += ' ';
    }
    // Cuts the last word to the exact length. A cut that ends on the space gets an 'x', so no line
    // ends in a blank.
    line.resize(length);
    if (line.back() == ' ') line.back() = 'x';
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string BenchDataDir() {
  // Creates the directory on every call; an existing one is not an error.
  const std::string dir = ZRV_BENCH_DATA_DIR;
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace zrv::bench
