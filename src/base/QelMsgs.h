#pragma once
// The numbered messages of the editor family.
//
// Texts are looked up by number where they are needed, so that a translation can replace
// the table without touching the code. The table is compiled in.

#include <cstdint>
#include <string>
#include <string_view>

namespace zrv {

// Message numbers.
enum : int32_t {
  msgCommandNameBase = 33768,  // + command code 0..77: the command's name
  msgUnknownError = 34168,
  msgDuplicateCommand = 34169,
  msgTableNotFound = 34170,
  msgNoController = 34172,
  msgRegionTooLarge = 34186,
  msgOutOfMemory = 34197,
  msgTooManyParagraphs = 34198,
  msgJoinTooLong = 34199,
  msgTextTooLarge = 34200,
  msgParaTooLong = 34201,
  msgInvalidLineOrPara = 34213,
  msgInvalidFixedFont = 34214,
  msgInvalidFontParam = 34215,
  msgInvalidLineOrCol = 34216,
  msgTableDefault = 34275,
  msgTableWordStar = 34276,
  msgTableUnknown = 34277,
  msgTableGrid = 34284,
};

// The text of message `number`; empty when the table has no such message.
std::string_view LoadMessage(int32_t number);

// The message for an editor error code (263..268; anything else is an unknown error).
std::string_view ErrorCodeMessage(uint16_t code);

}  // namespace zrv
