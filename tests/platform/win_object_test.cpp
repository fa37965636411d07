#include "engine/platform/win_object.h"

#include <gtest/gtest.h>

#include "engine/platform/drawing_composite.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "tests/platform/drawable_fixture.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// A window that records the sizes it is given.
class SizedWindow : public WinObject {
 public:
  using WinObject::WinObject;
  void SetGeometric(float w, float h) override { geometric.push_back(XY{w, h}); }
  std::vector<XY> geometric;
};

class WinObjectTest : public DrawableTest {
 protected:
  void TearDown() override { TreeNode::Free(application); }
  MessageEvent Move(int px, int py) {
    WinMessage m;
    m.message = kWmMouseMove;
    m.lParam = (py << 16) | px;
    return MessageEvent(m);
  }

  RecordingDrawable* application = MakeComposite("application", nullptr);
  SizedWindow* window = new SizedWindow("window", application);
};

TEST_F(WinObjectTest, IsATopLevelWindowOfTheScriptClass) {
  EXPECT_EQ(window->ObjTag(), 0x9001ul);
  EXPECT_EQ(window->classID, winObjectClass->ClassID());
  EXPECT_TRUE(window->draw_style & kDrawStyleTopLevel);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->ClientWindow(), window);
}

TEST_F(WinObjectTest, ResizeKeepsWhatIsZeroOrLess) {
  window->width = 3;
  window->height = 2;
  window->Resize(0, 5);
  EXPECT_EQ(window->GetSize(), (WH{3, 5}));
  window->Resize(0, 0);
  window->Resize(-1, -2);
  EXPECT_EQ(window->GetSize(), (WH{3, 5}));
  window->Resize(4, -1);
  EXPECT_EQ(window->GetSize(), (WH{4, 5}));
  ASSERT_EQ(window->geometric.size(), 2u);
}

TEST_F(WinObjectTest, SizeConfigureFillsUnusableSizesAndAnswersWhetherTheSizeChanged) {
  window->width = 4;
  window->height = 100000.0f;
  EXPECT_TRUE(window->SizeConfigure(6, 3, 0));
  EXPECT_EQ(window->GetSize(), (WH{4, 3}));
  EXPECT_FALSE(window->SizeConfigure(4, 3, 1));
  EXPECT_EQ(window->geometric.size(), 1u);
  EXPECT_TRUE(window->SizeConfigure(5, 0, 1));
  EXPECT_EQ(window->GetSize(), (WH{5, 3}));
  for (float unusable : {100000.0f, 0.0f, -1.0f, 200000.0f, 600000.0f, 115000.0f, 120000.0f})
    EXPECT_TRUE(IsUnusableWindowSize(unusable)) << unusable;
  for (float usable : {0.5f, 110000.0f, 120001.0f, 600001.0f}) EXPECT_FALSE(IsUnusableWindowSize(usable)) << usable;
}

// The application model's focus window is the window the pointer is in;
// the model's presses go to it, and so to the composite it shows.
class FocusWindowTest : public WinObjectTest {
 protected:
  void SetUp() override {
    context.appModel = model;
    window->Move(1, 1);
    window->width = 1;
    window->height = 1;
    window->SetOwner(application);
  }
  void TearDown() override {
    context.appModel = nullptr;
    TreeNode::Free(model);
    WinObjectTest::TearDown();
  }
  void PointerAt(WinObject* target, int px, int py) {
    MessageEvent e = Move(px, py);
    EXPECT_EQ(target->WhenEvent(target, e.EventCode(), &e), 0);
  }

  DrawingComposite* model = new DrawingComposite(compositeClass->ClassID(), "model");
};

TEST_F(FocusWindowTest, ThePointerInsideAWindowMakesItTheModelsFocusWindow) {
  // One inch from (1, 1): the left and top edges are inside, the right and
  // bottom edges outside.
  const struct {
    int x, y;
    bool inside;
  } moves[] = {{96, 96, true},    {191, 191, true}, {192, 100, false},
               {100, 192, false}, {150, 150, true}, {95, 100, false}};
  for (const auto& move : moves) {
    PointerAt(window, move.x, move.y);
    EXPECT_EQ(model->GetFocusWindow(), move.inside ? window : nullptr) << move.x << ", " << move.y;
  }
}

TEST_F(FocusWindowTest, TheModelsPressGoesToItsFocusWindowsComposite) {
  auto* main = new SizedWindow("main", nullptr);
  model->window = main;
  application->handlers["OnLButtonPress"] = 0;
  PointerAt(window, 100, 100);
  WinMessage m;
  m.message = kWmLButtonDown;
  MessageEvent press(m);
  model->WhenEvent(main, press.EventCode(), &press);
  EXPECT_THAT(application->CalledHandlers(), ElementsAre("OnLButtonPress"));
  model->window = nullptr;
  TreeNode::Free(main);
}

TEST_F(FocusWindowTest, AFreedWindowIsNoLongerTheFocusWindow) {
  PointerAt(window, 100, 100);
  ASSERT_EQ(model->GetFocusWindow(), window);
  window->Remove();
  TreeNode::Free(window);
  EXPECT_EQ(model->GetFocusWindow(), nullptr);
  window = new SizedWindow("window", application);
}

TEST_F(FocusWindowTest, TheModelsOwnWindowIsNeverItsFocusWindow) {
  auto* own = new SizedWindow("own", application);
  own->width = 2;
  own->height = 2;
  model->window = own;
  PointerAt(own, 10, 10);
  EXPECT_EQ(model->GetFocusWindow(), nullptr) << "its events would come back to it";
  model->window = nullptr;
}

TEST_F(WinObjectTest, APressRaisesTheWindowAndReachesTheOwner) {
  auto* front = new SizedWindow("front", application);
  window->SetOwner(application);
  application->handlers["OnLButtonPress"] = 0;
  WinMessage m;
  m.message = kWmLButtonDown;
  MessageEvent press(m);
  ASSERT_NE(application->LastChild(), window);
  window->WhenEvent(window, press.EventCode(), &press);
  EXPECT_EQ(application->LastChild(), window);
  EXPECT_THAT(application->CalledHandlers(), ElementsAre("OnLButtonPress"));
  window->ClearOwner();
  EXPECT_EQ(window->WhenEvent(window, press.EventCode(), &press), 0);
  EXPECT_EQ(application->firstChild, front);
}

// The main window reports the pointer at (3, 2).
class MainWindow : public WinObject {
 public:
  using WinObject::WinObject;
  void GetPointerPosition(float* px, float* py) override {
    *px = 3;
    *py = 2;
  }
};

TEST_F(WinObjectTest, PointerPositionIsRelativeToTheWindowInTheMainWindow) {
  auto* main = new MainWindow("main", application);
  context.mainWindow = main;
  window->Move(1, 1);
  float px = 0, py = 0;
  window->GetPointerPosition(&px, &py);
  EXPECT_EQ(px, 2.0f);
  EXPECT_EQ(py, 1.0f);
  EXPECT_EQ(window->WindowID(), nullptr);
  context.mainWindow = nullptr;
}

}  // namespace
