/*
 * Looks up the family's message texts by number. Numbers from msgCommandNameBase up to 77 past it
 * are read straight from the command-name array by offset, and every other number is searched for
 * in a small table of fixed texts. ErrorCodeMessage turns an editor error code into one of these
 * numbers first, so both paths end in LoadMessage.
 */
#include "QelMsgs.h"

#include <array>

namespace zrv {

namespace {

// Names of the command codes 0..77, in code order.
constexpr std::array<std::string_view, 78> kCommandNames = {
    "ccNone",         "ccBack",         "ccBotOfPage",    "ccBotRightCell", "ccCompleteDate",
    "ccCompleteTime", "ccCopy",         "ccCtrlChar",     "ccCut",          "ccDec",
    "ccDel",          "ccDelBol",       "ccDelEol",       "ccDelLine",      "ccDelWord",
    "ccDown",         "ccEnd",          "ccExtendDown",   "ccExtendEnd",    "ccExtendHome",
    "ccExtendLeft",   "ccExtendPgDn",   "ccExtendPgUp",   "ccExtendRight",  "ccExtendUp",
    "ccExtBotOfPage", "ccExtFirstPage", "ccExtLastPage",  "ccExtTopOfPage", "ccExtWordLeft",
    "ccExtWordRight", "ccFirstPage",    "ccGotoMarker0",  "ccGotoMarker1",  "ccGotoMarker2",
    "ccGotoMarker3",  "ccGotoMarker4",  "ccGotoMarker5",  "ccGotoMarker6",  "ccGotoMarker7",
    "ccGotoMarker8",  "ccGotoMarker9",  "ccHome",         "ccInc",          "ccIns",
    "ccLastPage",     "ccLeft",         "ccNewLine",      "ccNextPage",     "ccPageLeft",
    "ccPageRight",    "ccPaste",        "ccPrevPage",     "ccRedo",         "ccRestore",
    "ccRight",        "ccScrollDown",   "ccScrollUp",     "ccSetMarker0",   "ccSetMarker1",
    "ccSetMarker2",   "ccSetMarker3",   "ccSetMarker4",   "ccSetMarker5",   "ccSetMarker6",
    "ccSetMarker7",   "ccSetMarker8",   "ccSetMarker9",   "ccTab",          "ccTableEdit",
    "ccTopLeftCell",  "ccTopOfPage",    "ccUndo",         "ccUp",           "ccWordLeft",
    "ccWordRight",    "ccMatchBrace",   "ccExtMatchBrace",
};

// Text views string literals, which last for the whole program, so the views handed out by
// LoadMessage never dangle.
struct TMessage {
  int32_t Number;
  std::string_view Text;
};

// Order carries no meaning, since the search is linear; a number listed twice would yield only its
// first text.
constexpr TMessage kMessages[] = {
    {msgUnknownError, "Unknown Error condition"},
    {msgDuplicateCommand, "Duplicate command found while adding a new command to the table"},
    {msgTableNotFound, "Command table not found or command table index out of range"},
    {msgNoController, "No Controller assigned"},
    {msgRegionTooLarge, "Region is too large to copy to clipboard (> 64K)"},
    {msgOutOfMemory, "insufficient memory for requested operation"},
    {msgTooManyParagraphs, "Current operation will exceed the maximum number of allowed paragraphs"},
    {msgJoinTooLong, "Cannot join paragraphs. New paragraph size exceeds maximum paragraph size"},
    {msgTextTooLarge, "Current operation will exceed the maximum editor text size"},
    {msgParaTooLong, "Current operation will exceed the maximum paragraph size"},
    {msgInvalidLineOrPara, "Invalid line or paragraph index"},
    {msgInvalidFixedFont, "Invalid font assignment. Font must be a fixed font"},
    // The misspelling is the message's established wording.
    {msgInvalidFontParam, "Invalid font assignemnt. Font must be a TFont or TQelFixedFont"},
    {msgInvalidLineOrCol, "Invalid line or column"},
    {msgTableDefault, "Default"},
    {msgTableWordStar, "WordStar"},
    {msgTableUnknown, "(Unknown)"},
    {msgTableGrid, "Grid"},
};

}  // namespace

// Command names are tried first because they form a dense range.
std::string_view LoadMessage(int32_t number) {
  // Example: 33768 + 6 = 33774 gives offset 6, which is "ccCopy". A number below the base gives a
  // negative offset, and msgUnknownError (base + 400) lies beyond 77, so neither is taken for a
  // command.
  const int32_t command = number - msgCommandNameBase;
  if (command >= 0 && command < static_cast<int32_t>(kCommandNames.size()))
    return kCommandNames[static_cast<size_t>(command)];
  // Each fixed message is found by a plain scan, which is enough for a table this short.
  for (const TMessage& m : kMessages)
    if (m.Number == number) return m.Text;
  // Unknown numbers give an empty view, not an error; callers must accept an empty text.
  return {};
}

// Only the six codes listed here have texts of their own; each maps onto one fixed message number.
std::string_view ErrorCodeMessage(uint16_t code) {
  switch (code) {
    case 263: return LoadMessage(msgOutOfMemory);
    case 264: return LoadMessage(msgRegionTooLarge);
    case 265: return LoadMessage(msgTooManyParagraphs);
    case 266: return LoadMessage(msgJoinTooLong);
    case 267: return LoadMessage(msgTextTooLarge);
    case 268: return LoadMessage(msgParaTooLong);
    // Any other code, 0 included, reads as "Unknown Error condition".
    default: return LoadMessage(msgUnknownError);
  }
}

}  // namespace zrv
