// Up-down inputs: typed text read as a whole number or a constant and forced
// into the range, the arrows stepping by the step and stopping at a forced
// end, the auto-repeat on time-out slot 1 (driven through the slot's test
// hook), the registry text, and values from scripts that are no numbers or
// a range upside down.
#include "engine/ui/containers/inputs/up_down_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/geo_scalar_text.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/button_icon.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"

namespace {

// Exercises a single up-down input through the notifications its text line, arrows and sliders
// send it, then checks the value, the shown text and the codes its parent receives. Each test
// starts from a fresh context and a root frame that logs those codes. Typing goes through a key
// change and a commit; a held arrow arms a global time-out slot, which the tests expire by hand
// instead of waiting. The later tests cover lengths and their units, enumerations, the drop-down
// slider sheet and the slider within the line.
constexpr EngineModule kUpDownTestModules[] = {kDrawingModule, kUiModule};

// A parent logging the codes the input reports.
class CodeParent : public Frame {
 public:
  // The log is kept by reference, so the vector must outlive the frame. The fixture sees to that
  // by freeing the root in TearDown, before its own members go.
  CodeParent(unsigned long classId, std::vector<int>& log) : Frame(classId, "root", nullptr), log_(log) {}
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    log_.push_back(code);
    return 0;
  }

 private:
  std::vector<int>& log_;
};

class UpDownInputModel : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kUpDownTestModules); }
  void SetUp() override {
    root_ = new CodeParent(context_.GetObjectClass("Frame")->ClassID(), codes_);
    root_->width = kGeoPixelZero + 400;
    root_->height = kGeoPixelZero + 300;
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  // A negative typeSlot leaves val_type null, which gives the plain whole-number input. The fields
  // are set before Initialize because it completes them: with a type and zeros for range and step,
  // the type's defaults are filled in, such as a maximum of 100 for a double. The log is cleared
  // last, so a test sees only what happens after the set-up.
  UpDownInput* Make(int typeSlot, double min, double max, double inc, unsigned long style, double val) {
    auto* input = new UpDownInput(context_.GetObjectClass("UpDownInput")->ClassID(), "number", root_);
    input->val_type = typeSlot >= 0 ? KernelType(typeSlot) : nullptr;
    input->min_val = min;
    input->max_val = max;
    input->inc_val = inc;
    input->style = style;
    input->val = val;
    input->Initialize();
    codes_.clear();
    return input;
  }

  // Types a text and commits it, as the text line reports it.
  static void Type(UpDownInput* input, const char* text) {
    input->input->SetText(text, 0);
    input->ActionNotify(input->input, kTextLineKeyChanged, nullptr);
    input->ActionNotify(input->input, kTextLineCommitted, nullptr);
  }
  // The value steps on the press itself, which also arms the repeat; the matching Release disarms
  // it. A test that leaves out Release leaves the slot armed.
  static void Press(UpDownInput* input, DrawingButton* arrow) {
    arrow->level = 1;
    input->ActionNotify(arrow, kNotifyStateChanged, nullptr);
  }
  static void Release(UpDownInput* input, DrawingButton* arrow) {
    arrow->level = 0;
    input->ActionNotify(arrow, kNotifyStateChanged, nullptr);
  }
  static std::string Text(UpDownInput* input) { return input->input->GetText() ? input->input->GetText() : ""; }
  // A delay of 0 means that no repeat is pending.
  static uint32_t Armed() { return g_globalTimeOuts->ArmedDelay(kUpDownRepeatSlot); }
  static void Tick() {
    // The slot has to be expired first, so that the dispatch finds it due without any real
    // waiting.
    g_globalTimeOuts->ExpireNow(kUpDownRepeatSlot);
    g_globalTimeOuts->DispatchGlobalTimeOut(kUpDownRepeatSlot);
  }

  static constexpr unsigned long kForced = kUpDownForceMin | kUpDownForceMax;
  AppContext context_;
  std::vector<int> codes_;
  CodeParent* root_ = nullptr;
};

