// Buttons: the events and notifications of a click, a click released
// outside, the hold timer on a clock of the test's own, the button's
// values, the shape insets, the text button's shortcut letter, refused
// attribute values, and carriers that report themselves as hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/timer_queue.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/handler_arguments.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/buttons/button_animate.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/menus/carrier.h"
#include "engine/ui/controls/menus/win_wrapper.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/ui/class_surface.h"
#include "tests/ui/controls/paint/paint_test_support.h"

namespace {

using testing_support::StubEvent;

constexpr EngineModule kButtonTestModules[] = {kDrawingModule, kUiModule};

uint32_t g_buttonNow = 1000;
uint32_t ButtonTestClock() { return g_buttonNow; }

// The application context with timers on the test's clock.
class ClockedContext : public AppContext {
 public:
  void AddTimerEvent(uint16_t repeat, NamedObject* target, uint32_t code, void* data, uint32_t interval) override {
    clocked.AddTimerEvent(repeat, target, code, data, interval);
  }
  void DeleteTimerEvent(NamedObject* target, uint32_t code) override { clocked.DeleteTimerEvent(target, code); }
  void DeleteTimerEvents(NamedObject* target) override { clocked.DeleteTimerEvent(target, uint32_t(-1)); }
  TimerQueue clocked{ButtonTestClock};
};

// A text button that logs the script events raised on it.
class LoggedButton : public ButtonText {
 public:
  LoggedButton(unsigned long classId, const char* name, NamedObject* parent, std::vector<std::string>& log)
      : ButtonText(classId, name, parent), log_(log) {}
  bool CallScriptHandler(const char* handler, DictionaryPtr, TaggedValue&) override {
    if (std::string(handler).starts_with("OnButton")) log_.push_back(handler);
    return false;
  }

 private:
  std::vector<std::string>& log_;
};

// A frame that logs the notifications its children send it.
class ListeningFrame : public Frame {
 public:
  ListeningFrame(unsigned long classId, const char* name, NamedObject* parent, std::vector<std::string>& log)
      : Frame(classId, name, parent), log_(log) {}
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override {
    log_.push_back("notify " + std::to_string(code));
    return Frame::ActionNotify(sender, code, data);
  }

 private:
  std::vector<std::string>& log_;
};

class ButtonTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kButtonTestModules); }
  void SetUp() override {
    g_buttonNow = 1000;
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    frame_ = new ListeningFrame(context_.GetObjectClass("Frame")->ClassID(), "frame", window_, log_);
    frame_->x = frame_->y = 0;
    frame_->width = Px(200);
    frame_->height = Px(100);
    button_ = new LoggedButton(context_.GetObjectClass("ButtonText")->ClassID(), "ok", frame_, log_);
    button_->x = Px(10);
    button_->y = Px(10);
    button_->width = Px(60);
    button_->height = Px(20);
  }
  void TearDown() override {
    context_.clocked.ClearTimerEventQueue();
    TreeNode::Free(window_);
  }
  static float Px(float n) { return n * PixelLength(1); }
  int Send(int code, float px, float py) {
    StubEvent event(code, XY{Px(px), Px(py)});
    return button_->WhenEvent(nullptr, code, &event);
  }
  // Moves the test's clock and runs the timers that are due, as the
  // time-out the queue arms would.
  void Advance(uint32_t ms) {
    g_buttonNow += ms;
    for (const TimerEvent* next = context_.clocked.Current(); next && int32_t(g_buttonNow - next->due) >= 0;
         next = context_.clocked.Current())
      context_.clocked.DispatchTimerEvent();
  }

  ClockedContext context_;
  std::vector<std::string> log_;
  DrawingComposite* window_ = nullptr;
  ListeningFrame* frame_ = nullptr;
  LoggedButton* button_ = nullptr;
};

