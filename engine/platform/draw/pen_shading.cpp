#include "engine/platform/draw/pen_shading.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/vector_geometry.h"

namespace {

uint8_t ShadeChannel(uint8_t channel, double strength, double u) {
  const double c = channel;
  const double shaded = u >= 1 ? c + strength * (u - 1) * (255 - c) : c - strength * (1 - u) * c;
  return uint8_t(std::clamp(shaded, 0.0, 255.0));
}

}  // namespace

RGBA ShadeColor(const StrokeAndFillStyle& style, float vx, float vy, const RGBA* colour) {
  const RGBA base = colour ? *colour : style.penColor;
  double a = double(AngleWithX(XY{-vx, -vy})) - style.lightAngle;
  a = std::fmod(a, kEngineTwoPi);
  if (a < 0) a += kEngineTwoPi;
  if (a > kEnginePi) a = kEngineTwoPi - a;
  const double u = a * 2 / kEnginePi;
  const double strength = double(style.lightStrength) * 0.001;
  return RGBA{ShadeChannel(base.red, strength, u), ShadeChannel(base.green, strength, u),
              ShadeChannel(base.blue, strength, u), base.alpha};
}

SegmentShade ShadeSegmentColor(const StrokeAndFillStyle& style, XY from, XY to, int alpha, const RGBA* colour) {
  RGBA base = colour ? *colour : style.penColor;
  base.alpha = uint8_t(std::clamp(alpha, 0, 255));
  if (style.lightStrength == 0) return {true, base};
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  if (dx == 0 && dy == 0) return {false, RGBA{base.red, base.green, base.blue, 0}};
  return {true, ShadeColor(style, dy, -dx, &base)};
}

int PenAlphaGL(const StrokeAndFillStyle& style) {
  const int alpha = style.penColor.alpha;
  if (style.penStyle & kPenWatermark) return alpha / 2;
  // Rounded: cut off, the curve would give 254 for an opaque pen.
  const double curve = 1 - std::cos(alpha * kEnginePi / 510);
  return std::clamp(int(curve * 255 + 0.5), 0, 255);
}
