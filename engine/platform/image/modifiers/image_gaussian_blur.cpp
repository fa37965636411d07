/*
 * Runs the engine's GaussBlur over the modifier's area by one of three routes. Without weights or
 * mask, Modify blurs the image bits in place. With them it either blurs a separate copy of the
 * area and merges that in, or blurs in place from the saved copy and then mixes the saved pixels
 * back by weight. ModifyObjectImage skips the area and blurs a whole colour array.
 */
#include "engine/platform/image/modifiers/image_gaussian_blur.h"

#include <cmath>
#include <cstring>

#include "engine/pixels/image_filters.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// Sizes beyond GaussBlur's cap blur as the cap does; the limit keeps the
// conversion of a huge or odd radius defined.
constexpr float kLargestBlurSize = 1 << 20;

}  // namespace

ImageGaussianBlur::ImageGaussianBlur(const char* name, NamedObject* parent)
    : ImageGaussianBlur(ClassIdByName("ImageGaussianBlur"), name, parent) {}

ImageGaussianBlur::ImageGaussianBlur(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

int ImageGaussianBlur::BlurSize() const {
  const float size = radius * 2;
  // The negated test also sends a NaN radius to 0. The result is cut to a whole number: a radius
  // of 2.6 gives 5.2 and so size 5.
  if (!(size > 0)) return 0;
  return int(std::fmin(size, kLargestBlurSize));
}

void ImageGaussianBlur::BlurArea(const ImageInBlocks* copy) {
  // The image bits hold their rows bottom-up.
  const RECT box{area.left, height - area.bottom - 1, area.right + 1, height - area.top};
  GaussBlur(imageBits, width, height, BlurSize(), bytesPerPixel, true, &box, copy, 4);
}

void ImageGaussianBlur::Modify(ImageInBlocks* coverage) {
  if (!imageBits) return;
  if (!weights && !mask) {
    BlurArea(nullptr);
    return;
  }
  if (UseOriginal()) {
    int areaWidth = 0, areaHeight = 0;
    PixelBlock copy = CreateModifyPixels(areaWidth, areaHeight);
    if (!copy) return;
    GaussBlur(copy.get(), areaWidth, areaHeight, BlurSize(), bytesPerPixel, true, nullptr, nullptr, 4);
    MergeModifyPixels(copy.get(), coverage);
    return;
  }
  BlurArea(savedCopy);
  CombineModifyPixels(coverage);
}

bool ImageGaussianBlur::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  // A block passed in is reused, so it must already hold four bytes for each pixel.
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  std::memcpy(out.get(), in, size_t(count) * sizeof(RGBA));
  bytesPerPixel = 4;
  width = pictureWidth;
  height = pictureHeight;
  GaussBlur(out.get(), pictureWidth, pictureHeight, BlurSize(), 4, true, nullptr);
  return true;
}

void InitializeGaussianBlurClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageGaussianBlur")) return;
  auto* cls = new ImageFilterClass<ImageGaussianBlur>("ImageGaussianBlur", modifierClass, "Blur", "Gaussian Blur", true);
  SampleFields<ImageGaussianBlur> fields(cls);
  fields.Add("radius", KernelType(kKernelFloat), &ImageGaussianBlur::radius, FloatValue(1.0f));
}
