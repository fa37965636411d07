// Light effects: a coloured lamp above the picture ("SpotLightEffect": aimed
// from a light position at a centre point, with distance attenuation, a
// cut-off cone and a focus exponent; "RadialLightEffect": the same lamp
// whose falloff about its axis follows a curve). Each pixel is brightened
// by the light's intensity, then the light colour is mixed in.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/image/modifiers/image_1x1_modifier.h"
#include "engine/script/types/evolvement.h"

class SpotLightEffect : public PixelKernel<SpotLightEffect> {
 public:
  SpotLightEffect(const char* name, NamedObject* parent);
  SpotLightEffect(unsigned long classId, const char* name, NamedObject* parent);

  bool IsAreaDependent() override { return true; }
  // Lights every element of the colour array at weight 255.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  void StartModify() override;
  void KernelOp() { LightPixel(SpotIntensity(column, row)); }

  // The light's intensity at area column c and row r, before and after the
  // cone of the spot.
  float DistanceIntensity(int c, int r, float& cosine) const;
  float SpotIntensity(int c, int r) const;

  RGBA lightColor{255, 255, 255, 255};
  XY lightPos{0, 0};
  XY center{0.5f, 0.5f};
  float lampHeight = 0.5f;  // the attribute "height"
  int32_t focus = 80;
  double cutOff = 0;  // radians
  int32_t brightness = 80;
  int32_t attenuation = 20;
  int32_t imageExpose = 50;
  int32_t lightExpose = 80;
  int32_t ambient = 0;

 protected:
  // Brightens the current pixel by 1 + intensity, mixes the light colour
  // in and writes it by the weight.
  void LightPixel(float intensity);
  // The light over a colour array (rows bottom-up), with `intensity` of
  // area column and row.
  template <class Intensity>
  bool LightObjectImage(PixelBlock& out, const RGBA* in, int width, int height, Intensity intensity);

  // Set by StartModify; the y axis points up the area.
  XYZ light_{0, 0, 0};
  XYZ spot_{0, 0, -1};
  float k0_ = 1;
  float k1_ = 1;
  float k2_ = 1;
  float cutOffCos_ = 1;
  float ambientPart_ = 0;
  float imagePart_ = 0.5f;
  float lightPart_ = 0.8f;
  float reference_ = 1;
  int areaHeight_ = 0;
};

class RadialLightEffect : public PixelKernel<RadialLightEffect, SpotLightEffect> {
 public:
  RadialLightEffect(const char* name, NamedObject* parent);
  RadialLightEffect(unsigned long classId, const char* name, NamedObject* parent);

  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  void KernelOp() { LightPixel(RadialIntensity(column, row)); }
  float RadialIntensity(int c, int r);

  FloatEvolvement radialCurve;
};

// Registers "SpotLightEffect" under "ImageModifier" and
// "RadialLightEffect" under it.
void InitializeLightEffectClasses(ObjClass* modifierClass);
