/*
 * Lays coloured rings and rays around a centre over pixels. StartModify places the centre, derives
 * the radial length and calls the virtual ZoneColorSetup to fill the colour tables. ZoneColor or
 * RingColor then looks up one pixel's colour by distance and angle, and KernelOp or
 * ModifyObjectImage lays it on with the weight from LayWeight. A radialLength of 0 means that
 * nothing is drawn, which is how a refused pass ends. EndModify drops the tables, and the next
 * pass builds them again.
 */
#include "engine/platform/image/modifiers/image_color_zone.h"

#include <cmath>
#include <string>

#include "engine/pixels/blend_pixel.h"
#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// Each byte of a and b mixed by f (0 ... 1), truncated.
RGBA MixZoneColors(const RGBA& a, const RGBA& b, float f) {
  const auto mix = [f](uint8_t x, uint8_t y) { return uint8_t(float(x) * (1 - f) + float(y) * f); };
  return RGBA{mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue), mix(a.alpha, b.alpha)};
}

uint32_t PackedZoneColor(const RGBA& c) {
  return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
}

// The colour laid over a pixel with weight d of 255; the pixel keeps its
// alpha.
RGBA LaidOver(const RGBA& pixel, const RGBA& color, int d) {
  // d has to lie in 0 ... 255, or the result no longer fits the byte; a d of 51 lays 255 over 0 as
  // 51.
  const auto lay = [d](uint8_t under, uint8_t over) { return uint8_t((d * over + under * (255 - d)) / 255); };
  return RGBA{lay(pixel.red, color.red), lay(pixel.green, color.green), lay(pixel.blue, color.blue), pixel.alpha};
}

// The colour blended into the pixel's colour bytes by the mode at the
// strength.
void BlendZoneColor(uint8_t* pixel, int format, const RGBA& color, float strength, unsigned short mode) {
  const ColorOffsets at = ColorOffsetsOf(format);
  uint8_t base[3] = {pixel[at.red], pixel[at.green], pixel[at.blue]};
  const uint8_t layer[3] = {color.red, color.green, color.blue};
  BlendPixel(base, base, layer, strength, mode);
  pixel[at.red] = base[0];
  pixel[at.green] = base[1];
  pixel[at.blue] = base[2];
}

}  // namespace

ImageColorZone::ImageColorZone(const char* name, NamedObject* parent)
    : ImageColorZone(ClassIdByName("ImageColorZone"), name, parent) {}

