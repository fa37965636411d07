// Line sets: the wire grid of a surface's drawn range, the strokes of an
// outline, the sources a set takes its lines from, the matrix that lays the
// unit tube on a segment, and picking points, polylines and the node.
#include "engine/3d/geometry/line_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/geometry/hit_settings.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_matrix.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace {

using namespace face_set_test;
using face_set_test::Points;

// A node of a path kind that holds an outline as its shape.
class PathNode : public Object3D {
 public:
  PathNode(unsigned long classId, NamedObject* parent, Outline* shape)
      : Object3D(classId, "path", parent), shape_(shape) {}
  uint32_t ObjTag3D() override { return kTag3DPathObject; }
  Outline* PathOutline() override { return shape_; }

 private:
  Outline* shape_;
};

class LineSets : public FaceSetWorld {
 protected:
  LineSet* NewLines(const char* name = "lines") {
    auto* lines = dynamic_cast<LineSet*>(context_.GetObjectClass("LineSet")->NewObject(name, world_));
    EXPECT_NE(lines, nullptr);
    return lines;
  }
  // An initialised line set of the points and index (none for null).
  LineSet* NewLines(std::vector<XYZ> points, IntegerStream* index) {
    LineSet* lines = NewLines();
    lines->points = Points(points);
    lines->index = index;
    lines->WriteScriptArrays();
    lines->Initialize();
    return lines;
  }
  static Outline* Stroke(NamedObject* parent, std::vector<XYZ> points) {
    auto* line = new OutlineCurveLine(nullptr, parent);
    line->SetControlPoints(points);
    line->Initialize();
    return line;
  }
  PickStruct& Record() { return context_.pickInfo; }
  bool PickAt(LineSet* lines, XY point) {
    Record().ClearPickInfo();
    float depth = kNoPick;
    XYZ position{}, normal{};
    XY texcoord{};
    return lines->PickSelf(point, nullptr, 0, depth, position, normal, texcoord, false) == lines;
  }
};

