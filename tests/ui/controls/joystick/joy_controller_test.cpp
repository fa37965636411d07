// The joystick controller on recorded sticks: what it tells its parent of
// buttons, the stick, the other axes and the hat, the tolerance, the
// continuous repeat, the keys standing in for the stick, sticks that are
// unplugged or report values outside their ranges, the table emptied while
// a controller holds a stick, and grabbing and releasing a stick.
#include "engine/ui/controls/joystick/joy_controller.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/joystick/joystick_device.h"
#include "engine/ui/ui_module.h"
#include "tests/ui/class_surface.h"

namespace {

using Kind = os::JoystickEvent::Kind;

// Both modules are registered once for the whole suite, in SetUpTestSuite, before a test's
// AppContext looks up the JoyController class by name.
constexpr EngineModule kJoystickTestModules[] = {kDrawingModule, kUiModule};

// A stick whose polls hand over what the test queued: X, Y and Z from 0 to
// 1000, R, U and V from -100 to 100, eight buttons; it can be unplugged.
class RecordedStick : public os::JoystickSource {
 public:
  // Axes 0 to 2 run from 0 to 1000 and the rest from -100 to 100, so the tests meet one range that
  // starts at zero and one that is symmetric about it.
  os::JoystickRange AxisRange(int axis) const override {
    return axis < 3 ? os::JoystickRange{0, 1000, true} : os::JoystickRange{-100, 100, true};
  }
  int ButtonCount() const override { return 8; }
  // Returns false only for an unplugged stick. An empty queue is still a successful poll without
  // events, which is how the tests model a stick that is not moving. Each call hands over one
  // queued batch, so events queued as one entry arrive in the same poll.
  bool Drain(std::vector<os::JoystickEvent>& events) override {
    if (unplugged) return false;
    if (polls.empty()) return true;
    events.insert(events.end(), polls.front().begin(), polls.front().end());
    polls.pop_front();
    return true;
  }
  std::deque<std::vector<os::JoystickEvent>> polls;
  bool unplugged = false;
};

// The sticks the next enumeration finds; the test keeps a pointer to each.
std::vector<RecordedStick*> g_sticks;
// The value outlives a test because it is global, so SetUp puts it back to 1 before each one.
int g_stickCount = 1;

// The raw pointer is taken before the unique_ptr is moved away, because afterwards only the new
// holder could give it. g_sticks describes the latest enumeration alone: a test that needs a stick
// from an earlier one has to copy its pointer before enumerating again.
std::vector<std::unique_ptr<os::JoystickSource>> OpenRecorded() {
  std::vector<std::unique_ptr<os::JoystickSource>> found;
  g_sticks.clear();
  for (int i = 0; i < g_stickCount; ++i) {
    auto stick = std::make_unique<RecordedStick>();
    g_sticks.push_back(stick.get());
    found.push_back(std::move(stick));
  }
  return found;
}

// A parent that keeps what its controller tells it.
class Listener : public NamedObject {
 public:
  using NamedObject::NamedObject;
  // The message is copied, so a later poll cannot change what was recorded here.
  unsigned char WhenJoystickInput(unsigned long kind, JoystickMessage* message) override {
    heard.emplace_back(kind, *message);
    return true;
  }
  std::vector<std::pair<unsigned long, JoystickMessage>> heard;
  std::vector<unsigned long> Kinds() const {
    std::vector<unsigned long> kinds;
    for (const auto& [kind, message] : heard) kinds.push_back(kind);
    return kinds;
  }
};

class JoyControllerTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kJoystickTestModules); }
  void SetUp() override {
    g_stickCount = 1;
    // The recorded opener has to be in place before a controller is made, since a controller
    // claims its stick while it is being set up. TearDown puts the platform's opener back, so the
    // shared table does not go on using this file's function.
    Joysticks().SetOpener(OpenRecorded);
    listener_ = new Listener(KernelType(kKernelObject)->ClassID(), "listener", context_.NameTable);
  }
  void TearDown() override {
    TreeNode::Free(listener_);
    Joysticks().SetOpener(os::OpenJoysticks);
  }
  // The controller gets the listener as its parent, which is where its reports arrive. No test
  // frees a controller itself.
  JoyController* MakeController() {
    auto* controller = new JoyController(context_.GetObjectClass("JoyController")->ClassID(), "joy", listener_);
    controller->Initialize();
    return controller;
  }
  // One poll after these events.
  void Poll(JoyController* controller, std::vector<os::JoystickEvent> events) {
    g_sticks.front()->polls.push_back(std::move(events));
    controller->WhenTimerEvent(kJoyPollTimer, nullptr);
  }
  // The first poll reports the state the stick is in; forgotten here.
  JoyController* SettledController() {
    JoyController* controller = MakeController();
    Poll(controller, {});
    listener_->heard.clear();
    return controller;
  }
  static os::JoystickEvent Axis(int axis, int value) { return {Kind::kAxis, axis, value}; }
  // Indexes count from 0 here, while the button in a message counts from 1: Button(2, true) is
  // reported as button 3.
  static os::JoystickEvent Button(int index, bool down) { return {Kind::kButton, index, down ? 1 : 0}; }

  AppContext context_;
  Listener* listener_ = nullptr;
};

