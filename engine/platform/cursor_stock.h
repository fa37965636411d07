// The engine's stock cursors: the table that stock cursor styles and names
// reach, its shapes on the window system, and the engine-wide show/hide
// count of the pointer cursor.
#pragma once

#include <span>

#include "engine/os/cursor.h"

// Codes of the script enumeration CursorStyle.
enum CursorStyleCode : int {
  kCursorPointer = 0,
  kCursorCross = 1,
  kCursorIBeam = 2,
  kCursorForbid = 3,
  kCursorWait = 4,
  kCursorHDivide = 10,
  kCursorVDivide = 11,
  kCursorSplit = 12,
  kCursorSizeNWSE = 13,
  kCursorSizeNESW = 14,
  kCursorSizeNS = 15,
  kCursorSizeWE = 16,
  kCursorMoveNWSE = 20,
  kCursorMoveNESW = 21,
  kCursorMoveNS = 22,
  kCursorMoveWE = 23,
  kCursorMove4Way = 24,
  kCursorHand = 30,
  kCursorHandGrip = 31,
  kCursorHandPoint = 32,
  kCursorHandMove = 33,
  kCursorMagnify = 34,
  kCursorMagnify1 = 35,
};

struct StockCursorEntry {
  const char* name;  // the name in the cursor dictionary
  int style;         // the CursorStyle code that reaches it; -1: by name only
  // The window system's shape: the system cursor of the entry, or the
  // nearest one for the player's own cursor pictures.
  os::StockCursor shape;
};

// The table in entry order ("Pointer" first).
std::span<const StockCursorEntry> StockCursorTable();
// The entry a CursorStyle code reaches; codes without an entry reach the
// first ("Pointer").
const StockCursorEntry& StockCursorOfStyle(int style);
// The entry of a name; "Pointer" when no entry has that name.
const StockCursorEntry& StockCursorNamed(const char* name);

// The pointer cursor's show count: shown while it is 0 or more. Each call
// moves the count by one and answers the new count.
int ShowCursorCount(bool show);
int CursorShowCount();
// Hides the cursor completely: hides until the count is negative.
void HideCursorCompletely();
