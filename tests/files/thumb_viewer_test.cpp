// Thumbnail browsers in a loaded application: the panels their style asks
// for, the frame scripts are given, moving between folders through the
// folder tree with the recent memo, the buttons that accept and cancel, the
// favourite folders, the settings kept per category, the object browser's
// template folder and categories that are no plain names.
#include "engine/files/thumb_viewer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_module.h"
#include "engine/app/history_memo.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/file_icon.h"
#include "engine/files/files_module.h"
#include "engine/files/icon_view.h"
#include "engine/files/image_thumb.h"
#include "engine/files/thumb_cache.h"
#include "engine/files/thumb_frame.h"
#include "engine/platform/app_dialogue.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/app/app_fixture.h"
#include "tests/app/library/scoped_environment.h"
#include "tests/platform/stub_event.h"
#include "tests/support/script_calls.h"
#include "tests/files/thumb_test_support.h"

namespace {

// Each test loads the script application below over a small folder tree in a temporary folder and
// drives its browsers as the interface would: ActionNotify with an action, WhenEvent with an
// event, Select on a frame. Results are read from script fields such as answer, changed and
// picked, from the names of child objects, and from files on disk. The scripted browsers have
// thumbnailing off by style, so their text-filled picture files serve as they are. Tests that need
// other set-up steps create a browser in code, configure it, then call Initialize and free it
// themselves.
constexpr EngineModule kModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                     kTextModule,    kAnimationModule, kFilesModule};

// The holder keeps the last action it was told of in answer, which starts at 0 and is never reset,
// so tests that read it twice depend on the order of their steps. Relative paths such as "album"
// are resolved against the application's folder. The browsers "templates" and "inspected" name no
// path and get theirs from category and sub_cat. Fields such as changed, picked and menus
// accumulate, so an event raised twice shows up in them.
constexpr char kApp[] = R"(
object Viewers : Frame
{
  width = 900p;
  height = 700p;
  answer : Int = 0;
  func OnChildAction(action : Int, child : Object) : Int { answer = action; return 1; }
  object bare : ThumbViewer
  {
    width = 600p;
    height = 400p;
    style = (NoHeadFrame, NoButtonFrame, NoInfoFrame, NoThumbing);
    path = "album";
    same : Bool = False;
    func Check() { same = GetDirFrame() == GetThumbFrame(); }
  };
  object images : ImageBrowser
  {
    width = 700p;
    height = 500p;
    style = (NoThumbing);
    path = "album";
    category = "trips";
    changed : Int = 0;
    selected : String = "";
    func OnDirChanged() { changed = changed + 1; }
    picked : Int = 0;
    func OnSelectChanged() { picked = picked + 1; }
    menus : String = "";
    func OnMenuActivate(menu : String, item : Object) : Int { menus = menus + menu + ";"; return 1; }
    func OnFileSelected(file : Strings)
    {
      foreach (f in file)
        selected = selected + StrReplace(f, AppPath() + "/", "") + ";";
    }
  };
  object templates : ObjectBrowser
  {
    width = 700p;
    height = 500p;
    style = (NoThumbing, NoHeadFrame);
    category = "material";
    sub_cat = "wood";
  };
  object lost : ThumbViewer
  {
    width = 300p;
    height = 300p;
    style = (NoThumbing, NoHeadFrame, NoButtonFrame);
    path = "gone";
  };
  object inspected : ObjectBrowser
  {
    width = 900p;
    height = 500p;
    style = (NoThumbing);
    category = "material";
    sub_cat = "pine";
  };
  object dropping : ThumbViewer
  {
    width = 300p;
    height = 300p;
    style = (NoThumbing, NoHeadFrame, NoButtonFrame, AllowDragDrop);
    path = "album";
  };
  object organizer : ImageBrowser
  {
    width = 300p;
    height = 300p;
    style = (NoThumbing, NoHeadFrame, AsOrganizer);
    path = "album";
    category = "organized";
  };
  object crafted : ThumbViewer
  {
    width = 300p;
    height = 300p;
    style = (NoThumbing, NoHeadFrame, NoButtonFrame);
    category = "../outside";
    path = "album";
  };
};
)";

