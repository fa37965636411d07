// The polygon stream of a flat face and its drawing record.
//
// A polygon stream is the tessellation of a 2D outline (Outline::
// GetTriangleStrips): records of floats, each opened by its kind number,
// ended by 0.0. Kind 1.0 is one triangle (x0, y0, x1, y1, x2, y2); kind 3.0
// a triangle strip (n, then n/2 points); kind 5.0 a quad (8 floats); kind 7.0
// a quad strip (n, then n/2 points). Points are 2D and lifted to (x, y, 0).
// Outlines deliver only kinds 1.0 and 3.0; the quads are drawn but neither
// converted nor measured.
//
// The face drawing record shares the head of the surface record; the
// polygon faces and the extrusions fill it and hand it to the drawing.
//
// Main thread, inside a World3D drawing pass with its context current.
#pragma once

#include <cstddef>
#include <span>

#include "engine/3d/geometry/surface_render.h"
#include "engine/core/geo_types.h"

class FaceSet;
class Object3D;

// Record kinds of a polygon stream.
constexpr float kPolygonEnd = 0.0f;
constexpr float kPolygonTriangle = 1.0f;
constexpr float kPolygonStrip = 3.0f;
constexpr float kPolygonQuad = 5.0f;
constexpr float kPolygonQuadStrip = 7.0f;

// One record as the readers see it: its kind, the index of its first
// coordinate in the stream and its number of points.
struct PolygonRecord {
  float kind = kPolygonEnd;
  size_t first = 0;
  int points = 0;
};

// Calls visit(record) for every record in order. The walk ends at the end
// mark, at a kind it does not know, and at a record that would run past the
// stream's end or holds a count that is no number: a damaged stream draws
// and converts what lies before the damage.
template <class Visit>
void ForEachPolygonRecord(std::span<const float> stream, Visit&& visit);

struct FaceRenderStruct : SurfaceRenderBase {
  XYZ normal{0, 0, 1};  // sent before the primitives
  RGBA colour{0, 0, 0, 0};  // sent before the primitives when its alpha is not 0
  // The outline's bounds: the frame of the texture coordinates.
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  std::span<const float> stream;       // not owned
  const Matrix4* matrix = nullptr;     // applied to every point first; not owned
  Object3D* owner = nullptr;
};

// The head's defaults, no stream, no matrix, no owner and a colour that is
// not sent.
FaceRenderStruct* InitFaceRenderStruct(FaceRenderStruct* render);

// The stream shaded: one primitive per record.
void DrawPolygonStream(FaceRenderStruct* render);
// The points of one record from `first` (its first coordinate): each
// through the record's matrix, the pass's space modifiers and then
// EmitFaceVertex.
void EmitFaceVertices(FaceRenderStruct* render, size_t first, int count);
// The texture coordinates of the point (from the bounds, through the
// material) and the point itself.
void EmitFaceVertex(FaceRenderStruct* render, XYZ point);
// One pass of the material at `weight`, blended as the surfaces' passes are.
void DrawPolygonStreamBlended(FaceRenderStruct* render, float weight, bool additive);
// The material's passes over the stream; the stream plainly without one.
void DrawPolygonStreamShaded(FaceRenderStruct* render);
// Line loops: one per triangle, one per triangle of a strip, one per quad
// and one through all points of a quad strip; no texture coordinates and
// no modifiers of the pass.
void DrawPolygonStreamWire(FaceRenderStruct* render);

// A new unnamed face set without owner holding the triangles of the
// stream, initialised; the caller owns it. An empty stream leaves its
// points and index unset.
FaceSet* BuildFaceSetFromPolygonStream(std::span<const float> stream);

// ---- Implementation of the walk

template <class Visit>
void ForEachPolygonRecord(std::span<const float> stream, Visit&& visit) {
  size_t at = 0;
  while (at < stream.size()) {
    const float kind = stream[at];
    size_t coordinates = 0;
    size_t head = 1;
    if (kind == kPolygonTriangle) {
      coordinates = 6;
    } else if (kind == kPolygonQuad) {
      coordinates = 8;
    } else if (kind == kPolygonStrip || kind == kPolygonQuadStrip) {
      if (at + 1 >= stream.size()) return;
      const float n = stream[at + 1];
      // The count is read as the points it holds, truncated.
      if (!(n >= 0) || n > float(stream.size())) return;
      coordinates = 2 * size_t(n * 0.5f);
      head = 2;
    } else {
      return;
    }
    if (coordinates > stream.size() - at - head) return;
    visit(PolygonRecord{kind, at + head, int(coordinates / 2)});
    at += head + coordinates;
  }
}
