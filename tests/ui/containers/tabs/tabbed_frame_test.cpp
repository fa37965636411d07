// Tabbed frames: a tab a page named by the page, the first page shown and
// the others hidden, switching by a tab's click, titles renaming their tab,
// pages added and taken out, the tab list and the page area on each side,
// and the sink space of thick pages and of a tab sample.
#include "engine/ui/containers/tabs/tabbed_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/containers/tabs/tab_list.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/buttons/drawing_button.h"
#include "tests/ui/containers/tabs/tabs_test.h"

namespace {

using frame_scalars::Unit;

// Null names stand for pages without a name: their tabs are numbered from 1 in the order of the
// pages. The choice of page is kept in several places that must agree: active_page, the tab list's
// current_tab and the hidden bits of the pages. CurSelection gives the page, not its tab.
TEST_F(TabsTest, UnnamedPagesGetNumberedTabsAndOnlyTheFirstIsShown) {
  TabbedFrame* tabs = NewTabbed(0, {nullptr, nullptr, nullptr});
  EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"tab1", "tab2", "tab3"}));
  const std::vector<NamedDrawingObject*> pages = Pages(tabs);
  EXPECT_EQ(tabs->active_page, pages[0]);
  EXPECT_FALSE(pages[0]->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(pages[1]->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(pages[2]->draw_style & kDrawStyleHidden);
  EXPECT_EQ(tabs->tab_list->current_tab, tabs->tab_list->tab_pairs[0].button);
  EXPECT_EQ(tabs->CurSelection(), pages[0]);
}

TEST_F(TabsTest, TabsAreNamedByTitleThenNameAndByNameWithPopHint) {
  TabbedFrame* plain = NewTabbed(0, {"first", "second"});
  FrameOf(Pages(plain)[1])->SetTitle("Second page");
  // RebuildTabs reads the titles again. The first page was given no title, so its tab falls back
  // to the page's name.
  plain->RebuildTabs(nullptr, false);
  EXPECT_EQ(Texts(plain), (std::vector<std::string>{"first", "Second page"}));

  // With kTabsPopHint the title does not replace the text. It goes to the tab's info instead, so
  // the second tab still reads "second" and tells "Second page" only as its hint.
  TabbedFrame* hinted = NewTabbed(kTabsPopHint, {"first", "second"});
  FrameOf(Pages(hinted)[1])->SetTitle("Second page");
  hinted->RebuildTabs(nullptr, false);
  EXPECT_EQ(Texts(hinted), (std::vector<std::string>{"first", "second"}));
  auto* hint = ButtonOf(hinted->tab_list->tab_pairs[1].button);
  ASSERT_TRUE(hint && hint->info);
  EXPECT_STREQ(hint->info, "Second page");
  EXPECT_TRUE(hint->draw_style & kDrawStylePopHint);
}

TEST_F(TabsTest, TabsTakeTheShapeOfTheirSideAndTheLookOfTheStyle) {
  const struct {
    unsigned long style;
    uint16_t shape;
    unsigned long textBits;
  } cases[] = {
      {0, kButtonShapeTopTag, 0},
      {kTabsAtBottom, kButtonShapeBottomTag, 0},
      {kTabsAtLeft, kButtonShapeLeftTag, kButtonTextTop},
      {kTabsAtRight, kButtonShapeRightTag, kButtonTextBottom},
  };
  for (const auto& c : cases) {
    TabbedFrame* tabs = NewTabbed(c.style, {"one"});
    auto* tab = dynamic_cast<TabTextButton*>(tabs->tab_list->tab_pairs[0].button);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->shape, c.shape);
    // Both direction bits are masked together: a top or bottom tab fails if it has either one, and
    // a left tab fails if it also carries the right tab's bit.
    EXPECT_EQ(tab->style & (kButtonTextTop | kButtonTextBottom), c.textBits);
    EXPECT_TRUE(tab->style & kButtonToggle);
    EXPECT_NE(tab->text.font_weight, 900);
    EXPECT_STREQ(tab->IndexName(), Pages(tabs)[0]->IndexName());
  }
  TabbedFrame* bold = NewTabbed(kTabsBoldText, {"one"});
  EXPECT_EQ(dynamic_cast<TabTextButton*>(bold->tab_list->tab_pairs[0].button)->text.font_weight, 900);
  // Hiding the text decides the class of the button when the tab is made: it is then a
  // TabIconButton.
  TabbedFrame* icons = NewTabbed(kTabsHideText, {"one"});
  EXPECT_NE(dynamic_cast<TabIconButton*>(icons->tab_list->tab_pairs[0].button), nullptr);
}

