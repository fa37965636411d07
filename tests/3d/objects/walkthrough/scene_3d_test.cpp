// The walk-through world's object model and navigation: a fresh scene, its
// timer step with pause and continue, the reference fields when their
// objects go or are replaced, the start-frame arithmetic, the scenery mark
// of materials; the keys, drags, wheel and joystick that set the steering
// input; and the five motion rules with the elevation and floor rules.
#include "engine/3d/objects/walkthrough/scene_3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/objects/walkthrough/room.h"
#include "engine/3d/objects/walkthrough/zone_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/obj_type.h"
#include "tests/platform/stub_event.h"
#include "tests/support/fake_timer_queue.h"

namespace scene_3d_test {
namespace {

constexpr EngineModule kSceneTestModules[] = {kDrawingModule, k3DModule};

using testing_support::StubEvent;

// A wheel turn of `delta`.
class WheelEvent : public StubEvent {
 public:
  explicit WheelEvent(float turn) : StubEvent(kEventWheel), delta(turn) {}
  XY MotionDelta() override { return XY{delta, delta}; }
  float delta;
};

// A floor whose height is the same everywhere.
class FlatFloor : public Object3D {
 public:
  FlatFloor(unsigned long classId, NamedObject* parent, float level)
      : Object3D(classId, "floor", parent), level_(level) {}
  bool GetHeight(XYZ, float& height) override {
    height = level_;
    return true;
  }

 private:
  float level_;
};

class Scene3DTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSceneTestModules); }
  void SetUp() override {
    scene_ = dynamic_cast<Scene3D*>(context_.GetObjectClass("Scene3D")->NewObject("scene", nullptr));
    ASSERT_NE(scene_, nullptr);
  }
  void TearDown() override {
    TreeNode::Free(scene_);
    context_.DeleteObjectInQueue();
  }
  // An initialised scene, its first timer event taken out of the queue.
  void Start() {
    scene_->Initialize();
    context_.armed.clear();
  }
  NamedObject* New(const char* className, const char* name, NamedObject* parent) {
    return context_.GetObjectClass(className)->NewObject(name, parent);
  }
  Shape3D* NewShape(const char* name) { return AsShape3D(New("Shape3D", name, nullptr)); }
  // Holds `object` in `field` as a script assignment does.
  template <class T>
  void Hold(T*& field, T* object) {
    field = object;
    object->AddRefObject(scene_);
  }
  void Key(unsigned key) { scene_->WhenKey(key, ""); }
  void KeyUp(unsigned key) {
    StubEvent event(kEventKeyUp, XY{0, 0}, key);
    scene_->WhenEvent(nullptr, kEventKeyUp, &event);
  }
  void Drag(XY from, XY to) {
    StubEvent press(kEventButtonPress, from);
    scene_->WhenEvent(nullptr, kEventButtonPress, &press);
    StubEvent release(kEventButtonRelease, to);
    scene_->WhenEvent(nullptr, kEventButtonRelease, &release);
  }
  unsigned char Joystick(unsigned long kind, JoystickMessage message) {
    return scene_->WhenJoystickInput(kind, &message);
  }
  // Eye and centre as a walker looking along -z from (0, 10, 100) sees them.
  void LookAlongMinusZ() {
    scene_->eye = XYZ{0, 10, 100};
    scene_->centre = XYZ{0, 0, 0};
  }
  float ViewPitch() {
    const XYZ level{scene_->centre.x - scene_->eye.x, 0, scene_->centre.z - scene_->eye.z};
    const XYZ view{level.x, scene_->centre.y - scene_->eye.y, level.z};
    const float pitch = VectorAngle(level, view);
    return scene_->centre.y < scene_->eye.y ? -pitch : pitch;
  }

  testing_support::FakeTimerQueue<AppContext> context_;
  Scene3D* scene_ = nullptr;
};

void ExpectPoint(const XYZ& p, float x, float y, float z) {
  EXPECT_NEAR(p.x, x, 1e-3);
  EXPECT_NEAR(p.y, y, 1e-3);
  EXPECT_NEAR(p.z, z, 1e-3);
}

