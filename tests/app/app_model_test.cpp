// The application object: start-up, loading, the main loop with its private
// messages, quitting and the display check, on the headless display.
#include "engine/app/app_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/os/headless_display.h"
#include "engine/os/window.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_os_object.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"
#include "tests/support/temp_folder.h"

namespace {

// Records the passes of the loop and the button events that reach it.
class RecordingApp : public AppModel {
 public:
  using AppModel::AppModel;
  void HandleEmergency() override {
    log.push_back("pass");
    if (quitInPass) QuitApp(0);
    AppModel::HandleEmergency();
  }
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override {
    if (code == kEventButtonPress) log.push_back("press");
    if (code == kEventButtonRelease) log.push_back("release");
    return AppModel::WhenEvent(window, code, event);
  }
  bool LoadApplication(const char* path, unsigned short how) override {
    const bool loaded = AppModel::LoadApplication(path, how);
    std::this_thread::sleep_for(loadTakes);
    return loaded;
  }
  std::vector<std::string> log;
  bool quitInPass = false;
  // A slow start: loading takes at least this long.
  std::chrono::milliseconds loadTakes{0};
};

class AppModelTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("WYM_HEADLESS", "1", 1);
    setenv("WYM_WORKDIR", folder.Path().c_str(), 1);
    unsetenv("WYM_DIALOG_ANSWER");
    app = new RecordingApp("WYM");
  }
  void TearDown() override {
    unsetenv("WYM_WORKDIR");
    unsetenv("WYM_DIALOG_ANSWER");
  }

  // Writes an application file into the test's folder.
  std::string Write(const char* name, const char* text) {
    const std::string path = folder / name;
    std::ofstream(path) << text;
    return path;
  }
  // Start-up without the loop: the display, then the first load.
  bool Load(const char* path) {
    app->AppInitialize(path);
    app->OpenDisplay();
    return app->LoadApplication(path, 4);
  }
  os::HeadlessDisplay& Display() { return *static_cast<os::HeadlessDisplay*>(context.display); }
  bool Quitting() const { return context.StateFlags & kStateQuit; }
  bool WindowClosed() const { return !app->Window() || !app->Window()->WindowID(); }
  // A point inside the main window, on the screen.
  os::IPoint InsideWindow() const {
    const os::IPoint origin = app->Window()->WindowID()->ScreenOrigin();
    return os::IPoint{origin.x + 20, origin.y + 20};
  }

  TempFolder folder;
  AppContext context;
  RecordingApp* app = nullptr;  // the context frees it
};

TEST_F(AppModelTest, InitializeTakesTheFileWithoutBlanksAndQuotesAndFillsTheFolders) {
  app->AppInitialize("   \"/apps/my demo.yobj\"");
  EXPECT_EQ(app->appFile, "/apps/my demo.yobj");
  EXPECT_EQ(context.appModel, app);
  EXPECT_EQ(context.StateFlags & kStateStartUp, 0u);
  EXPECT_EQ(context.systemPath, folder.Path());
  EXPECT_EQ(context.workingPath, "/apps");
}

TEST_F(AppModelTest, ColourDepthCodesGiveTheirBits) {
  const int bits[] = {0, 4, 8, 16, 24, 32, 0, 0};
  for (int16_t code = 0; code < 8; ++code) EXPECT_EQ(ColorDepthBits(code), bits[code]) << code;
}

TEST_F(AppModelTest, AMissingFileShowsTheFailureFrameAndQuits) {
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  const std::string missing = folder / "absent.yobj";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Load(missing.c_str()));
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("The specified file \"" + missing + "\" is not found or it is not a ScriptY file."),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Please verify the file name and start the application again."), std::string::npos);
  EXPECT_TRUE(app->loadFailed);
  EXPECT_TRUE(app->state & kDrawStateLoadFailed);
  EXPECT_TRUE(Quitting());
  EXPECT_TRUE(WindowClosed()) << "a quit application opens no window";
}

