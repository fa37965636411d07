// The readings of stored lengths that the frame code shares: the unit
// decoding, the explicit and missing size tests and the unit u itself.
#pragma once

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"

namespace frame_scalars {

// The length of one device pixel.
inline float Unit() { return GetScreenMetrics().pixelUnit[0]; }

// A unit count becomes its length; other codes become 0; plain values stay.
inline float UnitDecoded(float v) {
  if (v >= kGeoPixelBandStart && v < kGeoRelativeStart) return (v - kGeoPixelZero) * Unit();
  if (v >= kGeoUnset) return 0;
  return v;
}

inline bool IsRelativeLength(float v) { return v >= kGeoRelativeStart; }
inline bool IsUnitCount(float v) { return v >= kGeoPixelBandStart && v < kGeoRelativeStart; }

// A size given by value: not unset, above 0, not a share below 0 % and not
// a negative unit count.
inline bool IsExplicitSize(float v) {
  return v != kGeoUnset && v > 0 && !(v >= kGeoRelativeStart && v <= kGeoRelativeZero) &&
         !(v > kGeoPixelBandStart && v <= kGeoPixelZero);
}

// A size still to be derived: unset, negative, a share below 0 % or a
// negative unit count.
inline bool IsMissingSize(float v) {
  return v == kGeoUnset || v < 0 || (v >= kGeoRelativeStart && v < kGeoRelativeZero) ||
         (v > kGeoPixelBandStart && v < kGeoPixelZero);
}

}  // namespace frame_scalars
