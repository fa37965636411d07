// File icons on a folder tree of their own: listing a folder in a tree
// view, DirSpecs, renaming in place, files dropped on folder
// icons (replacement questions, moves that cross volumes), deleting to the
// trash, and the refusals of changes outside the application's places.
#include "engine/files/file_icon.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/core/files.h"
#include "engine/files/dir_spec.h"
#include "engine/files/file_transfer.h"
#include "engine/files/files_module.h"
#include "engine/files/icon_view.h"
#include "engine/files/image_thumb.h"
#include "engine/files/thumb_index_file.h"
#include "engine/files/thumb_spec.h"
#include "engine/os/file_moves.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/image/image_attached_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/buttons/icon_image.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr EngineModule kFileIconTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                                 kTextModule,    kAnimationModule, kFilesModule};

// A missing file reads as an empty string, so tests that must tell missing from empty check for
// existence as well.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Stands in for the rename call and fails as it does between two file systems, with EXDEV and
// without touching anything. The code under test then has to take its copying path on a single
// disk.
int RenameAcrossVolumes(const char*, const char*) {
  errno = EXDEV;
  return -1;
}

// Sets an environment variable for one test.
class ScopedVariable {
 public:
  // A null `value` removes the variable for the lifetime of the object. The old value is copied at
  // once, since the pointer from getenv may become invalid when the environment changes.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (old) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // had_ keeps "was not set" apart from "was set to an empty text". Objects for the same variable
  // may be nested, as the drop tests do with the dialogue answer: the inner one ends first and
  // brings back the outer one's state.
  ~ScopedVariable() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass string
  // literals.
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class FileIconTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kFileIconTestModules); }
  void SetUp() override {
    home_ = std::make_unique<ScopedVariable>("HOME", temp_.Path().c_str());
    dataHome_ = std::make_unique<ScopedVariable>("XDG_DATA_HOME", (temp_ / "data").c_str());
    // With the variable removed, nobody answers a dialogue. Tests that need an answer set one for
    // themselves.
    answer_ = std::make_unique<ScopedVariable>("WYM_DIALOG_ANSWER", nullptr);
    app_ = temp_ / "app";
    // The folders cover the listing rules: "alpha" has a sub-folder, "_work" and ".hidden" count
    // as system entries, and "v1.2" has a dot that is no extension. "outside" lies next to "app",
    // not in it, for the tests of changes that need consent.
    for (const char* folder : {"app/tree/alpha/deep", "app/tree/_work", "app/tree/.hidden", "app/tree/v1.2",
                               "app/drop", "app/into", "outside", "data"})
      fs::create_directories(temp_ / folder);
    // Each file holds its own relative path as text, so after a rename or move the content tells
    // which file it was.
    for (const char* file : {"app/tree/b.txt", "app/tree/a.txt", "app/tree/.profile", "app/tree/alpha/one.txt"})
      Write(temp_ / file, file);
    context_.LoadAppFonts();
    // Makes "app" the application's own place. Changes below it need no consent, while those in
    // "outside" do.
    context_.workingPath = app_;
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    // The replacement applies to the whole process, so a test that set it would otherwise make
    // renames fail in the tests after it.
    os::SetRenameCallForTests(nullptr);
    TreeNode::Free(window_);
    // Icons that were let go may still wait in the context's queue. They are deleted here, after
    // the window and while the context still exists.
    context_.DeleteObjectInQueue();
  }

  // The view is a child of the window and is freed with it. The styles are set before Initialize,
  // so that it already runs with them, and kFrameDragAcceptDroppedIcon lets the view take part in
  // drops.
  Frame* MakeView(const char* name, unsigned long showStyle) {
    auto* view = FrameOf(context_.GetObjectClass("Frame")->NewObject(name, window_));
    view->show_style |= showStyle;
    view->drag_style |= kFrameDragAcceptDroppedIcon;
    view->Initialize();
    return view;
  }
  // The icon is named after the last part of its path, which is how MyChild finds it:
  // "|Category/Trips" gives "Trips". The path is set before Initialize, as callers ask for
  // IsFolder and hasSubFolders right after this returns. The parent owns the icon.
  static FileIcon* MakeIcon(const std::string& path, NamedObject* parent) {
    auto* icon = new FileIcon(fs::path(path).filename().c_str(), parent);
    icon->path = NewString(path.c_str());
    icon->Initialize();
    return icon;
  }
  // Gives the names in the order of the children, so tests of sorting can compare directly and
  // others sort first. Children that are no file icons or are hidden are left out.
  static std::vector<std::string> ShownNames(FileIcon* folder) {
    std::vector<std::string> names;
    for (TreeNode* n : ChildrenOf(folder))
      if (FileIcon* child = FileIconOf(n); child && !(child->draw_style & kDrawStyleHidden))
        names.emplace_back(child->Name());
    return names;
  }
  static std::string FontText(FileIcon* icon) {
    FontNode* font = nullptr;
    char buffer[256];
    return icon->GetFontText(font, buffer, sizeof buffer) ? buffer : "";
  }

  TempFolder temp_;
  std::unique_ptr<ScopedVariable> home_, dataHome_, answer_;
  std::string app_;
  AppContext context_;
  DrawingComposite* window_ = nullptr;
};