TEST_F(TabsTest, ATitleChangeRenamesItsTabWithoutRebuildingTheTabs) {
  TabbedFrame* tabs = NewTabbed(0, {"one", "two"});
  // This is a copy, while "after" below refers to the live list. Comparing the button pointers of
  // the two shows that the same buttons are still there, where equal texts alone would not tell a
  // rename from a rebuild.
  const std::vector<TabPair> before = tabs->tab_list->tab_pairs;
  Frame* second = FrameOf(Pages(tabs)[1]);
  second->SetTitle("Renamed");
  // The address of the member tells the frame which attribute changed. This notice alone renames
  // the tab; RebuildTabs is not called here.
  second->WhenAttributeChanged(&second->title);
  const std::vector<TabPair>& after = tabs->tab_list->tab_pairs;
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].button, before[i].button);
  EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"one", "Renamed"}));
}

TEST_F(TabsTest, AClickedTabShowsItsPageAndTheSamePageAgainDoesNothing) {
  TabbedFrame* tabs = NewTabbed(0, {"one", "two", "three"});
  const std::vector<NamedDrawingObject*> pages = Pages(tabs);
  NamedDrawingObject* third = tabs->tab_list->tab_pairs[2].button;
  // The notice a toggle button sends when it goes down stands in for the click. From there the tab
  // list sets its current tab and the frame swaps the pages.
  tabs->tab_list->ActionNotify(third, kNotifyToggleActivated, nullptr);
  EXPECT_EQ(tabs->active_page, pages[2]);
  EXPECT_EQ(tabs->tab_list->current_tab, third);
  EXPECT_TRUE(pages[0]->draw_style & kDrawStyleHidden);
  EXPECT_FALSE(pages[2]->draw_style & kDrawStyleHidden);
  for (const TabPair& pair : tabs->tab_list->tab_pairs)
    EXPECT_EQ(ButtonOf(pair.button)->level, pair.button == third ? 1.0f : 0.0f);
  // The page shown, and the current tab chosen again.
  EXPECT_FALSE(tabs->SwitchToPage(pages[2], true));
  // A click on a toggle that is already down would let it up, so the level is cleared by hand to
  // imitate that. ActivateTab returns false because no page changes, but it must still put the
  // level back to 1, or the shown page would have no pressed tab.
  ButtonOf(third)->level = 0;
  EXPECT_FALSE(tabs->tab_list->ActivateTab(third, false, false));
  EXPECT_EQ(ButtonOf(third)->level, 1.0f);
  EXPECT_EQ(tabs->active_page, pages[2]);
}

TEST_F(TabsTest, AnAddedPageGetsATabAndIsShownARemovedOneLosesIt) {
  TabbedFrame* tabs = NewTabbed(0, {"one", "two"});
  Frame* added = NewPage(tabs, "added");
  // The notice is sent by hand once the page is initialized. It makes the tab and also switches to
  // the new page, so the page shown before is hidden.
  tabs->WhenChildAdded(added, 0);
  EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"one", "two", "added"}));
  EXPECT_EQ(tabs->active_page, added);
  EXPECT_EQ(tabs->tab_list->current_tab, tabs->tab_list->tab_pairs[2].button);
  EXPECT_TRUE(Pages(tabs)[0]->draw_style & kDrawStyleHidden);

  // With 0 as the last argument the tabs follow at once, without a call to RebuildTabs here. The
  // page taken out was the active one, so the first page takes its place.
  tabs->DeleteChild(added, 0, 0);
  EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(tabs->active_page, Pages(tabs)[0]);
}

