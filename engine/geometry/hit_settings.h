// The application's hit-test settings: the distance within which a line
// counts as hit, read by outline hit tests, and whether the polygon hit
// tests of collision also count points strictly inside. One record per
// process, set by the application at start-up and read on the main thread.
#pragma once

#include <cstdint>

struct HitSettings {
  float hitTolerance = 0;
  uint32_t interiorTest = 1;
};

const HitSettings& GetHitSettings();
void SetHitSettings(const HitSettings& settings);

// Sets the hit tolerance for the lifetime of the scope and puts the old one
// back at its end.
class HitToleranceScope {
 public:
  explicit HitToleranceScope(float tolerance);
  ~HitToleranceScope();
  HitToleranceScope(const HitToleranceScope&) = delete;
  HitToleranceScope& operator=(const HitToleranceScope&) = delete;

 private:
  float saved_;
};
