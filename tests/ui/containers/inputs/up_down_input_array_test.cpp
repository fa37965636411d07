// Arrays of number inputs: rows made from the array's settings, the lock
// that shows shared arrows stepping every value by one ratio, edits of one
// value rescaling the others in proportion, and the joined registry text.
#include "engine/ui/containers/inputs/up_down_input_array.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/containers/inputs/up_down_input.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"

namespace {

// Drives arrays of number inputs by setting fields, handing the array or one of its inputs the
// notifications their parts would send, and reading the values back. The fixture keeps an app
// context and a 400 x 300 root frame; the arrays are made as children of that root, which TearDown
// frees. The rescaling tests hinge on prev_val, the value an input had before the edit: the new
// value divided by it is the ratio the other rows are scaled by.
constexpr EngineModule kUpDownArrayTestModules[] = {kDrawingModule, kUiModule};

class UpDownInputArrayModel : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kUpDownArrayTestModules); }
  void SetUp() override {
    root_ = new Frame(context_.GetObjectClass("Frame")->ClassID(), "root", nullptr);
    root_->width = kGeoPixelZero + 400;
    root_->height = kGeoPixelZero + 300;
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  // The settings go in before Initialize, which makes the rows from them; the values follow, since
  // there are no rows to hold them earlier. Two values are set, so a third row stays at 0.
  UpDownInputArray* Make(int size, bool lockable, double first, double second) {
    auto* array = new UpDownInputArray(context_.GetObjectClass("UpDownInputArray")->ClassID(), "pair", root_);
    array->val_type = KernelType(kKernelDouble);
    array->min_val = 0;
    array->max_val = 1000;
    array->inc_val = 1;
    array->size = size;
    array->lockable = lockable;
    array->Initialize();
    array->SetValueAt(0, first, false);
    array->SetValueAt(1, second, false);
    // The values just set become the starting point of the next edit, as an older prev_val would
    // give another ratio. The loop ends on the null InputAt returns past the last row.
    for (int i = 0; UpDownInput* input = array->InputAt(i); ++i) input->prev_val = input->val;
    return array;
  }
  // Going down and coming up arrive under the same code, and level tells them apart. Both are sent
  // so that the arrow is not left held for the next click.
  static void Click(UpDownInputArray* array, ButtonIcon* arrow) {
    arrow->level = 1;
    array->ActionNotify(arrow, kNotifyStateChanged, nullptr);
    arrow->level = 0;
    array->ActionNotify(arrow, kNotifyStateChanged, nullptr);
  }

  AppContext context_;
  Frame* root_ = nullptr;
};

TEST_F(UpDownInputArrayModel, TheArrayMakesItsRowsAndTakesItsHeightFromTheirNumber) {
  UpDownInputArray* array = Make(3, true, 1, 2);
  ASSERT_NE(array->InputAt(2), nullptr);
  EXPECT_EQ(array->InputAt(3), nullptr);
  EXPECT_EQ(array->height, kGeoPixelZero + 27) << "three rows of 9 px";
  EXPECT_EQ(array->InputAt(2)->val_type, KernelType(kKernelDouble));
  EXPECT_EQ(array->InputAt(2)->max_val, 1000);
  ASSERT_NE(array->lock, nullptr);
  ASSERT_NE(array->up_button, nullptr);
  EXPECT_FALSE(array->Locked()) << "the shared arrows wait for the lock";
  // Two rows without the lock take 25 px, so the 9 px a row above does not carry over to this
  // array.
  EXPECT_EQ(Make(2, false, 0, 0)->height, kGeoPixelZero + 25);
}

TEST_F(UpDownInputArrayModel, LockedTheSharedArrowsStepEveryValueByOneRatio) {
  UpDownInputArray* array = Make(2, true, 10, 20);
  array->ActionNotify(array->lock, kNotifyToggleActivated, nullptr);
  ASSERT_TRUE(array->Locked());
  EXPECT_TRUE(array->InputAt(0)->forward->draw_style & kDrawStyleHidden) << "the inputs' own arrows hide";
  // The value 10 steps by inc_val to 11, a ratio of 1.1, which takes 20 to 22; adding the step to
  // both would give 21. On the way down the ratio is 10 / 11 and 22 returns to 20.
  Click(array, array->up_button);
  EXPECT_DOUBLE_EQ(array->GetValueAt(0), 11);
  EXPECT_DOUBLE_EQ(array->GetValueAt(1), 22);
  Click(array, array->down_button);
  EXPECT_DOUBLE_EQ(array->GetValueAt(0), 10);
  EXPECT_DOUBLE_EQ(array->GetValueAt(1), 20);
  // Unlocked, the inputs' arrows come back.
  array->ActionNotify(array->lock, kNotifyToggleActivated, nullptr);
  EXPECT_FALSE(array->Locked());
  EXPECT_FALSE(array->InputAt(0)->forward->draw_style & kDrawStyleHidden);
}

