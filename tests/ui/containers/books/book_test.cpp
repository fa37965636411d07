// Books: chapter numbering and where each page comes from (the book
// folder, a chapter folder, a page list), the chapter tabs, the slide
// show's clicks and keys, and pages, chapters and books that are missing
// or damaged.
#include "engine/ui/containers/books/book.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/books/chapter.h"
#include "engine/ui/ui_module.h"
#include "tests/platform/stub_event.h"
#include "tests/support/compile_body.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/class_surface.h"

namespace {

// A button release of the left (1) or the right (2) button.
class ButtonRelease : public testing_support::StubEvent {
 public:
  explicit ButtonRelease(int which) : StubEvent(kEventButtonRelease), which_(which) {}
  int Button() override { return which_; }

 private:
  int which_;
};

constexpr EngineModule kBookTestModules[] = {kDrawingModule, kUiModule};

class BookTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kBookTestModules); }
  void SetUp() override {
    context_.workingPath = folder_.Path();
    Write("_index.yobj",
          "object index : Object { object one : Chapter { description = \"Spring\"; };"
          " object two : Chapter { pages = 4; }; };");
    for (int i = 1; i <= 3; ++i) Page("one/p" + std::to_string(i) + ".yobj", "one-" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) Page("two/p" + std::to_string(i) + ".yobj", "two-" + std::to_string(i));
    Page("p12.yobj", "book-12");
  }
  void TearDown() override { TreeNode::Free(root_); }

  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(folder_ / name).parent_path());
    std::ofstream(folder_ / name) << text << "\n";
  }
  void Page(const std::string& name, const std::string& title) {
    Write(name, "object page : Frame { title = \"" + title + "\"; };");
  }
  Book* Make(const std::string& members) {
    const std::string body = "object book : Book { width = 200p; height = 150p; path = \"" + folder_.Path() + "\"; " +
                             members + " }";
    if (CompileBodyInto(root_, body, text_) != 0) return nullptr;
    return dynamic_cast<Book*>(NamedObjectOf(root_->MyChild("book")));
  }
  // The title of the page the book shows; empty for none.
  static std::string Shown(Book* book) {
    const char* title = book->currentPage ? book->currentPage->GetText() : nullptr;
    return title ? title : "";
  }
  std::vector<Chapter*> Chapters(Book* book) {
    std::vector<Chapter*> found;
    for (const char* name : {"one", "two"})
      if (Chapter* chapter = book->ChapterNamed(name)) found.push_back(chapter);
    return found;
  }

  TempFolder folder_;
  AppContext context_;
  NamedObject* root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
  std::string text_;
};

TEST_F(BookTest, TheClassesAreRegisteredAsScriptsSeeThem) {
  using testing_support::BaseName;
  using testing_support::OwnFields;
  EXPECT_EQ(BaseName("Book"), "Frame");
  EXPECT_EQ(BaseName("Chapter"), "Object");
  EXPECT_EQ(testing_support::SetMembers("BookStyle"), (testing_support::MemberList{{"SlideShow", 0}}));
  const testing_support::FieldList chapter = OwnFields("Chapter");
  ASSERT_EQ(chapter.size(), 4u);
  EXPECT_EQ(chapter[0].first, "description");
  EXPECT_EQ(chapter[3], (std::pair<std::string, std::string>{"page_list", "MapDictionary"}));
  std::vector<std::string> names;
  for (const auto& field : OwnFields("Book")) names.push_back(field.first);
  EXPECT_EQ(names, (std::vector<std::string>{"style", "path", "current_page", "last_page", "page_holder", "tab_list",
                                             "transition"}));
}

