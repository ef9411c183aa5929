// Reading and writing the text-file byte format, cutting long lines, backup names.
#include "TextFileFormat.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "StoreText.h"

namespace zrv {
namespace {

using test::Fill;
using test::Paragraphs;
using Paras = std::vector<std::string>;

// Bytes from a literal that may hold NUL.
template <size_t N>
std::string Bytes(const char (&s)[N]) {
  return std::string(s, N - 1);
}

auto Fields(const TTextReadReport& r) {
  return std::make_tuple(r.LineEnd, r.MixedLineEnds, r.LinesRead, r.BytesLeftOut, r.LinesRefused,
                         r.LinesSplit);
}

struct TLoaded {
  Paras Text;
  TTextReadReport Report;
};

// Loads `bytes` into a fresh list, fed in chunks of `chunk` bytes (0: all at once).
TLoaded Load(std::string_view bytes, size_t chunk = 0, bool trim = false) {
  TParaList list(nullptr, false);
  TTextLoader loader(list, trim);
  if (chunk == 0) chunk = bytes.size() + 1;
  for (size_t i = 0; i < bytes.size(); i += chunk) loader.Feed(bytes.substr(i, chunk));
  const TTextReadReport report = loader.Finish();
  return {Paragraphs(list), report};
}

// Each line-end form with the bytes it must write, spelled out rather than asked of the
// writer's own helper, so that a wrong form shows here and not only after a round trip.
struct TFormBytes {
  TLineEnd Form;
  const char* Eol;
};
constexpr TFormBytes kLineEndForms[] = {
    {TLineEnd::CrLf, "\r\n"}, {TLineEnd::Cr, "\r"}, {TLineEnd::Lf, "\n"}};

std::string Write(const TParaList& list, TLineEnd lineEnd) {
  std::string out;
  WriteText(list, lineEnd, [&](std::string_view chunk) { out += chunk; });
  return out;
}

// --- Reading -------------------------------------------------------------------------------

struct TLoadCase {
  const char* Name;
  std::string Input;
  Paras Text;  // including the empty paragraph a fresh list ends with
  TLineEnd LineEnd;
  bool Mixed;
  int64_t LinesRead;
  int64_t LeftOut;
};

TEST(TextFileReadTest, LinesLineEndsAndCtrlZ) {
  using enum TLineEnd;
  const std::vector<TLoadCase> cases = {
      {"no final line end", "a\r\nb", {"a", "b", ""}, CrLf, false, 2, 0},
      {"final line end", "a\r\nb\r\n", {"a", "b", ""}, CrLf, false, 2, 0},
      {"empty file", "", {""}, CrLf, false, 0, 0},
      {"one empty line", "\r\n", {"", ""}, CrLf, false, 1, 0},
      {"LF lines", "x\ny\n", {"x", "y", ""}, Lf, false, 2, 0},
      {"empty LF lines", "\n\n", {"", "", ""}, Lf, false, 2, 0},
      {"lone CR", "x\ry", {"x", "y", ""}, Cr, false, 2, 0},
      {"final lone CR", "x\r", {"x", ""}, Cr, false, 1, 0},
      {"CR then CR LF", "\r\r\n", {"", "", ""}, Cr, true, 2, 0},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b", ""}, Lf, true, 3, 0},
      {"mixed", "a\nb\r\nc\rd", {"a", "b", "c", "d", ""}, Lf, true, 4, 0},
      {"Ctrl-Z ends a partial line", "abc\x1A" "def\r\n", {"abc", ""}, CrLf, false, 1, 6},
      {"Ctrl-Z alone", "\x1A", {""}, CrLf, false, 0, 1},
      {"Ctrl-Z after a line end", "a\r\n\x1A\r\n", {"a", ""}, CrLf, false, 1, 3},
      {"Ctrl-Z after a lone CR", "a\r\x1A", {"a", ""}, Cr, false, 1, 1},
      {"line ends after Ctrl-Z do not count", "a\n\x1A\r\r\n", {"a", ""}, Lf, false, 1, 4},
      {"NUL kept", Bytes("a\0b\r\n\0"), {Bytes("a\0b"), Bytes("\0"), ""}, CrLf, false, 2, 0},
      {"high bytes and tabs kept", "\xFF\x80\t \x7F\n", {"\xFF\x80\t \x7F", ""}, Lf, false, 1, 0},
  };
  for (const TLoadCase& c : cases) {
    // Whole, and in chunks that put every byte at a chunk boundary once or more.
    for (size_t chunk : {size_t{0}, size_t{1}, size_t{2}, size_t{3}}) {
      SCOPED_TRACE(testing::Message() << c.Name << ", chunk " << chunk);
      const TLoaded got = Load(c.Input, chunk);
      EXPECT_EQ(got.Text, c.Text);
      EXPECT_EQ(got.Report.LineEnd, c.LineEnd);
      EXPECT_EQ(got.Report.MixedLineEnds, c.Mixed);
      EXPECT_EQ(got.Report.LinesRead, c.LinesRead);
      EXPECT_EQ(got.Report.BytesLeftOut, c.LeftOut);
      EXPECT_EQ(got.Report.LeftOut(), c.LeftOut > 0);
    }
  }
}

TEST(TextFileReadTest, EverySplitOfTrickyInputMatchesWholeFeed) {
  // CRs that may or may not meet their LF across a boundary, a trailing CR, then a Ctrl-Z
  // followed by more line ends that must only count as left out.
  const std::string input = "\r\r\n\r\nab\rc\r\n\n\rdd\r\r\x1Ax\r\n";
  const TLoaded whole = Load(input);
  ASSERT_EQ(whole.Text, (Paras{"", "", "", "ab", "c", "", "", "dd", "", ""}));
  ASSERT_EQ(Fields(whole.Report), Fields(TTextReadReport{TLineEnd::Cr, true, 9, 4, 0, 0}));

  const TLoaded bytewise = Load(input, 1);
  EXPECT_EQ(bytewise.Text, whole.Text);
  EXPECT_EQ(Fields(bytewise.Report), Fields(whole.Report));
  for (size_t k = 0; k <= input.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "split at " << k);
    TParaList list(nullptr, false);
    TTextLoader loader(list, false);
    loader.Feed(std::string_view(input).substr(0, k));
    loader.Feed({});  // an empty chunk must not settle a pending CR
    loader.Feed(std::string_view(input).substr(k));
    EXPECT_EQ(Paragraphs(list), whole.Text);
    EXPECT_EQ(Fields(loader.Finish()), Fields(whole.Report));
  }
}

TEST(TextFileReadTest, ReaderHandsOnLongLinesWhole) {
  const std::string longLine(100000, 'q');
  std::vector<std::string> lines;
  TTextFileReader reader([&](std::string_view line, bool) { lines.emplace_back(line); });
  const std::string input = longLine + "\n" + longLine;
  for (size_t i = 0; i < input.size(); i += 7) reader.Feed(std::string_view(input).substr(i, 7));
  reader.Finish();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], longLine);
  EXPECT_EQ(lines[1], longLine);
  EXPECT_EQ(reader.Report().LinesRead, 2);
}

