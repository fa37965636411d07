// Drag sensors on 3D nodes: a node thrown with KeepMotion glides on through
// the scene's own moves, slowed by the resistance each step, within limits
// that bound only the axes whose maximum lies above their minimum; a turn
// sensor takes its axis from where the node was grabbed; the element picked
// at the press travels with the node while the sensor moves it.
#include "engine/3d/scene/sensor_hooks_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/deformers/sensor_modifier.h"
#include "engine/animation/deformers/wave_deformer.h"
#include "engine/app/app_context.h"
#include "engine/platform/drag_sensor.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "tests/platform/stub_event.h"
#include "tests/support/fake_timer_queue.h"

namespace {

constexpr EngineModule kSensorSceneModules[] = {kDrawingModule, k3DModule};

uint32_t g_now = 0;
uint32_t TestClock() { return g_now; }

class SceneSensors : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSensorSceneModules); }
  SceneSensors() {
    SetSensorClock(TestClock);
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  ~SceneSensors() override {
    SetSensorClock(nullptr);
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }

  // A world with a node that the move sensor of these settings drives.
  void Build(const std::string& settings, const std::string& suffix = "") {
    const std::string mover = "mover" + suffix;
    mover_ = dynamic_cast<SensorMove*>(
        CreateObjectFromDynamicSpec(("SensorMove { " + settings + " }").c_str(), root_, mover.c_str(), 3));
    const std::string world = "World3D { width = 200; height = 200; object ball : Group3D { sensor = " + mover + "; }; }";
    world_ = dynamic_cast<Model3D*>(CreateObjectFromDynamicSpec(world.c_str(), root_, ("world" + suffix).c_str(), 3));
    ASSERT_TRUE(mover_ && world_);
    ball_ = dynamic_cast<Object3D*>(NamedObjectOf(world_->MyChild("ball")));
    ASSERT_NE(ball_, nullptr);
  }
  void Tell(int code, XY at, uint32_t time) {
    g_now = time;
    testing_support::StubEvent event(code, at);
    ball_->TellSensor(nullptr, code, &event);
  }
  // Throws the ball to the right: pressed, dragged and let go 100 ms later.
  void Throw() {
    Tell(kSensorPress, XY{60, 100}, 1000);
    Tell(kSensorDrag, XY{70, 100}, 1050);
    Tell(kSensorRelease, XY{80, 100}, 1100);
  }
  XYZ Centre() {
    XYZ c{0, 0, 0};
    ball_->GetCenter(c);
    return c;
  }
  // The ball's move over one glide step.
  XYZ Step() {
    const XYZ before = Centre();
    context_.Fire();
    const XYZ after = Centre();
    return XYZ{after.x - before.x, after.y - before.y, after.z - before.z};
  }

  testing_support::FakeTimerQueue<AppContext> context_;
  NamedObject* root_ = nullptr;
  SensorMove* mover_ = nullptr;
  Model3D* world_ = nullptr;
  Object3D* ball_ = nullptr;
};

TEST_F(SceneSensors, AThrownNodeKeepsNinetyEightPercentOfItsSpeedPerStep) {
  Build("style = (KeepMotion); resistance = 0.02; interval = 50;");
  Throw();
  ASSERT_EQ(context_.ArmedFor(mover_).size(), 1u);
  EXPECT_EQ(context_.ArmedFor(mover_)[0].delay, 50u);
  const XYZ first = Step();
  ASSERT_GT(first.x, 0);
  const XYZ second = Step();
  EXPECT_NEAR(second.x / first.x, 0.98, 1e-4);
  EXPECT_NEAR(Step().x / second.x, 0.98, 1e-4);
}

TEST_F(SceneSensors, LimitsBoundOnlyTheAxesWhoseMaximumLiesAboveTheirMinimum) {
  struct Case {
    const char* settings;
    bool stillGliding;
    int direction;  // of the last step's x move
  };
  const Case cases[] = {
      // Equal limits leave every axis free.
      {"max_limit = (0, 0, 0); min_limit = (0, 0, 0);", true, 1},
      {"max_limit = (0.001, 10, 10); min_limit = (-10, -10, -10);", false, 0},
      {"max_limit = (0.001, 10, 10); min_limit = (-10, -10, -10); style = (KeepMotion, PingPong);", true, -1},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    Build(std::string("style = (KeepMotion); ") + c.settings, std::to_string(n++));
    Throw();
    Step();
    const XYZ last = Step();
    EXPECT_EQ(mover_->moving, c.stillGliding);
    EXPECT_EQ(!context_.ArmedFor(mover_).empty(), c.stillGliding);
    EXPECT_EQ(last.x > 0 ? 1 : last.x < 0 ? -1 : 0, c.direction) << last.x;
    EXPECT_EQ(last.y, 0);
    mover_->StopSensor();
  }
}

TEST_F(SceneSensors, ADragMovesTheNodeAndANewDragStopsTheGlide) {
  Build("style = (KeepMotion); limit = DimensionX;");
  Tell(kSensorPress, XY{60, 100}, 1000);
  Tell(kSensorDrag, XY{60, 100}, 1010);
  EXPECT_EQ(Centre(), (XYZ{0, 0, 0}));
  Tell(kSensorDrag, XY{70, 90}, 1020);
  const XYZ moved = Centre();
  EXPECT_GT(moved.x, 0);
  EXPECT_EQ(moved.y, 0);
  EXPECT_EQ(moved.z, 0);
  Tell(kSensorRelease, XY{80, 90}, 1100);
  EXPECT_TRUE(mover_->moving);
  Tell(kSensorPress, XY{80, 90}, 1200);
  Tell(kSensorDrag, XY{80, 90}, 1210);
  EXPECT_FALSE(mover_->moving);
  EXPECT_TRUE(context_.ArmedFor(mover_).empty());
}

