// Pointer sensors as an author declares them: the touch sensor's events and
// routes, the sounds of the four pointer events, the named groups, and the
// drag sensor moving a plain drawable.
#include "engine/platform/sensor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/platform/blank.h"
#include "engine/platform/drag_sensor.h"
#include "engine/platform/sensor_hooks.h"
#include "engine/script/types/dynamic_string.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/stub_event.h"

namespace {

using namespace testing_support;

// The media calls, noted; a sound plays until it is stopped.
std::vector<std::string> g_sounds;
std::map<NamedObject*, bool> g_playing;

bool PlaySound(NamedObject* sound, const char*, unsigned char) {
  g_sounds.push_back(std::string("play ") + sound->Name());
  g_playing[sound] = true;
  return true;
}
void StopSound(NamedObject* sound) {
  g_sounds.push_back(std::string("stop ") + sound->Name());
  g_playing[sound] = false;
}
bool SoundPlaying(NamedObject* sound) { return g_playing[sound]; }
void RegisterNotedSounds(ModuleRegistrar& registrar) {
  SoundHooks hooks;
  hooks.play = PlaySound;
  hooks.stop = StopSound;
  hooks.playing = SoundPlaying;
  registrar.Sounds(hooks);
}
constexpr EngineModule kSensorTestModules[] = {kDrawingModule, {"noted sounds", RegisterNotedSounds}};

// Objects named "node..." stand for 3D nodes, hit at (1, 2, 3).
class StandInScene : public SensorHooks3D {
 public:
  SensorTargetKind Kind(NamedObject* object) override {
    const std::string name = object && object->Name() ? object->Name() : "";
    return name.rfind("node", 0) == 0 ? SensorTargetKind::kNode : SensorTargetKind::kPlain;
  }
  NamedDrawingObject* WorldOf(NamedDrawingObject*) override { return nullptr; }
  bool Pick(NamedDrawingObject*, WinEventStruct*, SensorPick& pick) override {
    pick.point = XYZ{1, 2, 3};
    pick.normal = XYZ{0, 0, 1};
    pick.texCoord = XY{0.25f, 0.5f};
    return true;
  }
  XYZ PointerToModel(NamedDrawingObject*, XY) override { return XYZ{0, 0, 0}; }
  void Translate(NamedDrawingObject*, XYZ, const SensorPick&) override {}
  void Rotate(NamedDrawingObject*, double, XYZ, XYZ) override {}
  void RotateByPointer(NamedDrawingObject*, XY, XY, uint16_t) override {}
  double Angle(NamedDrawingObject*) override { return 0; }
  XYZ Axis(NamedDrawingObject*) override { return XYZ{0, 1, 0}; }
  void SetAngle(NamedDrawingObject*, double) override {}
  void MoveWorld(NamedDrawingObject*, XY, XY, uint16_t) override {}
  void RotateWorld(NamedDrawingObject*, XY, XY, uint16_t) override {}
  void TurnWorld(NamedDrawingObject*, double, XYZ, XYZ) override {}
  XYZ ViewPoint(NamedDrawingObject*) override { return XYZ{0, 0, 0}; }
  XYZ EyePosition(NamedDrawingObject*) override { return XYZ{0, 0, 0}; }
  XYWH ScreenRect(NamedDrawingObject*) override { return XYWH{0, 0, 0, 0}; }
  void CollisionPush(XYZ&, XYZ&) override {}
};

class SensorTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterModules(kSensorTestModules);
    g_sounds.clear();
    g_playing.clear();
  }
  void TearDown() override { InstallSensorHooks3D(nullptr); }

  void Tell(const char* target, int code, XY at = XY{5, 5}) {
    StubEvent event(code, at);
    NamedDrawingObject* drawable = host.Drawable(target);
    ASSERT_NE(drawable, nullptr) << target;
    drawable->TellSensor(nullptr, code, &event);
  }
  // The script value of a member of a root child ("log.over").
  std::string Text(const std::string& path) {
    const size_t dot = path.find('.');
    NamedObject* holder = NamedObjectOf(host.Root()->MyChild(path.substr(0, dot).c_str()));
    TaggedValue value;
    if (!holder || !holder->GetAttributeValue(path.substr(dot + 1).c_str(), value)) return "?";
    DynamicString text;
    value.ValueName(text, holder);
    value.Clearance();
    return text.Text();
  }
  template <class T = Sensor>
  T* SensorNamed(const char* name) {
    return dynamic_cast<T*>(NamedObjectOf(host.Root()->MyChild(name)));
  }

  DrawableScriptHost host;
};

