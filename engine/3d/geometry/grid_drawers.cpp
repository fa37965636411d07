/*
 * Turns a window of a point grid into OpenGL primitives. The grid drawers take a view of the
 * arrays in the current device's builder, return at once without one, fit the record's window to
 * the grid and then choose quads, strips or lines. The tiled drawer runs the filled one once per
 * tile, lending the builder its own texture coordinates and narrowing the record's window, and
 * puts both back at the end. DrawNormals and SimpleSurface read point matrices instead of the
 * builder, and GetTriangleIndex works on index lists without drawing.
 */
#include "engine/3d/geometry/grid_drawers.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/app/app_context.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/render_list.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/script/types/type_matrix.h"

namespace {

// Faces whose normal turns less than this from the view direction face the
// viewer.
constexpr float kFacingAngle = 1.5707963f;

// The builder's arrays with the grid's size; empty (no points) without a
// device or a grid.
struct GridView {
  RenderListBuilder* builder = nullptr;
  const XYZ* points = nullptr;
  int32_t rows = 0;
  int32_t columns = 0;

  // False without points, rows or columns. builder can be set even then, so test the view before
  // reading points.
  explicit operator bool() const { return points && rows > 0 && columns > 0; }
  // Points lie row by row: with 5 columns, point (2, 3) is entry 2 * 5 + 3 = 13.
  int32_t At(int32_t i, int32_t j) const { return i * columns + j; }
};

GridView BuilderGrid() {
  GridView g;
  DrawDeviceInterface* device = V3dCurrentDevice();
  if (!device) return g;
  g.builder = &device->renderListBuilder;
  if (g.builder->ExternalCount() <= 0) return g;
  g.points = g.builder->externalVertices;
  // gridSize holds the column count first, then the row count.
  g.columns = g.builder->gridSize[0];
  g.rows = g.builder->gridSize[1];
  return g;
}

// Rows [first, last] of a filled window: faces lie between first and last.
struct FaceWindow {
  int32_t firstRow, lastRow, firstColumn, lastColumn;
  bool HasFaces() const { return lastRow > firstRow && lastColumn > firstColumn; }
};

FaceWindow FilledWindow(const SurfaceRenderStruct& r, int32_t rows, int32_t columns) {
  // An end outside the grid means the last point: with 6 rows, end_i 3 stays 3, while -1 and 9
  // both give 5. A start beyond the end is kept and yields a window without faces.
  auto last = [](int32_t end, int32_t count) { return end >= 0 && end <= count - 1 ? end : count - 1; };
  return FaceWindow{std::max(r.start_i, 0), last(r.end_i, rows), std::max(r.start_j, 0), last(r.end_j, columns)};
}

// Rows [firstRow, endRow) and columns [firstColumn, endColumn) of a wire
// window.
struct LineWindow {
  int32_t firstRow, endRow, firstColumn, endColumn;
};

LineWindow WireWindow(const SurfaceRenderStruct& r, int32_t rows, int32_t columns) {
  // The result is exclusive, so an end inside the grid is raised by one: with 6 rows, end_i 3
  // gives 4 and -1 gives 6.
  auto end = [](int32_t e, int32_t count) { return e >= 0 && e < count ? e + 1 : count; };
  return LineWindow{std::max(r.start_i, 0), end(r.end_i, rows), std::max(r.start_j, 0), end(r.end_j, columns)};
}

RGBA WindowTextRGBA() {
  const uint32_t c = g_appContext ? g_appContext->GetWindowTextColor() : 0;
  // Red is in the lowest byte: 0x336699 becomes red 153, green 102, blue 51. Without an
  // application context the colour is opaque black.
  return RGBA{uint8_t(c & 0xFF), uint8_t(c >> 8 & 0xFF), uint8_t(c >> 16 & 0xFF), 255};
}

bool RecordingList() { return CurrentV3dState().flags & kV3dRecordRenderList; }

// Sends vertex colours; a colour equal to the one sent last is sent again
// only while a render list records, so that each recorded vertex has one.
class ColourSender {
 public:
  // The recording state is read once, here, so make a new sender for each drawing.
  ColourSender() : everyVertex_(RecordingList()) {}
  void Send(const RGBA& c) {
    // sent_ lets the first colour through even when it equals the initial last_.
    if (sent_ && !everyVertex_ && c == last_) return;
    V3dColor(c);
    last_ = c;
    sent_ = true;
  }

