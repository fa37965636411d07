// The movement step through a scripted scene: a barrier stops, keeps back
// or bounces the walker by the handler's answer, "OnStep" goes along the
// chain to the first receiver that has a handler, the height limits hold
// the eye, and the camera's track carries the view to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/3d/objects/walkthrough/doorway.h"
#include "engine/3d/objects/walkthrough/region_3d.h"
#include "engine/3d/objects/walkthrough/room.h"
#include "engine/3d/objects/walkthrough/zone_3d.h"
#include "engine/3d/scene/camera.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "tests/support/temp_folder.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"

namespace walk_test {
namespace {

// A walker sliding along -z by 4 a step toward a ball of radius 2 at
// z = -10, with the barrier handler `handler` (none when empty).
std::string BarrierScene(const std::string& handler) {
  return R"yobj(
    object log : Object { hits : Int = 0; };
    object scene : Scene3D {
      barrier = "walls";
      nav_style = Straight;
      object ball : Shape3D { object round : Sphere { r = 2; }; surface = round; center = (0, 0, -10); };
      )yobj" +
         handler + R"yobj(
    };
  )yobj";
}

struct BarrierCase {
  const char* handler;
  float eyeZ;
  float speed;
  int hits;
};

class SceneBarrier : public WalkFixture, public testing::WithParamInterface<BarrierCase> {};

TEST_P(SceneBarrier, TheHandlersAnswerDecidesWhatTheWalkerDoes) {
  const BarrierCase c = GetParam();
  Scene3D* scene = CompileScene(BarrierScene(c.handler));
  ASSERT_NE(scene, nullptr);
  context_.JoinObjectGroup("walls", Child(scene, "ball"));
  scene->eye = XYZ{0, 0, 0};
  scene->centre = XYZ{0, 0, -5};
  scene->direction = XYZ{0, 0, -0.25f};
  scene->speed = 4;
  scene->StepMovement();
  EXPECT_FLOAT_EQ(scene->eye.z, -4) << "the first step stays clear of the ball";
  scene->StepMovement();
  EXPECT_FLOAT_EQ(scene->eye.z, c.eyeZ);
  EXPECT_FLOAT_EQ(scene->centre.z, c.eyeZ - 5);
  EXPECT_FLOAT_EQ(scene->speed, c.speed);
  EXPECT_EQ(LogInt("hits"), c.hits);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SceneBarrier,
    testing::Values(
        // Nobody handles it: back to where the step began, stopped.
        BarrierCase{"", -4, 0, 0},
        // An answer of nothing (0) bounces the walker back.
        BarrierCase{"func OnBarrier(obj : Shape3D) { log.hits = log.hits + 1; }", -4, -4, 1},
        // 2 keeps it where it was with its speed, to try again.
        BarrierCase{"func OnBarrier(obj : Shape3D) : Int { log.hits = log.hits + 1; return 2; }", -4, 4, 1},
        // Anything else stops it.
        BarrierCase{"func OnBarrier(obj : Shape3D) : Int { log.hits = log.hits + 1; return 1; }", -4, 0, 1},
        // Another group's member does not block.
        BarrierCase{"barrier = \"fences\";", -8, 4, 0}));

class SceneStep : public WalkFixture {};

TEST_F(SceneStep, OnStepGoesAlongTheChainToTheFirstReceiverWithAHandler) {
  Scene3D* scene = CompileScene(R"yobj(
    object log : Object { role : Int = 0; scene : Int = 0; };
    object scene : Scene3D {
      role_style = (StepCallback);
      object maingroup : Group3D { };
      object walker : Group3D { func OnStep() { log.role = log.role + 1; } };
      first_role = walker;
      func OnStep() { log.scene = log.scene + 1; }
    };
  )yobj");
  ASSERT_NE(scene, nullptr);
  scene->StepMovement();
  scene->StepMovement();
  EXPECT_EQ(LogInt("role"), 2);
  EXPECT_EQ(LogInt("scene"), 0);
  // Without a first role the scene hears it.
  scene->first_role->SubRefObject(scene);
  scene->first_role = nullptr;
  scene->StepMovement();
  EXPECT_EQ(LogInt("role"), 2);
  EXPECT_EQ(LogInt("scene"), 1);
  // Without StepCallback nobody does.
  scene->role_style = 0;
  scene->StepMovement();
  EXPECT_EQ(LogInt("scene"), 1);
}

