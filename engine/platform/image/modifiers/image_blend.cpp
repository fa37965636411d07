#include "engine/platform/image/modifiers/image_blend.h"

#include <algorithm>

#include "engine/pixels/blend_pixel.h"
#include "engine/pixels/pixel_mixing.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

ImageBlend::ImageBlend(const char* name, NamedObject* parent) : ImageBlend(ClassIdByName("ImageBlend"), name, parent) {}

ImageBlend::ImageBlend(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {}

void ImageBlend::StartModify() {
  hasColor_ = blend_color.red || blend_color.green || blend_color.blue || blend_color.alpha;
  amount = std::clamp(amount, 0.0f, 1.0f);
}

void ImageBlend::KernelOp() {
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  const RGBA source = CurrentColor();
  uint8_t rgb[3] = {source.red, source.green, source.blue};
  const RGBA colour = BlendColorFor(source);
  const uint8_t layer[3] = {colour.red, colour.green, colour.blue};
  const float strength = weight == 255 ? amount : float(weight) * amount * (1.0f / 255.0f);
  BlendPixel(rgb, rgb, layer, strength, style);
  targetPixel[at.red] = rgb[0];
  targetPixel[at.green] = rgb[1];
  targetPixel[at.blue] = rgb[2];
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
  for (int64_t i = 0; i < count; ++i) {
    const RGBA colour = BlendColorFor(in[i]);
    const uint8_t layer[3] = {colour.red, colour.green, colour.blue};
    auto* bytes = reinterpret_cast<uint8_t*>(&colors[i]);
    BlendPixel(bytes, bytes, layer, amount, style);
  }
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
