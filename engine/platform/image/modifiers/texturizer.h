// Texturizer (script class "Texturizer"): combines each pixel with a
// texture picture, tiled over the picture or stretched over the area, by
// one of nine modes; the colour, the alpha or both.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"

class DataShared;

// TexturizerStyle bits.
enum : uint32_t {
  kTexturizeAlpha = 1u << 0,  // only the alpha changes
  kTexturizeRGBA = 1u << 1,   // the alpha changes as well as the colour
  kTexturizeFitSize = 1u << 2,
};

enum TexturizerMode : uint16_t {
  kTextureAverage = 0,
  kTextureHighlight = 1,
  kTextureShadow = 2,
  kTextureAdd = 3,
  kTextureMax = 4,
  kTextureMin = 5,
  kTextureDifference = 6,
  kTextureBlend = 7,
  kTextureMultiply = 8,
};

class Texturizer : public PixelKernel<Texturizer> {
 public:
  Texturizer(const char* name, NamedObject* parent);
  Texturizer(unsigned long classId, const char* name, NamedObject* parent);

  // Lets go of the texture.
  void Clearance() override;
  // Over a colour array, tiled from its first pixel; false without a
  // texture.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // The texture's pixels (grey for the first three modes), its grey range
  // and the scales; no pixels without a texture.
  void StartModify() override;
  void KernelOp();

  uint32_t style = 0;
  uint16_t mode = kTextureAverage;
  DataShared* texture = nullptr;
  int amount = 100;

 private:
  // A colour combined with the texel at texture column x and row y, and
  // the weight to write it with: the pixel's weight scaled by the amount,
  // or 255 for Blend.
  RGBA Combine(RGBA color, int x, int y, bool alpha, int pixelWeight, int& writeWeight) const;
  // The texel of area pixel (r, c).
  void TexelAt(int r, int c, int left, int top, int& x, int& y) const;
  bool ChangesAlpha() const { return pixelFormat == 32 && (style & (kTexturizeAlpha | kTexturizeRGBA)); }

  const uint8_t* grey_ = nullptr;
  const RGBA* texels_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  float scaleX_ = 1;
  float scaleY_ = 1;
  int low_ = 0;
  int high_ = 0;
  int middle_ = 0;
  float fraction_ = 1;
};

// Registers "Texturizer" under "ImageModifier" with its set
// "TexturizerStyle" and its enum "TexturizerMode".
void InitializeTexturizerClass(ObjClass* modifierClass);
