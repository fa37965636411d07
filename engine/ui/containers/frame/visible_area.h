// What part of the current drawing device an update may change: its clip,
// read once, against which the pieces of a background are tested before
// they are drawn.
#pragma once

#include <optional>

#include "engine/os/region.h"

class VisibleArea {
 public:
  // Reads the clip of the current device; a device that carries a matrix
  // answers every rectangle as visible.
  VisibleArea();
  // Whether the rectangle (engine lengths) meets the clip.
  bool Shows(float x, float y, float w, float h) const;

 private:
  std::optional<os::Region> clip_;
};
