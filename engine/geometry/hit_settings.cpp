/*
 * Keeps one function-local record that the setter replaces whole and the scope changes and
 * restores, so nested scopes must end in reverse order of creation.
 */
#include "engine/geometry/hit_settings.h"

namespace {

HitSettings& CurrentSettings() {
  static HitSettings settings;
  return settings;
}

}  // namespace

const HitSettings& GetHitSettings() { return CurrentSettings(); }

void SetHitSettings(const HitSettings& settings) { CurrentSettings() = settings; }

HitToleranceScope::HitToleranceScope(float tolerance) : saved_(CurrentSettings().hitTolerance) {
  CurrentSettings().hitTolerance = tolerance;
}

HitToleranceScope::~HitToleranceScope() { CurrentSettings().hitTolerance = saved_; }
