/*
 * Keeps three values for each of three tone ranges in levels and shows one range at a time through
 * the attributes cyan_red, magenta_green and yellow_blue. WhenAttributeChanged moves values
 * between the two: a new tone loads the attributes, a changed value is stored. StartModify turns
 * levels into one 256-entry table per channel, and ModifyColor reads those tables for KernelOp and
 * ModifyObjectImage. A changed value therefore reaches the pixels only after the next StartModify.
 */
#include "engine/platform/image/modifiers/image_color_bal.h"

#include <algorithm>

#include "engine/pixels/color_hls.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/image/modifiers/image_bc_modifier.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

ImageColorBal::ImageColorBal(const char* name, NamedObject* parent)
    : ImageColorBal(ClassIdByName("ImageColorBal"), name, parent) {}

ImageColorBal::ImageColorBal(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {
  // Identity tables: until StartModify has run, the lookup in ModifyColor gives back each
  // channel's own level.
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 256; ++i) tables[k][i] = uint8_t(i);
}

// A tone above kToneHighlights shares the midtones' row, which also keeps the index inside the
// three rows of levels.
int ImageColorBal::ToneSlot() const { return tone <= kToneHighlights ? int(tone) : int(kToneMidtones); }

void ImageColorBal::StoreCurrentTone() {
  double* slot = levels[ToneSlot()];
  slot[0] = cyan_red;
  slot[1] = magenta_green;
  slot[2] = yellow_blue;
}

void ImageColorBal::WhenAttributeChanged(void* attribute) {
  if (attribute == &tone) {
    const double* slot = levels[ToneSlot()];
    cyan_red = int(slot[0]);
    magenta_green = int(slot[1]);
    yellow_blue = int(slot[2]);
  } else if (attribute == &cyan_red || attribute == &magenta_green || attribute == &yellow_blue) {
    StoreCurrentTone();
  }
  ImageModifier::WhenAttributeChanged(attribute);
}

void ImageColorBal::TransferAttributes(Object* other, Dictionary* map) {
  auto* target = dynamic_cast<ImageColorBal*>(other);
  if (!target) return;
  Object::TransferAttributes(other, map);
  // Copied last, so the target ends with these nine values whatever the base transfer did to its
  // levels.
  std::copy(&levels[0][0], &levels[0][0] + 9, &target->levels[0][0]);
}

void ImageColorBal::StartModify() {
  // Picks up attribute values that were set without a call to WhenAttributeChanged.
  StoreCurrentTone();
  for (int k = 0; k < 3; ++k)
    BuildToneTable(levels[kToneShadows][k], levels[kToneMidtones][k], levels[kToneHighlights][k], tables[k]);
}

void ImageColorBal::ModifyColor(RGBA* color) const {
  int red = tables[0][color->red];
  int green = tables[1][color->green];
  int blue = tables[2][color->blue];
  if (preserve_luminence) {
    // In place: red, green, blue become hue, lightness, saturation and back.
    ConvertRGBToHLS(red, green, blue);
    // color still holds the unadjusted pixel here, so its lightness replaces the adjusted one
    // while the new hue and saturation stay. The writes back to color must come after this.
    green = RGBLightness(color->red, color->green, color->blue);
    ConvertHLSToRGB(red, green, blue);
  }
  color->red = uint8_t(std::clamp(red, 0, 255));
  color->green = uint8_t(std::clamp(green, 0, 255));
  color->blue = uint8_t(std::clamp(blue, 0, 255));
}

void ImageColorBal::KernelOp() {
  RGBA color = CurrentColor();
  ModifyColor(&color);
  WriteColor(color);
}

bool ImageColorBal::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  weight = 255;
  StartModify();
  // A block handed in is reused as it is and must hold count pixels; only an empty one is
  // allocated.
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int64_t i = 0; i < count; ++i) {
    colors[i] = in[i];
    ModifyColor(&colors[i]);
  }
  return true;
}

void InitializeColorBalClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageColorBal")) return;
  ObjType* tones = RegisterToneMode();
  auto* cls = new ImageFilterClass<ImageColorBal>("ImageColorBal", modifierClass, "Adjust", "Color Balance", true);
  SampleFields<ImageColorBal> fields(cls);
  ObjType* integer = KernelType(kKernelInt);
  fields.Add("cyan_red", integer, &ImageColorBal::cyan_red);
  fields.Add("magenta_green", integer, &ImageColorBal::magenta_green);
  fields.Add("yellow_blue", integer, &ImageColorBal::yellow_blue);
  fields.Add("tone", tones, &ImageColorBal::tone, IntValue(kToneMidtones));
  fields.Add("preserve_luminence", KernelType(kKernelBool), &ImageColorBal::preserve_luminence);
}
