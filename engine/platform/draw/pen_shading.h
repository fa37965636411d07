// The shading of pens lit from a direction and the alpha of smoothed
// OpenGL pens. A segment whose left normal faces the light is lightened, one
// facing away darkened, by the style's light strength.
#pragma once

#include "engine/core/geo_types.h"
#include "engine/platform/draw/stroke_and_fill_style.h"

// `colour` (the pen colour when null) lit along the vector (vx, vy) turned
// by half a turn; alpha is kept.
RGBA ShadeColor(const StrokeAndFillStyle& style, float vx, float vy, const RGBA* colour);

// The colour of the segment from `from` to `to` with alpha `alpha`: the
// colour itself without light strength, else its shade by the segment's
// left normal. A lit segment of no length gives no colour (known false).
struct SegmentShade {
  bool known;
  RGBA colour;
};
SegmentShade ShadeSegmentColor(const StrokeAndFillStyle& style, XY from, XY to, int alpha, const RGBA* colour);

// The alpha of the lines that smooth the edges of a translucent pen: half
// the pen alpha for a watermark, else the pen alpha along a cosine curve
// (0 stays 0, 255 stays 255).
int PenAlphaGL(const StrokeAndFillStyle& style);
