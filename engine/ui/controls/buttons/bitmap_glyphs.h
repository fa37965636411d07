// The built-in glyphs of the named pictures: window buttons, arrows, the
// check mark, dots, file and folder icons, tab-stop markers and the drop
// arrow, drawn with lines and fills in a colour. Disabled, most of them
// are engraved: a white copy under a dim grey one. The colour-model
// pictures of the colour editors' mode buttons keep their own colours and
// go grey when disabled.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

enum BitmapGlyph : int {
  kGlyphBlank = 0,
  kGlyphClose = 1,
  kGlyphMinimize = 2,
  kGlyphMaximize = 3,
  kGlyphRestore = 4,
  kGlyphUpArrow = 5,
  kGlyphLeftArrow = 6,
  kGlyphRightArrow = 7,
  kGlyphDownArrow = 8,
  kGlyphCheck = 9,
  kGlyphDot = 10,
  kGlyphFolder = 11,
  kGlyphFolderOpen = 12,
  kGlyphFile = 13,
  kGlyphObject = 14,
  kGlyphClassOpen = 17,
  kGlyphTabLeft = 18,
  kGlyphTabRight = 19,
  kGlyphTabCenter = 20,
  kGlyphTabDecimal = 21,
  kGlyphDropArrow = 22,
  kGlyphHueRun = 23,         // "HSVColor"
  kGlyphShadeSquare = 24,    // "HLVColor"
  kGlyphRGBBars = 25,        // "RGBColor"
  kGlyphColourGrid = 26,     // "GridColor"
  kGlyphCornerBlend = 27,    // "GridentColor"
  kGlyphCMYKBars = 28,       // "CMYKColor"
  kGlyphGreyRun = 29,        // "GrayColor"
  kGlyphCMYBars = 30,        // "CMYColor"
};

// The glyph of that kind in the area; any other kind draws nothing.
void DrawBitmapGlyph(int kind, uint32_t colour, XY at, WH size, bool disabled);
