// Blend (script class "ImageBlend"): lays a colour, or each pixel's own
// colour, over the picture by one of the blend modes.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

class ImageBlend : public PixelKernel<ImageBlend> {
 public:
  ImageBlend(const char* name, NamedObject* parent);
  ImageBlend(unsigned long classId, const char* name, NamedObject* parent);

  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // Whether there is a colour to blend; the amount limited to 0 ... 1.
  void StartModify() override;
  void KernelOp();

  uint16_t style = 0;
  RGBA blend_color{0, 0, 0, 0};
  float amount = 0;

 private:
  // The blend colour, or the pixel's own without one.
  RGBA BlendColorFor(const RGBA& own) const { return hasColor_ ? blend_color : own; }

  bool hasColor_ = false;
};

// Registers "ImageBlend" under "ImageModifier".
void InitializeBlendClass(ObjClass* modifierClass);
