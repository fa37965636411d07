// Motion3D: loading the motion file into a skeleton of Joint3D children,
// refused files that keep the old skeleton, reloading with the skins carried
// over or taken over by a new motion, the box of a skinned geometry,
// playing backward, the skin offsets, consecutive runs and turning.
#include "engine/3d/objects/motion/motion_3d.h"

#include <gtest/gtest.h>

#include "engine/3d/objects/motion/joint_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/vector_geometry.h"
#include "tests/3d/objects/motion/motion_test_support.h"

namespace {

using namespace motion_test;

// MotionOf only attaches a motion and its path, so a test has to call Initialize before it can use
// a skeleton read from the file.
class Motion3DPlaying : public MotionWorld {};

TEST_F(Motion3DPlaying, InitialisingReadsTheFileIntoASkeletonUnderTheMotion) {
  FaceSet* faces = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Motion3D* motion = MotionOf(faces, Write("walk.bvh", kThreeFrameWalk));
  EXPECT_EQ(motion->frames, 0);
  motion->Initialize();
  Joint3D* root = motion->Skeleton();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Name(), "skeleton");
  EXPECT_EQ(root->ParentObject(), motion);
  EXPECT_EQ(motion->frames, 3);
  // The file's frame time of 0.04 seconds is held as 40 milliseconds.
  EXPECT_EQ(motion->interval, 40);
  EXPECT_TRUE(Near(root->offset, XYZ{0, 10, 0}));
  ASSERT_EQ(root->Positions().size(), 3u);
  EXPECT_TRUE(Near(root->Positions()[2], XYZ{4, 0, 2}));
  const std::vector<Joint3D*> chest = root->ChildJoints();
  ASSERT_EQ(chest.size(), 1u);
  EXPECT_STREQ(chest[0]->Name(), "Chest");
  // The chest names rotation channels alone, so its position stream stays empty while its
  // rotations have one entry per frame.
  EXPECT_TRUE(chest[0]->Positions().empty());
  EXPECT_EQ(chest[0]->Rotations().size(), 3u);
  ASSERT_EQ(chest[0]->ChildJoints().size(), 1u);
  EXPECT_STREQ(chest[0]->ChildJoints()[0]->Name(), "Site");
}

TEST_F(Motion3DPlaying, AFileThatCannotBeReadKeepsTheOldSkeletonAndIsLogged) {
  FaceSet* faces = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Motion3D* motion = MotionOf(faces, Write("walk.bvh", kThreeFrameWalk));
  motion->Initialize();
  Joint3D* old = motion->Skeleton();
  const std::string walk = kThreeFrameWalk;
  const std::string cut = Write("cut.bvh", walk.substr(0, walk.find("End Site")));
  // The three paths fail in different ways: a hierarchy cut off before its braces close, a file
  // that does not exist, and text that is no BVH at all.
  for (const std::string& path : {cut, folder_ / "missing.bvh", Write("text.bvh", "not a motion")}) {
    SCOPED_TRACE(path);
    // The motion owns its path string, so the old one is freed before the new one takes its place.
    MemFree(motion->motion_file);
    motion->motion_file = NewString(path.c_str());
    testing::internal::CaptureStderr();
    // Writing the field loads nothing by itself. The reload comes from this call, which recognises
    // the attribute by its address.
    motion->WhenAttributeChanged(&motion->motion_file);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("the motion stays as it was"), std::string::npos) << logged;
    // The same joint object must remain, not an equal copy, so pointers into the skeleton stay
    // usable after a refused load.
    EXPECT_EQ(motion->Skeleton(), old);
    EXPECT_EQ(motion->frames, 3);
    EXPECT_EQ(old->ChildJoints().size(), 1u);
  }
}

