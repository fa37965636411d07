/*
 * Exercises the script methods of composites in two ways: from compiled script text, and by name
 * through the fixture's Call with bound arguments. A test compiles its composites in the fixture's
 * script host, then reads the outcome on the C++ object that Window finds. The graphics context
 * and the screen metrics are process-wide, so the fixture installs its own and its destructor
 * takes them back. Two tests open the window and look at its window object; the others work on
 * composites that were not opened.
 */
#include "engine/platform/composite_natives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/geometry/screen_metrics.h"
#include "engine/os/display.h"
#include "engine/platform/accelerator.h"
#include "engine/platform/composite_class.h"
#include "engine/platform/composite_records.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_object.h"
#include "engine/platform/window_classes.h"
#include "tests/platform/drawable_script_fixture.h"

namespace {

using namespace testing_support;

// The graphics context and the screen metrics both take this pitch, so they agree on lengths: a
// move of 0.25 is 24 whole pixels.
constexpr float kPitch = 96.0f;

// The registered classes on a headless display whose unit is the inch at
// 96 pixels.
class CompositeNativesTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the script host exists by the time the classes
  // are registered.
  CompositeNativesTest() : display(os::Display::OpenHeadless()) {
    InitializeWindowClasses();
    InitializeCompositeSettingsClass();
    InitializeCompositeClasses();
    gc.logicalPitchX = gc.logicalPitchY = kPitch;
    SetCurrentDrawGC(&gc);
    // Must be read before the next statement replaces the metrics, or the destructor would have
    // nothing to put back.
    savedMetrics = GetScreenMetrics();
    SetScreenMetrics(ScreenMetrics::FromDisplay(display->ScreenWidth(), display->ScreenHeight(), kPitch, kPitch));
    host.Context().display = display.get();
  }
  // Runs before the members are destroyed, so the window closes while the display and the graphics
  // context still exist. CloseWindow is also reached for a composite that was not opened or that
  // the test has closed already.
  ~CompositeNativesTest() override {
    if (DrawingComposite* w = Window()) w->CloseWindow();
    gc.DeleteBackBuffer();
    // The graphics context is a member about to be destroyed, so the global pointer must not keep
    // pointing at it.
    SetCurrentDrawGC(nullptr);
    SetScreenMetrics(savedMetrics);
  }
  DrawingComposite* Window(const char* name = "w") { return dynamic_cast<DrawingComposite*>(host.Drawable(name)); }
  // A failed assertion leaves this helper only; the calling test goes on with the result as it
  // stands.
  void Call(NamedObject* object, const char* method, Arguments& args, TaggedValue& result) {
    ASSERT_TRUE(CallNative(object, method, args.Get(), result)) << method;
  }

  // Members are destroyed in reverse order: the host with its script objects first, the display
  // last. Keep the host below the display and the graphics context.
  std::unique_ptr<os::Display> display;
  WinDrawGC gc;
  ScreenMetrics savedMetrics;
  DrawableScriptHost host;
};

TEST_F(CompositeNativesTest, AClosedWindowMovesAndSizesItsStoredAttributes) {
  ASSERT_EQ(host.Compile("object w: Composite {} object v: Composite {} object r: Composite {}"
                         " func run(): Int { w.MoveWindowR(10, 0); v.MoveWindow(5, 6, 300);"
                         " r.ResizeWindow(120, 80); r.MoveWindow(1, 2, 30, 40); return 1; }"),
            0);
  ASSERT_EQ(host.RunInt(), 1);
  // An unset position moves along: 100000 + 10.
  EXPECT_FLOAT_EQ(Window("w")->win_x, 100010.0f);
  // A move by 0 leaves the unset marker as it was, so y still counts as unset.
  EXPECT_FLOAT_EQ(Window("w")->win_y, kCompositeUnset);
  // Without both w and h the size stays.
  EXPECT_FLOAT_EQ(Window("v")->win_x, 5);
  EXPECT_FLOAT_EQ(Window("v")->win_y, 6);
  // MoveWindow(5, 6, 300) gave a width but no height, so the 300 is dropped.
  EXPECT_FLOAT_EQ(Window("v")->win_width, 0);
  // The later MoveWindow with all four values replaces the 120 by 80 that ResizeWindow stored.
  EXPECT_FLOAT_EQ(Window("r")->win_width, 30);
  EXPECT_FLOAT_EQ(Window("r")->win_height, 40);
  TaggedValue status;
  Arguments none;
  Call(Window("w"), "GetWindowStatus", none, status);
  EXPECT_EQ(status.value.u, 0u);
  EXPECT_EQ(status.Type(), g_scriptContext->GetObjectClass("WinStatus"));
  status.Clearance();
}

