// What the filters that work around a centre point share: where each pixel
// of the area lies in polar terms (its distance and angle from the centre,
// the distance stretched by a flatness and bent by a warp curve), and the
// curve tables they sample from evolving values.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/script/types/evolvement.h"

class ImageModifier;
class NamedObject;

// The radial length (and so the longest table) a centred filter works
// with; a larger requested area is refused.
constexpr int kMaxRadialLength = 1 << 17;

struct PolarPoint {
  float distance;
  float angle;  // radians, 0 up to 2 pi
};

class PolarField {
 public:
  // Distance and angle of area column c, row r. The angle is worked out
  // only with a warp table or when asked for.
  PolarPoint At(int c, int r, bool withAngle) const {
    int dx = c - cx, dy = r - cy;
    if (flatness >= 2) dx /= flatness;
    if (flatness <= -2) dy /= flatness;
    PolarPoint p{std::sqrt(float(dx) * float(dx) + float(dy) * float(dy)), 0.0f};
    if (withAngle || !warp.empty()) {
      p.angle = std::atan2(float(dy), float(dx));
      if (p.angle < 0) p.angle += kTwoPi;
    }
    if (!warp.empty()) p.distance *= warp[size_t(int(p.angle * 57.29578f + 0.5f))];
    return p;
  }

  static constexpr float kTwoPi = 6.2831853f;

  int cx = 0;
  int cy = 0;
  int flatness = 0;
  // 361 samples of the warp curve by whole degree; empty without a curve.
  std::vector<float> warp;
};

// The centre at the fractions fx, fy of the requested (unclipped) area, in
// its coordinates, and the reach gx (the smaller horizontal distance to an
// edge) and gy (the larger vertical one) that the radial lengths come from.
struct CentreReach {
  int gx;
  int gy;
};
CentreReach PlaceCentre(const ImageModifier& filter, float fx, float fy, PolarField& field);
// Moves the centre from the requested area's coordinates into the clipped
// area's.
void MoveCentreIntoArea(const ImageModifier& filter, PolarField& field);

// Gives the target pixel (area row r, column c) the colour of `from`, a
// pixel of the saved copy: whole at weight 255, otherwise mixed by the
// weight with the saved copy's pixel at the same place. Alpha stays.
void TakeCopiedColor(ImageModifier& filter, uint8_t* target, const uint8_t* from, int weight, int r, int c);

// Whether the evolving value is a drawn curve rather than a constant.
inline bool HasCurve(const FloatEvolvement& curve) { return curve.base.curvePoints != nullptr; }
// `count` samples of the curve from its start to its end, each the share
// of the value's range (minimum 0, maximum 1); empty without a curve.
std::vector<float> SampleCurve(const FloatEvolvement& curve, int count);
// The initial state of a filter's curve attribute.
void SetCurveRange(FloatEvolvement& curve, uint32_t style, float constant, float maximum, float minimum);
// A fade: a percentage held within 0 ... 100, constant 100. A warp: a
// percentage within -100 ... 100, constant 0.
inline void SetFadeCurve(FloatEvolvement& fade) { SetCurveRange(fade, 28, 100, 100, 0); }
inline void SetWarpCurve(FloatEvolvement& warp) { SetCurveRange(warp, 16, 0, 100, -100); }
// The warp table of the curve (361 samples), empty without a curve.
std::vector<float> WarpTable(const FloatEvolvement& warp);

// v truncated toward zero and held within the int range (NaN gives 0).
int TruncInt(double v);
// Writes to the error log that the filter refused a parameter; the pass
// then leaves the picture unchanged.
void RefuseFilterParameter(NamedObject& filter, const std::string& what);
