// Hue shift (script class "ImageHue"): turns the hue of every colour by
// `amount` percent of a full turn.
#pragma once

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

class ImageHue : public PixelKernel<ImageHue> {
 public:
  ImageHue(const char* name, NamedObject* parent);
  ImageHue(unsigned long classId, const char* name, NamedObject* parent);

  // The shifted colours get alpha 255.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // Limits the amount to -100 ... 100.
  void StartModify() override;
  void KernelOp();

  // The colour with its hue turned; alpha 255.
  RGBA ShiftHue(const RGBA& color) const;

  int amount = 20;
};

// Registers "ImageHue" under "ImageModifier".
void InitializeHueClass(ObjClass* modifierClass);
