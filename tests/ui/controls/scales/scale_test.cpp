// Scales: the value arithmetic with ticking and range thumbs, the registry
// text and the shown value, the lengths of scroll bars, the steps and their
// events, and a press held in the page area that repeats on time-out slot 1
// (its time driven through the slot's test hook) until the pointer leaves.
#include "engine/ui/controls/scales/scale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/win_constants.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using testing_support::StubEvent;

constexpr EngineModule kScaleTestModules[] = {kDrawingModule, kUiModule};

// Two notations are in use and do not mix: UnitCount(n) is the encoded size written to width and
// height fields, while n * U() is a resolved length, as ScaleLength and the thumb corners report
// it.
float U() { return frame_scalars::Unit(); }
float UnitCount(float n) { return kGeoPixelZero + n; }

// A scale that logs its script events and the action codes its parent hears.
class LoggedScale : public Scale {
 public:
  // The log is kept by reference, so the vector must outlive the scale; the fixture's log_ does,
  // since TearDown frees the tree before the members are destroyed.
  LoggedScale(unsigned long classId, const char* name, NamedObject* parent, std::vector<std::string>& log)
      : Scale(classId, name, parent), log_(log) {}
  bool CallScriptHandler(const char* handler, DictionaryPtr, TaggedValue&) override {
    log_.push_back(handler);
    return false;
  }

 private:
  std::vector<std::string>& log_;
};

class ScaleParent : public Frame {
 public:
  ScaleParent(unsigned long classId, std::vector<std::string>& log) : Frame(classId, "root", nullptr), log_(log) {}
  // Scale and parent write to the same log, which lets a test check the order between a script
  // event and the action code that follows it.
  int ActionNotify(NamedObject*, unsigned short code, void*) override {
    log_.push_back("action " + std::to_string(code));
    return 0;
  }

 private:
  std::vector<std::string>& log_;
};

class ScaleModel : public testing::Test {
 protected:
  // ScaleInteraction inherits this and is a suite of its own, so the registration runs once for
  // each of the two suites in one process.
  static void SetUpTestSuite() { RegisterModules(kScaleTestModules); }
  void SetUp() override {
    root_ = new ScaleParent(context_.GetObjectClass("Frame")->ClassID(), log_);
    root_->width = UnitCount(1000);
    root_->height = UnitCount(600);
    root_->Initialize();
  }
  void TearDown() override { TreeNode::Free(root_); }

  // A scale at the parent's origin, w by h units, set up and laid out.
  LoggedScale* Make(unsigned long style, float w, float h, unsigned long layout = kLayHorizontal) {
    auto* scale = new LoggedScale(context_.GetObjectClass("Scale")->ClassID(), "s", root_, log_);
    // Style and layout are in place before Initialize and the layout pass, since the parts a scale
    // makes for itself, such as the arrow buttons of a scroll bar, depend on them.
    scale->style = style;
    scale->layout = layout;
    scale->x = 0;
    scale->y = 0;
    scale->width = UnitCount(w);
    scale->height = UnitCount(h);
    scale->Initialize();
    root_->ConfigureChildren(nullptr);
    // Setting up may raise events of its own; emptying the log here lets tests compare it with
    // exact lists.
    log_.clear();
    return scale;
  }

  static void Delete(Scale* scale) {
    // The scale is taken out first and freed second; ADeletedScaleLeavesNoRepeatBehind expects a
    // pending repeat to be disarmed after this pair.
    scale->RemoveForDelete();
    TreeNode::Free(scale);
  }

  AppContext context_;
  std::vector<std::string> log_;
  ScaleParent* root_ = nullptr;
};

