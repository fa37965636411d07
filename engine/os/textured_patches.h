// Textured quadrilaterals: a picture mapped onto each quadrilateral by the
// texture coordinates of its corners, repeated beyond 0 to 1, and tinted
// by corner colours that run across it (ribbons of a picture along a path,
// colour meshes with a picture).
#pragma once

#include <span>

#include "engine/os/shaded_patches.h"

namespace os {

class Canvas;
class Surface;

// Corners in order around the quadrilateral, in the canvas's pixels; the
// texture point (u, v) of each corner, (0, 0) the picture's top left and
// (1, 1) its bottom right; each texel is multiplied by the corner colours
// (straight alpha) spread over the inside.
struct TexturedPatch {
  PatchPoint corners[4];
  PatchPoint texels[4];
  Color32 colours[4];
};

// The most patches painted in one call; more are refused.
constexpr size_t kMostTexturedPatches = 1 << 18;

// Blends the patches over the canvas through its clip, later patches over
// earlier ones; false when nothing could be painted. Beyond 0 to 1 the
// picture repeats, every other copy mirrored when `mirrored`.
bool FillTexturedPatches(Canvas& canvas, std::span<const TexturedPatch> patches, const Surface& texture, bool mirrored);

}  // namespace os