TEST_F(SceneSensors, GrabbingANodeNearTheMiddleOfItsTopEdgeTurnsItAboutX) {
  auto* dial = dynamic_cast<SensorRotate*>(CreateObjectFromDynamicSpec("SensorRotate { }", root_, "dial", 3));
  world_ = dynamic_cast<Model3D*>(CreateObjectFromDynamicSpec(
      "World3D { width = 200; height = 200; object ball : Shape3D { sensor = dial;"
      " object grid : Surface { i_num = 11; j_num = 11; }; surface = grid; }; }",
      root_, "world", 3));
  ASSERT_TRUE(dial && world_);
  ball_ = dynamic_cast<Object3D*>(NamedObjectOf(world_->MyChild("ball")));
  ASSERT_NE(ball_, nullptr);
  XY at{0, 0};
  WH size{0, 0};
  Get2DBoundRect(world_, ball_, at, size);
  ASSERT_GT(size.w, 0);
  const XY top{at.x + size.w / 2, at.y + size.h * 0.1f};
  Tell(kSensorPress, top, 1000);
  EXPECT_EQ(dial->grabZone, 1);
  EXPECT_EQ(dial->DragAxis(), kDimensionX);
  Tell(kSensorDrag, XY{top.x, top.y + 5}, 1010);
  EXPECT_NE(ball_->angle, 0);
  EXPECT_NEAR(std::fabs(ball_->axis.x), 1, 1e-4);
  Tell(kSensorRelease, XY{top.x, top.y + 5}, 1020);
  EXPECT_EQ(dial->grabZone, -1);
}

// A node that notes the element it carries while it is moved.
class NotingNode : public Group3D {
 public:
  using Group3D::Group3D;
  void Translate(float dx, float dy, float dz) override {
    carried.push_back(XY{float(pickedRow), float(pickedColumn)});
    Group3D::Translate(dx, dy, dz);
  }
  std::vector<XY> carried;
};

TEST_F(SceneSensors, TheElementPickedAtThePressIsCarriedOnlyWhileTheSensorMovesTheNode) {
  Build("");
  auto* node = new NotingNode("noted", world_);
  SensorPick picked;
  picked.row = 3;
  picked.column = 5;
  InstalledSensorHooks3D()->Translate(node, XYZ{1, 0, 0}, picked);
  node->Translate(1, 0, 0);
  EXPECT_EQ(node->carried, (std::vector<XY>{XY{3, 5}, XY{-1, -1}}));
  EXPECT_EQ(node->center, (XYZ{2, 0, 0}));
}

// A wave of a material's texture is driven in texture space by a sensor on
// a node the material dresses; the material's vertex modifier by the point.
class MaterialModifierPick : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule modules[] = {kDrawingModule, kAnimationModule, k3DModule};
    RegisterModules(modules);
  }
  MaterialModifierPick() {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  ~MaterialModifierPick() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }
  AppContext context_;
  NamedObject* root_ = nullptr;
};

TEST_F(MaterialModifierPick, ATextureWaveTakesTheTextureCoordinatesAndAVertexWaveThePoint) {
  NamedObject* made = CreateObjectFromDynamicSpec(
      "Object { object look : Material { object tint : VWave { }; object bump : VWave { }; vex_modifier = bump; }; "
      "object world : World3D { width = 200; height = 200; object ball : Group3D { }; }; }",
      root_, "scene", 3);
  ASSERT_NE(made, nullptr);
  NamedObject* look = NamedObjectOf(made->MyChild("look"));
  ASSERT_NE(look, nullptr);
  auto* tint = dynamic_cast<VWave*>(NamedObjectOf(look->MyChild("tint")));
  auto* bump = dynamic_cast<VWave*>(NamedObjectOf(look->MyChild("bump")));
  auto* world = dynamic_cast<Model3D*>(NamedObjectOf(made->MyChild("world")));
  auto* ball = world ? dynamic_cast<Object3D*>(NamedObjectOf(world->MyChild("ball"))) : nullptr;
  ASSERT_TRUE(tint && bump && ball);
  for (VWave* wave : {tint, bump}) {
    const std::string name = std::string("sensor_") + wave->Name();
    auto* sensor =
        dynamic_cast<SensorModifier*>(CreateObjectFromDynamicSpec("SensorModifier { }", root_, name.c_str(), 3));
    ASSERT_NE(sensor, nullptr);
    sensor->modifier = wave;
    wave->AddRefObject(sensor);
    // What the world's ray pick left: a point on a textured face.
    context_.pickInfo.point = XYZ{2, 3, 4};
    context_.pickInfo.u = 0.25f;
    context_.pickInfo.v = 0.75f;
    testing_support::StubEvent drag(kSensorDrag, XY{60, 100});
    EXPECT_EQ(sensor->WhenEvent(dynamic_cast<NamedDrawingObject*>(ball), kSensorDrag, &drag), 1);
  }
  EXPECT_EQ(tint->center, (XY{0.25f, 0.75f}));
  EXPECT_EQ(bump->center, (XY{2, 3}));
}

}  // namespace