// --- Round trip ----------------------------------------------------------------------------

TEST(TextFileRoundTripTest, EveryByteValueInEveryLineEndForm) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n' && b != 0x1A) all += static_cast<char>(b);
  ASSERT_EQ(all.size(), 253u);
  // Spread over lines of uneven length, with an empty line and trailing blanks that a
  // trimming load would have removed.
  Paras lines = {all.substr(0, 40), "", all.substr(40, 100), all.substr(140) + " \t", "\t "};

  for (const auto& [form, eol] : kLineEndForms) {
    SCOPED_TRACE(static_cast<int>(form));
    EXPECT_EQ(LineEndBytes(form), std::string_view(eol));
    std::string expected;
    for (const std::string& line : lines) expected += line + eol;

    TParaList source(nullptr, false);
    Fill(source, lines);
    const std::string written = Write(source, form);
    ASSERT_EQ(written, expected);

    TParaList loaded(nullptr, false);
    TTextLoader loader(loaded, false);
    loader.Feed(written);
    const TTextReadReport report = loader.Finish();
    Paras withFinalEmpty = lines;
    withFinalEmpty.emplace_back();
    EXPECT_EQ(Paragraphs(loaded), withFinalEmpty);
    EXPECT_EQ(Fields(report), Fields(TTextReadReport{form, false, 5, 0, 0, 0}));
    EXPECT_EQ(Write(loaded, form), written);
  }
}

// --- Cutting long lines --------------------------------------------------------------------

