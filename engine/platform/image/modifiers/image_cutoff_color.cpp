/*
 * Cuts a colour out of a picture by each pixel's squared RGB distance from a seed. StartModify
 * settles the seed and the squared limit once a pass; KernelOp then reads both and either rewrites
 * the pixel's alpha or mixes the pixel with the background. StartModify has to run first, since
 * the limit starts at 0 and a limit of 0 changes nothing.
 */
#include "engine/platform/image/modifiers/image_cutoff_color.h"

#include <algorithm>
#include <cstdlib>

#include "engine/pixels/image_struct.h"
#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"

namespace cutoff {

// Beyond a tolerance of 4070 every alpha the filter writes is 0, as it is
// for this one, whose limit still fits its 64 bits.
constexpr int kMaxTolerance = 1000000;

}  // namespace cutoff

ImageCutoffColor::ImageCutoffColor(const char* name, NamedObject* parent)
    : ImageCutoffColor(ClassIdByName("ImageCutoffColor"), name, parent) {}

ImageCutoffColor::ImageCutoffColor(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {}

// Averages up to 4 x 4 pixels around the point a tenth of the way into the area: with 100 rows and
// 200 columns, rows 8 to 11 and columns 18 to 21. Pixels without an address are skipped; if none
// is left the seed is opaque black.
RGBA ImageCutoffColor::SampledSeed() const {
  const int n = AreaHeight(), m = AreaWidth();
  const int r0 = int(n * 0.1), c0 = int(m * 0.1);
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  int sums[3] = {0, 0, 0}, count = 0;
  for (int r = std::max(0, r0 - 2); r < std::min(r0 + 2, n); ++r) {
    for (int c = std::max(0, c0 - 2); c < std::min(c0 + 2, m); ++c) {
      const uint8_t* p = GetModifyPixel(r, c);
      if (!p) continue;
      sums[0] += p[at.red];
      sums[1] += p[at.green];
      sums[2] += p[at.blue];
      ++count;
    }
  }
  if (count == 0) return RGBA{0, 0, 0, 255};
  return RGBA{uint8_t(sums[0] / count), uint8_t(sums[1] / count), uint8_t(sums[2] / count), 255};
}

void ImageCutoffColor::StartModify() {
  const uint32_t color = seedColor & kColorMarkerMask;
  if (color != 0) {
    seed = RGBA{uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), 255};
  } else {
    seed = imageBits ? SampledSeed() : RGBA{0, 0, 0, 255};
  }
  // The sign of the tolerance does not count: -10 and 10 both give a limit of 300.
  const int64_t t = std::abs(std::clamp(tolerance, -cutoff::kMaxTolerance, cutoff::kMaxTolerance));
  limit = 3 * t * t;
}

void ImageCutoffColor::KernelOp() {
  const RGBA color = CurrentColor();
  const int dr = color.red - seed.red, dg = color.green - seed.green, db = color.blue - seed.blue;
  const int d = dr * dr + dg * dg + db * db;
  // This return also covers a limit of 0, which the next line could not divide by. With limit 300,
  // weight 255 and a distance of 100, v is 85; an exact match gives 0.
  if (d >= limit) return;
  const int64_t v = weight * d / limit;
  if (v >= 255) return;
  if (pixelFormat == 32) {
    targetPixel[3] = uint8_t(v);
    return;
  }
  // The background goes with the pixel's colour bytes by the format.
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  const auto fade = [v](uint8_t back, uint8_t pixel) { return uint8_t(back * (255 - v) / 255 + pixel * v / 255); };
  targetPixel[at.red] = fade(background.red, targetPixel[at.red]);
  targetPixel[at.green] = fade(background.green, targetPixel[at.green]);
  targetPixel[at.blue] = fade(background.blue, targetPixel[at.blue]);
}

void InitializeCutoffColorClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageCutoffColor")) return;
  auto* cls =
      new ImageFilterClass<ImageCutoffColor>("ImageCutoffColor", modifierClass, "Adjust", "Cut-off Color", true);
  SampleFields<ImageCutoffColor> fields(cls);
  fields.Add("seed_color", KernelType(kKernelColor), &ImageCutoffColor::seedColor, WordValue(0));
  fields.Add("tolerance", KernelType(kKernelInt), &ImageCutoffColor::tolerance, IntValue(10));
  fields.Add("fuzziness", KernelType(kKernelFloat01), &ImageCutoffColor::fuzziness, FloatValue(0.2f));
}
