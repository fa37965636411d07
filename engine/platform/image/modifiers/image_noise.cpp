/*
 * Adds random noise to pixels along two separate paths. For a lent picture, Modify goes through
 * the base pass and KernelOp treats one pixel, with density deciding whether it is touched;
 * ModifyObjectImage walks a whole picture itself and consults neither density nor weights. Both
 * take offsets from NoiseValue and limit results through Noisy.
 */
#include "engine/platform/image/modifiers/image_noise.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

// The sum is an int and is limited before narrowing: 250 + 25 gives 255, where a bare cast would
// wrap to 19.
uint8_t Noisy(int channel, int offset) { return uint8_t(std::clamp(channel + offset, 0, 255)); }

}  // namespace

ImageNoise::ImageNoise(const char* name, NamedObject* parent) : ImageNoise(ClassIdByName("ImageNoise"), name, parent) {}

ImageNoise::ImageNoise(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {}

// The condition groups as (weights || mask): without either, the base pass gets no coverage map.
void ImageNoise::Modify(ImageInBlocks* coverage) { Image1x1Modifier::Modify(weights || mask ? coverage : nullptr); }

// Beyond a whole 255 either way every channel ends at its limit anyway.
int ImageNoise::NoiseValue() const {
  // A drawn 0.1 becomes 25.5 and is cut to 25.
  return int(std::clamp(NormalDistribution(level, 0.0f) * 255.0f, -256.0f, 256.0f));
}

void ImageNoise::KernelOp() {
  RGBA color = CurrentColor();
  // At density 50 the draw must lie below 16335; at density 0 even a draw of 0 fails.
  if (EngineRand() * (1.0 / 32670) < density * 0.01) {
    if (style & kNoiseHue) {
      color.red = Noisy(color.red, NoiseValue());
      color.green = Noisy(color.green, NoiseValue());
      color.blue = Noisy(color.blue, NoiseValue());
    } else {
      const int n = NoiseValue();
      color = RGBA{Noisy(color.red, n), Noisy(color.green, n), Noisy(color.blue, n), color.alpha};
    }
  }
  WriteColor(color);
}

bool ImageNoise::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  // A block passed in is reused, so it must hold count pixels.
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int64_t i = 0; i < count; ++i) {
    RGBA color = in[i];
    const int n = NoiseValue();
    // Here the flag chooses between one offset shared by the colours and one for alpha; fully
    // transparent pixels stay so.
    if (style & kNoiseHue)
      color = RGBA{Noisy(color.red, n), Noisy(color.green, n), Noisy(color.blue, n), color.alpha};
    else if (color.alpha > 0)
      color.alpha = Noisy(color.alpha, n);
    colors[i] = color;
  }
  return true;
}

void InitializeImageNoiseClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageNoise")) return;
  if (!RegisteredType("ImageNoiseStyle")) {
    auto* styles = new TypeSet("ImageNoiseStyle");
    styles->AddName("Hue", 0);
    styles->AddName("Alpha", 1);
  }
  auto* cls = new ImageFilterClass<ImageNoise>("ImageNoise", modifierClass, "Noise", "Gaussian Noise", true);
  SampleFields<ImageNoise> fields(cls);
  ObjType* real = KernelType(kKernelFloat);
  // The type is looked up by name, so the set has to be made before this line.
  fields.Add("style", RegisteredTypeOrAny("ImageNoiseStyle"), &ImageNoise::style);
  fields.Add("level", real, &ImageNoise::level, FloatValue(80.0f));
  fields.Add("density", real, &ImageNoise::density, FloatValue(50.0f));
}
