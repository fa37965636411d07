// OpenGL and device drawing aids of outline pens and fills: lit segment
// colours, the hatch patterns of fills and one filled quadrilateral.
#pragma once

#include "engine/core/geo_types.h"
#include "engine/geometry/hatch_lines.h"
#include "engine/geometry/pen_shading.h"

// The colour of the lit segment (ShadeSegmentColor), made the OpenGL
// colour; a segment of no length gives a transparent colour and is not made
// current.
RGBA ShadeSegmentColorGL(const PenShadeStyle& style, const XYZ& from, const XYZ& to, int alpha, const RGBA* colour);

// The hatch lines of `kind` drawn over the rectangle in `colour`, blended
// by its alpha; nothing for a transparent colour.
void DrawHatchGL(HatchKind kind, const XY& origin, const WH& size, RGBA colour);
// The hatch drawers of the fill styles, one per kind.
inline void HatchHorizontal(const XY& o, const WH& s, RGBA c) { DrawHatchGL(HatchKind::Horizontal, o, s, c); }
inline void HatchVertical(const XY& o, const WH& s, RGBA c) { DrawHatchGL(HatchKind::Vertical, o, s, c); }
inline void HatchCross(const XY& o, const WH& s, RGBA c) { DrawHatchGL(HatchKind::Cross, o, s, c); }
inline void HatchDiagonalDown(const XY& o, const WH& s, RGBA c) { DrawHatchGL(HatchKind::DiagonalDown, o, s, c); }
inline void HatchDiagonalUp(const XY& o, const WH& s, RGBA c) { DrawHatchGL(HatchKind::DiagonalUp, o, s, c); }
inline void HatchDiagonalCross(const XY& o, const WH& s, RGBA c) {
  DrawHatchGL(HatchKind::DiagonalCross, o, s, c);
}

// One filled quadrilateral through the corners, with y measured down from
// `height`.
void DrawQuadGL(const XY (&corners)[4], float height, RGBA colour);
