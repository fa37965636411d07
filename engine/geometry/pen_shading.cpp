#include "engine/geometry/pen_shading.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kShadePi = 3.14159265358979323846;
constexpr double kShadeTwoPi = 2 * kShadePi;

// The angle of (x, y) with the x axis, 0 … 2π, in doubles: a vector along
// −x is exactly a half turn.
double ShadeAngleWithX(double x, double y) {
  if (x == 0 && y == 0) return 0;
  const double a = std::atan2(y, x);
  return a < 0 ? a + kShadeTwoPi : a;
}

// The angle brought into 0 … 2π, then folded into 0 … π.
double FoldedShadeAngle(double a) {
  while (a < 0) a += kShadeTwoPi;
  while (a > kShadeTwoPi) a -= kShadeTwoPi;
  return a > kShadePi ? kShadeTwoPi - a : a;
}

// A light strength beyond a thousand would carry the channel past white or
// black: it stops there (and at black for a direction of no number).
uint8_t ShadedChannel(uint8_t c, double u, double strength) {
  const double shaded =
      u >= 1 ? double(c) + strength * (u - 1) * (255 - double(c)) : double(c) - strength * (1 - u) * double(c);
  if (!(shaded > 0)) return 0;
  return shaded >= 255 ? 255 : uint8_t(shaded);
}

}  // namespace

RGBA ShadeColor(const PenShadeStyle& style, float vx, float vy, const RGBA* colour) {
  const RGBA base = colour ? *colour : style.colour;
  const double a = FoldedShadeAngle(ShadeAngleWithX(-double(vx), -double(vy)) - style.lightAngle);
  const double u = a * 2 / kShadePi;
  const double strength = style.lightStrength * 0.001;
  return RGBA{ShadedChannel(base.red, u, strength), ShadedChannel(base.green, u, strength),
              ShadedChannel(base.blue, u, strength), base.alpha};
}

RGBA ShadeSegment(const PenShadeStyle& style, const XY& from, const XY& to, const RGBA* colour) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  return ShadeColor(style, dy, -dx, colour);
}

SegmentShade ShadeSegmentColor(const PenShadeStyle& style, const XY& from, const XY& to, int alpha,
                               const RGBA* colour) {
  RGBA base = colour ? *colour : style.colour;
  if (!colour) base.alpha = uint8_t(std::clamp(alpha, 0, 255));
  if (style.lightStrength == 0) return {true, base};
  if (from.x == to.x && from.y == to.y) return {false, RGBA{base.red, base.green, base.blue, 0}};
  return {true, ShadeSegment(style, from, to, &base)};
}

int PenAlphaGL(const PenShadeStyle& style) {
  const int alpha = style.colour.alpha;
  if (style.watermark) return alpha / 2;
  // π is taken as 3.1415926, which leaves the top of the curve a hair below
  // 255; the hair is not cut off, so that 255 stays opaque.
  return int(std::floor((1.0 - std::cos(double(alpha) * 3.1415926 / 510.0)) * 255.0 + 1e-3));
}
