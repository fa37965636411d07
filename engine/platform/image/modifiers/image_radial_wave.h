// Radial waves (script class "ImageRadialWave"): every pixel moves along
// the ray from the centre by a wave that runs around the centre, wavenum
// crests a turn (random heights with wavenum 0), and takes the colour of
// the saved copy's pixel found there.
#pragma once

#include <vector>

#include "engine/core/geo_types.h"
#include "engine/platform/image/modifiers/image_1x1_modifier.h"
#include "engine/platform/image/modifiers/polar_field.h"

class ImageRadialWave : public PixelKernel<ImageRadialWave> {
 public:
  ImageRadialWave(const char* name, NamedObject* parent);
  ImageRadialWave(unsigned long classId, const char* name, NamedObject* parent);

  // Over a colour array of the same size; positions outside the picture
  // take the background colour.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  bool IsAreaDependent() override { return true; }
  bool NeedCopy() override { return true; }
  void StartModify() override;
  void EndModify() override;
  void KernelOp();

  int wavenum = 20;
  int strength = 50;
  XY center{0.5f, 0.5f};
  int flatness = 0;
  FloatEvolvement fade;
  FloatEvolvement warp;

  // The angle one wave spans, the wave's heights over it and the fade by
  // whole distance; an empty wave moves nothing.
  float period = 0;
  std::vector<float> wave;
  std::vector<float> fadeTable;
  PolarField field;

 private:
  // The saved-copy position that moves onto area pixel (r, c).
  void MovedFrom(int r, int c, int& fromRow, int& fromColumn) const;
};

// Registers "ImageRadialWave" under "ImageModifier".
void InitializeRadialWaveClass(ObjClass* modifierClass);
