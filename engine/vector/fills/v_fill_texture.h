// A texture fill: another drawable painted into the shape, stretched over
// its bounds, tiled at its own size or scattered in jittered copies.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/vector/v_fill.h"

enum VTextureStyle : uint32_t {
  kVTextureFit = 1u << 0,
  kVTextureTile = 1u << 1,
  kVTextureRandom = 1u << 3,
  kVTextureHeter = 1u << 4,
  kVTextureUseFillColor = 1u << 5,
};

class VFillTexture : public VFill {
 public:
  VFillTexture(const char* name, NamedObject* parent);
  VFillTexture(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  void SetFillColor(RGBA colour, bool whole) override;
  void Fill(VShape* shape, XY& origin, WH& size) override;
  bool Need3DDrawDevice() override;
  RGBA GetFillRGBA() override;
  RGBA GetFillRGBAIntensity() override;
  void SetFillRGBAIntensity(const float* rgba) override;
  // The new fill shares this fill's texture object.
  VFill* MakeInBetween(VShape* other, float t, VObject* newShape) override;

  // The top-left corners of the tiles of w × h that cover the box, row by
  // row; none for an empty tile, and no more than kMostCopies.
  static std::vector<XY> TilePlaces(const XYWH& box, float w, float h);
  static constexpr int64_t kMostCopies = 1 << 16;

  NamedDrawingObject* texture = nullptr;  // script "texture", a counted reference
  uint32_t style = kVTextureFit;          // script "style" (VTextureStyle)
  int number = 10;                        // script "number": copies of the Random style
  double angle = 0;
  XY scale{1, 1};
  XY scaleShift{0, 0};
  float red = 1;
  float green = 1;
  float blue = 1;
  float alpha = 1;
  float sizeShift = 0;
  float angleShift = 0;
  float alphaShift = 0;
  float redShift = 0;
  float blueShift = 0;
  float greenShift = 0;

 private:
  void DrawAt(NamedDrawingObject& object, XY at, WH size);
  void DrawScattered(const XYWH& box);
};