TEST_F(SceneStep, TheHeightLimitsHoldTheEyeAndMoveTheCentreAlong) {
  Scene3D* scene = CompileScene("object scene : Scene3D { nav_style = Straight; };");
  ASSERT_NE(scene, nullptr);
  struct Case {
    float high, low, eyeY, wantEye, wantCentre;
  };
  const Case cases[] = {
      {10, 0, 15, 10, -5}, {10, 0, -3, 0, 3}, {10, 0, 5, 5, 0},
      {0, 0, 15, 15, 0},  // both limits 0: nothing is held
  };
  for (const Case& c : cases) {
    scene->high_limit = c.high;
    scene->low_limit = c.low;
    scene->eye = XYZ{0, c.eyeY, 10};
    scene->centre = XYZ{0, 0, 0};
    scene->StepMovement();
    EXPECT_FLOAT_EQ(scene->eye.y, c.wantEye) << c.eyeY;
    EXPECT_FLOAT_EQ(scene->centre.y, c.wantCentre) << c.eyeY;
  }
}

TEST_F(SceneStep, TheCameraTrackCarriesTheViewToItsEnd) {
  Scene3D* scene = CompileScene(R"yobj(
    object log : Object { ends : Int = 0; };
    object scene : Scene3D {
      object cam : Camera { };
      camera = cam;
      func OnCameraEnd() { log.ends = log.ends + 1; }
    };
  )yobj");
  ASSERT_NE(scene, nullptr);
  Camera* camera = AsCamera(scene->camera);
  ASSERT_NE(camera, nullptr);
  camera->navigationPoints = {XYZ{0, 0, 0}, XYZ{0, 0, -10}, XYZ{0, 0, -20}};
  camera->navigationDirections.assign(3, XYZ{0, 0, -1});
  camera->stepIndex = 0;
  scene->eye = XYZ{0, 0, 0};
  scene->centre = XYZ{0, 0, -5};
  scene->direction = XYZ{0, -1, 0};
  scene->speed = 1;
  scene->StepMovement();
  EXPECT_EQ(camera->stepIndex, 1);
  EXPECT_FLOAT_EQ(scene->eye.z, -10);
  EXPECT_FLOAT_EQ(scene->centre.z, -15);
  EXPECT_FLOAT_EQ(camera->workingEye.z, -10);
  scene->StepMovement();
  EXPECT_FLOAT_EQ(scene->eye.z, -20);
  EXPECT_EQ(LogInt("ends"), 0);
  // Past the last point nothing moves and the scene hears of the end.
  scene->StepMovement();
  EXPECT_FLOAT_EQ(scene->eye.z, -20);
  EXPECT_EQ(LogInt("ends"), 1);
}

// The zone at the origin holds a prohibited square pit from -5 to 5 whose
// handler answers `answer`; the walker slides into it from z = 8.
class SceneRegions : public WalkFixture, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    context_.workingPath = folder_.Path();
    std::filesystem::create_directories(folder_ / "zones");
    std::ofstream(folder_ / "zones/z0_0_0.yobj")
        << "object zone : World3D { object regions : Region3DList { object pit : Region3D {\n"
           "  style = Prohibit; hits : Int = 0;\n"
           "  object frame : Line { points = (-5, -5, 5, -5, 5, 5, -5, 5, -5, -5); }; outline = frame;\n"
           "  func OnOffense(pos : XYZScale, dir : XYZScale) : Int { hits = hits + 1; return "
        << GetParam() << "; }\n} ; }; };\n";
    scene_ = CompileScene("object scene : Scene3D { nav_style = Straight; };");
    ASSERT_NE(scene_, nullptr);
    scene_->SetContentPath("zones");
    scene_->eye = XYZ{0, 0, 8};
    scene_->centre = XYZ{0, 0, 3};
    scene_->direction = XYZ{0, 0, -0.25f};
    scene_->speed = 4;
  }
  int Hits() {
    Zone3D* zone = scene_->current_zone;
    Region3D* pit = zone && zone->regions ? AsRegion3D(zone->regions->MyChild("pit")) : nullptr;
    TaggedValue value;
    if (!pit || !pit->GetAttributeValue("hits", value) || value.Kind() != kValueInt) return -1;
    return value.value.i;
  }

  TempFolder folder_;
  Scene3D* scene_ = nullptr;
};