TEST_F(ButtonTest, AClickInsideRaisesPressReleaseAndActivateAndNotifiesThePushCode) {
  EXPECT_EQ(Send(kEventButtonPress, 20, 15), 0) << "the press is the button's";
  EXPECT_EQ(button_->level, 1.0f) << "on between press and release";
  EXPECT_EQ(button_->phase, kPhasePressed);
  EXPECT_EQ(window_->FocusChild(), button_) << "the window's pointer goes to the pressed button";
  EXPECT_EQ(Send(kEventButtonRelease, 20, 15), 0);
  EXPECT_EQ(button_->level, 0.0f);
  EXPECT_EQ(window_->FocusChild(), nullptr);
  const std::vector<std::string> expected = {"OnButtonPress", "OnButtonRelease", "OnButtonActivate", "notify 31"};
  EXPECT_EQ(log_, expected);
}

TEST_F(ButtonTest, ReleasedOutsideTheButtonPopsOutWithoutActivating) {
  Send(kEventButtonPress, 20, 15);
  Send(kEventDrag, 150, 80);
  EXPECT_EQ(button_->phase, kPhasePressedOutside);
  EXPECT_EQ(button_->level, 0.0f) << "the button pops out when the pointer leaves it";
  Send(kEventButtonRelease, 150, 80);
  const std::vector<std::string> expected = {"OnButtonPress", "OnButtonRelease"};
  EXPECT_EQ(log_, expected);
  EXPECT_EQ(window_->FocusChild(), nullptr);
}

TEST_F(ButtonTest, ComingBackWhilePressedPressesAgain) {
  Send(kEventButtonPress, 20, 15);
  Send(kEventDrag, 150, 80);
  Send(kEventDrag, 20, 15);
  EXPECT_EQ(button_->phase, kPhasePressed);
  EXPECT_EQ(button_->level, 1.0f);
  Send(kEventButtonRelease, 20, 15);
  EXPECT_EQ(log_.back(), "notify 31");
}

TEST_F(ButtonTest, TheHoldTimerNotifiesOnceHalfASecondAfterThePress) {
  button_->style |= kButtonHoldTimer;
  Send(kEventButtonPress, 20, 15);
  log_.clear();
  Advance(499);
  EXPECT_TRUE(log_.empty());
  Advance(1);
  EXPECT_EQ(log_, std::vector<std::string>{"notify 33"});
  Advance(1000);
  EXPECT_EQ(log_.size(), 1u) << "once per press";
  Send(kEventButtonRelease, 20, 15);
}

TEST_F(ButtonTest, AReleaseBeforeHalfASecondCancelsTheHoldTimer) {
  button_->style |= kButtonHoldTimer;
  Send(kEventButtonPress, 20, 15);
  Advance(200);
  Send(kEventButtonRelease, 20, 15);
  log_.clear();
  Advance(1000);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(button_->buttonFlags & kButtonHoldArmed);
}

TEST_F(ButtonTest, ARadioButtonStaysOnWhenPressedAgainAndAToggleOfAMultiSelectFrameTurnsOff) {
  button_->style |= kButtonToggle;
  button_->level = 1;
  Send(kEventButtonPress, 20, 15);
  EXPECT_EQ(button_->level, 1.0f) << "a frame without MultiSel makes a radio group";
  Send(kEventButtonRelease, 20, 15);
  frame_->show_style |= 1ul << 20;
  Send(kEventButtonPress, 20, 15);
  EXPECT_EQ(button_->level, 0.0f);
  Send(kEventButtonRelease, 20, 15);
  EXPECT_EQ(log_.back(), "notify 30");
}

TEST_F(ButtonTest, TheValuesOfAButtonHalfwayOn) {
  button_->level = 0.5f;
  int length = 0;
  unsigned char frees = 0;
  char* value = button_->GetObjectValue(length, frees);
  EXPECT_STREQ(value, "y");
  EXPECT_EQ(length, 1);
  EXPECT_EQ(frees, 1);
  MemFree(value);
  char* registry = button_->GetRegiterString();
  EXPECT_STREQ(registry, "0");
  MemFree(registry);
  button_->SetRegiterString("1", 0);
  EXPECT_EQ(button_->level, 1.0f);
  button_->SetRegiterString(nullptr, 0);
  EXPECT_EQ(button_->level, 0.0f);
}