// ---- Object model

TEST_F(Scene3DTest, AFreshSceneIsInNoZoneAndRoomAndWaitsForItsFirstScenery) {
  EXPECT_EQ(scene_->zone_index, (std::array<int, 3>{-100000, -100000, -100000}));
  EXPECT_EQ(scene_->CurrentRoom(), nullptr);
  EXPECT_EQ(scene_->EnterDoor(), nullptr);
  EXPECT_TRUE(scene_->state & kSceneFirstSceneryPending);
  EXPECT_FALSE(scene_->navigating);
  EXPECT_EQ(scene_->key_speedup, unsigned('='));
  EXPECT_EQ(scene_->key_break, unsigned('-'));
  // A press takes the keys and the pointer; mirror and cube views move the
  // scenery with them.
  EXPECT_TRUE(scene_->draw_style & kDrawStyleGrabMouse);
  EXPECT_TRUE(scene_->draw_style & kDrawStyleGrabKeyboard);
  EXPECT_TRUE(scene_->sceneryPerView);
}

TEST_F(Scene3DTest, TheTimerStepsWhileInitialisedAndNotPausedAndRearmsItself) {
  scene_->nav_style = kNavStraight;
  scene_->direction = XYZ{1, 0, 0};
  scene_->speed = 1;
  // Not initialised yet: a step moves nothing.
  scene_->WhenTimerEvent(kSceneStepTimer, nullptr);
  EXPECT_EQ(scene_->eye.x, 0);
  scene_->Initialize();
  ASSERT_EQ(context_.ArmedFor(scene_).size(), 1u);
  EXPECT_EQ(context_.ArmedFor(scene_)[0].code, kSceneStepTimer);
  EXPECT_EQ(context_.ArmedFor(scene_)[0].delay, 50u);
  EXPECT_TRUE(scene_->navigating);
  scene_->interval = 30;
  ASSERT_TRUE(context_.Fire());
  EXPECT_FLOAT_EQ(scene_->eye.x, 4);
  // The next step comes after the interval as it is now.
  ASSERT_EQ(context_.ArmedFor(scene_).size(), 1u);
  EXPECT_EQ(context_.ArmedFor(scene_)[0].delay, 30u);
  // Paused: the timer goes on, the walker stands.
  scene_->Pause();
  ASSERT_TRUE(context_.Fire());
  EXPECT_FLOAT_EQ(scene_->eye.x, 4);
  EXPECT_EQ(context_.ArmedFor(scene_).size(), 1u);
  scene_->Continue();
  ASSERT_TRUE(context_.Fire());
  EXPECT_FLOAT_EQ(scene_->eye.x, 8);
  // Without navigating the last step is not followed by another.
  scene_->navigating = 0;
  ASSERT_TRUE(context_.Fire());
  EXPECT_TRUE(context_.ArmedFor(scene_).empty());
}

TEST_F(Scene3DTest, AGoneSceneLeavesNoTimerEventAndFreesItsTexts) {
  for (char** text : {&scene_->wall_group, &scene_->horizon_group, &scene_->init_scenery, &scene_->cosmos_group,
                      &scene_->accompany, &scene_->barrier})
    *text = NewString("hills");
  scene_->SetContentPath("zones");
  scene_->SetContentPath("other zones");
  EXPECT_STREQ(scene_->zone_path, "other zones");
  scene_->Initialize();
  ASSERT_FALSE(context_.ArmedFor(scene_).empty());
  TreeNode::Free(scene_);
  EXPECT_TRUE(context_.armed.empty());
  scene_ = nullptr;
}

