// Screen updates of the application context: requests of the application's
// window are joined into one redraw; others are redrawn at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/named_drawing_object.h"

namespace {

using os::IRect;

// One logged Erase. The box comes from the limit region and stays empty when no limit was passed;
// withRect tells whether the caller gave a rectangle, which is how the redraw of a top-level
// window differs.
struct Redraw {
  std::string object;
  IRect box;
  bool withRect;
};

// A drawable that logs the redraws asked of it.
class Logged : public NamedDrawingObject {
 public:
  // The tag is a parameter so that a test can turn the same class into a top-level window.
  Logged(const char* name, NamedObject* parent, std::vector<Redraw>& log, unsigned long tag = kTagDrawable)
      : NamedDrawingObject(0, name, parent), log_(log), tag_(tag) {}
  unsigned long ObjTag() override { return tag_; }
  void Erase(XYWH* rect, bool, const os::Region* limit, const os::Region*) override {
    log_.push_back({Name(), limit ? limit->Box() : IRect{}, rect != nullptr});
  }

 private:
  std::vector<Redraw>& log_;
  unsigned long tag_;
};

class ScreenUpdatesTest : public ::testing::Test {
 protected:
  void SetUp() override { context.appModel = model; }
  void TearDown() override {
    // The context lets go of the model before the tree is freed, so it is not left holding a
    // dangling pointer when it is destroyed after this.
    context.appModel = nullptr;
    TreeNode::Free(model);
  }

  // Declared before the context, so it is destroyed after it. The drawables keep a reference to
  // this vector.
  std::vector<Redraw> log;
  AppContext context;
  Logged* model = new Logged("model", nullptr, log);
  Logged* panel = new Logged("panel", model, log);
  Logged* left = new Logged("left", panel, log);
  Logged* right = new Logged("right", panel, log);
};

TEST_F(ScreenUpdatesTest, SiblingRequestsGiveOneRedrawOfTheirParent) {
  context.RequestUpdate(left, os::Region(IRect{0, 0, 10, 10}));
  // Both requests start at panel, the parent of left and right. The joined box runs from 0,0 to
  // 30,15 and so also spans the gap between x 10 and 20.
  context.RequestUpdate(right, os::Region(IRect{20, 5, 30, 15}));
  EXPECT_TRUE(log.empty()) << "nothing is drawn before the flush";
  context.UpdateApplication();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].object, "panel");
  EXPECT_EQ(log[0].box, (IRect{0, 0, 30, 15})) << "the union of both regions";
  context.UpdateApplication();
  EXPECT_EQ(log.size(), 1u) << "the batch was emptied";
}

TEST_F(ScreenUpdatesTest, TheBatchGrowsToTheCommonAncestor) {
  auto* deep = new Logged("deep", left, log);
  context.RequestUpdate(deep, os::Region(IRect{1, 1, 2, 2}));
  // A request is redrawn from the parent of the object that asked, hence left for deep. The steps
  // below move the root only upwards: left, panel, panel, model, model.
  EXPECT_EQ(context.pendingUpdateRoot, left);
  context.RequestUpdate(left, os::Region(IRect{1, 1, 2, 2}));
  EXPECT_EQ(context.pendingUpdateRoot, panel) << "an ancestor replaces the root";
  context.RequestUpdate(deep, os::Region(IRect{1, 1, 2, 2}));
  EXPECT_EQ(context.pendingUpdateRoot, panel) << "a descendant leaves it";
  context.RequestUpdate(panel, os::Region(IRect{1, 1, 2, 2}));
  EXPECT_EQ(context.pendingUpdateRoot, model);
  context.RequestUpdate(model, os::Region(IRect{1, 1, 2, 2}));
  EXPECT_EQ(context.pendingUpdateRoot, model) << "without a drawable above, the application object";
  // A null object is accepted and adds nothing. The six requests end in a single redraw, started
  // at the model.
  context.RequestUpdate(nullptr, std::nullopt);
  context.UpdateApplication();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(ScreenUpdatesTest, RequestsOfOtherWindowsAreRedrawnAtOnce) {
  auto* dialog = new Logged("dialog", model, log, kTagDrawable | kTagTopLevelWindow);
  auto* sheet = new Logged("sheet", dialog, log);
  auto* field = new Logged("field", sheet, log);
  // The search upwards from field meets dialog, a top-level window that is not the application's.
  // The redraw therefore starts at once from sheet, the parent of field, and bypasses the batch.
  context.RequestUpdate(field, os::Region(IRect{4, 4, 8, 8}));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].object, "sheet");
  EXPECT_EQ(context.pendingUpdateRoot, nullptr) << "the batch is untouched";
  // A top-level window redraws the region's box through its drawable child.
  context.RedrawArea(dialog, os::Region(IRect{4, 4, 8, 8}));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].object, "sheet");
  EXPECT_TRUE(log[1].withRect);
}

TEST_F(ScreenUpdatesTest, ATopLevelWindowErasesTheBoxThroughItsTopmostShownChild) {
  // Two worlds side by side that stepped in one pass: the box takes in both,
  // and an erase of the first would leave out what the second covers.
  auto* window = new Logged("window", model, log, kTagDrawable | kTagTopLevelWindow);
  new Logged("first", window, log);
  new Logged("second", window, log);
  auto* hidden = new Logged("hidden", window, log);
  // Hidden is the last child and would be on top, so without this flag it would be the one picked.
  // Skipping it leaves second, the last child that is shown.
  hidden->draw_style |= kDrawStyleHidden;
  context.RedrawArea(window, os::Region(IRect{0, 0, 200, 100}));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].object, "second");
  EXPECT_TRUE(log[0].withRect);
}

// A 3D world view whose model redraws its own area.
class WorldView : public Logged {
 public:
  using Logged::Logged;
  unsigned long ObjTag2() override { return kKindWorldView; }
  bool RedrawsOwnArea() override { return ownArea; }
  bool ownArea = true;
};

TEST_F(ScreenUpdatesTest, AWorldViewThatRedrawsItsOwnAreaStartsTheUpdate) {
  auto* view = new WorldView("view", left, log);
  context.RequestUpdate(view, os::Region(IRect{0, 0, 5, 5}));
  EXPECT_EQ(context.pendingUpdateRoot, view);
  // Empties the batch, so that the next request sets the root afresh and is not joined to the one
  // at view.
  context.UpdateApplication();
  view->ownArea = false;
  context.RequestUpdate(view, os::Region(IRect{0, 0, 5, 5}));
  // Without its own redraw the view is treated like other drawables, and its parent starts the
  // update.
  EXPECT_EQ(context.pendingUpdateRoot, left);
  context.UpdateApplication();
}

// A drawable whose timer handler asks for a redraw.
class Ticking : public Logged {
 public:
  using Logged::Logged;
  void WhenTimerEvent(unsigned int, void*) override {
    // Goes through the global context, which has to be the fixture's for the request to reach the
    // batch under test.
    g_appContext->RequestUpdate(this, os::Region(IRect{0, 0, 5, 5}));
  }
};

TEST_F(ScreenUpdatesTest, WhatTimerHandlersChangedIsDrawnWhenTheirDispatchEnds) {
  auto* clock = new Ticking("clock", panel, log);
  context.AddTimerEvent(0, clock, 1, nullptr, 0);
  // UpdateApplication is not called here: the end of the dispatch flushes the batch. The delay of
  // 0 makes the event due at once.
  context.timers.DispatchTimerEvent();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].object, "panel");
}

}  // namespace
