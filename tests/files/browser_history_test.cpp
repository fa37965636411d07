// The content browser's history and favourites as a browser drives them: a
// page loaded enters the history (with the page's title), Back and Forward
// load the neighbours without entering them again and switch the buttons,
// Refresh reloads, Bookmark keeps the page shown among the favourites of
// the browser's key; items are read as paths only, after their last comma.
#include "engine/files/browser_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"

namespace {

// Plays the browser's part for the history: it records the loaded paths and the button states, and
// a test sets title, names and home page directly. Its LoadPage pushes every path, including those
// loaded by Back, Forward and Refresh, so it is up to BrowserHistory to keep these from becoming
// new entries.
class FakePages : public BrowserPages {
 public:
  NamedObject* MemoOwner() override { return nullptr; }
  std::string BrowserName() override { return name; }
  std::string RegistryKey() override { return registry; }
  bool HasSampleView() override { return sampleView; }
  std::string PageTitle() override { return title; }
  std::string PageName() override { return title.empty() ? frameName : title; }
  std::string HomePath() override { return home; }
  // The page shown is the one loaded last; before the first load the path is empty.
  std::string SamplePath() override { return loaded.empty() ? "" : loaded.back(); }
  void LoadPage(const std::string& path) override {
    loaded.push_back(path);
    if (history) history->Push(path);
  }
  void EnableBackButton(bool enabled) override { back = enabled; }
  void EnableForwardButton(bool enabled) override { forward = enabled; }

  BrowserHistory* history = nullptr;
  std::string name = "browser", registry, title, frameName, home = "home.yobj";
  bool sampleView = true, back = false, forward = false;
  std::vector<std::string> loaded;
};

class BrowserHistoryTest : public testing::Test {
 protected:
  void SetUp() override { pages_.history = &history_; }
  // Loads a page as a followed link would: it enters the history.
  void Follow(const std::string& path, const std::string& title = "") {
    // The title has to be set first, because the push happens inside LoadPage and the entry takes
    // the page's title.
    pages_.title = title;
    pages_.LoadPage(path);
  }
  std::vector<std::string> Favourites() {
    std::vector<std::string> items;
    // The memo may be null. Its items are copied into strings before it is released, so the result
    // does not depend on it.
    VHistoryMemo* memo = history_.RequestFavourites();
    if (!memo) return items;
    for (const char* item = memo->FirstItem(); item; item = memo->NextItem()) items.emplace_back(item);
    ReleaseHistoryMemo(memo, nullptr);
    return items;
  }