// With a unit of 0.25, 0.37 is 1.48 units and goes to 1, 0.38 is 1.52 and goes to 2, and the exact
// half 0.375 (1.5 units) goes down to 0.25. A range thumb keeps half its cover on each side: with
// 0.4 the value stays within 0.2 to 0.8. The plain scale clamps 1.7 to 1.
TEST_F(ScaleModel, TickingSnapsToTheUnitAndARangeStaysInsideTheTravel) {
  struct Case {
    unsigned long style;
    float unit;
    float cover;
    float asked;
    float value;
  } cases[] = {
      {kScaleTicking, 0.25f, 0.25f, 0.37f, 0.25f},  {kScaleTicking, 0.25f, 0.25f, 0.38f, 0.5f},
      {kScaleTicking, 0.25f, 0.25f, 0.375f, 0.25f}, {kScaleRangeThumb, 0, 0.4f, 0.9f, 0.8f},
      {kScaleRangeThumb, 0, 0.4f, 0.1f, 0.2f},      {0, 0, 0.01f, 1.7f, 1.0f},
  };
  for (const Case& c : cases) {
    Scale* scale = Make(c.style, 100, 12);
    scale->unit_cover = c.unit;
    scale->cover = c.cover;
    scale->SetValueAndCover(c.asked, c.cover);
    EXPECT_FLOAT_EQ(scale->scale_value, c.value) << "asked " << c.asked << " with style " << c.style;
    Delete(scale);
  }
}

TEST_F(ScaleModel, OnlyARealChangeRaisesOnValueChange) {
  Scale* scale = Make(0, 100, 12);
  EXPECT_TRUE(scale->SetValueAndCover(0.5f, 0.01f));
  EXPECT_FALSE(scale->SetValueAndCover(0.5f, 0.01f));
  EXPECT_EQ(log_, std::vector<std::string>{"OnValueChange"});
  log_.clear();
  scale->SetValueAndCover(1, scale->cover);
  log_.clear();
  scale->PageDownThumb();
  const std::vector<std::string> atTheEnd = {"OnPageForward", "action 43"};
  EXPECT_EQ(log_, atTheEnd) << "a step at the end still reports, without a change";
}

// Rounding is to the nearest percent: 99.6 gives 100, 0.4 gives 0 and 0.6 gives 1. The text comes
// back in memory the caller frees with MemFree, and the length leaves out the terminating null.
TEST_F(ScaleModel, TheShownValueIsAWholePercent) {
  Scale* scale = Make(0, 100, 12);
  for (auto [value, text] : {std::pair{0.996f, "100"}, std::pair{0.004f, "0"}, std::pair{0.006f, "1"}}) {
    scale->scale_value = value;
    int length = 0;
    unsigned char flag = 0;
    char* shown = scale->GetObjectValue(length, flag);
    EXPECT_STREQ(shown, text) << value;
    EXPECT_EQ(length, int(std::strlen(text)));
    EXPECT_EQ(flag, 1);
    MemFree(shown);
  }
}

// The cases run in order on one scale and build on each other: "0.37" has no second number and so
// keeps the cover 0.2 left by the case before it. "7,-3" is clamped to 1 and 0.
TEST_F(ScaleModel, RegistryTextKeepsFractionsAndReadsWholeNumbersAsBefore) {
  Scale* scale = Make(0, 100, 12);
  struct Case {
    const char* text;
    float value;
    float cover;
  } cases[] = {{"1,0", 1, 0}, {"0.5,0.2", 0.5f, 0.2f}, {"0.37", 0.37f, 0.2f}, {"7,-3", 1, 0}};
  for (const Case& c : cases) {
    scale->SetRegiterString(c.text, 0);
    EXPECT_FLOAT_EQ(scale->scale_value, c.value) << c.text;
    EXPECT_FLOAT_EQ(scale->cover, c.cover) << c.text;
  }
  scale->scale_value = 0.123456f;
  scale->cover = 0.3f;
  char* text = scale->GetRegiterString();
  scale->scale_value = 0;
  scale->cover = 0;
  scale->SetRegiterString(text, 0);
  MemFree(text);
  // Compared with EXPECT_EQ and not EXPECT_FLOAT_EQ, so the text has to carry enough digits to
  // restore the very same float.
  EXPECT_EQ(scale->scale_value, 0.123456f) << "a written value reads back exactly";
  EXPECT_EQ(scale->cover, 0.3f);
  scale->SetRegiterString(nullptr, 0);
  EXPECT_EQ(scale->scale_value, 0.0f);
}