TEST_F(Scene3DTest, ADeletedObjectLeavesEveryFieldThatHeldIt) {
  auto* world = New("World3D", "holder", nullptr);
  Shape3D* shape = AsShape3D(New("Shape3D", "rim", world));
  Shape3D* land = AsShape3D(New("Shape3D", "land", world));
  Hold(scene_->wall, shape);
  Hold(scene_->cosmos, shape);
  Hold(scene_->ground, land);
  world->DeleteChild(shape, 0, 1);
  EXPECT_EQ(scene_->wall, nullptr);
  EXPECT_EQ(scene_->cosmos, nullptr);
  EXPECT_EQ(scene_->ground, land);
  world->DeleteChild(land, 0, 1);
  EXPECT_EQ(scene_->ground, nullptr);
  TreeNode::Free(world);
}

TEST_F(Scene3DTest, AReplacedObjectIsFollowedByEveryFieldAndAGoneSceneLetsGoOfIt) {
  Shape3D* old = NewShape("old");
  Shape3D* now = NewShape("now");
  // The replaced object is on its way out: the fields need not register.
  scene_->sky = old;
  scene_->water = old;
  scene_->RefObjectChanged(old, now);
  EXPECT_EQ(scene_->sky, now);
  EXPECT_EQ(scene_->water, now);
  scene_->sky = scene_->water = nullptr;
  // Held twice, released twice.
  Hold(scene_->tunnel, old);
  Hold(scene_->cosmos, old);
  TreeNode::Free(scene_);
  scene_ = nullptr;
  EXPECT_TRUE(old->referrers.Empty());
  TreeNode::Free(old);
  TreeNode::Free(now);
}

TEST_F(Scene3DTest, TheStartFrameCountsTwentyFramesASecondWithoutARate) {
  struct Case {
    int frame;
    float rate;
    int offset;
    float back;
  };
  const Case cases[] = {{21, 0, 1000, 21}, {21, -5, 1000, 21}, {11, 10, 1000, 11}, {1, 25, 0, 1}, {0, 20, -49, 1}};
  for (const Case& c : cases) {
    scene_->SetAnimateStartFrame(c.frame, c.rate);
    EXPECT_EQ(scene_->start_offset, c.offset) << c.frame << " at " << c.rate;
    EXPECT_EQ(scene_->AnimateStartFrame(c.rate), c.back) << c.frame << " at " << c.rate;
  }
}

TEST_F(Scene3DTest, TheSceneAnimatesItselfByItsSteps) {
  List<NamedObject*> animated;
  EXPECT_EQ(scene_->IsAnimateObj(animated), scene_);
  EXPECT_EQ(scene_->IsAnimateObj(animated), scene_);
  EXPECT_EQ(animated.Size(), 1u);
  EXPECT_EQ(scene_->ExecuteAnimation(2), 0);
  Start();
  scene_->nav_style = kNavStraight;
  scene_->direction = XYZ{0, 0, 1};
  scene_->speed = 1;
  EXPECT_EQ(scene_->ExecuteAnimation(7, 3), -1);
  EXPECT_FLOAT_EQ(scene_->eye.z, 104);
}

TEST_F(Scene3DTest, OnlyTheGroundWaterAndSkyMarkTheirMaterialAsScenery) {
  auto* paint = dynamic_cast<Material*>(New("Material", "paint", nullptr));
  Shape3D* land = NewShape("land");
  Shape3D* box = NewShape("box");
  Hold(scene_->ground, land);
  scene_->SetObjectMaterial(paint, land);
  EXPECT_EQ(paint->groundMirror, 1);
  scene_->SetObjectMaterial(paint, box);
  EXPECT_EQ(paint->groundMirror, 0);
  TreeNode::Free(scene_);
  scene_ = nullptr;
  for (NamedObject* gone : {static_cast<NamedObject*>(paint), static_cast<NamedObject*>(land),
                            static_cast<NamedObject*>(box)})
    TreeNode::Free(gone);
}

TEST_F(Scene3DTest, ANewSpreadTemplateIsHidden) {
  Start();
  auto* spread = dynamic_cast<Object3D*>(New("Group3D", "tree", nullptr));
  Hold(scene_->spread, spread);
  scene_->WhenAttributeChanged(&scene_->spread);
  EXPECT_TRUE(spread->draw_style & kDrawStyleHidden);
  TreeNode::Free(scene_);
  scene_ = nullptr;
  TreeNode::Free(spread);
}

