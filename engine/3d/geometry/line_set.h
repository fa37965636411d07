// Line sets (script class "LineSet"): points joined into polylines.
//
// The `index` lists point numbers; each pair of consecutive entries is a
// segment and a negative entry ends a polyline. Without an index all points
// in order make one polyline. The lines are drawn as OpenGL lines of `size`
// pixels or, with a `cross_section` outline, as a tube swept along every
// segment: a unit prism along +z built once from the outline, stretched,
// turned and moved onto each segment. A `node` may be drawn at every point.
//
// A line set takes its lines from a source: a surface shape's drawn range
// becomes a wire grid of its rows and columns, a path object's outline its
// strokes, a face set's faces open polylines.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/geometry/point_set.h"

class Outline;
struct SurfaceRenderStruct;

class LineSet : public PointGeometry {
 public:
  LineSet(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void ReadScriptArrays() override;
  void WriteScriptArrays() override;

  using NamedDrawingObject::DrawSelf;
  // ---- Scene node
  void DrawSelf(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack) override;
  Object3D* CreateModified(Modifier* modifier, Object3D* owner) override;
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& depth, XYZ& position,
                               XYZ& normal, XY& texcoord, bool detail) override;
  uint32_t IndexedType() override { return kIndexedLineSet; }

  // ---- Lines
  // The distinct points of the surface's drawn range of n rows and m
  // columns, joined as a wire grid: every row, then every column, each a
  // polyline. An empty range changes nothing.
  void SetLineFromSurface(Surface* surface);
  // The strokes of the outline (each member of a group in turn), each a
  // polyline through its draw points; no points and no index without any.
  void SetLineFromOutline(Outline* outline);
  // A surface shape gives its surface, a path object its outline, a face
  // set its points and faces.
  bool TakeLinesFromSource(NamedObject* from);
  bool TakeFromSource(NamedObject* from) override { return TakeLinesFromSource(from); }
  // Sets the index from a list and writes it back to the script field.
  void ReplaceIndex(const std::vector<int32_t>& list);

  // ---- Drawing (line_set_draw.cpp)
  void DrawLines(const XYZStream& drawn);
  void DrawCrossSections(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack, const XYZStream& drawn);
  void DrawNodes(Model3D* world, DrawStyle drawStyle, ModifierStack3D* stack, const XYZStream& drawn);
  // The matrix that puts the unit tube on the segment from `start` (point
  // a) to `end` (point b); false for a segment shorter than 0.0001 in every
  // direction. With a colour grid in the record, its rows take the colours
  // of a and b.
  bool SegmentMatrix(XYZ start, XYZ end, int32_t a, int32_t b, int32_t profilePoints, SurfaceRenderStruct& render,
                     Matrix4& out);
  // The tube built from the cross section, or null.
  Surface* TubeSurface() { return tube_; }

  IntegerStream* index = nullptr;  // owned
  void* indexField = nullptr;      // the script's "index"
  NamedObject* cross_section = nullptr;  // an Outline, referenced

 private:
  // The colour of point k for tubes and nodes: the shaded colours when
  // there are, else the own, through the colour index.
  RGBA LineColor(int32_t k);
  // Builds the tube from the cross section's m profile points (m >= 2).
  Surface* MakeTube(int32_t profilePoints);
  void DropTube();

  Surface* tube_ = nullptr;  // owned child, not saved
  static constexpr double kTubeCreaseAngle = 3.141592653589793;
};
