/*
 * Lights a picture with a lamp placed above it. StartModify turns the attributes into the lamp's
 * position, axis and falloff factors in area pixels, and has to run again whenever the area or an
 * attribute changes. For a pixel, DistanceIntensity gives the falloff and the cosine to the axis,
 * the spot or radial variant shapes that by the angle, and LightPixel applies the result. Area
 * walks enter through KernelOp, colour arrays through LightObjectImage, which sets up the same
 * members the walk uses.
 */
#include "engine/platform/image/modifiers/spot_light_effect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/geometry/vector_geometry.h"
#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr float kNearOne = 0.0001f;
// Intensities beyond this (from odd settings) light as this does.
constexpr float kBrightest = 1000;

// The test v > 0 is false for NaN as well, so that gives 0 instead of an undefined conversion.
uint8_t ChannelByte(float v) { return v > 0 ? uint8_t(std::min(v, 255.0f)) : 0; }

}  // namespace

SpotLightEffect::SpotLightEffect(const char* name, NamedObject* parent)
    : SpotLightEffect(ClassIdByName("SpotLightEffect"), name, parent) {}

SpotLightEffect::SpotLightEffect(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {}

void SpotLightEffect::StartModify() {
  const float w = float(AreaWidth()), h = float(AreaHeight());
  areaHeight_ = AreaHeight();
  const float aimX = w * center.x, aimY = h - h * center.y;
  // The lamp's height is relative to the mean of the area's sides: 200 by 100 at lampHeight 0.5
  // gives z = 75. With the default positions the lamp is then at (0, 100, 75) and its axis points
  // along (100, -50, -75) before it is normalised.
  const float z = (w + h) * lampHeight * 0.5f;
  light_ = XYZ{w * lightPos.x, h - h * lightPos.y, z};
  spot_ = XYZ{aimX - light_.x, aimY - light_.y, -z};
  Normalization(spot_);
  // Terms of the falloff 1 / (k2 s² + k1 s + k0). The defaults, brightness 80 and attenuation 20,
  // make all three about 1. A higher brightness lowers k0 and so raises the light; the floors at 0
  // keep the divisor from going negative.
  k0_ = std::max((100 - brightness) * 0.05f, 0.0f);
  k1_ = k2_ = std::max(attenuation * 0.05f, 0.0f);
  // This writes the attribute itself. SpotIntensity needs an exponent of at least 0, as its base
  // can be 0.
  focus = std::max(focus, 0);
  ambientPart_ = ambient * 0.01f;
  imagePart_ = imageExpose * 0.01f;
  lightPart_ = lightExpose * 0.01f;
  cutOffCos_ = float(std::cos(cutOff));
  reference_ = std::max(w, h);
}

// Rows count from the area's top; the light's frame has its y axis up the
// area, so that the centre and the light position count from the top as
// every other filter's centre does.
float SpotLightEffect::DistanceIntensity(int c, int r, float& cosine) const {
  const XYZ p{float(c), float(areaHeight_ - r), 0};
  // The distance is measured in units of twice the longer side, so the falloff does not depend on
  // the picture's resolution. In the 200 by 100 example, the pixel under the lamp is 75 away: s =
  // 0.1875 and i = 1 / 1.2227, about 0.82.
  const float s = Distance(p, light_) / (2 * reference_);
  float i = 1 / (s * (s * k2_ + k1_) + k0_);
  // The negated test also catches infinity, from a divisor of 0, and NaN; both become 1, as does
  // anything above 0.9999.
  if (!(1 - i >= kNearOne)) i = 1;
  XYZ v{p.x - light_.x, p.y - light_.y, -light_.z};
  Normalization(v);
  // Directions more than a right angle off the axis count as a right angle, which keeps the power
  // and the arc cosine of the callers in range.
  cosine = std::max(v.x * spot_.x + v.y * spot_.y + v.z * spot_.z, 0.0f);
  if (1 - cosine < kNearOne) cosine = 1;
  return i;
}

float SpotLightEffect::SpotIntensity(int c, int r) const {
  float cosine = 0;
  float i = DistanceIntensity(c, r, cosine);
  // Outside the cone the light fades by a power; inside it stays whole. With cutOff 0 the cone is
  // just the axis and the base is the cosine itself: at focus 80, a cosine of 0.99 leaves about
  // 0.45 of the light.
  if (cosine - cutOffCos_ < 0.00001f) i *= std::pow(cosine + 1 - cutOffCos_, float(focus));
  return std::max(i, ambientPart_);
}

void SpotLightEffect::LightPixel(float intensity) {
  intensity = std::isfinite(intensity) ? std::clamp(intensity, -kBrightest, kBrightest) : 0;
  // Brightening works on a copy, as the source must stay intact for the mix at the end and may be
  // the target itself.
  uint8_t lit[4] = {};
  std::memcpy(lit, sourcePixel, size_t(bytesPerPixel));
  ScaleColorChannels(lit, 1 + intensity, 255, pixelFormat);
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  // e is the light colour's share and f the image's. Intensity 0.5 with the default exposures
  // gives e = 0.4 and f = 0.6 * 0.5 = 0.3, so white light on a brightened red of 150 makes 102 +
  // 45 = 147. At intensity 0 the pixel still drops to imagePart_ of its colour.
  const float e = intensity * lightPart_;
  const float f = (1 - e) * imagePart_;
  const uint32_t red = ChannelByte(e * lightColor.red + f * lit[at.red]);
  const uint32_t green = ChannelByte(f * lit[at.green] + e * lightColor.green);
  const uint32_t blue = ChannelByte(e * lightColor.blue + f * lit[at.blue]);
  const uint32_t packed = red | green << 8 | blue << 16;
  // At full weight the three colour bytes are stored directly and the fourth byte is left alone.
  if (weight == 255) {
    targetPixel[at.red] = uint8_t(red);
    targetPixel[at.green] = uint8_t(green);
    targetPixel[at.blue] = uint8_t(blue);
    return;
  }
  MixColorFromSource(pixelFormat, targetPixel, sourcePixel, packed, weight);
}

// The input is copied to out and lit there in place, so the two must not overlap. The call
// replaces the area, size, format and weight members and leaves them changed.
template <class Intensity>
bool SpotLightEffect::LightObjectImage(PixelBlock& out, const RGBA* in, int pictureWidth, int pictureHeight,
                                       Intensity intensity) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  std::memcpy(out.get(), in, size_t(count) * sizeof(RGBA));
  area = RECT{0, 0, pictureWidth - 1, pictureHeight - 1};
  width = pictureWidth;
  height = pictureHeight;
  pixelFormat = 32;
  bytesPerPixel = 4;
  weight = 255;
  // Comes after the area is set, because the lamp's place and the reference length are derived
  // from it.
  StartModify();
  for (int r = 0; r < pictureHeight; ++r) {
    row = r;
    // Row 0 is the top of the area but the last row of the array: with height 4 it is written to
    // array row 3.
    uint8_t* line = out.get() + size_t(pictureHeight - 1 - r) * size_t(pictureWidth) * 4;
    for (int c = 0; c < pictureWidth; ++c) {
      column = c;
      targetPixel = line + size_t(c) * 4;
      sourcePixel = targetPixel;
      LightPixel(intensity(c, r));
    }
  }
  return true;
}