TEST_F(LineSets, ASurfaceBecomesAWireGridOfItsRowsAndColumns) {
  auto* surface = new Surface("grid", world_);
  surface->i_num = surface->j_num = 3;
  surface->Initialize();
  LineSet* lines = NewLines();
  lines->SetLineFromSurface(surface);
  EXPECT_EQ(ElementCount(lines->points), 9);
  EXPECT_EQ(Entries(lines->index), (std::vector<int32_t>{0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1,
                                                          0, 3, 6, -1, 1, 4, 7, -1, 2, 5, 8, -1}));
  // A repeated point keeps the number of its first place.
  auto* repeating = new Surface("repeating", world_);
  repeating->points = NewXYZMatrix(2, 2, 0, 0);
  const XYZ grid[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}};
  std::copy(std::begin(grid), std::end(grid), repeating->points->Points());
  repeating->Initialize();
  lines->SetLineFromSurface(repeating);
  EXPECT_EQ(Elements(lines->points), (std::vector<XYZ>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  EXPECT_EQ(Entries(lines->index), (std::vector<int32_t>{0, 1, -1, 0, 2, -1, 0, 0, -1, 1, 2, -1}));
}

TEST_F(LineSets, EachStrokeOfAnOutlineBecomesAPolyline) {
  auto* group = new OutlineGroup("strokes", world_);
  Stroke(group, {{0, 0, 0}, {1, 0, 0}});
  Stroke(group, {{5, 5, 0}, {6, 5, 0}, {6, 6, 0}});
  group->Initialize();
  LineSet* lines = NewLines();
  lines->SetLineFromOutline(group);
  EXPECT_EQ(Elements(lines->points), (std::vector<XYZ>{{0, 0, 0}, {1, 0, 0}, {5, 5, 0}, {6, 5, 0}, {6, 6, 0}}));
  EXPECT_EQ(Entries(lines->index), (std::vector<int32_t>{0, 1, -1, 2, 3, 4, -1}));
  auto* empty = new OutlineGroup("empty", world_);
  empty->Initialize();
  lines->SetLineFromOutline(empty);
  EXPECT_EQ(lines->points, nullptr);
  EXPECT_EQ(lines->index, nullptr);
}

TEST_F(LineSets, SourcesGiveTheirLinesAndOthersAreRefused) {
  LineSet* lines = NewLines({{9, 9, 9}}, nullptr);
  FaceSet* triangle = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}));
  EXPECT_TRUE(lines->TakeLinesFromSource(triangle));
  EXPECT_EQ(Elements(lines->points), Elements(triangle->points));
  EXPECT_EQ(Entries(lines->index), (std::vector<int32_t>{0, 1, 2, -1})) << "a face is an open polyline";

  Outline* stroke = Stroke(world_, {{0, 0, 0}, {2, 0, 0}});
  const unsigned long nodeClass = context_.GetObjectClass("Object3D")->ClassID();
  auto* path = new PathNode(nodeClass, world_, stroke);
  EXPECT_TRUE(lines->TakeLinesFromSource(path));
  EXPECT_EQ(Elements(lines->points), (std::vector<XYZ>{{0, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(Entries(lines->index), (std::vector<int32_t>{0, 1, -1}));
  auto* shapeless = new PathNode(nodeClass, world_, nullptr);
  auto* shape = context_.GetObjectClass("Shape3D")->NewObject("shape", world_);
  auto* own = NewFaceSet(lines, Points({{3, 3, 3}}), nullptr, "own");
  for (NamedObject* refused : std::initializer_list<NamedObject*>{lines, own, shapeless, shape, world_})
    EXPECT_FALSE(lines->TakeLinesFromSource(refused)) << refused->Name();
  EXPECT_EQ(Elements(lines->points), (std::vector<XYZ>{{0, 0, 0}, {2, 0, 0}})) << "refused sources change nothing";
}

bool SegmentOf(LineSet& lines, XYZ start, XYZ end, Matrix4& m) {
  SurfaceRenderStruct render;
  InitSurfaceRenderStruct(&render);
  return lines.SegmentMatrix(start, end, 0, 1, 4, render, m);
}

TEST_F(LineSets, TheUnitTubeIsStretchedTurnedAndMovedOntoTheSegment) {
  struct Case {
    const char* what;
    XYZ start, end;
    XYZ side;  // where the profile point (1, 0) of the start ring goes
  };
  const Case cases[] = {
      {"along +z", {1, 2, 3}, {1, 2, 7}, {2, 2, 3}},
      {"along -z, a half turn about y", {0, 0, 5}, {0, 0, 1}, {-1, 0, 5}},
      {"along +x", {1, 0, 0}, {4, 0, 0}, {1, 0, -1}},
      {"slanted", {0, 0, 0}, {3, 4, 0}, {0, 0, 0}},
  };
  LineSet* lines = NewLines({{0, 0, 0}}, nullptr);
  for (const Case& c : cases) {
    Matrix4 m{};
    ASSERT_TRUE(SegmentOf(*lines, c.start, c.end, m)) << c.what;
    EXPECT_TRUE(Near(Mapped(m, XYZ{0, 0, 0}), c.start)) << c.what;
    EXPECT_TRUE(Near(Mapped(m, XYZ{0, 0, 1}), c.end)) << c.what;
    EXPECT_TRUE((c.side == XYZ{0, 0, 0}) || Near(Mapped(m, XYZ{1, 0, 0}), c.side)) << c.what;
  }
  Matrix4 m{};
  EXPECT_FALSE(SegmentOf(*lines, XYZ{1, 1, 1}, XYZ{1.00005f, 1, 1}, m))
      << "a segment shorter than 0.0001 every way is skipped";
}

TEST_F(LineSets, TheRingsOfATubeTakeTheColoursOfTheSegmentEnds) {
  LineSet* lines = NewLines({{0, 0, 0}, {1, 0, 0}}, nullptr);
  lines->colors = NewColorStream(2);
  (*lines->colors)[0] = RGBA{255, 0, 0, 255};
  (*lines->colors)[1] = RGBA{0, 0, 255, 255};
  SurfaceRenderStruct render;
  InitSurfaceRenderStruct(&render);
  OwnedBlock<ColorMatrix> rings(NewColorMatrix(2, 3));
  render.colors = rings.get();
  Matrix4 m{};
  ASSERT_TRUE(lines->SegmentMatrix(XYZ{0, 0, 0}, XYZ{1, 0, 0}, 1, 0, 3, render, m));
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(rings->Colors()[j], (RGBA{0, 0, 255, 255}));
    EXPECT_EQ(rings->Colors()[3 + j], (RGBA{255, 0, 0, 255}));
  }
}

TEST_F(LineSets, PickingFollowsThePolylinesOfTheIndexOnly) {
  HitToleranceScope tolerance(0.5f);
  const std::vector<XYZ> corners{{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 20, 1}};
  LineSet* indexed = NewLines(corners, Index({0, 1, 2, -1, 3, 4}));
  struct Case {
    const char* what;
    XY point;
    unsigned long kind;  // 0: no hit
    std::vector<int> indices;
  };
  const Case cases[] = {
      {"on the first edge", {5, 0.2f}, kPickFlagEdge, {0, 1}},
      {"on a point", {10, 10}, kPickFlagNode, {2}},
      {"on the second polyline", {0.3f, 15}, kPickFlagEdge, {3, 4}},
      {"between the polylines", {5, 10}, 0, {}},
      {"outside the box", {30, 30}, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickAt(indexed, c.point), c.kind != 0) << c.what;
    EXPECT_EQ(Record().hitKind, c.kind) << c.what;
    if (c.kind == 0) continue;
    EXPECT_EQ(Record().hitIndices, c.indices) << c.what;
    EXPECT_FLOAT_EQ(Record().depth, 1) << c.what;
  }
  LineSet* chain = NewLines(corners, nullptr);
  EXPECT_TRUE(PickAt(chain, XY{5, 10})) << "without an index all points make one polyline";
  EXPECT_EQ(Record().hitIndices, (std::vector<int>{2, 3}));
}

TEST_F(LineSets, TheNodeAtEveryPointIsPickedWhereTheLinesAreNot) {
  HitToleranceScope tolerance(0.1f);
  FaceSet* cube = NewCube(world_);
  LineSet* lines = NewLines({{20, 0, 0}, {30, 0, 0}}, nullptr);
  EXPECT_FALSE(PickAt(lines, XY{30.5f, 0.5f}));
  lines->node = cube;
  lines->WhenAttributeChanged(&lines->node);
  EXPECT_TRUE(PickAt(lines, XY{30.5f, 0.5f})) << "the cube drawn at (30, 0, 0)";
  EXPECT_FALSE(PickAt(lines, XY{25, 0.5f}));
  EXPECT_EQ(cube->center, (XYZ{0, 0, 0})) << "the node itself does not move";
  EXPECT_EQ(ChildrenOf(lines).size(), 0u) << "the copy picked is gone";
  lines->node = nullptr;
}

}  // namespace
