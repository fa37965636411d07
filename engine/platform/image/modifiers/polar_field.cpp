/*
 * Sets up the centre and the curve tables that PolarField::At reads, and holds the colour copy and
 * the refusal message that go with them. PlaceCentre must run first, in the coordinates of the
 * requested area; MoveCentreIntoArea then shifts the same field into those of the clipped area.
 */
#include "engine/platform/image/modifiers/polar_field.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "engine/pixels/float_curve.h"
#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

CentreReach PlaceCentre(const ImageModifier& filter, float fx, float fy, PolarField& field) {
  const RECT& asked = filter.requestedArea;
  const int w = asked.right - asked.left + 1, h = asked.bottom - asked.top + 1;
  // A centre far outside gives a radial length that is refused; holding it
  // near keeps the sums of positions within range.
  constexpr double kFar = 1 << 24;
  field.cx = TruncInt(std::clamp(double(w) * fx, -kFar, kFar));
  field.cy = TruncInt(std::clamp(double(h) * fy, -kFar, kFar));
  const int64_t cx = field.cx, cy = field.cy;
  const int64_t gx = std::min(std::abs(cx), std::abs(cx - w)), gy = std::max(std::abs(cy - h), std::abs(cy));
  // Held at one above the limit, so that an oversized reach fits an int and can still be told from
  // a permitted one.
  return CentreReach{int(std::min<int64_t>(gx, kMaxRadialLength + 1)), int(std::min<int64_t>(gy, kMaxRadialLength + 1))};
}

void MoveCentreIntoArea(const ImageModifier& filter, PolarField& field) {
  // The shift adds to the field, so it may run only once after each PlaceCentre. With a requested
  // left of -30 clipped to 0, a centre at 100 moves to 70.
  field.cx += filter.requestedArea.left - filter.area.left;
  field.cy += filter.requestedArea.top - filter.area.top;
}

void TakeCopiedColor(ImageModifier& filter, uint8_t* target, const uint8_t* from, int weight, int r, int c) {
  const int format = filter.pixelFormat;
  const int first = format == 34 ? 1 : 0;
  if (weight == 255) {
    target[first] = from[first];
    target[first + 1] = from[first + 1];
    target[first + 2] = from[first + 2];
    return;
  }
  const ColorOffsets at = ColorOffsetsOf(format);
  const uint32_t packed = uint32_t(from[at.red]) | uint32_t(from[at.green]) << 8 | uint32_t(from[at.blue]) << 16;
  MixColorFromSource(format, target, filter.GetModifyPixelInCopy2(r, c), packed, weight);
}

std::vector<float> SampleCurve(const FloatEvolvement& curve, int count) {
  if (!HasCurve(curve) || count <= 0) return {};
  const StreamView view = ViewStream(KernelType(kKernelFloats), curve.base.curvePoints);
  const auto* stored = reinterpret_cast<const float*>(view.data);
  // The curve keeps its points in the value's range; the tables take the
  // share of that range.
  const float range = curve.maxValue - curve.minValue;
  // The first element is the number of floats that follow, rounded down to whole position and
  // value pairs: a stored count of 5 gives 4, and the loop below likewise drops the odd one.
  std::vector<float> points{float(view.count & ~1u)};
  for (uint32_t i = 0; i + 1 < view.count; i += 2) {
    points.push_back(stored[i]);
    // In a range of -100 to 100 a stored 50 becomes 150 / 200 = 0.75; an empty range gives 0
    // instead of a division by zero.
    points.push_back(range != 0 ? (stored[i + 1] - curve.minValue) / range : 0.0f);
  }
  std::vector<float> values(static_cast<size_t>(count));
  SampleFloatCurve(points.data(), count, values.data());
  return values;
}

void SetCurveRange(FloatEvolvement& curve, uint32_t style, float constant, float maximum, float minimum) {
  curve.base.style = style;
  curve.constValue = constant;
  curve.maxValue = maximum;
  curve.minValue = minimum;
}

// PolarField::At rounds the angle to whole degrees, so 359.6 becomes index 360 and the table needs
// one entry more than 360.
std::vector<float> WarpTable(const FloatEvolvement& warp) { return SampleCurve(warp, 361); }

int TruncInt(double v) {
  // Only NaN differs from itself. It is caught here, and the rest is clamped before the cast,
  // because converting a double that does not fit an int is undefined.
  if (!(v == v)) return 0;
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  return int(std::clamp(v, kLow, kHigh));
}

void RefuseFilterParameter(NamedObject& filter, const std::string& what) {
  if (!g_scriptContext) return;
  const std::string name =
      filter.IsAnonymous() ? std::string("a filter") : "the filter \"" + std::string(filter.Name()) + "\"";
  g_scriptContext->LogRefusal(name + " with " + what);
}
