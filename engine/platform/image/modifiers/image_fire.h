// Fire (script class "ImageFire", titled "Smoke"): flames or smoke around
// the opaque shape of a picture. Coloured seeds along the shape's outline
// send fading streaks in the direction of an angle, swayed across it by a
// wave; the flames are blurred and the picture laid back over them. The
// wave's phase advances on every pass, so that repeated passes make the
// flames move. The result is larger than the picture by the flames' reach.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/script/types/evolvement.h"

class ImageFire : public ImageModifier {
 public:
  ImageFire(const char* name, NamedObject* parent);
  ImageFire(unsigned long classId, const char* name, NamedObject* parent);

  // The picture in its flames; the phase advances. False, the picture left
  // as it is, for attributes out of range (logged) or a result too large.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // The size of the picture in its flames and where the picture lies in
  // it, as the pass makes them.
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  bool SupportImageModify() override { return false; }
  int ModifyPriority() override { return 6; }

  RGBA innerColor{255, 255, 255, 255};
  RGBA outerColor{0, 0, 0, 255};
  ColorEvolvement colorEvolve;
  int flameLength = 10;
  double angle = 2.35619445;
  int flameWidth = 10;
  int wave = 3;
  int intensity = 100;
  int fuzziness = 4;
  int frontMask = 100;
  // Alpha from which a pixel belongs to the shape.
  int shapeThreshold = 20;
  // The wave's phase, advanced by every pass.
  float phase = 0;

  // The result's size for a picture of width x height and the picture's
  // place in it (memory rows).
  struct Geometry {
    int width = 0, height = 0;
    int x = 0, y = 0;
  };
  Geometry Reach(int width, int height) const;

 private:
  // With `log` the first attribute out of range is logged.
  bool AttributesUsable(bool log);
};

// Registers "ImageFire" under "ImageModifier".
void InitializeFireClass(ObjClass* modifierClass);
