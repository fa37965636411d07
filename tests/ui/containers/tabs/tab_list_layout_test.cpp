// The tab list's layouts, with tabs copied from a sample of 40 x 20 pixels
// (expand space 2 and grow space 1 pixel, no sink): a plain row shrinks its
// tabs only when they do not fit, a scrolled row shows its arrows and a torn
// clip when it does not fit and scrolls tab by tab, stacked rows break on
// the width, stretch to fill it and bring the current row next to the page;
// and the torn edge drawn in grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "engine/platform/outline_curves.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/containers/tabs/tab_list.h"
#include "engine/ui/containers/tabs/tabbed_frame.h"
#include "tests/ui/containers/tabs/tabs_test.h"

namespace {

using frame_scalars::Unit;

float Width(NamedDrawingObject* tab) { return tab->SizeBeforeTransform().w; }
float Height(NamedDrawingObject* tab) { return tab->SizeBeforeTransform().h; }
float X(NamedDrawingObject* tab) { return tab->PositionBeforeTransform().x; }
float Y(NamedDrawingObject* tab) { return tab->PositionBeforeTransform().y; }

class TabLayout : public TabsTest {
 protected:
  // Tabs of 40 x 20 pixels in a frame of w x h pixels.
  TabbedFrame* Sampled(unsigned long style, std::initializer_list<const char*> names, float w, float h = 200) {
    return NewTabbed(style, names, NewSample(40, 20), w, h);
  }
  static NamedDrawingObject* Tab(TabbedFrame* tabs, size_t i) { return tabs->tab_list->tab_pairs[i].button; }
  float P(float n) { return n * Unit(); }
};

TEST_F(TabLayout, APlainRowShrinksItsTabsOnlyWhenTheyDoNotFit) {
  TabbedFrame* wide = Sampled(0, {"a", "b", "c", "d", "e"}, 300);
  EXPECT_NEAR(Width(Tab(wide, 0)), P(44), P(0.1f));
  EXPECT_NEAR(Height(Tab(wide, 0)), P(21), P(0.1f));
  EXPECT_NEAR(X(Tab(wide, 0)), 0, P(0.1f));
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_NEAR(Width(Tab(wide, i)), P(40), P(0.1f));
    EXPECT_NEAR(X(Tab(wide, i)), P(2 + 40 * float(i)), P(0.1f));
    EXPECT_NEAR(Y(Tab(wide, i)), P(1), P(0.1f));
  }
  EXPECT_NEAR(wide->tab_list->SizeBeforeTransform().h, P(21), P(0.1f));
  // 200 pixels of tabs in 150: each takes (150 - 2) / 5.
  TabbedFrame* narrow = Sampled(0, {"a", "b", "c", "d", "e"}, 150);
  for (size_t i = 1; i < 5; ++i) EXPECT_NEAR(Width(Tab(narrow, i)), P(148.0f / 5), P(0.1f));
  EXPECT_NEAR(Width(Tab(narrow, 0)), P(148.0f / 5 + 4), P(0.1f));
}

TEST_F(TabLayout, AScrolledRowThatDoesNotFitShowsItsArrowsAndATornClip) {
  TabbedFrame* tabs = Sampled(kTabsScrolled, {"a", "b", "c", "d", "e", "f"}, 120);
  TabList* list = tabs->tab_list;
  auto* back = DrawableOf(tabs->back);
  auto* forward = DrawableOf(tabs->forward);
  ASSERT_TRUE(back && forward);
  EXPECT_FALSE(back->draw_style & kDrawStyleHidden);
  EXPECT_FALSE(forward->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(back->draw_style & kDrawStyleNonClient);
  EXPECT_NEAR(Width(back), P(16), P(0.1f));
  // The arrows sit at the row's end: their widths plus 8 pixels of margin.
  EXPECT_NEAR(list->right_frame_margin, P(40), P(0.1f));
  EXPECT_NEAR(X(forward), P(120 - 16 - 4), P(0.1f));
  EXPECT_NEAR(X(back), P(120 - 32 - 5), P(0.1f));
  auto* clip = dynamic_cast<OutlineCurve*>(list->client_clip);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->PointNumber(), 7);
  EXPECT_EQ(clip->GetPoint(1).x, 1.0f);
  EXPECT_NEAR(clip->GetPoint(4).x, 1 - 0.4f * 21 / 120, 0.001f);
  // The forward arrow scrolls to the next tab and hides the one before.
  tabs->ActionNotify(tabs->forward, kNotifyPushActivated, nullptr);
  EXPECT_NEAR(list->start_xy.x, P(42), P(0.1f));
  EXPECT_TRUE(Tab(tabs, 0)->draw_style & kDrawStyleHidden);
  tabs->ActionNotify(tabs->back, kNotifyPushActivated, nullptr);
  EXPECT_NEAR(list->start_xy.x, 0, P(0.1f));
  EXPECT_FALSE(Tab(tabs, 0)->draw_style & kDrawStyleHidden);
  // Never further than the last tab's end plus the arrows' margin.
  list->start_xy.x = P(1000);
  list->ConfigureChildren(nullptr);
  EXPECT_NEAR(list->start_xy.x, P(2 + 6 * 40 - 120 + 40), P(0.1f));

  // Wide enough: the arrows go, the scroll start is 0 and the own clip goes.
  tabs->SizeConfigure(P(800), P(200), 1);
  EXPECT_TRUE(back->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(forward->draw_style & kDrawStyleHidden);
  EXPECT_EQ(list->start_xy.x, 0.0f);
  EXPECT_EQ(list->right_frame_margin, 0.0f);
  EXPECT_EQ(list->client_clip, nullptr);
}

TEST_F(TabLayout, AScrolledColumnPutsItsArrowsAtTheBottomAndTearsItsLowerEdge) {
  TabbedFrame* tabs = Sampled(kTabsScrolled | kTabsAtLeft, {"a", "b", "c", "d", "e", "f"}, 300, 60);
  TabList* list = tabs->tab_list;
  auto* back = DrawableOf(tabs->back);
  auto* forward = DrawableOf(tabs->forward);
  ASSERT_TRUE(back && forward);
  EXPECT_FALSE(forward->draw_style & kDrawStyleHidden);
  EXPECT_EQ(list->top_frame_margin, 0.0f);
  EXPECT_NEAR(list->bottom_frame_margin, P(40), P(0.1f));
  EXPECT_NEAR(Y(forward), P(60 - 16 - 4), P(0.1f));
  EXPECT_NEAR(Y(back), P(60 - 32 - 5), P(0.1f));
  auto* clip = dynamic_cast<OutlineCurve*>(list->client_clip);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->GetPoint(1).y, 1.0f);
  EXPECT_EQ(clip->GetPoint(0).x, 1.0f);
  // The current tab stands out by the grow space to the left.
  EXPECT_NEAR(Width(Tab(tabs, 0)), P(41), P(0.1f));
  EXPECT_NEAR(X(Tab(tabs, 1)), P(1), P(0.1f));
}

