#include "engine/3d/geometry/texture_surface.h"

// The textured passes come with the material passes of surfaces; until then
// a surface with a material draws nothing and its vertices keep their
// coordinates.
void DrawTextureSurface(SurfaceRenderStruct* /*render*/) {}

void ComputeVertexMaterial(const SurfaceRenderStruct& /*render*/, SurfaceVertex& /*vertex*/) {}