// Fixture that writes the folder tree, loads the application over it and offers readers for script
// fields and child names.
class ThumbViewerTest : public testing_support::AppTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kModules); }
  void SetUp() override {
    // The files have to be there before Load, because the browsers fill their frames while the
    // application loads and the tests look at the cells straight afterwards.
    AppTest::SetUp();
    Write("album/one.yobj", "object one : Frame {};");
    Write("album/two.yobj", "object two : Frame {};");
    Write("album/inner/three.yobj", "object three : Frame {};");
    Write("album/sea.png", "not decoded: the browsers make no thumbnails here");
    Write("album/inner/hill.png", "not decoded");
    Write("class/templates/material/wood/oak.yobj", "object oak : Frame {};");
    Write("class/templates/material/pine/knot.yobj", "object knot : Frame {};");
    Write("class/templates/material/pine/cone.yobj", "object cone : Frame {};");
    // The inspector file is named after the category "material" with a capital first letter. Its
    // input Caption sits directly in grain and Wood one level deeper in box, so the inspector
    // tests cover fields at both depths.
    Write("supp/inspector/Material.yspc",
          "object grain : Frame { width = 100p; height = 50p; got : String = \"\";"
          " func OnFileSelected(path : String) { got = path; }"
          " object Caption : TextInput {}; object box : Frame { object Wood : TextInput {}; }; };");
    // A fatal failure here makes googletest skip the test body, so the tests can use viewers_
    // without checking it again.
    ASSERT_TRUE(Load(kApp));
    viewers_ = NamedObjectOf(app->MyChild("Viewers"));
    ASSERT_NE(viewers_, nullptr);
  }
  ThumbViewer* Viewer(const char* name) { return ThumbViewerOf(NamedObjectOf(viewers_->MyChild(name))); }
  // Joins the children's names in child order, each closed by a semicolon, as in
  // "$FolderTreeView;$MainFrame;". Children that are not named objects are skipped, and a holder
  // without children gives an empty string. Comparing the result therefore checks presence, order
  // and the absence of extras at once.
  static std::string Names(NamedObject* holder) {
    std::string names;
    for (TreeNode* n : ChildrenOf(holder))
      if (NamedObject* child = NamedObjectOf(n)) names += std::string(child->Name()) + ";";
    return names;
  }
  // Reads a script Bool. A missing field also gives false, so only a true result proves anything
  // about the field. The value is copied out before Clearance.
  static bool Truth(NamedObject* object, const char* field) {
    TaggedValue value;
    if (!object->GetAttributeValue(field, value)) return false;
    const bool truth = value.value.w != 0;
    value.Clearance();
    return truth;
  }
  // Reads a script Int, with -1 for a field the object does not have. That keeps a missing field
  // apart from the counters, which start at 0.
  static int Number(NamedObject* object, const char* field) {
    TaggedValue value;
    if (!object->GetAttributeValue(field, value)) return -1;
    const int number = value.value.i;
    value.Clearance();
    return number;
  }

  // The tree's selected entry, at any depth.
  static FileIcon* Selected(NamedObject* holder) {
    // Searches depth first, testing an entry before its children. It descends only through
    // FileIcon children, so a selected entry below another kind of object would not be found.
    for (TreeNode* n : ChildrenOf(holder)) {
      auto* icon = dynamic_cast<FileIcon*>(n);
      if (icon && icon->IsSelectedItem()) return icon;
      if (FileIcon* inner = icon ? Selected(icon) : nullptr) return inner;
    }
    return nullptr;
  }

  // Points at the loaded application's top object and is looked up anew for each test.
  NamedObject* viewers_ = nullptr;
};