TEST(TextFileAppendLineTest, CutsAtTheLastBlankWithinTheLimit) {
  const std::string x250(250, 'x');
  const std::string blankAt90 = std::string(89, 'a') + " " + std::string(60, 'b');
  struct TCase {
    const char* Name;
    int32_t Limit;
    std::string Line;
    bool Trim;
    Paras Pieces;
  };
  const std::vector<TCase> cases = {
      {"trimmed", 10, "aaaa bbbb cccc", true, {"aaaa bbbb", "cccc"}},
      {"untrimmed", 10, "aaaa bbbb cccc", false, {"aaaa bbbb ", "cccc"}},
      {"no blank", 100, x250, false, {x250.substr(0, 100), x250.substr(0, 100), x250.substr(0, 50)}},
      {"blank at 90", 100, blankAt90, false, {blankAt90.substr(0, 90), std::string(60, 'b')}},
      {"blank at 90 trimmed", 100, blankAt90, true, {std::string(89, 'a'), std::string(60, 'b')}},
      {"tab is a blank", 6, "ab\tcdefgh", false, {"ab\t", "cdefgh"}},
      {"exactly the limit", 5, "abcde", false, {"abcde"}},
      {"blank as first char only", 4, " abcdefg", false, {" ", "abcd", "efg"}},
      {"empty line", 5, "", true, {""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TParaList list(nullptr, false);
    list.SetParaLengthLimit(c.Limit);
    int32_t pieces = -1;
    EXPECT_EQ(AppendLine(list, c.Line, c.Trim, pieces), ecOk);
    EXPECT_EQ(pieces, static_cast<int32_t>(c.Pieces.size()));
    Paras expected = c.Pieces;
    expected.emplace_back();
    EXPECT_EQ(Paragraphs(list), expected);
  }
}

TEST(TextFileAppendLineTest, LongLinesLoseNoByteAndRespectTheCeiling) {
  // Words of varying length so that cuts land at blanks, not at the limit.
  std::string line;
  for (int i = 0; line.size() < 40000; ++i) line += std::string(1 + i % 13, char('a' + i % 26)) + ' ';
  line.resize(40000);

  struct TCase {
    int32_t Limit;
    size_t Length;
  };
  for (const TCase c : {TCase{kDefaultParaLengthLimit, 40000}, TCase{100000, 70000}}) {
    SCOPED_TRACE(c.Limit);
    std::string text = line;
    while (text.size() < c.Length) text += line;
    text.resize(c.Length);
    TParaList list(nullptr, false);
    list.SetParaLengthLimit(c.Limit);
    TTextLoader loader(list, false);
    loader.Feed(text + "\r\n");
    const TTextReadReport report = loader.Finish();
    EXPECT_EQ(report.LinesSplit, 1);
    EXPECT_TRUE(report.LeftOut());

    const size_t effective = std::min<size_t>(c.Limit, kParaLengthCeiling);
    std::string joined;
    for (int32_t p = 1; p < list.ParaCount(); ++p) {
      const std::string_view piece = list.ParaText(p);
      EXPECT_LE(piece.size(), effective);
      if (p < list.ParaCount() - 1) {
        EXPECT_TRUE(IsBlank(piece.back()));
        // The cut is at the last blank: the first char of the next piece is no blank,
        // or this piece was full.
        EXPECT_TRUE(piece.size() == effective || !IsBlank(list.ParaText(p + 1).front()));
      }
      joined += piece;
    }
    EXPECT_EQ(list.ParaCount(), 3);
    EXPECT_EQ(joined, text);
    EXPECT_EQ(list.ParaText(list.ParaCount()), "");
  }
}

TEST(TextFileAppendLineTest, LimitsRefuseLinesAndPieces) {
  struct TCase {
    const char* Name;
    int32_t ParaLimit;
    int32_t ByteLimit;
    int32_t LengthLimit;
    std::string Input;
    Paras Text;
    int64_t Refused;
    int64_t Split;
  };
  const std::vector<TCase> cases = {
      // Two paragraphs and the final empty one fit; the rest is refused line by line.
      {"paragraph limit", 2, kMaxInt32, 100, "a\nb\nc\nd\n", {"a", "b", ""}, 2, 0},
      // 'bbbb' would pass 10 bytes; the shorter line after it still fits.
      {"byte limit", kMaxInt32, 10, 100, "aaaa\nbbbb\ncc\n", {"aaaa", "cc", ""}, 1, 0},
      // The whole line passes the first check (27 bytes); its third piece does not
      // (12 + 12 + 7 > 30) and counts once as refused.
      {"refused piece", kMaxInt32, 30, 10, std::string(25, 'x') + "\n",
       {std::string(10, 'x'), std::string(10, 'x'), ""}, 1, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TParaList list(nullptr, false);
    list.SetParaLimit(c.ParaLimit);
    list.SetByteLimit(c.ByteLimit);
    list.SetParaLengthLimit(c.LengthLimit);
    TTextLoader loader(list, false);
    loader.Feed(c.Input);
    const TTextReadReport report = loader.Finish();
    EXPECT_EQ(Paragraphs(list), c.Text);
    EXPECT_EQ(report.LinesRefused, c.Refused);
    EXPECT_EQ(report.LinesSplit, c.Split);
    EXPECT_TRUE(report.LeftOut());
  }

  // The codes themselves, and how many pieces went in before the refusal.
  TParaList list(nullptr, false);
  list.SetParaLengthLimit(10);
  list.SetByteLimit(30);
  int32_t pieces = -1;
  EXPECT_EQ(AppendLine(list, std::string(25, 'x'), false, pieces), ecTextTooLarge);
  EXPECT_EQ(pieces, 2);
  EXPECT_EQ(AppendLine(list, std::string(7, 'y'), false, pieces), ecTextTooLarge);
  EXPECT_EQ(pieces, 0);

  TParaList full(nullptr, false);
  full.SetMemoryLimit(0);
  EXPECT_EQ(AppendLine(full, "abc", false, pieces), ecOutOfMemory);
  EXPECT_EQ(pieces, 0);
  EXPECT_EQ(Paragraphs(full), Paras{""});
}

// --- Writing -------------------------------------------------------------------------------

TEST(TextFileWriteTest, LastParagraphAndLineEnds) {
  struct TCase {
    Paras Text;
    std::string Expected;  // '|' stands for the line end
  };
  const std::vector<TCase> cases = {
      {{""}, ""},
      {{"a", ""}, "a|"},
      {{"a", "b"}, "a|b|"},
      {{"", ""}, "|"},
      {{"a", "", "b", ""}, "a||b|"},
      {{" "}, " |"},
  };
  for (const auto& [form, eol] : kLineEndForms) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(form) << " " << c.Expected);
      TParaList list(nullptr, false);
      Fill(list, c.Text);
      ASSERT_EQ(Paragraphs(list), c.Text);
      std::string expected;
      for (char ch : c.Expected) expected += ch == '|' ? std::string(eol) : std::string(1, ch);
      EXPECT_EQ(Write(list, form), expected);
    }
  }
}

