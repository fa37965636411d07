// The view that a flat mirror or a flat refracting surface shows: where the
// camera of the texture pass stands, what it looks at, its frustum and clip
// plane, and the record that maps the surface's points into the rendered
// texture. Plain geometry; the world's reflection passes hand it to OpenGL.
#pragma once

#include <array>
#include <optional>

#include "engine/3d/scene/material.h"
#include "engine/core/geo_types.h"

struct MirrorView {
  XYZ eye{};
  XYZ target{};
  XYZ up{};
  float nearDistance = 0;
  float farDistance = 0;
  // The frustum's half extents at the near distance.
  float right = 0;
  float top = 0;
  // Points with plane · (x, y, z, 1) < 0 are cut away.
  std::array<double, 4> clipPlane{};
  MirrorPlaneRecord record;
  XY clamp{0, 0};
};

// The surface: its placement (local z is the surface's normal side before
// `normal` turns it), its width and height, the normal in local space and
// the viewer's eye in world space.
struct MirrorSurface {
  Matrix4 matrix;
  WH size{0, 0};
  XYZ normal{0, 0, 1};
  XYZ eye{};
};

// The view of a mirror (reflect) or of a refracting surface; none when the
// surface is seen edge-on, from behind without the material's back flag
// (kMirrorFlagBackReflection, kMirrorFlagBackRefraction), or from nearer
// than 0.005 to one of its corners.
std::optional<MirrorView> PlanarMirrorView(const MirrorSurface& surface, bool reflect, uint8_t mirrorFlags,
                                           float transparency);

// The view of the ground plane y = 0 as a mirror under the world's viewer:
// the eye and up vector mirrored, looking at the centre, with the world's
// view extents and the given clip distances.
MirrorView GroundMirrorView(const XYZ& eye, const XYZ& centre, const XYZ& up, float right, float top,
                            float nearDistance, float farDistance);
