// The content browser in a loaded application: stepping through the
// history switches the buttons, a followed link enters the history, a
// history menu item is read as a path after its last comma, pages from
// outside the application show as data, a content view takes a folder's
// listing once, and folders are listed by kind, by name list and for icon
// views; folders that vanish or that a script names badly list nothing.
#include "engine/files/file_browser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/animation/animation_module.h"
#include "engine/files/file_icon.h"
#include "engine/files/files_module.h"
#include "engine/files/icon_view.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/menus/generated_items.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                     kTextModule,    kAnimationModule, kFilesModule};

// Browser shows pages in a sample view and has the history buttons; Lister has a content view
// instead. Their handlers append to "heard", so a test reads both the number and the order of
// calls, as in "reset;reset;".
constexpr char kApp[] = R"(
object Browsers : Frame
{
object Browser : FileBrowser
{
  width = 400p;
  height = 300p;
  heard : String = "";
  object folders : IconView { width = 100p; height = 300p; show_style = (TreeView); };
  object sample : Frame { width = 300p; height = 300p; };
  object back : Frame { width = 10p; height = 10p; };
  object forw : Frame { width = 10p; height = 10p; };
  object menu : Frame { width = 10p; height = 10p; };
  dir_view = folders;
  sample_view = sample;
  back_button = back;
  forw_button = forw;
  history = menu;
  func OnSampleReset(path : String) { heard = heard + "reset;"; }
};
object Lister : FileBrowser
{
  width = 400p;
  height = 300p;
  heard : String = "";
  object folders : IconView { width = 100p; height = 300p; show_style = (TreeView); };
  object content : Frame { width = 300p; height = 300p; show_style = (TreeView, ShowLeaf); };
  dir_view = folders;
  content_view = content;
  func OnIconViewReset() { heard = heard + "icons;"; }
};
};
)";

// The enter block sets ran to True, which lets a test see whether a page's script was run or the
// page was just loaded.
constexpr char kPage[] = "object %s : Frame { ran : Bool = False; width = 20p; height = 20p; enter { ran = True; } };";

// Puts the name in place of the two characters "%s". Page("one") gives "object one : Frame ...",
// so the name Shown answers tells which page is loaded.
std::string Page(const char* name) {
  std::string text = kPage;
  text.replace(text.find("%s"), 2, name);
  return text;
}

class FileBrowserTest : public testing_support::AppTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kModules); }
  void SetUp() override {
    AppTest::SetUp();
    for (const char* name : {"one", "two", "three"}) Write(std::string("pages/") + name + ".yobj", Page(name));
    // The tree holds a case for each listing rule: a folder with a _start.yobj, one without but
    // with a sub folder, one whose name begins with an underscore, and a file beside the folders.
    Write("content/withstart/_start.yobj", Page("start"));
    Write("content/withstart/guide.txt", "guide");
    Write("content/plain/inner/note.txt", "note");
    Write("content/_work/note.txt", "note");
    Write("content/a.yobj", Page("a"));
    ASSERT_TRUE(Load(kApp));
    browsers_ = NamedObjectOf(app->MyChild("Browsers"));
    ASSERT_NE(browsers_, nullptr);
    browser_ = FileBrowserOf(NamedObjectOf(browsers_->MyChild("Browser")));
    ASSERT_NE(browser_, nullptr);
  }

  // The :: picks the function at file scope; without it this member would call itself without end.
  std::string Page(const char* name) { return ::Page(name); }
  std::string PagePath(const char* name) { return folder / (std::string("pages/") + name + ".yobj"); }
  NamedDrawingObject* Child(const char* name) { return DrawableOf(NamedObjectOf(browser_->MyChild(name))); }
  // Looks at the sample's first child alone and answers "-" when there is none, so a page that was
  // added behind the old one, instead of replacing it, would not be seen.
  std::string Shown() {
    NamedObject* page = NamedObjectOf(Child("sample")->firstChild);
    return page ? page->Name() : "-";
  }
  bool Enabled(const char* button) { return !(Child(button)->state & kDrawStateDisabled); }
  // A missing field gives "?" and a null string gives "", so a misspelt field name cannot pass for
  // an empty value. The text is copied before Clearance.
  std::string Text(NamedObject* object, const char* field) {
    TaggedValue value;
    if (!object->GetAttributeValue(field, value)) return "?";
    std::string text = value.value.s ? value.value.s : "";
    value.Clearance();
    return text;
  }
  // Names keep the order of the children and each ends in ";", so one comparison checks content
  // and order together. An empty holder gives "".
  static std::string Names(NamedObject* holder) {
    std::string names;
    for (TreeNode* n : ChildrenOf(holder))
      if (NamedObject* child = NamedObjectOf(n)) names += std::string(child->Name()) + ";";
    return names;
  }

  NamedObject* browsers_ = nullptr;
  FileBrowser* browser_ = nullptr;
};

