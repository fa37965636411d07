// The colour of a pen segment lit from a direction, and the alpha of a
// translucent OpenGL pen.
#pragma once

#include "engine/core/geo_types.h"

// What shading reads of a stroke style.
struct PenShadeStyle {
  RGBA colour{0, 0, 0, 255};  // the pen colour
  double lightAngle = 0.0;    // radians: where the light comes from
  double lightStrength = 0;   // thousandths; 0: no light shading
  bool watermark = false;     // the pen is drawn half transparent
};

// The base colour (`colour` when given, else the pen colour) lit for a
// surface whose outward side points along (vx, vy) turned by a half turn:
// towards white where it faces the light, towards black where it faces
// away, by the light strength. Alpha is kept.
RGBA ShadeColor(const PenShadeStyle& style, float vx, float vy, const RGBA* colour);
// The shade of the segment from `from` to `to`, lit on its left side.
RGBA ShadeSegment(const PenShadeStyle& style, const XY& from, const XY& to, const RGBA* colour);
// The colour of the segment as OpenGL pens draw it: the base colour
// itself without light strength, else its shade; its alpha is the given
// colour's, else `alpha`. A lit segment of no length gives no colour (known
// false, alpha 0).
struct SegmentShade {
  bool known;
  RGBA colour;
};
SegmentShade ShadeSegmentColor(const PenShadeStyle& style, const XY& from, const XY& to, int alpha, const RGBA* colour);
// The alpha an OpenGL pen is drawn with: half the pen's alpha with
// Watermark, else the alpha along a cosine curve from 0 to 255.
int PenAlphaGL(const PenShadeStyle& style);