// ---- Listing ----------------------------------------------------------------------------------

TEST_F(FileIconTest, ATreeFolderListsItsFoldersAndFilesLeavingOutSystemEntries) {
  Frame* view = MakeView("view", static_cast<unsigned long>(kShowTreeView) | kShowLeaf);
  FileIcon* tree = MakeIcon(app_ + "/tree", view);
  ASSERT_TRUE(tree->IsFolder());
  ASSERT_TRUE(tree->Expand());
  std::vector<std::string> names = ShownNames(tree);
  // Without a sort style the order of the listing isn't part of the test, so the names are sorted
  // before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "alpha", "b.txt", "v1.2"}));
  auto* alpha = FileIconOf(tree->MyChild("alpha"));
  ASSERT_NE(alpha, nullptr);
  // Known without expanding "alpha": the "deep" folder inside it is noticed when the parent is
  // listed.
  EXPECT_TRUE(alpha->hasSubFolders);
  EXPECT_TRUE(alpha->flags & kObjInternal);
  EXPECT_FALSE(alpha->IsLeaf());
  EXPECT_TRUE(FileIconOf(tree->MyChild("a.txt"))->IsLeaf());
  // Collapsing lets the listed icons go; listing again makes them afresh.
  ASSERT_TRUE(tree->Collapse());
  // Deletion of the collapsed icons may be waiting in the queue, so it is carried out before the
  // check that they are gone.
  context_.DeleteObjectInQueue();
  EXPECT_EQ(tree->MyChild("alpha"), nullptr);
  ASSERT_TRUE(tree->Expand());
  EXPECT_EQ(ShownNames(tree).size(), 4u);
}

TEST_F(FileIconTest, SystemEntriesAreListedWhenTheViewAsksAndExtensionsCanBeHidden) {
  Frame* view = MakeView("view", static_cast<unsigned long>(kShowTreeView) | kShowLeaf | kShowHideSystemFile);
  FileIcon* tree = MakeIcon(app_ + "/tree", view);
  tree->style |= kIconHideExtension;
  ASSERT_TRUE(tree->Expand());
  std::vector<std::string> names = ShownNames(tree);
  std::sort(names.begin(), names.end());
  // The flag brings in the file ".profile" and the folder "_work", but the folder ".hidden" stays
  // out even so. With extensions hidden, "a.txt" becomes an icon named "a", while ".profile" keeps
  // its name, as nothing would be left of it.
  EXPECT_EQ(names, (std::vector<std::string>{".profile", "_work", "a", "alpha", "b", "v1.2"}));
  // A folder keeps its whole name; a file shows none of its extension.
  EXPECT_EQ(FontText(FileIconOf(tree->MyChild("v1.2"))), "v1.2");
  EXPECT_EQ(FontText(FileIconOf(tree->MyChild("a"))), "a");
}

