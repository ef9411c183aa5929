#pragma once
// Positions, error codes and limits shared by the whole text store.

#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace zrv {

// A position in the paragraph view: paragraph from 1, character position from 1
// (paragraph length + 1 is just after the last character). Para == 0 means "not set".
struct TParaPos {
  int32_t Para = 0;
  int32_t Pos = 0;
  friend bool operator==(const TParaPos&, const TParaPos&) = default;
};

// A paragraph position and the display line it falls on.
struct TLineOfPara {
  int32_t Line = 1;
  int32_t Col = 1;
};

// The paragraph holding a display line and the offset of the line's first character.
struct TParaOfLine {
  int32_t Para = 1;
  int32_t Offset = 0;
};

// The outcome of a text-changing operation: ecOk, or what refused the change. The numbers
// are the ones the editor's error reports carry. The enumerators are brought into the
// namespace because they are the names the whole program uses for these outcomes.
enum class [[nodiscard]] TEditResult : uint16_t {
  ecOk = 0,
  ecOutOfMemory = 263,
  ecRegionTooLarge = 264,
  ecTooManyParagraphs = 265,
  ecJoinTooLong = 266,
  ecTextTooLarge = 267,
  ecParaTooLong = 268,
};
using enum TEditResult;

constexpr bool Failed(TEditResult r) { return r != ecOk; }
// The 16-bit number of an outcome, for the editor's error reports.
constexpr uint16_t ErrorNumber(TEditResult r) { return static_cast<uint16_t>(r); }
// The enumerator's name ("ecOk", "ecParaTooLong" ...), for messages and test output.
std::string_view EditResultName(TEditResult r);
std::ostream& operator<<(std::ostream& out, TEditResult r);

inline constexpr int32_t kMaxInt32 = 2147483647;

// Stands for "to the end of the text" in ChangedLastLine.
inline constexpr int32_t kToEndOfText = kMaxInt32;

// Wrap width used while word wrap is off: no paragraph is longer than this, so every
// paragraph then has exactly one display line.
inline constexpr int32_t kNoWrapWidth = 32767;

inline constexpr int32_t kDefaultParaLengthLimit = 32767;

// Paragraph lengths and buffer capacities are 16-bit. Whatever ParaLengthLimit says, no
// paragraph may grow beyond the length whose buffer (length + NUL, rounded up to 16)
// still fits in 16 bits.
inline constexpr int32_t kParaLengthCeiling = 65519;

inline constexpr int kMarkerCount = 10;

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace zrv
