/*
 * Rearranges or blends pixels so that a picture can be laid as a tile. Switching works in place:
 * it saves what it will overwrite, one line at a time for columns and the whole area for rows.
 * Welding reads from the saved copy and writes to the live picture, so no pixel mixed in a pass
 * feeds another mix of that pass. In cross mode both filters do the columns first and start the
 * rows from that result.
 */
#include "engine/platform/image/modifiers/image_switch.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

Switch::Switch(const char* name, NamedObject* parent) : Switch(ClassIdByName("Switch"), name, parent) {}

Switch::Switch(unsigned long classId, const char* name, NamedObject* parent) : ImageModifier(classId, name, parent) {}

void Switch::Modify(ImageInBlocks*) {
  if (!imageBits) return;
  if (mode == kSwitchLeftRight || mode == kSwitchCross) SwitchColumns();
  if (mode == kSwitchTopDown || mode == kSwitchCross) SwitchRows();
}

// Column j takes column (j + W - W / 2) mod W: on odd widths the middle
// column goes to the right edge, as the middle row goes to the bottom.
void Switch::SwitchColumns() {
  const int w = AreaWidth();
  if (w <= 1) return;
  const size_t pixel = size_t(bytesPerPixel);
  const size_t shift = size_t(w - w / 2) * pixel;
  std::vector<uint8_t> line(size_t(w) * pixel);
  for (int r = 0; r < AreaHeight(); ++r) {
    if (StopAsked()) return;
    uint8_t* bits = GetModifyPixel(r, 0);
    std::memcpy(line.data(), bits, line.size());
    std::memcpy(bits, line.data() + shift, line.size() - shift);
    std::memcpy(bits + (line.size() - shift), line.data(), shift);
  }
}

// Row j takes row (j + H - H / 2) mod H: the halves change places, and on
// odd heights the middle row becomes the last.
void Switch::SwitchRows() {
  const int h = AreaHeight();
  if (h <= 1) return;
  const size_t rowBytes = size_t(AreaWidth()) * size_t(bytesPerPixel);
  // All rows are saved first, since a row may need one already replaced: with five rows, row 3
  // takes the old row 1, which by then holds row 4.
  std::vector<uint8_t> rows(size_t(h) * rowBytes);
  for (int r = 0; r < h; ++r) std::memcpy(rows.data() + size_t(r) * rowBytes, GetModifyPixel(r, 0), rowBytes);
  const int shift = h - h / 2;
  for (int r = 0; r < h; ++r) {
    if (StopAsked()) return;
    std::memcpy(GetModifyPixel(r, 0), rows.data() + size_t((r + shift) % h) * rowBytes, rowBytes);
  }
}

ImageWeld::ImageWeld(const char* name, NamedObject* parent) : ImageWeld(ClassIdByName("ImageWeld"), name, parent) {}

ImageWeld::ImageWeld(unsigned long classId, const char* name, NamedObject* parent)
    : ImageModifier(classId, name, parent) {}

void ImageWeld::Modify(ImageInBlocks*) {
  if (!imageBits) return;
  // Half the area limits each strip, so opposite strips never overlap: width 15 and border 10 give
  // 7. An area one pixel wide or high gets a strip of zero and stays unchanged in every mode.
  const int bx = std::min(AreaWidth() / 2, border), by = std::min(AreaHeight() / 2, border);
  if (bx <= 0 || by <= 0) return;
  if (mode == kSwitchLeftRight || mode == kSwitchCross) WeldColumns(bx);
  if (mode == kSwitchLeftRight || StopAsked()) return;
  // The rows are welded from the picture with its columns welded.
  if (mode == kSwitchCross) MakeCopyInTempBits();
  // In cross mode an older copy here would undo the column weld in the top and bottom strips, as
  // each pixel is mixed from the copy and not from the live picture.
  WeldRows(by);
  FreeTempBits();
}

// Red goes to the lowest byte and alpha to the highest, whatever the pixel format: red 10, green
// 20, blue 30 and alpha 255 pack to 0xFF1E140A. Formats other than 32 and 34 count as opaque.
void ImageWeld::MixWithMirror(int r, int c, int mr, int mc, int weight) {
  const uint8_t* mirror = GetModifyPixelInCopy(mr, mc);
  const uint8_t* source = GetModifyPixelInCopy(r, c);
  uint8_t* target = GetModifyPixel(r, c);
  if (!mirror || !source || !target) return;
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  const uint32_t alpha = pixelFormat == 32 ? mirror[3] : pixelFormat == 34 ? mirror[0] : 255;
  const uint32_t packed =
      uint32_t(mirror[at.red]) | uint32_t(mirror[at.green]) << 8 | uint32_t(mirror[at.blue]) << 16 | alpha << 24;
  MixColorWithAlphaFromSource(pixelFormat, target, source, packed, weight);
}

void ImageWeld::WeldColumns(int bx) {
  const int w = AreaWidth();
  // Dividing by the strip plus one keeps the last weight above zero: a strip of 3 steps by 32
  // through 128, 96 and 64. Opposite edge pixels take about half of each other, and the mix fades
  // inwards.
  const float step = 128.0f / float(bx + 1);
  for (int r = 0; r < AreaHeight(); ++r) {
    if (StopAsked()) return;
    float weight = 128;
    for (int j = 0; j < bx; ++j, weight -= step) MixWithMirror(r, j, r, w - 1 - j, int(weight));
    weight = 128;
    for (int j = 0; j < bx; ++j, weight -= step) MixWithMirror(r, w - 1 - j, r, j, int(weight));
  }
}

void ImageWeld::WeldRows(int by) {
  const int h = AreaHeight(), w = AreaWidth();
  const float step = 128.0f / float(by + 1);
  float weight = 128;
  for (int i = 0; i < by; ++i, weight -= step) {
    if (StopAsked()) return;
    for (int c = 0; c < w; ++c) MixWithMirror(i, c, h - 1 - i, c, int(weight));
  }
  weight = 128;
  for (int j = 0; j < by; ++j, weight -= step) {
    if (StopAsked()) return;
    for (int c = 0; c < w; ++c) MixWithMirror(h - 1 - j, c, j, c, int(weight));
  }
}

namespace {

ObjType* SwitchModeType() {
  if (ObjType* known = RegisteredType("SwitchMode")) return known;
  auto* modes = new TypeEnum("SwitchMode");
  modes->AddName("LeftRight", kSwitchLeftRight);
  modes->AddName("TopDown", kSwitchTopDown);
  modes->AddName("Cross", kSwitchCross);
  return modes;
}

}  // namespace

// Without a parent class, or with the name already registered, nothing is added.
void InitializeSwitchClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("Switch")) return;
  ObjType* modes = SwitchModeType();
  auto* cls = new ImageFilterClass<Switch>("Switch", modifierClass, "Adjust", "Image Switch", true);
  SampleFields<Switch> fields(cls);
  fields.Add("mode", modes, &Switch::mode);
}

void InitializeWeldClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageWeld")) return;
  ObjType* modes = SwitchModeType();
  auto* cls = new ImageFilterClass<ImageWeld>("ImageWeld", modifierClass, "Adjust", "Image Weld", true);
  SampleFields<ImageWeld> fields(cls);
  fields.Add("mode", modes, &ImageWeld::mode);
  fields.Add("border", KernelType(kKernelInt), &ImageWeld::border, IntValue(10));
}
