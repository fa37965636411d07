/*
 * Changes contrast around the picture's mean grey, then brightness, either as a plain offset or
 * through a lightness table in HLS. PrepareTables derives the contrast factor and the table, and
 * the average must also be set before ModifyColor runs. The row walk gets both from StartModify
 * and blends by weight in KernelOp; ModifyObjectImage prepares them itself for a separate
 * four-byte picture and writes at full strength.
 */
#include "engine/platform/image/modifiers/image_bc_modifier.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/pixels/color_hls.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

namespace {

// The rising, bell and falling curves of the lightness table.
struct ToneCurves {
  std::array<double, 256> rising{}, bell{}, falling{};
};

// Built on the first call and shared afterwards. The rising curve goes from 0.075 at 0 to about
// 1.016 at 255; the bell peaks at 0.667 at 127 and is 0 at 0.
const ToneCurves& Curves() {
  static const ToneCurves curves = [] {
    ToneCurves c;
    for (int x = 0; x < 256; ++x) {
      c.rising[size_t(x)] = 1.075 - 1.0 / (1.0 + x * 0.0625);
      const double d = (x - 127) / 127.0;
      c.bell[size_t(x)] = 0.667 * (1.0 - d * d);
    }
    // Needs a loop of its own, because entry 0 reads rising[255], which must already be filled.
    for (int x = 0; x < 256; ++x) c.falling[size_t(x)] = c.rising[size_t(255 - x)];
    return c;
  }();
  return curves;
}

int Clamp255(double v) { return std::clamp(int(v), 0, 255); }

uint8_t AverageGrey(const uint8_t* bits, int width, int height, int stride, int bytesPerPixel) {
  if (!bits || width <= 0 || height <= 0) return 0;
  // A 32-bit sum could overflow beyond about 5.6 million pixels, at up to 765 a pixel.
  uint64_t sum = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = bits + size_t(y) * size_t(stride);
    for (int x = 0; x < width; ++x, p += bytesPerPixel) sum += uint64_t(p[0]) + p[1] + p[2];
  }
  return uint8_t(sum / (uint64_t(width) * uint64_t(height) * 3));
}

}  // namespace

ImageBCModifier::ImageBCModifier(const char* name, NamedObject* parent)
    : ImageBCModifier(ClassIdByName("ImageBrightContrast"), name, parent) {}

