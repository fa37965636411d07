// The bevel (script class "ImageBevel"): the opaque shape of a picture gets
// a raised edge. Its outline pixels take a light value from the way their
// edge faces the light, the values are carried a band deep into the shape,
// and each pixel of the band is lit with the light colour or shaded with
// the shadow colour by a blend mode. Some styles also shape the alpha of
// the band or grow the picture by a soft margin.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_modifier.h"

enum BevelStyle : int {
  kBevelRounded = 0,
  kBevelGlass = 1,
  kBevelButton2 = 2,
  kBevelDarkInner = 3,
  kBevelGlass2 = 4,
  kBevelChrome = 5,
  kBevelMetalic = 6,
  kBevelBlackOutline = 7,
  kBevelFlat = 8,
  kBevelWideErode = 9,
  kBevelWideHollow = 10,
  kBevelGrowInner = 11,
  kBevelHollowContour = 12,
  kBevelRouter = 13,
  kBevelButton = 14,
  kBevelWide = 15,
};

class ImageBevel : public ImageModifier {
 public:
  ImageBevel(const char* name, NamedObject* parent);
  ImageBevel(unsigned long classId, const char* name, NamedObject* parent);

  // The whole picture only; the growing styles with smooth above 0 answer
  // a larger picture. False, the picture left as it is, for attributes
  // out of range (logged) or a picture too large.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // The growing styles grow the picture by the smooth margin on each side.
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  bool SupportImageModify() override { return false; }
  int ModifyPriority() override { return 1; }

  // The styles whose picture grows by a soft margin.
  static bool GrowingStyle(int style);
  // The profile mark of carry pass `pass` of a band `width` deep: 200, the
  // last pass 235 from a width of 4 on, the third from last 160 from a
  // width of 6 on.
  static uint8_t ProfileValue(int width, int pass);

  uint16_t style = kBevelRounded;
  int width = 6;
  int threshold = 20;
  double angle = 0.785398163397448;
  int strength = 100;
  int strength2 = 100;
  int smooth = 4;
  int hardness = 8;
  uint16_t ridge = 0;  // Bool
  RGBA lightColor{255, 255, 255, 255};
  RGBA shadowColor{0, 0, 0, 255};
  uint16_t lightBlend = 0;
  uint16_t shadowBlend = 0;

 private:
  // The attributes a pass can work with; with `log` the first one that is
  // not is logged.
  bool AttributesUsable(bool log);
};

// Registers "ImageBevel" under "ImageModifier" with its enum "BevelStyle".
void InitializeBevelClass(ObjClass* modifierClass);
