// Frame scrolling: the default bars that come with content larger than the
// client area and go when it fits, their cover and unit step, the stepping
// kinds, the wheel, a moved bar, the scrolling while dragging on time-out
// slot 1, which a deleted frame leaves empty, the script's "Scroll", the
// first visible item of a list, and the window pixels that a frame on
// screen moves, upright or turned.
#include <gtest/gtest.h>

#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/os/headless_display.h"
#include "engine/os/region.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_object.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"

namespace {

using testing_support::StubEvent;

// Checks scrolling from both ends: what the bars look like for a given content, and where start_xy
// lands after a wheel turn, a step, a bar move, a timer tick or a script call. Most tests use a
// view of 200 by 100 units over a larger child, built by Scrolling, which also runs the layout
// that brings the bars. The start is kept between zero and the content size less the client size,
// and many expected values come from that rule. The last fixture adds a headless display and a
// realized window, because moving pixels needs a surface on screen.
constexpr EngineModule kScrollingTestModules[] = {kDrawingModule, kUiModule};

float U() { return frame_scalars::Unit(); }
// A count of units coded as a scalar for the attributes; results are compared with n * U() as real
// lengths.
float Units(float n) { return kGeoPixelZero + n; }

// A wheel event: MotionDelta answers the notch; the horizontal wheel's
// turns are sideways.
class WheelEvent : public StubEvent {
 public:
  explicit WheelEvent(float notch, bool sideways = false)
      : StubEvent(kEventWheel), notch_(notch), sideways_(sideways) {}
  // Both parts carry the same notch, so the axis that scrolls is decided by the frame and its bars
  // and not by the event's delta.
  XY MotionDelta() override { return XY{notch_, notch_}; }
  bool IsHorizontalWheel() override { return sideways_; }

 private:
  float notch_;
  bool sideways_;
};

// Calls the frame's native "Scroll", with the point `xy` when given.
void CallScroll(Frame* frame, const XY* xy) {
  ObjName* found = frame->MyClass()->SearchMember("Scroll");
  // The member may be missing or may not be a type. IsType has to be asked first, as the static
  // cast is valid only for a type.
  auto* native = found && found->IsType() ? dynamic_cast<ObjFrozenClass*>(static_cast<ObjType*>(found)) : nullptr;
  // A fatal check in a helper leaves only the helper; the calling test goes on.
  ASSERT_TRUE(native && native->native);
  std::vector<std::string> names;
  TaggedValue point;
  if (xy) {
    auto* block = static_cast<float*>(MemAlloc(2 * sizeof(float)));
    block[0] = xy->x;
    block[1] = xy->y;
    Value v = ZeroValue();
    v.p = block;
    point = TaggedValue(KernelTag(kKernelXY), v);
    names.emplace_back("xy");
  }
  // Without a point the list of names is empty, so the native sees a call with no argument at all.
  NativeArguments args(std::make_shared<std::vector<std::string>>(names));
  if (xy) args.Bind(0, point);
  TaggedValue result;
  native->native(frame, &args, result, nullptr);
  // The block is given up only after the native has run, since the bound argument refers to it.
  point.Clearance();
}

class FrameScrolling : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kScrollingTestModules); }
  void SetUp() override {
    // A window object as the view port: scrolling moves the start and
    // repaints the frame.
    window_ = dynamic_cast<WinObject*>(context_.GetObjectClass("WinObject")->NewObject("port", nullptr));
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { TreeNode::Free(window_); }

  // Leaves Initialize to the caller, who can still change attributes first, as the column test
  // does with x and y.
  Frame* NewFrame(const char* name, NamedObject* parent, float w, float h) {
    auto* frame = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(name, parent));
    frame->x = 0;
    frame->y = 0;
    frame->width = Units(w);
    frame->height = Units(h);
    return frame;
  }
  // A frame of w by h units with the scroll bits, holding one child of
  // cw by ch units, laid out.
  Frame* Scrolling(unsigned long showStyle, float w, float h, float cw, float ch) {
    Frame* frame = NewFrame("view", window_, w, h);
    frame->show_style = showStyle;
    content_ = NewFrame("content", frame, cw, ch);
    // The content is initialised first, then the frame; the layout that follows can then compare
    // the two sizes and set up the bars.
    content_->Initialize();
    frame->Initialize();
    frame->ConfigureChildren(nullptr);
    return frame;
  }
  // A missing bar gives null here, as does one that is not a Scale, so the tests can use the
  // answer as a yes or no.
  static Scale* Bar(NamedObject* bar) { return dynamic_cast<Scale*>(bar); }

  AppContext context_;
  WinObject* window_ = nullptr;
  Frame* content_ = nullptr;
};