ImageBCModifier::ImageBCModifier(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {}

// A target of another class receives nothing, not even the base attributes.
void ImageBCModifier::TransferAttributes(Object* other, Dictionary* map) {
  auto* target = dynamic_cast<ImageBCModifier*>(other);
  if (!target) return;
  target->brightShadow = brightShadow;
  target->brightMidtone = brightMidtone;
  target->brightHighlight = brightHighlight;
  Object::TransferAttributes(other, map);
}

// The steps are chained, each reading its curve at the value the previous one left. With shadows
// 50, midtones 20 and highlights 0, entry 127 goes to 160 (127 + 33.35) and then to 172 (160 +
// 12.4). The sign picks the curve: negative shadows pull hardest at the dark end, positive
// highlights push hardest at the bright end. Three zeros give the identity table.
void BuildToneTable(double shadows, double midtones, double highlights, uint8_t (&table)[256]) {
  const ToneCurves& curves = Curves();
  const auto& shadow = shadows > 0 ? curves.bell : curves.falling;
  const auto& highlight = highlights > 0 ? curves.rising : curves.bell;
  for (int i = 0; i < 256; ++i) {
    int v = Clamp255(i + shadow[size_t(i)] * shadows);
    v = Clamp255(v + curves.bell[size_t(v)] * midtones);
    v = Clamp255(v + highlight[size_t(v)] * highlights);
    table[i] = uint8_t(v);
  }
}

ObjType* RegisterToneMode() {
  if (ObjType* registered = RegisteredType("ToneMode")) return registered;
  auto* tones = new TypeEnum("ToneMode");
  unsigned short value = 0;
  for (const char* name : {"Shadows", "Midtones", "Highlights", "Overall"}) tones->AddName(name, value++);
  return tones;
}

void ImageBCModifier::PrepareTables() {
  bright = std::clamp(bright, -100, 100);
  contrast = std::clamp(contrast, -100, 100);
  // Raising is steeper than lowering: 50 gives 150 and a factor of 2.5, while -50 gives -16 and
  // 0.84. The factor therefore stays between 0.67 and 4.
  const int k = contrast > 0 ? 3 * contrast : contrast / 3;
  contrastFactor = float(k * 0.01 + 1);
  BuildToneTable(brightShadow, brightMidtone, brightHighlight, lightness);
}

void ImageBCModifier::StartModify() {
  PrepareTables();
  GetAverage();
}

// Averages the whole picture, not just the area, and runs before the walk so that pixels already
// changed do not shift the mean.
RGBA ImageBCModifier::GetAverage() {
  const uint8_t grey = AverageGrey(imageBits, width, height, stride, bytesPerPixel);
  average = RGBA{grey, grey, grey, 255};
  return average;
}

void ImageBCModifier::ModifyColor(RGBA* color) const {
  int c[3] = {color->red, color->green, color->blue};
  if (contrast != 0) {
    const int mean = average.red;
    // With mean 100 and factor 2.5, 120 becomes 150 and 180 becomes 300. Values are left out of
    // range here so that a brightness of -60 in the overall tone still brings 300 back to 240.
    for (int& x : c) x = int(float(x - mean) * contrastFactor + float(mean));
  }
  if (bright != 0 || brightShadow != 0 || brightMidtone != 0 || brightHighlight != 0) {
    if (tone == kToneOverall) {
      for (int& x : c) x += bright;
    } else {
      // Contrast may have left the byte range, so the channels are limited before the conversion
      // to HLS.
      for (int& x : c) x = std::clamp(x, 0, 255);
      ConvertRGBToHLS(c[0], c[1], c[2]);
      c[1] = lightness[std::clamp(c[1], 0, 255)];
      ConvertHLSToRGB(c[0], c[1], c[2]);
    }
  }
  color->red = uint8_t(std::clamp(c[0], 0, 255));
  color->green = uint8_t(std::clamp(c[1], 0, 255));
  color->blue = uint8_t(std::clamp(c[2], 0, 255));
}

void ImageBCModifier::KernelOp() {
  RGBA color = CurrentColor();
  ModifyColor(&color);
  WriteColor(color);
}

bool ImageBCModifier::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  weight = 255;
  // StartModify is not used here because it would take the average from imageBits instead of the
  // picture passed in.
  PrepareTables();
  const uint8_t grey = AverageGrey(reinterpret_cast<const uint8_t*>(in), pictureWidth, pictureHeight,
                                   pictureWidth * 4, 4);
  average = RGBA{grey, grey, grey, 255};
  // A block supplied by the caller is written as it is, so it must hold at least count four-byte
  // pixels.
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int64_t i = 0; i < count; ++i) {
    row = int(i / pictureWidth);
    column = int(i % pictureWidth);
    // Copying the whole pixel first carries the alpha over, as ModifyColor sets just red, green
    // and blue.
    colors[i] = in[i];
    ModifyColor(&colors[i]);
  }
  return true;
}

void InitializeBrightContrastClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageBrightContrast")) return;
  // The enumeration has to exist before the "tone" field below is declared with it.
  ObjType* tones = RegisterToneMode();
  auto* cls = new ImageFilterClass<ImageBCModifier>("ImageBrightContrast", modifierClass, "Adjust",
                                                    "Brightness-Contrast", true);
  SampleFields<ImageBCModifier> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  ObjType* real = KernelType(kKernelDouble);
  fields.Add("bright", integer, &ImageBCModifier::bright);
  fields.Add("bright_shadow", real, &ImageBCModifier::brightShadow);
  fields.Add("bright_midtone", real, &ImageBCModifier::brightMidtone);
  fields.Add("bright_highlight", real, &ImageBCModifier::brightHighlight);
  fields.Add("contrast", integer, &ImageBCModifier::contrast);
  fields.Add("tone", tones, &ImageBCModifier::tone, IntValue(kToneOverall));
}