constexpr const char* kTouchScript = R"yobj(
  object log : Object { over : Bool = False; pressed : Bool = False; trail : String = "";
                        spot : XYZScale = (9, 9, 9); facing : XYZScale = (9, 9, 9); };
  object touch : SensorTouch {
    object route_spec : RouteSpec {
      object is_over : Route { dest = log; dest_attr = "over"; };
      object in_touch : Route { dest = log; dest_attr = "pressed"; };
      object position : Route { dest = log; dest_attr = "spot"; };
      object normal : Route { dest = log; dest_attr = "facing"; };
    };
    func OnEnter(): Int { if (log.over) log.trail = log.trail + "enter(over) "; else log.trail = log.trail + "enter "; return 1; }
    func OnLeave(): Int { if (log.over) log.trail = log.trail + "leave(over)"; else log.trail = log.trail + "leave"; return 1; }
  };
  object pad : Blank { width = 40; height = 30; sensor = touch; };
  object node : Blank { width = 40; height = 30; sensor = touch; };
)yobj";

TEST_F(SensorTest, EnterThenLeaveRoutesIsOverBeforeEachEvent) {
  ASSERT_EQ(host.Compile(kTouchScript), 0);
  Tell("pad", kSensorEnter);
  EXPECT_EQ(Text("log.over"), "True");
  EXPECT_EQ(SensorNamed<SensorTouch>("touch")->touch_time, 0u);
  Tell("pad", kSensorLeave);
  EXPECT_EQ(Text("log.over"), "False");
  EXPECT_EQ(Text("log.trail"), "\"enter(over) leave\"");
}

TEST_F(SensorTest, OnlyA3DTargetRoutesWhereItWasTouched) {
  ASSERT_EQ(host.Compile(kTouchScript), 0);
  StandInScene scene;
  InstallSensorHooks3D(&scene);
  Tell("pad", kSensorPress);
  EXPECT_EQ(Text("log.pressed"), "True");
  EXPECT_EQ(Text("log.spot"), "(9,9,9)");
  EXPECT_EQ(Text("log.facing"), "(9,9,9)");
  Tell("node", kSensorPress);
  EXPECT_EQ(Text("log.spot"), "(1,2,3)");
  EXPECT_EQ(Text("log.facing"), "(0,0,1)");
  EXPECT_EQ(SensorNamed<SensorTouch>("touch")->tex_coord, (XY{0.25f, 0.5f}));
}

TEST_F(SensorTest, EachPointerEventStopsTheOppositeSoundBeforeItsOwnPlays) {
  ASSERT_EQ(host.Compile(R"(
    object ding : Object {}; object chime : Object {}; object hum : Object {}; object hush : Object {};
    object bell : Sensor { press_sound = ding; release_sound = chime; grab_sound = hum; lose_sound = hush; };
    object pad : Blank { width = 40; height = 30; sensor = bell; };
  )"),
            0);
  Tell("pad", kSensorRelease);
  Tell("pad", kSensorPress);
  Tell("pad", kSensorEnter);
  Tell("pad", kSensorLeave);
  EXPECT_EQ(g_sounds, (std::vector<std::string>{"play chime", "stop chime", "play ding", "play hum", "stop hum",
                                                "play hush"}));
  g_sounds.clear();
  SensorNamed("bell")->active = 0;
  Tell("pad", kSensorPress);
  EXPECT_TRUE(g_sounds.empty());
}