TEST_F(FrameScrolling, WideContentShowsADefaultBarWithTheViewAsItsCover) {
  Frame* frame = Scrolling(kShowHScroll, 200, 100, 300, 50);
  Scale* bar = Bar(frame->hscroll);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->flags & 0x80, 0x80u) << "a bar of the frame's own";
  EXPECT_EQ(bar->draw_style & kDrawStyleHidden, 0u) << "shown: the content is wider than the client";
  // The cover is the visible share of the content, 200 of 300. The unit step is instead measured
  // against the part that can be scrolled, 300 - 200 = 100, so 8 units make 0.08.
  EXPECT_NEAR(bar->cover, 200.0f / 300.0f, 1e-5);
  EXPECT_NEAR(bar->unit_cover, 8.0f / 100.0f, 1e-5);
  EXPECT_EQ(frame->firstChild, bar) << "the bar is the frame's first child";
}

TEST_F(FrameScrolling, ContentThatFitsAgainHidesTheBar) {
  Frame* frame = Scrolling(kShowHScroll | kShowVScroll, 200, 100, 300, 50);
  // With both scroll bits set the vertical bar exists too, but it is hidden because 50 units of
  // content fit into the height.
  ASSERT_NE(DrawableOf(frame->vscroll)->draw_style & kDrawStyleHidden, 0u) << "tall enough: no vertical bar";
  content_->width = Units(100);
  // The stored size is changed along with the attribute, so that both describe the narrower
  // content.
  content_->stored_size.w = Units(100);
  content_->ConfigureChildren(nullptr);
  float x = 0;
  float y = 0;
  // The new content size, 100 by 50 units, is handed over directly. It fits on both axes, and the
  // answer reports both as adjusted.
  const unsigned long answer = frame->ResetScrolls(0, 0, U(), U(), 100 * U(), 50 * U(), x, y);
  EXPECT_EQ(answer, kScrollsShown | kScrollsHAdjusted | kScrollsVAdjusted);
  EXPECT_NE(DrawableOf(frame->hscroll)->draw_style & kDrawStyleHidden, 0u);
}

TEST_F(FrameScrolling, ClearingTheScrollBitRemovesTheDefaultBar) {
  Frame* frame = Scrolling(kShowHScroll, 200, 100, 300, 50);
  // Counted while the bar is still among the children, so its removal shows as exactly one less.
  const unsigned long children = frame->ChildNumber();
  frame->show_style = 0;
  // Writing the field does not tell the frame anything; this call makes it react and drop the bar.
  frame->WhenAttributeChanged(&frame->show_style);
  EXPECT_EQ(frame->hscroll, nullptr);
  EXPECT_EQ(frame->ChildNumber(), children - 1);
  EXPECT_NEAR(frame->ClientSize().h, 100 * U(), 1e-4) << "the client takes the bar's room back";
}

TEST_F(FrameScrolling, OneWheelNotchWithBothBarsScrollsTwentyFourRows) {
  Frame* frame = Scrolling(kShowHScroll | kShowVScroll, 200, 100, 300, 500);
  ASSERT_TRUE(Bar(frame->vscroll) && !(Bar(frame->vscroll)->draw_style & kDrawStyleHidden));
  // 120 is the standard delta of one wheel notch, and a negative one scrolls down. With both bars
  // present a plain wheel moves the rows only.
  WheelEvent down(-120);
  EXPECT_EQ(frame->WhenEvent(nullptr, kEventWheel, &down), 0);
  EXPECT_NEAR(frame->start_xy.y, 24 * U(), 1e-4) << "3 lines, 8 times over for rows of one unit";
  WheelEvent up(120);
  frame->WhenEvent(nullptr, kEventWheel, &up);
  // One notch back takes off the same 24 rows and lands at the top exactly, so no tolerance is
  // needed.
  EXPECT_EQ(frame->start_xy.y, 0.0f);
}

