// The modifier base and the group: groups apply their members in order and
// step them as one, an empty group changes nothing, drawing leaves
// "Inactive" modifiers out, and a reference box without width hands the
// modifier the object's own coordinates.
#include "engine/vector/modifiers/modifier.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "tests/platform/drawable_walk_fixture.h"
#include "tests/vector/modifiers/animator_test_support.h"

namespace {

using animator_testing::TimerContext;
using testing_support::FilledBox;

// Moves points right by `shift`, logs the points it receives and the
// pointer events it is given.
class ShiftModifier : public Modifier {
 public:
  ShiftModifier(unsigned long classID, const char* name, NamedObject* parent, float shift,
                std::vector<std::string>* log)
      : Modifier(classID, name, parent), shift_(shift), log_(log) {}
  using Modifier::Modify;
  void Modify(XY& p) override {
    received.push_back(p);
    if (log_) log_->push_back(Name());
    p.x += shift_;
  }
  void ModifySize(WH& s) override { s.w += shift_; }
  int WhenEvent(NamedDrawingObject*, int code, WinEventStruct*) override {
    if (log_) log_->push_back(std::string(Name()) + " event " + std::to_string(code));
    return 1;
  }
  std::vector<XY> received;

 private:
  float shift_;
  std::vector<std::string>* log_;
};

class ModifierTest : public testing::Test {
 protected:
  ~ModifierTest() override { TreeNode::Free(root); }

  ModifierGroup* Group(const char* name, NamedObject* parent) {
    return new ModifierGroup(groupClass->ClassID(), name, parent);
  }
  ShiftModifier* Shift(const char* name, NamedObject* parent, float shift) {
    return new ShiftModifier(modifierClass->ClassID(), name, parent, shift, &log);
  }
  void DrawRoot() {
    XY pos = root->PositionBeforeTransform();
    WH size = root->SizeBeforeTransform();
    root->Draw(pos, size, nullptr);
  }

  TimerContext context;
  testing_support::KernelTypes kernel;
  testing_support::BitmapGc gc;
  ObjClass* drawableClass = new ObjClass("Drawable", KernelType(kKernelObject));
  ObjClass* modifierClass = new ObjClass("Modifier", KernelType(kKernelObject));
  ObjClass* groupClass = new ObjClass("ModifierGroup", modifierClass);
  FilledBox* root = (new FilledBox(drawableClass->ClassID(), "root", nullptr))->At(0, 0, 200, 150);
  std::vector<std::string> log;
};

TEST_F(ModifierTest, AnEmptyGroupChangesNothingAndTakesNoEvent) {
  ModifierGroup* group = Group("g", root);
  XY p{3, 4};
  RGBA c{1, 2, 3, 255};
  XYZ q{1, 2, 3};
  WH s{5, 6};
  XY at{7, 8};
  double angle = 0.5;
  float values[2] = {1, 2};
  group->Modify(p);
  group->Modify(p, c);
  group->Modify(q);
  group->Modify(q, c);
  group->ModifySize(s);
  group->ModifyBoundRect(at, s);
  group->ModifyDrawPosition(at);
  group->Modify(at, s, angle, values);
  group->ModifyColor(at, s, values);
  Outline* none = nullptr;
  group->Modify(none, static_cast<unsigned char>(0));
  EXPECT_EQ(p, (XY{3, 4}));
  EXPECT_EQ(c, (RGBA{1, 2, 3, 255}));
  EXPECT_EQ(q, (XYZ{1, 2, 3}));
  EXPECT_EQ(s, (WH{5, 6}));
  EXPECT_EQ(at, (XY{7, 8}));
  EXPECT_EQ(angle, 0.5);
  EXPECT_EQ(values[1], 2);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(group->WhenEvent(nullptr, 1, nullptr), 0);
  EXPECT_EQ(group->ModifierType(), 9u);
}

TEST_F(ModifierTest, AGroupAppliesItsMembersInChildOrder) {
  ModifierGroup* group = Group("g", root);
  Shift("a", group, 1);
  Shift("b", group, 10);
  XY p{0, 0};
  group->Modify(p);
  EXPECT_EQ(p, (XY{11, 0}));
  WH s{0, 0};
  group->ModifySize(s);
  EXPECT_EQ(s.w, 11);
  EXPECT_EQ(group->WhenEvent(nullptr, 7, nullptr), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a event 7", "b event 7"}));
}

TEST_F(ModifierTest, NestedModifiersStepTheOutermostGroupAndShowItsFrame) {
  ModifierGroup* outer = Group("outer", root);
  outer->aniStyle = kAnimateLoop | kAnimateEvolving;
  outer->frames = 3;
  ModifierGroup* inner = Group("inner", outer);
  ShiftModifier* leaf = Shift("leaf", inner, 1);
  EXPECT_EQ(inner->aniStyle, outer->aniStyle) << "a modifier made in a group takes its style";
  EXPECT_EQ(leaf->aniStyle, outer->aniStyle);
  EXPECT_EQ(leaf->OutermostGroup(), outer);
  std::vector<int> shown;
  for (int i = 0; i < 4; ++i) {
    leaf->AnimationStep(0, kStepOn);
    shown.push_back(leaf->frame);
    EXPECT_EQ(leaf->frames, 3);
  }
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(outer->frame, 1);
  EXPECT_EQ(inner->frame, 0) << "the middle group is not stepped";
}

TEST_F(ModifierTest, EvolutionGrowsOverTheRunAndReverseCountsItDown) {
  ShiftModifier* m = Shift("m", root, 0);
  struct Case {
    int frames;
    int frame;
    uint32_t style;
    float fraction;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 0, 1}, Case{5, 2, 0, 0.5f}, Case{5, 4, 0, 1},
                        Case{5, 1, kAnimateReverse, 0.75f}}) {
    m->frames = c.frames;
    m->frame = c.frame;
    m->aniStyle = c.style;
    EXPECT_FLOAT_EQ(m->EvolutionFraction(), c.fraction) << c.frames << " " << c.frame;
  }
  unsigned char made = 7;
  EXPECT_EQ(m->MakeInBetween(0.5f, Shift("other", root, 0), made, nullptr), m);
  EXPECT_EQ(made, 0);
}

