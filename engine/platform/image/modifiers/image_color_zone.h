// Colour zones: a colour laid over the picture around a centre point, a
// ring colour that runs along the radius and a ray colour that runs
// around the centre, faded by distance and blended in by a blend mode
// (ImageColorZone). ImageColorRing lays coloured rings whose alpha pulses
// along the radius. Both work in place, never from the saved copy.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/platform/image/modifiers/image_1x1_modifier.h"
#include "engine/platform/image/modifiers/polar_field.h"

class ImageColorZone : public PixelKernel<ImageColorZone> {
 public:
  ImageColorZone(const char* name, NamedObject* parent);
  ImageColorZone(unsigned long classId, const char* name, NamedObject* parent);

  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  bool IsAreaDependent() override { return true; }
  void StartModify() override;
  void EndModify() override;
  void KernelOp();
  // The ring colour table (and the ray colour table when the ray colour
  // is a list), radialLength entries.
  virtual void ZoneColorSetup();

  // The combined colour of area pixel (r, c): the ring colour by distance
  // and the ray colour by angle, each with its alpha.
  RGBA ZoneColor(int r, int c) const;

  int amount = 20;
  XY center{0.5f, 0.5f};
  FloatEvolvement fade;
  uint16_t lockAlpha = 0;
  uint16_t blendMode = 0;
  ColorEvolvement ringColor;
  ColorEvolvement rayColor;
  int flatness = 0;
  float rayCentre = 0;
  FloatEvolvement warp;

  // The pass: radial length (0: the pass changes nothing), the number of
  // ray colour entries and the tables by distance and by angle.
  int radialLength = 0;
  int rayCount = 0;
  std::vector<float> fadeTable;
  std::vector<RGBA> ringColors;
  std::vector<RGBA> rayColors;
  std::vector<int> rayLengths;
  float amountFraction = 0;
  PolarField field;

 protected:
  // The weight the colour of alpha `alpha` is laid on with.
  int LayWeight(int alpha) const { return std::min(int(float(alpha) * amountFraction), weight); }
  // The colour laid on the target pixel by weight d (above 0) and the blend
  // mode.
  void LayColor(const RGBA& color, int d);
};

class ImageColorRing : public PixelKernel<ImageColorRing, ImageColorZone> {
 public:
  ImageColorRing(const char* name, NamedObject* parent);
  ImageColorRing(unsigned long classId, const char* name, NamedObject* parent);

  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  void StartModify() override;
  // Ring colours whose alpha pulses over each band of `bandwidth`
  // entries; evolving moves the pulse on by a quarter turn a pass.
  void ZoneColorSetup() override;
  void KernelOp();

  // The ring colour of area pixel (r, c), faded.
  RGBA RingColor(int r, int c) const;

  int bandwidth = 20;
  int swirl = 0;
  uint16_t evolving = 0;
  float phase = 0;
};

// "ImageColorZone" under "ImageModifier" and "ImageColorRing" under it.
void InitializeColorZoneClass(ObjClass* modifierClass);
void InitializeColorRingClass();
