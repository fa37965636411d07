/*
 * Turns coded scalars into inches by testing which value range or exact code each one falls in.
 * The resolvers check plain values or edge codes first, then display codes and the pixel band
 * where they accept them, and relative values last; a code that none of the tests claims is
 * returned unchanged. Screen size, scale, pixel units and the task bar come from GetScreenMetrics
 * at each use, so nothing is cached here and results follow the metrics current at the call.
 */
#include "engine/geometry/geo_scalar.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/screen_metrics.h"

namespace {

// The band is half open: 199999 still counts pixels, 200000 is already a relative value.
bool InPixelBand(float s) { return s >= kGeoPixelBandStart && s < kGeoRelativeStart; }

// Values under the zero point give negative lengths: 119990 is minus ten pixels, 120010 is ten.
float PixelBandLength(float s) { return float((double(s) - kGeoPixelZero) * GetScreenMetrics().pixelUnit[0]); }

// 605000 gives 0.5. Codes from 200000 up to 600000 give negative fractions, down to -40.
double RelativeFraction(float s) { return (double(s) - kGeoRelativeZero) * 0.0001; }

// The part shared by every resolver: display codes and the pixel band.
bool ResolveCommon(float s, float& result) {
  // Exact comparison is sound because whole numbers of this size have an exact float form.
  if (s == kGeoScreenWidth) {
    result = DisplayWidth();
    return true;
  }
  if (s == kGeoScreenHeight) {
    result = DisplayHeight();
    return true;
  }
  if (InPixelBand(s)) {
    result = PixelBandLength(s);
    return true;
  }
  return false;
}

// The edge codes of one axis; x and y codes are told apart by the caller.
struct AxisCodes {
  float start;     // "Left" / "Top": 0
  float atStart;   // "AtLeft" / "AtTop": -own
  float end;       // "Right" / "Bottom": ref - own
  float atEnd;     // "AtRight" / "AtBottom": ref
};

constexpr AxisCodes kXCodes{kGeoLeft, kGeoAtLeft, kGeoRight, kGeoAtRight};
constexpr AxisCodes kYCodes{kGeoTop, kGeoAtTop, kGeoBottom, kGeoAtBottom};

// With reference 10 and own 4, the end code gives 6, atEnd 10, atStart -4 and the centre 3. When
// no code matches, result stays unwritten, so callers read it only after true.
bool ResolveEdge(float s, const AxisCodes& codes, float own, float reference, float& result) {
  if (s == codes.start) result = 0;
  else if (s == codes.atStart) result = -own;
  else if (s == codes.end) result = reference - own;
  else if (s == codes.atEnd) result = reference;
  else if (s == kGeoCenter) result = float((double(reference) - own) * 0.5);
  else return false;
  return true;
}

float ResolveGeoCoordinate(float s, const AxisCodes& codes, float reference, float own) {
  float result;
  if (ResolveEdge(s, codes, own, reference, result)) return result;
  if (s == kGeoScreenWidth) return DisplayWidth();
  if (s == kGeoScreenHeight) return DisplayHeight();
  // The pixel band is not tested here, so 120010 comes back as 120010 for the caller to convert.
  if (s >= kGeoRelativeStart) return float(RelativeFraction(s) * reference);
  return s;
}

float ScreenToInches(uint32_t pixels, float scale) {
  return float(double(pixels) * GetScreenMetrics().pixelSize / scale);
}

void Snap(float& value, int32_t step) {
  double grid = double(step) * GetScreenMetrics().pixelUnit[0];
  // A zero grid leaves the value alone and avoids dividing by zero.
  if (grid == 0) return;
  // With a grid of 0.04, 0.11 becomes 0.08 and -0.11 becomes -0.08.
  value = float(std::trunc(value / grid) * grid);
}

// The width or height of the work area in pixels: the screen less a task bar
// that is always on top (and not auto-hidden) at one of the axis's edges.
int64_t WorkAreaPixels(bool horizontal) {
  const ScreenMetrics& m = GetScreenMetrics();
  int64_t size = horizontal ? m.screenWidth : m.screenHeight;
  const TaskBar& bar = m.taskBar;
  if (!bar.found || bar.state != TaskBar::kAlwaysOnTop) return size;
  // The bounds are positions, not thicknesses. On a 1920 pixel wide screen, a left bar whose right
  // side is at 60 leaves 1860, and a right bar whose left side is at 1860 leaves 1860 as well.
  if (horizontal) {
    if (bar.edge == TaskBarEdge::Left) return size - bar.bounds.right;
    if (bar.edge == TaskBarEdge::Right) return bar.bounds.left;
  } else {
    if (bar.edge == TaskBarEdge::Bottom) return bar.bounds.top;
    if (bar.edge == TaskBarEdge::Top) return size - bar.bounds.bottom;
  }
  return size;
}

float ModifyDisplaySize(float s, float display) {
  if (s <= kGeoUnset) return s;
  float result;
  if (ResolveCommon(s, result)) return result;
  if (s >= kGeoRelativeStart) return float(display * RelativeFraction(s));
  return s;
}

float WorkArea(bool horizontal, unsigned char inPixels) {
  const ScreenMetrics& m = GetScreenMetrics();
  double pixels = double(WorkAreaPixels(horizontal));
  if (inPixels) return float(pixels);
  return float(pixels * m.pixelSize / (horizontal ? m.scaleX : m.scaleY));
}

}  // namespace