TEST_F(BookTest, ChaptersOfThreeAndFourPagesCoverOneToSeven) {
  // A transition file of a chapter folder is no page of it.
  Page("one/t1.yobj", "not a page");
  Book* book = Make("");
  ASSERT_NE(book, nullptr);
  const std::vector<Chapter*> chapters = Chapters(book);
  ASSERT_EQ(chapters.size(), 2u);
  EXPECT_EQ(chapters[0]->start_page, 1);
  EXPECT_EQ(chapters[0]->pages, 3);
  EXPECT_EQ(chapters[1]->start_page, 4);
  EXPECT_EQ(chapters[1]->pages, 4);
  EXPECT_EQ(book->current_page, 1);
  EXPECT_EQ(Shown(book), "one-1");
  const struct {
    int page;
    const char* shown;
    const char* chapter;
  } turns[] = {{5, "two-2", "two"}, {3, "one-3", "one"}, {7, "two-4", "two"}, {12, "book-12", "two"}};
  for (const auto& turn : turns) {
    book->TurnToPage(turn.page, true);
    EXPECT_EQ(book->current_page, turn.page);
    EXPECT_EQ(Shown(book), turn.shown) << turn.page;
    ASSERT_NE(book->currentChapter, nullptr);
    EXPECT_STREQ(book->currentChapter->Name(), turn.chapter) << turn.page;
  }
  // One page at a time: the old pages went.
  int pages = 0;
  for (TreeNode* node : ChildrenOf(book))
    if (DrawableOf(node)) ++pages;
  EXPECT_EQ(pages, 1);
}

TEST_F(BookTest, ABookLevelFileOrAPageListComesBeforeTheChapterFolder) {
  Page("p5.yobj", "book-5");
  Page("cover.yobj", "cover");
  Write("_index.yobj",
        "object index : Object { object one : Chapter { pages = 3; }; object two : Chapter { pages = 4; };"
        " object page_list : MapDictionary { object \"cover.yobj\" : MapNode {}; }; };");
  Book* book = Make("");
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(Shown(book), "cover");
  book->TurnToPage(5, true);
  EXPECT_EQ(Shown(book), "book-5");
  book->TurnToChapter("one");
  EXPECT_EQ(book->current_page, 1);
  book->TurnToChapter("two");
  EXPECT_EQ(book->current_page, 4);
  EXPECT_EQ(Shown(book), "two-1");
}