TEST_F(FrameScrolling, TheHorizontalWheelScrollsSidewaysAndShiftDoesNot) {
  Frame* frame = Scrolling(kShowHScroll | kShowVScroll, 200, 100, 300, 500);
  WheelEvent right(-120, true);
  frame->WhenEvent(nullptr, kEventWheel, &right);
  EXPECT_GT(frame->start_xy.x, 0.0f);
  EXPECT_EQ(frame->start_xy.y, 0.0f);
  WheelEvent left(120, true);
  frame->WhenEvent(nullptr, kEventWheel, &left);
  EXPECT_EQ(frame->start_xy.x, 0.0f);
  WheelEvent shifted(-120);
  // Shift does not change the axis: the start's x stays at 0 and the rows move by 24 as without
  // the key.
  shifted.keyState = kKeyStatusShift;
  frame->WhenEvent(nullptr, kEventWheel, &shifted);
  EXPECT_EQ(frame->start_xy.x, 0.0f);
  EXPECT_NEAR(frame->start_xy.y, 24 * U(), 1e-4);

  Frame* wide = Scrolling(kShowHScroll, 200, 100, 300, 50);
  ASSERT_TRUE(Bar(wide->hscroll) && !Bar(wide->vscroll));
  WheelEvent down(-120);
  wide->WhenEvent(nullptr, kEventWheel, &down);
  EXPECT_GT(wide->start_xy.x, 0.0f) << "with only the horizontal bar every turn goes sideways";
}

TEST_F(FrameScrolling, TheStepKindsMoveTheStartAndStopAtTheEnds) {
  Frame* frame = Scrolling(kShowHScroll | kShowVScroll, 200, 100, 300, 500);
  // The bars take room from the client, so the end positions are worked out from its real size and
  // not from 200 by 100.
  const WH c = frame->ClientSize();
  // The steps run on one frame, each from where the last one stopped. Ten lines down at the bottom
  // and five up at the top change nothing, as the start is held at the ends. Home resets both
  // axes, seven columns give 7 units, and the unknown kind 99 leaves the start alone.
  struct Case {
    unsigned short kind;
    long amount;
    float x;
    float y;
  } cases[] = {
      {kScrollBottom, 0, 0, 500 * U() - c.h},
      {kScrollLinesDown, 10, 0, 500 * U() - c.h},
      {kScrollRightEnd, 0, 300 * U() - c.w, 500 * U() - c.h},
      {kScrollHome, 0, 0, 0},
      {kScrollLinesUp, 5, 0, 0},
      {kScrollColumnsRight, 7, 7 * U(), 0},
      {99, 1, 7 * U(), 0},
  };
  for (const Case& step : cases) {
    frame->Scroll(step.kind, step.amount);
    EXPECT_NEAR(frame->start_xy.x, step.x, 1e-4) << "kind " << step.kind;
    EXPECT_NEAR(frame->start_xy.y, step.y, 1e-4) << "kind " << step.kind;
  }
}

TEST_F(FrameScrolling, AMovedBarMovesTheContent) {
  Frame* frame = Scrolling(kShowHScroll, 200, 100, 300, 50);
  Scale* bar = Bar(frame->hscroll);
  ASSERT_NE(bar, nullptr);
  // The position is a share of the scrollable part: 0.5 of 300 - 200 = 100 gives 50 units. The
  // content follows when the frame is notified on the next line.
  bar->SetScrollPos(0.5f, false);
  frame->ActionNotify(bar, kScaleDragged, nullptr);
  EXPECT_NEAR(frame->start_xy.x, 50 * U(), 1e-4);
}

TEST_F(FrameScrolling, DraggingBelowScrollsEveryTickAndADeletedFrameLeavesTheSlotEmpty) {
  Frame* frame = Scrolling(kShowVScroll, 200, 100, 100, 500);
  frame->drag_style = kFrameDragAcceptDropped;
  // Sets up the state of a drag in progress by hand. The 5 shifted to bit 5 is the distance of a
  // tick, which is why the start moves by 5 units below.
  frame->scroll_state = kScrollStateScrolling | (1u << 1) | (5u << 5) | kScrollStateFirstStep;
  frame->ScrollingContinue();
  EXPECT_EQ(g_globalTimeOuts->ArmedDelay(kRepeatSlot), 500u) << "the first step waits";
  // Lets the delay run out at once instead of waiting, then dispatches the slot as if the time had
  // come. The step re-arms the slot with the short delay of 20.
  g_globalTimeOuts->ExpireNow(kRepeatSlot);
  g_globalTimeOuts->DispatchGlobalTimeOut(kRepeatSlot);
  EXPECT_NEAR(frame->start_xy.y, 5 * U(), 1e-4);
  EXPECT_EQ(g_globalTimeOuts->ArmedDelay(kRepeatSlot), 20u);
  // The frame is taken out of use before it is freed, while the slot is still armed for it.
  frame->RemoveForDelete();
  TreeNode::Free(frame);
  EXPECT_EQ(g_globalTimeOuts->ArmedDelay(kRepeatSlot), 0u) << "no time-out points at the freed frame";
  // Dispatching the empty slot must do nothing; a callback left behind would run on the freed
  // frame.
  g_globalTimeOuts->DispatchGlobalTimeOut(kRepeatSlot);
}