TEST(TextFileWriteTest, LargeTextGoesOutInBoundedChunks) {
  Paras text;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    text.push_back(std::string(97, char('A' + i % 26)) + std::to_string(i % 1000));
    expected += text.back() + "\r\n";
  }
  TParaList list(nullptr, false);
  Fill(list, text);
  std::vector<size_t> sizes;
  std::string out;
  WriteText(list, TLineEnd::CrLf, [&](std::string_view chunk) {
    sizes.push_back(chunk.size());
    out += chunk;
  });
  EXPECT_EQ(out, expected);
  EXPECT_GE(sizes.size(), expected.size() / 65536 + 1);
  for (size_t s : sizes) EXPECT_LE(s, 65536u);
}

// --- Backup names --------------------------------------------------------------------------

TEST(TextFileBackupNameTest, ReplacesOrAppendsTheExtension) {
  struct TCase {
    std::string_view Name;
    std::string_view Expected;
  };
  const std::vector<TCase> cases = {
      {"scenes/ball.zrv", "scenes/ball.BAK"},
      {"old.dir/readme", "old.dir/readme.BAK"},
      {"ball", "ball.BAK"},
      {"ball.tar.zrv", "ball.tar.BAK"},
      {"ball.", "ball.BAK"},
      {".profile", ".profile.BAK"},
      {"home/.profile", "home/.profile.BAK"},
      {"home/.profile.old", "home/.profile.BAK"},
      {"/abs/path/x.zrv", "/abs/path/x.BAK"},
  };
  for (const TCase& c : cases) EXPECT_EQ(BackupName(c.Name, "BAK"), c.Expected) << c.Name;
}

// --- Encodings -----------------------------------------------------------------------------

