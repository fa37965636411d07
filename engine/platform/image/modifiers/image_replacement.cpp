#include "engine/platform/image/modifiers/image_replacement.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/image/modifiers/image_modifier_classes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// One more than the largest squared distance of two colours, 3 x 255².
constexpr int64_t kDistanceRange = 196075;

RGBA ReferenceColor(uint32_t reference) {
  return RGBA{uint8_t(reference & 0xFF), uint8_t(reference >> 8 & 0xFF), uint8_t(reference >> 16 & 0xFF), 255};
}

int SquaredStep(int v) { return v * v; }

}  // namespace

ImageReplacement::ImageReplacement(const char* name, NamedObject* parent)
    : ImageReplacement(ClassIdByName("ImageReplacement"), name, parent) {}

ImageReplacement::ImageReplacement(unsigned long classId, const char* name, NamedObject* parent)
    : PixelKernel(classId, name, parent) {}

void ImageReplacement::StartModify() {
  old_ = ReferenceColor(old_color);
  new_ = ReferenceColor(new_color);
  // From 256 on every colour is replaced: the limit keeps the square of a
  // large tolerance from overflowing.
  const int64_t reach = std::min<int64_t>(std::abs(int64_t(tolerance)), 256);
  inner = std::min(3 * reach * reach, kDistanceRange);
  const double fuzzy = std::clamp(double(fuzziness), 0.0, 1.0);
  outer = int64_t(double(kDistanceRange - inner) * fuzzy + double(inner));
}

void ImageReplacement::KernelOp() {
  const RGBA c = CurrentColor();
  const int64_t d = SquaredStep(c.red - old_.red) + SquaredStep(c.green - old_.green) + SquaredStep(c.blue - old_.blue);
  if (d > inner) {
    if (d >= outer) return;
    weight = int((outer - d) * weight / (outer - inner));
  }
  const auto shifted = [](int value, int from, int to) { return uint8_t(std::clamp(value - from + to, 0, 255)); };
  WriteColor(RGBA{shifted(c.red, old_.red, new_.red), shifted(c.green, old_.green, new_.green),
                  shifted(c.blue, old_.blue, new_.blue), c.alpha});
}

void InitializeReplacementClass(ObjClass* modifierClass) {
  if (!modifierClass || RegisteredType("ImageReplacement")) return;
  auto* cls =
      new ImageFilterClass<ImageReplacement>("ImageReplacement", modifierClass, "Adjust", "Replace Color", true);
  SampleFields<ImageReplacement> fields(cls);
  ObjType* color = KernelType(kKernelColor);
  fields.Add("old_color", color, &ImageReplacement::old_color, WordValue(0xFFFFFF));
  fields.Add("new_color", color, &ImageReplacement::new_color);
  fields.Add("tolerance", KernelType(kKernelInt), &ImageReplacement::tolerance, IntValue(10));
  fields.Add("fuzziness", KernelType(kKernelFloat01), &ImageReplacement::fuzziness, FloatValue(0.2f));
}