TEST_F(SensorTest, AGroupHearsTheEventOnceAndAChangedGroupMovesTheSensor) {
  ASSERT_EQ(host.Compile(R"(
    object log : Object { first : Int = 0; second : Int = 0; };
    object one : SensorTouch { group = "doors"; func OnEnter(): Int { log.first = log.first + 1; return 1; } };
    object two : SensorTouch { group = "doors"; func OnEnter(): Int { log.second = log.second + 1; return 1; } };
    object pad : Blank { width = 40; height = 30; sensor = one; };
  )"),
            0);
  Tell("pad", kSensorEnter);
  EXPECT_EQ(Text("log.first"), "1");
  EXPECT_EQ(Text("log.second"), "1");
  TaggedValue windows(KernelTag(kKernelString), ZeroValue());
  windows.value.s = NewString("windows");
  ASSERT_TRUE(SensorNamed("two")->SetAttributeValue("group", windows));
  windows.Clearance();
  EXPECT_EQ(host.Context().objectGroups["doors"], (std::vector<NamedObject*>{SensorNamed("one")}));
  EXPECT_EQ(host.Context().objectGroups["windows"], (std::vector<NamedObject*>{SensorNamed("two")}));
  Tell("pad", kSensorEnter);
  EXPECT_EQ(Text("log.first"), "2");
  EXPECT_EQ(Text("log.second"), "1");
}

TEST_F(SensorTest, AMoveSensorDragsAPlainDrawableAlongItsAxisAndRoutesItsPlace) {
  ASSERT_EQ(host.Compile(R"(
    object log : Object { place : XYZScale = (0, 0, 0); };
    object slider : SensorMove {
      limit = DimensionX; style = (KeepMotion);
      object route_spec : RouteSpec { object center : Route { dest = log; dest_attr = "place"; }; };
    };
    object knob : Blank { x = 10; y = 20; width = 10; height = 10; sensor = slider; };
  )"),
            0);
  Tell("knob", kSensorPress, XY{12, 22});
  Tell("knob", kSensorDrag, XY{12, 22});
  EXPECT_EQ(Text("log.place"), "(0,0,0)");
  Tell("knob", kSensorDrag, XY{19, 30});
  EXPECT_EQ(host.Drawable("knob")->PositionBeforeTransform(), (XY{17, 20}));
  EXPECT_EQ(Text("log.place"), "(17,20,0)");
  // A plain drawable thrown with KeepMotion does not glide.
  Tell("knob", kSensorRelease, XY{19, 30});
  EXPECT_TRUE(host.Context().timers.empty());
  EXPECT_FALSE(SensorNamed<SensorMove>("slider")->moving);
}

TEST_F(SensorTest, ADragStepThatRoutesDrawsTheApplicationAtOnce) {
  ASSERT_EQ(host.Compile(R"(
    object log : Object { place : XYZScale = (0, 0, 0); };
    object slider : SensorMove {
      object route_spec : RouteSpec { object center : Route { dest = log; dest_attr = "place"; }; };
    };
    object loose : SensorMove {};
    object knob : Blank { x = 10; y = 20; width = 10; height = 10; sensor = slider; };
    object puck : Blank { x = 50; y = 20; width = 10; height = 10; sensor = loose; };
  )"),
            0);
  Tell("knob", kSensorPress, XY{12, 22});
  Tell("knob", kSensorDrag, XY{15, 22});
  EXPECT_EQ(Text("log.place"), "(13,20,0)");
  EXPECT_EQ(host.Context().updates, 1);
  EXPECT_EQ(host.Context().pendingUpdateRoot, nullptr);
  // Without a route the redraw waits for the loop.
  Tell("puck", kSensorPress, XY{52, 22});
  Tell("puck", kSensorDrag, XY{55, 22});
  EXPECT_EQ(host.Drawable("puck")->PositionBeforeTransform(), (XY{53, 20}));
  EXPECT_EQ(host.Context().updates, 1);
  EXPECT_EQ(host.Context().pendingUpdateRoot, host.Drawable("puck"));
}

