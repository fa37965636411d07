#include "engine/platform/image/modifiers/image_ring.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

ImageRing::ImageRing(const char* name, NamedObject* parent) : ImageRing(ClassIdByName("ImageRing"), name, parent) {}

ImageRing::ImageRing(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {
  SetFadeCurve(fade);
  SetWarpCurve(warp);
}

void ImageRing::StartModify() {
  ring.clear();
  const int w = AreaWidth(), h = AreaHeight();
  constexpr double kFar = 1 << 24;
  field.cx = TruncInt(std::clamp(double(w) * center.x, -kFar, kFar));
  field.cy = TruncInt(std::clamp(double(h) * center.y, -kFar, kFar));
  field.flatness = flatness;
  if (bandwidth <= 6) bandwidth = 6;
  const double a = double(std::max(w, field.cx)) - std::min(field.cx, 0);
  const double b = double(std::max(h, field.cy)) - std::min(field.cy, 0);
  const double fadeLength = std::trunc(std::sqrt(a * a + b * b) + 0.5);
  if (bandwidth > kMaxRadialLength || (HasCurve(fade) && fadeLength > kMaxRadialLength)) {
    RefuseFilterParameter(*this, bandwidth > kMaxRadialLength
                                     ? "a bandwidth of " + std::to_string(bandwidth) + " (the most is " +
                                           std::to_string(kMaxRadialLength) + ")"
                                     : "a centre " + std::to_string(int64_t(fadeLength)) + " pixels out");
    return;
  }
  ring.resize(size_t(bandwidth));
  for (int i = 0; i < bandwidth; ++i)
    ring[size_t(i)] = std::cos(float(i) * PolarField::kTwoPi / float(bandwidth) - phase);
  if (evolving) {
    phase += PolarField::kTwoPi / 4;
    if (phase > PolarField::kTwoPi) phase = 0;
  }
  fadeTable = SampleCurve(fade, int(fadeLength));
  field.warp = WarpTable(warp);
  amountFraction = float(amount * 0.01);
}

void ImageRing::EndModify() {
  ring = {};
  fadeTable = {};
  field.warp = {};
}

float ImageRing::Factor(int r, int c) const {
  const PolarPoint p = field.At(c, r, swirl != 0);
  const int bands = int(ring.size());
  const double turned = swirl != 0 ? p.angle * (1 / PolarField::kTwoPi) * double(bands) * swirl : 0.0;
  // A negative swirl counts the bands backwards from the last.
  const int index = ((TruncInt(p.distance + turned + 0.5) % bands) + bands) % bands;
  const float u = ring[size_t(index)];
  float v = 1;
  if (!fadeTable.empty())
    v = fadeTable[size_t(std::min(int(p.distance + 0.5f), int(fadeTable.size()) - 1))];
  return v * ((u - 0.5f) * amountFraction) + 1;
}

void ImageRing::KernelOp() {
  if (ring.empty()) return;
  const float factor = Factor(row, column);
  if (alphaFade && pixelFormat == 32) {
    targetPixel[3] = uint8_t(std::clamp(TruncInt(factor * float(targetPixel[3])), 0, 255));
    return;
  }
  ScaleColorChannels(targetPixel, factor, uint8_t(weight), pixelFormat);
}

bool ImageRing::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  return LayOverWholePicture(
      out, in, pictureWidth, pictureHeight, [this] { return !ring.empty(); },
      [this](int r, int c, RGBA& pixel) {
        const float factor = Factor(r, c);
        if (alphaFade)
          pixel.alpha = uint8_t(std::clamp(TruncInt(factor * float(pixel.alpha)), 0, 255));
        else
          ScaleColorChannels(&pixel.red, factor, 255, 32);
      });
}

void InitializeRingClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageRing")) return;
  auto* cls = new ImageFilterClass<ImageRing>("ImageRing", modifierClass, "Color Effect", "Ring", true);
  SampleFields<ImageRing> fields(cls);
  ImageRing* sample = fields.Sample();
  ObjType* integer = KernelType(kKernelInt);
  ObjType* flag = KernelType(kKernelBool);
  ObjType* curve = KernelType(kKernelFloatEvolve);
  fields.Add("bandwidth", integer, &ImageRing::bandwidth, IntValue(20));
  fields.AddAsMade("amount", integer, &ImageRing::amount);
  fields.Add("center", KernelType(kKernelXYScale), &ImageRing::center, FloatPairValue(0.5f, 0.5f));
  fields.Add("flatness", integer, &ImageRing::flatness);
  fields.AddAtAsMade("fade", curve, &sample->fade);
  fields.Add("swirl", integer, &ImageRing::swirl);
  fields.AddAtAsMade("warp", curve, &sample->warp);
  fields.Add("alpha_fade", flag, &ImageRing::alphaFade);
  fields.Add("evolving", flag, &ImageRing::evolving);
}
