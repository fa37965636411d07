// Rings (script class "ImageRing"): the picture is brightened and darkened
// in concentric bands around a centre point, optionally swirled, warped by
// angle and faded by distance; with alpha_fade the bands scale the alpha
// instead of the colour.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/platform/image/modifiers/image_1x1_modifier.h"
#include "engine/platform/image/modifiers/polar_field.h"

class ImageRing : public PixelKernel<ImageRing> {
 public:
  ImageRing(const char* name, NamedObject* parent);
  ImageRing(unsigned long classId, const char* name, NamedObject* parent);

  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  bool IsAreaDependent() override { return true; }
  void StartModify() override;
  void EndModify() override;
  void KernelOp();

  // The factor that scales the colour (or alpha) of area pixel (r, c).
  float Factor(int r, int c) const;

  int bandwidth = 20;
  int amount = 20;
  XY center{0.5f, 0.5f};
  int flatness = 0;
  FloatEvolvement fade;
  int swirl = 0;
  FloatEvolvement warp;
  uint16_t alphaFade = 0;
  uint16_t evolving = 0;

  // Advanced a quarter turn a pass with evolving.
  float phase = 0;
  // One band's brightness profile (empty: the pass changes nothing), the
  // fade by distance and the amount as a fraction.
  std::vector<float> ring;
  std::vector<float> fadeTable;
  float amountFraction = 0;
  PolarField field;
};

// Registers "ImageRing" under "ImageModifier".
void InitializeRingClass(ObjClass* modifierClass);