bool SpotLightEffect::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  return LightObjectImage(out, in, pictureWidth, pictureHeight, [this](int c, int r) { return SpotIntensity(c, r); });
}

RadialLightEffect::RadialLightEffect(const char* name, NamedObject* parent)
    : RadialLightEffect(ClassIdByName("RadialLightEffect"), name, parent) {}

RadialLightEffect::RadialLightEffect(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {
  radialCurve.constValue = 1.0f;
}

// Replaces the cone and the focus by a curve over the angle from the axis, which runs from 0 to
// half pi; a cosine of 0.5 is an angle of 1.047, two thirds along it. Curve values above 0.9999,
// including those over 1, count as 1, so the curve can only dim. The ambient part is the floor, as
// for the spot.
float RadialLightEffect::RadialIntensity(int c, int r) {
  float cosine = 0;
  float i = DistanceIntensity(c, r, cosine);
  const float angle = cosine >= 1 ? 0.0f : std::acos(cosine);
  float e = float(radialCurve.base.GetEvolveValue(angle, float(kEngineHalfPi)));
  if (1 - e < kNearOne) e = 1;
  return std::max(i * e, ambientPart_);
}

bool RadialLightEffect::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  return LightObjectImage(out, in, pictureWidth, pictureHeight,
                          [this](int c, int r) { return RadialIntensity(c, r); });
}

void InitializeLightEffectClasses(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("SpotLightEffect")) return;
  auto* spot = new ImageFilterClass<SpotLightEffect>("SpotLightEffect", modifierClass, "Light", "Spot Light", true);
  {
    SampleFields<SpotLightEffect> fields(spot);
    ObjType* pair = KernelType(kKernelXYScale);
    ObjType* percent = KernelType(kKernelInt100);
    fields.Add("light_color", KernelType(kKernelRGBA), &SpotLightEffect::lightColor, IntValue(int32_t(0xFFFFFFFF)));
    fields.Add("light_pos", pair, &SpotLightEffect::lightPos, FloatPairValue(0, 0));
    fields.Add("center", pair, &SpotLightEffect::center, FloatPairValue(0.5f, 0.5f));
    fields.Add("height", KernelType(kKernelFloat), &SpotLightEffect::lampHeight, FloatValue(0.5f));
    fields.Add("focus", percent, &SpotLightEffect::focus, IntValue(80));
    fields.Add("cut_off", KernelType(kKernelAngle), &SpotLightEffect::cutOff);
    fields.Add("brightness", percent, &SpotLightEffect::brightness, IntValue(80));
    fields.Add("attenuation", percent, &SpotLightEffect::attenuation, IntValue(20));
    fields.Add("image_expose", percent, &SpotLightEffect::imageExpose, IntValue(50));
    fields.Add("light_expose", percent, &SpotLightEffect::lightExpose, IntValue(80));
    fields.Add("ambient", percent, &SpotLightEffect::ambient);
  }
  auto* radial = new ImageFilterClass<RadialLightEffect>("RadialLightEffect", spot, "Light", "Radial Light", true);
  // RadialIntensity reads neither the cone nor the focus, so these two inherited attributes are
  // switched off.
  radial->DisableMember("cut_off");
  radial->DisableMember("focus");
  SampleFields<RadialLightEffect> fields(radial);
  fields.AddAtAsMade("radial_curve", KernelType(kKernelFloatEvolve), &fields.Sample()->radialCurve);
}