TEST_F(UpDownInputArrayModel, AnEditUnderTheLockRescalesTheOthers) {
  UpDownInputArray* array = Make(2, true, 10, 20);
  UpDownInput* first = array->InputAt(0);
  auto commit = [&](const char* text) {
    first->input->SetText(text, 0);
    first->ActionNotify(first->input, kTextLineKeyChanged, nullptr);
    first->ActionNotify(first->input, kTextLineCommitted, nullptr);
  };
  commit("15");
  EXPECT_DOUBLE_EQ(array->GetValueAt(1), 20) << "unlocked, the others stay";
  array->ActionNotify(array->lock, kNotifyToggleActivated, nullptr);
  // The unlocked commit moved prev_val on to 15, so the ratio is 30 / 15 = 2 and 20 becomes 40.
  // Measured from 10 it would be 3 and give 60.
  commit("30");
  EXPECT_DOUBLE_EQ(array->GetValueAt(1), 40);
  // From 0 there is no ratio: the change is added.
  array->SetValueAt(0, 0, false);
  // The edit has to start from 0 here, so prev_val is set along with the value: 40 + 5 = 45.
  first->prev_val = 0;
  commit("5");
  EXPECT_DOUBLE_EQ(array->GetValueAt(1), 45);
}

// An edit of the first of two lengths carries its ratio to the second in
// the second's own coding: plain lengths, pixel counts and shares.
TEST_F(UpDownInputArrayModel, LengthEditsCarryTheirRatioInEachCoding) {
  // A coded length is a zero point plus a count, and the ratio is that of the counts: from px + 10
  // to px + 20 is a doubling, so px + 5 becomes px + 10.
  const double px = kGeoPixelZero;
  const double share = kGeoRelativeZero;
  const struct {
    double from, to, other, expected;
    const char* what;
  } cases[] = {
      {1, 2, 0.5, 1, "plain lengths scale"},
      {px + 10, px + 20, px + 5, px + 10, "pixel counts scale"},
      {share + 10, share + 20, share + 5, share + 10, "shares scale"},
      {px + 10, px + 20, px + 0, px + 20, "a zero count takes the edited count"},
      {px + 0, px + 20, px + 5, px + 25, "from a zero count the change is added"},
      {1, 2, 0, 2, "a plain 0 takes the edited length"},
  };
  for (const auto& c : cases) {
    auto* array = new UpDownInputArray(context_.GetObjectClass("UpDownInputArray")->ClassID(), "lengths", root_);
    array->val_type = KernelType(kKernelGeoScalar);
    array->Initialize();
    UpDownInput* edited = array->InputAt(0);
    UpDownInput* other = array->InputAt(1);
    ASSERT_TRUE(edited && other);
    edited->prev_val = c.from;
    edited->val = c.to;
    other->val = c.other;
    // prev_val and val stand for the two sides of an edit, with no text involved. The array was
    // never locked, so this call rescales whatever the lock says.
    array->PropagateChange(edited);
    EXPECT_NEAR(other->val, c.expected, 1e-3) << c.what;
  }
}

TEST_F(UpDownInputArrayModel, TheRegistryTextJoinsTheInputsAndFillsThemInOrder) {
  UpDownInputArray* array = Make(3, false, 1.5, 2);
  // The caller owns the returned text and releases it with MemFree. The third row was given no
  // value and is written as 0.
  char* text = array->GetRegiterString();
  EXPECT_STREQ(text, "1.5,2,0");
  MemFree(text);
  array->SetRegiterString("7,8.25", 0);
  EXPECT_DOUBLE_EQ(array->GetValueAt(0), 7);
  EXPECT_DOUBLE_EQ(array->GetValueAt(1), 8.25);
  EXPECT_DOUBLE_EQ(array->GetValueAt(2), 0) << "fields running out leave the rest";
  array->SetRegiterString(nullptr, 0);
  EXPECT_DOUBLE_EQ(array->GetValueAt(0), 0);
  // Indexes outside the three rows are harmless: a write to 5 reports false and a read at -1 gives
  // 0.
  EXPECT_FALSE(array->SetValueAt(5, 1, false));
  EXPECT_EQ(array->GetValueAt(-1), 0);
}

}  // namespace
