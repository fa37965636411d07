// Modified copies drawn: a group modified draws its in-between where the
// modifier's delta puts it and hides both sources; with a modifier that
// makes no in-between it draws both sources.
#include <gtest/gtest.h>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/modifiers/in_between.h"
#include "tests/3d/scene/world_frame_support.h"

namespace {

using world_frame_test::kFrameSide;

// The background is pure blue, so a pixel that still has exactly that colour shows that nothing
// was drawn over it. The tests probe three places: the two source centres and the point halfway
// between them.
class ModifiedCopyFrame : public world_frame_test::OffscreenWorldFrame {
 protected:
  void SetUp() override {
    OffscreenWorldFrame::SetUp();
    world_->bkgColor = RGBA{0, 0, 255, 255};
    auto* sun = dynamic_cast<DirectionalLight*>(context_.GetObjectClass("DirectionalLight")->NewObject("sun", world_));
    ASSERT_NE(sun, nullptr);
    sun->direction = XYZ{0, 0, -1};
  }
  GroupModified* NewBlend(Modifier* modifier) {
    auto* node = new GroupModified("blend", world_);
    // Spheres of radius 5 at x = -20 and x = 20 span -25..-15 and 15..25. One drawn around the
    // origin spans -5..5 and overlaps neither, so each probe answers for one sphere.
    for (float x : {-20.0f, 20.0f}) {
      auto* ball = new Shape3D(nullptr, node);
      auto* sphere = dynamic_cast<Sphere*>(context_.GetObjectClass("Sphere")->NewObject("surface", nullptr));
      sphere->r = 5;
      ball->SetSurface(sphere);
      ball->center = XYZ{x, 0, 0};
      ball->Initialize();
    }
    modifier->Reparent(node);
    node->modifier = modifier;
    node->Initialize();
    // This has to follow Initialize, which fills in source: the loop takes a 3D child other than
    // source as source1. Children for which AsObject3D gives null are passed over.
    for (TreeNode* child : ChildrenOf(node))
      if (Object3D* ball = AsObject3D(child); ball && ball != node->source) node->source1 = ball;
    // The field was assigned directly, so the node is told by hand, with the field's address
    // naming what changed.
    node->WhenAttributeChanged(&node->source1);
    return node;
  }
  bool Blue(XYZ at) {
    const XY p = world_->Get2DPos(at);
    return At(int(gc_.PixelX(p.x)), int(gc_.PixelY(p.y))) == os::Color32::FromRGB(0, 0, 255);
  }
};

TEST_F(ModifiedCopyFrame, TheInBetweenIsDrawnInsteadOfItsSources) {
  auto* between = new InBetween(ClassIdByName("InBetween"), "between", world_);
  // Halfway from x = -20 to x = 20 is -20 + 0.5 * 40 = 0, so the blend is centred on the origin.
  between->delta = 0.5f;
  NewBlend(between);
  DrawFrame();
  EXPECT_FALSE(Blue(XYZ{0, 0, 0}));
  EXPECT_TRUE(Blue(XYZ{-20, 0, 0}));
  EXPECT_TRUE(Blue(XYZ{20, 0, 0}));
}

TEST_F(ModifiedCopyFrame, WithoutAnInBetweenBothSourcesAreDrawn) {
  NewBlend(new Modifier(ClassIdByName("Modifier"), "plain", world_));
  DrawFrame();
  EXPECT_TRUE(Blue(XYZ{0, 0, 0}));
  EXPECT_FALSE(Blue(XYZ{-20, 0, 0}));
  EXPECT_FALSE(Blue(XYZ{20, 0, 0}));
}

}  // namespace