TEST_F(BookTest, TheTabListShowsATabPerChapterWithItsDescription) {
  ASSERT_EQ(CompileBodyInto(root_,
                            "object tabs : Frame { object one : Label {}; object two : Label {};"
                            " object other : Label {}; }",
                            text_),
            0);
  Book* book = Make("tab_list = tabs;");
  ASSERT_NE(book, nullptr);
  auto tab = [&](const char* name) { return DrawableOf(NamedObjectOf(root_->MyChild("tabs"))->MyChild(name)); };
  ASSERT_EQ(book->tab_list, DrawableOf(root_->MyChild("tabs")));
  EXPECT_STREQ(tab("one")->GetText(), "Spring");
  EXPECT_STREQ(tab("two")->GetText(), "two");
  EXPECT_FALSE(tab("one")->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(tab("other")->draw_style & kDrawStyleHidden);
  // A deleted tab list is forgotten.
  root_->DeleteChild(book->tab_list, 0, 1);
  EXPECT_EQ(book->tab_list, nullptr);
  book->TurnToPage(5, true);
  EXPECT_EQ(Shown(book), "two-2");
}

TEST_F(BookTest, SlideShowKeysAndClicksTurnThePages) {
  Book* book = Make("style = (SlideShow); last_page = 7;");
  ASSERT_NE(book, nullptr);
  for (unsigned key : {unsigned('1'), unsigned('2')}) EXPECT_TRUE(book->WhenKey(key, nullptr));
  EXPECT_EQ(book->typedNumber, 12);
  book->WhenKey(kKeyEnter, nullptr);
  EXPECT_EQ(book->current_page, 12);
  EXPECT_EQ(Shown(book), "book-12");
  EXPECT_EQ(book->typedNumber, -1);
  const struct {
    unsigned key;
    int page;
  } steps[] = {{kKeyHome, 1}, {kKeyEnter, 2}, {kKeySpace, 3}, {kKeyDown, 4}, {kKeyPgDn, 5}, {kKeyRight, 6},
               {kKeyLeft, 5}, {kKeyUp, 4},   {kKeyPgUp, 3},  {kKeyEnd, 7}};
  for (const auto& step : steps) {
    book->WhenKey(step.key, nullptr);
    EXPECT_EQ(book->current_page, step.page) << step.key;
  }
  // A key that turns nothing forgets the digits typed.
  book->WhenKey('3', nullptr);
  book->WhenKey('x', nullptr);
  EXPECT_EQ(book->typedNumber, -1);
  // Past the last page nothing is there to show.
  book->WhenKey(kKeyRight, nullptr);
  EXPECT_EQ(book->current_page, 7);
  book->WhenKey(kKeyHome, nullptr);
  ButtonRelease left(1);
  book->WhenEvent(nullptr, kEventButtonRelease, &left);
  EXPECT_EQ(book->current_page, 2);
  ButtonRelease right(2);
  book->WhenEvent(nullptr, kEventButtonRelease, &right);
  EXPECT_EQ(book->current_page, 1);
  book->WhenKey(kKeyRight, nullptr);
  book->style |= kBookNoRightBack;
  book->WhenEvent(nullptr, kEventButtonRelease, &right);
  EXPECT_EQ(book->current_page, 2);
}

TEST_F(BookTest, WithoutSlideShowKeysAreTheFramesOwn) {
  Book* book = Make("");
  ASSERT_NE(book, nullptr);
  book->WhenKey('5', nullptr);
  book->WhenKey(kKeyEnter, nullptr);
  EXPECT_EQ(book->current_page, 1);
  EXPECT_EQ(book->typedNumber, -1);
}

TEST_F(BookTest, ADamagedPageShowsAnEmptyPageAndKeepsTheOthers) {
  Write("two/p2.yobj", "object page : Frame { title = ;");
  Book* book = Make("");
  ASSERT_NE(book, nullptr);
  book->TurnToPage(5, true);
  EXPECT_EQ(book->current_page, 5);
  EXPECT_EQ(book->currentPage, nullptr);
  book->TurnToPage(6, true);
  EXPECT_EQ(Shown(book), "two-3");
  // Past the last page nothing is promised: the book stays where it is.
  book->TurnToPage(13, true);
  EXPECT_EQ(book->current_page, 6);
  EXPECT_EQ(Shown(book), "two-3");
}

TEST_F(BookTest, AMissingChapterFolderOrIndexLeavesTheRestReadable) {
  std::filesystem::remove_all(folder_ / "one");
  Book* book = Make("");
  ASSERT_NE(book, nullptr);
  const std::vector<Chapter*> chapters = Chapters(book);
  ASSERT_EQ(chapters.size(), 2u);
  EXPECT_EQ(chapters[0]->pages, 0);
  EXPECT_EQ(chapters[1]->start_page, 1);
  EXPECT_EQ(Shown(book), "two-1");
  Write("_index.yobj", "object index : Object { object one : Chapter {");
  book->LoadBook(folder_.Path().c_str(), 12, true);
  EXPECT_EQ(book->ChapterNamed("two"), nullptr);
  EXPECT_EQ(Shown(book), "book-12");
}

TEST_F(BookTest, AMissingBookShowsAnEmptyPage) {
  Book* book = Make("");
  ASSERT_NE(book, nullptr);
  ASSERT_NE(book->currentPage, nullptr);
  book->LoadBook((folder_ / "nowhere").c_str(), 1, true);
  EXPECT_EQ(book->currentPage, nullptr);
  EXPECT_EQ(book->ChapterNamed("one"), nullptr);
}

TEST_F(BookTest, PageCountsFromScriptsAreBounded) {
  Write("_index.yobj",
        "object index : Object { object one : Chapter { pages = 2000000000; }; object two : Chapter { pages = -5; }; };");
  Book* book = Make("");
  ASSERT_NE(book, nullptr);
  const std::vector<Chapter*> chapters = Chapters(book);
  ASSERT_EQ(chapters.size(), 2u);
  EXPECT_EQ(chapters[0]->pages, 1000000);
  EXPECT_EQ(chapters[1]->start_page, 1000000);
  EXPECT_EQ(chapters[1]->pages, 4);
}

}  // namespace
