// Face sets: the triangle index made at initialisation, child face sets
// over their parent's points, merging, flips, shaded colours and indices
// that point outside the points.
#include "engine/3d/geometry/face_set.h"
#include "engine/geometry/collision/mesh_intersection.h"

#include <gtest/gtest.h>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace {

using namespace face_set_test;
using face_set_test::Points;

// Covers face sets from registration to collision, each test in a fresh world supplied by the base
// fixture. NewFaceSet initialises what it builds, so an index passed to it is already split into
// triangles when a test reads it, whereas one assigned afterwards stays as written. Several tests
// ask for normals or bounds before a change, so that the face set holds derived data which the
// change must drop or keep. Fields are written directly, and the matching notification is then
// called by hand.
class FaceSets : public FaceSetWorld {};

TEST_F(FaceSets, TheClassesAreRegisteredOnGeometry) {
  ObjType* faces = RegisteredType("FaceSet");
  ASSERT_NE(faces, nullptr);
  ASSERT_NE(RegisteredType("IndexedGeometry"), nullptr);
  EXPECT_TRUE(faces->IsSubtypeOf(RegisteredType("IndexedGeometry")));
  EXPECT_TRUE(faces->IsSubtypeOf(RegisteredType("Geometry")));
  // Created by class name instead of through the constructor, so the registered factory and the
  // defaults it leaves are tested too.
  FaceSet* made = AsFaceSet(context_.GetObjectClass("FaceSet")->NewObject("made", world_));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ObjTag3D(), 0xC02001u);
  EXPECT_EQ(made->IndexedType(), 0x10000u);
  EXPECT_DOUBLE_EQ(made->crease_angle, 3.1415926);
}

TEST_F(FaceSets, PolygonsBecomeTrianglesWhenTheFaceSetStarts) {
  struct Case {
    std::vector<int32_t> given;
    std::vector<int32_t> triangles;
  };
  // Polygons are fanned from their first entry: 0 1 2 3 gives 0 1 2 and 0 2 3. A last entry that
  // repeats the first is dropped, so the second case gives the same result. Faces with fewer than
  // three entries are filled up with their first one, so 1 becomes 1 1 1 and 0 2 becomes 0 2 0;
  // they keep their place in the face order instead of vanishing.
  const Case cases[] = {
      {{0, 1, 2, 3, -1}, {0, 1, 2, -1, 0, 2, 3, -1}},
      {{0, 1, 2, 3, 0, -1}, {0, 1, 2, -1, 0, 2, 3, -1}},
      {{1, -1, 0, 2, -1}, {1, 1, 1, -1, 0, 2, 0, -1}},
  };
  for (const Case& c : cases) {
    FaceSet* faces = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), Index(c.given));
    EXPECT_EQ(Entries(faces->index), c.triangles);
  }
}

TEST_F(FaceSets, AnIndexAssignedLaterStaysAsGiven) {
  FaceSet* faces = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}));
  ASSERT_NE(faces->GetFaceNormals(), nullptr);
  // The pointer is kept to compare identity later: the same stream coming back means that the
  // normals were not made again.
  const XYZStream* normals = faces->GetFaceNormals();
  // Assigning the field does not release the old stream, so it is freed first.
  MemFree(faces->index);
  faces->index = Index({0, 1, 2, 3, -1});
  // The change is reported, and still neither the split into triangles nor the normals are redone:
  // the quadrilateral stays one face of four entries.
  faces->WhenAttributeChanged(&faces->index);
  EXPECT_EQ(Entries(faces->index), (std::vector<int32_t>{0, 1, 2, 3, -1}));
  EXPECT_EQ(faces->GetFaceNormals(), normals);
}

TEST_F(FaceSets, MergingMovesThePointsAndRenumbersTheOtherIndex) {
  std::vector<XYZ> ten;
  for (int k = 0; k < 10; ++k) ten.push_back(XYZ{float(k), 0, 0});
  FaceSet* big = NewFaceSet(world_, Points(ten), Index({0, 1, 2, -1}), "big");
  FaceSet* small = NewFaceSet(world_, Points({{0, 5, 0}, {1, 5, 0}, {1, 6, 0}, {0, 6, 0}}),
                              Index({0, 1, 2, 3, -1}), "small");
  big->MergeFaceSet(small);
  ASSERT_EQ(ElementCount(big->points), 14);
  // The four points are appended after the ten, so point 2 of the small set becomes point 12.
  EXPECT_TRUE(Near((*big->points)[12], XYZ{1, 6, 0}));
  EXPECT_EQ(small->points, nullptr);
  // The polygon was already split when the small set was initialised. Each entry then goes up by
  // 10, the number of points there before, while the -1 face ends are left alone.
  EXPECT_EQ(Entries(small->index), (std::vector<int32_t>{10, 11, 12, -1, 10, 12, 13, -1}));
}