TEST_F(UpDownInputModel, TheInputMakesItsTextLineAndArrowsAndShowsTheValue) {
  UpDownInput* input = Make(-1, 0, 255, 1, kForced, 12);
  ASSERT_NE(input->input, nullptr);
  ASSERT_NE(input->back, nullptr);
  ASSERT_NE(input->forward, nullptr);
  EXPECT_EQ(Text(input), "12");
  EXPECT_TRUE(input->input->style & kTextLineNumberOnly);
  EXPECT_TRUE(input->input->style & kTextLineNoSign) << "a forced minimum of 0 takes no sign";
  EXPECT_TRUE(input->input->flags & kObjInternal);
}

TEST_F(UpDownInputModel, TypedWholeNumbersAreReadAndForcedIntoTheRange) {
  // The value starts at 5, so a result of 5 means the text was not taken: "0x" has no digits and
  // "abc" no number. A fraction is cut, not rounded, so 2.6 gives 2. The text is rewritten when
  // the value had to be forced, as 300 to 255; otherwise it stays as typed, blanks and plus sign
  // included.
  struct Case {
    double min, max;
    unsigned long style;
    const char* typed;
    double val;
    const char* shown;
  } cases[] = {
      {0, 255, kForced, "300", 255, "255"},
      {0, 255, kForced, "  40", 40, "  40"},
      {-100, 100, 0, "+7", 7, "+7"},
      {-100, 100, 0, "-7", -7, "-7"},
      {-100, 100, 0, "0x", 5, "0x"},
      {-100, 100, 0, "0x1F", 31, "0x1F"},
      {-100, 100, 0, "abc", 5, "abc"},
      {-100, 100, 0, "2.6", 2, "2.6"},
  };
  for (const Case& c : cases) {
    UpDownInput* input = Make(-1, c.min, c.max, 1, c.style, 5);
    Type(input, c.typed);
    EXPECT_EQ(input->val, c.val) << c.typed;
    EXPECT_EQ(Text(input), c.shown) << c.typed;
    // The input is detached from the root before it is freed, and the next case starts with a new
    // one at 5.
    input->RemoveForDelete();
    TreeNode::Free(input);
  }
}

TEST_F(UpDownInputModel, ACommitTellsTheParentAndTypingTellsItFirst) {
  UpDownInput* input = Make(-1, 0, 255, 1, kForced, 5);
  Type(input, "9");
  EXPECT_EQ(codes_, (std::vector<int>{kUpDownChanging, kUpDownCommitted}));
  // The commit moves prev_val on, so the next edit is measured from 9.
  EXPECT_EQ(input->prev_val, 9);
}

TEST_F(UpDownInputModel, TheUpArrowStepsByTheStepAndStopsAtAForcedMaximum) {
  UpDownInput* input = Make(-1, 0, 255, 3, kForced, 250);
  Press(input, input->forward);
  EXPECT_EQ(input->val, 253);
  EXPECT_EQ(Text(input), "253");
  EXPECT_EQ(Armed(), kUpDownFirstRepeatMs);
  Release(input, input->forward);
  EXPECT_EQ(Armed(), 0u);
  // 253 + 3 would be 256, so the step is cut short at 255 instead of being refused.
  Press(input, input->forward);
  EXPECT_EQ(input->val, 255) << "a step past the end is clamped";
  Release(input, input->forward);
  // Emptying the log here lets the check below prove that a press at the end reports nothing.
  codes_.clear();
  Press(input, input->forward);
  EXPECT_EQ(input->val, 255);
  EXPECT_EQ(Armed(), 0u) << "a press at the forced end does nothing";
  EXPECT_TRUE(codes_.empty());
  Release(input, input->forward);
  // The end blocks one direction only: 255 - 3 = 252.
  Press(input, input->back);
  EXPECT_EQ(input->val, 252);
  Release(input, input->back);
}