TEST_F(FileBrowserTest, BackAtTheOldestPageDisablesBackAndForwardEnablesIt) {
  // The history becomes one, two, with two as the current page: something lies behind it and
  // nothing ahead.
  browser_->LoadSample(PagePath("one"), false, false);
  browser_->LoadSample(PagePath("two"), false, false);
  EXPECT_TRUE(Enabled("back"));
  EXPECT_FALSE(Enabled("forw"));
  browser_->History().Back();
  EXPECT_EQ(Shown(), "one");
  EXPECT_FALSE(Enabled("back")) << "nothing lies before the oldest page";
  EXPECT_TRUE(Enabled("forw"));
  // A second step back at the oldest page must change nothing. If it moved the position anyway,
  // the single Forward below would not reach "two".
  browser_->History().Back();
  EXPECT_EQ(Shown(), "one");
  browser_->History().Forward();
  EXPECT_EQ(Shown(), "two");
  EXPECT_TRUE(Enabled("back"));
  EXPECT_FALSE(Enabled("forw"));
  // The path field follows steps through the history, not just direct loads.
  EXPECT_EQ(Text(browser_, "sample_path"), PagePath("two"));
  browser_->History().ClearHistory();
}

TEST_F(FileBrowserTest, AFollowedLinkEntersTheHistoryAndIsReported) {
  browser_->LoadSample(PagePath("one"), false, false);
  // The sender is the sample view and the data is the path as untyped text. The temporary string
  // lives until this call returns, so the history needs a copy of its own for the Forward below to
  // find "three".
  browser_->ActionNotify(Child("sample"), kActionHyperLinkLoaded, const_cast<char*>(PagePath("three").c_str()));
  // One reset comes from LoadSample and one from the link. Shown is not asked yet, because the
  // notification speaks of a page already loaded and the test itself loaded none.
  EXPECT_EQ(Text(browser_, "heard"), "reset;reset;");
  EXPECT_TRUE(Enabled("back"));
  browser_->History().Back();
  EXPECT_EQ(Shown(), "one") << "the link's page was the newest of the history";
  browser_->History().Forward();
  EXPECT_EQ(Shown(), "three");
  browser_->History().ClearHistory();
}

TEST_F(FileBrowserTest, AHistoryMenuItemLoadsThePathAfterItsLastComma) {
  auto* item = dynamic_cast<MenuItemFileList*>(RegisteredType("MenuItemFileList")->NewObject("entry", nullptr));
  ASSERT_NE(item, nullptr);
  // The title holds a comma too. Cutting at the first one would leave " the first," in front of
  // the path, and no such file exists.
  item->path = NewString(("My Page, the first," + PagePath("two")).c_str());
  browser_->ActionNotify(Child("menu"), 11, item);
  EXPECT_EQ(Shown(), "two");
  MemFree(item->path);
  // After the last comma nothing is left, so the path is empty and the page from before stays. The
  // item owns its path, hence the MemFree before it is replaced.
  item->path = NewString("My Page,");
  browser_->ActionNotify(Child("menu"), 11, item);
  EXPECT_EQ(Shown(), "two") << "an item without a path loads nothing";
  // The item was made without a parent, so the test has to free it.
  TreeNode::Free(item);
  browser_->History().ClearHistory();
}

