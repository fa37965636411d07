// Colour rays (script class "ImageColorRay"): rings and rays generated
// around a centre point. The rings' widths and spacings and the rays'
// widths, spacings and lengths are drawn around their set values from the
// engine's generator on every pass, so a pass with shifts or a ray style
// other than Neat differs from the one before unless the generator is
// seeded alike.
#pragma once

#include <cstdint>

#include "engine/platform/image/modifiers/image_color_zone.h"

enum RayStyle : uint16_t { kRayNeat = 0, kRayRagged = 1, kRayShortLong = 2, kRayRandomLength = 3 };

class ImageColorRay : public ImageColorZone {
 public:
  ImageColorRay(const char* name, NamedObject* parent);
  ImageColorRay(unsigned long classId, const char* name, NamedObject* parent);

  // The ring profile along the radius, the ray profile around the centre
  // and, for styles other than Neat, the length of each ray.
  void ZoneColorSetup() override;

  uint16_t style = kRayNeat;
  int ringNum = 1;
  float ringStart = 0.3f;
  float ringWidth = 0.01f;
  float ringShift = 0;
  float centerSize = 0;
  int rayNum = 4;
  double rayStart = 0;
  float rayWidth = 0.01f;
  float rayShift = 0;
  int subrayNum = 0;

 private:
  void SetRingAlphas();
  // False when the rays would need more entries than are allowed.
  bool SetRayAlphas();
};

// Registers "ImageColorRay" under "ImageColorZone" with the enumeration
// "RayStyle".
void InitializeColorRayClass();
