// Primitive meshes: the points and triangles each kind makes, closed and
// turned outwards; the style bits; regeneration when a parameter changes;
// the face edits and point offsets; the sizes a script may not set; the
// conversion into a plain face set.
#include "engine/3d/geometry/primitive_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/geometry/grid_drawers.h"
#include "engine/3d/geometry/surface_render.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/geometry/primitive_face_test_support.h"

namespace {

using face_set_test::Entries;
using face_set_test::Near;
using namespace primitive_test;

class PrimitiveMeshes : public face_set_test::FaceSetWorld {
 protected:
  // The style is set before Initialize, so the first mesh is already made with it. Returns null
  // when the class is unknown or does not make a PrimitiveFace.
  PrimitiveFace* Started(const char* className, uint32_t faceStyle = 0) {
    PrimitiveFace* mesh = Make(context_, className, world_);
    if (!mesh) return nullptr;
    mesh->style = faceStyle;
    mesh->Initialize();
    return mesh;
  }
};

TEST_F(PrimitiveMeshes, EachKindMakesItsPointsAndTriangles) {
  struct Case {
    const char* kind;
    uint32_t style;
    int points;
    int triangles;
  };
  // The counts follow from the default sizes. A tube of 12 edges has an inner and an outer ring at
  // 2 heights, 48 points, and 24 triangles for each wall and each end. A cylinder cap of 12
  // corners fans into 10 triangles. A plane of 10 by 10 points has 81 cells of 2 triangles. The
  // torus has no ends, so the top and bottom bits change nothing.
  const Case cases[] = {
      {"Pyramid", 0, 5, 2 + 4},
      {"Pyramid", kFaceNoBottom, 5, 4},
      {"GeoTube", 0, 48, 96},
      {"GeoTube", kFaceNoTop | kFaceNoBottom, 48, 48},
      {"GeoTorus", 0, 160, 320},
      {"GeoTorus", kFaceNoTop | kFaceNoBottom, 160, 320},
      {"GeoCylinder", 0, 24, 10 + 10 + 24},
      {"GeoCylinder", kFaceNoTop, 24, 10 + 24},
      {"GeoBox", 0, 8, 12},
      {"GeoBox", kFaceNoBottom, 8, 10},
      {"GeoPlane", 0, 100, 162},
  };
  for (const Case& c : cases) {
    PrimitiveFace* mesh = Started(c.kind, c.style);
    ASSERT_NE(mesh, nullptr) << c.kind;
    EXPECT_EQ(ElementCount(mesh->GetPoints()), c.points) << c.kind << " style " << c.style;
    EXPECT_EQ(TriangleCount(mesh->GetIndex()), c.triangles) << c.kind << " style " << c.style;
  }
}

// The builder takes the bare polygon, while GetTriangleIndex reads an outline that repeats its
// first index and ends in -1. Both must give the same list, also for one or two corners and for
// repeated indices.
TEST_F(PrimitiveMeshes, PolygonsAreFannedAsTheFaceSetInitialisationFansThem) {
  const std::vector<std::vector<int32_t>> polygons = {
      {4, 3, 2, 1}, {0, 1, 2}, {7}, {2, 1}, {0, 1, 1, 0}, {0, 1, 0, 2, 3}, {5, 6, 7, 8, 9, 5}};
  for (const std::vector<int32_t>& polygon : polygons) {
    FaceListBuilder built(16);
    built.Polygon(polygon);
    // Release hands the stream over to the test, which frees it together with the other two below.
    IntegerStream* made = built.Release();
    std::vector<int32_t> closed = polygon;
    closed.push_back(polygon[0]);
    closed.push_back(-1);
    IntegerStream* given = face_set_test::Index(closed);
    IntegerStream* fanned = GetTriangleIndex(given);
    EXPECT_EQ(Entries(made), Entries(fanned)) << ::testing::PrintToString(polygon);
    for (IntegerStream* s : {made, given, fanned}) MemFree(s);
  }
}

TEST_F(PrimitiveMeshes, ClosedKindsTurnEveryFaceOutwardsAndTheTorusInwards) {
  struct Case {
    const char* kind;
    int level;
    bool outwards;
  };
  const Case cases[] = {{"Pyramid", 0, true}, {"GeoTube", 0, true}, {"GeoCylinder", 0, true},
                        {"GeoBox", 1, true},  {"GeoBox", 2, true},  {"GeoBox", 3, true},
                        {"GeoBox", 4, true},  {"GeoTorus", 0, false}};
  for (const Case& c : cases) {
    PrimitiveFace* mesh = Make(context_, c.kind, world_);
    ASSERT_NE(mesh, nullptr);
    // Level 0 in the table means that the kind keeps its default.
    if (c.level) SetAttribute(mesh, "level", Int(c.level));
    mesh->Initialize();
    const Closure closure = CloseOf(mesh->GetPoints(), mesh->GetIndex());
    EXPECT_TRUE(closure.closed) << c.kind << " level " << c.level;
    // The sign of the enclosed volume tells the direction: it is positive when the faces turn
    // outwards, so the torus must not come out above 0. This is meaningful because the mesh is
    // closed.
    EXPECT_EQ(closure.volume > 0, c.outwards) << c.kind << " level " << c.level << ": " << closure.volume;
  }
}

TEST_F(PrimitiveMeshes, AGeoBoxOfLevelTwoHas26PointsAndItsBottomStartsAtTheRingsFirstCorner) {
  auto* box = Make<GeoBox>(context_, "GeoBox", world_);
  SetAttribute(box, "level", Int(2));
  box->Initialize();
  // Three rings of 8 points make 24, and the middles of the bottom and the top follow as 24 and
  // 25. Sixteen side quads and four on each end are 24 quads, or 48 triangles.
  EXPECT_EQ(ElementCount(box->GetPoints()), 26);
  EXPECT_EQ(TriangleCount(box->GetIndex()), 48);
  EXPECT_TRUE(Near((*box->GetPoints())[24], XYZ{0, -5, 0}));
  EXPECT_TRUE(Near((*box->GetPoints())[25], XYZ{0, 5, 0}));
  // Sixteen side quads, then the bottom's (0, 7, 24, 1), (7, 6, 5, 24), ...
  const std::vector<int32_t> index = Entries(box->GetIndex());
  // A quad takes 8 entries, two triangles of three indices and a -1 each, so the bottom starts at
  // entry 128 and this reads its first two quads.
  const std::vector<int32_t> bottom(index.begin() + 16 * 8, index.begin() + 18 * 8);
  EXPECT_EQ(bottom, (std::vector<int32_t>{0, 7, 24, -1, 0, 24, 1, -1, 7, 6, 5, -1, 7, 5, 24, -1}));
}

TEST_F(PrimitiveMeshes, APyramidStandsOnItsBaseWithTheApexAbove) {
  PrimitiveFace* pyramid = Started("Pyramid");
  const XYZStream* p = pyramid->GetPoints();
  EXPECT_TRUE(Near((*p)[0], XYZ{0, 5, 0}));
  EXPECT_TRUE(Near((*p)[1], XYZ{0, -5, 5}));
  EXPECT_TRUE(Near((*p)[2], XYZ{5, -5, 0}));
  // The base is fanned from its last corner backwards, so it faces down; the sides run from the
  // apex 0 along the ring, and the last one wraps from 4 to 1.
  EXPECT_EQ(Entries(pyramid->GetIndex()), (std::vector<int32_t>{4, 3, 2, -1, 4, 2, 1, -1, 0, 1, 2, -1, 0, 2, 3, -1,
                                                                0, 3, 4, -1, 0, 4, 1, -1}));
}

TEST_F(PrimitiveMeshes, AGeoPlaneKeepsAtLeastTwoRowsAndColumns) {
  auto* plane = Make<GeoPlane>(context_, "GeoPlane", world_);
  plane->Initialize();
  SetAttribute(plane, "i_num", Int(1));
  SetAttribute(plane, "j_num", Int(3));
  // The 1 is raised to 2 rather than refused. With 3 columns that leaves 2 * 3 = 6 points and one
  // row of 2 cells, 4 triangles.
  EXPECT_EQ(plane->i_num, 2);
  const XYZStream* p = plane->GetPoints();
  ASSERT_EQ(ElementCount(p), 6);
  EXPECT_TRUE(Near((*p)[0], XYZ{-5, -5, 0}));
  EXPECT_TRUE(Near((*p)[5], XYZ{5, 5, 0}));
  EXPECT_EQ(TriangleCount(plane->GetIndex()), 4);
}

TEST_F(PrimitiveMeshes, AHexagonalPlaneShiftsItsEvenRowsHalfAStep) {
  auto* plane = Make<GeoPlane>(context_, "GeoPlane", world_);
  plane->ix_style = kIndexHexagon;
  plane->i_num = 2;
  plane->j_num = 4;
  // Four columns leave 3 gaps, so a width of 3 makes the step e exactly 1. Row 0 sits half a step
  // before row 1: column 1 is at -1 in the first and at -0.5 in the second.
  plane->x_size = 3;
  plane->Initialize();
  const XYZStream* p = plane->GetPoints();
  ASSERT_EQ(ElementCount(p), 8);
  EXPECT_FLOAT_EQ((*p)[1].x, -1.0f);  // -1.5 + e / 2, e = 1
  EXPECT_FLOAT_EQ((*p)[5].x, -0.5f);  // -1.5 + e
  EXPECT_FLOAT_EQ((*p)[3].x, 1.0f);   // -1.5 + (4 - 1.5) e
  EXPECT_EQ(TriangleCount(plane->GetIndex()), 6);
  EXPECT_EQ(plane->DefaultWrapMode(), 7);
}

TEST_F(PrimitiveMeshes, AChangedParameterRegeneratesOnceStarted) {
  PrimitiveFace* pyramid = Started("Pyramid");
  ASSERT_EQ(ElementCount(pyramid->GetPoints()), 5);
  SetAttribute(pyramid, "edges", Int(6));
  // The points are the apex and one for each edge, 1 + 6. The apex stands at half the height, so h
  // = 2 puts it at y 1.
  EXPECT_EQ(ElementCount(pyramid->GetPoints()), 7);
  SetAttribute(pyramid, "h", Float(2));
  EXPECT_FLOAT_EQ((*pyramid->GetPoints())[0].y, 1.0f);
  auto* tube = Make<GeoTube>(context_, "GeoTube", world_);
  // The direct write goes past the check that a script's assignment meets. The mesh must still get
  // two heights, and the field itself must hold 2 afterwards.
  tube->height_step = 1;
  tube->Initialize();
  EXPECT_EQ(ElementCount(tube->GetPoints()), 48);
  EXPECT_EQ(tube->height_step, 2);
}

TEST_F(PrimitiveMeshes, DeletedFacesGoInAnyTurnAndAddedFacesFollow) {
  PrimitiveFace* box = Make(context_, "GeoBox", world_);
  box->Initialize();
  // The first side (0, 1, 5, 4) is the triangles (0, 1, 5) and (0, 5, 4).
  box->del_index = IntegersBlock({5, 1, 0, -1, 9, 9, 9, -1});
  box->add_index = IntegersBlock({0, 1, 2, -1});
  // The notification comes after both lists are stored, so one regeneration applies both. The 12
  // triangles lose one and gain one; (9, 9, 9) matches no face and has no effect.
  box->WhenAttributeChanged(&box->del_index);
  const std::vector<int32_t> index = Entries(box->GetIndex());
  ASSERT_EQ(TriangleCount(box->GetIndex()), 12);
  EXPECT_EQ(std::vector<int32_t>(index.begin(), index.begin() + 4), (std::vector<int32_t>{0, 5, 4, -1}));
  EXPECT_EQ(std::vector<int32_t>(index.end() - 4, index.end()), (std::vector<int32_t>{0, 1, 2, -1}));
}

TEST_F(PrimitiveMeshes, FaceMatchingFollowsTheNeighboursOfTheDeletedFace) {
  struct Case {
    std::vector<int32_t> deleted, face;
    bool matches;
  };
  // Neither the starting corner nor the direction matters, an empty list matches nothing, and the
  // number of corners must agree. For four corners (0, 2, 1, 3) also matches (0, 1, 2, 3), so this
  // is looser than comparing the two outlines as cycles.
  const Case cases[] = {
      {{0, 1, 2}, {2, 0, 1}, true},     {{2, 1, 0}, {0, 1, 2}, true},       {{0, 1, 3}, {0, 1, 2}, false},
      {{}, {0, 1, 2}, false},           {{0, 1, 2, 3}, {0, 1, 2, 3}, true}, {{0, 2, 1, 3}, {0, 1, 2, 3}, true},
      {{0, 1, 2}, {1, 3, 0, 2}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FaceMatches(c.deleted, c.face), c.matches) << ::testing::PrintToString(c.deleted);
  // Compacting drops the leading -1, reduces the doubled 1 to one entry and the run of -1 to a
  // single end mark. The result is a separate stream, so both are freed.
  IntegerStream* list = face_set_test::Index({-1, 0, 1, 1, 2, -1, -1, -1, 3, 4, 5, -1});
  IntegerStream* compact = CompactIndexList(list);
  EXPECT_EQ(Entries(compact), (std::vector<int32_t>{0, 1, 2, -1, 3, 4, 5, -1}));
  MemFree(list);
  MemFree(compact);
}

TEST_F(PrimitiveMeshes, EditOffsetsMoveThePointsOnlyWhenThereIsOnePerPoint) {
  PrimitiveFace* pyramid = Make(context_, "Pyramid", world_);
  // Five offsets for five points: the apex moves from y 5 to 6.
  pyramid->edit_mesh = PointsBlock({{0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  pyramid->Initialize();
  EXPECT_FLOAT_EQ((*pyramid->GetPoints())[0].y, 6.0f);
  // A plain assignment to the field does not release the old block, so it is freed before the
  // pointer is replaced. One offset for five points is then ignored, and the apex is back at 5
  // because the mesh is made afresh, not moved again.
  MemFree(pyramid->edit_mesh);
  pyramid->edit_mesh = PointsBlock({{0, 1, 0}});
  pyramid->WhenAttributeChanged(&pyramid->edit_mesh);
  EXPECT_FLOAT_EQ((*pyramid->GetPoints())[0].y, 5.0f);
}

TEST_F(PrimitiveMeshes, SizesAboveTheLimitsAreRefused) {
  struct Case {
    const char* kind;
    const char* field;
    int32_t value;
    int32_t kept;
  };
  // Apart from the sphere, the upper limits agree with a ceiling of 10,000,000 points, itself
  // allowed. A box of level 1290 has 6 * 1290 * 1290 + 2 = 9,984,602, and level 1291 passes the
  // ceiling; a tube of 2,500,001 edges would have 4 points for each, 10,000,004. A refused value
  // leaves the field as it was.
  const Case cases[] = {
      {"GeoBox", "level", 0, 1},
      {"GeoBox", "level", 1291, 1},
      {"GeoBox", "level", 1290, 1290},
      {"Pyramid", "edges", 10'000'000, 4},
      {"Pyramid", "edges", 9'999'999, 9'999'999},
      {"GeoTube", "edges", 2'500'001, 12},
      {"GeoTube", "height_step", 416'667, 2},
      {"GeoTorus", "section_edges", 500'001, 8},
      {"GeoCylinder", "height_step", 1, 2},
      {"GeoCylinder", "edges", 5'000'001, 12},
      {"GeoPlane", "i_num", 1'000'001, 10},
      {"GeoPlane", "j_num", 1'000'000, 1'000'000},
      {"GeoSphere", "level", 100000, -1},
      {"GeoSphere", "level", 201, -1},
      {"GeoSphere", "level", 200, 200},
  };
  for (const Case& c : cases) {
    PrimitiveFace* mesh = Make(context_, c.kind, world_);
    ASSERT_NE(mesh, nullptr);
    // The mesh is not initialised and its points are not read, so the largest accepted sizes are
    // stored without the test asking for a mesh of that size.
    SetAttribute(mesh, c.field, Int(c.value));
    TaggedValue now;
    // Reading through the class member lets one line check fields of different kinds by name.
    dynamic_cast<ObjFrozenName*>(mesh->MyClass()->SearchMember(c.field))->GetValue(mesh, now);
    EXPECT_EQ(now.value.i, c.kept) << c.kind << "." << c.field << " = " << c.value;
  }
}

TEST_F(PrimitiveMeshes, AConversionGivesAPlainFaceSetWithTheMeshAndThePlacement) {
  PrimitiveFace* cylinder = Make(context_, "GeoCylinder", world_, "can");
  cylinder->center = XYZ{1, 2, 3};
  cylinder->Initialize();
  FaceSet* plain = cylinder->ToFaceSet(false, world_, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->IndexedType(), 0x10000u);
  EXPECT_STREQ(plain->Name(), "can");
  EXPECT_TRUE(Near(plain->center, XYZ{1, 2, 3}));
  EXPECT_EQ(face_set_test::Elements(plain->points).size(), 24u);
  // The plain set must carry the cylinder's generated triangles entry by entry, in the same order,
  // not merely the same number of them.
  EXPECT_EQ(Entries(plain->index), Entries(cylinder->GetIndex()));
}

}  // namespace
