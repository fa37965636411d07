// The application's colours: the standard colour table that the interface
// takes its colours from, and the fixed colour names that reach it.
#pragma once

#include <cstdint>

class AppContext;

// Entries of the standard colour table.
enum StandardColorEntry : int {
  kStdBlack = 0,
  kStdWhite = 1,
  kStdLightGray = 2,
  kStdGray = 3,
  kStdDimGray = 17,
};

// Fills the standard colour table (palette-relative words).
void FillStandardColors(uint32_t (&table)[128]);
// A fixed colour name in lower case ("black", "light grey", ...): true with
// its table entry, else false with the window text colour.
bool StandardColorByName(AppContext& context, const char* lowerCaseName, uint32_t& colour);