TEST(TextEncodingTest, ClassifiesUtf8Strictly) {
  struct TCase {
    std::string Bytes;
    TUtf8Kind Kind;
  };
  const std::vector<TCase> cases = {
      {"plain", TUtf8Kind::Within1252},
      {"caf\xC3\xA9 \xE2\x82\xAC \xE2\x84\xA2 \xC5\xB8", TUtf8Kind::Within1252},  // é € ™ Ÿ
      {"\xC2\x81", TUtf8Kind::Within1252},          // U+0081 has byte 0x81
      {"\xC2\x80", TUtf8Kind::Beyond1252},          // U+0080: its byte holds €
      {"\xCE\xB1", TUtf8Kind::Beyond1252},          // α
      {"\xF0\x9F\x99\x82", TUtf8Kind::Beyond1252},  // an emoji
      {"caf\xE9", TUtf8Kind::Invalid},              // a Windows-1252 byte
      {"\xC3", TUtf8Kind::Invalid},                 // cut short
      {"\xE2\x82", TUtf8Kind::Invalid},
      {"\xC0\xAF", TUtf8Kind::Invalid},  // overlong
      {"\xE0\x80\xAF", TUtf8Kind::Invalid},
      {"\xED\xA0\x80", TUtf8Kind::Invalid},  // a surrogate
      {"\xF4\x90\x80\x80", TUtf8Kind::Invalid},  // above U+10FFFF
      {"\xA9", TUtf8Kind::Invalid},          // a lone continuation byte
  };
  for (const TCase& c : cases) EXPECT_EQ(ClassifyUtf8(c.Bytes), c.Kind) << c.Bytes;
}