TEST_F(FileIconTest, ASortedFolderListsByNameEitherWay) {
  Frame* view = MakeView("view", static_cast<unsigned long>(kShowTreeView) | kShowLeaf | kShowFullName);
  // Folders come before files in both directions; descending order reverses the names only within
  // each of the two groups.
  for (auto [bit, expected] : {std::pair{kIconSort, std::vector<std::string>{"alpha", "v1.2", "a.txt", "b.txt"}},
                               std::pair{kIconDescend, std::vector<std::string>{"v1.2", "alpha", "b.txt", "a.txt"}}}) {
    FileIcon* tree = MakeIcon(app_ + "/tree", view);
    tree->style |= bit;
    ASSERT_TRUE(tree->Expand());
    EXPECT_EQ(ShownNames(tree), expected);
    // The sort style is handed down to the listed folders, so that they list their own content the
    // same way when expanded.
    EXPECT_TRUE(FileIconOf(tree->MyChild("alpha"))->style & bit);
  }
}

TEST_F(FileIconTest, ADirSpecGivesInfoImageSizeAndTheOrderOfFiles) {
  Write(app_ + "/tree/_dir.yspc",
        "object _dir : DirSpec\n{\n  info = \"Trees\";\n  icon_width = 120032;\n  icon_height = 150000;\n"
        "  file_list = \"b.txt,/alpha,a.txt\";\n};\n");
  Frame* view = MakeView("view", static_cast<unsigned long>(kShowTreeView) | kShowLeaf);
  FileIcon* tree = MakeIcon(app_ + "/tree", view);
  ASSERT_TRUE(tree->LoadDirSpec());
  // The info is what the icon answers as any icon.
  EXPECT_STREQ(static_cast<Icon*>(tree)->GetInfo(), "Trees");
  // The sizes come out 120000 lower than the file's numbers: 120032 gives 32 pixels and 150000
  // gives 30000.
  EXPECT_FLOAT_EQ(tree->largeImageSize.w, Pixels(32));
  EXPECT_FLOAT_EQ(tree->largeImageSize.h, Pixels(30000));
  ASSERT_TRUE(tree->Expand());
  std::vector<std::string> files;
  // The list in the file mixes in a folder, "/alpha", so folders are filtered out here and only
  // the order of the files is compared. "b.txt" before "a.txt" can't come from sorting by name.
  for (TreeNode* n : ChildrenOf(tree))
    if (FileIcon* child = FileIconOf(n); child && !child->IsFolder()) files.emplace_back(child->Name());
  EXPECT_EQ(files, (std::vector<std::string>{"b.txt", "a.txt"}));
}

// ---- Renaming ---------------------------------------------------------------------------------

// A template image of an icon view: its own size, and how often it drew.
class TemplateShape : public NamedDrawingObject {
 public:
  TemplateShape(NamedObject* parent, WH size)
      : NamedDrawingObject(ClassIdByName("Drawable"), nullptr, parent), size_(size) {}
  // A fixed size for each template lets a test recognise by ImageSize alone which one an icon
  // picked.
  WH MySize() override { return size_; }
  using NamedDrawingObject::DrawSelf;
  // Only counts the call and paints nothing. The using declaration above keeps the base's other
  // DrawSelf overloads visible, which this override would hide.
  void DrawSelf(XY&, WH&) override { ++drawn; }
  int drawn = 0;

 private:
  WH size_;
};