TEST_F(Motion3DPlaying, ReloadingCarriesSkinsAndJointGeometriesOverJointByJoint) {
  FaceSet* faces = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Motion3D* motion = MotionOf(faces, Write("walk.bvh", kThreeFrameWalk));
  motion->Initialize();
  Joint3D* chest = motion->Skeleton()->ChildJoints()[0];
  SetSkin(chest, {0, 2});
  FaceSet* prop = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Joint3D* site = chest->ChildJoints()[0];
  site->obj = prop;
  // The field is set directly, so the reference that goes with it has to be registered by hand.
  prop->AddRefObject(site);
  std::string other = kThreeFrameWalk;
  // All three rows stay in the file, but the count of 1 limits the reload to the first. The joints
  // are unchanged, so old and new skeleton match one to one.
  other.replace(other.find("Frames: 3"), 9, "Frames: 1");
  MemFree(motion->motion_file);
  motion->motion_file = NewString(Write("other.bvh", other).c_str());
  motion->WhenAttributeChanged(&motion->motion_file);
  Joint3D* root = motion->Skeleton();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(motion->frames, 1);
  int skeletons = 0;
  for (TreeNode* child : ChildrenOf(motion)) skeletons += AsJoint3D(child) != nullptr;
  EXPECT_EQ(skeletons, 1) << "the old skeleton is gone";
  // A successful reload replaces the joints, so `chest` and `site` must not be used from here on
  // and the new ones are fetched again.
  Joint3D* newChest = root->ChildJoints()[0];
  EXPECT_EQ(std::vector<int32_t>(newChest->Skin().begin(), newChest->Skin().end()), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(newChest->ChildJoints()[0]->obj, prop);
}

TEST_F(Motion3DPlaying, ANewMotionOfTheGeometryTakesOverTheOldSkeletonsSkinsAndJointGeometries) {
  FaceSet* faces = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Motion3D* walk = MotionOf(faces, Write("walk.bvh", kThreeFrameWalk));
  walk->Initialize();
  Joint3D* chest = walk->Skeleton()->ChildJoints()[0];
  SetSkin(chest, {0, 2});
  FaceSet* prop = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Joint3D* site = chest->ChildJoints()[0];
  site->obj = prop;
  prop->AddRefObject(site);
  // MotionOf is not used here because it would set the geometry's motion directly. The second
  // motion must first exist beside the first and have its own skeleton.
  auto* run = new Motion3D(RegisteredType("Motion3D")->ClassID(), "run", faces);
  run->motion_file = NewString(Write("run.bvh", kThreeFrameWalk).c_str());
  run->Initialize();
  TaggedValue value(RegisteredType("Motion3D"), ZeroValue());
  value.value.p = run;
  // The takeover happens while the attribute is set, when the geometry still knows the old motion
  // and already has the new one's loaded skeleton to copy to.
  ASSERT_TRUE(faces->SetAttributeValue("motion", value));
  ASSERT_EQ(faces->motion, run);
  Joint3D* runChest = run->Skeleton()->ChildJoints()[0];
  EXPECT_EQ(std::vector<int32_t>(runChest->Skin().begin(), runChest->Skin().end()), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(runChest->ChildJoints()[0]->obj, prop);
  // The skin is copied, not moved, and the old skeleton survives the change of motion, so `chest`
  // can still be read here.
  EXPECT_EQ(std::vector<int32_t>(chest->Skin().begin(), chest->Skin().end()), (std::vector<int32_t>{0, 2}))
      << "the old skeleton keeps its own skin";
}

TEST_F(Motion3DPlaying, ASkinnedGeometrysBoxGrowsByItsJointsPosedAtTheCurrentFrame) {
  // At frame 2 the root stands at (4, 10, 2) and the chest 5 above it; the
  // chest turned half about x puts the end site 2.5 below the chest.
  FaceSet* faces = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  auto* holder = dynamic_cast<Geometry3D*>(context_.GetObjectClass("Geometry")->NewObject("holder", world_));
  ASSERT_NE(holder, nullptr);
  const std::string walk = Write("walk.bvh", kThreeFrameWalk);
  struct Case {
    Geometry3D* geometry;
    XYZWHD box;
  } cases[] = {{faces, {0, 0, 0, 4, 15, 2}}, {holder, {4, 10, 2, 0, 5, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.geometry->Name());
    Motion3D* motion = MotionOf(c.geometry, walk);
    motion->Initialize();
    // Without the half turn at frame 2 the end site would stand at y 17.5 and both boxes would be
    // 2.5 higher, so the expected values depend on the pose at the current frame.
    SetRotations(motion->Skeleton()->ChildJoints()[0], {{0, 0, 0}, {0, 0, 0}, {180, 0, 0}});
    motion->frame = 2;
    XYZWHD box{0, 0, 0, 0, 0, 0};
    c.geometry->BoundBoxBeforeTransform(box, 0);
    EXPECT_TRUE(Near(XYZ{box.x, box.y, box.z}, XYZ{c.box.x, c.box.y, c.box.z}));
    EXPECT_TRUE(Near(XYZ{box.w, box.h, box.d}, XYZ{c.box.w, c.box.h, c.box.d}));
  }
}

TEST_F(Motion3DPlaying, CopyJointTreePairsChildrenUpToTheShorterList) {
  NamedObject* holder = world_;
  Joint3D* source = NewJoint(holder, "source", {});
  Joint3D* a = NewJoint(source, "a", {});
  NewJoint(source, "b", {});
  SetSkin(a, {4});
  Joint3D* target = NewJoint(holder, "target", {});
  Joint3D* only = NewJoint(target, "only", {});
  SetSkin(target, {9});
  // Children pair by position, not by name: "a" hands its skin to "only". "b" has no partner, and
  // no joint is created for it.
  target->CopyJointTree(source);
  EXPECT_EQ(std::vector<int32_t>(target->Skin().begin(), target->Skin().end()), std::vector<int32_t>{9})
      << "a source without skin or geometry leaves the target's";
  EXPECT_EQ(std::vector<int32_t>(only->Skin().begin(), only->Skin().end()), std::vector<int32_t>{4});
  EXPECT_EQ(target->ChildJoints().size(), 1u);
}

TEST_F(Motion3DPlaying, MovingBackwardStartsAtTheLastFrameStepsDownAndClearsLoop) {
  FaceSet* faces = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Motion3D* motion = MotionOf(faces, Write("walk.bvh", kThreeFrameWalk));
  motion->Initialize();
  // The loop flag is set beforehand so that the test can see Move(false) clear it.
  motion->aniStyle |= kAnimateLoop;
  motion->Move(false);
  EXPECT_TRUE(motion->running);
  EXPECT_EQ(motion->aniStyle & kAnimateLoop, 0u);
  EXPECT_EQ(motion->frame, 2);
  motion->WhenTimerEvent(kAnimatorTimerStep, nullptr);
  EXPECT_EQ(motion->frame, 1);
  // The direction is not changed either. The next steps still go down from 1 to 0, where the
  // motion stops; had it turned forward, it would have climbed to 2.
  motion->Move(true);
  EXPECT_EQ(motion->frame, 1) << "a running motion does not start again";
  motion->WhenTimerEvent(kAnimatorTimerStep, nullptr);
  motion->WhenTimerEvent(kAnimatorTimerStep, nullptr);
  EXPECT_EQ(motion->frame, 0);
  EXPECT_FALSE(motion->running);
  // Once stopped, the motion accepts a new direction and steps up from frame 0.
  motion->Move(true);
  EXPECT_FALSE(motion->backward);
  motion->WhenTimerEvent(kAnimatorTimerStep, nullptr);
  EXPECT_EQ(motion->frame, 1);
}

TEST_F(Motion3DPlaying, SkinVerticesOnTheRootMoveByTheOffsetsAboveTheirJoint) {
  Joint3D* root = NewJoint(world_, "skeleton", {1, 2, 3});
  Joint3D* child = NewJoint(root, "child", {10, 0, 0});
  Joint3D* grandchild = NewJoint(child, "grandchild", {0, 100, 0});
  SetSkin(root, {0});
  SetSkin(child, {1});
  // Number 7 has no vertex among the three below, so the call has to pass over it without touching
  // memory past the end.
  SetSkin(grandchild, {2, 7});
  std::vector<XYZ> vertices{{5, 5, 5}, {5, 5, 5}, {5, 5, 5}};
  // The offsets passed in are the sum that the children's vertices are moved back by, and each
  // level adds its own for the joints below. Vertex 1 loses (1, 2, 3), and vertex 2 loses (11, 2,
  // 3). The grandchild's own 100 is not applied to its skin.
  root->OffsetJointSkinVertices(root->offset.x, root->offset.y, root->offset.z, vertices);
  EXPECT_TRUE(Near(vertices[0], XYZ{5, 5, 5})) << "the root's own skin is untouched";
  EXPECT_TRUE(Near(vertices[1], XYZ{4, 3, 2}));
  EXPECT_TRUE(Near(vertices[2], XYZ{-6, 3, 2})) << "root offset plus the child's";
}

TEST_F(Motion3DPlaying, ConsecutiveLoopsMoveTheGeometryByTheRootsTravel) {
  FaceSet* faces = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Motion3D* motion = MotionOf(faces, Write("walk.bvh", kThreeFrameWalk));
  motion->Initialize();
  faces->Initialize();
  motion->consecutive = 1;
  motion->WhenAttributeChanged(&motion->consecutive);
  motion->aniStyle |= kAnimateLoop;
  motion->ExecuteAnimation(kAnimatePlay);
  // From frame 0 the six steps give 1, 2, 0, 1, 2, 0. Each return to 0 adds the root's way from
  // the first frame to the last.
  for (int step = 0; step < 6; ++step) motion->WhenTimerEvent(kAnimatorTimerStep, nullptr);
  EXPECT_TRUE(Near(faces->center, XYZ{8, 0, 4})) << "two wraps of travel (4, 0, 2)";
  // A rewind puts the geometry back where the run began.
  motion->ExecuteAnimation(kAnimateBegin);
  EXPECT_TRUE(Near(faces->center, XYZ{0, 0, 0}));
}

TEST_F(Motion3DPlaying, TurningTowardTheDirectionStopsAtIt) {
  FaceSet* faces = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Motion3D* motion = MotionOf(faces, Write("walk.bvh", kThreeFrameWalk));
  motion->Initialize();
  faces->Initialize();
  // The travel (4, 0, 2) is turned toward +z by at most 40 × 0.01 radians a
  // step; no step turns past the direction.
  motion->direction = XYZ{0, 0, 1};
  motion->speed = 0.01f;
  // The angle is about 1.107 radians, so the turn takes two full steps of 0.4 and a last one of
  // about 0.307.
  const float start = VectorAngle(XYZ{4, 0, 2}, XYZ{0, 0, 1});
  motion->ExecuteAnimation(kAnimatePlay);
  motion->WhenTimerEvent(kAnimatorTimerStep, nullptr);
  EXPECT_NEAR(faces->angle, 0.4, 1e-4);
  // Going back to the first frame keeps the three-frame motion from running out before the turn is
  // complete.
  motion->frame = 0;
  motion->WhenTimerEvent(kAnimatorTimerStep, nullptr);
  motion->frame = 0;
  motion->WhenTimerEvent(kAnimatorTimerStep, nullptr);
  EXPECT_NEAR(faces->angle, start, 1e-3);
  const XYZ turnedAxis = faces->axis;
  motion->frame = 0;
  motion->WhenTimerEvent(kAnimatorTimerStep, nullptr);
  EXPECT_NEAR(faces->angle, start, 1e-3) << "along the direction nothing turns";
  EXPECT_TRUE(Near(faces->axis, turnedAxis));
}

TEST_F(Motion3DPlaying, RotatingOnSiteTurnsAboutTheRootsPositionAtTheFrame) {
  FaceSet* faces = Faces({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Motion3D* motion = MotionOf(faces, Write("walk.bvh", kThreeFrameWalk));
  motion->Initialize();
  faces->Initialize();
  motion->frame = 2;
  // The flag is cleared first, so finding it set afterwards shows that the rotation itself marked
  // the geometry for redrawing.
  faces->state &= ~kDrawStateChanged;
  const XYZ unset{kUnsetValue, kUnsetValue, kUnsetValue};
  // The unset centre falls back to the root's position at frame 2. Seen from there the geometry's
  // centre is (-4, 0, -2), and a quarter turn about y makes that (-2, 0, 4).
  motion->RotateOnSite(1.5707963, XYZ{0, 1, 0}, unset, false);
  // About the root at (4, 0, 2): the centre (0, 0, 0) swings to (2, 0, 6).
  EXPECT_TRUE(Near(faces->center, XYZ{2, 0, 6}, 1e-3f));
  EXPECT_TRUE(faces->state & kDrawStateChanged) << "redrawn at the next update";
  // Here the axis is the unset one. The given centre is where the geometry already stands, so the
  // turn leaves its position alone.
  motion->RotateOnSite(1.5707963, unset, XYZ{2, 0, 6}, false);
  EXPECT_TRUE(Near(faces->center, XYZ{2, 0, 6}, 1e-3f)) << "about its own axis through the given centre";
}

}  // namespace
