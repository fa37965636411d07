/*
 * Decides whether a length set on a docking object may be stored, and logs the refused ones. The
 * test sorts the number by its band: named codes first, then shares, coded pixels and plain
 * lengths, which are divided by the unit so that both kinds of pixels meet the same limit. Callers
 * test first and log after a refusal.
 */
#include <cmath>
#include <string>

#include "engine/geometry/geo_scalar.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/script_context.h"
#include "engine/ui/containers/docking/dock_codes.h"

namespace {

// The longest side of a window of the X server, in pixels.
constexpr float kLongestPixels = 32767;
// The share of 100 %.
constexpr float kGeoRelativeWhole = kGeoRelativeZero + 10000;

}  // namespace

bool AcceptableDockLength(float value, bool negativeMeansUnknown) {
  if (!std::isfinite(value)) return false;
  if (value == kGeoUnset || value == kGeoScreenWidth || value == kGeoScreenHeight) return true;
  // Shares run from 0 % to the whole of the enclosing length.
  if (value >= kGeoRelativeStart) return value >= kGeoRelativeZero ? value <= kGeoRelativeWhole : negativeMeansUnknown;
  float pixels = 0;
  if (value >= kGeoPixelBandStart)
    pixels = value - kGeoPixelZero;
  else if (value < kGeoUnset)
    pixels = value / frame_scalars::Unit();
  else
    return false;
  // Negative pixels pass just for callers that read them as a size not known yet.
  if (pixels < 0) return negativeMeansUnknown;
  return pixels <= kLongestPixels;
}

void LogRefusedDockLength(const char* className, NamedObject* object, const char* field, float value) {
  if (!g_scriptContext) return;
  g_scriptContext->LogFault(std::string(className) + " \"" + (object->Name() ? object->Name() : "") + "\": the " + field +
                            " " + std::to_string(value) +
                            " is refused; a length lies between 0 and 32767 pixels, and the object keeps its own");
}