TEST_F(ScaleModel, AScrollBarLaysOutItsButtonsAndTheTravelBetweenThem) {
  Scale* bar = Make(kScaleScrollbar, 16, 200, kLayVertical);
  ASSERT_NE(bar->back, nullptr) << "a scroll bar makes its arrow buttons";
  ASSERT_NE(bar->forward, nullptr);
  EXPECT_NEAR(bar->ScaleLength(), 166 * U(), 1e-4) << "200u less two 16u buttons and 2u";
  EXPECT_NEAR(DrawableOf(bar->forward)->PositionBeforeTransform().y, 184 * U(), 1e-4);
  Scale* slider = Make(kScaleVariantThumb, 102, 10);
  slider->cover = 0.05f;
  EXPECT_NEAR(slider->ThumbCoverageLength(), 16 * U(), 1e-4) << "a variant thumb is at least 16u";
}

// A width of 1u less the 2u taken off elsewhere would be negative; the length is held at 0.
// UnitCover then answers 1, and gives the same answer again since unit_cover stays 0.
TEST_F(ScaleModel, AnEmptyTravelStepsByTheWholeTravelAndSaysSoOnce) {
  Scale* scale = Make(0, 1, 12);
  EXPECT_EQ(scale->ScaleLength(), 0.0f);
  EXPECT_EQ(scale->UnitCover(), 1.0f);
  EXPECT_EQ(scale->UnitCover(), 1.0f);
  EXPECT_EQ(scale->unit_cover, 0.0f) << "nothing is stored from an empty travel";
}

TEST_F(ScaleModel, TheDefaultThumbCoversItsStretchOfTheTravel) {
  // 100u of travel, 12u thick: the thumb is 10u long, centred at the value.
  Scale* scale = Make(0, 102, 12);
  scale->scale_value = 0.5f;
  XY corners[4];
  scale->StraightThumbRect(corners);
  const float start = scale->StartMargin() + scale->ScrollXShift();
  const float shift = scale->ScrollYShift();
  EXPECT_NEAR(corners[0].x, start + 45 * U(), 1e-4);
  EXPECT_NEAR(corners[2].x, start + 55 * U(), 1e-4);
  EXPECT_NEAR(corners[0].y, shift + U(), 1e-4);
  EXPECT_NEAR(corners[2].y, shift + 10 * U(), 1e-4);
  float from = 0;
  float to = 0;
  scale->style = kScaleGrowingThumb;
  scale->CoveredStretch(from, to);
  EXPECT_EQ(from, 0.0f);
  EXPECT_NEAR(to, 50 * U(), 1e-4) << "a growing thumb reaches from the start to the value";
}

// The centre is (50, 50) and the path runs from (0, 0) to (100, 0), so value 0.5 ends at (50, 0).
// A point is covered when it is above the diagonal and left of 50: (30, 10) passes, (10, 30) is
// under the diagonal, (80, 10) is past the end and (50, 80) is below the centre.
TEST_F(ScaleModel, TheDialShowsItsScrollAreaOnlyInTheSectorItCovers) {
  PaintSurface surface(100, 100);
  surface.Fill(kPaintWhite);
  Scale* scale = Make(kScaleHandleThumb | kScaleGrowingThumb, 100, 100);
  // A face filling the scale and a path along its top edge; the dial's
  // centre is the middle.
  auto* face = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("face", scale));
  face->x = face->y = 0;
  face->width = face->height = UnitCount(100);
  face->bkg_color = AllocColor(0, 200, 0);
  face->Initialize();
  auto* path = new OutlineCurveLine(nullptr, scale);
  const std::vector<XYZ> edge{XYZ{0, 0, 0}, XYZ{1, 0, 0}};
  path->SetControlPoints(edge);
  path->Initialize();
  scale->scroll_area = face;
  face->AddRefObject(scale);
  scale->thumb_path = path;
  path->AddRefObject(scale);
  scale->ConfigureChildren(nullptr);
  scale->scale_value = 0.5f;
  scale->DrawThumb(0, 0);
  // Covered: the triangle from the centre over the top edge's left half.
  EXPECT_EQ(surface.At(30, 10), kGreen);
  EXPECT_EQ(surface.At(45, 5), kGreen);
  EXPECT_EQ(surface.At(10, 30), kPaintWhite) << "below the sector";
  EXPECT_EQ(surface.At(80, 10), kPaintWhite) << "beyond the value";
  EXPECT_EQ(surface.At(50, 80), kPaintWhite);
}