 private:
  bool everyVertex_;
  bool sent_ = false;
  RGBA last_{};
};

// The crease normals of the face (i, j), four in corner order; null when
// the record has none for its grid.
const XYZ* CreaseNormalsOf(const SurfaceRenderStruct& r, const GridView& g, int32_t i, int32_t j) {
  const XYZ* crease = CreaseNormals(r);
  // A row has one face fewer than it has points, and each face takes four entries: with 5 columns,
  // face (2, 1) starts at 4 * (2 * 4 + 1) = 36.
  return crease ? &crease[4 * (i * (g.columns - 1) + j)] : nullptr;
}

uint8_t ScaledAlpha(uint8_t alpha, float factor) {
  const float a = alpha * factor;
  // Clamped before the conversion, since a float outside the range of uint8_t has no defined
  // result: 200 at factor 0.5 gives 100, at factor 2 it gives 255.
  return a >= 255.0f ? 255 : a > 0.0f ? uint8_t(a) : 0;
}

// How the four corners of a quad take their colours: indices into the
// corners (i, j), (i, j+1), (i+1, j+1), (i+1, j).
struct QuadColours {
  int corner[4];
};
constexpr QuadColours kOwnColours{{0, 1, 2, 3}};
constexpr QuadColours kFaceColour{{0, 0, 0, 0}};
// Both corners in row i + 1 repeat the colours of row i, so colour changes only along the row.
constexpr QuadColours kRowColours{{0, 1, 1, 0}};
// Both corners in column j + 1 repeat the colours of column j, so colour changes only from row to
// row.
constexpr QuadColours kColumnColours{{0, 0, 3, 3}};

// One quad per face of the window. Normals: the face's crease normals when
// the record has them, else its normal at the first corner with SharpEdge,
// else each corner's own; colours by `colours` when the builder has them.
void DrawGridQuads(const SurfaceRenderStruct& r, const GridView& g, const FaceWindow& w, const QuadColours& colours) {
  const RenderListBuilder& b = *g.builder;
  const bool sharp = r.face_style & kFaceSharpEdge;
  ColourSender sender;
  V3dStartRenderQuad();
  for (int32_t i = w.firstRow; i < w.lastRow; ++i) {
    for (int32_t j = w.firstColumn; j < w.lastColumn; ++j) {
      const int32_t corners[4] = {g.At(i, j), g.At(i, j + 1), g.At(i + 1, j + 1), g.At(i + 1, j)};
      const XYZ* crease = CreaseNormalsOf(r, g, i, j);
      for (int k = 0; k < 4; ++k) {
        // Colour and normal go out before the vertex, because OpenGL gives a vertex the values
        // current when it is emitted.
        if (b.externalColors) sender.Send(b.externalColors[corners[colours.corner[k]]]);
        if (crease)
          V3dNormal(&crease[k].x);
        else if (b.externalNormals)
          V3dNormal(&b.externalNormals[sharp ? corners[0] : corners[k]].x);
        EmitGridTexVertex(b, corners[k]);
      }
    }
  }
  V3dEndRender();
}

// One triangle strip per face row, (i+1, j) then (i, j) along the columns,
// each vertex with its own colour and normal.
void DrawGridStrips(const GridView& g, const FaceWindow& w) {
  const RenderListBuilder& b = *g.builder;
  ColourSender sender;
  for (int32_t i = w.firstRow; i < w.lastRow; ++i) {
    V3dStartRenderTriangleStrip();
    // Includes lastColumn because the loop counts points, not faces: columns 0 to 3 send 8
    // vertices, which make 6 triangles, two for each of 3 faces.
    for (int32_t j = w.firstColumn; j <= w.lastColumn; ++j) {
      for (int32_t n : {g.At(i + 1, j), g.At(i, j)}) {
        if (b.externalColors) sender.Send(b.externalColors[n]);
        if (b.externalNormals) V3dNormal(&b.externalNormals[n].x);
        EmitGridTexVertex(b, n);
      }
    }
    V3dEndRender();
  }
}

// Keeps the vertex order of DrawGridStrips but sends only point numbers, with no colour or normal
// per vertex.
void DrawIndexedStrips(const GridView& g, const FaceWindow& w) {
  for (int32_t i = w.firstRow; i < w.lastRow; ++i) {
    V3dStartRenderTriangleStrip();
    for (int32_t j = w.firstColumn; j <= w.lastColumn; ++j) {
      V3dIndex(g.At(i + 1, j));
      V3dIndex(g.At(i, j));
    }
    V3dEndRender();
  }
}

void DrawGridFaces(const SurfaceRenderStruct& r, const GridView& g, const FaceWindow& w) {
  // Index mode is tested first, so the quad cases below do not apply to it.
  if (g.builder->mode & kRenderListIndexed) return DrawIndexedStrips(g, w);
  // Neighbouring faces share the vertices of a strip, so normals that differ from face to face
  // need separate quads.
  const bool quads = CreaseNormals(r) || (r.face_style & kFaceSharpEdge);
  if (g.builder->externalColors) {
    // When several colour styles are set, per face wins over per row, and per row over per column.
    if (r.face_style & kFaceColorPerFace) return DrawGridQuads(r, g, w, kFaceColour);
    if (r.face_style & kFaceColorPerRow) return DrawGridQuads(r, g, w, kRowColours);
    if (r.face_style & kFaceColorPerCol) return DrawGridQuads(r, g, w, kColumnColours);
  }
  if (quads) return DrawGridQuads(r, g, w, kOwnColours);
  DrawGridStrips(g, w);
}

uint32_t DiffuseTextureStyle(const SurfaceRenderStruct& r) {
  // The cast gives null for an empty map or one that is not a Texture, and the style is then 0: no
  // flip and no transpose.
  const auto* texture = r.material ? dynamic_cast<const Texture*>(r.material->diffuse_map) : nullptr;
  return texture ? texture->style : 0;
}

// The tile spans along one side of `count` points: `tiles` clamped to
// 1 ... count - 1, each ceil((count - 1) / tiles) points apart, the last
// ending at the last point.
struct TileSpan {
  int32_t first, last;
};

std::vector<TileSpan> TileSpans(int32_t tiles, int32_t count) {
  const int32_t faces = count - 1;
  // Needs a count of at least 2, or the upper bound of the clamp falls below its lower one;
  // DrawTiledSurfaceGrid checks this first.
  const int32_t n = std::clamp(tiles, 1, faces);
  // Rounded up: 11 points and 4 tiles give 10 faces and size 3, so the spans are 0-3, 3-6, 6-9 and
  // 9-10. With 6 points and 4 tiles the size is 2, and the last span, 5-5, is empty.
  const int32_t size = faces / n + (faces % n ? 1 : 0);
  std::vector<TileSpan> spans;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t first = std::min(k * size, faces);
    spans.push_back(TileSpan{first, std::min(first + size, faces)});
  }
  return spans;
}