ImageColorZone::ImageColorZone(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {
  SetFadeCurve(fade);
  SetWarpCurve(warp);
  ringColor.constColor = RGBA{255, 255, 255, 80};
  rayColor.constColor = RGBA{255, 255, 255, 100};
  copyDisabled = true;
}

void ImageColorZone::StartModify() {
  // Cleared first, so that the early return below leaves a pass that draws nothing.
  radialLength = 0;
  rayCount = 0;
  field.flatness = flatness;
  // The centre's height counts upwards from the area's bottom edge.
  const CentreReach reach = PlaceCentre(*this, center.x, 1 - center.y, field);
  // The length of the diagonal, rounded: a reach of 30 by 40 gives 50. It stays a double until the
  // limit is checked, so a huge value is never cast to int.
  const double m = std::trunc(std::sqrt(double(reach.gx) * reach.gx + double(reach.gy) * reach.gy) + 0.5);
  if (m > kMaxRadialLength) {
    RefuseFilterParameter(*this, "a radial length of " + std::to_string(int64_t(m)) + " pixels (the most is " +
                                     std::to_string(kMaxRadialLength) + ")");
    return;
  }
  radialLength = int(m);
  fadeTable = SampleCurve(fade, radialLength);
  // Overrides size their tables by radialLength and may read fadeTable, so both must be set before
  // this call.
  ZoneColorSetup();
  amountFraction = std::min(float(amount * 0.01), 1.0f);
  MoveCentreIntoArea(*this, field);
}

void ImageColorZone::EndModify() {
  // Emptiness carries meaning here: without rayLengths the rays have full length, and without
  // fadeTable nothing fades. Tables left over would be applied by a later pass that does not fill
  // them.
  fadeTable = {};
  ringColors = {};
  rayColors = {};
  rayLengths = {};
  field.warp = {};
}

void ImageColorZone::ZoneColorSetup() {
  ringColors.resize(size_t(radialLength));
  for (int i = 0; i < radialLength; ++i) ringColors[size_t(i)] = ringColor.GetEvolveValue(i, radialLength);
  rayCount = 0;
  if (!rayColor.colors) return;
  rayCount = int(float(radialLength) * PolarField::kTwoPi);
  rayColors.resize(size_t(rayCount));
  for (int i = 0; i < rayCount; ++i) rayColors[size_t(i)] = rayColor.GetEvolveValue(i, rayCount);
}

RGBA ImageColorZone::ZoneColor(int r, int c) const {
  const int m = radialLength;
  const PolarPoint p = field.At(c, r, true);
  // Needs a radialLength of at least 1, which the callers check. Distances beyond the table take
  // the last entry, and the fraction mixes in the next entry only where there is one.
  int o = std::min(int(p.distance), m - 1);
  float f = p.distance - float(int(p.distance));
  RGBA ringPart{0, 0, 0, 0};
  if (!ringColors.empty()) {
    ringPart = ringColors[size_t(o)];
    if (f > 0 && o < m - 1) ringPart = MixZoneColors(ringPart, ringColors[size_t(o + 1)], f);
  }
  RGBA rayPart{0, 0, 0, 0};
  int v = 0;
  if (rayCount > 0) {
    const float u = p.angle * (1 / PolarField::kTwoPi) * float(rayCount);
    v = std::min(int(u), rayCount - 1);
    const float g = u - float(int(u));
    rayPart = rayColors[size_t(v)];
    if (g > 0 && v < rayCount - 1) rayPart = MixZoneColors(rayPart, rayColors[size_t(v + 1)], g);
  }
  if (!rayLengths.empty()) {
    const int length = rayLengths[size_t(v)];
    // rayCentre moves a shortened ray along the radius: 0 starts it at the centre, 1 ends it at
    // the outer edge. Its span is then stretched over the whole fade curve: with m 100, length 50
    // and rayCentre 0.5, start is 25 and a distance of 40 reads the fade at entry 30.
    const int start = TruncInt(double(m - length) * rayCentre);
    if (length <= 0 || o < start || o > start + length) {
      // Marks a pixel beyond the ray's ends. Only the ray part disappears, since the ring part has
      // already been read.
      o = -1;
    } else {
      const float along = float(m) / float(length) * float(o - start);
      o = std::min(int(along), m - 1);
      f = along - float(int(along));
    }
  }
  if (o < 0) {
    rayPart.alpha = 0;
  } else if (!fadeTable.empty()) {
    float phi = fadeTable[size_t(o)];
    if (f > 0 && o < m - 1) phi = phi * (1 - f) + fadeTable[size_t(o + 1)] * f;
    rayPart.alpha = uint8_t(float(rayPart.alpha) * phi);
  }
  const int a1 = ringPart.alpha, a2 = rayPart.alpha;
  if (a1 == 0) return rayPart;
  if (a2 == 0) return ringPart;
  // Colours are averaged by alpha and the alphas joined as coverage: 100 and 100 give 200 - 39 =
  // 161. The two returns above also keep the divisor from being 0.
  const auto combine = [a1, a2](uint8_t x, uint8_t y) { return uint8_t((x * a1 + y * a2) / (a1 + a2)); };
  return RGBA{combine(ringPart.red, rayPart.red), combine(ringPart.green, rayPart.green),
              combine(ringPart.blue, rayPart.blue), uint8_t(a1 + a2 - a1 * a2 / 255)};
}

void ImageColorZone::LayColor(const RGBA& color, int d) {
  if (blendMode == kBlendNormal) {
    MixColorFromSource(pixelFormat, targetPixel, sourcePixel, PackedZoneColor(color), d);
    return;
  }
  // Weight and alpha both scale the strength: 128 and 128 give about 0.25. ModifyObjectImage
  // repeats this formula, so the two have to change together.
  BlendZoneColor(targetPixel, pixelFormat, color, float(d) * float(color.alpha) * (1.0f / 65535), blendMode);
}

void ImageColorZone::KernelOp() {
  if (radialLength <= 0) return;
  const RGBA color = ZoneColor(row, column);
  const int d = LayWeight(color.alpha);
  if (d >= 1) LayColor(color, d);
}

bool ImageColorZone::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  return LayOverWholePicture(
      out, in, pictureWidth, pictureHeight, [this] { return radialLength > 0; },
      [this](int r, int c, RGBA& pixel) {
        const RGBA color = ZoneColor(r, c);
        const int d = LayWeight(color.alpha);
        if (d < 1) return;
        if (blendMode == kBlendNormal)
          pixel = LaidOver(pixel, color, d);
        else
          BlendZoneColor(&pixel.red, 32, color, float(d) * float(color.alpha) * (1.0f / 65535), blendMode);
        // Alpha is raised but never lowered: a transparent pixel under a colour of alpha 80 ends
        // with 80, which makes the colour visible there.
        if (!lockAlpha) pixel.alpha = std::max(pixel.alpha, color.alpha);
      });
}

ImageColorRing::ImageColorRing(const char* name, NamedObject* parent)
    : ImageColorRing(ClassIdByName("ImageColorRing"), name, parent) {}