TEST_F(CompositeNativesTest, AMinimisedOpenWindowIsOpenAndIconizedButNeverGrabsTheKeyboard) {
  ASSERT_EQ(host.Compile("object w: Composite {}"), 0);
  DrawingComposite* w = Window();
  // Sizes and positions are in inches: 192 by 96 pixels, placed at 48, 48.
  w->win_width = 2;
  w->win_height = 1;
  w->win_x = 0.5f;
  w->win_y = 0.5f;
  w->OpenWindow(nullptr, 0);
  ASSERT_NE(w->window, nullptr);
  ASSERT_NE(w->window->WindowID(), nullptr);
  // The mask leaves the other status bits free to be set or not.
  EXPECT_EQ(composite_natives::WindowStatusBits(w) & kWinStatusOpen, kWinStatusOpen);
  TaggedValue result;
  Arguments none;
  Call(w, "IconizeWindow", none, result);
  // Every status bit the composite keeps, the keyboard grab's place too.
  w->status |= kCompositeFocusTaken | kCompositeGrabKept;
  const unsigned long bits = composite_natives::WindowStatusBits(w);
  EXPECT_EQ(bits & (kWinStatusOpen | kWinStatusIconized), kWinStatusOpen | kWinStatusIconized);
  EXPECT_EQ(bits & (kWinStatusGrabKeyboard | kWinStatusFullscreen), 0u);
  // The two flags were set by hand, so they are taken off again before the window is restored.
  w->status &= ~(kCompositeFocusTaken | kCompositeGrabKept);
  Call(w, "RestoreWindow", none, result);
  EXPECT_EQ(composite_natives::WindowStatusBits(w) & kWinStatusIconized, 0u);
  // The window's own moves go through its window object.
  XYWH before{};
  w->window->Rect(&before);
  Arguments by;
  by.Number("x", 0.25f);
  Call(w, "MoveWindowR", by, result);
  XYWH after{};
  w->window->Rect(&after);
  EXPECT_FLOAT_EQ(after.x, before.x + 0.25f);
  Call(w, "CloseWindow", none, result);
  EXPECT_EQ(composite_natives::WindowStatusBits(w) & kWinStatusOpen, 0u);
}

TEST_F(CompositeNativesTest, AScriptChangingTheWindowAttributesMovesAndResizesTheOpenWindow) {
  ASSERT_EQ(host.Compile("object w: Composite {}"
                         " func run(): Int { w.win_x = w.win_x + 0.25; w.win_width = w.win_width + 0.5; return 1; }"),
            0);
  DrawingComposite* w = Window();
  w->win_width = 2;
  w->win_height = 1;
  w->win_x = 0.5f;
  w->win_y = 0.5f;
  w->OpenWindow(nullptr, 0);
  ASSERT_NE(w->window, nullptr);
  XYWH before{};
  // Reads the window object rather than win_x and win_width, which would change by the assignment
  // alone even if the window stayed put.
  w->window->Rect(&before);
  ASSERT_EQ(host.RunInt(), 1);
  XYWH after{};
  w->window->Rect(&after);
  EXPECT_GT(after.x, before.x);
  EXPECT_GT(after.w, before.w);
  EXPECT_FLOAT_EQ(after.h, before.h);
}

TEST_F(CompositeNativesTest, AddAccScriptTakesOnlyCtrlAndOneCharacter) {
  // Each script adds a different power of ten, so the total tells which ones ran: 1 is the first
  // alone, 11 would mean that ALT+S ran too.
  ASSERT_EQ(host.Compile("object w: Composite {} hits : Int = 0;"
                         " func run(): Int { w.AddAccScript(\"ctrl+s\", { hits = hits + 1; });"
                         " w.AddAccScript(\"ALT+S\", { hits = hits + 10; });"
                         " w.AddAccScript(\"CTRL+\", { hits = hits + 100; });"
                         " w.AddAccScript(\"CTRL\", { hits = hits + 1000; }); return 1; }"
                         " func count(): Int { return hits; }"),
            0);
  ASSERT_EQ(host.RunInt(), 1);
  DrawingComposite* w = Window();
  ASSERT_NE(w->accelerators, nullptr);
  // Both letter cases are looked up, so an entry stored under either one would be noticed.
  EXPECT_EQ(w->FindAccelerator('S', kAccelAlt), nullptr);
  EXPECT_EQ(w->FindAccelerator('s', kAccelAlt), nullptr);
  EXPECT_NE(w->FindAccelerator('s', kAccelCtrl), nullptr);
  EXPECT_TRUE(w->RunAccelerator('s', kAccelCtrl));
  EXPECT_EQ(host.RunInt("count"), 1);
  // The entry is deleted twice, in spellings other than the one it was added with. One of the
  // calls finds nothing to delete, and the script must still run on to return 3.
  ASSERT_EQ(host.Compile("func drop(): Int { w.DeleteAcc(\"CTRL+S\"); w.DeleteAcc(\"Ctrl+s\"); return 3; }"), 0);
  ASSERT_EQ(host.RunInt("drop"), 3);
  EXPECT_EQ(w->FindAccelerator('s', kAccelCtrl), nullptr);
}