TEST_F(FrameScrolling, TheScrollNativeMovesTheStartWithinTheContent) {
  Frame* frame = Scrolling(kShowHScroll | kShowVScroll, 200, 100, 300, 500);
  const WH c = frame->ClientSize();
  // The point is given in coded units, as a script would write it, and arrives in start_xy as
  // plain lengths.
  const XY inside{Units(40), Units(30)};
  CallScroll(frame, &inside);
  EXPECT_NEAR(frame->start_xy.x, 40 * U(), 1e-4);
  EXPECT_NEAR(frame->start_xy.y, 30 * U(), 1e-4);
  CallScroll(frame, nullptr);
  EXPECT_NEAR(frame->start_xy.x, 40 * U(), 1e-4) << "no point, no move";
  const XY beyond{Units(1000), Units(1000)};
  CallScroll(frame, &beyond);
  EXPECT_NEAR(frame->start_xy.x, 300 * U() - c.w, 1e-4) << "held to the content's end";
  EXPECT_NEAR(frame->start_xy.y, 500 * U() - c.h, 1e-4);
}

TEST_F(FrameScrolling, TheFirstVisibleItemOfAColumnIsTheFirstReachingPastTheStart) {
  Frame* frame = NewFrame("column", window_, 100, 50);
  frame->layout = kLayVertical;
  for (const char* name : {"a", "b", "c"}) {
    Frame* item = NewFrame(name, frame, 80, 20);
    // NewFrame set the place to 0, 0. Unsetting it lets the column stack the items at 0, 20 and
    // 40.
    item->x = kGeoUnset;
    item->y = kGeoUnset;
    item->Initialize();
  }
  frame->Initialize();
  frame->ConfigureChildren(nullptr);
  EXPECT_EQ(frame->FirstVisibleItem(), nullptr) << "only a frame that lists its children answers";
  frame->state |= kDrawStateOrderedByY;
  const struct {
    float start;
    const char* first;
  } cases[] = {{0, "a"}, {19, "a"}, {20, "b"}, {45, "c"}, {60, nullptr}};
  // Each item covers 20 units. At 19 the last unit of "a" still shows; at 20 its end only touches
  // the start, so "b" is first. At 45 it is "c", which ends at 60, and from there on no item is
  // left.
  for (const auto& c : cases) {
    frame->start_xy = XY{0, c.start * U()};
    NamedDrawingObject* first = frame->FirstVisibleItem();
    // Null is turned into the word "none" on both sides, since a string must not be built from a
    // null pointer.
    EXPECT_EQ(first ? std::string(first->Name()) : "none", c.first ? c.first : "none") << "start " << c.start;
  }
  frame->state &= ~kDrawStateOrderedByY;
  frame->state |= kDrawStateOrderedByX;
  // The start has x = 0 and y = 45. Read by y this would give "c"; a frame ordered by x looks at
  // the 0 and answers "a".
  frame->start_xy = XY{0, 45 * U()};
  EXPECT_EQ(frame->FirstVisibleItem(), frame->MyChild("a")) << "a row reads the start's x";
}

// The top-level drawable a window of the headless display shows.
class ScreenDrawable : public NamedDrawingObject {
 public:
  // Only points at the window and does not own it; the fixture frees both.
  ScreenDrawable(WinObject* shownIn, WH size)
      : NamedDrawingObject(0, "screen", nullptr), window(shownIn), size_(size) {}
  unsigned long ObjTag() override { return kTagDrawable | kTagTopLevelWindow; }
  WinObject* Window() override { return window; }
  bool HasWindow() override { return true; }
  bool HasOSWindow() override { return true; }
  WH MySize() override { return size_; }
  bool IsTransparent() override { return false; }
  WinObject* window;