TEST_F(AppModelTest, ALoadedApplicationGetsItsWindowAndItsNameFromTheFile) {
  const std::string path = Write("demo.old.yobj", "object Demo { count : Int = 1; };");
  EXPECT_TRUE(Load(path.c_str()));
  ASSERT_NE(app->Window(), nullptr);
  EXPECT_EQ(context.mainWindow, app->Window());
  EXPECT_EQ(context.appName, "demo");
  const char *folderOfIndex = nullptr, *internet = nullptr, *web = nullptr;
  context.GetFileIndexContent(app->fileIndex, folderOfIndex, internet, web);
  EXPECT_STREQ(folderOfIndex, folder.Path().c_str());
  // The file's object is the application object itself.
  EXPECT_STREQ(app->Name(), "Demo");
  EXPECT_FALSE(Quitting());
}

TEST_F(AppModelTest, TheLoopRunsTheEnterBlocksUntilTheScriptQuits) {
  const std::string path = Write("quits.yobj", "object Demo { n : Int = 0; enter { n = 5; Quit(); n = 6; } };");
  ASSERT_TRUE(Load(path.c_str()));
  app->DispatchEvents();
  EXPECT_TRUE(Quitting());
  EXPECT_EQ(context.postedQuitCode, 0);
  // Quit closed the window and returned into the script, which ended there.
  TaggedValue n;
  ASSERT_TRUE(app->GetAttributeValue("n", n));
  EXPECT_EQ(n.value.i, 5);
  EXPECT_TRUE(WindowClosed());
  EXPECT_EQ(context.mainWindow, nullptr);
}

TEST_F(AppModelTest, QuitApplicationClosesTheWindowSetsTheFlagAndReturns) {
  const std::string path = Write("open.yobj", "object Demo { };");
  ASSERT_TRUE(Load(path.c_str()));
  ASSERT_NE(app->Window(), nullptr);
  QuitApplication(app);
  EXPECT_TRUE(WindowClosed());
  EXPECT_TRUE(Quitting());
  EXPECT_EQ(context.postedQuitCode, 0);
  QuitApp(1);
  QuitApplication(app);
  EXPECT_EQ(context.postedQuitCode, 1) << "an error report's code stays";
}

TEST_F(AppModelTest, AQuitDuringThePassEndsTheLoopWithoutWaitingForAMessage) {
  const std::string path = Write("idle.yobj", "object Demo { };");
  ASSERT_TRUE(Load(path.c_str()));
  app->quitInPass = true;
  // Should the loop wait, a quit posted late ends the wait and the time shows it.
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    Display().Loop().PostQuit(7);
  });
  const auto start = std::chrono::steady_clock::now();
  app->DispatchEvents();
  const auto waited = std::chrono::steady_clock::now() - start;
  late.join();
  EXPECT_LT(waited, std::chrono::seconds(2));
  EXPECT_EQ(app->log, std::vector<std::string>{"pass"});
  EXPECT_EQ(context.postedQuitCode, 0);
}

std::vector<std::string>* g_log = nullptr;
void LogSlot(void* name) { g_log->push_back(static_cast<const char*>(name)); }

TEST_F(AppModelTest, AClickAfterATimerMessageIsHandledOnTheNextPass) {
  const std::string path = Write("idle.yobj", "object Demo { };");
  ASSERT_TRUE(Load(path.c_str()));
  // The pointer is on the window and the window has the focus already, so
  // that the click below brings nothing before its press.
  ASSERT_FALSE(WindowClosed());
  const os::IPoint inside = InsideWindow();
  Display().InjectButton(inside, os::kButtonLeft, true);
  Display().InjectButton(inside, os::kButtonLeft, false);
  for (os::Event e; Display().Loop().Peek(e);) Display().Loop().Dispatch(e);
  app->log.clear();
  g_log = &app->log;
  static char first[] = "timer 5", second[] = "timer 6";
  SetGlobalTimeOut(1, LogSlot, 5, first);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  SetGlobalTimeOut(1, LogSlot, 6, second);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Display().Loop().Wait(0);  // both time-out messages are queued now
  Display().InjectButton(inside, os::kButtonRight, true);
  Display().InjectButton(inside, os::kButtonRight, false);
  Display().Loop().PostQuit(0);
  app->DispatchEvents();
  g_log = nullptr;
  std::vector<std::string> order;
  for (const std::string& entry : app->log)
    if (entry != "pass") order.push_back(entry);
  EXPECT_EQ(order, (std::vector<std::string>{"timer 5", "press", "timer 6", "release"}));
  // The press came on the pass right after the first time-out.
  const auto timer = std::find(app->log.begin(), app->log.end(), "timer 5");
  ASSERT_NE(timer, app->log.end());
  EXPECT_EQ(*(timer + 1), "pass");
}