class ScaleInteraction : public ScaleModel {
 protected:
  int Send(Scale* scale, int code, float px, float py) {
    StubEvent event(code, XY{px * U(), py * U()});
    return scale->WhenEvent(nullptr, code, &event);
  }
  uint32_t Armed() { return g_globalTimeOuts->ArmedDelay(kRepeatSlot); }
  void Tick() {
    g_globalTimeOuts->ExpireNow(kRepeatSlot);
    g_globalTimeOuts->DispatchGlobalTimeOut(kRepeatSlot);
  }
};

// The thumb has 400u - 20u = 380u of free travel, so a 19u page is 19/380 = 0.05 of the value. At
// 0.5 it starts at 190u, and the press at 10u lies before it, so each step goes down.
TEST_F(ScaleInteraction, APressHeldInThePageAreaRepeatsUntilThePointerLeaves) {
  // 400u of travel, a 20u thumb: each page moves the thumb 19u.
  Scale* scale = Make(kScaleScrolling | kScaleVariantThumb, 402, 12);
  scale->cover = 0.05f;
  scale->scale_value = 0.5f;
  Send(scale, kEventButtonPress, 10, 5);
  EXPECT_FLOAT_EQ(scale->scale_value, 0.45f) << "the press steps at once";
  EXPECT_EQ(Armed(), 500u);
  Tick();
  EXPECT_FLOAT_EQ(scale->scale_value, 0.40f);
  EXPECT_EQ(Armed(), 20u) << "then every 20 ms";
  Tick();
  EXPECT_FLOAT_EQ(scale->scale_value, 0.35f);
  Send(scale, kEventDrag, 10, -40);
  Tick();
  EXPECT_FLOAT_EQ(scale->scale_value, 0.35f) << "outside the scale the repeat stops";
  EXPECT_EQ(Armed(), 0u);
  // Coming back starts the cycle anew, with the long 500 ms delay and not the 20 ms one.
  Send(scale, kEventDrag, 10, 5);
  EXPECT_FLOAT_EQ(scale->scale_value, 0.30f) << "back over the page area one step at once";
  EXPECT_EQ(Armed(), 500u);
  log_.clear();
  Send(scale, kEventButtonRelease, 10, 5);
  EXPECT_EQ(Armed(), 0u);
  EXPECT_EQ(scale->sliding_state, 0u);
  ASSERT_GE(log_.size(), 2u);
  EXPECT_EQ(log_[0], "OnValueChanged");
  EXPECT_EQ(log_[1], "action 41");
}

// From 0.5 the thumb spans 190u to 210u. Steps of 0.05 bring its start to 171u, 152u and then
// 133u, where it spans 133u to 153u and holds the pointer at 150u.
TEST_F(ScaleInteraction, TheRepeatStopsWhenTheThumbReachesThePointer) {
  Scale* scale = Make(kScaleScrolling | kScaleVariantThumb, 402, 12);
  scale->cover = 0.05f;
  scale->scale_value = 0.5f;
  Send(scale, kEventButtonPress, 150, 5);
  int ticks = 0;
  // The limit of 50 ends the loop if the slot stays armed, so a repeat that does not stop fails
  // the test and does not hang it.
  while (Armed() && ticks < 50) {
    Tick();
    ++ticks;
  }
  EXPECT_LT(ticks, 50);
  const float start = (400 - 20) * scale->scale_value;
  EXPECT_LE(start * U(), 150 * U()) << "the thumb stops on the pointer";
  EXPECT_GE((start + 20) * U(), 150 * U());
}

