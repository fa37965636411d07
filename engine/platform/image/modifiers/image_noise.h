// Gaussian noise (script class "ImageNoise"): a share of the pixels, chosen
// at random, move by normally distributed amounts drawn from the engine's
// generator, all three channels together or each its own.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

// The members of the set "ImageNoiseStyle".
constexpr uint32_t kNoiseHue = 0x1;
constexpr uint32_t kNoiseAlpha = 0x2;

class ImageNoise : public PixelKernel<ImageNoise> {
 public:
  ImageNoise(const char* name, NamedObject* parent);
  ImageNoise(unsigned long classId, const char* name, NamedObject* parent);

  // The walk weighs by the coverage map only where a weight picture or a
  // mask gives the pixels their weights.
  void Modify(ImageInBlocks* coverage) override;
  // Every pixel gets one noise value: on its colour with Hue in the style,
  // else on its alpha unless that is 0. No share is chosen here.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  void KernelOp();

  uint32_t style = 0;
  // The share of the pixels that get noise, in percent.
  float density = 50.0f;
  // The spread of the noise, in percent of 255.
  float level = 80.0f;

 private:
  // One draw: the amount a channel moves.
  int NoiseValue() const;
};

// Registers "ImageNoise" under "ImageModifier" with its set
// "ImageNoiseStyle".
void InitializeImageNoiseClass(ObjClass* modifierClass);
