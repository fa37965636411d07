/*
 * Turns hues by way of HSV, with ShiftHue as the one calculation behind both paths: KernelOp
 * applies it to the current pixel of a walk, ModifyObjectImage to a whole colour array.
 */
#include "engine/platform/image/modifiers/image_hue.h"

#include <algorithm>

#include "engine/pixels/color_hsv.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

ImageHue::ImageHue(const char* name, NamedObject* parent) : ImageHue(ClassIdByName("ImageHue"), name, parent) {}

ImageHue::ImageHue(unsigned long classId, const char* name, NamedObject* parent) : PixelKernel(classId, name, parent) {}

void ImageHue::StartModify() { amount = std::clamp(amount, -100, 100); }

RGBA ImageHue::ShiftHue(const RGBA& color) const {
  int hsv[3];
  ConvertRGBToHSV(hsv, color);
  // A hue of exactly 360 stays: it is the same as 0.
  int hue = int(amount * 3.6 + (hsv[0] + 360));
  while (hue > 360) hue -= 360;
  RGBA out;
  ConvertHSVToRGB(hue, hsv[1] * 0.01, hsv[2] * 0.01, out);
  return out;
}

void ImageHue::KernelOp() { WriteColor(ShiftHue(CurrentColor())); }

bool ImageHue::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  // The limit must be applied before the loop: an amount of -200 would turn by -720, more than the
  // added 360 can make up for.
  StartModify();
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  // Each colour is read before its place is written, so the output may be the input array itself.
  for (int64_t i = 0; i < count; ++i) colors[i] = ShiftHue(in[i]);
  return true;
}

void InitializeHueClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageHue")) return;
  auto* cls = new ImageFilterClass<ImageHue>("ImageHue", modifierClass, "Adjust", "Hue Shift", true);
  SampleFields<ImageHue> fields(cls);
  fields.Add("amount", KernelType(kKernelInt), &ImageHue::amount, IntValue(20));
}