TEST_F(JoyControllerTest, TheTypesAreRegisteredAsScriptsSeeThem) {
  EXPECT_EQ(testing_support::BaseName("JoyController"), "Object");
  EXPECT_EQ(testing_support::OwnFields("JoyController"),
            (testing_support::FieldList{{"tolerance", "Float"}, {"interval", "Time"}, {"continous", "Bool"}}));
  ASSERT_NE(testing_support::ScriptClass("JoystickInfo"), nullptr);
  const JoystickHooks hooks = RegisteredJoystickHooks();
  ASSERT_NE(hooks.renumber, nullptr);
  EXPECT_EQ(hooks.renumber(), 1);
  int32_t ranges[7] = {};
  // The seven values are the lowest and highest of X, Y and Z, followed by the number of buttons.
  // Stick numbers start at 0, so with one stick connected number 1 is refused below.
  ASSERT_TRUE(hooks.info(0, ranges));
  EXPECT_EQ(std::vector<int32_t>(std::begin(ranges), std::end(ranges)),
            (std::vector<int32_t>{0, 1000, 0, 1000, 0, 1000, 8}));
  EXPECT_FALSE(hooks.info(1, ranges));
}

TEST_F(JoyControllerTest, WithTheDefaultToleranceAMoveOf004IsSilentAndOf006IsReported) {
  JoyController* controller = MakeController();
  ASSERT_NE(controller->device, nullptr);
  EXPECT_EQ(controller->timerActive, 1);
  // On a range of 0 to 1000 the value 500 is the middle and becomes 0, which gives the moves below
  // a known start.
  Poll(controller, {Axis(0, 500), Axis(1, 500), Axis(2, 500)});
  listener_->heard.clear();
  Poll(controller, {Axis(0, 540)});
  EXPECT_TRUE(listener_->heard.empty());
  // 560 becomes 560/1000 - 0.5 = 0.06. The step from the silent 540 is only 0.02, so the move has
  // to be measured from the last reported position, not the last polled one; otherwise a slow
  // drift would never be told.
  Poll(controller, {Axis(0, 560)});
  ASSERT_EQ(listener_->Kinds(), std::vector<unsigned long>{kJoyStickMoved});
  EXPECT_NEAR(listener_->heard.front().second.x, 0.06f, 1e-6);
}

TEST_F(JoyControllerTest, ButtonsPressedInOnePollAreEachReportedInOrder) {
  JoyController* controller = SettledController();
  // Queued as 2 then 0 but reported as 1 then 3: the order is that of the button numbers, not of
  // arrival.
  Poll(controller, {Button(2, true), Button(0, true)});
  ASSERT_EQ(listener_->heard.size(), 2u);
  EXPECT_EQ(listener_->heard[0].first, kJoyButtonPressed);
  EXPECT_EQ(listener_->heard[0].second.button, 1);
  EXPECT_EQ(listener_->heard[1].first, kJoyButtonPressed);
  EXPECT_EQ(listener_->heard[1].second.button, 3);
  listener_->heard.clear();
  // Neither is told again; releasing both tells both.
  Poll(controller, {});
  EXPECT_TRUE(listener_->heard.empty());
  Poll(controller, {Button(0, false), Button(2, false)});
  ASSERT_EQ(listener_->Kinds(), (std::vector<unsigned long>{kJoyButtonReleased, kJoyButtonReleased}));
  EXPECT_EQ(listener_->heard[1].second.button, 3);
}