TEST_F(ThumbViewerTest, WithoutHeadButtonsAndInfoOnlyTheTreeAndTheMainFrameAreBuilt) {
  ThumbViewer* bare = Viewer("bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(Names(bare), "$FolderTreeView;$MainFrame;");
  EXPECT_EQ(bare->HeadPanel(), nullptr);
  EXPECT_EQ(bare->BottomBar(), nullptr);
  ASSERT_NE(bare->MainFrame(), nullptr);
  // The album also holds sea.png and the folder inner, which are not counted: a plain ThumbViewer
  // lists the .yobj files only.
  EXPECT_EQ(bare->MainFrame()->Cells().size(), 2u) << "the album's two object files";
  // Check stores its comparison in the script field same, which starts as False, so the method has
  // to run before the field is read.
  ASSERT_TRUE(testing_support::RunScriptMethod(bare, "Check"));
  EXPECT_TRUE(Truth(bare, "same")) << "GetDirFrame and GetThumbFrame give the same frame";
}

// The browser "bare" differs in lacking AllowDragDrop and serves as the control: the flags must
// come from that style and not be set for every browser.
TEST_F(ThumbViewerTest, ABrowserAllowingDragAndDropTakesDroppedFilesInItsTreeAndMainFrame) {
  ThumbViewer* dropping = Viewer("dropping");
  ThumbViewer* bare = Viewer("bare");
  ASSERT_TRUE(dropping && bare);
  ASSERT_TRUE(dropping->MainFrame() && dropping->FolderTree());
  EXPECT_TRUE(dropping->MainFrame()->drag_style & kFrameDragAcceptDroppedFile);
  EXPECT_TRUE(dropping->MainFrame()->drag_style & kDragInDesktop) << "its cells are dragged out";
  EXPECT_TRUE(dropping->MainFrame()->drag_style & kFrameDragAcceptDropped);
  EXPECT_TRUE(dropping->FolderTree()->drag_style & kFrameDragAcceptDroppedFile);
  EXPECT_FALSE(bare->MainFrame()->drag_style & kFrameDragAcceptDroppedFile);
  EXPECT_FALSE(bare->MainFrame()->drag_style & kDragInDesktop);
  EXPECT_FALSE(bare->FolderTree()->drag_style & kFrameDragAcceptDroppedFile);
  // This flag lives in the platform context and not in a browser, so it cannot be compared between
  // the two as the frame styles are.
  EXPECT_TRUE(g_platformContext->drag.desktopDrops) << "items dragged out may stay on the desktop";
}

TEST_F(ThumbViewerTest, AFullPanelHasTheFavouritesStripAndTheButtonRow) {
  ThumbViewer* images = Viewer("images");
  ASSERT_NE(images, nullptr);
  EXPECT_EQ(Names(images), "$HeadPanel;$FolderTreeView;$MainFrame;$BottomBar;");
  EXPECT_EQ(Names(images->HeadPanel()), "$Favorites;") << "no toolbox file: the favourites strip";
  EXPECT_EQ(Names(images->BottomBar()), "$Info;$Okay;$Cancel;$Progress;") << "\"@Favor\" only for the category image";
  // The 27 characters are "@RecentVisit;" with 13, "@FavorDir;" with 10 and "@Sea" with 4, enough
  // to fix the order of the first three entries without depending on what follows.
  EXPECT_EQ(Names(images->FolderTree()).substr(0, 27), "@RecentVisit;@FavorDir;@Sea");
}

TEST_F(ThumbViewerTest, TheFolderTreeMovesTheBrowserAndTheRecentMemoKeepsWhereItWas) {
  ThumbViewer* images = Viewer("images");
  ASSERT_NE(images->RecentMemo(), nullptr);
  // The memo is emptied first so that its first item can only come from the move below, and
  // emptied again at the end so that nothing is left in it for other tests.
  images->RecentMemo()->DeleteAllItems();
  // An entry made by hand takes the place of one the user would click. It needs its path set
  // before Initialize, since the browser moves to the path of the entry it is handed.
  auto* inner = new FileIcon("inner", images->FolderTree());
  inner->path = NewString((folder / "album/inner").c_str());
  inner->Initialize();
  images->ActionNotify(images->FolderTree(), 10, inner);
  EXPECT_EQ(std::string(images->path), folder / "album/inner");
  // The inner folder holds three.yobj and hill.png. An ImageBrowser lists pictures, so one cell
  // remains.
  EXPECT_EQ(images->MainFrame()->Cells().size(), 1u);
  // A total of 1 after one move also shows that the folder shown at start-up raised no
  // OnDirChanged.
  EXPECT_EQ(Number(images, "changed"), 1);
  ASSERT_NE(images->RecentMemo()->FirstItem(), nullptr);
  // The memo records the folder that was left, not the one just entered.
  EXPECT_EQ(std::string(images->RecentMemo()->FirstItem()), folder / "album");
  images->ActionNotify(images->FolderTree(), 10, inner);
  EXPECT_EQ(Number(images, "changed"), 1) << "the folder shown already";
  images->RecentMemo()->DeleteAllItems();
}

// A menu command chosen in a frame goes to its browser's "OnMenuActivate";
// one that no handler takes goes on to the browser's holder.
TEST_F(ThumbViewerTest, AFramesMenuCommandGoesToTheBrowserFirst) {
  ThumbViewer* images = Viewer("images");
  ThumbViewer* bare = Viewer("bare");
  ASSERT_TRUE(images && bare);
  NamedObject* item = images->MainFrame()->Cells().at(0);
  // The handler in "images" appends the menu name and a semicolon and returns 1, which ends the
  // matter there. Since it appends, a second offer would double the text compared below.
  images->MainFrame()->ActionNotify(item, kActionMenuChosen, item);
  TaggedValue menus;
  ASSERT_TRUE(images->GetAttributeValue("menus", menus));
  EXPECT_STREQ(menus.value.s, (std::string(item->Name()) + ";").c_str()) << "offered once";
  menus.Clearance();
  EXPECT_EQ(Number(viewers_, "answer"), 0) << "handled: the holder hears nothing";
  // "bare" defines no OnMenuActivate, so the command travels on to the OnChildAction of Viewers.
  // This step has to come second: once answer is set, the check for 0 above could no longer hold.
  bare->MainFrame()->ActionNotify(item, kActionMenuChosen, item);
  EXPECT_EQ(Number(viewers_, "answer"), int(kActionMenuChosen)) << "unhandled: the holder is told";
}

TEST_F(ThumbViewerTest, OkayAndCancelTellTheHolder) {
  ThumbViewer* images = Viewer("images");
  auto* cancel = NamedObjectOf(images->BottomBar()->MyChild("$Cancel"));
  auto* okay = NamedObjectOf(images->BottomBar()->MyChild("$Okay"));
  ASSERT_NE(cancel, nullptr);
  // The two buttons are told apart by sender, as the action is the same for both. Each must leave
  // its own number in answer, so the second check cannot pass on the value left by the first.
  images->ActionNotify(cancel, 31, nullptr);
  EXPECT_EQ(Number(viewers_, "answer"), 201);
  images->ActionNotify(okay, 31, nullptr);
  EXPECT_EQ(Number(viewers_, "answer"), 200);
}

TEST_F(ThumbViewerTest, SettingsAreKeptPerCategoryAtTheEnd) {
  ThumbViewer* images = Viewer("images");
  ASSERT_NE(images->Settings(), nullptr);
  // Marking the browser for destruction has to be enough to make its settings available in the
  // registry; the test does not wait for the browser to be freed.
  images->MarkDestroy();
  // The registry name is "ThumbView" followed by the category, here "trips", so browsers of
  // different categories keep separate settings.
  auto* settings = dynamic_cast<ThumbViewSettings*>(
      LoadRegistry("settings", "ThumbViewtrips", RegisteredType("ThumbViewSettings"), false));
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->focus_dir, nullptr);
  EXPECT_EQ(std::string(settings->focus_dir), folder / "album");
  // A positive width shows that the layout was stored too, not just the folder.
  EXPECT_GT(settings->left_w, 0.0f);
}

TEST_F(ThumbViewerTest, TheObjectBrowserStartsInTheTemplatesOfItsCategory) {
  ThumbViewer* templates = Viewer("templates");
  ASSERT_NE(templates, nullptr);
  // The start folder is class/templates followed by category and sub_cat, here material and wood.
  // Only oak.yobj lies there, hence the single cell below.
  EXPECT_EQ(std::string(templates->path), folder / "class/templates/material/wood");
  EXPECT_EQ(templates->MainFrame()->gridBase, "obj_ythumb");
  EXPECT_EQ(templates->MainFrame()->Cells().size(), 1u);
  // The entry is searched for instead of comparing the whole list, as only its presence matters
  // here.
  EXPECT_NE(Names(templates->FolderTree()).find("Sample materials;"), std::string::npos);
  EXPECT_NE(dynamic_cast<ThumbViewSettings*>(templates->Settings()), nullptr);
  EXPECT_TRUE(templates->Settings()->IsObjectOf("ObjectBrowserSettings"));
}

