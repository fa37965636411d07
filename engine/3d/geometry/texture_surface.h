// The textured passes of a surface. A surface whose node has a material is
// drawn by DrawTextureSurface: the material's diffuse, bump, specular,
// reflection, refraction and environment maps are each laid on the grid in
// a pass of their own (or in one pass over two texture units), every pass
// one DrawSurface call with its own texture set-up and texture-coordinate
// modes. While a pass draws, the surface drawing runs ComputeVertexMaterial
// on every vertex that needs it: generated coordinates (bump shift,
// reflection, refraction, plane mapping) and the material's modifiers.
//
// Main thread, inside a World3D drawing pass with its context current.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/geo_types.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_stream.h"

class Material;
class Model3D;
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

// Draws the record with its material's passes; a record without material
// (or drawn as wire) is drawn plainly.
void DrawTextureSurface(SurfaceRenderStruct* render);
// One DrawSurface call of a pass drawn at `passAlpha` x the record's alpha,
// blended when that is below 1, added to what lies below when `additive`.
void DrawSurfacePass(SurfaceRenderStruct* render, float passAlpha, bool additive);
// Generated texture coordinates and the material's modifiers of one vertex.
void ComputeVertexMaterial(const SurfaceRenderStruct& render, SurfaceVertex& vertex);

// The factor a flashing material scales its alpha by: intensity over
// maximum intensity, at most 1; 1 when the material does not flash (or its
// maximum is no positive number). At 0 or below the material is not drawn.
float MaterialFlashFactor(const Material& material);

// Brings a coordinate into 0 ... 1: clamped along an axis whose ClampMod
// bit the material's style has, else an outside value keeps its fraction
// (truncated toward zero). Without a material both axes wrap. A value that
// is no finite number becomes 0.
void WrapTexCoord(const Material* material, XY& coordinate);

// Plane-mapped coordinates. The grid form spreads the grid over the
// material's mirror (reflect) or refraction plane; the world form lays the
// material's world-aligned extents around the world's centre and turns
// them by the material's plane factors; the projection maps a point (s, t)
// of the plane's corner quad through the plane's view.
XY PlaneGridTexCoord(const Material& material, int32_t row, int32_t column, int32_t rows, int32_t columns,
                     bool reflect);
XY PlaneWorldTexCoord(const Material& material, XYZ vertex, const Matrix4* geometryMatrix, XYZ repeatShift,
                      const Model3D* world);
XY ProjectPlaneTexCoord(const Material& material, XY st, bool reflect);

// Uploads the world's six environment faces into its cube texture. Faces
// missing take the other face of their axis, else the +x face. False, with
// nothing built, without faces or when they are not all square pictures of
// one size with pixels.
bool BuildWorldCubeMap(Model3D* world, Material* material);

struct XYMatrixFree {
  void operator()(XYMatrix* matrix) const { MemFree(matrix); }
};
using XYMatrixCopy = std::unique_ptr<XYMatrix, XYMatrixFree>;
// A copy of the matrix; null for a missing or empty one.
XYMatrixCopy CopyXYMatrix(const XYMatrix* matrix);