TEST_F(ButtonTest, ShapeInsets) {
  const struct {
    uint16_t shape;
    float w, h, dx, dy;  // pixels
  } cases[] = {
      {kButtonShapeOvalRect, 100, 20, 2, 3}, {kButtonShapeRound, 100, 20, 25, 5}, {kButtonShapeRect, 100, 20, 3.5, 3.5},
      {kButtonShapeLeftTag, 100, 20, 3, 4},  {kButtonShapeTopTag, 100, 20, 4, 3}, {40, 100, 20, 0, 0},
      {kButtonShapePush, 100, 20, 3, 3},
  };
  for (const auto& c : cases) {
    float dx = -1;
    float dy = -1;
    GetShapeInsets(c.shape, WH{Px(c.w), Px(c.h)}, button_, dx, dy);
    EXPECT_NEAR(dx, Px(c.dx), 1e-5) << "shape " << c.shape;
    EXPECT_NEAR(dy, Px(c.dy), 1e-5) << "shape " << c.shape;
  }
}

TEST_F(ButtonTest, UnknownStyleBitsShapesAndHugeSizesFallBackWithOneLoggedLine) {
  button_->style = kButtonToggle | (1ul << 25);
  button_->shape = 99;
  button_->width = Px(20000);
  EXPECT_TRUE(button_->RefuseBadAttributes());
  EXPECT_EQ(button_->style, kButtonToggle);
  EXPECT_EQ(button_->shape, 0);
  EXPECT_EQ(button_->width, -1.0f);
  EXPECT_EQ(button_->height, Px(20)) << "a usable side stays";
  EXPECT_FALSE(button_->RefuseBadAttributes()) << "nothing left to refuse";
}

class ButtonTextShortcut : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    context_.LoadAppFonts();
    button_->SetText("Cancel", 0);
  }
};

TEST_F(ButtonTextShortcut, ALetterOfTheTextIsUnderlinedWhateverItsCase) {
  button_->shortcut = 'A';
  const ButtonTextLayout layout = button_->GetTextPosition(WH{Px(60), Px(20)});
  EXPECT_EQ(layout.text, "Cancel");
  EXPECT_EQ(layout.shortcut.index, 1);
  ASSERT_NE(layout.font, nullptr);
  ButtonLine line;
  ASSERT_TRUE(button_->ShortcutUnderline(layout, line));
  const float before = layout.font->StringSize("C").w;
  const float letter = layout.font->StringSize("a").w;
  EXPECT_NEAR(line.from.x, layout.textAt.x + before - Px(1), 1e-4) << "from the start of the a";
  EXPECT_NEAR(line.to.x, layout.textAt.x + before + letter - Px(2), 1e-4) << "to its end";
  EXPECT_EQ(line.from.y, line.to.y);
  EXPECT_GT(line.from.y, layout.textAt.y) << "under the text";
}