TEST_F(FileIconTest, FoldersWithoutSubFoldersTakeTheViewsDirTemplates) {
  auto* view = IconViewOf(context_.GetObjectClass("IconView")->NewObject("icons", window_));
  ASSERT_NE(view, nullptr);
  view->Initialize();
  // Makes a template and stores it in the view's field chosen by the member pointer. The template
  // is hidden and non-client, so it isn't shown as an item of its own. The view takes a reference
  // for its field, which has to be given back when the field is cleared.
  auto shape = [&](NamedObject* IconView::*field, float side) {
    auto* made = new TemplateShape(view, WH{Pixels(side), Pixels(side)});
    made->draw_style |= kDrawStyleNonClient | kDrawStyleHidden;
    view->*field = made;
    made->AddRefObject(view);
    return made;
  };
  TemplateShape* dir = shape(&IconView::dir_icon, 20);
  TemplateShape* dirOpen = shape(&IconView::dir_open_icon, 22);
  TemplateShape* folder = shape(&IconView::folder_icon, 24);
  // "drop" is an empty folder and "tree" contains others, which is the difference the choice of
  // template depends on.
  FileIcon* drop = MakeIcon(app_ + "/drop", view);
  FileIcon* tree = MakeIcon(app_ + "/tree", view);
  ASSERT_FALSE(drop->hasSubFolders);
  ASSERT_TRUE(tree->hasSubFolders);
  // A folder without sub-folders takes the dir templates, one closed and one open. One with
  // sub-folders takes the folder template, which here also serves the expanded state.
  const struct {
    FileIcon* icon;
    unsigned long state;
    TemplateShape* shown;
  } cases[] = {
      {drop, 0, dir},
      {drop, kIconExpanded, dirOpen},
      {tree, 0, folder},
      {tree, kIconExpanded, folder},  // no "folder_open_icon": the closed one
  };
  for (const auto& c : cases) {
    // The state is set directly rather than by expanding, so no listing happens and just the
    // choice of image is tried.
    c.icon->iconFlags = c.state;
    EXPECT_EQ(c.icon->ImageSize(0), c.shown->MySize()) << c.icon->Name() << " " << c.state;
    // The counter is never reset and "folder" serves two rows, so only the increase by one is
    // checked.
    const int before = c.shown->drawn;
    c.icon->DrawImage(0, 0, 0);
    EXPECT_EQ(c.shown->drawn, before + 1) << c.icon->Name() << " " << c.state;
  }
  // A folder with sub-folders and no folder template takes the dir one.
  view->folder_icon->SubRefObject(view);
  // The view's reference was given back first; clearing the field before that would lose the
  // pointer needed to do so. The template remains a child of the view.
  view->folder_icon = nullptr;
  tree->iconFlags = 0;
  EXPECT_EQ(tree->ImageSize(0), dir->MySize());
}

TEST_F(FileIconTest, RenamingTakesOnlyAFreePlainNameInTheSameFolder) {
  Frame* view = MakeView("view", kShowTreeView);
  FileIcon* file = MakeIcon(app_ + "/tree/a.txt", view);
  // Refused are a name that is taken, an empty one, one with a leading blank, and those that could
  // lead to another folder. The backslash is refused too, although Linux allows it in file names.
  for (const char* refused : {"b.txt", "", " lead.txt", "../up.txt", "sub/x.txt", "..", "back\\slash"})
    EXPECT_FALSE(file->RenameItem(refused)) << refused;
  // The content shows that neither file was touched: a rename onto "b.txt" would have left a.txt's
  // text there.
  EXPECT_EQ(Read(app_ + "/tree/a.txt"), "app/tree/a.txt");
  EXPECT_EQ(Read(app_ + "/tree/b.txt"), "app/tree/b.txt");
  ASSERT_TRUE(file->RenameItem("renamed.txt"));
  EXPECT_FALSE(fs::exists(app_ + "/tree/a.txt"));
  EXPECT_EQ(Read(app_ + "/tree/renamed.txt"), "app/tree/a.txt");
  // The icon follows its file: both its path and its text change with a successful rename, so
  // later actions on the icon reach the new name.
  EXPECT_EQ(std::string(file->path), app_ + "/tree/renamed.txt");
  EXPECT_STREQ(file->GetText(), "renamed.txt");
}