TEST_P(SceneRegions, AnOffendedRegionSendsTheWalkerBack) {
  scene_->StepMovement();
  EXPECT_EQ(Hits(), 1);
  EXPECT_FLOAT_EQ(scene_->eye.z, 8);
  EXPECT_FLOAT_EQ(scene_->centre.z, 3);
  // 2 keeps the speed (the next step tries again), 0 turns it, 1 stops.
  const float speeds[] = {-4, 0, 4};
  EXPECT_FLOAT_EQ(scene_->speed, speeds[GetParam()]);
  ASSERT_NE(scene_->current_zone, nullptr);
  EXPECT_EQ(scene_->current_zone->regions->current, nullptr) << "the region left is current again";
}

INSTANTIATE_TEST_SUITE_P(Answers, SceneRegions, testing::Values(0, 1, 2));

// The walker's room: a doorway in the plane z = 0 (10 either side, 20
// high) and a footline straight across the way `before` short of it; the
// step goes from z = -3 to z = 1 at eye height 10.
struct WallCase {
  float before;
  bool blocked;
};

class SceneRoomWalls : public WalkFixture, public testing::WithParamInterface<WallCase> {};

TEST_P(SceneRoomWalls, AWallCrossedJustBeforeAPassedDoorwayBelongsToTheDoorway) {
  const WallCase c = GetParam();
  const std::string wall = std::to_string(-c.before);
  Scene3D* scene = CompileScene(R"yobj(
    object scene : Scene3D {
      nav_style = Straight;
      object hall : Room { object foot : Line { points = (-50, )yobj" + wall + ", 50, " + wall + R"yobj(); }; footline = foot; };
      object door : Doorway { };
    };
  )yobj");
  ASSERT_NE(scene, nullptr);
  auto* room = AsRoom(Child(scene, "hall"));
  auto* door = AsDoorway(Child(scene, "door"));
  ASSERT_TRUE(room && door);
  Child(room, "foot")->Initialize();
  // The frame stands upright in the plane z = 0.
  auto* frame = new OutlineCurveLine(nullptr, door);
  frame->step = 1;
  frame->style |= kOutline3D;
  const std::vector<XYZ> corners{{-10, 0, 0}, {10, 0, 0}, {10, 20, 0}, {-10, 20, 0}, {-10, 0, 0}};
  frame->SetControlPoints(corners);
  frame->Initialize();
  door->outline = frame;
  frame->AddRefObject(door);
  auto* scenery = new Zone3D("hall.yobj", scene);
  scenery->scene = scene;
  scene->sceneries.Append(scenery);
  scenery->room = room;
  room->AddRefObject(scenery);
  scenery->doorways.Append(door);
  door->AddRefObject(scenery);
  scene->current_scenery = scenery;
  scene->eye = XYZ{0, 10, -3};
  scene->centre = XYZ{0, 10, 5};
  scene->direction = XYZ{0, 0, 0.25f};
  scene->speed = 4;
  scene->StepMovement();
  EXPECT_FLOAT_EQ(scene->eye.z, c.blocked ? -3 : 1) << c.before;
  EXPECT_FLOAT_EQ(scene->speed, c.blocked ? 0 : 4) << c.before;
  EXPECT_TRUE(door->status & kDoorOpen) << "the doorway the step reached opened";
}

INSTANTIATE_TEST_SUITE_P(Distances, SceneRoomWalls,
                         testing::Values(WallCase{1.5f, false}, WallCase{2.5f, true}));

}  // namespace
}  // namespace walk_test