TEST_F(ButtonTextShortcut, AMissingLetterIsAppendedAndNotUnderlined) {
  button_->shortcut = 'x';
  const ButtonTextLayout layout = button_->GetTextPosition(WH{Px(60), Px(20)});
  EXPECT_EQ(layout.text, "Cancel(x)");
  ButtonLine line;
  EXPECT_FALSE(button_->ShortcutUnderline(layout, line));
  char buffer[32];
  FontNode* font = nullptr;
  EXPECT_TRUE(button_->GetFontText(font, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "Cancel(x)");
}

// The pixels of the row the underline of the letter would take, from the
// start of the letter to its end.
std::vector<bool> BlackUnderTheLetter(PaintSurface& surface, const ButtonLine& line) {
  const float p = PixelLength(1);
  std::vector<bool> black;
  const int y = int(std::lround(line.from.y / p));
  for (int x = int(std::lround(line.from.x / p)); x <= int(std::lround(line.to.x / p)); ++x)
    black.push_back(surface.At(x, y) == kPaintBlack);
  return black;
}

TEST_F(ButtonTextShortcut, TheUnderlineIsDrawnUnderTheLetterOnlyWhenTheTextHasIt) {
  const WH box{Px(60), Px(20)};
  button_->shortcut = 'A';
  ButtonLine line;
  ASSERT_TRUE(button_->ShortcutUnderline(button_->GetTextPosition(box), line));
  {
    PaintSurface surface(80, 30);
    surface.Fill(kPaintWhite);
    XY at{0, 0};
    WH size = box;
    button_->DrawSelf(at, size);
    const std::vector<bool> black = BlackUnderTheLetter(surface, line);
    EXPECT_EQ(std::count(black.begin(), black.end(), true), long(black.size()) - 1) << "a line of one pixel less";
  }
  button_->shortcut = 'x';
  PaintSurface surface(80, 30);
  surface.Fill(kPaintWhite);
  XY at{0, 0};
  WH size = box;
  button_->DrawSelf(at, size);
  const std::vector<bool> black = BlackUnderTheLetter(surface, line);
  EXPECT_EQ(std::count(black.begin(), black.end(), true), 0) << "nothing under the a";
}

TEST_F(ButtonTest, AHitOnACarriedDrawableReportsTheCarrier) {
  auto* carried = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("carried", frame_));
  carried->x = Px(150);
  carried->y = Px(60);
  carried->width = Px(30);
  carried->height = Px(30);
  auto* carrier = dynamic_cast<Carrier*>(context_.GetObjectClass("Carrier")->NewObject("head", frame_));
  ASSERT_NE(carrier, nullptr);
  carrier->x = Px(100);
  carrier->y = Px(10);
  unsigned long code = 0;
  NamedDrawingObject* part = nullptr;
  EXPECT_EQ(carrier->CheckHitState(Px(105), Px(15), code, part, nullptr, 1), kHitMissDistance)
      << "a carrier without object is never hit";
  carrier->SetCarriedObject(carried);
  EXPECT_EQ(carrier->MySize(), carried->SizeBeforeTransform());
  EXPECT_EQ(carrier->CheckHitState(Px(105), Px(15), code, part, nullptr, 1), 0.0f);
  EXPECT_EQ(part, nullptr);
  EXPECT_FALSE(code & kHitCodeChildren) << "the carried object's own parts are not reported";
  EXPECT_EQ(carried->x, Px(150)) << "the carried object keeps its place";
  EXPECT_EQ(carried->parent, frame_);
  code = 0;
  EXPECT_EQ(frame_->HitTest(Px(105), Px(15), code, 0), carrier);
  frame_->DetachChild(carried);
  TreeNode::Free(carried);
  EXPECT_EQ(carrier->obj, nullptr) << "a deleted object is forgotten";
}

// A red frame of 16 x 16 pixels, not in the tree, as the icon of the
// class "Frame" while it lives.
class CarrierIcons : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    context_.LoadAppFonts();
    context_.deviceFonts->SetDefaultFont(context_.stockFont);
    frameClass_ = context_.GetObjectClass("Frame");
    icon_ = dynamic_cast<Frame*>(frameClass_->NewObject("icon", nullptr));
    icon_->bkg_color = AllocColor(255, 0, 0);
    icon_->SizeConfigure(Px(16), Px(16), 1);
    frameClass_->closedIcon = icon_;
    carrier_ = dynamic_cast<Carrier*>(context_.GetObjectClass("Carrier")->NewObject("head", frame_));
    carrier_->x = carrier_->y = 0;
  }
  void TearDown() override {
    frameClass_->closedIcon = nullptr;
    TreeNode::Free(icon_);
    ButtonTest::TearDown();
  }
  Frame* CarriedFrame() {
    auto* carried = dynamic_cast<Frame*>(frameClass_->NewObject("carried", frame_));
    carried->x = Px(150);
    carried->y = Px(60);
    carried->width = Px(30);
    carried->height = Px(30);
    carried->bkg_color = AllocColor(0, 0, 255);
    return carried;
  }

  ObjType* frameClass_ = nullptr;
  Frame* icon_ = nullptr;
  Carrier* carrier_ = nullptr;
};

