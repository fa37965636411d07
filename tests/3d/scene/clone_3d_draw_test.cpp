// Clones and tweens drawn: a tween draws its start, its in-betweens at even
// fractions and its end; without an end shape only its start. A clone group
// of number 0 draws nothing; with zero shifts every clone stands where the
// group does.
#include <gtest/gtest.h>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/scene/clone_3d.h"
#include "engine/3d/scene/clone_3d_tween.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/scene/world_frame_support.h"

namespace {

class CloneFrame : public world_frame_test::OffscreenWorldFrame {
 protected:
  void SetUp() override {
    OffscreenWorldFrame::SetUp();
    // A blue background lets Blue tell an empty spot from a drawn one without knowing the colour
    // or shading of the balls.
    world_->bkgColor = RGBA{0, 0, 255, 255};
  }
  Shape3D* Ball(NamedObject* parent, XYZ at, float r) {
    auto* ball = new Shape3D(nullptr, parent);
    auto* sphere = dynamic_cast<Sphere*>(context_.GetObjectClass("Sphere")->NewObject("surface", nullptr));
    sphere->r = r;
    ball->SetSurface(sphere);
    ball->center = at;
    ball->Initialize();
    return ball;
  }
  bool Blue(XYZ at) {
    const XY p = world_->Get2DPos(at);
    return At(int(gc_.PixelX(p.x)), int(gc_.PixelY(p.y))) == os::Color32::FromRGB(0, 0, 255);
  }
};

TEST_F(CloneFrame, ATweenDrawsItsStartItsInBetweensAndItsEnd) {
  auto* tween = dynamic_cast<Tween3D*>(context_.GetObjectClass("Tween3D")->NewObject("tween", world_));
  ASSERT_NE(tween, nullptr);
  tween->start_shape = Ball(tween, XYZ{-30, 0, 0}, 2);
  tween->end_shape = Ball(tween, XYZ{30, 0, 0}, 2);
  tween->Initialize();
  DrawFrame();
  // The default of 4 in-betweens divides the 60 units from start to end into five steps of 12,
  // which gives -18, -6, 6 and 18. The balls have radius 2, so the points halfway, such as -24,
  // stay clear.
  for (float x : {-30.0f, -18.0f, -6.0f, 6.0f, 18.0f, 30.0f}) EXPECT_FALSE(Blue(XYZ{x, 0, 0})) << "x " << x;
  for (float x : {-24.0f, -12.0f, 0.0f, 12.0f, 24.0f}) EXPECT_TRUE(Blue(XYZ{x, 0, 0})) << "x " << x;
  // The two children left are the start and end shapes.
  EXPECT_EQ(tween->ChildNumber(), 2ul) << "the in-betweens are freed after drawing";

  tween->end_shape = nullptr;
  // Wipes the first picture, so that a blue pixel afterwards must come from the second frame.
  FillPicture(kWhite);
  DrawFrame();
  EXPECT_FALSE(Blue(XYZ{-30, 0, 0}));
  EXPECT_TRUE(Blue(XYZ{-18, 0, 0}));
}

TEST_F(CloneFrame, ATweenConvertsToOneFaceSetOfAllItsShapes) {
  auto* tween = dynamic_cast<Tween3D*>(context_.GetObjectClass("Tween3D")->NewObject("morph", world_));
  ASSERT_NE(tween, nullptr);
  tween->start_shape = Ball(tween, XYZ{-30, 0, 0}, 2);
  tween->end_shape = Ball(tween, XYZ{30, 0, 0}, 2);
  tween->step = 2;
  tween->center = XYZ{0, 5, 0};
  tween->Initialize();
  FaceSet* one = tween->start_shape->ToFaceSet(true, nullptr, nullptr);
  ASSERT_NE(one, nullptr);
  // The points of one converted ball serve as the unit, so the test does not depend on how finely
  // a sphere is divided.
  const int32_t perShape = ElementCount(one->GetPoints());
  one->RemoveForDelete();
  TreeNode::Free(one);
  FaceSet* faces = tween->ToFaceSet(false, nullptr, nullptr);
  ASSERT_NE(faces, nullptr);
  EXPECT_STREQ(faces->Name(), "morph");
  EXPECT_EQ(ElementCount(faces->GetPoints()), 4 * perShape) << "start, two in-betweens and end";
  // The tween's centre is carried over as the face set's own centre.
  EXPECT_EQ(faces->center, (XYZ{0, 5, 0}));
  EXPECT_EQ(tween->ChildNumber(), 2ul) << "the in-betweens and the steps between are freed";
  faces->RemoveForDelete();
  TreeNode::Free(faces);
}

TEST_F(CloneFrame, ACloneGroupOfNumberZeroDrawsNothing) {
  auto* group = dynamic_cast<CloneGroup*>(context_.GetObjectClass("CloneGroup")->NewObject("clones", world_));
  ASSERT_NE(group, nullptr);
  group->center = XYZ{20, 0, 0};
  Shape3D* tree = Ball(group, XYZ{0, 0, 0}, 4);
  group->source = tree;
  tree->AddRefObject(group);
  group->number = 0;
  group->Initialize();
  DrawFrame();
  // The source is a child of the group, yet it must not be drawn on its own either: both the
  // group's place and the world origin stay empty.
  EXPECT_TRUE(Blue(XYZ{20, 0, 0}));
  EXPECT_TRUE(Blue(XYZ{0, 0, 0}));

  group->number = 5;
  // The field is set directly, so the group has to be told, or it could go on with clones made for
  // the old number. With zero shifts all five stand at x = 20, and the origin stays blue.
  group->WhenAttributeChanged(&group->number);
  FillPicture(kWhite);
  DrawFrame();
  EXPECT_FALSE(Blue(XYZ{20, 0, 0}));
  EXPECT_TRUE(Blue(XYZ{0, 0, 0}));
}

}  // namespace