TEST_F(AppModelTest, DisplayUnmatchAnswersActOnlyAfterTheUserConfirms) {
  // The application object itself takes the file, and with it the handler.
  const std::string path = Write(
      "display.yobj", "object App : AnyObject { answer : Int = 0; func OnDisplayUnmatch(): Int { return answer; } };");
  ASSERT_TRUE(Load(path.c_str()));
  struct Case {
    int answer;
    const char* choice;  // WYM_DIALOG_ANSWER: 0 change, 1 ignore, 2 quit
    bool asks;
    bool quits;
  } cases[] = {
      {0, "2", false, false},  // don't care
      {1, "0", false, true},   // quit if no match
      {2, "1", true, false},   // nearest match: asked first, ignored
      {2, "2", true, true},    // nearest match: asked first, the user quits
      {3, "2", true, true},    // confirm
  };
  for (const Case& c : cases) {
    context.StateFlags &= ~kStateQuit;
    TaggedValue answer(KernelTag(kKernelInt), ZeroValue());
    answer.value.i = c.answer;
    ASSERT_TRUE(app->SetAttributeValue("answer", answer));
    setenv("WYM_DIALOG_ANSWER", c.choice, 1);
    testing::internal::CaptureStderr();
    // 16-bit colour on the 32-bit headless screen.
    app->CheckDisplayMode(0, 0, 3);
    const std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown.find("Your current display setting dose not match the application's requirement: , High Color "
                         "(16 bit). Do you want to change the display setting?") != std::string::npos,
              c.asks)
        << c.answer << ": " << shown;
    EXPECT_EQ(Quitting(), c.quits) << c.answer;
  }
  // The screen's own size and depth are no wish at all.
  context.StateFlags &= ~kStateQuit;
  testing::internal::CaptureStderr();
  app->CheckDisplayMode(Display().ScreenWidth(), Display().ScreenHeight(), 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(AppModelTest, AnotherWindowMarkedForItIsDeletedOnceClosedAndTheApplicationGoesOn) {
  const std::string path = Write("windows.yobj", "object Demo { };");
  ASSERT_TRUE(Load(path.c_str()));
  auto* marked = new DrawingComposite("marked", app);
  marked->win_style |= kCompositeStyleDeleteOnClose;
  auto* kept = new DrawingComposite("kept", app);
  for (DrawingComposite* window : {marked, kept}) {
    window->OpenWindow(nullptr, 1);
    window->CloseWindow();
  }
  app->HandleEmergency();
  EXPECT_EQ(app->MyChild("marked"), nullptr);
  EXPECT_EQ(app->MyChild("kept"), kept);
  EXPECT_FALSE(Quitting()) << "only the main window's closing quits";
}

// A drawable that counts the redraws asked of it; a world view with `world`.
class CountedDrawable : public NamedDrawingObject {
 public:
  CountedDrawable(const char* name, NamedObject* parent, int& redraws, bool world = false)
      : NamedDrawingObject(0, name, parent), redraws_(redraws), world_(world) {}
  unsigned long ObjTag2() override { return world_ ? kKindWorldView : NamedDrawingObject::ObjTag2(); }
  void Erase(XYWH*, bool, const os::Region*, const os::Region*) override { ++redraws_; }

 private:
  int& redraws_;
  bool world_;
};

// The window object of the file stands for the application's window: worlds
// that several handlers change in it are drawn once, when the pass
// flushes. Its flat drawables, and a window beside it, are redrawn at once.
TEST_F(AppModelTest, WorldsOfTheLoadedWindowAreDrawnOnceWhenThePassFlushes) {
  const std::string path = Write("shown.yobj", "object Shown : Composite { };");
  ASSERT_TRUE(Load(path.c_str()));
  auto* shown = dynamic_cast<DrawingComposite*>(app->MyChild("Shown"));
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->GetViewHolder(), shown) << "the loaded object is a window of its own";
  int redraws = 0;
  auto* panel = new CountedDrawable("panel", shown, redraws);
  auto* left = new CountedDrawable("left", panel, redraws, true);
  auto* right = new CountedDrawable("right", panel, redraws, true);
  context.RequestUpdate(left, os::Region(os::IRect{0, 0, 10, 10}));
  context.RequestUpdate(right, os::Region(os::IRect{20, 0, 30, 10}));
  EXPECT_EQ(redraws, 0) << "nothing is drawn before the flush";
  EXPECT_EQ(context.pendingUpdateRoot, panel);
  context.UpdateApplication();
  EXPECT_EQ(redraws, 1);

  auto* flat = new CountedDrawable("flat", panel, redraws);
  context.RequestUpdate(flat, os::Region(os::IRect{0, 0, 5, 5}));
  EXPECT_EQ(redraws, 2) << "a flat drawable is drawn at once";
  auto* other = new DrawingComposite("other", app);
  auto* world = new CountedDrawable("world", new CountedDrawable("sheet", other, redraws), redraws, true);
  context.RequestUpdate(world, os::Region(os::IRect{0, 0, 5, 5}));
  EXPECT_EQ(redraws, 3) << "another window's request is drawn at once";
  EXPECT_EQ(context.pendingUpdateRoot, nullptr);
}

