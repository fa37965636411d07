// The directory view's tree of the folders along its path, its path line
// and mount-point list; the file input's memo, checks and pick button; the
// folder icons LoadDirIcons makes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/directory_view.h"
#include "engine/files/file_icon.h"
#include "engine/files/file_input.h"
#include "engine/files/files_module.h"
#include "engine/files/folder_entry.h"
#include "engine/platform/accelerator.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/controls/menus/drop_list.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr EngineModule kControlTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                                kTextModule,    kAnimationModule, kFilesModule};
// These variables point into a temporary home during each test, so whatever is stored under them
// stays out of the user's own folders.
constexpr const char* kHomeVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};

// Taking the general object type lets the same walk serve the tree and any entry in it. Children
// that are not folder entries are left out.
std::vector<FolderTreeItem*> Entries(NamedObject* holder) {
  std::vector<FolderTreeItem*> items;
  for (TreeNode* n : ChildrenOf(holder))
    if (FolderTreeItem* item = FolderTreeItemOf(n)) items.push_back(item);
  return items;
}

std::string Texts(NamedObject* holder) {
  std::string texts;
  for (FolderTreeItem* item : Entries(holder)) texts += std::string(item->text ? item->text : "") + ";";
  return texts;
}

// Controls made through View() and Input() have no parent and belong to objects_. SetUp redirects
// the environment before any control exists, and TearDown frees the controls before it restores
// the environment, so no control outlives the temporary home.
class FolderControlsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kControlTestModules); }
  void SetUp() override {
    // The values are copied into strings, because the setenv calls below may invalidate what
    // getenv returned. A variable that was not set leaves no entry.
    for (const char* name : kHomeVariables)
      if (const char* value = getenv(name)) saved_.emplace_back(name, value);
    setenv("HOME", home_.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ / "data").c_str(), 1);
    context.workingPath = folder.Path();
  }
  void TearDown() override {
    for (NamedObject* object : objects_) TreeNode::Free(object);
    unsetenv("WYM_DIALOG_ANSWER");
    // All three are removed first and only the saved ones are put back, so a variable that was
    // unset before the test ends unset again.
    for (const char* name : kHomeVariables) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  DirectoryView* View(const std::string& dir) {
    auto* view = new DirectoryView(ClassIdByName("DirectoryView"), "dirs", nullptr);
    view->dir = NewString(dir.c_str());
    view->width = Pixels(300);
    view->height = Pixels(300);
    view->Initialize();
    objects_.push_back(view);
    return view;
  }
  FileInput* Input(const char* category, bool noHistory = false) {
    auto* input = new FileInput(ClassIdByName("FileInput"), "input", nullptr);
    if (category) input->category = NewString(category);
    input->no_history = noHistory;
    input->Initialize();
    objects_.push_back(input);
    return input;
  }
  // The memo is released at once, so a file input made afterwards has to request the remembered
  // item anew. The assertion, if it fails, leaves only this helper; the calling test goes on.
  void Remember(const char* kind, const std::string& item) {
    VHistoryMemo* memo = RequestPersistMemo("recent", kind, nullptr, 10);
    ASSERT_TRUE(memo);
    memo->AddItem(item.c_str());
    ReleaseHistoryMemo(memo, nullptr);
  }

  AppContext context;
  TempFolder folder;

 private:
  TempFolder home_;
  std::vector<std::pair<std::string, std::string>> saved_;
  std::vector<NamedObject*> objects_;
};

TEST_F(FolderControlsTest, TreeShowsEveryFolderAlongThePathAndTheSubFoldersOfTheLast) {
  const std::string deep = folder / "a/b/c";
  // "y" is made before "x", so the expected "x;y;" comes from sorting and not from the order of
  // creation.
  std::filesystem::create_directories(deep + "/y");
  std::filesystem::create_directories(deep + "/x");
  DirectoryView* view = View(deep);
  std::vector<FolderTreeItem*> level = Entries(view->tree);
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0]->path, "/");
  FolderTreeItem* item = level[0];
  // Down the chain: one entry per level, each open.
  while (Entries(item).size() == 1 && item->path != deep) {
    EXPECT_TRUE(item->IsExpanded());
    item = Entries(item)[0];
  }
  // The loop also stops at a level with no entry or with several, so this check tells a full
  // descent from one that ended early.
  EXPECT_EQ(item->path, deep);
  EXPECT_EQ(Texts(item), "x;y;");
  // Folder "x" is empty on disk, yet its entry does not count as a leaf at this point.
  EXPECT_FALSE(Entries(item)[0]->IsLeaf());
  EXPECT_EQ(std::string(view->pathLine->GetText()), deep);
}