TEST_F(UpDownInputModel, HoldingTheArrowRepeatsFasterAfterNineRepeatsAndStopsAtTheEnd) {
  UpDownInput* input = Make(-1, -100, 100, 1, kForced, 0);
  Press(input, input->forward);
  EXPECT_EQ(input->val, 1);
  std::vector<double> seen;
  // The press has already made the value 1. Nine repeats by 1 bring it to 10, and from the tenth
  // on the step is doubled, giving 12 and 14. The first wait is the longer-named first delay, and
  // each one after it the repeat delay.
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(Armed(), i == 0 ? kUpDownFirstRepeatMs : kUpDownRepeatMs);
    Tick();
    seen.push_back(input->val);
  }
  EXPECT_EQ(seen, (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14}));
  // The bound keeps a repeat that never ends from hanging the test. It also asks for more speed:
  // from 14 to 100 at 2 a tick would take 43 ticks, so the step has to grow again to arrive within
  // 40.
  for (int i = 0; i < 40 && Armed(); ++i) Tick();
  EXPECT_EQ(input->val, 100);
  EXPECT_EQ(Armed(), 0u) << "the repeat ends at the forced maximum";
  Release(input, input->forward);
}

TEST_F(UpDownInputModel, NumericTextIsAConstantExpressionAndNeverACall) {
  UpDownInput* input = Make(kKernelDouble, 0, 0, 0, 0, 4);
  EXPECT_EQ(input->max_val, 100) << "the default range of numbers";
  // With a number type the text is evaluated and replaced by its result, unlike the plain input
  // above, which leaves an accepted text as typed.
  Type(input, "1+1");
  EXPECT_EQ(input->val, 2);
  EXPECT_EQ(Text(input), "2");
  Type(input, "Parent()");
  EXPECT_EQ(input->val, 2) << "a call is refused and the value kept";
  EXPECT_EQ(Text(input), "2");
  // An unfinished expression is refused as a whole; its readable start, 2.5, is not taken.
  Type(input, "2.5 +");
  EXPECT_EQ(input->val, 2);
  // A built-in that would answer 3 is not run either.
  Type(input, "Sqrt(9)");
  EXPECT_EQ(input->val, 2);
  EXPECT_EQ(Text(input), "2");
}

TEST_F(UpDownInputModel, TypedSumsOfLengthsAreReadInTheInputsUnit) {
  UpDownInput* length = Make(kKernelGeoScalar, 0, 0, 0, 0, 1);
  length->SetScalarUnit(kUnitMillimetre, false);
  Type(length, "1+1");
  // Lengths are held in inches whatever unit is shown, so a sum of 2 in millimetres is stored as 2
  // / 25.4, about 0.0787.
  EXPECT_NEAR(length->val, 2 / 25.4, 1e-6);
  Type(length, "12");
  EXPECT_NEAR(length->val, 12 / 25.4, 1e-6);
}

TEST_F(UpDownInputModel, FixedTypesBringTheirOwnRanges) {
  UpDownInput* unit = Make(kKernelFloat01, 0, 0, 0, 0, 0);
  // The style has no force bits here; the limit of 1 comes from the type.
  unit->SetValue(1.7, false);
  EXPECT_EQ(unit->val, 1);
  UpDownInput* time = Make(kKernelTime, 0, 0, 0, 0, 0);
  time->SetValue(200000000, false);
  EXPECT_EQ(time->val, 200000000) << "a time is not forced";
  UpDownInput* turn = Make(kKernelAngle360, 0, 0, 0, 0, 6.28);
  // 6.28 is about 0.0032 short of a full turn, so one step passes the end and goes on from 0
  // instead of stopping there.
  Press(turn, turn->forward);
  EXPECT_GT(turn->val, 0);
  EXPECT_LT(turn->val, 0.02) << "a turn wraps past its end";
  Release(turn, turn->forward);
}

