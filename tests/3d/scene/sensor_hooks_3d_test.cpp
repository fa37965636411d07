// Drag sensors on 3D nodes: a node thrown with KeepMotion glides on through
// the scene's own moves, slowed by the resistance each step, within limits
// that bound only the axes whose maximum lies above their minimum; a turn
// sensor takes its axis from where the node was grabbed; the element picked
// at the press travels with the node while the sensor moves it; a
// deformer's sensor picks its node itself where the pointer is.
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

// A sensor on a 3D node runs the node's own ray pick at the pointer: a wave
// of a material's texture is driven in texture space, the material's vertex
// modifier and a plain wave by the point in the node's own coordinates; a
// drag handed to a node that keeps the mouse, which the world does not pick
// for, follows the pointer, and a drag beside the node leaves no pick.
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
  // A 4 x 4 card facing the eye at the middle of a world seen along -z,
  // dressed by "look", keeping the mouse once pressed.
  void Build() {
    scene_ = CreateObjectFromDynamicSpec(
        "Object { object look : Material { object tint : VWave { }; object bump : VWave { }; vex_modifier = bump; };"
        " object plain : VWave { };"
        " object world : Orthogonal { width = 200p; height = 200p; eye_position = (0, 0, 100);"
        "   object card : Shape3D { object grid : Plane { x_size = 4; y_size = 4; }; surface = grid;"
        "     material = look; draw_style = (CursorSensitive, GrabMouse); }; }; }",
        root_, "scene", 3);
    ASSERT_NE(scene_, nullptr);
    world_ = dynamic_cast<Model3D*>(NamedObjectOf(scene_->MyChild("world")));
    ASSERT_NE(world_, nullptr);
    card_ = dynamic_cast<Object3D*>(NamedObjectOf(world_->MyChild("card")));
    ASSERT_NE(card_, nullptr);
  }
  VWave* Wave(NamedObject* holder, const char* name) {
    return dynamic_cast<VWave*>(NamedObjectOf(holder->MyChild(name)));
  }
  SensorModifier* SensorFor(VWave* wave) {
    const std::string name = std::string("sensor_") + wave->Name();
    auto* sensor =
        dynamic_cast<SensorModifier*>(CreateObjectFromDynamicSpec("SensorModifier { }", root_, name.c_str(), 3));
    if (!sensor) return nullptr;
    sensor->modifier = wave;
    wave->AddRefObject(sensor);
    return sensor;
  }
  // A point of the card's plane (z 0) where the world shows it.
  XY Shown(float x, float y) { return world_->Get2DPos(XYZ{x, y, 0}); }
  void Send(int code, XY at) {
    testing_support::StubEvent event(code, at);
    world_->WhenEvent(nullptr, code, &event);
  }
  static void ExpectAt(const XY& centre, XY expected, const char* what) {
    EXPECT_NEAR(centre.x, expected.x, 0.02f) << what;
    EXPECT_NEAR(centre.y, expected.y, 0.02f) << what;
  }

  AppContext context_;
  NamedObject* root_ = nullptr;
  NamedObject* scene_ = nullptr;
  Model3D* world_ = nullptr;
  Object3D* card_ = nullptr;
};

TEST_F(MaterialModifierPick, ATextureWaveTakesTheTextureCoordinatesAndAVertexWaveThePoint) {
  Build();
  NamedObject* look = NamedObjectOf(scene_->MyChild("look"));
  ASSERT_NE(look, nullptr);
  VWave* tint = Wave(look, "tint");
  VWave* bump = Wave(look, "bump");
  ASSERT_TRUE(tint && bump);
  for (VWave* wave : {tint, bump}) {
    SensorModifier* sensor = SensorFor(wave);
    ASSERT_NE(sensor, nullptr);
    // What an earlier pick left elsewhere is not read.
    context_.pickInfo.point = XYZ{7, 7, 7};
    context_.pickInfo.u = context_.pickInfo.v = 0.1f;
    testing_support::StubEvent drag(kSensorDrag, Shown(1, 1));
    EXPECT_EQ(sensor->WhenEvent(card_, kSensorDrag, &drag), 1);
  }
  ExpectAt(tint->center, XY{0.75f, 0.75f}, "the texture coordinates of the upper right quarter");
  ExpectAt(bump->center, XY{1, 1}, "the point on the card");
  EXPECT_EQ(context_.pickInfo.u, PickStruct::kNone) << "a vertex modifier is not driven in texture space";
}

TEST_F(MaterialModifierPick, ADragOnANodeThatKeepsTheMouseFollowsThePointer) {
  Build();
  VWave* plain = Wave(scene_, "plain");
  ASSERT_NE(plain, nullptr);
  SensorModifier* sensor = SensorFor(plain);
  ASSERT_NE(sensor, nullptr);
  card_->sensor = sensor;
  sensor->AddRefObject(card_);
  plain->center = XY{9, 9};
  // A press beside the card reaches no node.
  Send(kEventButtonPress, Shown(5, 5));
  ExpectAt(plain->center, XY{9, 9}, "a press beside the card");
  Send(kEventButtonRelease, Shown(5, 5));
  Send(kEventButtonPress, Shown(-1, 1));
  ExpectAt(plain->center, XY{-1, 1}, "the press on the card");
  // The world hands the drags to the pressed card without a pick of its own.
  Send(kEventDrag, Shown(1, -1.5f));
  ExpectAt(plain->center, XY{1, -1.5f}, "dragged on the card");
  Send(kEventDrag, Shown(5, 5));
  ExpectAt(plain->center, XY{1, -1.5f}, "dragged beside the card");
  EXPECT_EQ(context_.pickInfo.point.x, PickStruct::kNone) << "a miss leaves no pick";
  Send(kEventButtonRelease, Shown(5, 5));
  plain->ExecuteAnimation(kAnimateStop);
}

}  // namespace