TEST_F(FileIconTest, ChangesOutsideTheApplicationsPlacesNeedConsentThatNobodyGivesUnattended) {
  Write(temp_ / "outside/x.txt", "x");
  Frame* view = MakeView("view", kShowTreeView);
  FileIcon* outside = MakeIcon(temp_ / "outside/x.txt", view);
  EXPECT_FALSE(outside->RenameItem("y.txt"));
  EXPECT_TRUE(fs::exists(temp_ / "outside/x.txt"));
  std::string name;
  // `copy` is passed by reference and may be changed by the call, so it is set again before the
  // second one. This case copies a file out of the application's place.
  bool copy = true;
  EXPECT_EQ(MoveOrCopyFileToFolder(view, (app_ + "/tree/a.txt").c_str(), (temp_ / "outside").c_str(), name, 0, true,
                                   copy, false),
            kReplaceRefused);
  EXPECT_FALSE(fs::exists(temp_ / "outside/a.txt"));
  copy = false;
  // The other direction needs consent as well, since a move into the application's folder removes
  // the file from outside.
  EXPECT_EQ(MoveOrCopyFileToFolder(view, (temp_ / "outside/x.txt").c_str(), (app_ + "/drop").c_str(), name, 0, true,
                                   copy, false),
            kReplaceRefused);
  EXPECT_TRUE(fs::exists(temp_ / "outside/x.txt"));
}

// ---- Drops ------------------------------------------------------------------------------------

class FileDropTest : public FileIconTest {
 protected:
  void SetUp() override {
    // The base goes first, as the views need its window and the files its folders.
    FileIconTest::SetUp();
    source_ = MakeView("source", kShowTreeView);
    target_ = MakeView("target", static_cast<unsigned long>(kShowTreeView) | kShowLeaf);
    for (const char* name : {"one.txt", "two.txt", "three.txt", "four.txt"}) {
      // "new" marks the dropped files and the tests write "old" into the ones already in the
      // target, so the content tells whether a replacement took place.
      Write(app_ + "/drop/" + name, std::string("new ") + name);
      MakeIcon(app_ + "/drop/" + name, source_);
    }
    into_ = MakeIcon(app_ + "/into", target_);
    // A drop is taken only when the pointer is on a part of the icon, so the tests pretend that it
    // is over the text. The state is global, which is why TearDown sets it back to 0.
    g_platformContext->pickState = kIconHitText;
  }
  void TearDown() override {
    g_platformContext->pickState = 0;
    FileIconTest::TearDown();
  }
  NamedDrawingObject* Item(const char* name) { return DrawableOf(source_->MyChild(name)); }
  // The first name is the item being dragged, and the list holds all of them, the first included.
  // At least one name is required, since the first is read without a check.
  int DropAll(std::initializer_list<const char*> names) {
    List<NamedDrawingObject*> list;
    for (const char* name : names) list.Append(Item(name));
    return into_->TakeDroppedItem(Item(*names.begin()), &list, 0, 0, 0);
  }

  Frame* source_ = nullptr;
  Frame* target_ = nullptr;
  FileIcon* into_ = nullptr;
};

// "one.txt" moves freely, "two.txt" raises the question, and the answer "1" then covers "four.txt"
// as well. Moved files leave their old folder, and their icons leave the source view.
TEST_F(FileDropTest, YesToAllReplacesTheConflictAndEveryLaterOne) {
  Write(app_ + "/into/two.txt", "old two");
  Write(app_ + "/into/four.txt", "old four");
  ScopedVariable answer("WYM_DIALOG_ANSWER", "1");
  EXPECT_EQ(DropAll({"one.txt", "two.txt", "three.txt", "four.txt"}), 1);
  for (const char* name : {"one.txt", "two.txt", "three.txt", "four.txt"}) {
    EXPECT_EQ(Read(app_ + "/into/" + name), std::string("new ") + name) << name;
    EXPECT_FALSE(fs::exists(app_ + "/drop/" + name)) << name;
    EXPECT_EQ(source_->MyChild(name), nullptr) << name;
  }
}