TEST_F(FaceSets, MergingIntoAFaceSetWithoutPointsTakesTheArray) {
  FaceSet* empty = NewFaceSet(world_, nullptr, nullptr, "empty");
  FaceSet* other = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}), "other");
  XYZStream* moved = other->points;
  empty->MergeFaceSet(other);
  // The stream itself changes hands instead of being copied, and the other set's pointer is
  // cleared so that only one of them holds it. With no points in front, the index needs no shift.
  EXPECT_EQ(empty->points, moved);
  EXPECT_EQ(other->points, nullptr);
  EXPECT_EQ(Entries(other->index), (std::vector<int32_t>{0, 1, 2, -1}));
}

TEST_F(FaceSets, FlipMirrorsAboutThePivotOrTheMiddle) {
  FaceSet* faces = NewFaceSet(world_, Points({{3, 0, 0}, {0, 1, 0}, {4, 2, 0}}), Index({0, 1, 2, -1}));
  faces->center = XYZ{5, 0, 0};
  // Mirroring about 1 maps x to 2 - x, for the points and the centre alike: 3 becomes -1, 4
  // becomes -2 and the centre's 5 becomes -3.
  faces->Flip(kAxisX, 1.0f);
  EXPECT_TRUE(Near((*faces->points)[0], XYZ{-1, 0, 0}));
  EXPECT_FLOAT_EQ(faces->center.x, -3);
  // Unset pivot: the middle of the bounds, x from -2 to 2; the centre stays.
  faces->Flip(kAxisX, kUnsetValue);
  // The middle of -2 to 2 is 0, so this flip only changes the sign of x.
  EXPECT_TRUE(Near((*faces->points)[0], XYZ{1, 0, 0}));
  EXPECT_TRUE(Near((*faces->points)[2], XYZ{2, 2, 0}));
  EXPECT_FLOAT_EQ(faces->center.x, -3);
}

TEST_F(FaceSets, FlipWithTheMiddleMirrorsABoxOntoItself) {
  FaceSet* faces = NewFaceSet(world_, Points({{0, 0, 0}, {4, 0, 0}, {1, 1, 0}}), Index({0, 1, 2, -1}));
  // Asked for before the flip so that normals exist when it happens; the sign of z is read here,
  // and the stream is fetched anew afterwards.
  XYZStream* before = faces->GetFaceNormals();
  ASSERT_NE(before, nullptr);
  EXPECT_GT(before->Elements()[0].z, 0);
  faces->Flip(kAxisX, kUnsetValue);
  // The bounds run from 0 to 4, so x becomes 4 - x: the first two corners trade places and 1
  // becomes 3. The extent is unchanged, but the winding is reversed.
  EXPECT_TRUE(Near((*faces->points)[0], XYZ{4, 0, 0}));
  EXPECT_TRUE(Near((*faces->points)[2], XYZ{3, 1, 0}));
  // The normals were dropped: the mirrored triangle turns the other way.
  EXPECT_LT(faces->GetFaceNormals()->Elements()[0].z, 0);
}

TEST_F(FaceSets, AChildWithoutPointsUsesTheParentsAndBoundsOnlyItsOwn) {
  FaceSet* parent = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {9, 9, 9}}), Index({0, 1, 2, -1}));
  FaceSet* child = NewFaceSet(parent, nullptr, Index({1, 2, 3, -1}), "child");
  EXPECT_EQ(child->GetPoints(), parent->points);
  XYZWHD box{};
  child->BoundBoxBeforeTransform(box, 0);
  // Only points 1, 2 and 3 are in the child's index, so x starts at 1 even though the parent's
  // point 0 lies at 0. The box holds a corner and a size: 9 - 1 gives the width 8.
  EXPECT_EQ(box, (XYZWHD{1, 0, 0, 8, 9, 9}));
  // New points in the parent drop the child's normals too.
  const XYZStream* childNormals = child->GetFaceNormals();
  ASSERT_NE(childNormals, nullptr);
  (*parent->points)[3] = XYZ{0, 1, 0};
  // Writing into the stream notifies nobody. This call on the parent drops what was derived from
  // the old points, in the child as well, or the child would go on reporting the old box and
  // normals.
  parent->ClearPoints();
  child->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{0, 0, 0, 1, 1, 0}));
  EXPECT_TRUE(Near(child->GetFaceNormals()->Elements()[0], XYZ{0, 0, 1}));
}

TEST_F(FaceSets, MovingAChildBakesItsPlacementIntoTheSharedPoints) {
  FaceSet* parent = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {5, 5, 5}}), Index({0, 1, 2, -1}));
  // Point 1 is listed twice on purpose: a shared point must be moved once, to z = 2, and not once
  // per entry, which would give 4.
  FaceSet* child = NewFaceSet(parent, nullptr, Index({1, 2, 1, -1}), "child");
  child->center = XYZ{0, 0, 2};
  // The attribute is identified by the address of the changed component.
  child->WhenAttributeChanged(&child->center.z);
  EXPECT_TRUE(Near((*parent->points)[1], XYZ{1, 0, 2}));
  EXPECT_TRUE(Near((*parent->points)[2], XYZ{1, 1, 2}));
  EXPECT_TRUE(Near((*parent->points)[0], XYZ{0, 0, 0}));
  EXPECT_TRUE(Near((*parent->points)[3], XYZ{5, 5, 5}));
  // The placement is now in the points, so the centre goes back to zero; left at 2, it would lift
  // the child a second time. Points 0 and 3 are outside the child's index and stay put.
  EXPECT_TRUE(Near(child->center, XYZ{0, 0, 0}));
}