TEST_F(UpDownInputModel, RegistryTextIsTheShortestDecimal) {
  UpDownInput* input = Make(kKernelDouble, 0, 10, 0.5, 0, 0);
  for (auto [v, text] : std::vector<std::pair<double, std::string>>{{1.5, "1.5"}, {2, "2"}, {0, "0"}, {1e300, "1e+300"}}) {
    // val is assigned without touching the text line, so the registry text has to come from the
    // value and not from what is shown.
    input->val = v;
    char* got = input->GetRegiterString();
    EXPECT_EQ(std::string(got), text);
    MemFree(got);
  }
  input->SetRegiterString("7.25", 0);
  EXPECT_EQ(input->val, 7.25);
  // No stored text resets the value to 0.
  input->SetRegiterString(nullptr, 0);
  EXPECT_EQ(input->val, 0);
}

TEST_F(UpDownInputModel, ValuesThatAreNoNumbersAndUpsideDownRangesChangeNothing) {
  UpDownInput* input = Make(-1, 0, 255, 1, kForced, 10);
  // The tagged value is made as a zero double and then given the NaN. A NaN compares false with
  // both limits, so clamping alone would not catch it; it is refused for the limit, for the value
  // and in SetValue.
  TaggedValue nan(KernelTag(kKernelDouble), ZeroValue());
  nan.value.d = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(input->AllowAttrChange(&input->max_val, nan));
  EXPECT_FALSE(input->AllowAttrChange(&input->val, nan));
  EXPECT_FALSE(input->SetValue(nan.value.d, false));
  EXPECT_EQ(input->val, 10);
  // A minimum above the maximum is no range: nothing is forced.
  input->min_val = 300;
  EXPECT_TRUE(input->SetValue(280, false));
  EXPECT_EQ(input->val, 280);
  // With a minimum of 300 and a maximum of 255 both force bits are still set, yet 280 steps to 281
  // and is pulled to neither limit.
  Press(input, input->forward);
  EXPECT_EQ(input->val, 281);
  Release(input, input->forward);
}

TEST_F(UpDownInputModel, TheIconSitsLeftOfTheLineAndAnswersItsOwnHitCode) {
  auto* input = new UpDownInput(context_.GetObjectClass("UpDownInput")->ClassID(), "sized", root_);
  auto* picture = new BitmapSpec(context_.GetObjectClass("BitmapSpec")->ClassID(), "picture", root_);
  // The icon is set before Initialize, because the default width worked out there includes it.
  input->icon = picture;
  input->val_type = KernelType(kKernelDouble);
  input->Initialize();
  const float u = frame_scalars::Unit();
  const float side = picture->MySize().w;
  EXPECT_NEAR(input->width, side + 60 * u, u / 8) << "the icon and a gap of 4 px widen the default";
  input->SizeConfigure(side + 100 * u, 23 * u, 1);
  EXPECT_NEAR(input->slide_pop_button->x, side, u / 8);
  EXPECT_NEAR(input->input->x, side + 10 * u, u / 8);
  const XY at = input->ActualDrawPosition();
  unsigned long code = 0;
  NamedDrawingObject* child = nullptr;
  // The result is 0 for a hit and above 0 for a miss, and the code tells which part was hit: 1 for
  // the icon, the box code for the rest, 0 for nothing. The point is in absolute coordinates,
  // hence the offsets from the drawn position.
  EXPECT_EQ(input->CheckHitState(at.x + side / 2, at.y + 5 * u, code, child, nullptr, 1), 0);
  EXPECT_EQ(code, 1u);
  input->CheckHitState(at.x + side + 20 * u, at.y + 5 * u, code, child, nullptr, 1);
  EXPECT_EQ(code, static_cast<unsigned long>(kHitCodeBox));
  EXPECT_GT(input->CheckHitState(at.x - 50 * u, at.y, code, child, nullptr, 1), 0);
  EXPECT_EQ(code, 0u);
  // The icon is a separate object, so the disabled state has to be handed on to it.
  input->Disable(0);
  EXPECT_TRUE(picture->state & kDrawStateDisabled);
  input->Enable(0);
}

