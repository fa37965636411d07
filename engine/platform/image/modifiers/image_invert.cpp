/*
 * Inverts, swaps, hides, shows or restores pixels according to the style. In a pixel walk KernelOp
 * first offers the pixel to ChangeAlpha, and only when that declines does ChangeColor work out a
 * colour for WriteColor. ModifyObjectImage has no brush and sends each colour through
 * InvertElement instead. Both paths share SwapOrInvertOne for the swaps and single channels.
 */
#include "engine/platform/image/modifiers/image_invert.h"

#include <algorithm>
#include <utility>

#include "engine/pixels/color_hsv.h"
#include "engine/pixels/pixel_mixing.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

namespace {

void InvertChannels(RGBA& c) {
  c.red = uint8_t(255 - c.red);
  c.green = uint8_t(255 - c.green);
  c.blue = uint8_t(255 - c.blue);
}

RGBA InvertedBrightness(const RGBA& c) {
  int hsv[3];
  ConvertRGBToHSV(hsv, c);
  RGBA out;
  // The brightness is a percentage, so 30 becomes 70 while hue and saturation stay. The alpha is
  // then taken from the source colour rather than from the conversion.
  ConvertHSVToRGB(hsv[0], hsv[1] * 0.01, (100 - hsv[2]) * 0.01, out);
  out.alpha = c.alpha;
  return out;
}

// The channel swaps and single inversions shared by both paths; false for
// the other styles.
bool SwapOrInvertOne(uint16_t style, RGBA& c) {
  switch (style) {
    case kSwitchRedBlue:
      std::swap(c.red, c.blue);
      return true;
    case kSwitchGreenBlue:
      std::swap(c.green, c.blue);
      return true;
    case kSwitchRedGreen:
      std::swap(c.red, c.green);
      return true;
    case kInvertRed:
      c.red = uint8_t(255 - c.red);
      return true;
    case kInvertGreen:
      c.green = uint8_t(255 - c.green);
      return true;
    case kInvertBlue:
      c.blue = uint8_t(255 - c.blue);
      return true;
    default:
      return false;
  }
}

// A colour array has no brush: hiding and showing set the alpha, the
// other brush styles invert.
void InvertElement(uint16_t style, RGBA& c) {
  if (SwapOrInvertOne(style, c)) return;
  if (style == kInvertAlpha)
    c.alpha = uint8_t(255 - c.alpha);
  else if (style == kHideBrush)
    c.alpha = 0;
  else if (style == kShowBrush)
    c.alpha = 255;
  else
    InvertChannels(c);
}

}  // namespace

ImageInvert::ImageInvert(const char* name, NamedObject* parent)
    : ImageInvert(ClassIdByName("ImageInvert"), name, parent) {}

ImageInvert::ImageInvert(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {}

void ImageInvert::StartModify() {
  if (style == kRevertBrush) useCopy = true;
}

bool ImageInvert::ChangeAlpha(const uint8_t* pixel) {
  // In the other formats the alpha styles fall through to ChangeColor, whose default inverts the
  // three colour channels.
  if (pixelFormat != 32) return false;
  const int alpha = pixel[3];
  switch (style) {
    case kInvertAlpha:
      targetPixel[3] = uint8_t(255 - alpha);
      return true;
    case kHideBrush:
      // The weight sets a ceiling instead of being subtracted, so going over a pixel again with
      // the same weight hides no more. Weight 100 lowers alpha 200 to 155 and leaves alpha 120
      // alone.
      targetPixel[3] = uint8_t(std::min(alpha, 255 - weight));
      return true;
    case kShowBrush:
      // The counterpart of hiding: the weight is a floor. Weight 100 raises alpha 40 to 100 and
      // leaves 180 as it is.
      targetPixel[3] = uint8_t(std::max(alpha, weight));
      return true;
    default:
      return false;
  }
}

RGBA ImageInvert::ChangeColor(RGBA color) {
  if (SwapOrInvertOne(style, color)) return color;
  switch (style) {
    case kColorBrush:
      // The brush colour comes from the weight picture's pixel; without one the pixel keeps its
      // colour, though its alpha is still raised to the weight.
      if (weightPixel) color = *weightPixel;
      if (pixelFormat == 32) targetPixel[3] = uint8_t(std::max<int>(targetPixel[3], weight));
      return color;
    case kRevertBrush: {
      // The saved copy even when the owner disabled reading from it.
      const uint8_t* saved = GetModifyPixelInCopy(row, column);
      // Without a saved pixel there is nothing to restore, and the colour goes back unchanged.
      if (!saved) return color;
      const ColorOffsets at = ColorOffsetsOf(pixelFormat);
      // The saved alpha is put back whole, whatever the weight.
      if (pixelFormat == 32) targetPixel[3] = saved[3];
      return RGBA{saved[at.red], saved[at.green], saved[at.blue], color.alpha};
    }
    case kInvertBrightness:
      return InvertedBrightness(color);
    default:
      InvertChannels(color);
      return color;
  }
}

void ImageInvert::KernelOp() {
  // The alpha styles have already written their byte, so the colour must not be written as well.
  if (ChangeAlpha(sourcePixel)) return;
  WriteColor(ChangeColor(CurrentColor()));
}

bool ImageInvert::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  weight = 255;
  StartModify();
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int64_t i = 0; i < count; ++i) {
    colors[i] = in[i];
    InvertElement(style, colors[i]);
  }
  return true;
}

void InitializeInvertClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageInvert")) return;
  ObjType* styles = RegisteredType("InvertStyle");
  if (!styles) {
    auto* names = new TypeEnum("InvertStyle");
    unsigned short value = 0;
    // The names are numbered from 0 in this order, which must match the values of the InvertStyle
    // enum: InvertAlpha, the eighth name, gets 7. A new style goes at the same place in both.
    for (const char* name :
         {"InvertRGB", "SwitchRedBlue", "SwitchGreenBlue", "SwitchRedGreen", "InvertRed", "InvertGreen", "InvertBlue",
          "InvertAlpha", "HideBrush", "ShowBrush", "ColorBrush", "RevertBrush", "InvertBrightness"})
      names->AddName(name, value++);
    styles = names;
  }
  auto* cls = new ImageFilterClass<ImageInvert>("ImageInvert", modifierClass, "Adjust", "Invert", true);
  SampleFields<ImageInvert> fields(cls);
  fields.Add("style", styles, &ImageInvert::style);
}
