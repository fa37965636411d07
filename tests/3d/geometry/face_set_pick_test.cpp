// Face-set picking, ray hits and heights: the element under a window point
// and what the pick record keeps of it, the nearest face along a ray (from
// outside and from within), the highest floor below a point, and the
// polygon arithmetic underneath.
#include "engine/3d/geometry/face_set_pick.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace {

using namespace face_set_test;
using face_set_test::Points;

// Checks picking, ray hits, heights and the polygon arithmetic on small shapes whose answers can
// be worked out by hand. The pick tests go through PickAt, which empties the context's pick record
// and then calls PickSelf; the answer comes back both in the record and in the fixture's fields,
// so a test reads them right after the pick, before the next one overwrites them. Picks look along
// z and the larger z is nearer, whereas heights are measured along y. The ray tests bring their
// own frame, and the polygon tests need no fixture.
class FaceSetPicks : public FaceSetWorld {
 protected:
  PickStruct& Record() { return context_.pickInfo; }
  // A fresh pick of the face set at the point, without a matrix.
  FaceSet* PickAt(FaceSet* faces, XY point) {
    // Both resets matter: a hit left in the record competes with the new pick by its depth, and so
    // would an old value in depth_. With no matrix, the depth that comes back is simply the z of
    // the hit.
    Record().ClearPickInfo();
    depth_ = kNoPick;
    return dynamic_cast<FaceSet*>(faces->PickSelf(point, nullptr, 0, depth_, position_, normal_, texcoord_, true));
  }

  float depth_ = kNoPick;
  XYZ position_{}, normal_{};
  XY texcoord_{};
};

// The square from (0, 0) to (2, 2) at height z, cut along its diagonal from
// (0, 0) to (2, 2) into two triangles.
FaceSet* Square(NamedObject* parent, float z, const char* name = "square") {
  return NewFaceSet(parent, Points({{0, 0, z}, {2, 0, z}, {2, 2, z}, {0, 2, z}}), Index({0, 1, 2, -1, 0, 2, 3, -1}),
                    name);
}

TEST_F(FaceSetPicks, TheElementUnderThePointGoesIntoTheRecord) {
  struct Case {
    const char* what;
    XY point;
    unsigned long kind;
    // Point numbers in the order the face's index lists them, so the order is checked too.
    std::vector<int> indices;
  };
  const Case cases[] = {
      {"inside the lower triangle", {1.5f, 0.5f}, 4, {0, 1, 2}},
      {"on the shared diagonal", {1, 1}, 2, {2, 0}},
      {"on a corner", {2, 0}, 1, {1}},
  };
  FaceSet* square = Square(world_, 5);
  for (const Case& c : cases) {
    ASSERT_EQ(PickAt(square, c.point), square) << c.what;
    EXPECT_EQ(Record().hitKind, c.kind) << c.what;
    EXPECT_EQ(Record().hitIndices, c.indices) << c.what;
    EXPECT_FLOAT_EQ(Record().depth, 5) << c.what;
    EXPECT_FLOAT_EQ(depth_, 5) << c.what;
  }
  // Picked again because the loop ended on the corner case, which left its own position and normal
  // in the fields.
  PickAt(square, XY{1.5f, 0.5f});
  EXPECT_TRUE(Near(position_, XYZ{1.5f, 0.5f, 5}));
  EXPECT_TRUE(Near(normal_, XYZ{0, 0, 1}));
}