TEST_F(UpDownInputModel, TheAcceleratorMarksTheWholeText) {
  UpDownInput* input = Make(kKernelDouble, 0, 1000, 1, 0, 250.5);
  // Equal mark ends mean that nothing is marked. With a window the mark runs from 0 to the text's
  // length, 5 characters for "250.5".
  input->AcceleratorKey(nullptr);
  EXPECT_EQ(input->input->markEnd, input->input->markAnchor) << "no window, nothing happens";
  input->AcceleratorKey(root_);
  EXPECT_EQ(input->input->markAnchor, 0);
  EXPECT_EQ(input->input->markEnd, int(Text(input).size()));
}

TEST_F(UpDownInputModel, LengthsStepByTheirUnitAndKeepTheirKind) {
  UpDownInput* length = Make(kKernelGeoScalar, 0, 0, 0, 0, 1);
  EXPECT_EQ(length->max_val, 20);
  EXPECT_EQ(length->min_val, -20);
  length->SetScalarUnit(kUnitMillimetre, false);
  // The step is a tenth of a millimetre held in inches: 0.1 / 25.4.
  EXPECT_DOUBLE_EQ(length->StepSize(), 0.003937007874015748);
  length->SetScalarUnit(kUnitPoint, false);
  EXPECT_DOUBLE_EQ(length->StepSize(), 0.013837);
  // A pixel count steps by one pixel within its own range.
  length->SetValue(kGeoPixelZero + 5, false);
  // The unit is still the point, but the value is now a pixel count, and the kind of the value
  // decides the step.
  EXPECT_EQ(length->StepSize(), 1);
  double max = 0;
  double min = 0;
  // The maximum comes back before the minimum. The range follows the kind of the value passed in,
  // so it lies around the pixel zero point and not at the -20 to 20 of min_val and max_val.
  length->EffectiveRange(length->val, max, min);
  EXPECT_EQ(max, kGeoPixelZero + 20000);
  EXPECT_EQ(min, kGeoPixelZero - 20000);
  Press(length, length->forward);
  Release(length, length->forward);
  EXPECT_EQ(length->val, kGeoPixelZero + 6);
  // Shown in image pixels, the count turns into inches at the resolution.
  length->resolution = 300;
  // The change of unit recodes the value: a count of 6 at 300 pixels to the inch becomes 0.02
  // inches, still shown as 6 pixels.
  length->SetScalarUnit(kUnitPixel, false);
  EXPECT_DOUBLE_EQ(length->val, 6.0 / 300);
  EXPECT_EQ(Text(length), "6 pixel");
  // The registry text is in the input's unit and reads back.
  length->SetScalarUnit(kUnitMillimetre, false);
  length->SetValue(0.5, false);
  char* stored = length->GetRegiterString();
  EXPECT_STREQ(stored, "12.7 mm");
  // 0.5 inches is written as 12.7 mm and must read back as 0.5. The text is freed only after it
  // has been read.
  length->SetRegiterString(stored, 0);
  MemFree(stored);
  EXPECT_NEAR(length->val, 0.5, 1e-6);
  length->SetRegiterString("no length", 0);
  EXPECT_NEAR(length->val, 0.5, 1e-6) << "a text that is no length keeps the value";
}

