/*
 * Turns a scale-unit scalar into logical units in place; without a platform context the unit
 * counts as 0, giving 0.
 */
#include "engine/platform/app_unit_scalar.h"

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/platform_context.h"

bool ResolveAppUnitScalar(float& value) {
  if (value < kGeoUnset) return false;
  if (value < kGeoPixelBandStart || value >= kGeoRelativeStart) return true;
  value = (value - kGeoPixelZero) * (g_platformContext ? g_platformContext->displayMetrics.unit : 0.0f);
  return false;
}