// The tile clipped by the window it lies in: a start (end) above 0 inside
// the tile replaces its start (end).
TileSpan ClipTile(TileSpan tile, int32_t start, int32_t end) {
  // Tile 3-6 with a window of 4 to 20 becomes 4-6; a bound on the tile's edge or outside it
  // changes nothing.
  if (start > 0 && start > tile.first && start < tile.last) tile.first = start;
  if (end > 0 && end > tile.first && end < tile.last) tile.last = end;
  return tile;
}

bool TileOutside(TileSpan tile, int32_t start, int32_t end) {
  // A tile that only touches the window counts as outside, since no face lies in both: tile 0-3 is
  // skipped for start 3. A negative bound leaves that side open.
  return (start >= 0 && start >= tile.last) || (end >= 0 && tile.first >= end);
}

void DrawLineStrips(const GridView& g, const LineWindow& w) {
  const RGBA* colours = g.builder->externalColors;
  auto vertex = [&](int32_t n) {
    if (colours) V3dColor(colours[n]);
    V3dVertex(&g.points[n].x);
  };
  // Without this test an empty column range would still open and close a strip for each row. The
  // second test does the same for empty row ranges.
  if (w.firstColumn < w.endColumn) {
    for (int32_t i = w.firstRow; i < w.endRow; ++i) {
      V3dStartRenderLineStrip();
      for (int32_t j = w.firstColumn; j < w.endColumn; ++j) vertex(g.At(i, j));
      V3dEndRender();
    }
  }
  if (w.firstRow < w.endRow) {
    for (int32_t j = w.firstColumn; j < w.endColumn; ++j) {
      V3dStartRenderLineStrip();
      for (int32_t i = w.firstRow; i < w.endRow; ++i) vertex(g.At(i, j));
      V3dEndRender();
    }
  }
}