// ---- Controls

TEST_F(Scene3DTest, KeysBeforeInitialisationDoNotSteer) {
  EXPECT_FALSE(scene_->WhenKey(kKeyUp, ""));
  EXPECT_FALSE(scene_->WhenKey('=', "="));
  EXPECT_EQ(scene_->thrust, 0);
  ExpectPoint(scene_->direction, 0, 0, 0);
}

TEST_F(Scene3DTest, ArrowKeysSetTheInputOfEachMode) {
  Start();
  struct Case {
    uint16_t mode;
    float speed;
    float resistance;
    float directionY;  // before the key
    unsigned key;
    XYZ direction;
    float thrust;
  };
  const Case cases[] = {
      // A standing walker gets going against the resistance.
      {kNavStraight, 0, 0.5f, 0, kKeyUp, {0, 0, -0.1f}, 0.6f},
      {kNavStraight, 0, 0, 0, kKeyLeft, {-0.2f, 0, 0}, 0.1f},
      {kNavAbsolute, -20, 0.5f, 0, kKeyDown, {0, 0, 0.1f}, 2},
      // Steering: Up drives forward, Down backward, at least 40 x the input.
      {kNavSteering, 0, 0, 0, kKeyUp, {0, -0.1f, 0}, 0.4f},
      {kNavSteering, 10, 0, 0, kKeyDown, {0, 0.1f, 0}, -1},
      {kNavSteering, 3, 0, 0.1f, kKeyRight, {0.2f, 0, 0}, 0.3f},
      // Flight and FreeFlight climb in steps within -0.2 ... 0.2 and keep the
      // thrust.
      {kNavFlight, 5, 0, 0.15f, kKeyDown, {0, 0.2f, 0}, 7},
      {kNavFreeFlight, 5, 0, -0.1f, kKeyUp, {0, -0.2f, 0}, 7},
      {kNavFlight, 5, 0, 0.1f, kKeyLeft, {-0.2f, 0.1f, 0}, 7},
  };
  for (const Case& c : cases) {
    scene_->nav_style = c.mode;
    scene_->speed = c.speed;
    scene_->resistance = c.resistance;
    scene_->direction = XYZ{0.05f, c.directionY, 0.05f};
    scene_->thrust = 7;
    EXPECT_TRUE(scene_->WhenKey(c.key, ""));
    ExpectPoint(scene_->direction, c.direction.x, c.direction.y, c.direction.z);
    EXPECT_FLOAT_EQ(scene_->thrust, c.thrust) << "mode " << c.mode << " key " << c.key;
  }
}

TEST_F(Scene3DTest, SpeedUpAndBrakeKeysStepByTheSpeedAndTheirReleaseEndsTheThrust) {
  Start();
  scene_->speed = 20;
  Key('=');
  EXPECT_FLOAT_EQ(scene_->thrust, 2);
  Key('-');
  EXPECT_FLOAT_EQ(scene_->thrust, -2);
  scene_->speed = 0.5f;
  Key('=');
  EXPECT_FLOAT_EQ(scene_->thrust, 0.1f);
  KeyUp('=');
  EXPECT_EQ(scene_->thrust, 0);
}

TEST_F(Scene3DTest, ThePitchKeysStopPastTheirLimitAndAreIgnoredFromABirdsEye) {
  Start();
  scene_->elevation = 1.39;
  Key(kKeyPgUp);
  EXPECT_NEAR(scene_->elevation, 1.425, 1e-9);
  Key(kKeyPgUp);
  EXPECT_NEAR(scene_->elevation, 1.425, 1e-9);
  scene_->elevation = -1.39;
  Key(kKeyPgDn);
  EXPECT_NEAR(scene_->elevation, -1.425, 1e-9);
  scene_->role_style = kRoleBirdsEye;
  scene_->elevation = 0;
  Key(kKeyPgUp);
  EXPECT_EQ(scene_->elevation, 0);
}