TEST_F(JoyControllerTest, TheHatIsReportedWhenItTurnsAndNeverWithoutOne) {
  JoyController* controller = MakeController();
  Poll(controller, {});
  ASSERT_EQ(listener_->heard.size(), 1u);
  // Tested as a bit, because the first report may carry other changes along with the hat.
  EXPECT_TRUE(listener_->heard[0].first & kJoyHatTurned);
  EXPECT_NEAR(listener_->heard[0].second.pov, 5.2831852, 1e-6) << "centred";
  Poll(controller, {});
  EXPECT_EQ(listener_->heard.size(), 1u) << "a centred hat that stays centred";
  const struct {
    int x, y;
    double angle;
  } turns[] = {{1, 0, 0}, {0, 1, 1.5707963}, {-1, 0, 3.1415926}, {0, -1, 4.7123889}};
  for (const auto& turn : turns) {
    listener_->heard.clear();
    // Both hat axes are sent each time, so the previous direction is cleared in the same poll and
    // no diagonal appears between two turns.
    Poll(controller, {{Kind::kHatX, 0, turn.x}, {Kind::kHatY, 0, turn.y}});
    ASSERT_EQ(listener_->Kinds(), std::vector<unsigned long>{kJoyHatTurned});
    EXPECT_NEAR(listener_->heard[0].second.pov, turn.angle, 1e-5);
  }
  listener_->heard.clear();
  // Message is copied into a local, so setting pov to -1, the mark for a stick without a hat,
  // leaves the device's own state alone. The raw state is then handed to the controller as its
  // device would do it.
  JoystickMessage noHat = controller->device->Message();
  noHat.pov = -1;
  EXPECT_FALSE(controller->WhenJoystickInput(kJoyRawState, &noHat));
}

TEST_F(JoyControllerTest, OneReportCarriesTheHatTheStickAndTheOtherAxesTogether) {
  JoyController* controller = SettledController();
  // The kinds are bits that combine into one report. R is at 100, the top of its range, and
  // arrives as 65535, while X and Y are scaled to lie around 0.
  Poll(controller, {Axis(0, 900), Axis(3, 100), {Kind::kHatX, 0, 1}});
  ASSERT_EQ(listener_->Kinds(), std::vector<unsigned long>{kJoyHatTurned | kJoyStickMoved | kJoyRuvMoved});
  EXPECT_NEAR(listener_->heard[0].second.r, 65535.0f, 1e-3);
}

TEST_F(JoyControllerTest, ContinuousReportsAStillStickOnEveryPoll) {
  JoyController* controller = MakeController();
  // Without this flag a poll that changes nothing is silent; with it the stick is reported again
  // although it has not moved.
  controller->continous = 1;
  Poll(controller, {});
  listener_->heard.clear();
  Poll(controller, {});
  Poll(controller, {});
  EXPECT_EQ(listener_->Kinds(), (std::vector<unsigned long>{kJoyStickMoved, kJoyStickMoved}));
}

TEST_F(JoyControllerTest, KeysStandInForTheStickTheHatAndTheButtons) {
  JoyController* controller = MakeController();
  // The same key 9 moves the stick when keyboardState is 2 and turns the hat when it is 0. A key
  // pushes the stick to -1, twice as far as the -0.5 that a polled axis reaches at its end.
  context_.keyboardState = 2;
  EXPECT_TRUE(controller->WhenKey(9, 1));
  ASSERT_EQ(listener_->Kinds(), std::vector<unsigned long>{kJoyStickMoved});
  EXPECT_EQ(listener_->heard[0].second.x, -1.0f);
  context_.keyboardState = 0;
  listener_->heard.clear();
  controller->WhenKey(9, 1);
  ASSERT_FALSE(listener_->heard.empty());
  EXPECT_NEAR(listener_->heard.back().second.pov, 3.1415926, 1e-7);
  listener_->heard.clear();
  controller->WhenKey(11, 1);
  ASSERT_FALSE(listener_->heard.empty());
  EXPECT_NEAR(listener_->heard.back().second.pov, 4.7123889, 1e-7);
  listener_->heard.clear();
  controller->WhenKey('2', 1);
  ASSERT_EQ(listener_->Kinds(), std::vector<unsigned long>{kJoyButtonPressed});
  EXPECT_EQ(listener_->heard[0].second.button, 2);
}