TEST_F(FileDropTest, NoLeavesTheConflictAndEndsTheDrop) {
  Write(app_ + "/into/two.txt", "old two");
  ScopedVariable answer("WYM_DIALOG_ANSWER", "2");
  // The result is 1 although the drop ended early: "one.txt" had been moved by then.
  EXPECT_EQ(DropAll({"one.txt", "two.txt", "three.txt"}), 1);
  EXPECT_EQ(Read(app_ + "/into/one.txt"), "new one.txt");
  EXPECT_EQ(Read(app_ + "/into/two.txt"), "old two");
  EXPECT_EQ(Read(app_ + "/drop/two.txt"), "new two.txt");
  // "three.txt" has no conflict of its own. It stays behind only because the refusal for "two.txt"
  // ended the whole drop.
  EXPECT_FALSE(fs::exists(app_ + "/into/three.txt"));
  EXPECT_EQ(Read(app_ + "/drop/three.txt"), "new three.txt");
  EXPECT_NE(source_->MyChild("three.txt"), nullptr);
}

TEST_F(FileDropTest, ASingleConflictUnattendedIsLeftAlone) {
  Write(app_ + "/into/one.txt", "old one");
  // A null list means a drop of the single item. With no answer available the question counts as
  // not agreed to, so the file is skipped and both versions keep their content.
  EXPECT_EQ(into_->TakeDroppedItem(Item("one.txt"), nullptr, 0, 0, 0), kSkipFile);
  EXPECT_EQ(Read(app_ + "/into/one.txt"), "old one");
  EXPECT_EQ(Read(app_ + "/drop/one.txt"), "new one.txt");
}

TEST_F(FileDropTest, AMoveBetweenVolumesBecomesACopyAndTheSourceIconStays) {
  os::SetRenameCallForTests(RenameAcrossVolumes);
  // The failed rename still ends in success, since the file was copied instead. The source is
  // kept, so its icon must stay in the source view.
  EXPECT_EQ(into_->TakeDroppedItem(Item("one.txt"), nullptr, 0, 0, 0), 1);
  EXPECT_EQ(Read(app_ + "/into/one.txt"), "new one.txt");
  EXPECT_EQ(Read(app_ + "/drop/one.txt"), "new one.txt");
  EXPECT_NE(source_->MyChild("one.txt"), nullptr);
}

TEST_F(FileDropTest, AForcedMoveBetweenVolumesRemovesTheSourceAfterTheCopy) {
  os::SetRenameCallForTests(RenameAcrossVolumes);
  // A folder within a folder makes sure that the copy and the removal of the source reach every
  // level.
  fs::create_directories(app_ + "/drop/folder/inner");
  Write(app_ + "/drop/folder/inner/f.txt", "deep");
  std::string name;
  bool copy = false;
  // The last argument forces the move: after a copy replaced the rename, the source is removed.
  // The result is kReplace, and `copy` stays false, which tells the caller that the source is
  // gone.
  EXPECT_EQ(MoveOrCopyFileToFolder(into_, (app_ + "/drop/folder").c_str(), (app_ + "/into").c_str(), name, 0, true,
                                   copy, true),
            kReplace);
  EXPECT_FALSE(copy);
  EXPECT_FALSE(fs::exists(app_ + "/drop/folder"));
  EXPECT_EQ(Read(app_ + "/into/folder/inner/f.txt"), "deep");
}

TEST_F(FileDropTest, DropsIntoTheSameFolderOrBelowTheDroppedFolderAreRefused) {
  // Two icons for the same folder: one in the source view to be dragged, one in the target view to
  // drop on.
  FileIcon* drop = MakeIcon(app_ + "/drop", source_);
  FileIcon* inner = MakeIcon(app_ + "/drop", target_);
  EXPECT_EQ(inner->TakeDroppedItem(Item("one.txt"), nullptr, 0, 0, 1), -1);
  fs::create_directories(app_ + "/drop/sub");
  FileIcon* sub = MakeIcon(app_ + "/drop/sub", target_);
  // Taking this drop would move "drop" into its own sub-folder, so it must be turned down before
  // anything on the disk changes.
  EXPECT_EQ(sub->TakeDroppedItem(drop, nullptr, 0, 0, 0), -1);
  EXPECT_TRUE(fs::exists(app_ + "/drop/sub"));
  // A file outside the picked parts of the icon is not taken either.
  g_platformContext->pickState = 0;
  EXPECT_EQ(into_->TakeDroppedItem(Item("one.txt"), nullptr, 0, 0, 0), -1);
  EXPECT_TRUE(fs::exists(app_ + "/drop/one.txt"));
}