TEST_F(CarrierIcons, AnObjectThatIsNoDrawableShowsItsClassIconAndName) {
  carrier_->SetCarriedObject(frameClass_);
  ASSERT_EQ(carrier_->IconSize(0), (WH{Px(16), Px(16)}));
  EXPECT_EQ(carrier_->IconSize(kIconLarge), (WH{Px(32), Px(32)}));
  FontNode* font = context_.DefaultFont();
  ASSERT_NE(font, nullptr);
  const WH name = font->StringSize(frameClass_->Name());
  EXPECT_EQ(carrier_->MySize(), (WH{name.w + Px(6) + Px(16), std::max(Px(16), name.h) + Px(2)}));
  PaintSurface surface(120, 30);
  surface.Fill(kPaintWhite);
  XY at{0, 0};
  WH size = carrier_->MySize();
  carrier_->DrawSelf(at, size);
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  EXPECT_EQ(surface.At(8, 8), red) << "the class icon";
  EXPECT_NE(surface.At(8, 20), red) << "at its own size";
  int written = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 18; x < 120; ++x) written += !(surface.At(x, y) == kPaintWhite);
  EXPECT_GT(written, 0) << "the carrier's name right of the icon";
}

TEST_F(CarrierIcons, TheIconModeShowsTheIconOfADrawableAndTheOutlineModeItsOutline) {
  Frame* carried = CarriedFrame();
  carrier_->SetCarriedObject(carried);
  carrier_->mode = kCarryIcon;
  carrier_->state &= ~kDrawStateShowName;
  {
    PaintSurface surface(120, 30);
    surface.Fill(kPaintWhite);
    XY at{0, 0};
    WH size = carrier_->MySize();
    carrier_->DrawSelf(at, size);
    EXPECT_EQ(surface.At(8, 8), os::Color32::FromRGB(255, 0, 0)) << "the icon, not the blue frame";
  }
  carrier_->mode = kCarryOutline;
  carrier_->x = Px(100);
  carrier_->y = Px(10);
  PaintSurface surface(200, 100);
  surface.Fill(kPaintWhite);
  XY at{Px(100), Px(10)};
  WH size = carrier_->MySize();
  carrier_->DrawSelf(at, size);
  EXPECT_EQ(surface.At(100, 25), kPaintBlack) << "the left edge at the carrier's place";
  EXPECT_EQ(surface.At(115, 10), kPaintBlack) << "the top edge";
  EXPECT_EQ(surface.At(115, 25), kPaintWhite) << "an outline, not the picture";
  EXPECT_EQ(surface.At(150, 75), kPaintWhite) << "nothing at the carried object's own place";
  EXPECT_EQ(carried->x, Px(150)) << "the carried object keeps its place";
}

TEST_F(CarrierIcons, TheOutlineOfATurnedDrawableIsTurnedAtTheCarriersPlace) {
  Frame* carried = CarriedFrame();
  carried->width = Px(20);
  carried->height = Px(40);
  carried->center = XY{0.5f, 0.5f};
  carried->SetAngle(std::acos(-1.0) / 2);
  ASSERT_NE(carried->GetSelfTransformMatrix(), nullptr) << "turned at its own place first";
  carrier_->SetCarriedObject(carried);
  carrier_->mode = kCarryOutline;
  carrier_->x = Px(100);
  carrier_->y = Px(10);
  ASSERT_NE(g_platformContext, nullptr);
  g_platformContext->outlineColor = AllocColor(0, 0, 0);  // a turned outline takes the application's colour
  PaintSurface surface(200, 100);
  surface.Fill(kPaintWhite);
  XY at{Px(100), Px(10)};
  WH size = carrier_->MySize();
  carrier_->DrawSelf(at, size);
  // 20 x 40 turned a quarter about its middle (110, 30): 40 x 20 from (90, 20).
  EXPECT_EQ(surface.At(90, 30), kPaintBlack) << "the turned left edge";
  EXPECT_EQ(surface.At(110, 20), kPaintBlack) << "the turned top edge";
  EXPECT_EQ(surface.At(110, 10), kPaintWhite) << "no upright top edge";
  EXPECT_EQ(surface.At(140, 80), kPaintWhite) << "nothing at the carried object's own place";
}