// The redraws counted when a time-out of the loop ran; it ends the loop.
int* g_redraws = nullptr;
int g_redrawsSeen = -1;
void NoteRedrawsAndQuit(void*) {
  g_redrawsSeen = *g_redraws;
  QuitApp(0);
}

// A change that no timer and no message of the window system follows, say
// of a key handler, still shows: the loop flushes before it waits, and
// before it ends.
TEST_F(AppModelTest, TheLoopDrawsWhatThePassChangedBeforeItWaitsAndBeforeItEnds) {
  const std::string path = Write("own.yobj", "object Demo { };");
  ASSERT_TRUE(Load(path.c_str()));
  int redraws = 0;
  auto* field = new CountedDrawable("field", app, redraws);
  g_redraws = &redraws;
  context.RequestUpdate(field, os::Region(os::IRect{0, 0, 10, 10}));
  SetGlobalTimeOut(30, NoteRedrawsAndQuit, 5, nullptr);
  app->DispatchEvents();
  EXPECT_EQ(g_redrawsSeen, 1) << "drawn while the loop waited";

  context.StateFlags &= ~kStateQuit;
  app->quitInPass = true;
  context.RequestUpdate(field, os::Region(os::IRect{0, 0, 10, 10}));
  app->DispatchEvents();
  EXPECT_EQ(redraws, 2) << "drawn when a quit ended the pass";
  g_redraws = nullptr;
}

TEST_F(AppModelTest, WithoutAFileTheAboutFrameAsksForOneAndQuits) {
  testing::internal::CaptureStderr();
  app->AppInitialize("   ");
  app->OpenDisplay();
  EXPECT_TRUE(app->LoadApplication(nullptr, 4));
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Please start WYM from a ScriptY file (*.yobj, *.ycls, *.yexe, or *.ybin)."), std::string::npos);
  EXPECT_TRUE(Quitting());
  EXPECT_FALSE(app->loadFailed);
  EXPECT_TRUE(app->fileRequested) << "the player ends such a run with its usage status";
}

TEST_F(AppModelTest, TheRunTimeLimitCountsFromTheEndOfLoading) {
  const std::string path = Write("idle.yobj", "object Demo { };");
  app->runTimeLimitMs = 200;
  app->loadTakes = std::chrono::milliseconds(600);
  app->AppInitialize(path.c_str());
  app->StartApplication();
  EXPECT_TRUE(app->TimedOut());
  EXPECT_FALSE(app->log.empty()) << "the loop ran after the long load, until the limit ended it";
  EXPECT_FALSE(app->fileRequested);
}

}  // namespace