TEST_F(FileBrowserTest, PagesFromOutsideTheApplicationShowAsData) {
  TempFolder outside;
  const std::string foreign = outside / "foreign.yobj";
  // The foreign page is an exact copy of "one", so its place on disk is what makes the difference
  // in "ran" below.
  std::filesystem::copy_file(PagePath("one"), foreign);
  browser_->LoadSample(foreign, false, false);
  NamedObject* shown = NamedObjectOf(Child("sample")->firstChild);
  ASSERT_NE(shown, nullptr);
  TaggedValue ran;
  ASSERT_TRUE(shown->GetAttributeValue("ran", ran));
  // The Bool is read from the lowest bit; the other bits of the value are masked out.
  EXPECT_EQ(ran.value.u & 1, 0u) << "nothing of a page from elsewhere runs";
  browser_->LoadSample(PagePath("one"), false, false);
  // The page is fetched again because the second load replaced it, and the earlier pointer no
  // longer stands for what is shown.
  shown = NamedObjectOf(Child("sample")->firstChild);
  ASSERT_TRUE(shown->GetAttributeValue("ran", ran));
  EXPECT_EQ(ran.value.u & 1, 1u) << "the application's own page runs";
  browser_->History().ClearHistory();
}

TEST_F(FileBrowserTest, AFolderWithAStartPageShowsItAndOneWithoutResetsTheSample) {
  // The relative name is resolved inside the application's folder, as CurrentFile shows at the
  // end. The view has no ShowLeaf, so a.yobj is left out, and so is _work.
  browser_->SetFolder("content", nullptr, nullptr, false, false);
  EXPECT_EQ(Names(Child("folders")), "plain;withstart;");
  bool loaded = false;
  browser_->OpenItem(NamedObjectOf(Child("folders")->MyChild("withstart")), loaded, false);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Shown(), "start");
  // "plain" has no start page: the sample is emptied, which counts as the second reset, and the
  // current file is the folder itself.
  browser_->OpenItem(NamedObjectOf(Child("folders")->MyChild("plain")), loaded, false);
  EXPECT_EQ(Shown(), "-");
  EXPECT_EQ(Text(browser_, "heard"), "reset;reset;");
  EXPECT_EQ(browser_->CurrentFile(), folder / "content/plain");
}

TEST_F(FileBrowserTest, AContentViewTakesAFoldersListingOnce) {
  auto* lister = FileBrowserOf(NamedObjectOf(browsers_->MyChild("Lister")));
  ASSERT_NE(lister, nullptr);
  lister->SetFolder("content", nullptr, nullptr, false, false);
  auto* folders = NamedObjectOf(lister->MyChild("folders"));
  NamedObject* withStart = NamedObjectOf(folders->MyChild("withstart"));
  ASSERT_NE(withStart, nullptr);
  // The folder holds _start.yobj and guide.txt, yet just "guide" is listed. The single "icons;"
  // also shows that SetFolder before it did not fire the handler.
  lister->ActionNotify(folders, 10, withStart);
  EXPECT_EQ(Names(NamedObjectOf(lister->MyChild("content"))), "guide;") << "names without extensions, as the browser shows them";
  EXPECT_EQ(Text(lister, "heard"), "icons;");
  lister->ActionNotify(folders, 10, withStart);
  EXPECT_EQ(Text(lister, "heard"), "icons;") << "the item opened last is not listed again";
}

