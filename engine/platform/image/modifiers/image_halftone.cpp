/*
 * Turns each pixel black or white by comparing its brightness with the cell of a repeating 4 x 4
 * matrix that its place in the buffer selects. The window walk calls WindowKernel for the pixels,
 * and the kernel writes the colour bytes straight into the target.
 */
#include "engine/platform/image/modifiers/image_halftone.h"

#include <algorithm>

#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The 4 x 4 Bayer matrix scaled by 16.
constexpr uint8_t kDither[4][4] = {
    {0, 128, 32, 160}, {192, 64, 224, 96}, {48, 176, 16, 144}, {240, 112, 208, 80}};

}  // namespace

ImageHalftone::ImageHalftone(const char* name, NamedObject* parent)
    : ImageHalftone(ClassIdByName("ImageHalftone"), name, parent) {}

ImageHalftone::ImageHalftone(unsigned long classId, const char* name, NamedObject* parent)
    : WindowPixelKernel(classId, name, parent) {}

bool ImageHalftone::StartModify() {
  threshold = std::clamp(threshold, 0, 255);
  percentage = std::clamp(percentage, 0, 100);
  return true;
}

void ImageHalftone::WalkWindow(int argument, ImageInBlocks* /*coverage*/) { WalkRows(argument, nullptr, false); }

// The matrix is indexed by the window centre's place in the buffer.
void ImageHalftone::WindowKernel(int /*argument*/) {
  const int threshold4x4 = kDither[(walkRow + r) % 4][(walkColumn + r) % 4];
  // The comparison is strict, so brightness 0 stays black even on the matrix's 0 cell. An even
  // grey of 100 exceeds 7 of the 16 cells (0, 16, 32, 48, 64, 80 and 96) and comes out with 7
  // white pixels in 16.
  const uint8_t value = PixelBrightness(windowCentre, pixelFormat) > threshold4x4 ? 255 : 0;
  // In format 34 the colour starts one byte into the pixel. The three bytes get the same value, so
  // their channel order does not matter.
  uint8_t* color = targetPixel + (pixelFormat == 34 ? 1 : 0);
  color[0] = color[1] = color[2] = value;
}

void InitializeImageHalftoneClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageHalftone")) return;
  auto* cls = new ImageFilterClass<ImageHalftone>("ImageHalftone", modifierClass, "Pixelate", "Halftone", true);
  SampleFields<ImageHalftone> fields(cls);
  fields.Add("threshold", KernelType(kKernelInt), &ImageHalftone::threshold, IntValue(100));
}