// A drawable that keeps an angle, as pictures and vector shapes do.
class Dial : public Blank {
 public:
  using Blank::Blank;
  double GetAngle() override { return angle; }
  void SetAngle(double turn) override { angle = turn; }
  void SetRotation(const XYZ&, double turn) override { angle = turn; }
  double angle = 0;
};

// A Blank has no angle: a rotation sensor leaves it as it is, publishes
// nothing and does not spin it, while a drawable with an angle turns.
TEST_F(SensorTest, ARotationSensorTurnsOnlyADrawableWithAnAngle) {
  ASSERT_EQ(host.Compile(R"(
    object dial : SensorRotate { center = (0.5, 0.5, 0); style = (KeepMotion); };
    object pad : Blank { x = 0; y = 0; width = 40; height = 40; sensor = dial; };
  )"),
            0);
  auto* sensor = SensorNamed<SensorRotate>("dial");
  auto* knob = new Dial(host.Drawable("pad")->ClassID(), "knob", host.Root());
  knob->SizeConfigure(40, 40, 1);
  for (NamedDrawingObject* target : {host.Drawable("pad"), static_cast<NamedDrawingObject*>(knob)}) {
    StubEvent press(kSensorPress, XY{40, 20});
    StubEvent drag(kSensorDrag, XY{20, 40});
    sensor->WhenEvent(target, kSensorPress, &press);
    sensor->WhenEvent(target, kSensorDrag, &drag);
  }
  EXPECT_EQ(host.Drawable("pad")->GetAngle(), 0);
  EXPECT_NEAR(knob->angle, 1.5707963, 1e-6);
  EXPECT_NEAR(sensor->lastAngle, 1.5707963, 1e-6);
  EXPECT_EQ(host.Context().pendingUpdateRoot, knob);
  // Thrown, the Blank does not spin on.
  StubEvent press(kSensorPress, XY{40, 20});
  StubEvent release(kSensorRelease, XY{20, 40});
  sensor->WhenEvent(host.Drawable("pad"), kSensorPress, &press);
  sensor->WhenEvent(host.Drawable("pad"), kSensorRelease, &release);
  ASSERT_TRUE(sensor->moving);
  sensor->WhenTimerEvent(kSensorStepTimer, host.Drawable("pad"));
  EXPECT_FALSE(sensor->moving);
  EXPECT_TRUE(host.Context().timers.empty());
}

TEST_F(SensorTest, SensorsAreRegisteredActiveWithTheirMotionDefaults) {
  ASSERT_EQ(host.Compile("object spin : SensorRotate {}; object slide : SensorMove { style = (KeepMotion, PingPong); };"
                         " object off : Sensor { active = False; };"),
            0);
  auto* spin = SensorNamed<SensorRotate>("spin");
  auto* slide = SensorNamed<SensorMove>("slide");
  ASSERT_TRUE(spin && slide);
  EXPECT_TRUE(spin->active);
  EXPECT_FALSE(SensorNamed("off")->active);
  EXPECT_EQ(spin->ObjTag2(), 7u);
  EXPECT_EQ(spin->interval, 50u);
  EXPECT_FLOAT_EQ(slide->speed_factor, 0.1f);
  EXPECT_FLOAT_EQ(slide->resistance, 0.02f);
  EXPECT_EQ(slide->limit, kDimensionXYZ);
  EXPECT_EQ(slide->style, uint32_t(kKeepMotion | kPingPong));
  EXPECT_EQ(spin->grabZone, -1);
}

}  // namespace
