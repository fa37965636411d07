// The joint geometries of a skeleton drawn by the geometry holding the
// motion: each joint's "obj" is drawn at the motion's frame, nothing in wire
// style, and a joint showing its own holder does not draw it again.
#include <gtest/gtest.h>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/motion/joint_3d.h"
#include "engine/3d/objects/motion/motion_3d.h"
#include "engine/animation/animation_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

constexpr EngineModule kJointDrawModules[] = {kDrawingModule, kFilesModule, kAnimationModule, k3DModule};

class JointGeometries : public surface_draw_test::SurfaceDrawFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kJointDrawModules); }

  // A plain geometry holding a motion whose skeleton is a root and one
  // child joint; the child shows a square face set of the world.
  void SetUp() override {
    SurfaceDrawFixture::SetUp();
    holder_ = dynamic_cast<Geometry3D*>(context_.GetObjectClass("Geometry")->NewObject("holder", world_));
    ASSERT_NE(holder_, nullptr);
    auto* motion = new Motion3D(RegisteredType("Motion3D")->ClassID(), "motion", holder_);
    holder_->motion = motion;
    motion->AddRefObject(holder_);
    root_ = new Joint3D("skeleton", motion);
    motion->skeleton = root_;
    root_->AddRefObject(motion);
    child_ = new Joint3D("child", root_);
    child_->offset = XYZ{0, 2, 0};
    prop_ = face_set_test::NewFaceSet(world_, face_set_test::Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}),
                                      face_set_test::Index({0, 1, 2, -1}), "prop");
    Show(child_, prop_);
  }
  static void Show(Joint3D* joint, NamedObject* geometry) {
    joint->obj = geometry;
    geometry->AddRefObject(joint);
  }

  Geometry3D* holder_ = nullptr;
  Joint3D* root_ = nullptr;
  Joint3D* child_ = nullptr;
  FaceSet* prop_ = nullptr;
};

TEST_F(JointGeometries, AJointsGeometryIsDrawnWithTheHolder) {
  holder_->DrawSelf(world_, 0, nullptr);
  EXPECT_NE(prop_->renderList, nullptr);
}

TEST_F(JointGeometries, InWireStyleNoJointGeometryIsDrawn) {
  holder_->style |= kFaceDrawWire;
  holder_->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(prop_->renderList, nullptr);
}

TEST_F(JointGeometries, AJointShowingItsOwnHolderDoesNotDrawItAgain) {
  Show(root_, holder_);
  holder_->Draw(0, world_, 0, nullptr, 0);
  EXPECT_NE(prop_->renderList, nullptr) << "the other joints still draw";
}

}  // namespace