// The surface's vertex normals when they are one per grid point.
const XYZ* SurfaceNormals(Surface* surface, int64_t pointCount) {
  const XYZMatrix* normals = surface ? surface->GetNormals() : nullptr;
  // A different count gives null, so callers can index the normals with grid point numbers.
  return normals && normals->PointCount() == pointCount ? normals->Points() : nullptr;
}

XYZ CornerAverage(const XYZ* values, const int32_t (&n)[4]) {
  XYZ sum{0, 0, 0};
  for (int32_t k : n) sum = XYZ{sum.x + values[k].x, sum.y + values[k].y, sum.z + values[k].z};
  return XYZ{sum.x / 4, sum.y / 4, sum.z / 4};
}

// The outline of each face of the wire window that faces the viewer: from
// its centre in a perspective world, along the world's view in an
// orthogonal one.
void DrawFrontWire(SurfaceRenderStruct* render, bool orthogonal) {
  const GridView g = BuilderGrid();
  if (!render || !g || !render->world) return;
  const XYZ* normals = SurfaceNormals(render->surface, int64_t(g.rows) * g.columns);
  if (!normals) return;
  const Model3D& world = *render->world;
  const LineWindow w = WireWindow(*render, g.rows, g.columns);
  const RGBA* colours = g.builder->externalColors;
  const RGBA lineColour = WindowTextRGBA();
  UnlitDrawing unlit;
  for (int32_t i = w.firstRow; i + 1 < w.endRow; ++i) {
    // j is the right-hand column of the face, hence the start at firstColumn + 1 and the j - 1 in
    // the loop.
    for (int32_t j = w.firstColumn + 1; j < w.endColumn; ++j) {
      const int32_t loop[4] = {g.At(i, j - 1), g.At(i, j), g.At(i + 1, j), g.At(i + 1, j - 1)};
      XYZ normal = CornerAverage(normals, loop);
      XYZ centre = CornerAverage(g.points, loop);
      // The transformed centre and normal serve only the facing test; the outline is sent with the
      // grid's own coordinates.
      if (render->geometry_matrix) TransformVector(*render->geometry_matrix, centre, normal);
      const XYZ from = orthogonal ? world.centre : centre;
      const XYZ view{world.eye.x - from.x, world.eye.y - from.y, world.eye.z - from.z};
      // Written as a negation so that an angle that is not a number skips the face too.
      if (!(VectorAngle(normal, view) < kFacingAngle)) continue;
      V3dStartRenderLineLoop();
      for (int32_t n : loop) {
        if (colours) {
          RGBA c = colours[n];
          c.alpha = ScaledAlpha(c.alpha, render->alpha);
          V3dColor(c);
        } else {
          V3dColor(lineColour);
        }
        V3dVertex(&g.points[n].x);
      }
      V3dEndRender();
    }
  }
}

}  // namespace

// lit_ is set before the body runs, so it records the state from before the switch. Create the
// guard before a primitive is started and let it end after the primitive is closed, as OpenGL
// allows no glEnable or glDisable in between.
UnlitDrawing::UnlitDrawing() : lit_(glIsEnabled(GL_LIGHTING)) { glDisable(GL_LIGHTING); }

UnlitDrawing::~UnlitDrawing() {
  V3dDefaultColor();
  if (lit_) glEnable(GL_LIGHTING);
}

// With two or more sets, unit 0 takes the first set and unit 1 the second if present; with one
// set, texCoordMode 1 selects the multitexture call. The vertex must come last, since it picks up
// the coordinates current at that moment.
void EmitGridTexVertex(const RenderListBuilder& b, int32_t n) {
  if (const XY* first = b.externalTexCoords) {
    if (b.texCoordSets >= 2) {
      V3dMultiTexCoord(0, first[n].x, first[n].y);
      if (b.secondTexCoords) V3dMultiTexCoord(1, b.secondTexCoords[n].x, b.secondTexCoords[n].y);
    } else if (b.texCoordMode == 1) {
      V3dMultiTexCoord(0, first[n].x, first[n].y);
    } else {
      V3dTexCoord(first[n].x, first[n].y);
    }
  }
  V3dVertex(&b.externalVertices[n].x);
}

