// Whirls around a centre point: each ring of the picture turns by an angle
// that grows with its distance from the centre (ImageWhirl), by a random
// angle (ImageWhirlWind), or back and forth in bands (ImageRipple). Every
// pixel takes the colour of the pixel of the saved copy that turns onto
// it; pixels beyond the radial length stay.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/platform/image/modifiers/image_1x1_modifier.h"
#include "engine/platform/image/modifiers/polar_field.h"

class ImageWhirl : public PixelKernel<ImageWhirl> {
 public:
  ImageWhirl(const char* name, NamedObject* parent);
  ImageWhirl(unsigned long classId, const char* name, NamedObject* parent);

  // Over a colour array: the picture grows to a square of its diagonal
  // (with a turn to make), centred on the old one, and the uncovered
  // pixels take the background colour.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  bool IsAreaDependent() override { return true; }
  bool NeedCopy() override { return true; }
  void StartModify() override;
  void EndModify() override;
  void KernelOp();
  // The turn of each ring i of the radial length into angles[i].
  virtual void RotationSetup();

  int amount = 360;
  XY center{0.5f, 0.5f};
  int flatness = 0;
  FloatEvolvement fade;
  FloatEvolvement warp;

  // The radial length of the pass (0: nothing turns) and the rotation of
  // each ring: cosine, sine and the two translation terms.
  int radialLength = 0;
  std::vector<float> angles;
  std::vector<float> cosines, sines, shiftX, shiftY;
  std::vector<float> fadeTable;
  PolarField field;

 protected:
  // The saved-copy position (row, column) that turns onto area pixel
  // (r, c); false beyond the radial length, where nothing turns.
  bool TurnedFrom(int r, int c, int& fromRow, int& fromColumn) const;
};

class ImageWhirlWind : public ImageWhirl {
 public:
  ImageWhirlWind(const char* name, NamedObject* parent);
  ImageWhirlWind(unsigned long classId, const char* name, NamedObject* parent);
  // A random turn for every ring, from the engine's generator.
  void RotationSetup() override;
};

class ImageRipple : public ImageWhirl {
 public:
  ImageRipple(const char* name, NamedObject* parent);
  ImageRipple(unsigned long classId, const char* name, NamedObject* parent);
  // Turns back and forth over bands of rings; with evolving, each pass
  // moves the bands on by a quarter turn.
  void RotationSetup() override;

  int bandwidth = 20;
  uint16_t evolving = 0;
  float phase = 0;
};

// "ImageWhirl", "ImageRipple" and "ImageWhirlWind", the last two under
// the first; the whirl also registers the enumeration "WhirlDir".
void InitializeWhirlClass(ObjClass* modifierClass);
void InitializeRippleClass();
void InitializeWhirlWindClass();