// The category is part of the names under which a browser keeps its data, so it has to be a plain
// name. "../outside" contains path parts; the browser then runs without a category, and both memos
// stay null. Code that uses the memos must allow for that.
TEST_F(ThumbViewerTest, ACategoryThatIsNoPlainNameKeepsNoMemos) {
  ThumbViewer* crafted = Viewer("crafted");
  ASSERT_NE(crafted, nullptr);
  EXPECT_EQ(crafted->RecentMemo(), nullptr);
  EXPECT_EQ(crafted->FavouriteMemo(), nullptr);
  EXPECT_EQ(crafted->category, nullptr) << "the crafted category is dropped";
  EXPECT_FALSE(std::filesystem::exists(folder / "outside"));
}

TEST_F(ThumbViewerTest, TheFolderTreeHoldsTheChainToTheCurrentFolderAndItsVirtualEntries) {
  ThumbViewer* images = Viewer("images");
  FileIcon* selected = Selected(images->FolderTree());
  ASSERT_NE(selected, nullptr) << "the album's entry in the chain";
  ASSERT_NE(selected->path, nullptr);
  // The entry's path is turned into the system's form by GetOSDirPath before it is compared with a
  // real folder.
  EXPECT_EQ(std::string(GetOSDirPath(selected->path)), folder / "album");
  // The real folders are not at the top level: the chain down to the album hangs below Desktop.
  EXPECT_EQ(Names(images->FolderTree()), "@RecentVisit;@FavorDir;@SearchResult;Desktop;");

  // Pairs of a virtual folder and the entry that must be selected for it. "|Category/Trips"
  // selects "@Category", so a single category is represented by the entry above it, while the
  // browser's path keeps the full virtual form.
  const struct {
    const char* folder;
    const char* entry;
  } cases[] = {{"|Category/Trips", "@Category"},
               {"|MyCollection", "@MyCollection"},
               {"|SearchResult", "@SearchResult"}};
  // The results are handed over before "|SearchResult" is shown. missing.yobj was never written
  // and is there to be left out.
  images->SetSearchResults({folder / "album/one.yobj", folder / "album/missing.yobj", folder / "album/inner/three.yobj"});
  for (const auto& c : cases) {
    images->FocusPath(c.folder, true);
    selected = Selected(images->FolderTree());
    ASSERT_NE(selected, nullptr) << c.folder;
    EXPECT_STREQ(selected->Name(), c.entry);
    EXPECT_EQ(std::string(images->path), c.folder);
  }
  // A folder chosen in the chain is shown by its own path.
  Icon* inner = FindIconForPath(dynamic_cast<FileIcon*>(images->FolderTree()->MyChild("Desktop")),
                                (folder / "album/inner").c_str());
  ASSERT_NE(FileIconOf(inner), nullptr);
  images->ActionNotify(images->FolderTree(), 10, inner);
  EXPECT_EQ(std::string(images->path), folder / "album/inner");
  // Back in a real folder the picture filter applies again: of three.yobj and hill.png only the
  // latter is shown.
  EXPECT_EQ(images->MainFrame()->Cells().size(), 1u);
  images->FocusPath("|SearchResult", true);
  // The search's files that exist, in its order.
  std::string cells;
  // Of the three results two exist, and they keep the order they were given in. Both are .yobj
  // files in an ImageBrowser, so search results are not narrowed to pictures.
  for (ImageThumb* cell : images->MainFrame()->Cells()) cells += std::string(cell->Name()) + ";";
  EXPECT_EQ(cells, "one.yobj;three.yobj;");
}

// The history and favourites entries list their memos and stand for no
// folder: choosing one leaves the browser where it is, with memos or
// without. Every virtual entry shows an image, "@SearchResult" too, and
// the desktop and its made-up places show as folders.
TEST_F(ThumbViewerTest, TheTreesVirtualEntriesMoveNowhereAndShowImages) {
  // "images" has both memos, while "crafted" lost its category and has none, so the entries are
  // tried in both states.
  for (const char* name : {"images", "crafted"}) {
    ThumbViewer* viewer = Viewer(name);
    ASSERT_NE(viewer, nullptr);
    const std::string before = viewer->path ? viewer->path : "";
    // "crafted" has no field changed, so Number gives -1 before and after. The comparison then
    // holds trivially, and for that browser the path check does the work.
    const int changed = Number(viewer, "changed");
    for (const char* entry : {"@RecentVisit", "@FavorDir"}) {
      SCOPED_TRACE(std::string(name) + " " + entry);
      auto* link = dynamic_cast<FileLinkIcon*>(viewer->FolderTree()->MyChild(entry));
      ASSERT_NE(link, nullptr);
      // Without a path the entry gives the browser nothing to move to. Choosing it below must
      // therefore leave both the path and the change count alone.
      EXPECT_EQ(link->path, nullptr);
      EXPECT_FALSE(link->IsFolder());
      EXPECT_NE(link->GetSystemIcon(0), nullptr);
      viewer->ActionNotify(viewer->FolderTree(), 10, link);
      EXPECT_EQ(viewer->path ? viewer->path : "", before);
      EXPECT_EQ(Number(viewer, "changed"), changed);
    }
    auto* search = FileIconOf(viewer->FolderTree()->MyChild("@SearchResult"));
    ASSERT_NE(search, nullptr);
    EXPECT_NE(search->GetSystemIcon(0), nullptr) << name;
    // The desktop and its made-up places are folders.
    FileIcon* desktop = FileIconOf(viewer->FolderTree()->MyChild("Desktop"));
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(desktop->IsFolder()) << name;
    // These two places are children of Desktop, unlike "@SearchResult", which stands at the top
    // level of the tree.
    for (const char* place : {"@MyCollection", "@Category"}) {
      FileIcon* entry = FileIconOf(desktop->MyChild(place));
      ASSERT_NE(entry, nullptr) << place;
      EXPECT_TRUE(entry->IsFolder()) << place;
    }
  }
}