TEST_F(ModifierTest, DrawingLeavesInactiveModifiersOut) {
  FilledBox* box = (new FilledBox(drawableClass->ClassID(), "box", root))->At(10, 10, 20, 20);
  ShiftModifier* on = Shift("on", box, 0);
  ShiftModifier* off = Shift("off", box, 0);
  off->style |= kModifierInactive;
  (new FilledBox(drawableClass->ClassID(), "child", box))->At(2, 2, 5, 5);
  DrawRoot();
  EXPECT_FALSE(on->received.empty());
  EXPECT_TRUE(off->received.empty());
}

TEST_F(ModifierTest, AReferenceBoxWithoutWidthPassesObjectCoordinates) {
  FilledBox* flat = (new FilledBox(drawableClass->ClassID(), "flat", root))->At(10, 20, 0, 40);
  ShiftModifier* onFlat = Shift("on flat", flat, 1);
  DrawDeviceInterface& device = gc.device;
  device.PushSpaceModifier(onFlat);
  EXPECT_FALSE(onFlat->HasReference());
  EXPECT_EQ(device.TransformPoint(XY{2, 3}), (XY{3, 3}));
  EXPECT_EQ(onFlat->received.back(), (XY{2, 3}));
  device.PopSpaceModifier(nullptr);

  FilledBox* boxed = (new FilledBox(drawableClass->ClassID(), "boxed", root))->At(0, 0, 96, 48);
  ShiftModifier* onBoxed = Shift("on boxed", boxed, 0);
  device.PushSpaceModifier(onBoxed);
  ASSERT_TRUE(onBoxed->HasReference());
  device.TransformPoint(XY{0.5f, 0.25f});
  EXPECT_EQ(onBoxed->received.back(), (XY{0.5f, 0.5f})) << "normalised to the drawable's bounds";
  device.PopSpaceModifier(nullptr);
}

TEST_F(ModifierTest, AModifierIsASpaceModifierThatRunsWithItsAnimator) {
  ShiftModifier* m = Shift("m", root, 0);
  EXPECT_EQ(m->ObjTag() & 0x21000001, 0x21000001u);
  EXPECT_FALSE(m->ModifierRunning());
  m->frames = 3;
  m->ExecuteAnimation(kAnimatePlay);
  EXPECT_TRUE(m->ModifierRunning());
  m->style = kModifierOnVGroup;
  m->Initialize();
  EXPECT_TRUE(m->style & kModifierOnGroup);
}

// The redraws an animator asks for: (drawable, region given, rectangle
// given, timed).
struct Refresh {
  NamedDrawingObject* drawable;
  bool region;
  bool rect;
  bool timed;
  bool operator==(const Refresh&) const = default;
};
std::vector<Refresh> g_refreshes;
void RecordRefresh(NamedDrawingObject* drawable, std::optional<os::Region>& region, XYWH* rect, bool timed, bool) {
  g_refreshes.push_back({drawable, region.has_value(), rect != nullptr, timed});
}

TEST_F(ModifierTest, StepsRedrawTheDrawableAndHideOrShowItAtTheEndsOfARun) {
  const AnimatedRefresh before = AnimateObject::refreshAnimated;
  AnimateObject::refreshAnimated = RecordRefresh;
  g_refreshes.clear();
  FilledBox* box = (new FilledBox(drawableClass->ClassID(), "box", root))->At(10, 10, 20, 20);
  ShiftModifier* m = Shift("m", box, 0);
  m->frames = 2;
  m->aniStyle = kAnimateHideWhenStop;
  box->draw_style |= kDrawStyleHidden;
  m->ExecuteAnimation(kAnimatePlay);
  EXPECT_FALSE(box->draw_style & kDrawStyleHidden) << "a run shows its hidden drawable";
  context.Fire();
  context.Fire();
  EXPECT_TRUE(box->draw_style & kDrawStyleHidden) << "and hides it when it stops";
  const std::vector<Refresh> expected{{box, true, true, false}, {box, true, false, true}, {box, true, true, false}};
  EXPECT_EQ(g_refreshes, expected) << "the start, a timed step, the step that ends the run";

  g_refreshes.clear();
  m->aniStyle |= kAnimateNoUpdate;
  m->ExecuteAnimation(kAnimateBack);
  EXPECT_TRUE(g_refreshes.empty());
  AnimateObject::refreshAnimated = before;
}

}  // namespace
