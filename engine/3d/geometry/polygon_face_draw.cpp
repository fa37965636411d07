/*
 * Draws the polygon stream of a flat face and converts it into a face set. The walk with
 * ForEachPolygonRecord has already checked that a record's points lie inside the stream, so the
 * helpers index it without tests. Shaded drawing takes a point through the record's matrix, then
 * the pass's space modifiers, then the texture coordinates and the material before the vertex is
 * sent. Wire drawing has a shorter path of its own. EmitFaceVertices and EmitFaceVertex open no
 * primitive: they send vertices into one the caller has started.
 */
#include "engine/3d/geometry/polygon_face_draw.h"

#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/texture_surface.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d_texcoord.h"
#include "engine/3d/scene/texture.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// `first` counts floats while `k` counts points: with first = 3 and k = 2 the floats 7 and 8 are
// read.
XYZ StreamPoint(std::span<const float> stream, size_t first, int k) {
  return XYZ{stream[first + 2 * size_t(k)], stream[first + 2 * size_t(k) + 1], 0};
}

void StartPrimitive(float kind) {
  if (kind == kPolygonTriangle)
    V3dStartRenderTriangle();
  else if (kind == kPolygonStrip)
    V3dStartRenderTriangleStrip();
  else if (kind == kPolygonQuad)
    V3dStartRenderQuad();
  else
    V3dStartRenderQuadStrip();
}

// The record's head as the per-vertex material pass reads it.
SurfaceRenderStruct MaterialHead(const FaceRenderStruct& render) {
  // The defaults come first because the assignment below replaces just the shared base part; the
  // owner lies outside that part and is set by hand.
  SurfaceRenderStruct head;
  InitSurfaceRenderStruct(&head);
  static_cast<SurfaceRenderBase&>(head) = render;
  head.object = render.owner;
  return head;
}

// The face coordinate of a point: its place in the bounds.
XY FaceCoordinate(const FaceRenderStruct& render, const XYZ& point) {
  // Example: left 10, width 40 and x 20 give 0.25. A side without extent gives 0 instead of a
  // division by zero.
  return XY{render.width != 0 ? (point.x - render.left) / render.width : 0,
            render.height != 0 ? (point.y - render.top) / render.height : 0};
}

void EmitVertex(const FaceRenderStruct& render, const SurfaceRenderStruct& head, XYZ point) {
  XY c0 = FaceCoordinate(render, point);
  const Material* material = render.material;
  if (render.tex_mode[0] == kTexGiven && material) {
    if (auto* diffuse = dynamic_cast<Texture*>(material->diffuse_map)) {
      ApplyTextureFlips(&c0, diffuse->style);
      ApplyTextureWindow(diffuse, &c0, 1, render.width, render.height);
    }
  }
  // Copied after the flips and the window, so both texture units start from the same adjusted
  // coordinate.
  XY c1 = c0;
  // The vertex holds the addresses of the locals, so what ComputeVertexMaterial changes through
  // them reaches the calls below; the coordinates must therefore be sent after it.
  SurfaceVertex vertex;
  vertex.point = &point;
  vertex.texCoord0 = &c0;
  vertex.texCoord1 = render.texture_units > 1 ? &c1 : nullptr;
  ComputeVertexMaterial(head, vertex);
  if (render.texture_units > 1) {
    V3dMultiTexCoord(0, c0.x, c0.y);
    V3dMultiTexCoord(1, c1.x, c1.y);
  } else {
    V3dTexCoord(c0.x, c0.y);
  }
  V3dVertex(&point.x);
}

void EmitVertices(const FaceRenderStruct& render, const SurfaceRenderStruct& head, size_t first, int count) {
  // Fetched once for the whole run of points; entries of the list that are no Modifier are passed
  // over.
  const auto* space = PassSpaceModifiers(render);
  for (int k = 0; k < count; ++k) {
    XYZ point = StreamPoint(render.stream, first, k);
    if (render.matrix) Transform(*render.matrix, point);
    if (space)
      for (ModifierBase* base : *space)
        if (auto* modifier = dynamic_cast<Modifier*>(base)) modifier->Modify(point);
    EmitVertex(render, head, point);
  }
}

// A point of the wire drawing: through the matrix and the material's
// vertex modifier only.
void WireVertex(const FaceRenderStruct& render, std::span<const float> stream, size_t first, int k) {
  XYZ point = StreamPoint(stream, first, k);
  if (render.matrix) Transform(*render.matrix, point);
  if (render.material)
    if (auto* bend = dynamic_cast<Modifier*>(render.material->vex_modifier)) bend->Modify(point);
  V3dVertex(&point.x);
}

void WireLoop(const FaceRenderStruct& render, size_t first, std::initializer_list<int> corners) {
  V3dStartRenderLineLoop();
  for (int k : corners) WireVertex(render, render.stream, first, k);
  V3dEndRender();
}

