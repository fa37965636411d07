// The drop shadow (script class "ImageShadow"): a silhouette of the
// picture's pixels whose alpha passes a threshold, grown or shrunk ring by
// ring over the feather with falling or rising alpha, softened, and
// combined with the picture by one of twelve styles. Most styles enlarge
// the picture; it works on whole object pictures only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/image/modifiers/image_modifier.h"
#include "engine/script/types/evolvement.h"

enum ShadowStyle : uint16_t {
  kShadowOutward = 0,
  kShadowInward = 1,
  kShadowSquareOutward = 2,
  kShadowSquareInward = 3,
  kShadowHollow = 4,
  kShadowFade = 5,
  kShadowObjOutward = 6,
  kShadowGlowInside = 7,
  kShadowEdge = 8,
  kShadowStrip = 9,
  kShadowSmoothOutward = 10,
  kShadowObjInward = 11,
};

// The largest feather: a larger one is refused, and the picture is left as
// it is.
constexpr int kMaxShadowFeather = 255;

class ImageShadow : public ImageModifier {
 public:
  ImageShadow(const char* name, NamedObject* parent);
  ImageShadow(unsigned long classId, const char* name, NamedObject* parent);

  // The shadowed picture; false for an empty picture, a refused feather or
  // a picture that would grow beyond the picture limits.
  bool ModifyObjectImage(PixelBlock& out, const RGBA* in, int& width, int& height) override;
  // Nothing for a refused feather.
  void ModifySize(int& width, int& height, int& dx, int& dy) override;
  bool SupportImageModify() override { return false; }
  int ModifyPriority() override;

  // The styles that enlarge the picture.
  static bool Grows(int style);

  int sourceWidth = 0;
  int sourceHeight = 0;
  uint16_t style = kShadowSquareOutward;
  int feather = 10;
  int threshold = 20;
  uint32_t shadowColor = 0;
  double direction = 0;
  int offset = 0;
  float opacity = 1.0f;
  FloatEvolvement fade;

 private:
  struct Pass;
  // A negative feather is stored as 0; false (logged when asked) for one
  // above kMaxShadowFeather.
  bool FeatherAccepted(bool log);
  void BuildWorkingPicture(Pass& pass, const RGBA* in) const;
  std::vector<int> RingAlphas(int f) const;
  void GrowRings(Pass& pass, RGBA* out) const;
  void PlaceBlurredShadow(const Pass& pass, RGBA* out, const RGBA* in) const;
  void FinishStyle(const Pass& pass, RGBA* out, const RGBA* in) const;
};

class ObjClass;
// Registers "ImageShadow" under "ImageModifier" with the enum
// "ShadowStyle".
void InitializeShadowClass(ObjClass* modifierClass);