TEST_F(Scene3DTest, ReleasingATurnKeyEndsTheTurnOrTheSlide) {
  Start();
  scene_->direction = XYZ{0.2f, 0.1f, 0};
  scene_->thrust = 1;
  KeyUp(kKeyLeft);
  ExpectPoint(scene_->direction, 0, 0.1f, 0);
  EXPECT_EQ(scene_->thrust, 1);
  scene_->nav_style = kNavStraight;
  scene_->direction = XYZ{0.2f, 0, 0};
  KeyUp(kKeyRight);
  EXPECT_EQ(scene_->thrust, 0);
  EXPECT_FLOAT_EQ(scene_->direction.x, 0.2f);
}

// A window delivers a tap's press and release in one batch, often before
// the next step, and may deliver the release twice: the step still applies
// what the press set, once, unless a newer control came in between.
TEST_F(Scene3DTest, AKeyTappedBetweenTwoStepsStillDrivesOrTurnsOneStep) {
  Start();
  LookAlongMinusZ();
  Key(kKeyUp);
  KeyUp(kKeyUp);
  KeyUp(kKeyUp);
  EXPECT_EQ(scene_->thrust, 0);
  scene_->StepMovement();
  EXPECT_FLOAT_EQ(scene_->speed, 0.4f);
  ExpectPoint(scene_->eye, 0, 10, 99.6f);
  EXPECT_EQ(scene_->thrust, 0);
  // Without resistance the walker keeps its speed; the tap is not applied again.
  scene_->StepMovement();
  EXPECT_FLOAT_EQ(scene_->speed, 0.4f);
  ExpectPoint(scene_->eye, 0, 10, 99.2f);

  LookAlongMinusZ();
  scene_->speed = 1;
  Key(kKeyLeft);
  KeyUp(kKeyLeft);
  EXPECT_EQ(scene_->direction.x, 0);
  scene_->StepMovement();
  EXPECT_NEAR(scene_->centre.x - scene_->eye.x, 100 * std::sin(std::acos(-1.0) + 0.02), 1e-3);
  EXPECT_EQ(scene_->direction.x, 0);

  // A click after the tap stops the walker before the step.
  LookAlongMinusZ();
  scene_->speed = 0;
  Key(kKeyUp);
  KeyUp(kKeyUp);
  Drag(XY{5, 5}, XY{5, 5});
  scene_->StepMovement();
  EXPECT_EQ(scene_->speed, 0);
  ExpectPoint(scene_->eye, 0, 10, 100);
}

TEST_F(Scene3DTest, ADragSteersAlongItAndAClickStops) {
  Start();
  scene_->speed = 3;
  // An upward drag drives forward in Steering, at least 40 x the input.
  Drag(XY{5, 5}, XY{5, 4});
  ExpectPoint(scene_->direction, 0, 0.2f, 0);
  EXPECT_FLOAT_EQ(scene_->thrust, 0.8f);
  // Elsewhere it slides along the world's axes, as fast as the drag.
  scene_->nav_style = kNavAbsolute;
  Drag(XY{5, 5}, XY{8, 5});
  ExpectPoint(scene_->direction, 0.2f, 0, 0);
  EXPECT_GT(scene_->thrust, 0);
  Drag(XY{5, 5}, XY{5.01f, 5.02f});
  ExpectPoint(scene_->direction, 0, 0, 0);
  EXPECT_EQ(scene_->speed, 0);
  EXPECT_EQ(scene_->thrust, 0);
}

TEST_F(Scene3DTest, TheWheelChangesTheSpeedByItsShare) {
  Start();
  WheelEvent forward(1), back(-1), none(0);
  scene_->WhenEvent(nullptr, kEventWheel, &forward);
  EXPECT_EQ(scene_->thrust, 0);
  scene_->speed = 10;
  scene_->WhenEvent(nullptr, kEventWheel, &forward);
  EXPECT_FLOAT_EQ(scene_->thrust, 1);
  scene_->WhenEvent(nullptr, kEventWheel, &back);
  EXPECT_FLOAT_EQ(scene_->thrust, -1);
  scene_->WhenEvent(nullptr, kEventWheel, &none);
  EXPECT_FLOAT_EQ(scene_->thrust, -1);
}

