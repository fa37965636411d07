// What the system built-ins keep in the application context: the findings
// of the 3D probe and the volume bookkeeping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct LibrarySystemState {
  // The 3D probe's findings; the renderer name marks that the probe ran.
  std::optional<std::string> rendererName;
  uint32_t system3DCap = 0;  // System3DCap bits
  int32_t maxTextureSize = 0;
  // The volume the factor scales (-1 until known) and the factor (0 to 1).
  int32_t referenceVolume = -1;
  float volumeFactor = 1.0f;
};
