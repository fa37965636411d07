// Joining two face sets: points appended, the second's faces renumbered,
// texture coordinates joined only under one material, inputs deleted.
#include "engine/3d/geometry/combine_indexed_geometry.h"

#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/geometry/face_set_test_support.h"

namespace {

using namespace face_set_test;

using CombineIndexedGeometryTest = FaceSetWorld;

// Builds small face sets in the fixture's world, joins them in pairs and checks the points, index,
// texture coordinates and parent of the result. Coords supplies n made-up texture pairs for the
// material test. The joined set takes the place of both inputs, so a test reads what it needs from
// them before the call and afterwards uses only the returned pointer.
XYStream* Coords(int n) {
  XYStream* s = NewXYStream(n);
  for (int k = 0; k < n; ++k) (*s)[k] = XY{float(k), float(k)};
  return s;
}

TEST_F(CombineIndexedGeometryTest, SecondFacesFollowTheFirstPoints) {
  FaceSet* a = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), Index({0, 1, 2, 3, -1}), "a");
  FaceSet* b = NewFaceSet(world_, Points({{5, 0, 0}, {6, 0, 0}, {6, 1, 0}}), Index({0, 1, 2, -1}), "b");
  // Read from the face set rather than from the literal above, and before the join, because a is
  // gone afterwards.
  const std::vector<int32_t> firstIndex = Entries(a->index);
  FaceSet* joined = CombineIndexedGeometry(a, b, world_);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->ParentObject(), world_);
  EXPECT_EQ(ElementCount(joined->points), 7);
  EXPECT_TRUE(Near((*joined->points)[4], XYZ{5, 0, 0}));
  std::vector<int32_t> expected = firstIndex;
  // The first set has four points, so the second's entries 0, 1, 2 become 4, 5, 6, while the end
  // mark -1 is not shifted.
  for (int32_t entry : {4, 5, 6, -1}) expected.push_back(entry);
  EXPECT_EQ(Entries(joined->index), expected);
  // Both inputs are gone: the world holds the joined face set only.
  int faceSets = 0;
  for (TreeNode* node : ChildrenOf(world_)) faceSets += AsFaceSet(node) ? 1 : 0;
  EXPECT_EQ(faceSets, 1);
}

TEST_F(CombineIndexedGeometryTest, OneMissingMovesTheOtherUnderTheOwnerAndShowsIt) {
  // The lone set starts under a holder, so finding world_ as its parent later proves that it was
  // moved.
  auto* holder = new Group3D("holder", world_);
  FaceSet* alone = NewFaceSet(holder, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}));
  alone->draw_style |= kDrawStyleHidden;
  EXPECT_EQ(CombineIndexedGeometry(nullptr, alone, world_), alone);
  EXPECT_EQ(alone->ParentObject(), world_);
  EXPECT_FALSE(alone->draw_style & kDrawStyleHidden);
  EXPECT_EQ(CombineIndexedGeometry(nullptr, nullptr, world_), nullptr);
}

TEST_F(CombineIndexedGeometryTest, TextureCoordinatesJoinOnlyUnderOneMaterial) {
  auto* paint = new Material("paint", world_);
  for (bool shared : {true, false}) {
    FaceSet* a = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Index({0, 1, 2, -1}), "a");
    FaceSet* b = NewFaceSet(world_, Points({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}), Index({0, 1, 2, -1}), "b");
    a->point_tex = Coords(3);
    b->point_tex = Coords(3);
    a->material = paint;
    // Both sets have texture coordinates in either pass; only the material differs, so it alone
    // decides between 3 + 3 = 6 entries and none.
    b->material = shared ? paint : nullptr;
    FaceSet* joined = CombineIndexedGeometry(a, b, world_);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(ElementCount(joined->point_tex), shared ? 6 : 0) << shared;
    EXPECT_EQ(joined->index_tex, nullptr);
    // Detached and freed so that the second pass does not start with the first pass's result still
    // in the world.
    joined->RemoveForDelete();
    TreeNode::Free(joined);
  }
}

}  // namespace
