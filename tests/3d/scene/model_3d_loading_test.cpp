// The start transition of a loaded world: the next frame copies the screen
// into the diffuse texture of the transition's material, which gets an
// image texture "difuse_map" when it has none.
#include <gtest/gtest.h>

#include "engine/3d/scene/geometry_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"

namespace {

// Builds a small world with a start transition under it and checks which texture
// PrepareTransitionTexture leaves in the world's captureTexture. The modules are registered once
// for the suite, before any fixture's context looks up a class by name. Each test then starts with
// a transition that has no material, and Paint gives it one on request.
constexpr EngineModule kLoadingTestModules[] = {kDrawingModule, k3DModule};

class TransitionTexture : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kLoadingTestModules); }
  void SetUp() override {
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
    transition_ = dynamic_cast<Geometry3D*>(context_.GetObjectClass("Geometry")->NewObject("start_transition", world_));
    ASSERT_NE(transition_, nullptr);
  }
  // Runs before the fixture's members are destroyed, so the world goes while context_ still
  // exists.
  void TearDown() override { TreeNode::Free(world_); }
  Material* Paint() {
    auto* paint = dynamic_cast<Material*>(context_.GetObjectClass("Material")->NewObject("paint", transition_));
    transition_->material = paint;
    // The raw pointer set above is paired with a reference entry naming its holder, the
    // transition.
    paint->AddRefObject(transition_);
    return paint;
  }

  AppContext context_;
  Model3D* world_ = nullptr;
  Geometry3D* transition_ = nullptr;
};

TEST_F(TransitionTexture, WithoutAMaterialNothingIsCaptured) {
  PrepareTransitionTexture(*world_, transition_);
  EXPECT_EQ(world_->captureTexture, nullptr);
}

TEST_F(TransitionTexture, AMaterialWithoutTextureGetsOneThatTakesTheScreen) {
  Material* paint = Paint();
  PrepareTransitionTexture(*world_, transition_);
  ASSERT_NE(paint->diffuse_map, nullptr);
  EXPECT_STREQ(paint->diffuse_map->Name(), "difuse_map");
  EXPECT_EQ(paint->diffuse_map->ParentObject(), paint);
  EXPECT_EQ(world_->captureTexture, paint->diffuse_map);
  // Kept separately because paint->diffuse_map is null once the texture is deleted, and the
  // pointer is still needed for the comparison and for Free.
  NamedObject* made = paint->diffuse_map;
  PrepareTransitionTexture(*world_, transition_);
  EXPECT_EQ(paint->diffuse_map, made) << "a second start reuses the texture";
  // Both holders, the world and the material, must have dropped the texture after these two calls.
  made->RemoveForDelete();
  TreeNode::Free(made);
  EXPECT_EQ(world_->captureTexture, nullptr) << "the world lets a deleted texture go";
  EXPECT_EQ(paint->diffuse_map, nullptr);
}

}  // namespace
