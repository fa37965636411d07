// Lighten and darken (script classes "Lighten" and "Darken", one native
// class): every colour channel moves by the same share of 255, up for
// Lighten, down for Darken.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

class Lighten : public PixelKernel<Lighten> {
 public:
  Lighten(const char* name, NamedObject* parent);
  Lighten(unsigned long classId, const char* name, NamedObject* parent);

  // The walk weighs by the coverage map only where a weight picture or a
  // mask gives the pixels their weights.
  void Modify(ImageInBlocks* coverage) override;
  void StartModify() override;
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  void KernelOp();

  // The change in percent of 255.
  int amount = 10;
  uint8_t darken = 0;

 private:
  // Added to every channel: amount x 255 / 100, negated when darkening.
  int Offset() const;
  int offset_ = 0;
};

// Registers "Lighten" and "Darken" under "ImageModifier"; both make Lighten
// objects, Darken's with the darken flag set.
void InitializeLightenClass(ObjClass* modifierClass);
void InitializeDarkenClass(ObjClass* modifierClass);