// In a browser with an info line the line of the cell under the pointer
// goes there.
TEST_F(ThumbViewerTest, TheInfoLineShowsTheCellUnderThePointer) {
  ThumbViewer* images = Viewer("images");
  ASSERT_NE(images, nullptr);
  auto* label = NamedObjectOf(images->BottomBar()->MyChild("$Info"));
  ASSERT_NE(label, nullptr);
  ASSERT_FALSE(images->MainFrame()->Cells().empty());
  ImageThumb* cell = images->MainFrame()->Cells().front();
  // A cell may have no record yet. Setting a value creates one, and the check after it makes sure
  // of that before the pointer enters.
  if (!cell->Record()) cell->SetDescriptionValue("Caption", "seen");
  ASSERT_NE(cell->Record(), nullptr);
  cell->WhenEvent(nullptr, kEventCursorEnter, nullptr);
  TaggedValue text;
  ASSERT_TRUE(label->GetAttributeValue("text", text));
  ASSERT_NE(text.value.s, nullptr);
  EXPECT_EQ(std::string(text.value.s), ThumbInfoLine(*cell));
  // The comparison above would also pass if both texts were empty, so the cell's name followed by
  // a colon is asked for separately.
  EXPECT_NE(std::string(text.value.s).find(std::string(cell->Name()) + ": "), std::string::npos);
  text.Clearance();
}

// A left release on the browser's main frame tells the browser's script
// that the selection may have changed.
TEST_F(ThumbViewerTest, AReleaseOnTheMainFrameTellsTheBrowser) {
  ThumbViewer* images = Viewer("images");
  ASSERT_NE(images, nullptr);
  // The counter is compared with its value before the release, so earlier selection events cannot
  // upset the result.
  const int before = Number(images, "picked");
  StubEvent release(kEventButtonRelease, XY{1, 1});
  images->MainFrame()->WhenEvent(nullptr, kEventButtonRelease, &release);
  // Nothing was selected by the release, yet the event is raised: OnSelectChanged means that the
  // selection may have changed, and a handler has to look for itself.
  EXPECT_EQ(Number(images, "picked"), before + 1);
}

// SetUp never creates the folder "gone". The browser must still load, with a null path and an
// empty frame, so code reading path has to expect null.
TEST_F(ThumbViewerTest, ACurrentFolderThatIsGoneIsDropped) {
  ThumbViewer* lost = Viewer("lost");
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->path, nullptr);
  EXPECT_TRUE(lost->MainFrame()->Cells().empty());
}

// The browser's selection reaches its script as the file view's event,
// with the paths of the selected files.
TEST_F(ThumbViewerTest, SelectingACellRaisesTheFileEventWithItsPath) {
  ThumbViewer* images = Viewer("images");
  ThumbFrame* frame = images->MainFrame();
  ImageThumb* sea = ImageThumbOf(frame->MyChild("sea.png"));
  ASSERT_NE(sea, nullptr);
  frame->Select(sea, kSelectAlone, 1, 0);
  TaggedValue selected;
  ASSERT_TRUE(images->GetAttributeValue("selected", selected));
  // The script strips the application's folder and a slash from each path and appends a semicolon,
  // which leaves "album/sea.png;". As it appends, equality also shows that the event came once.
  EXPECT_STREQ(selected.value.s, "album/sea.png;");
  selected.Clearance();
}

