// Point sets: the distinct points of a surface's drawn range, the sources a
// set takes its points from and those it refuses, flipping, the box grown
// by the node, the copy a modifier bends, and the script classes.
#include "engine/3d/geometry/point_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/geometry/line_set.h"
#include "engine/3d/geometry/surface.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_matrix.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace {

using namespace face_set_test;
using face_set_test::Points;

class PointSets : public FaceSetWorld {
 protected:
  template <class T = PointSet>
  T* Make(const char* className, const char* name, NamedObject* parent = nullptr) {
    auto* made = dynamic_cast<T*>(context_.GetObjectClass(className)->NewObject(name, parent ? parent : world_));
    EXPECT_NE(made, nullptr) << className;
    return made;
  }
  // A surface under `parent` whose control grid is rows x columns of the
  // given points, row by row.
  static Surface* GridSurface(NamedObject* parent, int rows, int columns, const std::vector<XYZ>& points) {
    auto* surface = new Surface("grid", parent);
    surface->points = NewXYZMatrix(rows, columns, 0, 0);
    for (size_t k = 0; k < points.size(); ++k) surface->points->Points()[k] = points[k];
    surface->Initialize();
    return surface;
  }
  // Assigns the source as the script does and reports the change.
  static void AssignSource(PointGeometry* set, NamedObject* source) {
    if (set->source) set->source->SubRefObject(set);
    set->source = source;
    if (source) source->AddRefObject(set);
    set->WhenAttributeChanged(&set->source);
  }
};

// Row 0: (0,0,0) (1,0,0) (2,0,0); row 1: (0,1,0) (0,0,0) (2,1,0), its middle
// point a repeat of the first.
const std::vector<XYZ> kRepeatingGrid{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 0}, {2, 1, 0}};

TEST_F(PointSets, ASurfaceRangeGivesItsDistinctPointsRowByRow) {
  struct Case {
    const char* what;
    int startI, endI, startJ, endJ;
    std::vector<XYZ> expected;
  };
  const Case cases[] = {
      {"the whole grid, the repeat left out", 0, -1, 0, -1,
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}}},
      {"the second row", 1, 1, 0, -1, {{0, 1, 0}, {0, 0, 0}, {2, 1, 0}}},
      {"ends past the grid stand for the last row and column", 1, 9, 1, 9, {{0, 0, 0}, {2, 1, 0}}},
  };
  Surface* surface = GridSurface(world_, 2, 3, kRepeatingGrid);
  for (const Case& c : cases) {
    auto* dots = Make("PointSet", "dots");
    dots->colors = NewColorStream(1);
    surface->start_i = c.startI, surface->end_i = c.endI, surface->start_j = c.startJ, surface->end_j = c.endJ;
    dots->SetPointFromSurface(surface);
    EXPECT_EQ(Elements(dots->points), c.expected) << c.what;
    EXPECT_EQ(ElementCount(dots->colors), 1) << c.what << ": the colours stay";
  }
  auto* dots = Make("PointSet", "unchanged");
  dots->points = Points({{7, 7, 7}});
  surface->start_i = 5, surface->end_i = -1;
  dots->SetPointFromSurface(surface);
  EXPECT_EQ(Elements(dots->points), (std::vector<XYZ>{{7, 7, 7}})) << "an empty range changes nothing";
}

TEST_F(PointSets, SourcesGiveTheirPointsAndTheSetItselfOrItsChildAreRefused) {
  FaceSet* cube = NewCube(world_);
  auto* lines = Make<LineSet>("LineSet", "lines");
  lines->points = Points({{5, 5, 5}, {6, 6, 6}});
  auto* shape = Make<Shape3D>("Shape3D", "shape");
  shape->SetSurface(GridSurface(world_, 2, 3, kRepeatingGrid));
  auto* dots = Make("PointSet", "dots");
  dots->points = Points({{9, 9, 9}});
  dots->Initialize();
  auto* below = Make<FaceSet>("FaceSet", "below", dots);
  below->points = Points({{1, 1, 1}});
  below->Initialize();

  for (NamedObject* refused : std::initializer_list<NamedObject*>{dots, below}) {
    AssignSource(dots, refused);
    EXPECT_EQ(Elements(dots->points), (std::vector<XYZ>{{9, 9, 9}}));
    EXPECT_FALSE(dynamic_cast<NamedDrawingObject*>(refused)->draw_style & kDrawStyleHidden)
        << "a refused source is not hidden";
  }
  AssignSource(dots, cube);
  EXPECT_EQ(Elements(dots->points), Elements(cube->points));
  EXPECT_TRUE(cube->draw_style & kDrawStyleHidden);
  AssignSource(dots, lines);
  EXPECT_EQ(Elements(dots->points), (std::vector<XYZ>{{5, 5, 5}, {6, 6, 6}}));
  AssignSource(dots, shape);
  EXPECT_EQ(ElementCount(dots->points), 5) << "a shape gives its surface's distinct points";
  EXPECT_TRUE(dots->IsAttribute(shape));
  AssignSource(dots, world_);
  EXPECT_EQ(ElementCount(dots->points), 5) << "a world is no source";
  AssignSource(dots, nullptr);
}