TEST_F(FolderControlsTest, NetworkPathsRootAtTheServerAndOtherPathsBuildNothing) {
  // A network path is rooted at its server, without the share. A relative path has no root, and
  // the view given one below therefore has an empty tree.
  EXPECT_EQ(DirectoryView::TreeRoot("//server/share/folder"), "//server");
  EXPECT_EQ(DirectoryView::TreeRoot("/home/user"), "/");
  EXPECT_EQ(DirectoryView::TreeRoot("relative/path"), "");
  // The escaped literal reads \\server\share\folder. The tree shows it with forward slashes, so
  // "//server" is the root, "share" its one child and "folder" the entry below that.
  DirectoryView* network = View("\\\\server\\share\\folder");
  std::vector<FolderTreeItem*> root = Entries(network->tree);
  ASSERT_EQ(root.size(), 1u);
  EXPECT_STREQ(root[0]->text, "//server");
  EXPECT_EQ(Texts(root[0]), "share;");
  FolderTreeItem* folderEntry = Entries(Entries(root[0])[0])[0];
  EXPECT_EQ(folderEntry->path, "//server/share/folder");
  // The server cannot be listed: the last entry has no sub-folders.
  EXPECT_TRUE(folderEntry->IsLeaf());
  EXPECT_TRUE(Entries(View("relative/path")->tree).empty());
}

TEST_F(FolderControlsTest, TypedPathShowsOnlyItsMountPointAndTheListHoldsTheMountPoints) {
  std::filesystem::create_directories(folder / "a/b");
  DirectoryView* view = View("relative");
  // Setting the text alone does not move the view; the notification from the path line does. The
  // view starts from a relative path, so the single root entry seen afterwards comes from the
  // typed one.
  view->pathLine->SetText((folder / "a/b").c_str(), 0);
  view->ActionNotify(view->pathLine, 400, nullptr);
  // The view's folder becomes the mount point holding the typed path, not the path itself. Where
  // the temporary folder lies on the root file system, that is "/".
  EXPECT_EQ(std::string(view->dir), DirectoryView::MountOf(folder / "a/b"));
  ASSERT_EQ(Entries(view->tree).size(), 1u);
  std::vector<std::string> listed;
  for (TreeNode* n : ChildrenOf(view->drives->ListFrame()))
    if (auto* entry = dynamic_cast<StringIcon*>(n)) listed.emplace_back(entry->text);
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), "/");
}

// The window's state keeps both controls in the portable form and restores
// them; an empty text leaves a directory view as it was.
TEST_F(FolderControlsTest, WindowStateKeepsThePortableFormAndRestoresIt) {
  std::filesystem::create_directories(folder / "a/b/c");
  DirectoryView* view = View(folder / "a");
  // The caller owns the returned text and releases it with MemFree.
  char* kept = view->GetRegiterString();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::string(kept), folder / "a");
  MemFree(kept);
  // A restore has to move the path line along with the folder, so both are checked.
  view->SetRegiterString((folder / "a/b").c_str(), 1);
  EXPECT_EQ(std::string(view->dir), folder / "a/b");
  EXPECT_EQ(view->pathLine->GetText(), folder / "a/b") << "restored as a script change";
  view->SetRegiterString("", 1);
  EXPECT_EQ(std::string(view->dir), folder / "a/b");

  FileInput* input = Input(nullptr);
  // The line is given the virtual form of the path, so that the kept text can show that the prefix
  // was taken off.
  char* virtualPath = MakeVirtualPath(kPathFileSystem, (folder / "a").c_str(), 0, 0);
  input->SetLineText(virtualPath, false);
  MemFree(virtualPath);
  kept = input->GetRegiterString();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::string(kept), folder / "a") << "without the virtual prefix";
  MemFree(kept);
  input->SetRegiterString((folder / "a/b").c_str(), 1);
  EXPECT_EQ(input->LineText(), folder / "a/b");
  EXPECT_EQ(std::string(input->path ? input->path : ""), folder / "a/b");
  input->SetRegiterString("", 0);
  // The file input differs from the directory view here: its path is let go and ends as null.
  EXPECT_EQ(input->path, nullptr);
}

// Alt+D reaches the path line and Alt+R the drive list; both keys go with
// the view.
TEST_F(FolderControlsTest, TheDirectoryViewsKeysGoToThePathLineAndTheDriveList) {
  auto* window = dynamic_cast<DrawingComposite*>(context.GetObjectClass("Composite")->NewObject("window", nullptr));
  ASSERT_NE(window, nullptr);
  // The window is the parent and frees the view, so the view is not made through View(), which
  // would have TearDown free it a second time.
  auto* view = new DirectoryView(ClassIdByName("DirectoryView"), "dirs", window);
  view->dir = NewString(folder.Path().c_str());
  view->Initialize();
  // The lookup gives null both when no entry has the key and when the entry is of another type, so
  // the closing checks can use it without a test of their own.
  auto target = [&](unsigned key) {
    auto* entry = dynamic_cast<AcceleratorObject*>(window->FindAccelerator(key, kAccelAlt));
    return entry ? entry->target : nullptr;
  };
  EXPECT_EQ(target('D'), view->pathLine);
  EXPECT_EQ(target('R'), view->drives);
  // This deletes the view together with its path line and drive list. The checks after it go
  // through the window alone, since the view pointer may no longer be used.
  window->DeleteChild(view, 0, 1);
  EXPECT_EQ(target('D'), nullptr);
  EXPECT_EQ(target('R'), nullptr);
  TreeNode::Free(window);
}

