/*
 * Builds cameras from script text and checks how their view values change. The fields written in
 * the script, such as eye_position, stay apart from the working values, such as workingEye and
 * workingUp, which turning and perspective zooming change and ResetWorld restores from the fields.
 * An orthogonal camera zooms by scaling its view volume instead. The last two tests put a camera
 * in a world, where it drives a spot light and hands its eye and depth range to the world.
 */
#include "engine/3d/scene/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "tests/3d/scene/texture_test_support.h"

namespace texture_test {
namespace {

using SceneCamera = TextureFixture;

TEST_F(SceneCamera, AnEyeOnTheCentreMovesBackAtTheStart) {
  auto* camera = MakeAs<Camera>("c", "Camera { eye_position = (1, 2, 3); center = (1, 2, 3); }");
  ASSERT_NE(camera, nullptr);
  // With the eye on the centre there is no direction to look in, so the eye moves 100 along z,
  // from 3 to 103, in the field and in the working copy alike.
  EXPECT_FLOAT_EQ(camera->eye_position.z, 103);
  EXPECT_FLOAT_EQ(camera->workingEye.z, 103);
  EXPECT_EQ(camera->steps, kDefaultCameraSteps);
}

TEST_F(SceneCamera, TheViewAngleFollowsTheVolume) {
  struct Case {
    const char* body;
    double angle;
  };
  // The angle is twice the arctangent of view_right over view_near: 5 / 2 gives 2 * atan(2.5) =
  // 2.3806, and 40 / 2 gives 3.0417. In the last case the ratio of 4e8 would open the angle to
  // almost pi, and pi/4 is used instead.
  const Case cases[] = {
      {"", 0.9273},
      {"view_near = 2;", 2.3806},
      {"view_near = 2; view_right = 40;", 3.0417},
      {"view_near = 0.001; view_right = 400000;", 0.785398},
  };
  for (const Case& c : cases) {
    auto* camera = MakeAs<Camera>("c", std::string("Camera { ") + c.body + " }");
    EXPECT_NEAR(camera->viewAngle, c.angle, 1e-4) << c.body;
    camera->Remove();
    TreeNode::Free(camera);
  }
}

TEST_F(SceneCamera, TheViewerFitsTheVolumeToTheAspect) {
  struct Case {
    bool fill;
    float left, right, bottom, top;
  };
  // The window is twice as wide as high and the volume starts as -5 to 5 both ways. Without fill
  // the width stays and the height halves to 2.5 either side; with fill the height stays and the
  // width doubles.
  const Case cases[] = {{false, -5, 5, -2.5f, 2.5f}, {true, -10, 10, -5, 5}};
  for (const Case& c : cases) {
    auto* camera = MakeAs<Camera>("c", "Camera { }");
    camera->orthogonal = 1;
    camera->SetViewer(nullptr, WH{400, 200}, c.fill, false);
    EXPECT_FLOAT_EQ(camera->view_left, c.left) << c.fill;
    EXPECT_FLOAT_EQ(camera->view_right, c.right) << c.fill;
    EXPECT_FLOAT_EQ(camera->view_bottom, c.bottom) << c.fill;
    EXPECT_FLOAT_EQ(camera->view_top, c.top) << c.fill;
    camera->Remove();
    TreeNode::Free(camera);
  }
  // A flat volume falls back to +-5.
  auto* flat = MakeAs<Camera>("f", "Camera { view_top = 0; view_bottom = 0; }");
  flat->orthogonal = 1;
  flat->SetViewer(nullptr, WH{400, 200}, false, false);
  EXPECT_FLOAT_EQ(flat->view_top, 5);
  EXPECT_FLOAT_EQ(flat->view_left, -5);
}

TEST_F(SceneCamera, ZoomStopsNearTheCentreOrScalesTheVolume) {
  auto* camera = MakeAs<Camera>("c", "Camera { eye_position = (0, 0, 50); }");
  camera->ZoomWorld(10);
  // A zoom of 10 does not carry the eye through the centre; it stops 0.1 in front, so the line of
  // sight keeps its direction.
  EXPECT_NEAR(camera->workingEye.z, 0.1f, 1e-5);
  camera->ResetWorld();
  EXPECT_FLOAT_EQ(camera->workingEye.z, 50);
  camera->orthogonal = 1;
  camera->ZoomWorld(-10);
  EXPECT_NEAR(camera->view_right, 5 * std::exp(6.0), 1e-2);
  EXPECT_FLOAT_EQ(camera->eye_position.z, 50);
}

TEST_F(SceneCamera, TurningTheViewStartsFromTheFields) {
  auto* camera = MakeAs<Camera>("c", "Camera { eye_position = (0, 0, 10); }");
  // A roll of a quarter turn about the line of sight.
  camera->SetAngle(1.5707963);
  EXPECT_NEAR(std::fabs(camera->workingUp.x), 1, 1e-5);
  EXPECT_NEAR(camera->workingUp.y, 0, 1e-5);
  // Absolute: the same roll again gives the same up vector.
  const XYZ once = camera->workingUp;
  camera->SetAngle(1.5707963);
  EXPECT_NEAR(camera->workingUp.x, once.x, 1e-5);
  // Rotate about the unset axis (the line of sight) through the centre.
  camera->Rotate(1.5707963, XYZ{kUnsetValue, 0, 0}, XYZ{kUnsetValue, 0, 0});
  EXPECT_FLOAT_EQ(camera->workingEye.z, 10);
  // Had this turn been added to the roll before it, two quarter turns would have brought the up
  // vector back to the y axis. It lies along x because each turn starts from the fields.
  EXPECT_NEAR(std::fabs(camera->workingUp.x), 1, 1e-5);
  camera->ResetWorld();
  EXPECT_FLOAT_EQ(camera->workingUp.y, 1);
}

TEST_F(SceneCamera, TheHeadlightFollowsTheWorkingView) {
  auto* world = MakeAs<Model3D>("w",
                                "World3D { object spot : SpotLight { }; object sun : DirectionalLight { };"
                                " object c : Camera { eye_position = (0, 0, 10); light = spot; }; }");
  ASSERT_NE(world, nullptr);
  Camera* camera = nullptr;
  SpotLight* spot = nullptr;
  for (TreeNode* child : ChildrenOf(world)) {
    if (auto* found = dynamic_cast<Camera*>(child)) camera = found;
    if (auto* found = dynamic_cast<SpotLight*>(child)) spot = found;
  }
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(spot, nullptr);
  camera->SetCameraLight();
  EXPECT_EQ(spot->location.z, 10);
  EXPECT_EQ(spot->direction.z, -10);
  // The light follows the turn without a second call of SetCameraLight: the eye goes from (0, 0,
  // 10) to (10, 0, 0).
  camera->RotateWorld(1.5707963, 1);
  EXPECT_NEAR(spot->location.x, 10, 1e-4);
  EXPECT_NEAR(spot->direction.x, -10, 1e-4);
}

TEST_F(SceneCamera, AsTheWorldsCameraItHandsOverItsView) {
  auto* world = MakeAs<Model3D>(
      "w", "World3D { object c : Camera { eye_position = (5, 6, 7); view_near = 3; view_far = 30; }; camera = c; }");
  ASSERT_NE(world, nullptr);
  EXPECT_FLOAT_EQ(world->eye.x, 5);
  EXPECT_FLOAT_EQ(world->viewNear, 3);
  EXPECT_FLOAT_EQ(world->viewFar, 30);
  auto* camera = dynamic_cast<Camera*>(world->camera);
  ASSERT_NE(camera, nullptr);
  camera->SetCamera(XYZ{1, 1, 1}, XYZ{0, 0, -1});
  EXPECT_FLOAT_EQ(world->eye.x, 1);
  // The centre keeps its distance from the eye: sqrt(5² + 6² + 7²).
  EXPECT_NEAR(camera->look_center.z, 1 - std::sqrt(110.0f), 1e-4);
}

}  // namespace
}  // namespace texture_test
