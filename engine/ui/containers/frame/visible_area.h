// What part of the current drawing device an update may change: its clip,
// read once, against which the pieces of a background are tested before
// they are drawn.
#pragma once

#include <optional>

#include "engine/os/region.h"

class DrawDeviceInterface;

class VisibleArea {
 public:
  // Reads the clip of the current device once; under space modifiers
  // every rectangle counts as visible.
  VisibleArea();
  // Whether the rectangle (engine lengths), placed by the device's
  // matrix, meets the clip.
  bool Shows(float x, float y, float w, float h) const;
  // Whether the rectangle lies on whole device pixels of an untransformed
  // device, so that pieces drawn at their own size meet without seams.
  bool OnWholePixels(float x, float y, float w, float h) const;

 private:
  DrawDeviceInterface* device_;
  std::optional<os::Region> clip_;
};