  AppContext context_;
  FakePages pages_;
  // Declared after pages_, which it is bound to when it is made; SetUp adds the pointer back.
  // context_ stands before both, so it is made first and destroyed last.
  BrowserHistory history_{pages_};
};

TEST(HistoryItems, ThePathIsTheTextAfterTheLastComma) {
  struct Case {
    const char* item;
    std::optional<std::string> path;
  } const cases[] = {
      {"My Page,/content/page.yobj", "/content/page.yobj"},
      {"/content/page.yobj", "/content/page.yobj"},
      {"A, B, and C,/content/abc.yobj", "/content/abc.yobj"},
      {"Title,pages/local.yobj", "pages/local.yobj"},
      {"Title,", std::nullopt},
      {"Title,../../etc/passwd", std::nullopt},
      {"Title,/content/../../secret", std::nullopt},
      {"", std::nullopt},
  };
  // Splitting at the last comma lets a title hold commas of its own: "A, B, and
  // C,/content/abc.yobj" gives "/content/abc.yobj". An item without a comma is a path as a whole.
  // An empty path, or one that climbs out with "..", gives no value.
  for (const Case& c : cases) EXPECT_EQ(HistoryItemPath(c.item), c.path) << c.item;
  EXPECT_EQ(HistoryItemText("My Page", "/p.yobj"), "My Page,/p.yobj");
  // Without a title no comma is written, so the item reads back as the bare path.
  EXPECT_EQ(HistoryItemText("", "/p.yobj"), "/p.yobj");
}

TEST_F(BrowserHistoryTest, BackAndForwardLoadTheNeighboursAndSwitchTheButtons) {
  Follow("/content/one.yobj", "My Page");
  EXPECT_FALSE(pages_.back);
  EXPECT_FALSE(pages_.forward);
  Follow("/content/two.yobj");
  Follow("/content/three.yobj");
  EXPECT_TRUE(pages_.back);
  EXPECT_FALSE(pages_.forward);

  // Each row names the call, the path it must load, or null for none, and the buttons afterwards.
  // The walk starts at three, goes back to two and one, stays at one, goes forward to two, reloads
  // it and ends at three.
  struct Step {
    void (BrowserHistory::*move)();
    const char* loaded;
    bool back, forward;
  } const steps[] = {
      {&BrowserHistory::Back, "/content/two.yobj", true, true},
      {&BrowserHistory::Back, "/content/one.yobj", false, true},
      {&BrowserHistory::Back, nullptr, false, true},
      {&BrowserHistory::Forward, "/content/two.yobj", true, true},
      {&BrowserHistory::Refresh, "/content/two.yobj", true, true},
      {&BrowserHistory::Forward, "/content/three.yobj", true, false},
  };
  for (const Step& step : steps) {
    // The count is compared as well as the path: after Refresh the last path is the same as
    // before, so only the count shows that the page was loaded again.
    const size_t before = pages_.loaded.size();
    (history_.*step.move)();
    if (step.loaded) {
      ASSERT_EQ(pages_.loaded.size(), before + 1);
      EXPECT_EQ(pages_.loaded.back(), step.loaded);
    } else {
      EXPECT_EQ(pages_.loaded.size(), before) << "nothing lies before the oldest page";
    }
    EXPECT_EQ(pages_.back, step.back) << (step.loaded ? step.loaded : "none");
    EXPECT_EQ(pages_.forward, step.forward) << (step.loaded ? step.loaded : "none");
  }
  // A page followed after going back drops the pages after it.
  history_.Back();
  // The history stands at two, so four takes the place of three and the next Back returns to two.
  Follow("/content/four.yobj");
  EXPECT_FALSE(pages_.forward);
  history_.Back();
  EXPECT_EQ(pages_.loaded.back(), "/content/two.yobj");
}

TEST_F(BrowserHistoryTest, HomeEntersTheHistoryAndNoSampleViewDoesNothing) {
  history_.Home();
  ASSERT_EQ(pages_.loaded.size(), 1u);
  EXPECT_EQ(pages_.loaded.back(), "home.yobj");
  // Without a sample view even Home and Refresh, which have a page to load, must leave the count
  // at 1.
  pages_.sampleView = false;
  history_.Home();
  history_.Back();
  history_.Refresh();
  EXPECT_EQ(pages_.loaded.size(), 1u);
}

TEST_F(BrowserHistoryTest, BookmarksKeepTheNewestPageUnderTheBrowsersKey) {
  pages_.registry = "guide";
  // Favourites are stored under the registry key, so whatever is already there is cleared before
  // the newest-first order is checked.
  history_.ClearBookmark();
  Follow("/content/one.yobj", "First");
  Follow("/content/two.yobj", "Second, with a comma");
  history_.Bookmark();
  // With neither a title nor a frame name the page is bookmarked by its path alone.
  pages_.title.clear();
  pages_.frameName = "";
  Follow("/content/three.yobj");
  history_.Bookmark();
  EXPECT_EQ(Favourites(), (std::vector<std::string>{"/content/three.yobj", "Second, with a comma,/content/two.yobj"}));
  history_.ClearBookmark();
  EXPECT_TRUE(Favourites().empty());
  history_.ClearHistory();
  // Nothing is left to go back to, so the count stays at the three pages followed.
  history_.Back();
  EXPECT_EQ(pages_.loaded.size(), 3u);
}

TEST_F(BrowserHistoryTest, ABookmarkAfterBackKeepsThePageShownWithItsTitle) {
  pages_.registry = "guide_back";
  history_.ClearBookmark();
  Follow("/content/one.yobj", "First");
  Follow("/content/two.yobj", "Second");
  // The fake has one title for all pages, so the title of the first page is put back by hand
  // before Back shows it.
  pages_.title = "First";
  history_.Back();
  history_.Bookmark();
  EXPECT_EQ(Favourites(), (std::vector<std::string>{"First,/content/one.yobj"}));
  history_.ClearBookmark();
  history_.ClearHistory();
}

TEST_F(BrowserHistoryTest, ADamagedItemLoadsNothing) {
  VHistoryMemo* memo = history_.RequestHistory();
  ASSERT_NE(memo, nullptr);
  // Pushed straight into the memo, past the code that builds items. The good item comes second and
  // is the newest, so Back aims at the damaged one, finds no path in it and loads nothing.
  memo->PushItem("Evil,../../../etc/passwd");
  memo->PushItem("/content/fine.yobj");
  ReleaseHistoryMemo(memo, nullptr);
  history_.Back();
  EXPECT_TRUE(pages_.loaded.empty());
}

}  // namespace
