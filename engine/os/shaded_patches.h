// Smoothly shaded quadrilaterals: each corner has its own colour and the
// colours run across the inside (gradients, colour meshes, conical sweeps).
#pragma once

#include <span>

#include "engine/os/types.h"

namespace os {

class Canvas;

struct PatchPoint {
  double x = 0;
  double y = 0;
};

// Corners in order around the quadrilateral, in the canvas's pixels; two
// corners may coincide (a triangle). Colours have straight alpha.
struct ShadedPatch {
  PatchPoint corners[4];
  Color32 colours[4];
};

// The most patches painted in one call; more are refused.
constexpr size_t kMostShadedPatches = 1 << 18;

// Blends the patches over the canvas through its clip, later patches over
// earlier ones; false when nothing could be painted.
bool FillShadedPatches(Canvas& canvas, std::span<const ShadedPatch> patches);

}  // namespace os
