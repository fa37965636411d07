// The drawing of a face set: the indexed drawing record and the road from
// the record to OpenGL.
//
// A face set fills an IndexedRenderStruct and hands it to DrawIndexed,
// which places the points, colours and normals in the device's render-list
// builder, lets the modifiers of the pass bend them and then replays the
// face set's cached render list, or draws the triangles (recording the list
// on the first filled draw). When every attribute is per point, the
// triangles go to OpenGL by index from the arrays, and the cached list
// draws them with glDrawElements.
//
// Main thread, inside a World3D drawing pass with its context current.
#pragma once

#include <cstdint>

#include "engine/3d/geometry/surface_render.h"
#include "engine/geometry/geo_stream.h"

class FaceSet;

// The drawing record of a face set: the common head and the indexed tail.
struct IndexedRenderStruct : SurfaceRenderBase {
  XYZStream* points = nullptr;  // the parent's points for a sub-mesh
  IntegerStream* index = nullptr;
  IntegerStream* color_index = nullptr;
  ColorStream* colors = nullptr;  // the shaded colours when there are
  XYStream* tex_coords = nullptr;
  XYZStream* face_normals = nullptr;    // one per face
  XYZStream* smooth_normals = nullptr;  // one per point, or one per index entry
  FaceSet* face_set = nullptr;          // owner of the cached render list
  uint8_t per_point_tex = 0;
};

// The vertex modes of the builder's arrays.
enum IndexedVertexMode : uint8_t {
  kVertexByVertex = 1,  // each corner sent with its own attributes
  kVertexByIndex = 3,   // corners sent by point number from the arrays
};

IndexedRenderStruct* InitIndexedRenderStruct(IndexedRenderStruct* render);

// Draws the record's faces as its draw_mode says (filled, or wire for the
// wire modes).
void DrawIndexed(IndexedRenderStruct* render);
// The material's passes over the face set, as a surface's textured passes
// (texture_surface.cpp) run them, each ending in DrawIndexed. A lone
// reflection or refraction is laid on at the material's reflection or
// transparency. Without material the record is drawn plainly, except in the
// blend pass of the texture shadow.
void DrawIndexedMaterialPasses(IndexedRenderStruct* render);
// One DrawIndexed call of a pass at `passAlpha` x the record's alpha,
// blended as DrawSurfacePass blends.
void DrawIndexedPass(IndexedRenderStruct* render, float passAlpha, bool additive);

// One colour of the filled drawing for element e (a point, or a face under
// ColorPerFace) of `elements`: through the colour index, as is, tiled, one
// colour, or spread over the elements.
RGBA GetIndexedColor(int32_t e, int32_t elements, uint32_t faceStyle, const ColorStream* colours,
                     const IntegerStream* colourIndex);
// One colour of the wire drawing: through the colour index, else as is.
RGBA ColorFromIndex(const ColorStream* colours, const IntegerStream* colourIndex, int32_t e);
