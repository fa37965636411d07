/*
 * Fills the lookup tables that the base class's ZoneColor reads: ring colours by radius, ray
 * colours by angle and, for styles other than Neat, ray lengths. ZoneColorSetup runs inside the
 * base StartModify, once radialLength and fadeTable are set, and touches no pixels. Rings and rays
 * follow one scheme: a band's alpha climbs by a fixed step to its peak and falls by the same step,
 * then the next peak is placed a drawn distance further on. The order of the draws is part of the
 * result.
 */
#include "engine/platform/image/modifiers/image_color_ray.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

namespace {

// The most ray entries a pass works with (rays times sub-rays).
constexpr int64_t kMaxRayEntries = int64_t(1) << 21;

// A ring or ray width drawn around `mean` with the spread: at least 3.
int64_t DrawnBandWidth(float spread, double mean) {
  // A rounded draw of 7 gives 10 and a negative one gives 3, so the divisions 511 / width never
  // meet a zero.
  const int64_t x = TruncInt(double(NormalDistribution(spread, float(mean))) + 0.5);
  return x < 0 ? 3 : x + 3;
}

int64_t DrawnSpacing(float spread, double mean) {
  return TruncInt(double(NormalDistribution(spread, float(mean))) + 0.5);
}

uint8_t RampAlpha(int64_t value) { return uint8_t(std::clamp<int64_t>(value, 0, 255)); }

// A fraction of the generator's range, as the rays draw it.
float DrawnFraction() { return float(EngineRand()) * (1.0f / 32670); }

}  // namespace

ImageColorRay::ImageColorRay(const char* name, NamedObject* parent)
    : ImageColorRay(ClassIdByName("ImageColorRay"), name, parent) {}

ImageColorRay::ImageColorRay(unsigned long classId, const char* name, NamedObject* parent)
    : ImageColorZone(classId, name, parent) {
  amount = 100;
  ringColor.constColor = RGBA{255, 255, 255, 100};
}

// Refused rays switch off the whole pass, rings included, because KernelOp draws nothing while
// radialLength is 0.
void ImageColorRay::ZoneColorSetup() {
  SetRingAlphas();
  if (!SetRayAlphas()) {
    radialLength = 0;
    rayCount = 0;
  }
}

// Rings rise from alpha 0 to their peak and fall again over their width;
// the first peaks at ring_start of the radial length, the others follow at
// drawn spacings.
void ImageColorRay::SetRingAlphas() {
  const int m = radialLength;
  ringColors.resize(size_t(m));
  for (int i = 0; i < m; ++i) ringColors[size_t(i)] = ringColor.GetEvolveValue(i, m);
  if (ringNum <= 0) {
    for (RGBA& color : ringColors) color.alpha = 0;
    return;
  }
  // A positive centerSize replaces ringWidth for the first ring only; both are fractions of the
  // radial length.
  int64_t width = DrawnBandWidth(ringShift, centerSize > 0 ? double(centerSize) * m : double(m) * ringWidth);
  ringStart = std::max(ringStart, 0.0f);
  int64_t peak = TruncInt(double(m) * ringStart);
  const int64_t spacing = (m - peak) / ringNum;
  // The climb takes half the width: a width of 10 gives a step of 51 and reaches 255 after five
  // entries.
  int64_t step = 511 / width;
  int64_t start = peak - width / 2, end = start + width;
  // A ring that starts before radius 0 begins with the climb it has missed: width 20 and peak 4
  // give step 25 and a first alpha of (10 - 4) * 25 = 150.
  int64_t value = start < 0 ? (width / 2 - peak) * step : 0;
  int done = 0;
  bool placing = true;
  for (int i = 0; i < m; ++i) {
    int64_t alpha = 0;
    if (placing && i >= start && i < end) {
      // Rings take the fade here because ZoneColor fades only the ray part.
      alpha = fadeTable.empty() ? value : TruncInt(double(value) * fadeTable[size_t(i)]);
      value = i < peak ? std::min<int64_t>(value + step, 255) : std::max<int64_t>(value - step, 0);
    } else if (placing && i >= end) {
      if (++done < ringNum) {
        const int64_t next = DrawnBandWidth(ringShift, double(m) * ringWidth);
        // The next peak lies at least half of both widths away, so the bands stay apart even when
        // the drawn spacing is small or negative: widths 10 and 14 give at least 12.
        peak += std::max(DrawnSpacing(ringShift, double(spacing)), (width + next) / 2);
        width = next;
        start = peak - width / 2;
        end = start + width;
        step = 511 / width;
        value = 0;
      } else {
        placing = false;
      }
    }
    ringColors[size_t(i)].alpha = RampAlpha(alpha);
  }
}