void DrawSurfaceGrid(SurfaceRenderStruct* render) {
  const GridView g = BuilderGrid();
  if (!render || !g) return;
  const bool colours = g.builder->externalColors;
  const bool normalise = render->face_style & kFaceNormalization;
  if (colours) V3dEnableColorMaterial(render->face_style);
  if (normalise) glEnable(GL_NORMALIZE);
  const FaceWindow w = FilledWindow(*render, g.rows, g.columns);
  if (w.HasFaces()) DrawGridFaces(*render, g, w);
  if (colours) {
    // Sent while GL_COLOR_MATERIAL is still on, so the material that follows the colour does not
    // keep that of the last vertex.
    V3dDefaultColor();
    glDisable(GL_COLOR_MATERIAL);
  }
  if (normalise) glDisable(GL_NORMALIZE);
}

void FillTileTexCoords(XY* coords, int32_t a, int32_t u, int32_t b, int32_t v, int32_t columns, uint32_t style) {
  // An empty tile, which TileSpans can produce at the end, would otherwise divide by zero below.
  if (b <= a || v <= u) return;
  const bool transpose = style & kTextureTranspose;
  for (int32_t k = 0; k <= b - a; ++k) {
    for (int32_t l = 0; l <= v - u; ++l) {
      float s = float(l) / float(v - u);
      float t = float(k) / float(b - a);
      if (style & kTextureUFlip) s = 1 - s;
      if (style & kTextureVFlip) t = 1 - t;
      // Flips come before the swap: with U flip and transpose, s 0.25 and t 0 become s 0.75 and
      // are stored as (0, 0.75).
      coords[(a + k) * columns + u + l] = transpose ? XY{t, s} : XY{s, t};
    }
  }
}

void DrawTiledSurfaceGrid(SurfaceRenderStruct* render) {
  const GridView g = BuilderGrid();
  if (!render || !g || g.rows < 2 || g.columns < 2) return;
  SurfaceRenderStruct& r = *render;
  RenderListBuilder& b = *g.builder;
  std::vector<XY> coords(size_t(g.rows) * size_t(g.columns), XY{0, 0});
  XY* const ownCoords = b.externalTexCoords;
  // The builder borrows this local array, so its own pointer must be back in place before the
  // function returns.
  b.externalTexCoords = coords.data();
  const int32_t window[4] = {r.start_i, r.start_j, r.end_i, r.end_j};
  const uint32_t style = DiffuseTextureStyle(r);
  for (const TileSpan rowTile : TileSpans(r.u_tiles, g.rows)) {
    if (TileOutside(rowTile, window[0], window[2])) continue;
    for (const TileSpan columnTile : TileSpans(r.v_tiles, g.columns)) {
      if (TileOutside(columnTile, window[1], window[3])) continue;
      // Neighbouring tiles share their edge points, which need the end of the texture for one tile
      // and the start for the next. The coordinates are therefore rewritten just before each tile
      // is drawn, and tiles cannot all be filled in advance.
      FillTileTexCoords(coords.data(), rowTile.first, columnTile.first, rowTile.last, columnTile.last, g.columns,
                        style);
      // Clipped only after the coordinates are filled for the whole tile, so a partly visible tile
      // shows the matching part of the texture rather than a squeezed whole.
      const TileSpan rows = ClipTile(rowTile, window[0], window[2]);
      const TileSpan columns = ClipTile(columnTile, window[1], window[3]);
      r.start_i = rows.first;
      r.end_i = rows.last;
      r.start_j = columns.first;
      r.end_j = columns.last;
      DrawSurfaceGrid(render);
    }
  }
  // The loop has overwritten the window in the caller's record; later drawing must find the
  // original one.
  r.start_i = window[0];
  r.start_j = window[1];
  r.end_i = window[2];
  r.end_j = window[3];
  b.externalTexCoords = ownCoords;
}

void DrawSurfaceWire(SurfaceRenderStruct* render) {
  const GridView g = BuilderGrid();
  if (!render || !g) return;
  UnlitDrawing unlit;
  const bool smooth = render->world && (render->world->style & kView3DAntialiasing);
  if (smooth) {
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
  }
  // One colour serves all the lines when the builder has none per point.
  if (!g.builder->externalColors) V3dColor(render->material ? render->material->diffuse : WindowTextRGBA());
  DrawLineStrips(g, WireWindow(*render, g.rows, g.columns));
  if (smooth) {
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
  }
}