// 0x80..0x9F: the 27 bytes whose characters differ from Latin-1, each with its character,
// and the five the code page leaves undefined, which stand for their own control characters.
TEST(TextEncodingTest, Windows1252HighControlsByteForByte) {
  struct TPair {
    uint8_t Byte;
    char16_t Char;
  };
  const TPair defined[] = {
      {0x80, u'\u20AC'}, {0x82, u'\u201A'}, {0x83, u'\u0192'}, {0x84, u'\u201E'},
      {0x85, u'\u2026'}, {0x86, u'\u2020'}, {0x87, u'\u2021'}, {0x88, u'\u02C6'},
      {0x89, u'\u2030'}, {0x8A, u'\u0160'}, {0x8B, u'\u2039'}, {0x8C, u'\u0152'},
      {0x8E, u'\u017D'}, {0x91, u'\u2018'}, {0x92, u'\u2019'}, {0x93, u'\u201C'},
      {0x94, u'\u201D'}, {0x95, u'\u2022'}, {0x96, u'\u2013'}, {0x97, u'\u2014'},
      {0x98, u'\u02DC'}, {0x99, u'\u2122'}, {0x9A, u'\u0161'}, {0x9B, u'\u203A'},
      {0x9C, u'\u0153'}, {0x9E, u'\u017E'}, {0x9F, u'\u0178'},
  };
  const uint8_t undefined[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
  ASSERT_EQ(std::size(defined) + std::size(undefined), 32u);
  for (const TPair& p : defined) {
    SCOPED_TRACE(testing::Message() << std::hex << int(p.Byte));
    EXPECT_EQ(int(CharOfWindows1252(p.Byte)), int(p.Char));
    EXPECT_EQ(Windows1252OfChar(p.Char), std::optional<uint8_t>(p.Byte));
    // The control character of the same number has no byte: its byte holds another character.
    EXPECT_EQ(Windows1252OfChar(p.Byte), std::nullopt);
  }
  for (uint8_t b : undefined) {
    SCOPED_TRACE(testing::Message() << std::hex << int(b));
    EXPECT_EQ(int(CharOfWindows1252(b)), int(b));
    EXPECT_EQ(Windows1252OfChar(b), std::optional<uint8_t>(b));
  }
  // Everywhere else a byte is the Latin-1 character of its number.
  for (int b = 0; b < 256; ++b) {
    if (b >= 0x80 && b < 0xA0) continue;
    EXPECT_EQ(int(CharOfWindows1252(uint8_t(b))), b);
    EXPECT_EQ(Windows1252OfChar(char32_t(b)), std::optional<uint8_t>(uint8_t(b)));
  }
}

TEST(TextEncodingTest, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8(all.size() * kMaxUtf8PerByte, '\0');
  utf8.resize(EncodeUtf8From1252(all, utf8.data()));
  EXPECT_EQ(utf8.substr(0x80, 3), "\xE2\x82\xAC");  // 0x80 is the euro sign
  ASSERT_EQ(ClassifyUtf8(utf8), TUtf8Kind::Within1252);
  EXPECT_EQ(DecodeUtf8To1252(utf8), all);
}

TEST(TextFileReadTest, TheEncodingFollowsTheWholeFile) {
  struct TCase {
    const char* Name;
    std::string Bytes;
    TTextEncoding Encoding;
    Paras Text;
  };
  const std::string ascii(100, 'a');  // more than one 64-byte block before the first high byte
  const std::vector<TCase> cases = {
      {"ASCII", "a\nb\n", TTextEncoding::Utf8, {"a", "b", ""}},
      {"UTF-8", ascii + "\ncaf\xC3\xA9\n\xE2\x82\xAC", TTextEncoding::Utf8,
       {ascii, "caf\xE9", "\x80", ""}},
      // The last line decides: one byte that is not UTF-8 keeps every line as it was read.
      {"UTF-8, then one Windows-1252 byte", "caf\xC3\xA9\n" + ascii + "\xE9\n",
       TTextEncoding::Windows1252, {"caf\xC3\xA9", ascii + "\xE9", ""}},
      {"UTF-8 beyond", "caf\xC3\xA9\n\xCE\xB1\n", TTextEncoding::Utf8Bytes,
       {"caf\xC3\xA9", "\xCE\xB1", ""}},
      {"UTF-8 beyond, then one Windows-1252 byte", "\xCE\xB1\n\xE9", TTextEncoding::Windows1252,
       {"\xCE\xB1", "\xE9", ""}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLoaded whole = Load(c.Bytes);
    EXPECT_EQ(whole.Report.Encoding, c.Encoding);
    EXPECT_EQ(whole.Text, c.Text);
    // A character cut by a chunk boundary, and high bytes found in any block of a chunk.
    for (size_t chunk : {1, 2, 3, 63, 65}) {
      const TLoaded chunked = Load(c.Bytes, chunk);
      EXPECT_EQ(chunked.Report.Encoding, c.Encoding) << chunk;
      EXPECT_EQ(chunked.Text, c.Text) << chunk;
    }
  }
}

TEST(TextFileReadTest, UnsureLoadsAreReportedInexact) {
  // Mixed line ends are made uniform by a save, and trimmed blanks are gone.
  EXPECT_TRUE(Load("a\r\nb\nc\rd\r\n").Report.Inexact());
  const TLoaded trimmed = Load("a \nb\nc\t\n", 0, true);
  EXPECT_EQ(trimmed.Report.LinesTrimmed, 2);
  EXPECT_TRUE(trimmed.Report.Inexact());
  const TLoaded kept = Load("a \nb\nc\t\n");
  EXPECT_EQ(kept.Report.LinesTrimmed, 0);
  EXPECT_FALSE(kept.Report.Inexact());
  // A missing final line end is noted but is no reason to warn.
  const TLoaded open = Load("a\nb");
  EXPECT_FALSE(open.Report.FinalLineEnd);
  EXPECT_FALSE(open.Report.Inexact());
}

TEST(TextFileReadTest, AUtf8LineCutIntoPiecesKeepsTheFileAsBytes) {
  // Pieces cut at the length limit may end inside a character; such a file is not decoded.
  TParaList list(nullptr, false);
  list.SetParaLengthLimit(4);
  TTextLoader loader(list, false);
  loader.Feed("ab\xC3\xA9\xC3\xA9\n");
  const TTextReadReport report = loader.Finish();
  EXPECT_EQ(report.Encoding, TTextEncoding::Utf8Bytes);
  EXPECT_EQ(report.LinesSplit, 1);
  EXPECT_EQ(Paragraphs(list), (Paras{"ab\xC3\xA9", "\xC3\xA9", ""}));
}

TEST(TextFileWriteTest, Utf8WritesEachCharacterOnce) {
  // Paragraphs as long as the write chunk, with high bytes, go out whole.
  const std::string wide(kParaLengthCeiling, '\xE9');
  TParaList list(nullptr, false);
  Fill(list, {"caf\xE9", "", wide, "\x80"});
  std::string out;
  WriteText(list, TTextFormat{TLineEnd::Lf, TTextEncoding::Utf8},
            [&](std::string_view chunk) { out += chunk; });
  std::string expectedWide;
  for (size_t i = 0; i < wide.size(); ++i) expectedWide += "\xC3\xA9";
  EXPECT_EQ(out, "caf\xC3\xA9\n\n" + expectedWide + "\n\xE2\x82\xAC\n");
}

}  // namespace
}  // namespace zrv