TEST_F(FileBrowserTest, FoldersAreListedByKindAndByNameList) {
  NamedObject* view = Child("folders");
  const std::string content = folder / "content";
  // Kind 1 keeps folders with a start page, kind 2 takes in names with a leading underscore, and
  // kind 0 leaves those out. A name list replaces the folder's own content, but the result is
  // still sorted: "withstart,plain/inner" gives plain/inner first. An entry that climbs out of the
  // folder gives nothing.
  const struct {
    int kind;
    const char* list;
    bool collect;
    const char* names;
  } cases[] = {
      {1, nullptr, false, "withstart;"},
      {2, nullptr, false, "_work;plain;withstart;"},
      {0, nullptr, false, "plain;withstart;"},
      {0, nullptr, true, "plain;withstart;"},
      {0, "withstart,plain/inner", false, "plain/inner;withstart;"},
      {0, "plain/../../..", false, ""},
  };
  for (const auto& c : cases) {
    // The view is emptied so that icons of the case before cannot be counted for this one.
    DrawableOf(view)->DeleteAllChildren(0, 1, 1);
    FillFolderIcons(view, content, c.list, nullptr, 0, c.kind, c.collect);
    EXPECT_EQ(Names(view), c.names) << c.kind << " " << (c.list ? c.list : "");
  }
  DrawableOf(view)->DeleteAllChildren(0, 1, 1);
  FillFolderIcons(view, content, "withstart,plain/inner", nullptr, 0, 0, false);
  // An icon from a name list is named by its relative path, slash included, while its path field
  // holds the full one.
  FileIcon* inner = FileIconOf(view->MyChild("plain/inner"));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(std::string(inner->path), content + "/plain/inner");
  EXPECT_TRUE(inner->flags & kObjInternal) << "listed content is not written with the view";
}

TEST_F(FileBrowserTest, FoldersWithSubFoldersComeFirstWhenCollected) {
  NamedObject* view = Child("folders");
  // By name alone withstart would come before zeta. Since zeta has a sub folder and withstart has
  // none, zeta moves ahead; plain, which holds inner, stays first.
  Write("content/zeta/deeper/x.txt", "x");
  FillFolderIcons(view, folder / "content", nullptr, nullptr, 0, 0, true);
  EXPECT_EQ(Names(view), "plain;zeta;withstart;");
}

TEST_F(FileBrowserTest, LeavesAreListedWithoutExtensionsWhenTheViewShowsThem) {
  NamedObject* view = Child("folders");
  // The flag is added to the style, so TreeView from the script remains. The leaf "a" then follows
  // the folders although its name sorts before theirs.
  FrameOf(view)->show_style |= kShowLeaf;
  FillFolderIcons(view, folder / "content", nullptr, nullptr, kIconHideExtension, 0, false);
  EXPECT_EQ(Names(view), "plain;withstart;a;");
}

TEST_F(FileBrowserTest, AnIconViewPathListsTheFolder) {
  auto* view = IconViewOf(NamedObjectOf(Child("folders")));
  ASSERT_NE(view, nullptr);
  // The last argument selects as kind 1 does in the table above, so just the folder with a start
  // page is listed.
  EXPECT_TRUE(IconView::LoadPath(view, (folder / "content").c_str(), 1));
  EXPECT_EQ(Names(view), "withstart;");
  DrawableOf(view)->DeleteAllChildren(0, 1, 1);
  // The path is refused for its ".." step, though it is absolute. The view was emptied before, so
  // the empty result means that nothing was added.
  EXPECT_FALSE(IconView::LoadPath(view, "/tmp/../etc", 0)) << "a path no user could type";
  EXPECT_EQ(Names(view), "");
}

TEST_F(FileBrowserTest, AVanishedFolderOrABadPathListsNothing) {
  browser_->SetFolder("content", nullptr, nullptr, false, false);
  EXPECT_EQ(Names(Child("folders")), "plain;withstart;");
  std::filesystem::remove_all(folder / "content");
  // The view still holds icons of the removed folder, and setting the folder again must clear
  // them. The bad path after it also leaves CurrentFolder empty instead of keeping the last good
  // one.
  browser_->SetFolder(folder / "content", nullptr, nullptr, false, false);
  EXPECT_EQ(Names(Child("folders")), "");
  browser_->SetFolder("/tmp/../etc", nullptr, nullptr, false, false);
  EXPECT_EQ(Names(Child("folders")), "");
  EXPECT_TRUE(browser_->CurrentFolder().empty());
}

}  // namespace
