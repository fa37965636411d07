// The textured passes of a surface: a surface whose node has a material is
// drawn by DrawTextureSurface, pass after pass through DrawSurface, and the
// surface drawing runs the per-vertex material work of those passes on
// every vertex that needs it.
//
// The textured passes are not built yet: both functions answer nothing.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

struct SurfaceRenderStruct;

// One vertex of the grid as the per-vertex material pass sees it; the
// arrays the drawing lacks are null.
struct SurfaceVertex {
  XYZ* point = nullptr;
  RGBA* colour = nullptr;
  XYZ* normal = nullptr;
  XY* texCoord0 = nullptr;
  XY* texCoord1 = nullptr;
  int32_t row = 0;
  int32_t column = 0;
  int32_t rows = 0;
  int32_t columns = 0;
};

// Draws the record with its material's passes. Not built yet: draws
// nothing.
void DrawTextureSurface(SurfaceRenderStruct* render);
// Generated texture coordinates and the material's modifiers of one
// vertex. Not built yet: leaves the vertex as it is.
void ComputeVertexMaterial(const SurfaceRenderStruct& render, SurfaceVertex& vertex);
