// The three command tables a processor is born with.
//
// Stored tables with these names hold only their differences from the rows below, so the
// rows, their order and their values are part of the stored format: never reorder or edit
// them, or every stored table changes its meaning.
#include <iterator>

#include "QelCmd.h"
#include "QelMsgs.h"

namespace zrv {

namespace {

// Short names keep each row on one line; CS adds the Ctrl and Shift values to name the state with
// both held.
constexpr uint8_t S = sbShift;
constexpr uint8_t C = sbCtrl;
constexpr uint8_t CS = sbCtrl + sbShift;
// Alt appears only once, in Alt+Backspace for ccRestore in the default rows.
constexpr uint8_t A = sbAlt;
// Appears only as the shift state of a second key, in the WordStar two-key rows.
constexpr uint8_t CtrlOpt = sbNoneOrCtrl;

// Each row holds the first key and its shift state, then the second key and its shift state (0 and
// 0 for a one-key row), then the command. One command may have several rows, as ccCut has
// Shift+Delete and Ctrl+X. No two rows of any of the three tables share both keys and both shift
// states, because stored differences find a row by its keys.
constexpr CommandEntry kDefaultRows[] = {
    {vkLeft, 0, 0, 0, ccLeft},
    {vkRight, 0, 0, 0, ccRight},
    {vkLeft, C, 0, 0, ccWordLeft},
    {vkRight, C, 0, 0, ccWordRight},
    {vkHome, 0, 0, 0, ccHome},
    {vkEnd, 0, 0, 0, ccEnd},
    {vkDelete, 0, 0, 0, ccDel},
    {vkBack, 0, 0, 0, ccBack},
    {vkBack, S, 0, 0, ccBack},
    {vkPrior, C, 0, 0, ccTopOfPage},
    {vkNext, C, 0, 0, ccBotOfPage},
    {vkInsert, 0, 0, 0, ccIns},
    {'Z', C, 0, 0, ccUndo},
    {vkBack, A, 0, 0, ccRestore},
    {vkUp, 0, 0, 0, ccUp},
    {vkDown, 0, 0, 0, ccDown},
    {vkReturn, C, 0, 0, ccNewLine},
    {vkLeft, S, 0, 0, ccExtendLeft},
    {vkRight, S, 0, 0, ccExtendRight},
    {vkHome, S, 0, 0, ccExtendHome},
    {vkEnd, S, 0, 0, ccExtendEnd},
    {vkLeft, CS, 0, 0, ccExtWordLeft},
    {vkRight, CS, 0, 0, ccExtWordRight},
    {vkPrior, S, 0, 0, ccExtendPgUp},
    {vkNext, S, 0, 0, ccExtendPgDn},
    {vkUp, S, 0, 0, ccExtendUp},
    {vkDown, S, 0, 0, ccExtendDown},
    {vkHome, CS, 0, 0, ccExtFirstPage},
    {vkEnd, CS, 0, 0, ccExtLastPage},
    {vkPrior, CS, 0, 0, ccExtTopOfPage},
    {vkNext, CS, 0, 0, ccExtBotOfPage},
    {vkDelete, S, 0, 0, ccCut},
    {'X', C, 0, 0, ccCut},
    {vkInsert, C, 0, 0, ccCopy},
    {'C', C, 0, 0, ccCopy},
    {vkInsert, S, 0, 0, ccPaste},
    {'V', C, 0, 0, ccPaste},
    {vkPrior, 0, 0, 0, ccPrevPage},
    {vkNext, 0, 0, 0, ccNextPage},
    {vkHome, C, 0, 0, ccFirstPage},
    {vkEnd, C, 0, 0, ccLastPage},
    {vkTab, 0, 0, 0, ccTab},
    {vkTab, C, 0, 0, ccTab},
    {'Z', CS, 0, 0, ccRedo},
    {'0', C, 0, 0, ccGotoMarker0},
    {'1', C, 0, 0, ccGotoMarker1},
    {'2', C, 0, 0, ccGotoMarker2},
    {'3', C, 0, 0, ccGotoMarker3},
    {'4', C, 0, 0, ccGotoMarker4},
    {'5', C, 0, 0, ccGotoMarker5},
    {'6', C, 0, 0, ccGotoMarker6},
    {'7', C, 0, 0, ccGotoMarker7},
    {'8', C, 0, 0, ccGotoMarker8},
    {'9', C, 0, 0, ccGotoMarker9},
    {'0', CS, 0, 0, ccSetMarker0},
    {'1', CS, 0, 0, ccSetMarker1},
    {'2', CS, 0, 0, ccSetMarker2},
    {'3', CS, 0, 0, ccSetMarker3},
    {'4', CS, 0, 0, ccSetMarker4},
    {'5', CS, 0, 0, ccSetMarker5},
    {'6', CS, 0, 0, ccSetMarker6},
    {'7', CS, 0, 0, ccSetMarker7},
    {'8', CS, 0, 0, ccSetMarker8},
    {'9', CS, 0, 0, ccSetMarker9},
    {vkCloseBracket, C, 0, 0, ccMatchBrace},
    {vkCloseBracket, CS, 0, 0, ccExtMatchBrace},
};
// Pins the row count, so a row added or lost by accident fails the build; a deliberate addition
// must change this number as well.
static_assert(std::size(kDefaultRows) == 66);

// Every first key is a Ctrl+letter; the two-key rows begin with Ctrl+Q or Ctrl+K and take
// their second key with or without Ctrl.
constexpr CommandEntry kWordStarRows[] = {
    {'S', C, 0, 0, ccLeft},
    {'D', C, 0, 0, ccRight},
    {'E', C, 0, 0, ccUp},
    {'X', C, 0, 0, ccDown},
    {'R', C, 0, 0, ccPrevPage},
    {'C', C, 0, 0, ccNextPage},
    {'W', C, 0, 0, ccScrollUp},
    {'Z', C, 0, 0, ccScrollDown},
    {'A', C, 0, 0, ccWordLeft},
    {'F', C, 0, 0, ccWordRight},
    {'Q', C, 'S', CtrlOpt, ccHome},
    {'Q', C, 'D', CtrlOpt, ccEnd},
    {'G', C, 0, 0, ccDel},
    {'H', C, 0, 0, ccBack},
    {'Y', C, 0, 0, ccDelLine},
    {'Q', C, 'Y', CtrlOpt, ccDelEol},
    {'V', C, 0, 0, ccIns},
    {'T', C, 0, 0, ccDelWord},
    {'P', C, 0, 0, ccCtrlChar},
    {'Q', C, 'L', CtrlOpt, ccRestore},
    {'Q', C, '0', CtrlOpt, ccGotoMarker0},
    {'Q', C, '1', CtrlOpt, ccGotoMarker1},
    {'Q', C, '2', CtrlOpt, ccGotoMarker2},
    {'Q', C, '3', CtrlOpt, ccGotoMarker3},
    {'Q', C, '4', CtrlOpt, ccGotoMarker4},
    {'Q', C, '5', CtrlOpt, ccGotoMarker5},
    {'Q', C, '6', CtrlOpt, ccGotoMarker6},
    {'Q', C, '7', CtrlOpt, ccGotoMarker7},
    {'Q', C, '8', CtrlOpt, ccGotoMarker8},
    {'Q', C, '9', CtrlOpt, ccGotoMarker9},
    {'K', C, '0', CtrlOpt, ccSetMarker0},
    {'K', C, '1', CtrlOpt, ccSetMarker1},
    {'K', C, '2', CtrlOpt, ccSetMarker2},
    {'K', C, '3', CtrlOpt, ccSetMarker3},
    {'K', C, '4', CtrlOpt, ccSetMarker4},
    {'K', C, '5', CtrlOpt, ccSetMarker5},
    {'K', C, '6', CtrlOpt, ccSetMarker6},
    {'K', C, '7', CtrlOpt, ccSetMarker7},
    {'K', C, '8', CtrlOpt, ccSetMarker8},
    {'K', C, '9', CtrlOpt, ccSetMarker9},
    {'Q', C, vkOpenBracket, CtrlOpt, ccMatchBrace},
    {'Q', C, vkCloseBracket, CtrlOpt, ccMatchBrace},
    {'Q', C, vkOpenBracket, S, ccExtMatchBrace},
    {'Q', C, vkCloseBracket, S, ccExtMatchBrace},
};
// There are 16 one-key rows and 28 two-key rows. ccMatchBrace and ccExtMatchBrace each accept
// either bracket as the second key and are told apart by that key's shift state.
static_assert(std::size(kWordStarRows) == 44);

// Not used by this editor (several of its commands do nothing here); it is kept as the
// reference for stored tables called "Grid".
constexpr CommandEntry kGridRows[] = {
    {vkLeft, 0, 0, 0, ccLeft},
    {vkRight, 0, 0, 0, ccRight},
    {vkLeft, C, 0, 0, ccPageLeft},
    {vkRight, C, 0, 0, ccPageRight},
    {vkHome, 0, 0, 0, ccHome},
    {vkEnd, 0, 0, 0, ccEnd},
    {vkDelete, 0, 0, 0, ccDel},
    {vkBack, 0, 0, 0, ccBack},
    {vkNext, C, 0, 0, ccBotOfPage},
    {vkPrior, C, 0, 0, ccTopOfPage},
    {vkInsert, 0, 0, 0, ccIns},
    {'Z', C, 0, 0, ccRestore},
    {vkUp, 0, 0, 0, ccUp},
    {vkDown, 0, 0, 0, ccDown},
    {vkLeft, S, 0, 0, ccExtendLeft},
    {vkRight, S, 0, 0, ccExtendRight},
    {vkHome, S, 0, 0, ccExtendHome},
    {vkEnd, S, 0, 0, ccExtendEnd},
    {vkLeft, CS, 0, 0, ccExtWordLeft},
    {vkRight, CS, 0, 0, ccExtWordRight},
    {vkPrior, S, 0, 0, ccExtendPgUp},
    {vkNext, S, 0, 0, ccExtendPgDn},
    {vkUp, S, 0, 0, ccExtendUp},
    {vkDown, S, 0, 0, ccExtendDown},
    {vkHome, CS, 0, 0, ccExtFirstPage},
    {vkEnd, CS, 0, 0, ccExtLastPage},
    {vkPrior, CS, 0, 0, ccExtTopOfPage},
    {vkNext, CS, 0, 0, ccExtBotOfPage},
    {'X', C, 0, 0, ccCut},
    {'C', C, 0, 0, ccCopy},
    {'V', C, 0, 0, ccPaste},
    {vkPrior, 0, 0, 0, ccPrevPage},
    {vkHome, C, 0, 0, ccFirstPage},
    {vkNext, 0, 0, 0, ccNextPage},
    {vkEnd, C, 0, 0, ccLastPage},
    {vkUp, C, 0, 0, ccTopLeftCell},
    {vkDown, C, 0, 0, ccBotRightCell},
    {vkF2, 0, 0, 0, ccTableEdit},
};
// Unlike the default rows, Ctrl+Z gives ccRestore, Ctrl+Left and Ctrl+Right page sideways, Ctrl+Up
// and Ctrl+Down go to corner cells, and F2 gives ccTableEdit.
static_assert(std::size(kGridRows) == 38);

}  // namespace

// Each span views a static array, so it stays valid for the life of the program and nothing is
// copied.
std::span<const CommandEntry> DefaultCommandRows() {
  return kDefaultRows;
}
std::span<const CommandEntry> WordStarCommandRows() {
  return kWordStarRows;
}
std::span<const CommandEntry> GridCommandRows() {
  return kGridRows;
}

// The built-in names come from the message table through LoadMessage and are compared by
// SameTableName, so a match follows those two rather than fixed literals. The names are tested in
// the order Default, WordStar, Grid, and the first match wins.
std::span<const CommandEntry> BuiltInCommandRows(std::string_view name) {
  if (SameTableName(name, LoadMessage(msgTableDefault))) return kDefaultRows;
  if (SameTableName(name, LoadMessage(msgTableWordStar))) return kWordStarRows;
  if (SameTableName(name, LoadMessage(msgTableGrid))) return kGridRows;
  // Any other name gets an empty span, which both the record writer and the record reader take to
  // mean that the table is stored in full rather than as differences.
  return {};
}

}  // namespace zrv