TEST_F(ScaleInteraction, ADraggedThumbMovesByTheDistanceOverTheFreeTravel) {
  // 100u of travel with a 20u thumb at value 0: a drag of 10u is 10/80.
  Scale* scale = Make(kScaleVariantThumb, 102, 12);
  scale->cover = 0.2f;
  Send(scale, kEventButtonPress, 5, 5);
  EXPECT_NE(scale->sliding_state & kSlideThumb, 0u);
  Send(scale, kEventDrag, 15, 5);
  EXPECT_NEAR(scale->scale_value, 10.0f / 80.0f, 1e-5);
  log_.clear();
  Send(scale, kEventButtonRelease, 15, 5);
  ASSERT_GE(log_.size(), 2u);
  EXPECT_EQ(log_[0], "OnValueChanged");
  EXPECT_EQ(log_[1], "action 41");
}

// Half a thumb back from 60u puts the start at 50u, and 50/80 = 0.625 is 2.5 units of 0.25, which
// goes down to 2 units. Without ticking the press leaves the value at 0.
TEST_F(ScaleInteraction, APressOffTheThumbJumpsOnlyOnATickingScale) {
  // 100u of travel with a 20u thumb at value 0; the press is at 60u.
  const std::pair<unsigned long, float> kinds[] = {{0, 0.0f}, {kScaleTicking, 0.5f}};
  for (auto [style, value] : kinds) {
    Scale* scale = Make(kScaleVariantThumb | style, 102, 12);
    scale->cover = 0.2f;
    scale->unit_cover = 0.25f;
    Send(scale, kEventButtonPress, 60, 5);
    EXPECT_FLOAT_EQ(scale->scale_value, value) << "the centre goes to 60u: 50/80, snapped down from half a unit";
    Send(scale, kEventButtonRelease, 60, 5);
    Delete(scale);
  }
}

TEST_F(ScaleInteraction, MenuEntriesMoveTheValueAndResetGoesBackAndForth) {
  Scale* bar = Make(kScaleScrollbar, 200, 16);
  bar->scale_value = 0.3f;
  // Sends the bar a menu choice whose sender is a throwaway frame; its name tells the bar which
  // entry was chosen. The frame is freed right after the call.
  auto entry = [&](const char* name) {
    Frame* item = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, root_));
    bar->ActionNotify(item, kScaleMenuChosen, nullptr);
    item->RemoveForDelete();
    TreeNode::Free(item);
  };
  entry("MenuScrollBot");
  EXPECT_EQ(bar->scale_value, 1.0f);
  // Reset swaps the present value with the remembered one: 1.0 and 0.3 trade places here and trade
  // back on the next reset.
  entry("MenuScrollRst");
  EXPECT_FLOAT_EQ(bar->scale_value, 0.3f);
  entry("MenuScrollRst");
  EXPECT_EQ(bar->scale_value, 1.0f) << "a second reset returns to the value before the first";
  entry("MenuScrollTop");
  EXPECT_EQ(bar->scale_value, 0.0f);
}

TEST_F(ScaleInteraction, ADeletedScaleLeavesNoRepeatBehind) {
  Scale* scale = Make(kScaleScrolling | kScaleVariantThumb, 402, 12);
  scale->cover = 0.05f;
  scale->scale_value = 0.5f;
  Send(scale, kEventButtonPress, 10, 5);
  // This assertion ends the test on failure: without an armed slot the checks after the deletion
  // would prove nothing.
  ASSERT_EQ(Armed(), 500u);
  Delete(scale);
  EXPECT_EQ(Armed(), 0u);
  // With its owner freed, the slot has to find nothing left to call.
  g_globalTimeOuts->DispatchGlobalTimeOut(kRepeatSlot);
}

}  // namespace