 private:
  WH size_;
};

// A frame of 100 by 100 pixels at (100, 100) of a window, over a column
// four times as tall: scrolling moves the window's pixels.
class FrameScrollingOnScreen : public testing::Test {
 protected:
  static constexpr float kPitch = 96;
  // Turns pixels into lengths at 96 pixels to one, so 100 pixels are 100 / 96.
  static float Px(float n) { return n / kPitch; }
  static void SetUpTestSuite() { RegisterModules(kScrollingTestModules); }
  void SetUp() override {
    context_.display = &display_;
    gc_.logicalPitchX = gc_.logicalPitchY = kPitch;
    SetCurrentDrawGC(&gc_);
    // The metrics use the same pitch as the drawing context, so a length means the same number of
    // pixels to the layout and to the drawing.
    SetScreenMetrics(ScreenMetrics::FromDisplay(400, 300, kPitch, kPitch));
    window_ = new WinOSObject("port");
    window_->PositionConfigure(0, 0, 1);
    window_->width = Px(400);
    window_->height = Px(300);
    window_->style = kWinStylePopup;
    window_->background = AllocColor(255, 255, 255);
    screen_ = new ScreenDrawable(window_, WH{Px(400), Px(300)});
    // The owner is set before the window is realized, so the window has its drawable from the
    // start.
    window_->owner = screen_;
    window_->RealizeWindow();
    frame_ = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("view", screen_));
    frame_->x = frame_->y = Px(100);
    frame_->width = frame_->height = Px(100);
    // Turns go about the middle, so a half turn leaves the frame on the same square of the window.
    frame_->center = XY{0.5f, 0.5f};
    auto* column = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("column", frame_));
    column->x = column->y = 0;
    column->width = Px(100);
    column->height = Px(400);
    column->Initialize();
    frame_->Initialize();
    frame_->ConfigureChildren(nullptr);
  }
  void TearDown() override {
    // The drawable refers to the window and goes first, with the frames below it. The current
    // drawing context is unset at the end because gc_ is a member and dies with the fixture.
    TreeNode::Free(screen_);
    TreeNode::Free(window_);
    gc_.DeleteBackBuffer();
    SetCurrentDrawGC(nullptr);
  }

  AppContext context_;
  os::HeadlessDisplay display_;
  WinDrawGC gc_;
  WinOSObject* window_ = nullptr;
  ScreenDrawable* screen_ = nullptr;
  Frame* frame_ = nullptr;
};

TEST_F(FrameScrollingOnScreen, AnUprightOrHalfTurnedFrameMovesItsPixelsAndOtherTurnsRepaint) {
  // The frame covers rows 100 to 200 of the window. Scrolling down by ten pixels moves the picture
  // up and uncovers the bottom rows, from 190. After a half turn the same scroll uncovers the top
  // ones, from 100. At 0.5 radians no pixels are moved and no region comes back.
  const struct {
    double angle;
    bool moved;
    int uncoveredTop;  // of the ten rows the move uncovers
  } cases[] = {{0, true, 190}, {3.1415926, true, 100}, {0.5, false, 0}};
  for (const auto& c : cases) {
    // Each case starts from the top again; otherwise the ten pixels would add up from case to
    // case.
    frame_->ResetStartXY(0, 0, true, true);
    frame_->SetAngle(c.angle);
    std::optional<os::Region> uncovered = frame_->ScrollContents(0, Px(10), false, true);
    // The start moves in all three cases, also where the frame is repainted instead of moved.
    EXPECT_NEAR(frame_->start_xy.y, Px(10), 1e-6) << c.angle;
    ASSERT_EQ(uncovered.has_value(), c.moved) << c.angle;
    if (!c.moved) continue;
    const os::IRect box = uncovered->Box();
    EXPECT_NEAR(box.top, c.uncoveredTop, 1) << c.angle;
    // The region may be a row larger than the ten uncovered, and the side limits below leave a
    // similar allowance for rounding at the frame's edges.
    EXPECT_NEAR(box.bottom - box.top, 11, 1) << c.angle;
    EXPECT_GE(box.left, 99) << c.angle;
    EXPECT_LE(box.right, 202) << c.angle;
  }
}

}  // namespace