TEST_F(Scene3DTest, JoystickButtonsAndAxesSteer) {
  Start();
  scene_->speed = 20;
  scene_->nav_style = kNavStraight;
  // Outside Steering the speed-up and brake buttons are the scene's own
  // and leave the message to others.
  EXPECT_EQ(Joystick(1, JoystickMessage{.button = 2}), 0);
  EXPECT_FLOAT_EQ(scene_->thrust, 2);
  EXPECT_EQ(Joystick(1, JoystickMessage{.button = 4}), 0);
  EXPECT_FLOAT_EQ(scene_->thrust, -2);
  EXPECT_EQ(Joystick(2, JoystickMessage{.button = 4}), 0);
  EXPECT_EQ(scene_->thrust, 0);
  // Another button is an event of the scene chain.
  EXPECT_EQ(Joystick(1, JoystickMessage{.button = 3}), 1);
  EXPECT_EQ(Joystick(8, JoystickMessage{.x = 0.5f, .y = -0.25f}), 1);
  ExpectPoint(scene_->direction, 0.5f, 0, -0.25f);
  EXPECT_FLOAT_EQ(scene_->thrust, 2);
  // Steering: every button is an event; the stick drives by its y.
  scene_->nav_style = kNavSteering;
  EXPECT_EQ(Joystick(1, JoystickMessage{.button = 2}), 1);
  scene_->speed = -3;
  EXPECT_EQ(Joystick(24, JoystickMessage{.x = 0.1f, .y = 0.5f}), 1);
  ExpectPoint(scene_->direction, 0.1f, 0.5f, 0);
  EXPECT_FLOAT_EQ(scene_->thrust, -2);
  // FreeFlight: the held buttons decide between speeding up and braking.
  scene_->nav_style = kNavFreeFlight;
  scene_->speed = 20;
  Joystick(8, JoystickMessage{.buttons = 0b10});
  EXPECT_FLOAT_EQ(scene_->thrust, 2);
  Joystick(8, JoystickMessage{.buttons = 0b1});
  EXPECT_FLOAT_EQ(scene_->thrust, -2);
  Joystick(8, JoystickMessage{.buttons = 0});
  EXPECT_FLOAT_EQ(scene_->thrust, -2);
  EXPECT_EQ(Joystick(16, JoystickMessage{}), 0);
  EXPECT_EQ(scene_->WhenJoystickInput(8, nullptr), 0);
}

TEST_F(Scene3DTest, TheHatIsConsumedAndChangesNothing) {
  Start();
  scene_->direction = XYZ{0.1f, 0.2f, 0};
  scene_->thrust = 3;
  scene_->speed = 4;
  for (unsigned long kind : {4ul, 12ul, 28ul}) {
    EXPECT_EQ(Joystick(kind, JoystickMessage{.x = 1, .y = 1, .buttons = 3, .button = 2}), 1);
    ExpectPoint(scene_->direction, 0.1f, 0.2f, 0);
    EXPECT_EQ(scene_->thrust, 3);
    EXPECT_EQ(scene_->speed, 4);
  }
}

// ---- Motion rules

TEST_F(Scene3DTest, SpeedIsLimitedThenSlowedByTheResistance) {
  struct Case {
    float speed, resistance, limit, after;
  };
  const Case cases[] = {{150, 1, 100, 99},  {-150, 1, 100, -99}, {0.5f, 1, 100, 0},
                        {-0.5f, 1, 100, 0}, {5, 0, 100, 5},      {0, 2, 100, 0}};
  for (const Case& c : cases) {
    float speed = c.speed;
    DampSpeed(speed, c.resistance, c.limit);
    EXPECT_EQ(speed, c.after) << c.speed;
  }
}