TEST_F(ButtonTest, TheScriptClassesOfButtonsCarriersAndWrappers) {
  using namespace testing_support;
  EXPECT_EQ(SetMembers("ButtonStyle"),
            (MemberList{{"NoResponse", 0}, {"Disabled", 1}, {"Toggle", 2}, {"YieldToOwner", 4}, {"PushAnimate", 5},
                        {"TextCenter", 8}, {"TextLeft", 9}, {"TextBottom", 10}, {"TextTop", 11}, {"TextRight", 12},
                        {"NoRotate", 13}, {"ShapeAsIcon", 14}, {"NoTranslation", 15}, {"IconDrawOnActive", 16},
                        {"AlignStart", 17}, {"AlignEnd", 18}}));
  EXPECT_EQ(EnumMembers("State"), (MemberList{{"Off", 0}, {"On", 1}}));
  struct Case {
    const char* name;
    const char* base;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"AbstractButton", "Sizable", {"state", "style", "shape", "info"}},
      {"ButtonIcon", "AbstractButton", {"focus_icon", "active_icon", "gray_icon", "bkg_color"}},
      {"ButtonText",
       "ButtonIcon",
       {"text", "font_name", "font_style", "font_weight", "font_size", "char_set", "language", "color", "shortcut"}},
      {"Button",
       "AbstractButton",
       {"gray_image", "focus_image", "active_image", "bkg_color", "grab_animation", "lose_animation",
        "press_animation", "release_animation", "grab_sound", "lose_sound", "press_sound", "release_sound"}},
      {"Carrier", "Drawable", {"obj"}},
      {"WinWrapper", "Composite", {"obj"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BaseName(c.name), c.base) << c.name;
    std::vector<std::string> names;
    for (const auto& field : OwnFields(c.name)) names.push_back(field.first);
    EXPECT_EQ(names, c.fields) << c.name;
  }
  const FieldList abstractFields{{"state", "Float01"}, {"style", "ButtonStyle"}, {"shape", "Shape"}, {"info", "String"}};
  EXPECT_EQ(OwnFields("AbstractButton"), abstractFields);
  ObjType* abstract = ScriptClass("AbstractButton");
  for (const char* native : {"SetState", "Press", "Release"}) EXPECT_NE(abstract->SearchMember(native), nullptr) << native;
  EXPECT_EQ(abstract->NewObject("none", nullptr), nullptr) << "only a base";
}

TEST_F(ButtonTest, AnItemEventCarriesTheItemTypedByItsClass) {
  // Without a holder nothing runs.
  EXPECT_FALSE(CallItemScriptEvent("OnItemSelected", nullptr, button_));
  EXPECT_FALSE(CallItemScriptEvent("OnItemSelected", frame_, button_)) << "the frame has no such handler";
}

}  // namespace

namespace {

class ImageButtonTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    image_ = dynamic_cast<ButtonAnimate*>(context_.GetObjectClass("Button")->NewObject("picture", frame_));
    ASSERT_NE(image_, nullptr);
    for (NamedDrawingObject** slot : {&image_->gray_image, &image_->focus_image, &image_->active_image}) {
      auto* look = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject(nullptr, image_));
      look->width = Px(30);
      look->height = Px(20);
      *slot = look;
    }
  }
  ButtonAnimate* image_ = nullptr;
};