TEST_F(UpDownInputModel, BitFifteenWritesASizeBelowZeroAsItsLength) {
  UpDownInput* plain = Make(kKernelGeoDimension, 0, 0, 0, kUpDownPlainGeoScalar, 1);
  plain->SetScalarUnit(kUnitMillimetre, false);
  EXPECT_EQ(plain->min_val, -20) << "no size range";
  plain->SetValue(-0.5, false);
  EXPECT_EQ(Text(plain), "-12.7 mm");
  // The type object is used by other values too, such as the tagged one below, so a flag changed
  // for writing this text must not stay changed.
  EXPECT_EQ(plain->val_type->classFlags & 0x20, 0u) << "the type's own form comes back";
  // The type itself writes such a size as "Default".
  TaggedValue size(plain->val_type, ZeroValue());
  size.value.f = -0.5f;
  DynamicString out;
  size.ValueName(out, nullptr);
  char* written = out.GetString();
  EXPECT_STREQ(written, "Default");
  MemFree(written);
}

TEST_F(UpDownInputModel, AnUnsetSizeStartsFromZeroAndDoesNotStepDown) {
  UpDownInput* size = Make(kKernelGeoDimension, 0, 0, 0, 0, -1);
  // The style passed in was 0, so both the minimum and its force bit were added by the type.
  EXPECT_EQ(size->min_val, 0);
  EXPECT_TRUE(size->style & kUpDownForceMin);
  size->SetScalarUnit(kUnitInch, false);
  // The value is put back to -1, the unset size, right before stepping. Down leaves it unset; up
  // counts from 0 and gives 0.0125, where counting from -1 would give -0.9875.
  size->val = -1;
  size->StepDown();
  EXPECT_EQ(size->val, -1);
  size->StepUp();
  EXPECT_DOUBLE_EQ(size->val, 0.0125);
}

TEST_F(UpDownInputModel, EnumerationsShowTheirNamesAndReadThemBack) {
  // This input is built by hand because Make takes a kernel type slot, while an enumeration is
  // looked up by its name.
  auto* input = new UpDownInput(context_.GetObjectClass("UpDownInput")->ClassID(), "unit", root_);
  input->val_type = RegisteredType("ScalarUnit");
  ASSERT_NE(input->val_type, nullptr);
  input->val = 1;
  input->Initialize();
  EXPECT_EQ(Text(input), "Millimeter");
  EXPECT_EQ(input->inc_val, 1);
  EXPECT_EQ(input->max_val, 255);
  Press(input, input->forward);
  Release(input, input->forward);
  EXPECT_EQ(Text(input), "Pixel");
  // The trailing blank does not spoil the match with the name.
  Type(input, "Centimeter ");
  EXPECT_EQ(input->val, 4);
  // A name the type lacks brings back the name before; so does a code
  // without a name.
  Type(input, "Furlong");
  EXPECT_EQ(input->val, 4);
  EXPECT_EQ(Text(input), "Centimeter");
  // 9 lies within the range up to 255, so it is the missing name that refuses it and not the
  // limit.
  EXPECT_FALSE(input->SetValue(9, false));
  EXPECT_FALSE(input->SetValue(-1, false));
  EXPECT_EQ(input->val, 4);
  EXPECT_EQ(Text(input), "Centimeter");
}

TEST_F(UpDownInputModel, TheSliderSheetShowsTheValueAndItsSliderSetsIt) {
  UpDownInput* input = Make(kKernelDouble, 0, 200, 1, kForced, 50);
  ASSERT_NE(input->slide_pop_button, nullptr);
  EXPECT_EQ(input->drop_sheet, nullptr) << "the sheet waits for its first opening";
  input->ActionNotify(input->slide_pop_button, kNotifyPushActivated, nullptr);
  ASSERT_NE(input->drop_sheet, nullptr);
  ASSERT_NE(input->pop_scale, nullptr);
  EXPECT_GE(input->sheetState, kSheetOpen);
  // The slider works in shares of the range: 50 of 200 is 0.25, and a thumb at 0.5 gives 100.
  EXPECT_FLOAT_EQ(input->pop_scale->scale_value, 0.25f);
  // Dragging the thumb to the middle gives the middle of the range.
  input->pop_scale->scale_value = 0.5f;
  input->ActionNotify(input->pop_scale, kScaleDragged, nullptr);
  EXPECT_EQ(input->val, 100);
  EXPECT_EQ(Text(input), "100");
  // Dragging reports a change; the end of the press commits it, as Enter would for typed text.
  input->ActionNotify(input->pop_scale, kScalePressEnded, nullptr);
  EXPECT_EQ(codes_, (std::vector<int>{kUpDownChanging, kUpDownCommitted}));
  EXPECT_EQ(input->prev_val, 100);
  // The button closes the open sheet; opened again it shows the new value
  // on the same slider.
  Scale* slider = input->pop_scale;
  // The slider is remembered to show that closing keeps the sheet and its parts. The value set
  // meanwhile, 20 of 200, has to appear at 0.1 on reopening.
  input->ActionNotify(input->slide_pop_button, kNotifyPushActivated, nullptr);
  EXPECT_LT(input->sheetState, kSheetOpen);
  input->SetValue(20, false);
  input->ActionNotify(input->slide_pop_button, kNotifyPushActivated, nullptr);
  EXPECT_EQ(input->pop_scale, slider);
  EXPECT_FLOAT_EQ(slider->scale_value, 0.1f);
  input->CloseSheet(1);
}