TEST_F(CompositeNativesTest, AnAcceleratorAddedInCapitalsRunsOnTheKeyTheKeyboardDelivers) {
  ASSERT_EQ(host.Compile("object w: Composite {} hits : Int = 0;"
                         " func run(): Int { w.AddAccScript(\"CTRL+S\", { hits = hits + 1; });"
                         " w.AddAccScript(\"ctrl+d\", { hits = hits + 10; }); return 1; }"
                         " func count(): Int { return hits; }"),
            0);
  ASSERT_EQ(host.RunInt(), 1);
  DrawingComposite* w = Window();
  EXPECT_TRUE(w->RunAccelerator('s', kAccelCtrl));
  EXPECT_TRUE(w->RunAccelerator('d', kAccelCtrl));
  // 11 is 1 + 10: each of the two scripts ran exactly once.
  EXPECT_EQ(host.RunInt("count"), 11);
}

TEST_F(CompositeNativesTest, MessageBoxWithoutAnyTextAnswersMinusOneAndADialogueWithoutATypeSix) {
  ASSERT_EQ(host.Compile("object w: Composite {}"), 0);
  TaggedValue result;
  Arguments none;
  Call(Window(), "MessageBox", none, result);
  EXPECT_EQ(result.value.i, -1);
  result.Clearance();
  Call(Window(), "CreateDialog", none, result);
  EXPECT_EQ(result.value.u, 6u);
  EXPECT_EQ(result.Type(), g_scriptContext->GetObjectClass("CloseReason"));
  result.Clearance();
  Arguments noFile;
  // A title alone is not enough; with no file named, the answer is the same as for CreateDialog
  // without a type.
  noFile.Text("title", "t");
  Call(Window(), "LoadDialog", noFile, result);
  EXPECT_EQ(result.value.u, 6u);
  result.Clearance();
}

TEST_F(CompositeNativesTest, MessageBoxPutsTheEscapedSupplementsInPlaceOfPercentSOnlyFromTheFirstOn) {
  ASSERT_EQ(host.Compile("object w: Composite {}"), 0);
  // With this variable set the box is answered with its value, here 1, and its text can be read
  // from the standard error stream.
  setenv("WYM_DIALOG_ANSWER", "1", 1);
  struct Case {
    const char* supp1;
    const char* supp2;
    const char* shown;
  };
  // Supplements are data: their markup characters are escaped.
  for (const Case c : {Case{"X", "Y", "a X b Y %d"}, Case{nullptr, "Y", "a %s b %s %d"},
                       Case{"<b>&", "%s", "a &lt;b&gt;&amp; b %s %d"}}) {
    Arguments args;
    args.Text("message", "a %s b %s %d").Text("caption", "c");
    // A null supp1 is left unbound. In that case even the given supp2 is not used, and both %s
    // stay in the text.
    if (c.supp1) args.Text("supp1", c.supp1);
    args.Text("supp2", c.supp2);
    TaggedValue result;
    ::testing::internal::CaptureStderr();
    Call(Window(), "MessageBox", args, result);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // Searches for the text because the output may hold more than the message. In the third case
    // the %s that came in with supp2 stays as it is and is not filled again.
    EXPECT_NE(printed.find(c.shown), std::string::npos) << printed;
    EXPECT_EQ(result.value.i, 1);
    result.Clearance();
  }
  // The environment belongs to the whole process, so later tests would otherwise get this answer
  // too.
  unsetenv("WYM_DIALOG_ANSWER");
}

}  // namespace
