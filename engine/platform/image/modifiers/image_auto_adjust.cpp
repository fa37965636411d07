/*
 * Describes the area as a block of memory rows and hands it to one tone correction, which works on
 * the image itself. Where a weight picture or mask exists, CombineModifyPixels follows and must
 * come after the correction, since it weighs the finished result.
 */
#include "engine/platform/image/modifiers/image_auto_adjust.h"

#include "engine/pixels/tone_corrections.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

ImageAutoAdjust::ImageAutoAdjust(const char* name, NamedObject* parent)
    : ImageAutoAdjust(ClassIdByName("ImageAutoAdjust"), name, parent) {}

ImageAutoAdjust::ImageAutoAdjust(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

void ImageAutoAdjust::Modify(ImageInBlocks* coverage) {
  if (!imageBits) return;
  // The area's rows as memory rows; the area ends just past its right
  // column and its last memory row, so that every pixel of it is corrected.
  PixelBufferDescriptor picture;
  picture.data = imageBits;
  picture.blocks = savedCopy;
  picture.x1 = area.left;
  // The ends are exclusive, hence the 1 added to the inclusive right column.
  picture.x2 = area.right + 1;
  // Bottom-up images swap the ends: with height 100, top 10 and bottom 19, the memory rows run
  // from 80 up to, but not including, 90, still ten rows.
  picture.y1 = bottomUp ? height - area.bottom - 1 : area.top;
  picture.y2 = bottomUp ? height - area.top : area.bottom + 1;
  picture.width = width;
  picture.height = height;
  picture.bytesPerPixel = bytesPerPixel;
  picture.rowAlignment = 4;
  const unsigned long* stopWord = stop ? &stop->flags : nullptr;
  switch (enhance) {
    case kEnhanceContrast:
      AutoContrastImage(&picture, stopWord);
      break;
    case kEnhanceAutoColor:
      AutoColorImage(&picture, stopWord);
      break;
    case kEnhanceEqualize:
      EqualizeImage(&picture, stopWord);
      break;
    case kEnhanceAutoColor2:
      AutoColor2Image(&picture, stopWord);
      break;
    default:
      AutoLevelImage(&picture, stopWord);
      break;
  }
  if (weights || mask) CombineModifyPixels(coverage);
}

void InitializeAutoAdjustClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageAutoAdjust")) return;
  if (!RegisteredType("Enhance")) {
    auto* enhance = new TypeEnum("Enhance");
    unsigned short value = 0;
    // The position in this list becomes the stored value, so the order has to match the Enhance
    // constants that Modify switches on.
    for (const char* name : {"Contrast", "Level", "AutoColor", "Equalize", "AutoColor2"})
      enhance->AddName(name, value++);
  }
  auto* cls =
      new ImageFilterClass<ImageAutoAdjust>("ImageAutoAdjust", modifierClass, "Adjust", "Auto Contrast & Level", true);
  SampleFields<ImageAutoAdjust> fields(cls);
  fields.Add("enhance", RegisteredTypeOrAny("Enhance"), &ImageAutoAdjust::enhance);
}