TEST_F(FolderControlsTest, FileInputStartsWithTheRecentFolderExceptForApplications) {
  // Both kinds remember the same folder, so the different starting texts below can only come from
  // the kind and from the no-history flag.
  Remember("sound", folder.Path());
  Remember("exe", folder.Path());
  EXPECT_EQ(Input("sound")->LineText(), folder.Path());
  EXPECT_EQ(Input("exe")->LineText(), "");
  EXPECT_EQ(Input("sound", true)->LineText(), "");
  // A kind that is no plain name names no memo.
  EXPECT_EQ(Input("../sound")->LineText(), "");
  FileInput* input = Input(nullptr);
  EXPECT_NEAR(input->height, Pixels(23), 1e-4);
  EXPECT_NEAR(input->width, Pixels(74), 1e-4);
}

TEST_F(FolderControlsTest, FileInputChecksTypedTextUnlessToldNot) {
  FileInput* input = Input(nullptr);
  const struct {
    const char* text;
    bool dontCheck;
    bool taken;
  } cases[] = {
      {"/tmp/ok.txt", false, true},
      {"/tmp/bad*name", false, false},
      {"C:\\windows", false, false},
      {"/tmp/bad*name", true, true},
      {"", false, true},
  };
  for (const auto& c : cases) {
    input->dont_check = c.dontCheck;
    // Each round puts a known path back, releasing the one from the round before. A refused text
    // must leave "/before" in place, while an accepted one replaces it.
    MemFree(input->path);
    input->path = NewString("/before");
    EXPECT_EQ(input->CommitText(c.text), c.taken) << c.text;
    EXPECT_EQ(std::string(input->path ? input->path : ""), c.taken ? c.text : "/before") << c.text;
    if (!c.taken) {
      // Only the path was set to "/before", not the line. A refusal must therefore write the old
      // path back into the line, over the text that was typed.
      EXPECT_EQ(input->LineText(), "/before") << c.text;
    }
  }
}

TEST_F(FolderControlsTest, PickFolderOpensAFolderDialogueTitledSelectFolder) {
  // The answer is set before Pick opens the dialogue, so the dialogue ends without a user.
  // TearDown removes it again for the tests that follow.
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  FileInput* input = Input(nullptr);
  input->pick_folder = 1;
  input->SetLineText(folder.Path().c_str(), false);
  testing::internal::CaptureStderr();
  input->Pick();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("Select Folder: "), std::string::npos) << told;
  EXPECT_EQ(std::string(input->path ? input->path : ""), folder.Path());
}

TEST_F(FolderControlsTest, LoadDirIconsKeepsTheIncludedAndDropsTheExcluded) {
  for (const char* name : {"alpha", "beta", "gamma"}) std::filesystem::create_directories(folder / name);
  // Only "beta" gets a folder inside, which makes it the one icon expected to report sub-folders.
  std::filesystem::create_directories(folder / "beta/inner");
  auto* frame = new Frame(ClassIdByName("Frame"), "frame", nullptr);
  frame->Initialize();
  const struct {
    const char* include;
    const char* exclude;
    const char* names;
  } cases[] = {
      {nullptr, nullptr, "alpha;beta;gamma;"},
      {"beta,gamma", nullptr, "beta;gamma;"},
      {nullptr, "alpha", "beta;gamma;"},
      {"alpha,beta", "beta", "alpha;"},
  };
  // One frame serves all cases, so the names match only if each call clears the icons of the call
  // before. In the last case "beta" is both included and excluded, and the exclusion wins.
  for (const auto& c : cases) {
    FileIcon* first = LoadDirIcons(folder.Path().c_str(), frame, c.include, c.exclude);
    std::string names;
    for (TreeNode* n : ChildrenOf(frame)) {
      FileIcon* icon = FileIconOf(n);
      if (!icon) continue;
      names += std::string(icon->Name()) + ";";
      EXPECT_TRUE(icon->IsFolder());
      EXPECT_EQ(icon->hasSubFolders, std::string(icon->Name()) == "beta");
    }
    EXPECT_EQ(names, c.names);
    ASSERT_TRUE(first);
  }
  TreeNode::Free(frame);
}

}  // namespace
