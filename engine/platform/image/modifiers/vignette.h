// Vignette (script class "Vignette"): fades a colour, or the alpha, in
// from the area's centre toward its edges along an ellipse, a circle, a
// rectangle or a square, linearly from a start or along a drawn curve.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/image/modifiers/image_1x1_modifier.h"
#include "engine/script/types/evolvement.h"

enum VignetteShape : uint16_t {
  kVignetteEllipse = 0,
  kVignetteCircle = 1,
  kVignetteRectangle = 2,
  kVignetteSquare = 3
};

class Vignette : public PixelKernel<Vignette> {
 public:
  Vignette(const char* name, NamedObject* parent);
  Vignette(unsigned long classId, const char* name, NamedObject* parent);

  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // The fade depends on the area's size and centre.
  bool IsAreaDependent() override { return true; }
  void StartModify() override { Setup(AreaWidth(), AreaHeight()); }
  // Frees the fade table.
  void EndModify() override;
  void KernelOp();

  // The centre, the colour, the fade start, the shape's measures and, with
  // a curve, the fade table, for an area of width x height.
  void Setup(int areaWidth, int areaHeight);
  // The strength of the fade at column c and row r for a pixel of the
  // weight, 0 ... 255.
  float FadeAt(int c, int r, int pixelWeight) const;
  size_t FadeTableLength() const { return fadeTable_.size(); }

  uint16_t shape = kVignetteRectangle;
  uint32_t color = 0;
  int fade = 50;
  FloatEvolvement fade_curve;
  int x_offset = 0;
  int y_offset = 0;
  uint16_t alpha_fade = 0;
  uint16_t reverse = 0;

 private:
  void FillFadeTable(int64_t spanX, int64_t spanY);

  double centerX_ = 0;
  double centerY_ = 0;
  RGBA colour_{0, 0, 0, 255};
  double fadeStart_ = 0.5;
  double measure1_ = 1;
  double measure2_ = 1;
  std::vector<float> fadeTable_;
};

// Registers "Vignette" under "ImageModifier" with its enum "VignetteShape".
void InitializeVignetteClass(ObjClass* modifierClass);
