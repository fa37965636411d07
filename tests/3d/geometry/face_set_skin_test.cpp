// Skinned face sets: the skin points bound relative to their joints, the
// faces drawn over the points posed at the motion's frame, the bones alone
// in wire style, and the bone glyph.
#include "engine/3d/geometry/face_set_skin.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/motion/joint_3d.h"
#include "engine/3d/objects/motion/motion_3d.h"
#include "engine/animation/animation_module.h"
#include "engine/core/memory.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace face_set_test;
using namespace surface_draw_test;

// The suite works on one small skeleton, root to arm to hand, and compares corners worked out by
// hand with those recorded from the draw calls. Points are bound to joints when the fixture
// initialises, so a test poses them afterwards by setting rotations on a joint and a frame on the
// motion, and then draws.
constexpr EngineModule kSkinTestModules[] = {kDrawingModule, kFilesModule, kAnimationModule, k3DModule};

Joint3D* NewJoint(NamedObject* parent, const char* name, XYZ offset) {
  auto* joint = new Joint3D(name, parent);
  // The offset is relative to the parent joint and is set before Initialize, so the joint starts
  // with its place in the skeleton already known.
  joint->offset = offset;
  joint->Initialize();
  return joint;
}

void SetSkin(Joint3D* joint, std::initializer_list<int32_t> numbers) {
  // The block is allocated at its final size first, because the copy below writes straight into
  // the memory that Skin() views. Skin() gives read-only access, hence the cast.
  joint->skin = NewIntegerStreamBlock(uint32_t(numbers.size()));
  std::copy(numbers.begin(), numbers.end(), const_cast<int32_t*>(joint->Skin().data()));
}

void SetRotations(Joint3D* joint, std::initializer_list<XYZ> rotations) {
  // One entry per frame, in degrees about each axis: with {{0, 0, 0}, {0, 90, 0}}, frame 1 selects
  // the quarter turn about Y.
  joint->ori_motion = NewPointStreamBlock(uint32_t(rotations.size()));
  std::copy(rotations.begin(), rotations.end(), joint->Rotations().begin());
}

class SkinnedFaceSet : public SurfaceDrawFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSkinTestModules); }

  // A triangle with a motion whose skeleton is root (at (1, 0, 0)) - arm
  // (offset (0, 2, 0)) - hand (offset (0, 0, 3)); the hand lists points 1
  // and 2, the arm point 0.
  void SetUp() override {
    SurfaceDrawFixture::SetUp();
    faces_ = new FaceSet("faces", world_);
    faces_->points = Points({{1, 2, 0}, {2, 2, 0}, {1, 3, 0}});
    faces_->index = Index({0, 1, 2, -1});
    motion_ = new Motion3D(RegisteredType("Motion3D")->ClassID(), "motion", faces_);
    faces_->motion = motion_;
    // Each pointer set by hand is paired with a reference registered on the object it points to; a
    // test that clears the pointer has to take that reference back as well.
    motion_->AddRefObject(faces_);
    root_joint_ = NewJoint(motion_, "skeleton", {1, 0, 0});
    motion_->skeleton = root_joint_;
    root_joint_->AddRefObject(motion_);
    arm_ = NewJoint(root_joint_, "arm", {0, 2, 0});
    hand_ = NewJoint(arm_, "hand", {0, 0, 3});
    // The skin lists must be in place before the motion and the face set are initialised below,
    // since the binding tests read the bound points with no further setup.
    SetSkin(arm_, {0});
    SetSkin(hand_, {1, 2});
    motion_->Initialize();
    faces_->Initialize();
  }

  // The corners of the faces as the face set recorded them.
  std::vector<XYZ> Drawn() {
    // Only the first batch is returned, and a face set that recorded nothing gives an empty list.
    // The callers therefore assert the size before they index into it.
    faces_->DrawSelf(world_, 0, nullptr);
    const std::vector<Batch> batches = faces_->renderList ? Batches(*faces_->renderList) : std::vector<Batch>{};
    return batches.empty() ? std::vector<XYZ>{} : batches[0].points;
  }

  // The pointers follow the object tree downwards: the face set is under the world, the motion
  // under the face set, then root, arm and hand, each under the one before.
  FaceSet* faces_ = nullptr;
  Motion3D* motion_ = nullptr;
  Joint3D* root_joint_ = nullptr;
  Joint3D* arm_ = nullptr;
  Joint3D* hand_ = nullptr;
};

TEST_F(SkinnedFaceSet, SkinPointsAreBoundRelativeToTheirJointsParent) {
  const std::vector<XYZ> skin = Elements(faces_->GetSkinPoints());
  ASSERT_EQ(skin.size(), 3u);
  EXPECT_TRUE(Near(skin[0], XYZ{0, 2, 0})) << "less the root's offset";
  // The hand's own offset (0, 0, 3) is not taken off: (2, 2, 0) less (1, 0, 0) less (0, 2, 0) is
  // (1, 0, 0). A point is thus held in the frame of its joint's parent.
  EXPECT_TRUE(Near(skin[1], XYZ{1, 0, 0})) << "less the root's and the arm's";
  EXPECT_TRUE(Near(Elements(faces_->points)[1], XYZ{2, 2, 0})) << "the points stay";
}