// An organizer opens an activated file in the editor of its kind (with no
// editor chosen and no default on the desktop, it asks for a program); a
// browser hands the file to its holder.
TEST_F(ThumbViewerTest, AnOrganizerOpensAnActivatedFileInItsEditor) {
  ScopedEnvironment desktop;
  // The desktop's data and configuration folders are pointed at a folder that does not exist, so
  // no default program for images can be found and the outcome does not depend on the machine.
  for (const char* variable : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
    desktop.Set(variable, (folder / "no-desktop").c_str());
  desktop.Set("WYM_DIALOG_ANSWER", nullptr);
  ThumbViewer* organizer = Viewer("organizer");
  ImageThumb* sea = ImageThumbOf(organizer->MainFrame()->MyChild("sea.png"));
  ASSERT_NE(sea, nullptr);
  // The request for a program appears on the error stream in this set-up, so the stream is
  // captured around the one call that should cause it.
  testing::internal::CaptureStderr();
  organizer->ActionNotify(organizer->MainFrame(), 16, sea);
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Select program for image files"), std::string::npos) << shown;
  EXPECT_EQ(Number(viewers_, "answer"), 0) << "nothing handed back";
  ThumbViewer* browser = Viewer("images");
  // The same action on the same kind of cell, sent to a browser without the AsOrganizer style,
  // reaches the holder. It comes after the check for 0 because answer is not reset.
  browser->ActionNotify(browser->MainFrame(), 16, ImageThumbOf(browser->MainFrame()->MyChild("sea.png")));
  EXPECT_EQ(Number(viewers_, "answer"), 200);
}

// Thumbnailing switched off waits for the user: the indicator stands at 0
// until it is slid past the middle, and sliding it back stops the worker.
TEST_F(ThumbViewerTest, TheProgressIndicatorStartsAndStopsTheThumbnails) {
  auto* waiting = ThumbViewerOf(RegisteredType("ImageBrowser")->NewObject("waiting", viewers_));
  ASSERT_NE(waiting, nullptr);
  // Created in code so that automatic thumbnails can be switched off before Initialize. Path and
  // size are set before it as well, because Initialize builds the panels and fills the frame from
  // them.
  waiting->SetAutomaticThumbs(false);
  waiting->path = NewString((folder / "album").c_str());
  waiting->SizeConfigure(600, 400, 0);
  waiting->Initialize();
  auto* indicator = dynamic_cast<Scale*>(waiting->ProgressIndicator());
  ASSERT_NE(indicator, nullptr);
  const auto running = [&] { return (waiting->MainFrame()->State() & kThumbsRunning) != 0; };
  EXPECT_FALSE(running());
  EXPECT_EQ(indicator->scale_value, 0.0f);
  EXPECT_FALSE(indicator->draw_style & kDrawStyleHidden) << "shown, to be switched on";
  // The middle itself does not count as past it. Slid to 0.3 or 0.5 the indicator falls back to 0
  // with the worker off, 0.9 snaps it to 1 and starts the worker, and 0.2 then stops the worker
  // and returns it to 0. The last case needs the third before it, as it must find a running
  // worker.
  const struct {
    float slid;
    bool runs;
  } kSlides[] = {{0.3f, false}, {0.5f, false}, {0.9f, true}, {0.2f, false}};
  for (const auto& slide : kSlides) {
    indicator->scale_value = slide.slid;
    waiting->ActionNotify(indicator, kScalePressEnded, nullptr);
    EXPECT_EQ(running(), slide.runs) << "slid to " << slide.slid;
    EXPECT_EQ(indicator->scale_value, slide.runs ? 1.0f : 0.0f);
  }
  // A browser whose thumbnails are all made hides its indicator.
  ThumbViewer* images = Viewer("images");
  ASSERT_NE(images->ProgressIndicator(), nullptr);
  EXPECT_TRUE(images->ProgressIndicator()->draw_style & kDrawStyleHidden);
  // The browser was made by this test and is taken out and freed here, before the fixture closes
  // the application.
  waiting->RemoveForDelete();
  TreeNode::Free(waiting);
}

// The object browser's head panel holds its favourites, an inspector of the
// category, loaded once for each newly selected item, and a tool strip.
TEST_F(ThumbViewerTest, TheObjectBrowserInspectsTheSelectedItem) {
  auto* inspected = dynamic_cast<ObjectBrowser*>(Viewer("inspected"));
  ASSERT_NE(inspected, nullptr);
  EXPECT_EQ(Names(inspected->HeadPanel()), "$Favorites;$Inspector;$ToolStrip;");
  ASSERT_NE(inspected->InspectorHolder(), nullptr);
  EXPECT_EQ(Names(inspected->InspectorHolder()), "") << "nothing selected yet";
  ThumbFrame* frame = inspected->MainFrame();
  ImageThumb* knot = ImageThumbOf(frame->MyChild("knot.yobj"));
  ASSERT_NE(knot, nullptr);
  const std::string cone = folder / "class/templates/material/pine/cone.yobj";
  frame->Select(knot, kSelectAlone, 1, 0);
  // "grain" is the root object of supp/inspector/Material.yspc, found through the browser's
  // category. The holder was empty until this selection.
  EXPECT_EQ(Names(inspected->InspectorHolder()), "grain;");
  EXPECT_EQ(inspected->CurrentSelection(), knot->path);
  NamedObject* shown = NamedObjectOf(inspected->InspectorHolder()->MyChild("grain"));
  frame->Select(knot, kSelectAlone, 1, 0);
  // The pointers are compared because a reloaded inspector would have the same name but be a new
  // object, and whatever had been typed into the old one would be lost.
  EXPECT_EQ(NamedObjectOf(inspected->InspectorHolder()->MyChild("grain")), shown) << "the same item keeps its inspector";
  // Focusing a file by its path must give the same state as selecting its cell: the cell is marked
  // and the current selection follows.
  inspected->FocusFile(cone, false);
  ImageThumb* focused = ImageThumbOf(frame->MyChild("cone.yobj"));
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(focused->IsSelectedItem());
  EXPECT_EQ(inspected->CurrentSelection(), cone);
}

// The inspector shows the selected cell's values and hears of its file; a
// cell that loses the selection takes the values back, a blank or "null"
// removing one. Choosing in the favourites strip empties the panel.
TEST_F(ThumbViewerTest, TheInspectorShowsTheSelectedCellsValuesAndTakesThemBack) {
  auto* inspected = dynamic_cast<ObjectBrowser*>(Viewer("inspected"));
  ASSERT_NE(inspected, nullptr);
  ThumbFrame* frame = inspected->MainFrame();
  ImageThumb* knot = ImageThumbOf(frame->MyChild("knot.yobj"));
  ImageThumb* cone = ImageThumbOf(frame->MyChild("cone.yobj"));
  ASSERT_TRUE(knot && cone);
  // The values are set before the cell is selected, since selecting is what copies them into the
  // inspector. cone gets no Caption on purpose, to see later that the field is emptied for it.
  knot->SetDescriptionValue("Caption", "Knotty");
  knot->SetDescriptionValue("Wood", "pine");
  cone->SetDescriptionValue("Wood", "fir");
  // Finds an input by name, directly in grain for Caption and inside box for others. It looks the
  // inspector up on each call, because selecting another cell may replace it, and gives null when
  // the panel holds none.
  auto field = [&](const char* name) -> NamedDrawingObject* {
    NamedObject* grain = NamedObjectOf(inspected->InspectorHolder()->MyChild("grain"));
    if (!grain) return nullptr;
    if (std::string(name) == "Caption") return DrawableOf(NamedObjectOf(grain->MyChild("Caption")));
    NamedObject* box = NamedObjectOf(grain->MyChild("box"));
    return box ? DrawableOf(NamedObjectOf(box->MyChild(name))) : nullptr;
  };
  // The text returned by GetRegiterString belongs to the caller, so it is copied into a string and
  // then released with MemFree. A field that cannot be found reads as empty.
  auto shown = [&](const char* name) {
    NamedDrawingObject* input = field(name);
    char* text = input ? input->GetRegiterString() : nullptr;
    const std::string value = text ? text : "";
    MemFree(text);
    return value;
  };

  frame->Select(knot, kSelectAlone, 1, 0);
  EXPECT_EQ(shown("Caption"), "Knotty");
  EXPECT_EQ(shown("Wood"), "pine");
  NamedObject* grain = NamedObjectOf(inspected->InspectorHolder()->MyChild("grain"));
  ASSERT_NE(grain, nullptr);
  TaggedValue got;
  ASSERT_TRUE(grain->GetAttributeValue("got", got));
  EXPECT_EQ(std::string(got.value.s ? got.value.s : ""), knot->path);
  got.Clearance();

  field("Caption")->SetRegiterString("Pine knot", 0);
  // The leading blank is deliberate: " null" must still count as "null" and remove the value.
  field("Wood")->SetRegiterString(" null", 0);
  // Setting the descriptions above may already have raised this flag. It is cleared so that only
  // the values going back to knot can set it again.
  frame->State() &= ~uint32_t(kThumbIndexChanged);
  // Selecting cone deselects knot, whose edited fields must be taken back before the panel shows
  // cone's values. In the other order knot would receive the text of cone.
  frame->Select(cone, kSelectAlone, 1, 0);
  EXPECT_EQ(knot->GetDescriptionValue("Caption"), "Pine knot");
  EXPECT_EQ(knot->GetDescriptionValue("Wood"), "") << "\"null\" removes the value";
  EXPECT_TRUE(frame->State() & kThumbIndexChanged) << "the changed values are written with the index";
  // cone has no Caption, so the field must be blank and not still hold "Pine knot" from the
  // previous cell.
  EXPECT_EQ(shown("Caption"), "");
  EXPECT_EQ(shown("Wood"), "fir");

  // The selection moves to the favourites strip: the main frame drops its
  // selection, whose values go back, and the panel is emptied.
  field("Wood")->SetRegiterString("spruce", 0);
  // The strip is found by type, as the ThumbFrame among the head panel's children.
  ThumbFrame* strip = nullptr;
  for (TreeNode* n : ChildrenOf(inspected->HeadPanel()))
    if (auto* f = dynamic_cast<ThumbFrame*>(NamedObjectOf(n))) strip = f;
  ASSERT_NE(strip, nullptr);
  // The notification names the strip as sender and carries no cell; that is enough to move the
  // active frame away from the main frame.
  inspected->ActionNotify(strip, 10, nullptr);
  EXPECT_FALSE(cone->IsSelectedItem());
  EXPECT_EQ(cone->GetDescriptionValue("Wood"), "spruce");
  // The text is empty because the panel no longer holds an inspector, so the lookup finds no field
  // at all.
  EXPECT_EQ(shown("Wood"), "");
  EXPECT_EQ(inspected->GetThumbFrame(), strip);
}

// Inside a dialogue the browser's buttons are the dialogue's key actors,
// OK the one Enter presses.
TEST_F(ThumbViewerTest, InADialogueEnterPressesOkay) {
  auto* dialogue = new AppDialogue(nullptr, app);
  auto* inside = ThumbViewerOf(RegisteredType("ObjectBrowser")->NewObject("inside", dialogue));
  ASSERT_NE(inside, nullptr);
  // The style decides which panels are built, so it is set before Initialize. The button row is
  // not switched off, as its buttons are what the dialogue has to pick up.
  inside->style = uint32_t(kThumbViewNoThumbing) | kThumbViewerNoHeadFrame;
  inside->SizeConfigure(600, 400, 0);
  inside->Initialize();
  ASSERT_NE(inside->BottomBar(), nullptr);
  EXPECT_EQ(dialogue->enterActor, DrawableOf(NamedObjectOf(inside->BottomBar()->MyChild("$Okay"))));
  // Exactly two key actors are expected, with Cancel at index 1. Both buttons register themselves
  // with the enclosing dialogue during Initialize.
  ASSERT_EQ(dialogue->keyActors.size(), 2u);
  EXPECT_EQ(dialogue->keyActors[1], DrawableOf(NamedObjectOf(inside->BottomBar()->MyChild("$Cancel"))));
  dialogue->RemoveForDelete();
  TreeNode::Free(dialogue);
}

// The favourites strip: files dropped on it take its slots with their
// thumbnails, the last one gives way when all are taken, and they are kept
// in the persistent folder until the next browser of the kind reads them
// back (without the files that are gone).
TEST_F(ThumbViewerTest, FavouritesTakeSlotsWithTheirThumbnailsAndComeBack) {
  std::filesystem::create_directories(folder / "pics");
  // Twelve pictures are two more than the strip has slots. Their green is 200 of 255, about 0.78,
  // which leaves room above the 0.7 tested below for losses when the grid is stored as JPEG.
  for (int i = 0; i < 12; ++i)
    ASSERT_TRUE(thumb_testing::WritePicture(folder / ("pics/p" + std::to_string(i) + ".png"), 120, 90,
                                            RGBA{uint8_t(20 * i), 200, 0, 255}));
  // Only the object's name varies. The category is fixed to "favs", so a second browser made this
  // way reads the favourites the first one left behind.
  const auto newBrowser = [&](const char* name) {
    auto* browser = ThumbViewerOf(RegisteredType("ImageBrowser")->NewObject(name, viewers_));
    browser->SetAutomaticThumbs(false);
    browser->path = NewString((folder / "pics").c_str());
    browser->category = NewString("favs");
    browser->SizeConfigure(900, 500, 0);
    browser->Initialize();
    return browser;
  };
  // Finds a cell by its file name, or gives null, which the tests also use to show that a file is
  // not in the strip.
  const auto cellNamed = [](ThumbFrame* frame, const std::string& name) -> ImageThumb* {
    for (ImageThumb* cell : frame->Cells())
      if (name == cell->Name()) return cell;
    return nullptr;
  };
  ThumbViewer* browser = newBrowser("favs");
  ThumbFrame* strip = browser->FavouritesStrip();
  ASSERT_TRUE(strip && strip->InSlotMode());
  EXPECT_EQ(strip->SlotCount(), 10);
  EXPECT_TRUE(strip->drag_style & kFrameDragAcceptDropped);
  ThumbFrame* main = browser->MainFrame();
  ASSERT_EQ(main->Cells().size(), 12u);
  ImageThumb* first = cellNamed(main, "p3.png");
  // Automatic thumbnails are off, so this one is made at once; the strip needs a finished
  // thumbnail to copy.
  ASSERT_TRUE(main->MakeCellThumbNow(first));

  // Dropped on the strip, as a drag would.
  EXPECT_EQ(strip->TakeDroppedItem(first, nullptr, 0, 0, 1), 1) << "a query takes it";
  EXPECT_TRUE(strip->Cells().empty()) << "a query changes nothing";
  EXPECT_EQ(strip->TakeDroppedItem(first, nullptr, 0, 0, 0), 1);
  ASSERT_EQ(strip->Cells().size(), 1u);
  ImageThumb* favourite = strip->Cells()[0];
  EXPECT_EQ(strip->SlotOf(favourite), 0);
  ASSERT_NE(favourite->Record(), nullptr);
  ImageStruct* grid = strip->Cache().Grid();
  ASSERT_NE(grid, nullptr);
  // The grid has the full width of ten cells from the first favourite on, so each slot has a fixed
  // place in it.
  EXPECT_EQ(grid->Width(), 10 * strip->Cache().CellWidth());
  float colour[4];
  ASSERT_TRUE(grid->GetPixelColor(40, 30, colour, false));
  EXPECT_GT(colour[1], 0.7f) << "the source's thumbnail copied into slot 0";
  browser->AddFavourite(first, strip);
  // Adding a file that is already a favourite must not use up a second slot.
  EXPECT_EQ(strip->Cells().size(), 1u) << "a favourite already";

  // p3 has slot 0. p0, p1, p2 and p4 to p9 then fill slots 1 to 9. p10 finds no free slot and
  // takes slot 9 from p9, and p11 takes it from p10, so the strip ends with ten cells and p11 in
  // slot 9.
  for (int i = 0; i < 12; ++i)
    if (i != 3) browser->AddFavourite(cellNamed(main, "p" + std::to_string(i) + ".png"), strip);
  ASSERT_EQ(strip->Cells().size(), 10u) << "ten slots";
  EXPECT_EQ(cellNamed(strip, "p10.png"), nullptr) << "the eleventh gave way to the twelfth";
  ASSERT_NE(cellNamed(strip, "p11.png"), nullptr);
  EXPECT_EQ(strip->SlotOf(cellNamed(strip, "p11.png")), 9);

  browser->RemoveFavourite(cellNamed(strip, "p0.png"), true);
  EXPECT_EQ(strip->Cells().size(), 9u);
  // The other favourites keep their slots when one is removed, so the gap stays at p0's old place.
  EXPECT_EQ(strip->FreeSlot(), 1) << "p0's slot is free again";
  browser->RemoveForDelete();
  TreeNode::Free(browser);

  // The file name carries the category "favs". The index and its grid are looked for after the
  // browser has been freed, when everything must have been written.
  const std::string index = GetPersistFileName("favorite", "_favs_thumb.yspc");
  ASSERT_TRUE(std::filesystem::exists(index));
  EXPECT_TRUE(std::filesystem::exists(GetPersistFileName("favorite", "_favs_thumb.jpg")));
  // Deleted between writing and reading, so the stored index still lists p5 while its file is
  // gone.
  std::filesystem::remove(folder / "pics/p5.png");

  ThumbViewer* again = newBrowser("again");
  ThumbFrame* back = again->FavouritesStrip();
  // Ten favourites less p0, which was removed, and p5, whose file no longer exists.
  ASSERT_EQ(back->Cells().size(), 8u) << "p5 is gone";
  EXPECT_EQ(cellNamed(back, "p5.png"), nullptr);
  ImageThumb* restored = cellNamed(back, "p3.png");
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(back->SlotOf(restored), 0);
  EXPECT_EQ(back->SlotOf(cellNamed(back, "p11.png")), 9);
  // Slots 1 and 5 are both free now, from p0 and p5, and the lowest is reported. Restored cells
  // return to their stored slots and are not moved up to fill gaps.
  EXPECT_EQ(back->FreeSlot(), 1);
  ASSERT_NE(back->Cache().Grid(), nullptr);
  // The same pixel as before is read, as p3 is still in slot 0. No thumbnail was made in this
  // browser, so the colour has to come from the stored grid.
  ASSERT_TRUE(back->Cache().Grid()->GetPixelColor(40, 30, colour, false));
  EXPECT_GT(colour[1], 0.7f) << "its thumbnail read back from the grid";
  EXPECT_STREQ(restored->path, (folder / "pics/p3.png").c_str());
  again->RemoveForDelete();
  TreeNode::Free(again);
}

}  // namespace
