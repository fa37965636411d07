// The grid drawers: one window of a point grid as OpenGL primitives.
//
// The surface drawing (DrawSurface) places the grid's points, normals,
// colours and texture coordinates in the current device's render-list
// builder and lets the modifiers run before it calls a drawer; a drawer
// reads those arrays, and the window and style from the record. Every
// primitive goes through the V3d wrappers, so a render list being recorded
// receives the same stream.
//
// Windows: the filled drawers draw the faces of rows max(start_i, 0) to
// H - 1, H being end_i when it lies in the grid and the last row otherwise
// (columns likewise); the wire drawers draw rows max(start_i, 0) up to and
// including end_i, or to the last row when end_i lies outside the grid.
#pragma once

#include <cstdint>

#include "engine/geometry/geo_stream.h"

struct ColorMatrix;
struct RenderListBuilder;
struct SurfaceRenderStruct;

// draw_mode 0: the filled grid.
void DrawSurfaceGrid(SurfaceRenderStruct* render);
// draw_mode 1: the filled grid with the texture repeated u_tiles times along
// the rows and v_tiles times along the columns, each tile carrying the
// whole texture.
void DrawTiledSurfaceGrid(SurfaceRenderStruct* render);
// draw_mode 2: a line strip along every row, then along every column.
void DrawSurfaceWire(SurfaceRenderStruct* render);
// draw_mode 3 and 4: the outline of every face that faces the viewer, from
// its centre (perspective) or along the world's view direction (orthogonal).
void DrawSurfaceFrontWirePerspective(SurfaceRenderStruct* render);
void DrawSurfaceFrontWireOrtho(SurfaceRenderStruct* render);

// The texture coordinates of grid point `n` for the active units, then the
// vertex.
void EmitGridTexVertex(const RenderListBuilder& builder, int32_t n);
// 0-to-1 coordinates over the tile of rows a to b and columns u to v of a
// grid `columns` wide, flipped or transposed by the texture style.
void FillTileTexCoords(XY* coords, int32_t a, int32_t u, int32_t b, int32_t v, int32_t columns, uint32_t textureStyle);

// Each normal of the record's surface as a line from its point, in the
// record's normal_color.
void DrawNormals(SurfaceRenderStruct* render);
// A line strip through the first `rows` points of the grid, coloured by the
// colour matrix or in the window-text colour. The float is not used.
void SimpleSurface(XYZMatrix* points, ColorMatrix* colors, float unused);
// Triangles from a face index list (faces end at a negative entry), each
// three indices and -1; a fan around each face's first index. Null for
// null.
IntegerStream* GetTriangleIndex(IntegerStream* faces);

// GL_LIGHTING off for the life of the guard, then as it was; the default
// colour is current afterwards.
class UnlitDrawing {
 public:
  UnlitDrawing();
  ~UnlitDrawing();
  UnlitDrawing(const UnlitDrawing&) = delete;
  UnlitDrawing& operator=(const UnlitDrawing&) = delete;

 private:
  bool lit_;
};