// Rays rise and fall around the centre like the rings along the radius:
// the first peaks at ray_start, the others follow at drawn spacings until
// the turn is full.
bool ImageColorRay::SetRayAlphas() {
  const int m = radialLength;
  rayNum = std::max(rayNum, 0);
  // About one entry per pixel of the outermost circle: a radial length of 100 gives 628. The
  // minimum of seven entries per ray keeps count / rayNum above zero further down.
  int64_t count = TruncInt(double(m) * 6.2831852);
  if (rayNum > 0) {
    count = std::max<int64_t>(count, 7 * int64_t(rayNum) + 7);
    if (subrayNum > 1 && count <= kMaxRayEntries) count *= subrayNum;
  }
  if (count > kMaxRayEntries) {
    RefuseFilterParameter(*this, std::to_string(rayNum) + " rays of " + std::to_string(subrayNum) +
                                     " sub-rays (the most is " + std::to_string(kMaxRayEntries) + " ray entries)");
    return false;
  }
  rayCount = int(count);
  rayColors.resize(size_t(count));
  for (int i = 0; i < rayCount; ++i) rayColors[size_t(i)] = rayColor.GetEvolveValue(i, rayCount);
  // Neat leaves rayLengths empty, which ZoneColor reads as full length for every ray. EndModify
  // must therefore have emptied it after an earlier pass in another style.
  if (style != kRayNeat && rayNum > 0) {
    rayLengths.assign(size_t(count), m);
    if (style == kRayRagged)
      for (int& length : rayLengths) length = TruncInt(double(DrawnFraction()) * m + 0.5);
  }
  if (rayNum == 0) {
    for (RGBA& color : rayColors) color.alpha = 0;
    return true;
  }
  int64_t rayWidthMean = TruncInt(double(count) * rayWidth);
  rayNum = int(std::min<int64_t>(rayNum, count / 3));
  rayWidthMean = std::min(rayWidthMean, count / rayNum);
  int64_t width = DrawnBandWidth(rayShift, double(rayWidthMean));
  int64_t step = 511 / width;
  constexpr double kTurn = 6.283185307179586;
  double angle = rayStart;
  if (angle > kTurn) angle = std::fmod(angle, kTurn);
  // Also catches the NaN that fmod returns for an infinite angle. Angles between minus one turn
  // and 0 stay negative, and entry wraps them.
  if (angle < -kTurn || !(angle == angle)) angle = 0;
  int64_t peak = TruncInt(angle * (1 / kTurn) * double(count));
  const int64_t spacing = count / rayNum;
  const int64_t first = std::min(spacing, width);
  int64_t start = peak - first / 2, end = start + first;
  // The walk covers one full turn from the first ray's edge instead of entry 0, so that ray is not
  // cut in two.
  const int64_t begin = start;
  int64_t value = 0;
  bool placing = true, lengthChosen = false, nextLong = true;
  int length = m;
  // Wraps positions outside the turn: with 628 entries, -5 becomes 623.
  const auto entry = [&](int64_t at) -> RGBA& { return rayColors[size_t(((at % count) + count) % count)]; };
  for (int64_t at = begin; at < begin + count; ++at) {
    int64_t alpha = 0;
    if (placing && at >= start && at < end) {
      if (!lengthChosen && style == kRayRandomLength) length = TruncInt((DrawnFraction() * 0.7 + 0.3) * m + 0.5);
      if (!lengthChosen && style == kRayShortLong) length = nextLong ? m : m / 2;
      if (!lengthChosen) nextLong = !nextLong;
      lengthChosen = true;
      alpha = value;
      value = at < peak ? std::min<int64_t>(value + step, 255) : std::max<int64_t>(value - step, 0);
    } else if (placing && at >= end) {
      // A ray is carved into sub-rays once all its alphas are written. Width 30 with three
      // sub-rays gives 10 entries each: the factor is 0.5 at the ray's first entry and 1 at the
      // fifth after it, and entries 10 and 20 get alpha 0 as gaps.
      const int64_t subray = subrayNum > 1 ? width / subrayNum : 0;
      for (int64_t j = 0; subray > 1 && j < end - start; ++j) {
        RGBA& ray = entry(start + j);
        const int64_t q = j % subray;
        const double factor = 0.5 + double(q <= subray / 2 ? q : subray - q) / double(subray);
        ray.alpha = q == 0 && j > 0 ? 0 : RampAlpha(TruncInt(ray.alpha * factor));
      }
      const int64_t next = DrawnBandWidth(rayShift, double(rayWidthMean));
      // Unlike ringNum, rayNum sets only the spacing. Rays are placed until the turn is full, so
      // with drawn spacings their number can differ from rayNum.
      peak += std::max(DrawnSpacing(rayShift, double(spacing)), (next + width) / 4);
      width = next;
      start = peak - width / 2;
      end = start + width;
      step = 511 / width;
      value = 0;
      lengthChosen = false;
      placing = peak < begin + count - width / 3;
    }
    entry(at).alpha = RampAlpha(alpha);
    // Gaps carry the length of the ray before them; Ragged keeps the separate length it drew for
    // each entry.
    if (style > kRayRagged) rayLengths[size_t(((at % count) + count) % count)] = length;
  }
  return true;
}