void DrawSurfaceFrontWirePerspective(SurfaceRenderStruct* render) { DrawFrontWire(render, false); }

void DrawSurfaceFrontWireOrtho(SurfaceRenderStruct* render) { DrawFrontWire(render, true); }

void DrawNormals(SurfaceRenderStruct* render) {
  if (!render || !render->points) return;
  const XYZMatrix& grid = *render->points;
  const XYZ* normals = SurfaceNormals(render->surface, grid.PointCount());
  if (!normals || grid.PointCount() <= 0) return;
  const XYZ* points = grid.Points();
  const LineWindow w = WireWindow(*render, grid.rows, grid.columns);
  const uint32_t c = render->normal_color;
  UnlitDrawing unlit;
  // A single run of separate lines, two vertices for each grid point, so the colour is sent once.
  V3dStartRenderLine();
  V3dColor(uint8_t(c & 0xFF), uint8_t(c >> 8 & 0xFF), uint8_t(c >> 16 & 0xFF));
  for (int32_t i = w.firstRow; i < w.endRow; ++i) {
    for (int32_t j = w.firstColumn; j < w.endColumn; ++j) {
      const XYZ& p = points[i * grid.columns + j];
      const XYZ& n = normals[i * grid.columns + j];
      V3dVertex(p.x, p.y, p.z);
      V3dVertex(p.x + n.x, p.y + n.y, p.z + n.z);
    }
  }
  V3dEndRender();
}

void SimpleSurface(XYZMatrix* points, ColorMatrix* colors, float /*unused*/) {
  if (!points || points->PointCount() <= 0) return;
  const int32_t count = points->rows;
  const RGBA* colours = nullptr;
  // A colour matrix with fewer entries than points drawn is ignored as a whole. The product is
  // taken in 64 bits so that it cannot overflow.
  if (colors && colors->rows > 0 && colors->columns > 0 && int64_t(colors->rows) * colors->columns >= count)
    colours = colors->Colors();
  const XYZ* p = points->Points();
  UnlitDrawing unlit;
  V3dStartRenderLineStrip();
  if (!colours) V3dColor(WindowTextRGBA());
  for (int32_t i = 0; i < count; ++i) {
    if (colours) V3dColor(colours[i]);
    V3dVertex(p[i].x, p[i].y, p[i].z);
  }
  V3dEndRender();
}

// Walks the list once, keeping the current face in `face`: 0 1 2 3 -1 becomes 0 1 2 -1 0 2 3 -1.
// The caller gets a new stream, or null when it cannot be made.
IntegerStream* GetTriangleIndex(IntegerStream* faces) {
  if (!faces) return nullptr;
  std::vector<int32_t> out;
  out.reserve(256);
  std::vector<int32_t> face;
  auto endFace = [&](bool terminated) {
    // Short faces are padded to three indices: 4 becomes 4 4 4, and 5 7 becomes 5 7 5. An empty
    // face, as between two negative entries, adds nothing.
    if (face.size() == 1) out.insert(out.end(), {face[0], face[0], face[0]});
    if (face.size() == 2) out.insert(out.end(), {face[0], face[1], face[0]});
    if (terminated && !face.empty()) out.push_back(-1);
    face.clear();
  };
  for (int32_t k = 0, n = ElementCount(faces); k < n; ++k) {
    const int32_t index = (*faces)[k];
    if (index < 0) {
      endFace(true);
      continue;
    }
    if (face.size() < 3) {
      face.push_back(index);
      if (face.size() == 3) out.insert(out.end(), face.begin(), face.end());
      continue;
    }
    // A face that repeats its first index to close itself would otherwise add a triangle without
    // area.
    if (index == face[0]) continue;
    // A fan around the first index: the previous triangle's last corner
    // and this index.
    out.insert(out.end(), {-1, face[0], face.back(), index});
    face.push_back(index);
  }
  // The last face may lack its negative entry; it is still completed, but no -1 is added after it.
  endFace(false);
  IntegerStream* result = NewIntegerStream(int(out.size()));
  if (!result) return nullptr;
  std::copy(out.begin(), out.end(), result->Elements());
  return result;
}