TEST_F(TabLayout, StackedRowsStretchToTheWidthAndTheCurrentRowLiesNextToThePage) {
  // One row: 202 pixels of row stretched into 298.
  TabbedFrame* one = Sampled(kTabsStacked, {"a", "b", "c", "d", "e"}, 300);
  const float stretched = 40.0f * 298 / 202;
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_NEAR(Width(Tab(one, i)), P(stretched), P(0.1f));
    EXPECT_NEAR(Y(Tab(one, i)), P(1), P(0.1f));
  }
  EXPECT_LE(X(Tab(one, 4)) + Width(Tab(one, 4)), P(298.1f));

  // 128 pixels of room: three tabs, then two. The current tab's row is the
  // lower one, next to the page.
  TabbedFrame* two = Sampled(kTabsStacked, {"a", "b", "c", "d", "e"}, 130);
  TabList* list = two->tab_list;
  ASSERT_EQ(list->current_tab, Tab(two, 0));
  EXPECT_NEAR(Y(Tab(two, 3)), 0, P(0.1f));
  EXPECT_NEAR(Y(Tab(two, 1)), P(20), P(0.1f));
  EXPECT_NEAR(Y(Tab(two, 0)), P(19), P(0.1f));
  EXPECT_NEAR(list->SizeBeforeTransform().h, P(40), P(0.1f));
  list->ActivateTab(Tab(two, 3), true, false);
  EXPECT_EQ(two->active_page, Pages(two)[3]);
  EXPECT_NEAR(Y(Tab(two, 1)), 0, P(0.1f));
  EXPECT_NEAR(Y(Tab(two, 4)), P(20), P(0.1f));
  EXPECT_NEAR(Y(Tab(two, 3)), P(19), P(0.1f));
  NamedDrawingObject* drawnLast = nullptr;
  for (TreeNode* node : ChildrenOf(list)) drawnLast = DrawableOf(node);
  EXPECT_EQ(drawnLast, Tab(two, 3));
}

TEST_F(TabLayout, StackedRowsAtTheBottomPutTheCurrentRowOnTop) {
  TabbedFrame* tabs = Sampled(kTabsStacked | kTabsAtBottom, {"a", "b", "c", "d", "e"}, 130);
  EXPECT_NEAR(Y(Tab(tabs, 0)), 0, P(0.1f));
  EXPECT_NEAR(Y(Tab(tabs, 1)), 0, P(0.1f));
  EXPECT_NEAR(Y(Tab(tabs, 3)), P(20), P(0.1f));
}

TEST_F(TabLayout, TheTornEdgeIsDrawnOnlyWhileTheRowDoesNotFit) {
  auto marked = [](TabbedFrame* tabs) {
    PaintSurface surface(400, 60);
    surface.Fill(kPaintWhite);
    XY at{0, 0};
    WH size = tabs->tab_list->SizeBeforeTransform();
    tabs->tab_list->DrawSelf(at, size);
    std::vector<std::tuple<int, int, os::Color32>> points;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 400; ++x)
        if (!(surface.At(x, y) == kPaintWhite)) points.emplace_back(x, y, surface.At(x, y));
    return points;
  };
  TabbedFrame* narrow = Sampled(kTabsScrolled, {"a", "b", "c", "d", "e", "f"}, 120);
  const auto torn = marked(narrow);
  ASSERT_GT(torn.size(), 15u);
  // From the top right of the client area (80 pixels wide) down the zigzag,
  // in the application's dark grey.
  int darkest = 255;
  for (auto [x, y, colour] : torn) {
    EXPECT_GE(x, 80 - 7) << x << ", " << y;
    EXPECT_LE(x, 82) << x << ", " << y;
    EXPECT_LE(y, 22) << x << ", " << y;
    darkest = std::min(darkest, int(colour.r));
    EXPECT_EQ(colour.r, colour.b);
  }
  EXPECT_LE(darkest, 160);
  EXPECT_GE(darkest, 102);

  TabbedFrame* wide = Sampled(kTabsScrolled, {"a", "b"}, 400);
  EXPECT_TRUE(marked(wide).empty());
}

}  // namespace
