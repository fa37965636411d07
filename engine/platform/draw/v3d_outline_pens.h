// Outline pens drawn with OpenGL on the current rendering context, in
// device pixels (y down): the thin pen (lines with stipples, widths and
// smoothing) and the pieces of thick strokes. Each call sets the viewport
// and projection it needs, turns depth test and lighting off and blending
// on, and gives every state it changed back before it returns.
#pragma once

#include <span>

#include "engine/core/geo_types.h"
#include "engine/os/types.h"
#include "engine/platform/draw/stroke_and_fill_style.h"
#include "engine/platform/draw/thick_stroke.h"

// Where outline pens draw: `viewport` in window pixels (top-left origin)
// of a buffer `bufferHeight` pixels high; coordinates are window pixels.
struct V3dPenArea {
  os::IRect viewport;
  int bufferHeight;
};

// One line strip through the points (one stipple along it) in the pen
// colour, or coloured segment by segment when lit; with `segmentWidths`
// (one a segment, pixels) a strip for each run of equal widths.
void V3dDrawThinPen(const V3dPenArea& area, std::span<const XY> points, const StrokeAndFillStyle& style,
                    float pixelWidth, std::span<const float> segmentWidths);

// The pieces of a thick stroke; lines are `lineWidth` pixels wide and
// smoothed with `smooth`.
void V3dDrawStrokePieces(const V3dPenArea& area, const StrokePieces& pieces, float lineWidth, bool smooth);