TEST_F(UpDownInputModel, AnAngleWithinOneTurnIsSetOnADial) {
  const double half = 3.14159265358979;
  // The range is half a turn and the value its middle, so the dial starts at 0.5 and its end gives
  // the whole half turn.
  UpDownInput* angle = Make(kKernelAngle, 0, half, 0.1, kForced, half / 2);
  angle->ActionNotify(angle->slide_pop_button, kNotifyPushActivated, nullptr);
  Scale* dial = angle->pop_scale;
  ASSERT_NE(dial, nullptr);
  // A dial: a handle (its circle comes with the vector classes, not here).
  EXPECT_TRUE(dial->style & kScaleHandleThumb);
  EXPECT_FLOAT_EQ(dial->scale_value, 0.5f);
  dial->scale_value = 1;
  angle->ActionNotify(dial, kScaleDragged, nullptr);
  EXPECT_NEAR(angle->val, half, 1e-6);
  angle->CloseSheet(1);
  // More than one turn is no dial: a straight slider.
  UpDownInput* wide = Make(kKernelAngle, 0, 4 * half, 0.1, kForced, 1);
  wide->ActionNotify(wide->slide_pop_button, kNotifyPushActivated, nullptr);
  ASSERT_NE(wide->pop_scale, nullptr);
  EXPECT_FALSE(wide->pop_scale->style & kScaleHandleThumb);
  wide->CloseSheet(1);
}

// "AdjustMin" is the drop items' "SidePop": a side menu bar that sets it on
// its number inputs has their sheets open beside them.
TEST_F(UpDownInputModel, AdjustMinIsTheBitThatOpensTheSheetBeside) {
  // The two names belong to different enumerations, so both are cast before they are compared. The
  // test fails to compile if the bits ever drift apart.
  static_assert(static_cast<unsigned long>(kUpDownAdjustMin) == static_cast<unsigned long>(kDropSidePop));
  UpDownInput* below = Make(kKernelDouble, 0, 10, 1, 0, 5);
  UpDownInput* beside = Make(kKernelDouble, 0, 10, 1, kUpDownAdjustMin, 5);
  const WH sheet{0.5f, 0.3f};
  XY anchor{0, 0};
  // Without the bit the sheet starts at the input's lower edge; with it, at the right edge and
  // level with the top.
  const XY under = below->PopPosition(sheet, anchor);
  EXPECT_FLOAT_EQ(under.y, below->AbsolutePosition().y + below->Size().h);
  const XY side = beside->PopPosition(sheet, anchor);
  EXPECT_FLOAT_EQ(side.x, beside->AbsolutePosition().x + beside->Size().w);
  EXPECT_FLOAT_EQ(side.y, beside->AbsolutePosition().y);
}