TEST_F(TabsTest, APageFreedAtOnceLeavesNoTabPointingAtIt) {
  TabbedFrame* tabs = NewTabbed(0, {"one", "two"});
  NamedDrawingObject* first = Pages(tabs)[0];
  // With 1 as the last argument the page is freed inside the call, so "first" must not be used
  // afterwards. The tab outlives it until the next rebuild; its page, its index name and
  // active_page are all cleared so that none of them points at freed memory.
  tabs->DeleteChild(first, 0, 1);
  EXPECT_EQ(tabs->active_page, nullptr);
  EXPECT_EQ(tabs->tab_list->tab_pairs[0].page, nullptr);
  EXPECT_STREQ(tabs->tab_list->tab_pairs[0].button->IndexName(), nullptr);
  // Its tab chosen now switches to nothing.
  tabs->tab_list->ActionNotify(tabs->tab_list->tab_pairs[0].button, kNotifyToggleActivated, nullptr);
  EXPECT_EQ(tabs->active_page, nullptr);
  // The rebuild drops the tab without a page and, as no page is active, shows the first one left.
  tabs->RebuildTabs(nullptr, false);
  EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"two"}));
  EXPECT_EQ(tabs->active_page, Pages(tabs)[0]);
}

TEST_F(TabsTest, AChildTakenOutOfThePagesGetsNoTabAndIsLeftAlone) {
  TabbedFrame* tabs = NewTabbed(0, {"one", "aside", "three"});
  // The pointer is fetched first because Pages skips children with kDrawStyleNonClient, the very
  // bit SetChildAsPage sets in the next step.
  NamedDrawingObject* aside = Pages(tabs)[1];
  tabs->SetChildAsPage("aside", false);
  EXPECT_TRUE(aside->draw_style & kDrawStyleNonClient);
  tabs->RebuildTabs(nullptr, false);
  EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"one", "three"}));
  // The child is shown although it is not the active page. Laying out the frame hides the pages
  // that are not active, but it must leave this child's visibility as it was set.
  aside->Show(0);
  tabs->ConfigureChildren(nullptr);
  EXPECT_FALSE(aside->draw_style & kDrawStyleHidden);
  tabs->SetChildAsPage("aside", true);
  tabs->RebuildTabs(nullptr, false);
  EXPECT_EQ(Texts(tabs), (std::vector<std::string>{"one", "aside", "three"}));
}

// The tab list along each side and the page beside it, s pixels over it.
TEST_F(TabsTest, TheTabListLiesAlongItsSideAndThePageFillsTheRest) {
  const float u = Unit();
  const struct {
    unsigned long side;
    const char* name;
  } sides[] = {{0, "top"}, {kTabsAtTop, "top"}, {kTabsAtBottom, "bottom"}, {kTabsAtLeft, "left"}, {kTabsAtRight, "right"}};
  for (const auto& c : sides) {
    TabbedFrame* tabs = NewTabbed(c.side, {"one", "two"});
    const WH client = tabs->ClientSize();
    const XY listAt = tabs->tab_list->PositionBeforeTransform();
    const WH list = tabs->tab_list->SizeBeforeTransform();
    const XY pageAt = Pages(tabs)[0]->PositionBeforeTransform();
    const WH page = Pages(tabs)[0]->SizeBeforeTransform();
    // The page and the list overlap by this much, so the expected page is larger than the room
    // beside the list. Say the client is 300 wide, the list at the left 50 and s is 2: the page
    // starts at 48 and is 252 wide.
    const float s = tabs->SinkSpace(nullptr);
    SCOPED_TRACE(c.name);
    if (c.side & (kTabsAtLeft | kTabsAtRight)) {
      EXPECT_NEAR(list.h, client.h, u / 8);
      EXPECT_NEAR(page.w, client.w - (list.w - s), u / 8);
      EXPECT_NEAR(pageAt.y, 0, u / 8);
      EXPECT_NEAR(listAt.y, 0, u / 8);
      EXPECT_NEAR(pageAt.x, c.side & kTabsAtLeft ? list.w - s : 0, u / 8);
      EXPECT_NEAR(listAt.x, c.side & kTabsAtLeft ? 0 : client.w - list.w - s, u / 8);
    } else {
      EXPECT_NEAR(list.w, client.w, u / 8);
      EXPECT_NEAR(page.h, client.h - (list.h - s), u / 8);
      EXPECT_NEAR(pageAt.x, 0, u / 8);
      EXPECT_NEAR(listAt.x, 0, u / 8);
      EXPECT_NEAR(pageAt.y, c.side & kTabsAtBottom ? 0 : list.h - s, u / 8);
      EXPECT_NEAR(listAt.y, c.side & kTabsAtBottom ? client.h - list.h : 0, u / 8);
    }
    // The current tab reaches across the whole list; the other stands
    // back by the grow space (or the sink space on the far side).
    NamedDrawingObject* current = tabs->tab_list->current_tab;
    NamedDrawingObject* other = tabs->tab_list->tab_pairs[1].button;
    // At the left and right the tabs run downwards, so the list's thickness is its width, and the
    // tabs' lengths are their heights. The checks below swap the two axes by this flag.
    const bool column = c.side & (kTabsAtLeft | kTabsAtRight);
    const float across = column ? list.w : list.h;
    const WH cs = current->SizeBeforeTransform();
    EXPECT_NEAR(column ? cs.w : cs.h, across, u / 8);
    const XY oa = other->PositionBeforeTransform();
    const bool far = c.side & (kTabsAtBottom | kTabsAtRight);
    EXPECT_NEAR(column ? oa.x : oa.y, far ? s : 1 * u, u / 8);
    const WH natural = current->DefaSize();
    // Along the row the current tab is longer than its natural size by the expand space at both
    // ends, 2 pixels each, which makes the 4.
    EXPECT_NEAR(column ? cs.h : cs.w, (column ? natural.h : natural.w) + 4 * u, u / 8);
  }
}

