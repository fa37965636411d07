#include "engine/platform/image/modifiers/image_blend.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "engine/pixels/pixel_mixing.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/draw/v3d_blend.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The colour is laid on as it is; only the strength varies.
BlendParameters BlendStrength(float strength) { return BlendParameters{0, {1, 1, 1}, strength}; }

RGB RgbOf(const RGBA& c) { return RGB{c.red, c.green, c.blue}; }

}  // namespace

ImageBlend::ImageBlend(const char* name, NamedObject* parent)
    : ImageBlend(ClassIdByName("ImageBlend"), name, parent) {}

ImageBlend::ImageBlend(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {}

void ImageBlend::StartModify() {
  hasColor_ = blend_color.red || blend_color.green || blend_color.blue || blend_color.alpha;
  amount = std::clamp(amount, 0.0f, 1.0f);
}

void ImageBlend::KernelOp() {
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  const int first = pixelFormat == 34 ? 1 : 0;
  if (sourcePixel != targetPixel) std::memcpy(targetPixel + first, sourcePixel + first, 3);
  const RGBA own{targetPixel[at.red], targetPixel[at.green], targetPixel[at.blue], 255};
  const float strength = weight == 255 ? amount : float(weight) * amount * (1.0f / 255.0f);
  const std::span<uint8_t, 3> bytes(targetPixel + first, 3);
  if (pixelFormat == 25)
    BlendBGRBits(bytes, RgbOf(BlendColorFor(own)), BlendStrength(strength), style);
  else
    BlendRGBBits(bytes, RgbOf(BlendColorFor(own)), BlendStrength(strength), style);
}

bool ImageBlend::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  std::copy(in, in + count, colors);
  weight = 255;
  StartModify();
  for (int64_t i = 0; i < count; ++i)
    BlendRGBBits(std::span<uint8_t, 3>(reinterpret_cast<uint8_t*>(&colors[i]), 3), RgbOf(BlendColorFor(in[i])), BlendStrength(amount), style);
  return true;
}

void InitializeBlendClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageBlend")) return;
  auto* cls = new ImageFilterClass<ImageBlend>("ImageBlend", modifierClass, "Adjust", "Blend", true);
  SampleFields<ImageBlend> fields(cls);
  fields.Add("style", RegisteredTypeOrAny("BlendMode"), &ImageBlend::style);
  fields.Add("blend_color", KernelType(kKernelRGBA), &ImageBlend::blend_color);
  fields.Add("amount", KernelType(kKernelFloat01), &ImageBlend::amount);
}
