// The border filter (script class "ImageBorder"): the picture grows by the
// relief's height (and, for the glowing styles, its glow step) in the
// direction of the angle, and a light and a dark rim are drawn along the
// outline of its opaque part, in one of ten styles. It works on whole
// object pictures only.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_emboss.h"

enum ImageBorderStyle : uint16_t {
  kBorderEmboss = 0,
  kBorderRagged = 1,
  kBorderFrost = 2,
  kBorderPiled = 3,
  kBorderErode = 4,
  kBorderCorrode = 5,
  kBorderGlowing = 6,
  kBorderSunLight = 7,
  kBorderMotionBlur = 8,
  kBorderSunBeam = 9,
};

// The deepest rim and glow: a larger height or glow step is refused, and
// the picture is left as it is.
constexpr int kMaxRimDepth = 100;

class ImageBorder : public ImageEmboss {
 public:
  ImageBorder(const char* name, NamedObject* parent);
  ImageBorder(unsigned long classId, const char* name, NamedObject* parent);

  // The grown picture with its rims; false for an empty picture, a refused
  // height or glow step, or a picture that would grow beyond the limits.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // The growth and the place of the old picture in the grown one, as
  // ModifyObjectImage makes them; nothing for refused attributes.
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  bool SupportImageModify() override { return false; }
  bool SupportObjectModify() override { return true; }
  int ModifyPriority() override { return 3; }

  RGBA highColor{255, 255, 255, 255};
  RGBA lowColor{0, 0, 0, 255};
  uint16_t style = kBorderEmboss;
  int glowStep = 10;

 private:
  struct Geometry;
  // A negative height is stored as 0; false (logged when asked) for a
  // height or a glow step above kMaxRimDepth.
  bool Accepted(bool log);
  Geometry Measure(int width, int height) const;
};

// Registers "ImageBorder" under the class "ImageEmboss" with the enum
// "ImageBorderStyle".
void InitializeBorderClass(ObjClass* embossClass);