TEST_F(PointSets, FlippingMirrorsThePointsAboutTheBoxMiddleOrAGivenPlane) {
  auto* dots = Make("PointSet", "dots");
  dots->points = Points({{0, 0, 0}, {4, 1, 0}});
  dots->center = XYZ{1, 0, 0};
  dots->Initialize();
  dots->Flip(kAxisX, kUnsetValue);
  EXPECT_EQ(Elements(dots->points), (std::vector<XYZ>{{4, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(dots->center, (XYZ{1, 0, 0})) << "about the middle the centre stays";
  dots->Flip(kAxisY, 2);
  EXPECT_EQ(Elements(dots->points), (std::vector<XYZ>{{4, 4, 0}, {0, 3, 0}}));
  EXPECT_EQ(dots->center, (XYZ{1, 4, 0})) << "about a plane the centre is mirrored too";
}

TEST_F(PointSets, TheBoxGrowsByTheNodeDrawnAtThePoints) {
  FaceSet* cube = NewCube(world_);
  auto* dots = Make("PointSet", "dots");
  dots->points = Points({{0, 0, 0}, {10, 0, 0}});
  dots->Initialize();
  XYZWHD box{};
  dots->BoundBoxBeforeTransform(box, 0);
  EXPECT_FLOAT_EQ(box.w, 10);
  EXPECT_FLOAT_EQ(box.h, 0);
  dots->node = cube;
  dots->WhenAttributeChanged(&dots->node);
  dots->BoundBoxBeforeTransform(box, 0);
  EXPECT_FLOAT_EQ(box.x, -0.5f);
  EXPECT_FLOAT_EQ(box.y, -0.5f);
  EXPECT_FLOAT_EQ(box.w, 11);
  EXPECT_FLOAT_EQ(box.h, 1);
  EXPECT_FLOAT_EQ(box.d, 1);
  dots->node = nullptr;
}

class Shift : public Modifier {
 public:
  Shift() : Modifier(0, nullptr, nullptr) {}
  using Modifier::Modify;
  void Modify(XYZStream* points) override {
    for (int k = 0; k < ElementCount(points); ++k) (*points)[k].x += 100;
  }
};

TEST_F(PointSets, AModifiedCopyTakesThePointsIndexAndCrossSection) {
  auto* lines = Make<LineSet>("LineSet", "lines");
  lines->points = Points({{0, 0, 0}, {1, 0, 0}});
  lines->index = Index({0, 1, -1});
  lines->size = 3;
  lines->Initialize();
  Shift shift;
  auto* holder = Make<Object3D>("Object3D", "holder");
  EXPECT_EQ(lines->CreateModified(nullptr, holder), nullptr);
  auto* copy = dynamic_cast<LineSet*>(lines->CreateModified(&shift, holder));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Elements(copy->points), (std::vector<XYZ>{{100, 0, 0}, {101, 0, 0}}));
  EXPECT_EQ(Entries(copy->index), (std::vector<int32_t>{0, 1, -1}));
  EXPECT_FLOAT_EQ(copy->size, 3);
  EXPECT_TRUE(copy->flags & kObjInternal);
  EXPECT_EQ(Elements(lines->points), (std::vector<XYZ>{{0, 0, 0}, {1, 0, 0}})) << "the original stays";
}

TEST_F(PointSets, TheClassesStandOnIndexedGeometryWithoutMotion) {
  for (const char* name : {"PointSet", "LineSet"}) {
    ObjType* cls = context_.GetObjectClass(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_EQ(cls->SuperClass(), context_.GetObjectClass("IndexedGeometry")) << name;
  }
  auto* dots = Make("PointSet", "dots");
  auto* lines = Make<LineSet>("LineSet", "lines");
  EXPECT_FLOAT_EQ(dots->size, 10);
  EXPECT_FLOAT_EQ(lines->size, 1);
  EXPECT_EQ(dots->IndexedType(), kIndexedPointSet);
  EXPECT_EQ(lines->IndexedType(), kIndexedLineSet);
}

}  // namespace