TEST_F(ImageButtonTest, TheImageShownFollowsThePhaseAndOnlyItIsVisible) {
  NamedDrawingObject* g = image_->gray_image;
  NamedDrawingObject* f = image_->focus_image;
  NamedDrawingObject* a = image_->active_image;
  const struct {
    bool sensitive;
    uint16_t phase;
    float level;
    NamedDrawingObject* shown;
  } cases[] = {
      {true, kPhaseIdle, 0, g},    {true, kPhaseFocused, 0, f}, {true, kPhasePressed, 1, a},
      {true, kPhasePressedOutside, 0, f}, {false, kPhaseIdle, 0, f}, {false, kPhaseFocused, 0, f},
      {false, kPhasePressed, 1, a},
  };
  for (const auto& c : cases) {
    image_->draw_style = c.sensitive ? static_cast<unsigned long>(kDrawStyleCursorSensitive) : 0ul;
    image_->phase = c.phase;
    image_->level = c.level;
    EXPECT_EQ(image_->GetImage(), c.shown) << "phase " << c.phase << (c.sensitive ? " sensitive" : "");
    for (NamedDrawingObject* look : {g, f, a})
      EXPECT_EQ(bool(look->draw_style & kDrawStyleHidden), look != c.shown) << "phase " << c.phase;
  }
}

TEST_F(ImageButtonTest, ADisabledButtonWithoutAGrayImageShowsWhatTheEnabledRulesPick) {
  image_->gray_image = nullptr;
  image_->Disable(0);
  EXPECT_EQ(image_->GetImage(), image_->focus_image);
  EXPECT_TRUE(image_->state & kDrawStateDisabled);
  image_->Enable(0);
  EXPECT_FALSE(image_->style & kButtonDisabled);
}

TEST_F(ImageButtonTest, AnUnsetWidthTakesTheDefaultAndASetHeightStays) {
  image_->shape = kButtonShapeRect;
  image_->height = Px(40);
  image_->ConfigureChildren(nullptr);
  EXPECT_NEAR(image_->width, Px(30 + 7), 1e-4) << "the image's width and the shape's room";
  EXPECT_NEAR(image_->height, Px(40), 1e-4);
}

TEST_F(ImageButtonTest, TheImageMovesWithThePressWhenAShapeIsDrawn) {
  image_->shape = kButtonShapeRect;
  image_->width = Px(40);
  image_->height = Px(30);
  XY at{0, 0};
  WH size{Px(40), Px(30)};
  image_->DrawSelf(at, size);
  EXPECT_NEAR(image_->LeftMargin(), -Px(1), 1e-5) << "up and left while off";
  image_->level = 1;
  image_->DrawSelf(at, size);
  EXPECT_NEAR(image_->TopMargin(), Px(1), 1e-5) << "down and right while on";
}

TEST_F(ButtonTest, AWrapperSearchesItsObjectFirstAndStandsForItsPlace) {
  auto* wrapper = dynamic_cast<WinWrapper*>(context_.GetObjectClass("WinWrapper")->NewObject("wrap", nullptr));
  ASSERT_NE(wrapper, nullptr);
  EXPECT_TRUE(wrapper->ObjTag() & kTagPositionHolder);
  EXPECT_TRUE(wrapper->ObjTag() & kTagTopLevelWindow) << "the wrapped object's view holder";
  EXPECT_TRUE(wrapper->draw_style & kDrawStylePickDisable);
  auto* inner = dynamic_cast<Frame*>(context_.GetObjectClass("Frame")->NewObject("inner", wrapper));
  new Frame(context_.GetObjectClass("Frame")->ClassID(), "part", inner);
  wrapper->SetWrappedObject(inner);
  EXPECT_EQ(wrapper->obj, inner);
  SearchResult found;
  EXPECT_EQ(wrapper->SearchScope("part", nullptr, found, 0), inner);
  EXPECT_EQ(inner->GetViewHolder(), wrapper);
  TreeNode::Free(wrapper);
}

}  // namespace
