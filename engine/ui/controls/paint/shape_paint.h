// Shaped colour boxes, shaded quads and bars, check marks, concave dots and
// the decoration lines of texts, painted on the current drawing device.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/ui/border_style.h"

// Values of the script enumeration "Shape" that the shape painter tells
// apart.
enum PaintShapeKind : unsigned short {
  kShapeRect = 1,
  kShapeRound = 2,
  kShapeTriangleLeft = 5,
  kShapeTriangleRight = 6,
  kShapeTriangleUp = 7,
  kShapeTriangleDown = 8,
  kShapeRhombus = 9,
};

// Bits of the set "TextDeco".
enum TextDecoBit : unsigned long {
  kDecoUnderline = 1u << 1,
  kDecoOverline = 1u << 2,
  kDecoLineThrough = 1u << 3,
  kDecoBox = 1u << 4,
  kDecoWave = 1u << 5,
};

// "NoBorder" the plain shape, "Simple" and "Plain" the outlined shape,
// "Extrude" the raised bevel, any other style the sunken bevel. An edge of
// 0 is chosen to stand out from the fill.
void PaintShape(unsigned short shape, unsigned short style, const XY& at, const WH& size, uint32_t fill,
                uint32_t edge);
void PaintShapeOutlined(unsigned short shape, const XY& at, const WH& size, uint32_t fill, uint32_t edge);
// Only the fill (the rhombus is also outlined in it); nothing for colour 0.
void PaintShapeFill(unsigned short shape, const XY& at, const WH& size, uint32_t colour);

// A quad filled in the colour: the rectangle from its corner of smallest
// x + y to the opposite one when it lies along the axes, else the polygon.
void PaintQuad(const XY points[4], uint32_t colour);
// The quad (filled when fill is not 0) with a two-pixel bevel on its sides;
// flag 1 the pressed look.
void PaintShadedQuad(const XY points[4], uint32_t fill, unsigned flags);
// A raised bar along the line, at least 3 pixels wide, and its sunken twin.
void PaintShadedLine(XY from, XY to, uint32_t fill, float width);
void PaintEmbossLine(XY from, XY to, uint32_t fill, float width);
// Covers a bar of the smallest width in the colour.
void EraseShadedLine(XY from, XY to, uint32_t colour);
// A check mark; silver draws the engraved disabled look, any other colour
// the black mark.
void PaintCheck(const XY& at, const WH& size, uint32_t colour);
// A small sunken dot whose middle is the colour.
void PaintConcaveDot(const XY& at, uint32_t colour);
// The decoration lines of a text whose box corners are top left, top
// right, bottom right and bottom left; "Box" draws the box alone.
void DrawTextDeco(unsigned long decoration, const XY quad[4], float width, uint32_t colour);
