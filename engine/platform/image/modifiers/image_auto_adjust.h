// Automatic contrast and levels (script class "ImageAutoAdjust"): corrects
// the tones of the area from the area's own statistics by one of the
// automatic tone corrections, chosen by `enhance`, and weighs the result
// against the saved copy where there is a weight picture or a mask.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_modifier.h"

enum Enhance : uint16_t {
  kEnhanceContrast = 0,
  kEnhanceLevel = 1,
  kEnhanceAutoColor = 2,
  kEnhanceEqualize = 3,
  kEnhanceAutoColor2 = 4,
};

class ImageAutoAdjust : public ImageModifier {
 public:
  ImageAutoAdjust(const char* name, NamedObject* parent);
  ImageAutoAdjust(unsigned long classId, const char* name, NamedObject* parent);

  // The chosen correction over the area; a value outside the enumeration
  // corrects the levels.
  void Modify(ImageInBlocks* coverage) override;
  bool IsAreaDependent() override { return true; }

  uint16_t enhance = kEnhanceContrast;
};

// Registers "ImageAutoAdjust" under "ImageModifier" with its enum "Enhance".
void InitializeAutoAdjustClass(ObjClass* modifierClass);