TEST_F(FaceSets, ShadedColoursDimTheChannelsOrOnlyTheAlpha) {
  FaceSet* faces = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}));
  faces->colors = NewColorStream(1);
  (*faces->colors)[0] = RGBA{200, 100, 50, 255};
  float halfAlpha[4] = {1, 1, 1, 0.5f};
  faces->SetRGBAIntensity(halfAlpha);
  // Half of 255 is 127.5, and the fraction is cut off.
  EXPECT_EQ((*faces->DrawColors())[0], (RGBA{200, 100, 50, 127}));
  float halfRed[4] = {0.5f, 1, 1, 1};
  faces->SetRGBAIntensity(halfRed);
  // Each shading starts from the stored colours, not from the last result: alpha is back at 255
  // after the earlier halving, and red is half of the stored 200. The stored stream itself is
  // never dimmed.
  EXPECT_EQ((*faces->DrawColors())[0], (RGBA{100, 100, 50, 255}));
  EXPECT_EQ((*faces->colors)[0], (RGBA{200, 100, 50, 255}));
}

// Entries outside the points end their face wherever they stand; nothing
// reads past the points (the sanitizers watch).
TEST_F(FaceSets, EntriesOutsideThePointsEndTheirFace) {
  struct Case {
    std::vector<int32_t> index;
    int32_t faces;
  };
  // With three points the valid entries are 0 to 2. In 0 1 3 2 -1 the 3 closes the face 0 1 and
  // the -1 closes the face 2, making two. A last face needs no end marker, and an end with nothing
  // before it still counts, so three entries of -5 make three faces.
  const Case cases[] = {
      {{0, 1, 2, -1}, 1},
      {{0, 1, 2}, 1},
      {{0, 1, 3, 2, -1}, 2},
      {{0, 1, 2147483647, 2, -2147483647 - 1, 1}, 3},
      {{-5, -5, -5}, 3},
      {{}, 0},
  };
  // These streams belong to no face set, so the test frees them itself.
  XYZStream* three = Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  for (const Case& c : cases) {
    IntegerStream* index = Index(c.index);
    EXPECT_EQ(CountFaces(index, ElementCount(three)), c.faces);
    MemFree(index);
  }
  MemFree(three);
  // Bad entries are mixed in above and below the valid range, and the index ends without a marker.
  // It also passes through the split into triangles, since NewFaceSet initialises the set.
  FaceSet* hostile = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                Index({0, 1, 7, 2, -1, 900000, 2, 1, 0, -3, 0, 1}));
  XYZWHD box{};
  hostile->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{0, 0, 0, 1, 1, 0}));
  // Some of these faces have fewer than three valid corners, so the normals must cope with faces
  // that have no area.
  EXPECT_NE(hostile->GetSmoothNormals(), nullptr);
  EXPECT_NE(hostile->GetVertexNormals(), nullptr);
}

}  // namespace

namespace {

// The collision tests meet a face set through its collision face; an entry
// outside the points ends a face there as everywhere else.
TEST_F(FaceSets, TheCollisionTestsMeetTheFaces) {
  FaceSet* square = NewFaceSet(world_, Points({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}}), nullptr, "square");
  // Assigned after initialisation so that the bad entry 77 and the short faces reach the collision
  // code as written instead of being split into triangles first.
  square->index = Index({0, 77, -1, 0, 1, 2, 3, -1});
  // The 77 closes the face holding only 0, the -1 right after it closes an empty face, and the
  // square is the third.
  ASSERT_EQ(ElementCount(square->GetFaceNormals()), 3);
  CollisionStruct r;
  r.from = XYZ{0, 0, 5};
  r.to = XYZ{0, 0, -5};
  r.radius = 1;
  ASSERT_EQ(CollisionFaceSet(r, square), 1);
  // The end point is both input and result: the sphere heading for z = -5 is stopped where its
  // centre is one radius above the plane, at z = 1. The normal points back to the side it came
  // from.
  EXPECT_TRUE(Near(r.to, XYZ{0, 0, 1}));
  EXPECT_TRUE(Near(r.normal, XYZ{0, 0, 1}));
  // FaceIndices has the same length as the index, with the entry outside the points replaced by
  // -1, so positions still correspond. The index itself keeps its 77.
  EXPECT_EQ(Entries(square->FaceIndices()), (std::vector<int32_t>{0, -1, -1, 0, 1, 2, 3, -1}));
  EXPECT_EQ(Entries(square->index), (std::vector<int32_t>{0, 77, -1, 0, 1, 2, 3, -1}));
}

}  // namespace
