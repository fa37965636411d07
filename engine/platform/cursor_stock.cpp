/*
 * Finds the window system's shape for a cursor style code or name by searching one constant table
 * from the top, and keeps a signed show count. Both lookups fall back to the first row, so callers
 * get a valid entry for any input. The count starts at 0, which means shown, and is separate from
 * the table.
 */
#include "engine/platform/cursor_stock.h"

#include <cstring>

namespace {

using os::StockCursor;

// Row order matters: the first row is the fallback of both lookups, and a search stops at the
// first match. Style -1 therefore stops at "RPointer", and the later rows with -1 are reached by
// name only.
constexpr StockCursorEntry kTable[] = {
    {"Pointer", kCursorPointer, StockCursor::kArrow},
    {"RPointer", -1, StockCursor::kArrow},
    {"Cross", kCursorCross, StockCursor::kCross},
    {"IBeam", kCursorIBeam, StockCursor::kIBeam},
    {"No", kCursorForbid, StockCursor::kNo},
    {"Wait", kCursorWait, StockCursor::kWait},
    {"HDivide", kCursorHDivide, StockCursor::kColResize},
    {"VDivide", kCursorVDivide, StockCursor::kRowResize},
    {"Split", kCursorSplit, StockCursor::kSizeAll},
    {"SizeNWSE", kCursorSizeNWSE, StockCursor::kSizeNWSE},
    {"SizeNESW", kCursorSizeNESW, StockCursor::kSizeNESW},
    {"SizeNS", kCursorSizeNS, StockCursor::kSizeNS},
    // The west-east size cursor has always been entered under this name;
    // scripts look it up by it.
    {"SizeNE", kCursorSizeWE, StockCursor::kSizeWE},
    {"MoveNWSE", kCursorMoveNWSE, StockCursor::kSizeNWSE},
    {"MoveNESW", kCursorMoveNESW, StockCursor::kSizeNESW},
    {"MoveNS", kCursorMoveNS, StockCursor::kSizeNS},
    {"MoveWE", kCursorMoveWE, StockCursor::kSizeWE},
    {"Move4Way", kCursorMove4Way, StockCursor::kSizeAll},
    {"Hand", kCursorHand, StockCursor::kGrab},
    {"HandGrip", kCursorHandGrip, StockCursor::kGrabbing},
    {"HandPoint", kCursorHandPoint, StockCursor::kHand},
    {"HandMove", kCursorHandMove, StockCursor::kSizeAll},
    {"Magnify", kCursorMagnify, StockCursor::kCross},
    {"Magnify1", kCursorMagnify1, StockCursor::kCross},
    {"Rotate", -1, StockCursor::kCross},
    {"HShear", -1, StockCursor::kSizeWE},
    {"VShear", -1, StockCursor::kSizeNS},
    {"Distort", -1, StockCursor::kSizeAll},
    {"HandDClick", -1, StockCursor::kHand},
    {"ColorPick", -1, StockCursor::kCross},
};

int g_cursorShowCount = 0;

}  // namespace

std::span<const StockCursorEntry> StockCursorTable() { return kTable; }

const StockCursorEntry& StockCursorOfStyle(int style) {
  for (const StockCursorEntry& entry : kTable) {
    if (entry.style == style) return entry;
  }
  return kTable[0];
}

const StockCursorEntry& StockCursorNamed(const char* name) {
  for (const StockCursorEntry& entry : kTable) {
    // The match is exact, including case; a null name matches no row and ends at the fallback.
    if (name && std::strcmp(entry.name, name) == 0) return entry;
  }
  return kTable[0];
}

int ShowCursorCount(bool show) { return show ? ++g_cursorShowCount : --g_cursorShowCount; }

int CursorShowCount() { return g_cursorShowCount; }

// From a count of 2 this hides three times, through 1 and 0 to -1. A count that is already
// negative stays as it is, so a count of -3 still needs three shows before the cursor is visible.
void HideCursorCompletely() {
  while (g_cursorShowCount >= 0) ShowCursorCount(false);
}
