/*
 * Shifts red, green and blue by one signed offset worked out from a percentage, holding each
 * result within a byte. StartModify works the offset out once for a pass and KernelOp applies it
 * to the current pixel, so StartModify must come first. ModifyObjectImage handles a whole colour
 * array, works out its own offset and needs no such preparation.
 */
#include "engine/platform/image/modifiers/lighten.h"

#include <algorithm>

#include "engine/pixels/pixel_mixing.h"
#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The sum is held within range as an int before it is narrowed: 250 + 25 gives 255, where a plain
// byte would wrap to 19.
uint8_t Lightened(int channel, int offset) { return uint8_t(std::clamp(channel + offset, 0, 255)); }

// The Darken class makes Lighten objects with the darken flag set.
class DarkenClassType : public ImageModifierClassType {
 public:
  using ImageModifierClassType::ImageModifierClassType;
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    auto* darken = new Lighten(ClassID(), name, parent);
    darken->darken = 1;
    return darken;
  }
};

void AddAmount(ObjClass* cls) {
  SampleFields<Lighten> fields(cls);
  fields.Add("amount", KernelType(kKernelInt), &Lighten::amount, IntValue(10));
}

}  // namespace

Lighten::Lighten(const char* name, NamedObject* parent) : Lighten(ClassIdByName("Lighten"), name, parent) {}

Lighten::Lighten(unsigned long classId, const char* name, NamedObject* parent) : PixelKernel(classId, name, parent) {}

void Lighten::Modify(ImageInBlocks* coverage) { Image1x1Modifier::Modify(weights || mask ? coverage : nullptr); }

int Lighten::Offset() const {
  // Widened to 64 bits so that a huge amount cannot overflow the product. The division truncates
  // toward zero: 10 gives 2550 / 100 = 25. The limit of 255 either way loses nothing, since such
  // an offset already drives every channel to its end.
  const int64_t offset = int64_t(amount) * 255 / 100;
  const int limited = int(std::clamp<int64_t>(offset, -255, 255));
  return darken ? -limited : limited;
}

void Lighten::StartModify() { offset_ = Offset(); }

// Lighten reads the picture itself, never the saved copy.
void Lighten::KernelOp() {
  const ColorOffsets at = ColorOffsetsOf(pixelFormat);
  const RGBA moved{Lightened(targetPixel[at.red], offset_), Lightened(targetPixel[at.green], offset_),
                   Lightened(targetPixel[at.blue], offset_), 255};
  WriteColor(moved);
}

bool Lighten::ModifyObjectImage(PixelBlock& out, const RGBA* in, int& pictureWidth, int& pictureHeight) {
  const int64_t count = ImagePixelCount(pictureWidth, pictureHeight);
  if (!in || count == 0) return false;
  // A block handed in is filled as it is and must hold count pixels; only an empty one is
  // allocated here.
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  const int offset = Offset();
  auto* colors = reinterpret_cast<RGBA*>(out.get());
  for (int64_t i = 0; i < count; ++i)
    colors[i] = RGBA{Lightened(in[i].red, offset), Lightened(in[i].green, offset), Lightened(in[i].blue, offset), in[i].alpha};
  return true;
}

void InitializeLightenClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("Lighten")) return;
  AddAmount(new ImageFilterClass<Lighten>("Lighten", modifierClass, "Adjust", "Lighten", true));
}

void InitializeDarkenClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("Darken")) return;
  AddAmount(new DarkenClassType("Darken", modifierClass, "Adjust", "Darken", true));
}