TEST_F(Scene3DTest, StraightSlidesAlongTheAxesKeepingTheView) {
  Start();
  LookAlongMinusZ();
  scene_->nav_style = kNavStraight;
  Key(kKeyRight);
  scene_->StepMovement();
  // Thrust 0.1 makes speed 0.1: the eye slides 0.2 x 0.1 x 4 along x.
  ExpectPoint(scene_->eye, 0.08f, 10, 100);
  ExpectPoint(scene_->centre, 0.08f, 0, 0);
}

TEST_F(Scene3DTest, SteeringDrivesAlongTheViewAndTurnsByTheInput) {
  Start();
  LookAlongMinusZ();
  scene_->speed = 1;
  scene_->StepMovement();
  ExpectPoint(scene_->eye, 0, 10, 99);
  ExpectPoint(scene_->centre, 0, 0, -1);
  // Turning right: without a first role the eye drives, with one the
  // centre (the walker) does and the eye follows it.
  const double theta = std::acos(-1.0) - 0.1;
  for (bool withRole : {false, true}) {
    LookAlongMinusZ();
    scene_->direction = XYZ{1, 0, 0};
    auto* role = withRole ? dynamic_cast<Object3D*>(New("Group3D", "walker", scene_)) : nullptr;
    scene_->first_role = role;
    scene_->StepMovement();
    const float s = float(std::sin(theta)), c = float(std::cos(theta));
    const XYZ moved = withRole ? scene_->centre : scene_->eye;
    const XYZ start = withRole ? XYZ{0, 0, 0} : XYZ{0, 10, 100};
    ExpectPoint(moved, start.x + s, start.y, start.z + c);
    EXPECT_NEAR(scene_->centre.x - scene_->eye.x, 100 * s, 1e-3);
    EXPECT_NEAR(scene_->centre.z - scene_->eye.z, 100 * c, 1e-3);
    scene_->first_role = nullptr;
  }
}

TEST_F(Scene3DTest, ShiftMakesSteeringSlideAtLeastFasterThanTheResistance) {
  Start();
  LookAlongMinusZ();
  scene_->direction = XYZ{1, 0, 0};
  scene_->resistance = 0.4f;
  context_.modifierState = kKeyStatusShift;
  scene_->StepMovement();
  context_.modifierState = 0;
  // Raised to 0.5, slowed to 0.1 by the step: slides 0.4 along x.
  EXPECT_FLOAT_EQ(scene_->speed, 0.1f);
  ExpectPoint(scene_->eye, 0.4f, 10, 100);
  ExpectPoint(scene_->centre, 0.4f, 0, 0);
}

TEST_F(Scene3DTest, AbsoluteWithoutInputTurnsTheViewTowardPlusX) {
  Start();
  LookAlongMinusZ();
  scene_->nav_style = kNavAbsolute;
  scene_->StepMovement();
  const double first = 0.9 * 3 * std::acos(-1.0) / 2;
  EXPECT_NEAR(scene_->centre.x, 100 * std::cos(first), 1e-2);
  EXPECT_NEAR(scene_->centre.z, 100 + 100 * std::sin(first), 1e-2);
  for (int k = 0; k < 200; ++k) scene_->StepMovement();
  EXPECT_NEAR(scene_->centre.x - scene_->eye.x, 100, 1e-2);
  EXPECT_NEAR(scene_->centre.z - scene_->eye.z, 0, 1e-2);
  ExpectPoint(scene_->eye, 0, 10, 100);
}

TEST_F(Scene3DTest, FlightBanksAndKeepsItsHeightsWithinTheLimits) {
  Start();
  LookAlongMinusZ();
  scene_->nav_style = kNavFlight;
  // With both limits at 0 the centre stays at 0 and the eye alternates.
  for (float expected : {-10.0f, 10.0f, -10.0f}) {
    scene_->StepMovement();
    EXPECT_EQ(scene_->centre.y, 0);
    EXPECT_EQ(scene_->eye.y, expected);
  }
  scene_->low_limit = -100;
  scene_->high_limit = 100;
  scene_->speed = 2;
  scene_->direction = XYZ{0.5f, 0.2f, 0};
  scene_->StepMovement();
  // A right turn banks the up vector; a climb lifts the centre and puts the
  // eye 10 above it.
  EXPECT_LT(scene_->up.x, 0);
  EXPECT_NEAR(scene_->up.x, -0.5f * float(std::fabs(std::cos(std::acos(-1.0) - 0.05))) * 2 * 0.1f, 1e-4);
  EXPECT_FLOAT_EQ(scene_->centre.y, 0.1f);
  EXPECT_FLOAT_EQ(scene_->eye.y, 10.1f);
}

