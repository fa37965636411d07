// Pieces of bevelled borders: the four corners and four edges of a raised
// ridge frame of any thickness, and the tabs of tab bars, open on the side
// that joins the page. A side that faces up or left is one white line; a
// side that faces down or right is a black line with a dark grey line one
// pixel inside it. A fill colour other than 0 fills the body between.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

// A corner of two arms `thickness` thick (at least 3 pixels); nothing when
// narrower than 3 pixels.
void DrawTopLeftCorner(XY at, WH size, float thickness, uint32_t fill);
void DrawTopRightCorner(XY at, WH size, float thickness, uint32_t fill);
void DrawBottomLeftCorner(XY at, WH size, float thickness, uint32_t fill);
void DrawBottomRightCorner(XY at, WH size, float thickness, uint32_t fill);
// A straight arm as thick as its height (top, bottom) or width (left,
// right), at least 3 pixels; a joined end leaves its inner lines to the
// corner piece that continues it. Nothing when shorter than 3 pixels.
void DrawTopEdge(XY at, WH size, uint32_t fill, unsigned char startJoined, unsigned char endJoined);
void DrawBottomEdge(XY at, WH size, uint32_t fill, unsigned char startJoined, unsigned char endJoined);
void DrawLeftEdge(XY at, WH size, uint32_t fill, unsigned char startJoined, unsigned char endJoined);
void DrawRightEdge(XY at, WH size, uint32_t fill, unsigned char startJoined, unsigned char endJoined);
// A tab open at the bottom, top, right and left; the edge colour is not
// used. Flag 4 draws the disabled greys.
void PaintTopTag(const XY& at, const WH& size, uint32_t edge, uint32_t face, unsigned flags);
void PaintBottomTag(const XY& at, const WH& size, uint32_t edge, uint32_t face, unsigned flags);
void PaintLeftTag(const XY& at, const WH& size, uint32_t edge, uint32_t face, unsigned flags);
void PaintRightTag(const XY& at, const WH& size, uint32_t edge, uint32_t face, unsigned flags);