TEST_F(UpDownInputModel, ALongPressOnTheTextOpensTheSheetUnlessDisabled) {
  UpDownInput* input = Make(kKernelDouble, 0, 10, 1, 0, 5);
  // The same notification is sent twice, disabled and then enabled, so that the state alone
  // explains the difference.
  input->Disable(0);
  input->ActionNotify(input->input, kTextLineLongPressed, nullptr);
  EXPECT_EQ(input->drop_sheet, nullptr) << "a disabled input ignores its parts";
  input->Enable(0);
  input->ActionNotify(input->input, kTextLineLongPressed, nullptr);
  EXPECT_GE(input->sheetState, kSheetOpen);
  input->CloseSheet(1);
  // A forced minimum shares its bit with the drop item's "Disabled": the
  // sheet still opens.
  UpDownInput* forced = Make(kKernelDouble, 0, 10, 1, kForced, 5);
  forced->OpenSheet(0);
  EXPECT_GE(forced->sheetState, kSheetOpen);
  forced->CloseSheet(1);
}

TEST_F(UpDownInputModel, TheLineSliderFollowsTheValueAndTakesTheFreeWidth) {
  UpDownInput* input = Make(kKernelDouble, 0, 200, 1, kUpDownUseSlide, 50);
  ASSERT_NE(input->slide, nullptr);
  EXPECT_EQ(input->slide_pop_button, nullptr) << "a line slider needs no slide pop";
  EXPECT_FLOAT_EQ(input->slide->scale_value, 0.25f);
  const float u = frame_scalars::Unit();
  input->SizeConfigure(200 * u, 23 * u, 1);
  EXPECT_FLOAT_EQ(input->slide->x, 0);
  // Of the 200 units the arrows take 18 and the slider 144, which leaves 38 for the text.
  EXPECT_NEAR(input->slide->Size().w, 144 * u, u / 8);
  EXPECT_NEAR(input->input->x, 144 * u, u / 8);
  EXPECT_NEAR(input->input->Size().w, 200 * u - 18 * u - 144 * u, u / 8);
  // Stepping and typing move it; a drag on it sets the value.
  Press(input, input->forward);
  Release(input, input->forward);
  EXPECT_EQ(input->val, 51);
  // 51 of 200 is 0.255. The tolerance leaves room for a thumb that does not stand exactly there.
  EXPECT_NEAR(input->slide->scale_value, 0.255f, 0.006f);
  Type(input, "100+50");
  EXPECT_NEAR(input->slide->scale_value, 0.75f, 0.006f);
  input->slide->scale_value = 0.5f;
  input->ActionNotify(input->slide, kScaleDragged, nullptr);
  EXPECT_EQ(input->val, 100);
  // A fixed share of the width.
  input->slide_width = kGeoRelativeZero + 2500;
  // 2500 above the relative zero point is a quarter of the width: 100 of 400 units.
  input->SizeConfigure(400 * u, 23 * u, 1);
  EXPECT_NEAR(input->slide->Size().w, 100 * u, u / 8);
}

TEST_F(UpDownInputModel, WithoutALineSliderTheSlidePopSitsLeftOfTheText) {
  UpDownInput* input = Make(kKernelDouble, 0, 10, 1, 0, 5);
  const float u = frame_scalars::Unit();
  // The widths add up to the whole: 10 for the slide pop, 72 for the text and 18 for the arrows.
  input->SizeConfigure(100 * u, 23 * u, 1);
  EXPECT_FLOAT_EQ(input->slide_pop_button->x, 0);
  EXPECT_NEAR(input->slide_pop_button->y, 13 * u, u / 8);
  EXPECT_NEAR(input->input->x, 10 * u, u / 8);
  EXPECT_NEAR(input->input->Size().w, 72 * u, u / 8);
  UpDownInput* bare = Make(kKernelDouble, 0, 10, 1, kUpDownNoSlidePop, 5);
  EXPECT_EQ(bare->slide_pop_button, nullptr);
}

}  // namespace
