// Colour replacement (script class "ImageReplacement"): colours within a
// tolerance of the old colour take the new colour, keeping their offset
// from the old one; a fuzzy band beyond the tolerance fades the change out.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

class ImageReplacement : public PixelKernel<ImageReplacement> {
 public:
  ImageReplacement(const char* name, NamedObject* parent);
  ImageReplacement(unsigned long classId, const char* name, NamedObject* parent);

  // The colours and the two limits of the squared colour distance.
  void StartModify() override;
  void KernelOp();

  uint32_t old_color = 0xFFFFFF;
  uint32_t new_color = 0;
  int tolerance = 10;
  float fuzziness = 0.2f;
  // Colours at a squared distance up to the inner limit are replaced
  // fully, those below the outer limit in part.
  int64_t inner = 0;
  int64_t outer = 0;

 private:
  RGBA old_{255, 255, 255, 255};
  RGBA new_{0, 0, 0, 255};
};

// Registers "ImageReplacement" under "ImageModifier".
void InitializeReplacementClass(ObjClass* modifierClass);