ImageColorRing::ImageColorRing(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {
  amount = 100;
  ringColor.constColor = RGBA{255, 255, 255, 100};
}

void ImageColorRing::StartModify() {
  // EndModify empties this table, so each pass builds it again, before the base hands field to
  // PlaceCentre.
  field.warp = WarpTable(warp);
  ImageColorZone::StartModify();
}

void ImageColorRing::ZoneColorSetup() {
  // The minimum is written back to the attribute; a bandwidth of 0 would break the remainder and
  // the division below.
  if (bandwidth <= 6) bandwidth = 6;
  ringColors.resize(size_t(radialLength));
  for (int i = 0; i < radialLength; ++i) {
    RGBA color = ringColor.GetEvolveValue(i, radialLength);
    // One cosine wave per band: with bandwidth 20 and phase 0, the colour's alpha is kept in full
    // at entry 0, halved at 5 and 0 at 10.
    const float pulse = std::cos(PolarField::kTwoPi * float(i % bandwidth) / float(bandwidth) - phase);
    color.alpha = uint8_t((pulse + 1) * 0.5f * float(color.alpha));
    ringColors[size_t(i)] = color;
  }
  // The phase moves after the table is built, so the next pass shows the rings a quarter band
  // further out, 5 entries for a bandwidth of 20. Every StartModify that reaches this point counts
  // as a step.
  if (evolving) {
    phase += PolarField::kTwoPi / 4;
    if (phase > PolarField::kTwoPi) phase = 0;
  }
}

RGBA ImageColorRing::RingColor(int r, int c) const {
  const PolarPoint p = field.At(c, r, swirl != 0);
  double d = p.distance;
  // A full turn adds bandwidth * swirl entries, a whole number of bands, so the rings join up
  // where the angle wraps: bandwidth 20 and swirl 2 add 20 at half a turn and 40 at a full one.
  if (swirl != 0) d += p.angle * (1 / PolarField::kTwoPi) * double(bandwidth) * swirl;
  // A negative swirl holds the inner rings at the first entry.
  const int k = std::clamp(TruncInt(d + 0.5), 0, radialLength - 1);
  RGBA color = ringColors[size_t(k)];
  if (!fadeTable.empty()) color.alpha = uint8_t(float(color.alpha) * fadeTable[size_t(k)]);
  return color;
}

void ImageColorRing::KernelOp() {
  if (radialLength <= 0) return;
  const RGBA color = RingColor(row, column);
  const int d = LayWeight(color.alpha);
  // Rings are mixed in normally; blendMode is not read here.
  if (d >= 1) MixColorFromSource(pixelFormat, targetPixel, sourcePixel, PackedZoneColor(color), d);
}

bool ImageColorRing::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  return LayOverWholePicture(
      out, in, pictureWidth, pictureHeight, [this] { return radialLength > 0; },
      [this](int r, int c, RGBA& pixel) {
        const RGBA color = RingColor(r, c);
        const int d = LayWeight(color.alpha);
        // LaidOver keeps the pixel's alpha, so lockAlpha makes no difference for rings.
        if (d >= 1) pixel = LaidOver(pixel, color, d);
      });
}

void InitializeColorZoneClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageColorZone")) return;
  auto* cls =
      new ImageFilterClass<ImageColorZone>("ImageColorZone", modifierClass, "Color Effect", "Color Zone", false);
  SampleFields<ImageColorZone> fields(cls);
  ImageColorZone* sample = fields.Sample();
  fields.AddAsMade("amount", KernelType(kKernelInt), &ImageColorZone::amount);
  fields.Add("center", KernelType(kKernelXYScale), &ImageColorZone::center, FloatPairValue(0.5f, 0.5f));
  fields.AddAtAsMade("fade", KernelType(kKernelFloatEvolve), &sample->fade);
  fields.Add("lock_alpha", KernelType(kKernelBool), &ImageColorZone::lockAlpha);
  fields.Add("blend_mode", RegisteredTypeOrAny("BlendMode"), &ImageColorZone::blendMode);
}

void InitializeColorRingClass() {
  // The zone class must be registered first, since the ring class is created under it.
  auto* zone = dynamic_cast<ObjClass*>(RegisteredType("ImageColorZone"));
  if (!zone || RegisteredType("ImageColorRing")) return;
  auto* cls = new ImageFilterClass<ImageColorRing>("ImageColorRing", zone, "Color Effect", "Color Ring", true);
  RedeclareAsMade(RegisteredType("ImageColorRing"), {"amount"});
  SampleFields<ImageColorRing> fields(cls);
  ImageColorRing* sample = fields.Sample();
  ObjType* integer = KernelType(kKernelInt);
  fields.AddAsMade("bandwidth", integer, &ImageColorRing::bandwidth);
  fields.AddAtAsMade("ring_color", KernelType(kKernelColorEvolve), &sample->ringColor);
  fields.Add("flatness", integer, &ImageColorRing::flatness);
  fields.Add("swirl", integer, &ImageColorRing::swirl);
  fields.AddAtAsMade("warp", KernelType(kKernelFloatEvolve), &sample->warp);
  fields.Add("evolving", KernelType(kKernelBool), &ImageColorRing::evolving);
}
