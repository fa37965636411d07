// SensorModifier between a drawing object and its deformer: a press moves
// the deformer's centre to the pick relative to the object, kept in the
// application's pick record; a plain move over an object that is not
// cursor-sensitive brings no new pick; on a 3D node the node's own ray pick
// at the pointer serves, whatever an earlier pick left; action 66 presses,
// and a sensor without a modifier handles nothing.
#include "engine/animation/deformers/sensor_modifier.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/deformers/wave_deformer.h"
#include "engine/app/pick_struct.h"
#include "engine/platform/named_drawing_object.h"
#include "tests/animation/animation_script_test.h"
#include "tests/animation/animators/animator_test_modules.h"
#include "tests/platform/stub_event.h"

namespace sensor_modifier_tests {

// A 2D object of 100 × 50 at (10, 20).
class Placed : public NamedDrawingObject {
 public:
  explicit Placed(NamedObject* parent) : NamedDrawingObject(0, "placed", parent) {}
  WH MySize() override { return WH{100, 50}; }
  XY DrawPosition() override { return XY{10, 20}; }
};

// A node of a 3D world.
class Node3D : public Placed {
 public:
  using Placed::Placed;
  unsigned long ObjTag() override { return Placed::ObjTag() | kTag3DObject; }
};

// A part of a drawing that is not drawable itself: its place and size are
// its graphic encloser's.
class UndrawnPart : public NamedDrawingObject {
 public:
  UndrawnPart(NamedObject* parent, NamedObject* encloser) : NamedDrawingObject(0, "part", parent), encloser_(encloser) {}
  unsigned long ObjTag() override { return 0; }
  NamedObject* GetGraphicEncloser() override { return encloser_; }
  WH MySize() override { return WH{0, 0}; }
  XY DrawPosition() override { return XY{0, 0}; }

 private:
  NamedObject* encloser_;
};

// A node's ray pick standing in for the 3D scene's: the pointer left of x
// 100 hits a textured face at (x / 10, 3, 4).
XY g_rayPickedAt{-1, -1};
bool PickLeftOfHundred(NamedDrawingObject*, XY point, PickStruct& record) {
  g_rayPickedAt = point;
  if (point.x >= 100) return false;
  record.point = XYZ{point.x / 10, 3, 4};
  record.normal = XYZ{0, 0, 1};
  record.u = 0.25f;
  record.v = 0.75f;
  return true;
}

class SensorModifierTest : public AnimationScriptTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kAnimatorTestModules); }
  ~SensorModifierTest() override {
    Deformation::pickSource = RecordedPick;
    InstallSensorRayPick(nullptr);
  }
};

TEST_F(SensorModifierTest, APressMovesTheWaveCentreToTheRelativePick) {
  NamedObject* made = Make("holder", "Object { object wave : VWave { center = (0.1, 0.1); }; "
                                     "object sensor : SensorModifier { modifier = wave; }; }");
  ASSERT_NE(made, nullptr);
  auto* wave = dynamic_cast<VWave*>(NamedObjectOf(made->MyChild("wave")));
  auto* sensor = dynamic_cast<SensorModifier*>(NamedObjectOf(made->MyChild("sensor")));
  ASSERT_TRUE(wave && sensor);
  EXPECT_EQ(sensor->modifier, wave);
  auto& placed = *new Placed(root_);  // freed with the root
  placed.draw_style |= kDrawStyleCursorSensitive;
  testing_support::StubEvent press(0, XY{60, 45});
  EXPECT_EQ(sensor->WhenEvent(&placed, kSensorPress, &press), 1);
  EXPECT_NEAR(wave->center.x, 0.5f, 1e-6);
  EXPECT_NEAR(wave->center.y, 0.5f, 1e-6);
  EXPECT_EQ(context_.pickInfo.point, (XYZ{0.5f, 0.5f, 0})) << "the pick is kept in the application's record";
  EXPECT_EQ(context_.pickInfo.u, PickStruct::kNone) << "a 2D pick has no texture coordinates";

  // Not cursor-sensitive: a plain move is handed on without a pick.
  placed.draw_style &= ~kDrawStyleCursorSensitive;
  testing_support::StubEvent move(0, XY{110, 70});
  EXPECT_EQ(sensor->WhenEvent(&placed, kSensorMove, &move), 0) << "the wave refuses the hover";
  EXPECT_NEAR(wave->center.x, 0.5f, 1e-6);
  // A drag always picks.
  EXPECT_EQ(sensor->WhenEvent(&placed, kSensorDrag, &move), 1);
  EXPECT_NEAR(wave->center.x, 1.0f, 1e-6);
  EXPECT_NEAR(wave->center.y, 1.0f, 1e-6);
  // Without an event the pointer's last position serves.
  context_.lastPointerPosition = XY{35, 20};
  EXPECT_EQ(sensor->WhenEvent(&placed, kSensorDrag, nullptr), 1);
  EXPECT_NEAR(wave->center.x, 0.25f, 1e-6);
  EXPECT_NEAR(wave->center.y, 0.0f, 1e-6);
  // A part that is not drawable picks on its graphic encloser.
  auto& part = *new UndrawnPart(root_, &placed);
  testing_support::StubEvent onPart(0, XY{35, 45});
  EXPECT_EQ(sensor->WhenEvent(&part, kSensorDrag, &onPart), 1);
  EXPECT_NEAR(wave->center.x, 0.25f, 1e-6);
  EXPECT_NEAR(wave->center.y, 0.5f, 1e-6);
  sensor->StopSensor();
  wave->ExecuteAnimation(kAnimateStop);
}