TEST_F(FaceSetPicks, TheNearerOfTwoOverlappingFacesWins) {
  // Face 0 lies at z = 1, face 1 above it at z = 3 (nearer).
  FaceSet* faces = NewFaceSet(world_, Points({{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {0, 0, 3}, {2, 0, 3}, {0, 2, 3}}),
                              Index({0, 1, 2, -1, 3, 4, 5, -1}));
  ASSERT_EQ(PickAt(faces, XY{0.5f, 0.5f}), faces);
  // These are numbers of points, not places in the index: the second face occupies entries 4 to 6
  // but names points 3, 4 and 5.
  EXPECT_EQ(Record().hitIndices, (std::vector<int>{3, 4, 5}));
  EXPECT_FLOAT_EQ(depth_, 3);

  // A face set behind a hit already recorded is not picked and leaves the
  // record as it was.
  FaceSet* behind = Square(world_, 0, "behind");
  // A kind of 7 differs from the 1, 2 and 4 that picks in these tests write, so an overwritten
  // record would show. The local depth starts at kNoPick, so only the recorded depth of 2 can turn
  // away the square at z = 0.
  Record().hitKind = 7;
  Record().depth = 2;
  float depth = kNoPick;
  EXPECT_EQ(behind->PickSelf(XY{1.5f, 0.5f}, nullptr, 0, depth, position_, normal_, texcoord_, true), nullptr);
  EXPECT_EQ(Record().hitKind, 7u);
  EXPECT_FLOAT_EQ(Record().depth, 2);
}

TEST_F(FaceSetPicks, TheNodePickOfAGroupFindsTheNearerFaceSet) {
  auto* group = dynamic_cast<Object3D*>(context_.GetObjectClass("Group3D")->NewObject("group", world_));
  ASSERT_NE(group, nullptr);
  // The nearest child is the middle one of three, so neither the first nor the last hit would pass
  // for the right answer. The group hands back the face set that was hit, not itself.
  Square(group, 1, "low");
  FaceSet* high = Square(group, 4, "high");
  Square(group, 2, "middle");
  Record().ClearPickInfo();
  float value = kNoPick;
  EXPECT_EQ(group->Pick(XY{1.5f, 0.5f}, nullptr, 0, value, position_, normal_, texcoord_, true), high);
  EXPECT_FLOAT_EQ(value, 4);
  EXPECT_FLOAT_EQ(Record().depth, 4);
  EXPECT_EQ(Record().hitIndices, (std::vector<int>{0, 1, 2}));
}

TEST_F(FaceSetPicks, APointWithinTheToleranceIsPickedWhereNoFaceIs) {
  HitToleranceScope tolerance(0.5f);
  FaceSet* square = Square(world_, 0);
  // The point lies outside the square, 0.3 and 0.2 from corner (2, 2), a distance of about 0.36
  // and so within 0.5. The hit counts as one on the corner, kind 1, rather than on the face.
  ASSERT_EQ(PickAt(square, XY{2.3f, 2.2f}), square);
  EXPECT_EQ(Record().hitKind, 1u);
  EXPECT_EQ(Record().hitIndices, (std::vector<int>{2}));

  Record().ClearPickInfo();
  Record().hitKind = 4;
  float depth = kNoPick;
  EXPECT_EQ(square->PickSelf(XY{5, 5}, nullptr, 0, depth, position_, normal_, texcoord_, true), nullptr);
  EXPECT_EQ(Record().hitKind, 4u) << "a miss keeps the earlier kind";
}

TEST_F(FaceSetPicks, PlacementAndMatrixMoveTheFaces) {
  FaceSet* square = Square(world_, 0);
  square->center = XYZ{10, 0, 0};
  // The placement has to be announced after center is written directly. The square then covers x
  // from 10 to 12, so (1, 1) misses and 11.5 becomes 1.5 in its own space.
  square->PlacementChanged();
  EXPECT_EQ(PickAt(square, XY{1, 1}), nullptr);
  ASSERT_EQ(PickAt(square, XY{11.5f, 0.5f}), square);
  EXPECT_TRUE(Near(position_, XYZ{1.5f, 0.5f, 0})) << "the hit in the face set's own space";

  Matrix4 lift;
  translation_3d(0, 0, 4, lift);
  Record().ClearPickInfo();
  float depth = kNoPick;
  ASSERT_EQ(square->PickSelf(XY{11.5f, 0.5f}, &lift, 0, depth, position_, normal_, texcoord_, true), square);
  // The matrix acts on top of the placement: the point still has to be given at x = 11.5, and the
  // face at z = 0 is lifted to a depth of 4.
  EXPECT_FLOAT_EQ(depth, 4);
}

TEST_F(FaceSetPicks, AQuadrangleAssignedLaterIsPickedAsOne) {
  FaceSet* quad = Square(world_, 0);
  MemFree(quad->index);
  // Replaced after creation so that the face stays a quadrangle; set up with this index, the face
  // set would be split into triangles, and the hit would name three points instead of four.
  quad->index = Index({0, 1, 2, 3, -1});
  ASSERT_EQ(PickAt(quad, XY{1.5f, 1.5f}), quad);
  EXPECT_EQ(Record().hitKind, 4u);
  EXPECT_EQ(Record().hitIndices, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(Near(normal_, XYZ{0, 0, 1}));
  EXPECT_FLOAT_EQ(quad->GetFaceDepth(XY{1.5f, 1.5f}, nullptr, 1, 0, 4, 0), 0);
}

TEST_F(FaceSetPicks, FacesThatNameNoPointOrStayOpenAreNotTested) {
  // The first face names point 9 of four; the last one has no terminator.
  FaceSet* faces = Square(world_, 0);
  MemFree(faces->index);
  faces->index = Index({0, 1, 2, -1, 0, 2, 3});
  // (0.5, 1.5) lies above the diagonal, where only the second face could be hit, so the closed
  // first face can't answer in its place.
  EXPECT_EQ(PickAt(faces, XY{0.5f, 1.5f}), nullptr) << "the open face";
  MemFree(faces->index);
  faces->index = Index({0, 9, 2, -1});
  EXPECT_EQ(PickAt(faces, XY{1.5f, 0.5f}), nullptr);
  EXPECT_FALSE(faces->PickFace(XY{1.5f, 0.5f}, nullptr, 0, 3, position_, normal_, texcoord_, true));
  // The range runs to entry 40 of an index that holds four, so it has to be refused before the
  // entries are read. GetFaceDepth answers the same kind of range with kNoPick.
  EXPECT_FALSE(faces->PickFace(XY{1.5f, 0.5f}, nullptr, 2, 40, position_, normal_, texcoord_, true));
  EXPECT_EQ(faces->GetFaceDepth(XY{1, 1}, nullptr, 1, 0, 40, 0), kNoPick);
}

// The frame of a ray from `from` along -z (downward) or +z: the ray runs
// from the origin along +z.
struct RayFrame {
  Matrix4 m;
  RayFrame(XYZ from, bool downward) {
    Matrix4 move, turn;
    translation_3d(-from.x, -from.y, -from.z, move);
    rotation_y(downward ? 3.1415926f : 0, turn);
    // The move comes first, then the turn. For a ray from (0.5, 0.25, 10) downward, the point
    // (0.5, 0.25, 1) moves to (0, 0, -9) and turns to (0, 0, 9), nine units ahead. Turned first,
    // the offset would be applied along the wrong axes. The half turn also mirrors x, which
    // doesn't matter on the ray itself, where x is 0.
    array_multiplication_444(turn, move, m);
  }
};

TEST_F(FaceSetPicks, ARayHitsTheNearestFaceInFront) {
  FaceSet* cube = NewCube(world_);
  XYZ hit{}, normal{};
  XY unused{};
  float distance = 0;
  RayFrame fromAbove(XYZ{0.5f, 0.25f, 10}, true);
  ASSERT_TRUE(cube->GetRayHitPosition(&fromAbove.m, hit, normal, unused, distance));
  EXPECT_NEAR(distance, 9, 1e-4);
  // The hit is given in the cube's space, not in the ray's frame, where it would be (0, 0, 9).
  EXPECT_TRUE(Near(hit, XYZ{0.5f, 0.25f, 1}));
  EXPECT_TRUE(Near(normal, XYZ{0, 0, 1}));

  // From within, the top face is met from behind: its normal turns inward.
  RayFrame fromInside(XYZ{0.5f, 0.25f, 0.5f}, false);
  ASSERT_TRUE(cube->GetRayHitPosition(&fromInside.m, hit, normal, unused, distance));
  EXPECT_NEAR(distance, 0.5f, 1e-4);
  EXPECT_TRUE(Near(hit, XYZ{0.5f, 0.25f, 1}));
  EXPECT_TRUE(Near(normal, XYZ{0, 0, -1}));

  RayFrame beside(XYZ{5, 5, 10}, true);
  EXPECT_FALSE(cube->GetRayHitPosition(&beside.m, hit, normal, unused, distance));
  RayFrame pastIt(XYZ{0.5f, 0.5f, -3}, true);
  EXPECT_FALSE(cube->GetRayHitPosition(&pastIt.m, hit, normal, unused, distance)) << "the cube lies behind";
  FaceSet* empty = NewFaceSet(world_, nullptr, nullptr, "empty");
  EXPECT_FALSE(empty->GetRayHitPosition(&fromAbove.m, hit, normal, unused, distance));
}

TEST_F(FaceSetPicks, TheHighestFloorBelowThePointGivesTheHeight) {
  // Both floors in one face set: the higher one below the point wins.
  FaceSet* both = NewFaceSet(world_,
                             Points({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 3, 0}, {4, 3, 0}, {4, 3, 4},
                                     {0, 3, 4}}),
                             Index({0, 1, 2, 3, -1, 4, 5, 6, 7, -1}), "both");
  float height = 0;
  ASSERT_TRUE(both->GetHeight(XYZ{1, 5, 2}, height));
  EXPECT_FLOAT_EQ(height, 3);
  // From y = 2 the floor at 3 is overhead and doesn't count, which leaves the one at 0. Below both
  // floors there is no height at all.
  ASSERT_TRUE(both->GetHeight(XYZ{1, 2, 2}, height));
  EXPECT_FLOAT_EQ(height, 0);
  EXPECT_FALSE(both->GetHeight(XYZ{1, -1, 2}, height));
  EXPECT_FALSE(both->GetHeight(XYZ{9, 5, 2}, height)) << "beside the floors";

  both->center = XYZ{0, 10, 0};
  both->PlacementChanged();
  // The floors now lie at 10 and 13, and 13 is above the point at 12. Unlike a pick's position,
  // the height includes the placement.
  ASSERT_TRUE(both->GetHeight(XYZ{1, 12, 2}, height));
  EXPECT_FLOAT_EQ(height, 10) << "the floors in their placement";
}

TEST(FaceSetPolygons, HeightsAndNormalsOfPolygons) {
  // The plane here is y = z, and the two numbers passed are x and z, so the expected height is
  // simply the second number. Corners and edges count as inside.
  const std::vector<XYZ> slope{{0, 0, 0}, {2, 0, 0}, {2, 2, 2}, {0, 2, 2}};
  float height = 0;
  ASSERT_TRUE(GetHeightInPolygon(1, 1, slope, height));
  EXPECT_FLOAT_EQ(height, 1) << "inside: the plane";
  ASSERT_TRUE(GetHeightInPolygon(2, 2, slope, height));
  EXPECT_FLOAT_EQ(height, 2) << "a corner";
  ASSERT_TRUE(GetHeightInPolygon(0, 0.5f, slope, height));
  EXPECT_FLOAT_EQ(height, 0.5f) << "an edge, along z";
  EXPECT_FALSE(GetHeightInPolygon(3, 1, slope, height));

  const std::vector<XYZ> upright{{0, 1, 0}, {2, 1, 0}, {2, 3, 0}, {0, 3, 0}};
  // The wall's plane is vertical and has no single y at a given x and z, hence the fallback. An
  // empty polygon has no first corner either and gives kNoPick.
  EXPECT_FLOAT_EQ(GetPolygonPlaneHeight(1, 0, upright), 1) << "a wall gives its first corner";
  EXPECT_EQ(GetPolygonPlaneHeight(1, 0, {}), kNoPick);

  // Repeated corners and corners in line with the first edge are passed over.
  const std::vector<XYZ> loose{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}};
  // The first usable edge is (1, 0, 0) and the first corner off its line is (0, 0, 1); their cross
  // product is (0, -1, 0). A turn about y leaves that normal as it is, so the call with the matrix
  // expects the same.
  EXPECT_TRUE(Near(GetPolygonNormal(nullptr, loose), XYZ{0, -1, 0}));
  EXPECT_TRUE(Near(GetPolygonNormal(nullptr, {}), XYZ{0, 0, 0}));
  Matrix4 turn;
  rotation_y(3.1415926f, turn);
  EXPECT_TRUE(Near(GetPolygonNormal(&turn, loose), XYZ{0, -1, 0}));

  const XY coords[3] = {{0, 0}, {1, 0}, {0, 1}};
  const XYZ corners[3] = {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}};
  const XY at = GetTriangleTexCoord(coords, corners, XYZ{1, 1, 0});
  // x = 1 is a quarter of the extent 4 and y = 1 is half of the extent 2, which gives u = 0.25 and
  // v = 0.5.
  EXPECT_FLOAT_EQ(at.x, 0.25f);
  EXPECT_FLOAT_EQ(at.y, 0.5f);
  const XYZ thin[3] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}};
  EXPECT_FLOAT_EQ(GetTriangleTexCoord(coords, thin, XYZ{1, 1, 0}).x, 0) << "no x extent: the first corner's u";
}

}  // namespace