TEST_F(JoyControllerTest, ValuesOutsideTheRangeAreClampedAndAnUnpluggedStickIsDropped) {
  JoyController* controller = MakeController();
  // X is held at 1000 and becomes 0.5, Y is held at 0 and becomes -0.5, and R is held at 100 and
  // becomes 65535.
  Poll(controller, {Axis(0, 5000), Axis(1, -70000), Axis(3, 1 << 30)});
  ASSERT_FALSE(listener_->heard.empty());
  // This refers into heard, so it must not be used after the clear below.
  const JoystickMessage& told = listener_->heard.back().second;
  EXPECT_EQ(told.x, 0.5f);
  EXPECT_EQ(told.y, -0.5f);
  EXPECT_EQ(told.r, 65535.0f);
  g_sticks.front()->unplugged = true;
  listener_->heard.clear();
  controller->WhenTimerEvent(kJoyPollTimer, nullptr);
  EXPECT_TRUE(listener_->heard.empty());
  EXPECT_EQ(controller->device, nullptr);
  EXPECT_EQ(controller->timerActive, 0);
}

TEST_F(JoyControllerTest, EmptyingTheTableNeverFreesAStickAControllerHolds) {
  JoyController* controller = MakeController();
  // Kept before renumber runs, because the new enumeration replaces what g_sticks points to.
  RecordedStick* held = g_sticks.front();
  EXPECT_EQ(RegisteredJoystickHooks().renumber(), 1);
  ASSERT_NE(controller->device, nullptr);
  EXPECT_NE(Joysticks().At(0), controller->device);
  // Queued on the held stick directly, since Poll would feed the new table's stick. This is the
  // controller's first poll, and the press is expected alone, without the hat report that an empty
  // first poll gives.
  held->polls.push_back({Button(1, true)});
  controller->WhenTimerEvent(kJoyPollTimer, nullptr);
  ASSERT_EQ(listener_->Kinds(), std::vector<unsigned long>{kJoyButtonPressed});
  // A second controller claims the new table's stick.
  auto* second = new JoyController(context_.GetObjectClass("JoyController")->ClassID(), "second", listener_);
  // Initialize has not been called on this controller, so the stick must already be claimed when
  // the constructor returns.
  EXPECT_EQ(second->device, Joysticks().At(0));
}

TEST_F(JoyControllerTest, WithoutAFreeStickAControllerStaysSilent) {
  MakeController();
  JoyController* second = MakeController();
  EXPECT_EQ(second->device, nullptr);
  EXPECT_EQ(second->timerActive, 0);
  // The keys stand in for a stick only while the controller holds one.
  EXPECT_FALSE(second->WhenKey('1', 1));
  EXPECT_TRUE(listener_->heard.empty());
}

TEST_F(JoyControllerTest, AGrabbedStickReportsItsRawStateToTheNewOwner) {
  JoyController* controller = MakeController();
  auto* other = new Listener(KernelType(kKernelObject)->ClassID(), "other", context_.NameTable);
  const JoystickHooks hooks = RegisteredJoystickHooks();
  hooks.grab(other, 0);
  // Grabbing changes who is told, not who polls: the controller keeps its device and its timer
  // handler still drains it.
  EXPECT_EQ(controller->device->Owner(), other);
  Poll(controller, {Button(0, true)});
  EXPECT_TRUE(listener_->heard.empty());
  ASSERT_EQ(other->Kinds(), std::vector<unsigned long>{kJoyRawState});
  // The raw state holds the buttons as bits, so button index 0 gives the value 1.
  EXPECT_EQ(other->heard[0].second.buttons, 1u);
  // A deleted owner is forgotten; the poll goes on without it.
  TreeNode::Free(other);
  EXPECT_EQ(controller->device->Owner(), nullptr);
  Poll(controller, {});
  // The controller must own the stick again before it can release it. Afterwards the stick remains
  // in the table without an owner, free to be claimed.
  hooks.grab(controller, 0);
  hooks.release(controller);
  EXPECT_EQ(controller->device, nullptr);
  EXPECT_EQ(Joysticks().At(0)->Owner(), nullptr);
}

}  // namespace