TEST_F(TabsTest, AThickPageOverlapsTheTabsByThreePixels) {
  TabbedFrame* tabs = NewTabbed(kTabsAtLeft, {"one", "two"});
  Frame* page = FrameOf(Pages(tabs)[0]);
  // The border alone sets the overlap, and it is 3 pixels, not the full 10 of the border.
  // SinkSpace answers at once, but the page moves only when ConfigureChildren lays the frame out
  // again.
  page->border_style = kBorderThick;
  page->border_width = 10 * Unit();
  EXPECT_NEAR(tabs->SinkSpace(page), 3 * Unit(), Unit() / 8);
  tabs->ConfigureChildren(nullptr);
  const float listWidth = tabs->tab_list->SizeBeforeTransform().w;
  EXPECT_NEAR(page->PositionBeforeTransform().x, listWidth - 3 * Unit(), Unit() / 8);
  // An explicit sink space wins over the page's border.
  tabs->sink_space = PixelCode(5);
  EXPECT_NEAR(tabs->SinkSpace(page), 5 * Unit(), Unit() / 8);
}

TEST_F(TabsTest, AButtonSampleTakesNoExpandOrGrowAndNoSink) {
  // The kind of sample decides the spaces: the text button sample of the layout tests brings
  // expand 2 and grow 1, this plain button none.
  auto* sample = Make<NamedDrawingObject>("Button", "sample", root_);
  ASSERT_NE(sample, nullptr);
  TabbedFrame* tabs = NewTabbed(0, {"one", "two"}, sample);
  EXPECT_EQ(tabs->expand_space, 0.0f);
  EXPECT_EQ(tabs->grow_space, 0.0f);
  EXPECT_EQ(tabs->SinkSpace(nullptr), 0.0f);
  // The sample is only a pattern. It is hidden itself, so the copies must have the hidden and
  // non-client bits cleared, and each takes its page's name and becomes a toggle whatever the
  // sample was.
  EXPECT_TRUE(sample->draw_style & kDrawStyleHidden);
  ASSERT_EQ(tabs->tab_list->tab_pairs.size(), 2u);
  NamedDrawingObject* copy = tabs->tab_list->tab_pairs[1].button;
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, sample);
  EXPECT_STREQ(copy->Name(), "two");
  EXPECT_FALSE(copy->draw_style & (kDrawStyleHidden | kDrawStyleNonClient));
  EXPECT_TRUE(ButtonOf(copy)->style & kButtonToggle);
}

}  // namespace