TEST_F(Scene3DTest, FreeFlightYawsAndPitchesAndRaisesTheUpVectorFromTheView) {
  Start();
  scene_->eye = XYZ{0, 0, 0};
  scene_->centre = XYZ{0, 0, 10};
  scene_->nav_style = kNavFreeFlight;
  scene_->direction = XYZ{0, 1, 0};
  scene_->omega = 0.1f;
  scene_->speed = 1;
  scene_->StepMovement();
  // Yaw: along +z by 1; pitch: turned by 0.1 from +z toward -y, moving 1.
  const double pitch = std::acos(-1.0) / 2 + 0.1;
  ExpectPoint(scene_->eye, 0, float(std::cos(pitch)), 1 + float(std::sin(pitch)));
  const XYZ e = scene_->eye;
  ExpectPoint(scene_->centre, 0, e.y + 10 * float(std::cos(pitch)), e.z + 10 * float(std::sin(pitch)));
  XYZ view{scene_->centre.x - e.x, scene_->centre.y - e.y, scene_->centre.z - e.z};
  Normalization(view);
  ExpectPoint(scene_->up, 0, view.z, -view.y);
}

TEST_F(Scene3DTest, TheElevationKeepsThePitchOfTheView) {
  Start();
  scene_->eye = XYZ{0, 10, 100};
  scene_->centre = XYZ{0, 10, 0};
  scene_->nav_style = kNavStraight;
  scene_->elevation = 0.5;
  scene_->StepMovement();
  EXPECT_NEAR(ViewPitch(), 0.5f, 1e-4);
  ExpectPoint(scene_->centre, 0, 10 + 100 * float(std::sin(0.5)), 100 - 100 * float(std::cos(0.5)));
  scene_->elevation = -0.3;
  scene_->StepMovement();
  EXPECT_NEAR(ViewPitch(), -0.3f, 1e-4);
  // From a bird's eye the pitch stays free.
  scene_->role_style = kRoleBirdsEye;
  scene_->elevation = 0.2;
  scene_->StepMovement();
  EXPECT_NEAR(ViewPitch(), -0.3f, 1e-4);
}

TEST_F(Scene3DTest, AWalkerInARoomKeepsItsEyeHeightAboveTheFloor) {
  Start();
  LookAlongMinusZ();
  scene_->nav_style = kNavStraight;
  scene_->foot_offset = 2;
  // Without a room there is no floor to follow.
  EXPECT_EQ(scene_->GetFloorHeight(), 0);
  auto* zone = new Zone3D("hall.yobj", scene_);
  ObjType* group = RegisteredType("Group3D");
  auto* room = new Room(group->ClassID(), "room", zone);
  zone->room = room;
  scene_->current_scenery = zone;
  // A room without a floor counts as floor 0: eye height 10 + 2 above it.
  EXPECT_FLOAT_EQ(scene_->GetFloorHeight(), 2);
  new FlatFloor(RegisteredType("Object3D")->ClassID(), room, 5);
  EXPECT_FLOAT_EQ(FloorHeightUnder(room, scene_->eye), 5);
  EXPECT_FLOAT_EQ(scene_->GetFloorHeight(), 7);
  scene_->StepMovement();
  EXPECT_FLOAT_EQ(scene_->eye.y, 17);
  EXPECT_FLOAT_EQ(scene_->centre.y, 7);
  EXPECT_FLOAT_EQ(scene_->GetFloorHeight(), 0);
}

}  // namespace
}  // namespace scene_3d_test