// Appends the triangles of a record to the face set's arrays.
void CollectTriangles(const PolygonRecord& record, std::span<const float> stream, std::vector<XYZ>& points,
                      std::vector<int32_t>& index) {
  if (record.kind != kPolygonTriangle && record.kind != kPolygonStrip) return;
  // Taken before the points are appended: the record's corners count from 0, the index counts
  // through the points of all records so far.
  const int32_t base = int32_t(points.size());
  for (int k = 0; k < record.points; ++k) points.push_back(StreamPoint(stream, record.first, k));
  auto triangle = [&](int a, int b, int c) { index.insert(index.end(), {base + a, base + b, base + c, -1}); };
  const int p = record.points;
  if (record.kind == kPolygonTriangle) {
    triangle(0, 1, 2);
    return;
  }
  // Every second triangle of the strip turns the other way round: its
  // order is swapped so that all face the same way.
  int k = 0;
  // Five points give (0,1,2) and (1,3,2) here and (2,3,4) below; four points give just the first
  // two. With fewer than three points no triangle is made.
  for (; k < p - 3; k += 2) {
    triangle(k, k + 1, k + 2);
    triangle(k + 1, k + 3, k + 2);
  }
  if (p >= 3 && p % 2 == 1) triangle(p - 3, p - 2, p - 1);
}

}  // namespace

// The normal and the bounds are left as they are, so a record used again needs them set anew.
FaceRenderStruct* InitFaceRenderStruct(FaceRenderStruct* render) {
  InitSurfaceRenderBase(render);
  render->stream = {};
  render->matrix = nullptr;
  render->owner = nullptr;
  render->colour.alpha = 0;
  return render;
}

void DrawPolygonStream(FaceRenderStruct* render) {
  if (!render || render->stream.empty()) return;
  if (render->colour.alpha != 0) V3dColor(render->colour);
  // Sent with and without material: lighting must not read a normal left
  // over from whatever was drawn before.
  V3dNormal(render->normal.x, render->normal.y, render->normal.z);
  const SurfaceRenderStruct head = MaterialHead(*render);
  ForEachPolygonRecord(render->stream, [&](const PolygonRecord& record) {
    StartPrimitive(record.kind);
    EmitVertices(*render, head, record.first, record.points);
    V3dEndRender();
  });
}

void EmitFaceVertices(FaceRenderStruct* render, size_t first, int count) {
  // The count is tested before the cast, since a negative one would turn into a huge size_t.
  if (!render || count <= 0 || first + 2 * size_t(count) > render->stream.size()) return;
  EmitVertices(*render, MaterialHead(*render), first, count);
}

void EmitFaceVertex(FaceRenderStruct* render, XYZ point) {
  if (render) EmitVertex(*render, MaterialHead(*render), point);
}

void DrawPolygonStreamWire(FaceRenderStruct* render) {
  if (!render || render->stream.empty()) return;
  if (render->colour.alpha != 0) V3dColor(render->colour);
  ForEachPolygonRecord(render->stream, [&](const PolygonRecord& record) {
    const size_t first = record.first;
    if (record.kind == kPolygonTriangle) {
      WireLoop(*render, first, {0, 1, 2});
    } else if (record.kind == kPolygonStrip) {
      // A strip of five points gives three loops, starting at points 0, 1 and 2; inner edges are
      // drawn twice.
      for (int k = 0; k + 2 < record.points; ++k) WireLoop(*render, first, {k, k + 1, k + 2});
    } else if (record.kind == kPolygonQuad) {
      WireLoop(*render, first, {0, 1, 2, 3});
    } else {
      V3dStartRenderLineLoop();
      for (int k = 0; k < record.points; ++k) WireVertex(*render, render->stream, first, k);
      V3dEndRender();
    }
  });
}

FaceSet* BuildFaceSetFromPolygonStream(std::span<const float> stream) {
  std::vector<XYZ> points;
  std::vector<int32_t> index;
  ForEachPolygonRecord(stream, [&](const PolygonRecord& record) { CollectTriangles(record, stream, points, index); });
  auto* faces = new FaceSet(nullptr, nullptr);
  if (!points.empty()) {
    faces->points = NewXYZStream(int(points.size()));
    faces->index = NewIntegerStream(int(index.size()));
    if (faces->points)
      for (size_t k = 0; k < points.size(); ++k) (*faces->points)[int(k)] = points[k];
    if (faces->index)
      for (size_t k = 0; k < index.size(); ++k) (*faces->index)[int(k)] = index[k];
    // Called after both streams are filled, so that the script side is written from the finished
    // mesh.
    faces->WriteScriptArrays();
  }
  faces->Initialize();
  return faces;
}
