// The cut-off colour (script class "ImageCutoffColor"): pixels close to a
// seed colour become transparent (four-byte pictures) or fade toward the
// background colour (other formats), the more the closer they are. Without
// a seed colour the seed is the average of a small patch near the area's
// top-left corner.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

class ImageCutoffColor : public PixelKernel<ImageCutoffColor> {
 public:
  ImageCutoffColor(const char* name, NamedObject* parent);
  ImageCutoffColor(unsigned long classId, const char* name, NamedObject* parent);

  void StartModify() override;
  void KernelOp();

  // A colour word; 0 (after the palette flag is masked off) samples it.
  uint32_t seedColor = 0;
  int tolerance = 10;
  // 3 x tolerance², set by StartModify.
  int64_t limit = 0;
  // Kept for scripts; it takes no part in the result.
  float fuzziness = 0.2f;
  RGBA seed{0, 0, 0, 255};

 private:
  RGBA SampledSeed() const;
};

class ObjClass;
// Registers "ImageCutoffColor" under "ImageModifier".
void InitializeCutoffColorClass(ObjClass* modifierClass);