TEST_F(FileDropTest, AVirtualFolderTakesAnIndexEntryAndNoFileOntoTheDisk) {
  // The leading "|" makes this a virtual path, which has no folder of that name on the disk. The
  // folder attribute is therefore set by hand, or the icon wouldn't count as a folder.
  FileIcon* collection = MakeIcon("|MyCollection/Holiday", target_);
  collection->attributes |= kAttrFolder;
  // The collection's place is made with its index.
  const fs::path folder = temp_ / "data/Corlund/VirtualPath/MyCollection/Holiday";
  EXPECT_EQ(collection->TakeDroppedItem(Item("one.txt"), nullptr, 0, 0, 0), 1);
  // The file stays where it was, and so does its icon: the drop copies.
  EXPECT_EQ(Read(app_ + "/drop/one.txt"), "new one.txt");
  EXPECT_NE(Item("one.txt"), nullptr);
  // The folder holds the index, which names the file, and nothing else.
  std::vector<std::string> held;
  // The iterator throws if the folder doesn't exist, so this also shows that the drop created the
  // place.
  for (const auto& entry : fs::directory_iterator(folder)) held.push_back(entry.path().filename().string());
  EXPECT_EQ(held, std::vector<std::string>{"img_ythumb.yspc"});
  EXPECT_NE(Read(folder / "img_ythumb.yspc").find(app_ + "/drop/one.txt"), std::string::npos);
  // A second drop of the same file keeps one entry.
  EXPECT_EQ(collection->TakeDroppedItem(Item("one.txt"), nullptr, 0, 0, 0), 1);
  const std::string index = Read(folder / "img_ythumb.yspc");
  // The first and the last occurrence lie at the same position, so the path stands in the index
  // once.
  EXPECT_EQ(index.find(app_ + "/drop/one.txt"), index.rfind(app_ + "/drop/one.txt"));
}

// A thumbnail cell is a file icon: dropped on a category it files its own
// record there, with the category among its values, and touches no file.
TEST_F(FileDropTest, AThumbnailCellDroppedOnACategoryFilesItsOwnRecord) {
  // The source view already has a plain icon called "one.txt", so the tests pass the cell by
  // pointer and don't look it up by name.
  auto* cell = dynamic_cast<ImageThumb*>(context_.GetObjectClass("ImageThumb")->NewObject("one.txt", source_));
  ASSERT_NE(cell, nullptr);
  cell->path = NewString((app_ + "/drop/one.txt").c_str());
  cell->style |= kIconHideExtension;
  cell->Initialize();
  // Setting a value also gives the cell its record; a cell without values has none. This must
  // therefore come before the record's dpi is set.
  cell->SetDescriptionValue("Caption", "kept");
  cell->Record()->dpi = 300;
  FontNode* font = nullptr;
  char label[64] = {};
  ASSERT_TRUE(cell->GetFontText(font, label, sizeof label));
  EXPECT_STREQ(label, "one") << "the file icon's rule hides the extension";

  FileIcon* category = MakeIcon("|Category/Trips", target_);
  category->attributes |= kAttrFolder;
  EXPECT_EQ(category->TakeDroppedItem(cell, nullptr, 0, 0, 0), 1);
  // The drop writes the category back to the cell as well, taking its name from the last part of
  // the virtual path.
  EXPECT_EQ(cell->GetDescriptionValue("ImgCategory"), "Trips");
  const fs::path folder = temp_ / "data/Corlund/VirtualPath/Category/Trips";
  const std::string index = Read(folder / "img_ythumb.yspc");
  EXPECT_NE(index.find(app_ + "/drop/one.txt"), std::string::npos) << index;
  // The number was set on the cell only and isn't in the picture file, so finding it here means
  // the cell's record was stored and not one made afresh from the path.
  EXPECT_NE(index.find("dpi=300;"), std::string::npos) << "the cell's own record: " << index;
  EXPECT_EQ(Read(app_ + "/drop/one.txt"), "new one.txt");
}

