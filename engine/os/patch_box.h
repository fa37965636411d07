// The pixel box around the finite corners of a run of patches, shared by
// the shaded and the textured patch painters.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/os/shaded_patches.h"
#include "engine/os/types.h"

namespace os {

// Corners that are not finite are passed over; the box is held within
// 2^24 pixels either way so that it fits the integer rectangle.
template <class Patch>
IRect PatchCornersBox(std::span<const Patch> patches) {
  double left = patches.front().corners[0].x, right = left;
  double top = patches.front().corners[0].y, bottom = top;
  for (const Patch& patch : patches) {
    for (const PatchPoint& p : patch.corners) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }
  constexpr double kFar = 1 << 24;
  auto clampOut = [&](double v) { return int(std::clamp(v, -kFar, kFar)); };
  return IRect{clampOut(std::floor(left)), clampOut(std::floor(top)), clampOut(std::ceil(right)) + 1,
               clampOut(std::ceil(bottom)) + 1};
}

}  // namespace os