TEST_F(SensorModifierTest, OnA3DNodeItsOwnRayPickAtThePointerDrivesTheDeformer) {
  NamedObject* made = Make("holder", "Object { object wave : VWave { center = (0.1, 0.1); }; "
                                     "object sensor : SensorModifier { modifier = wave; }; }");
  ASSERT_NE(made, nullptr);
  auto* wave = dynamic_cast<VWave*>(NamedObjectOf(made->MyChild("wave")));
  auto* sensor = dynamic_cast<SensorModifier*>(NamedObjectOf(made->MyChild("sensor")));
  ASSERT_TRUE(wave && sensor);
  auto& node = *new Node3D(root_);  // freed with the root
  testing_support::StubEvent drag(0, XY{20, 45});
  // Until the 3D scene installs its pick, a node picks nothing; what an
  // earlier pick left is not taken for this pointer.
  context_.pickInfo.point = XYZ{7, 7, 7};
  EXPECT_EQ(sensor->WhenEvent(&node, kSensorDrag, &drag), 1);
  EXPECT_NEAR(wave->center.x, 0.1f, 1e-6);
  EXPECT_EQ(context_.pickInfo.point.x, PickStruct::kNone);

  InstallSensorRayPick(PickLeftOfHundred);
  context_.pickInfo.point = XYZ{7, 7, 7};
  EXPECT_EQ(sensor->WhenEvent(&node, kSensorDrag, &drag), 1);
  EXPECT_EQ(g_rayPickedAt, (XY{20, 45})) << "the event's position, as the window gives it";
  EXPECT_NEAR(wave->center.x, 2, 1e-6) << "no material holds the wave: the point, not the texture";
  EXPECT_NEAR(wave->center.y, 3, 1e-6);
  EXPECT_EQ(context_.pickInfo.u, PickStruct::kNone);
  // Without an event the pointer's last position is picked.
  context_.lastPointerPosition = XY{50, 10};
  EXPECT_EQ(sensor->WhenEvent(&node, kSensorDrag, nullptr), 1);
  EXPECT_NEAR(wave->center.x, 5, 1e-6);
  // A miss is still handed on; the centre stays and no pick is left.
  testing_support::StubEvent beside(0, XY{150, 45});
  EXPECT_EQ(sensor->WhenEvent(&node, kSensorDrag, &beside), 1);
  EXPECT_NEAR(wave->center.x, 5, 1e-6);
  EXPECT_EQ(context_.pickInfo.point.x, PickStruct::kNone);
  wave->ExecuteAnimation(kAnimateStop);
}

TEST_F(SensorModifierTest, WithoutAModifierOrActiveStateNothingIsHandled) {
  NamedObject* made = Make("holder", "Object { object wave : VWave { }; "
                                     "object idle : SensorModifier { }; "
                                     "object off : SensorModifier { modifier = wave; active = 0; }; }");
  ASSERT_NE(made, nullptr);
  auto* idle = dynamic_cast<SensorModifier*>(NamedObjectOf(made->MyChild("idle")));
  auto* off = dynamic_cast<SensorModifier*>(NamedObjectOf(made->MyChild("off")));
  ASSERT_TRUE(idle && off);
  auto& placed = *new Placed(root_);  // freed with the root
  testing_support::StubEvent press(0, XY{60, 45});
  EXPECT_EQ(idle->WhenEvent(&placed, kSensorPress, &press), 0);
  EXPECT_EQ(off->WhenEvent(&placed, kSensorDrag, &press), 0);
  EXPECT_EQ(idle->ActionNotify(&placed, 66, nullptr), 0);
  EXPECT_EQ(idle->ActionNotify(&placed, 12, nullptr), 1);
}

}  // namespace sensor_modifier_tests