// A virtual folder's index keeps the values of the cells filed in it, the
// category among them, whether or not a cell had values before; read back,
// every record carries them.
TEST_F(FileDropTest, ACategorysIndexReadsBackWithTheCellsCategoryValues) {
  ObjType* thumbClass = context_.GetObjectClass("ImageThumb");
  auto makeCell = [&](const char* name) {
    auto* cell = dynamic_cast<ImageThumb*>(thumbClass->NewObject(name, source_));
    cell->path = NewString((app_ + "/drop/" + name).c_str());
    cell->Initialize();
    return cell;
  };
  ImageThumb* captioned = makeCell("one.txt");
  captioned->SetDescriptionValue("Caption", "kept");
  ImageThumb* bare = makeCell("two.txt");
  // Makes sure the second cell really starts without a record, so that the drop has to make one to
  // hold the category.
  ASSERT_EQ(bare->Record(), nullptr);

  FileIcon* trips = MakeIcon("|Category/Trips", target_);
  trips->attributes |= kAttrFolder;
  FileIcon* family = MakeIcon("|Category/Family", target_);
  family->attributes |= kAttrFolder;
  for (ImageThumb* cell : {captioned, bare}) EXPECT_EQ(trips->TakeDroppedItem(cell, nullptr, 0, 0, 0), 1);
  // Comes after the drops on Trips, so the cell already has one category and the second has to be
  // added to it.
  EXPECT_EQ(family->TakeDroppedItem(captioned, nullptr, 0, 0, 0), 1);

  struct Expected {
    const char* category;
    const char* file;
    const char* categories;
    const char* caption;
  };
  // Each index keeps the values as they were at its own drop: the Trips entry of one.txt says
  // "Trips", and the later Family entry says "Trips|Family". A null caption stands for a record
  // without one.
  const Expected cases[] = {
      {"Trips", "one.txt", "Trips", "kept"},
      {"Trips", "two.txt", "Trips", nullptr},
      {"Family", "one.txt", "Trips|Family", "kept"},
  };
  const fs::path root = temp_ / "data/Corlund/VirtualPath/Category";
  for (const Expected& c : cases) {
    const std::string folder = (root / c.category).string();
    ThumbIndexRead read = LoadThumbIndex(folder + "/img_ythumb.yspc", folder, source_);
    ASSERT_NE(read.index, nullptr) << c.category;
    ThumbSpec* found = nullptr;
    for (ThumbSpec* record : ThumbIndexRecords(read.index))
      if (record->filename && app_ + "/drop/" + c.file == record->filename) found = record;
    ASSERT_NE(found, nullptr) << c.category << " " << c.file;
    const char* categories = GetImageNamedValue(found, "ImgCategory");
    const char* caption = GetImageNamedValue(found, "Caption");
    EXPECT_STREQ(categories, c.categories) << c.category << " " << c.file;
    // Either side may be null, so both are turned into "-" before they are compared.
    EXPECT_EQ(caption ? std::string(caption) : "-", c.caption ? c.caption : "-") << c.category << " " << c.file;
    // The index is released only now, because the texts compared above belong to its records. It
    // is taken out of the tree before it is freed, and each row reads its index anew.
    read.index->RemoveForDelete();
    TreeNode::Free(read.index);
  }
}

// ---- Deleting ---------------------------------------------------------------------------------

TEST_F(FileIconTest, DeletingToTheRecycleBinMovesTheFileToTheTrash) {
  ASSERT_TRUE(FileDelete((app_ + "/tree/a.txt").c_str(), true));
  EXPECT_FALSE(fs::exists(app_ + "/tree/a.txt"));
  // The trash lies under XDG_DATA_HOME, which SetUp points to the temporary folder, so the user's
  // own trash isn't touched. The file goes to "files", and a matching ".trashinfo" to "info", as
  // the desktop's trash layout requires.
  EXPECT_EQ(Read(temp_ / "data/Trash/files/a.txt"), "app/tree/a.txt");
  EXPECT_TRUE(fs::exists(temp_ / "data/Trash/info/a.txt.trashinfo"));
}

}  // namespace
