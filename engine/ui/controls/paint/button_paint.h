// The bevelled faces of buttons: rectangles, circles, capsules, triangles
// and the rhombus. A raised face has light edges on the sides that face up
// and left and dark ones on the sides that face down and right; the
// pressed look exchanges them. Small faces (8 pixels or less across) and
// the flat flag draw a flat face with a one-pixel outline.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

// Paint flags of the button painters.
enum PaintFlag : unsigned {
  kPaintPressed = 1,
  kPaintFlat = 2,
  kPaintDisabled = 4,
};

void PaintButtonRect(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags);
void PaintButtonCircle(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags);
// A capsule along the longer side, a circle when both sides are equal.
void PaintButtonOval(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags);
// Nothing unless the capsule lies along its axis (w >= h for H, w < h for V).
void PaintButtonOvalH(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags);
void PaintButtonOvalV(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags);
void PaintButtonTriLeft(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags);
void PaintButtonTriRight(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags);
void PaintButtonTriUp(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags);
void PaintButtonTriDown(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags);
// Flat only when 8 pixels or less across: the flat flag is not looked at.
void PaintButtonRombus(XY at, WH size, uint32_t edge, uint32_t face, unsigned flags);