// The unset value also answers true, since it is not below the limit and lies outside the pixel
// band.
bool ConvertGeoScalarForEval(float& s) {
  if (s < kGeoUnset) return false;
  if (!InPixelBand(s)) return true;
  s = PixelBandLength(s);
  return false;
}

float ModifiedGeoScalar(float s, float reference) {
  if (s < kGeoUnset) return s;
  // Unset counts as zero length here, whereas ModifyX and the size resolvers hand it back. Edge
  // codes are not resolved and pass through.
  if (s == kGeoUnset) return 0;
  float result;
  if (ResolveCommon(s, result)) return result;
  if (s >= kGeoRelativeStart) return float(RelativeFraction(s) * reference);
  return s;
}

float ModifyX(float s, float own, float reference, unsigned char plainIsRelative) {
  // With plainIsRelative set, 0.25 against a reference of 8 gives 2. Coded values skip this line,
  // so the flag has no effect on them.
  if (s <= kGeoUnset) return plainIsRelative ? s * reference : s;
  float result;
  if (ResolveEdge(s, kXCodes, own, reference, result)) return result;
  // Both axes' codes are accepted alike.
  if (ResolveEdge(s, kYCodes, own, reference, result)) return result;
  if (ResolveCommon(s, result)) return result;
  if (s >= kGeoRelativeStart) return float(RelativeFraction(s) * reference);
  return s;
}

float ModifyY(float s, float own, float reference, unsigned char plainIsRelative) {
  // Forwarding works because ModifyX accepts the edge codes of both axes and otherwise depends
  // only on the lengths passed in.
  return ModifyX(s, own, reference, plainIsRelative);
}

float ModifyGX(float s, float own) { return ModifyX(s, own, DisplayWidth(), 0); }

float ModifyGY(float s, float own) { return ModifyY(s, own, DisplayHeight(), 0); }

float ModifyGW(float s) { return ModifyDisplaySize(s, DisplayWidth()); }

float ModifyGH(float s) { return ModifyDisplaySize(s, DisplayHeight()); }

float ModifyW(float s) {
  if (s <= kGeoUnset) return s;
  float result;
  if (ResolveCommon(s, result)) return result;
  // 610000 becomes 1, which looks the same as one inch, so a caller has to test s itself to know
  // whether to multiply by a reference.
  if (s >= kGeoRelativeStart) return float(RelativeFraction(s));
  return s;
}

float ModifyH(float s) { return ModifyW(s); }

XY GetGeoXY(const XY& position, const WH& reference, const WH& own) {
  // A shortcut only: plain and unset coordinates would come through ResolveGeoCoordinate unchanged
  // too.
  if (position.x <= kGeoUnset && position.y <= kGeoUnset) return position;
  return XY{ResolveGeoCoordinate(position.x, kXCodes, reference.w, own.w),
            ResolveGeoCoordinate(position.y, kYCodes, reference.h, own.h)};
}

float DisplayWidth() {
  const ScreenMetrics& m = GetScreenMetrics();
  return ScreenToInches(uint32_t(m.screenWidth), m.scaleX);
}

float DisplayHeight() {
  const ScreenMetrics& m = GetScreenMetrics();
  return ScreenToInches(uint32_t(m.screenHeight), m.scaleY);
}

float WorkAreaWidth(unsigned char inPixels) { return WorkArea(true, inPixels); }

float WorkAreaHeight(unsigned char inPixels) { return WorkArea(false, inPixels); }

float GEO_SCALAR_X(int32_t pixels) {
  const ScreenMetrics& m = GetScreenMetrics();
  // At 96 pixels per inch and scale 1, 48 pixels give 0.5; doubling the scale halves the result.
  return float(pixels) / (m.pixelsPerInchX * m.scaleX);
}

float GEO_SCALAR_Y(int32_t pixels) {
  const ScreenMetrics& m = GetScreenMetrics();
  return float(pixels) / (m.pixelsPerInchY * m.scaleY);
}

void SNAPX(float& value, int32_t step) { Snap(value, step); }

void SNAPY(float& value, int32_t step) { Snap(value, step); }

int32_t ActualThickness(float thickness) {
  const ScreenMetrics& m = GetScreenMetrics();
  // Both the callback and the matrix it returns may be null; the thickness then goes to pixels
  // unscaled.
  const Matrix3* transform = m.currentTransform ? m.currentTransform() : nullptr;
  if (transform) {
    const Matrix3& t = *transform;
    // Absolute values keep a mirrored axis from making the pen negative. Scales of 2 and -0.5 turn
    // 0.1 into 0.05.
    thickness *= std::min(std::fabs(t[0][0]), std::fabs(t[1][1]));
  }
  return m.PixelX(thickness);
}