void InitializeColorRayClass() {
  auto* zone = dynamic_cast<ObjClass*>(RegisteredType("ImageColorZone"));
  // Does nothing until "ImageColorZone" is registered, so InitializeColorZoneClass has to run
  // first.
  if (!zone || RegisteredType("ImageColorRay")) return;
  ObjType* styles = RegisteredType("RayStyle");
  if (!styles) {
    auto* rayStyles = new TypeEnum("RayStyle");
    rayStyles->AddName("Neat", kRayNeat);
    rayStyles->AddName("Ragged", kRayRagged);
    rayStyles->AddName("ShortLong", kRayShortLong);
    rayStyles->AddName("RandomLength", kRayRandomLength);
    styles = rayStyles;
  }
  auto* cls = new ImageFilterClass<ImageColorRay>("ImageColorRay", zone, "Color Effect", "Color Ray", true);
  RedeclareAsMade(RegisteredType("ImageColorRay"), {"amount"});
  SampleFields<ImageColorRay> fields(cls);
  ImageColorRay* sample = fields.Sample();
  ObjType* integer = KernelType(kKernelInt);
  ObjType* real = KernelType(kKernelFloat);
  ObjType* colors = KernelType(kKernelColorEvolve);
  fields.Add("style", styles, &ImageColorRay::style);
  fields.AddAtAsMade("ring_color", colors, &sample->ringColor);
  fields.AddAtAsMade("ray_color", colors, &sample->rayColor);
  fields.Add("ring_num", integer, &ImageColorRay::ringNum, IntValue(1));
  fields.Add("ring_start", real, &ImageColorRay::ringStart, FloatValue(0.3f));
  fields.Add("ring_width", real, &ImageColorRay::ringWidth, FloatValue(0.01f));
  fields.Add("ring_shift", real, &ImageColorRay::ringShift);
  fields.Add("center_size", real, &ImageColorRay::centerSize);
  fields.Add("ray_num", integer, &ImageColorRay::rayNum, IntValue(4));
  fields.Add("ray_start", KernelType(kKernelAngle360), &ImageColorRay::rayStart);
  fields.Add("ray_width", real, &ImageColorRay::rayWidth, FloatValue(0.01f));
  fields.Add("ray_shift", real, &ImageColorRay::rayShift);
  fields.Add("ray_center", real, &ImageColorRay::rayCentre);
  fields.Add("subray_num", integer, &ImageColorRay::subrayNum);
}
