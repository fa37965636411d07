// The displacement filter (script class "ImageDisplace"): a constant shift
// along a direction, or a shift or a rotation about the area's top-left
// corner driven by a displacement map tiled over the picture (its grey for
// "Direction" and "Radial", its blue and green for "RGBVector").
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_deform.h"

class DataShared;

enum DisplaceStyle : uint16_t { kDisplaceDirection = 0, kDisplaceRGBVector = 1, kDisplaceRadial = 2 };

class ImageDisplace : public DistortionKernel<ImageDisplace> {
 public:
  ImageDisplace(const char* name, NamedObject* parent);
  ImageDisplace(unsigned long classId, const char* name, NamedObject* parent);

  // Lets go of the map's shared picture.
  void Clearance() override;
  bool NeedCopy() override { return true; }
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  // A map that holds no picture, or an empty one, is refused with a logged
  // error: the pass then changes nothing.
  void Modify(ImageInBlocks* coverage) override;
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  void StartModify() override;
  void EndModify() override;
  bool ReadPosition(int c, int r, int& x, int& y) const;

  double direction = 0;  // radians
  float amount = 10.0f;
  uint16_t style = kDisplaceDirection;
  DataShared* map = nullptr;

 private:
  // False, with the refusal logged, for a map of the wrong kind or size.
  bool MapUsable();
  // The map value at area position (c, r): grey, or blue and green.
  const uint8_t* GreyAt(int c, int r) const;
  const RGBA* ColorAt(int c, int r) const;

  float shiftX_ = 0;
  float shiftY_ = 0;
  float cos_ = 1;
  float sin_ = 0;
  // Cosine and sine of the turn of each grey level.
  float levelCos_[256] = {};
  float levelSin_[256] = {};
  const uint8_t* greys_ = nullptr;
  const RGBA* colors_ = nullptr;
  int mapWidth_ = 0;
  int mapHeight_ = 0;
};

// Registers "ImageDisplace" under "ImageModifier" with its enum
// "DisplaceStyle".
void InitializeDisplaceClass(ObjClass* modifierClass);