TEST_F(SkinnedFaceSet, AtRestTheFacesAreDrawnOverThePoints) {
  const std::vector<XYZ> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  // Posing without rotations has to undo the binding exactly: point 1 is bound as (1, 0, 0), and
  // adding the arm's position (1, 2, 0) gives (2, 2, 0) again.
  EXPECT_TRUE(Near(drawn[0], XYZ{1, 2, 0}));
  EXPECT_TRUE(Near(drawn[1], XYZ{2, 2, 0}));
  EXPECT_TRUE(Near(drawn[2], XYZ{1, 3, 0}));
  EXPECT_TRUE(Near(Elements(faces_->points)[1], XYZ{2, 2, 0}));
}

TEST_F(SkinnedFaceSet, AJointTurnedAQuarterAboutYTurnsItsChildrensPoints) {
  SetRotations(arm_, {{0, 0, 0}, {0, 90, 0}});
  motion_->frame = 1;
  const std::vector<XYZ> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_TRUE(Near(drawn[0], XYZ{1, 2, 0})) << "the arm's own point follows the root";
  // The hand's point (1, 0, 0) relative to the arm, turned to (0, 0, -1),
  // at the arm's position (1, 2, 0).
  EXPECT_TRUE(Near(drawn[1], XYZ{1, 2, -1}, 1e-3f));
  // Point 2 is bound as (0, 1, 0), which lies on the turning axis, so the quarter turn leaves it
  // where it was.
  EXPECT_TRUE(Near(drawn[2], XYZ{1, 3, 0}, 1e-3f));
}

TEST_F(SkinnedFaceSet, AFrameBeyondAJointsMotionLeavesItAtItsBase) {
  // The single entry covers frame 0 only. Had frame 5 been held at that last entry, point 1 would
  // be drawn at (1, 2, -1) instead of its rest place.
  SetRotations(arm_, {{0, 90, 0}});
  motion_->frame = 5;
  const std::vector<XYZ> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_TRUE(Near(drawn[1], XYZ{2, 2, 0}));
}

TEST_F(SkinnedFaceSet, InWireStyleOnlyTheBonesAreDrawn) {
  faces_->style |= kFaceDrawWire;
  device.EnableRenderList();
  faces_->DrawSelf(world_, 0, nullptr);
  const std::vector<Batch> batches = Recorded();
  // Two bones (root to arm, arm to hand), four strips each: origin, a side
  // point, the tip.
  ASSERT_EQ(batches.size(), 8u);
  for (const Batch& b : batches) {
    EXPECT_EQ(b.primitive, GL_LINE_STRIP);
    ASSERT_EQ(b.points.size(), 3u);
  }
  // Batches 0 to 3 belong to the first bone and 4 to 7 to the second, whose tip is the sum of the
  // three offsets: (1, 2, 3).
  EXPECT_TRUE(Near(batches[0].points[0], XYZ{1, 0, 0}));
  EXPECT_TRUE(Near(batches[0].points[2], XYZ{1, 2, 0}));
  EXPECT_TRUE(Near(batches[4].points[2], XYZ{1, 2, 3}));
}

TEST_F(SkinnedFaceSet, ShortBonesAreLeftOutAndDownwardOnesTurnAboutX) {
  device.EnableRenderList();
  // The ends differ by no more than 0.01 on any axis, which is short enough for nothing to be
  // recorded.
  DrawBone(XYZ{0, 0, 0}, XYZ{0.01f, -0.01f, 0.005f}, RGBA{255, 0, 0, 255});
  EXPECT_TRUE(Recorded().empty());
  device.EnableRenderList();
  DrawBone(XYZ{0, 4, 0}, XYZ{0, 2, 0}, RGBA{255, 0, 0, 255});
  const std::vector<Batch> batches = Recorded();
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_TRUE(Near(batches[0].points[2], XYZ{0, 2, 0}, 1e-4f));
  // A half turn about X keeps the side point at x = +0.1; one about Z would have put it at -0.1.
  // It sits 0.5 below the origin, on the way to the tip.
  EXPECT_TRUE(Near(batches[0].points[1], XYZ{0.1f, 3.5f, 0}, 1e-4f));
}

TEST_F(SkinnedFaceSet, WithoutASkeletonTheFaceSetIsDrawnPlainly) {
  // The reference registered in SetUp is taken back before the pointer is cleared. The joints keep
  // their skin lists, so this shows that the motion's skeleton pointer alone decides whether the
  // points are posed.
  root_joint_->SubRefObject(motion_);
  motion_->skeleton = nullptr;
  const std::vector<XYZ> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_TRUE(Near(drawn[1], XYZ{2, 2, 0}));
}

}  // namespace
