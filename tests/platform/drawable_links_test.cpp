/*
 * Checks how drawables pass on child notifications, load hyperlinks and choose an instance-menu
 * file, with no network and no real loader. LinkContext answers the requests made during a link
 * load and logs them in one list, so a test can compare their order as well as their arguments.
 * For menus, WorkFolder points the working folder at a temporary one and MenuOwner notes the paths
 * it is told to load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/paths.h"
#include "tests/platform/drawable_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace testing_support;
using ::testing::ElementsAre;

// A context that finds every link as a local file of the same name, or as a
// file fetched from "http://example.org/docs/" when the link says "web:",
// and that makes content objects of the data kinds.
class LinkContext : public RecordingContext {
 public:
  // The outputs are written only on success, and url only for a "web:" link, so a local link
  // leaves url as the caller passed it. The path is merely composed: "web:photo.gif" gives
  // /tmp/links/photo.gif, and nothing checks that such a file exists.
  bool SearchLinkFile(const char* link, NamedObject*, const char* base, std::string& found, std::string& url) override {
    calls.push_back(std::string("search ") + link + " in " + (base ? base : "-"));
    std::string name(link);
    if (name == "missing.txt") return false;
    if (name.rfind("web:", 0) == 0) {
      name = name.substr(4);
      url = "http://example.org/docs/" + name;
    }
    found = "/tmp/links/" + name;
    return true;
  }
  int RegisterNewFileIndex(const char* folder, const char* site, const char* webFolder) override {
    calls.push_back(std::string("index ") + folder + " " + site + " " + webFolder);
    return 0;
  }
  // Logs the type and category as numbers, then creates the object under the container.
  // contentClass must be set by then, as it is used without a check.
  NamedDrawingObject* MakeContentObject(NamedObject* container, const char* path, uint16_t type,
                                        uint16_t category) override {
    calls.push_back(std::string("make ") + path + " " + std::to_string(type) + " " + std::to_string(category));
    return new RecordingDrawable(contentClass->ClassID(), "content", container);
  }
  void ScrollToHTAnchor(NamedDrawingObject*, const char* anchor) override {
    calls.push_back(std::string("anchor ") + anchor);
  }
  void ShowWaitingCursor(bool show, NamedDrawingObject*) override { calls.push_back(show ? "wait" : "done"); }
  ObjClass* contentClass = nullptr;
};

class DrawableLinksTest : public ::testing::Test {
 protected:
  // The body runs after all member initialisers, so hyperTextClass exists here although it is
  // declared last.
  DrawableLinksTest() { context.contentClass = hyperTextClass; }
  RecordingDrawable* Make(const char* name, NamedObject* parentObject) {
    return new RecordingDrawable(drawableClass->ClassID(), name, parentObject);
  }
  LinkContext context;
  KernelTypes kernel;
  ObjClass* drawableClass = new ObjClass("Drawable", KernelType(kKernelObject));
  // Takes drawableClass as its base and so has to be declared after it.
  ObjClass* hyperTextClass = new ObjClass("HyperText", drawableClass);
};

TEST_F(DrawableLinksTest, ChildNotificationsCallTheHandlerAndTellTheParent) {
  RecordingDrawable* holder = Make("holder", nullptr);
  RecordingDrawable* item = Make("item", holder);
  RecordingDrawable* child = Make("child", item);
  item->handlers = {{"OnChildAdded", 0}, {"OnChildRemoved", 0}};
  EXPECT_EQ(item->WhenChildAdded(child, 0), child);
  EXPECT_TRUE(item->WhenChildRemoved(child, 0, nullptr));
  EXPECT_THAT(item->CalledHandlers(), ElementsAre("OnChildAdded", "OnChildRemoved"));
  TreeNode::Free(holder);
}

TEST_F(DrawableLinksTest, ALinkReplacesTheClientChildrenAndScrollsToItsAnchor) {
  RecordingDrawable* frame = Make("frame", nullptr);
  RecordingDrawable* old = Make("old", frame);
  RecordingDrawable* bar = Make("bar", frame);
  // Marks the bar as not part of the client content, which is why it survives the load that
  // replaces old.
  bar->draw_style |= kDrawStyleNonClient;
  std::string path;
  // The part after "#" is split off: the search and the returned path see only notes.txt, and
  // part2 goes to the anchor call.
  NamedDrawingObject* loaded = frame->LoadHyperLink("notes.txt#part2", nullptr, path);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(path, "/tmp/links/notes.txt");
  EXPECT_EQ(loaded->parent, frame);
  EXPECT_TRUE(loaded->IsDynamic());
  // The replaced child is only marked when the load returns, so its flags can still be read here.
  EXPECT_TRUE(old->flags & kObjMarkedDestroy);
  EXPECT_EQ(bar->parent, frame);
  EXPECT_FALSE(bar->flags & kObjMarkedDestroy);
  // The cursor calls must enclose the making of the content, and the scroll comes last because it
  // needs the loaded object. The "-" stands for a null base.
  EXPECT_THAT(context.calls,
              ElementsAre("search notes.txt in -", "wait", "make /tmp/links/notes.txt 2 2", "done", "anchor part2"));
  TreeNode::Free(frame);
}

TEST_F(DrawableLinksTest, AMissingLinkKeepsTheContent) {
  RecordingDrawable* frame = Make("frame", nullptr);
  RecordingDrawable* old = Make("old", frame);
  // A value set beforehand shows that a failed load leaves the caller's path alone.
  std::string path = "before";
  EXPECT_EQ(frame->LoadHyperLink("missing.txt", nullptr, path), nullptr);
  EXPECT_EQ(frame->LoadHyperLink("", nullptr, path), nullptr);
  EXPECT_EQ(path, "before");
  EXPECT_FALSE(old->flags & kObjMarkedDestroy);
  TreeNode::Free(frame);
}

TEST_F(DrawableLinksTest, FetchedFilesLoadOnlyAsData) {
  RecordingDrawable* frame = Make("frame", nullptr);
  RecordingDrawable* old = Make("old", frame);
  std::string path;
  // The search itself succeeds for this link; it is the fetched file's kind that is refused,
  // before the old content or the path is touched.
  EXPECT_EQ(frame->LoadHyperLink("web:app.yspc", nullptr, path), nullptr);
  EXPECT_FALSE(old->flags & kObjMarkedDestroy);
  EXPECT_TRUE(path.empty());
  // Fetched data files load, and their folder is indexed for the host.
  context.calls.clear();
  EXPECT_NE(frame->LoadHyperLink("web:photo.gif", nullptr, path), nullptr);
  // Entry 0 is the search, so the index call comes right after it. Its site and web folder are cut
  // from the url that SearchLinkFile gave, without the file name.
  EXPECT_EQ(context.calls[1], "index /tmp/links example.org /docs/");
  TreeNode::Free(frame);
}

// The working folder of the instance-menu files.
class WorkFolder : public FolderSource {
 public:
  explicit WorkFolder(std::string path) : path_(std::move(path)) {}
  std::string SpecialFolder(int) override { return {}; }
  std::vector<std::string> MountPoints() override { return {"/"}; }
  std::string WorkingFolder() override { return path_; }

 private:
  std::string path_;
};

// Records the files it is asked to load instead of loading them.
class MenuOwner : public RecordingDrawable {
 public:
  using RecordingDrawable::RecordingDrawable;
  // Answers null after noting the path, so no menu object ever comes from a file in this test.
  NamedObject* LoadContent(const char* path, ObjType*, const char*, const char*, ThreadPreload*) override {
    loads.push_back(path);
    return nullptr;
  }
  std::vector<std::string> loads;
};

TEST_F(DrawableLinksTest, InstanceMenuFilesAreNamedByPlainNamesOnly) {
  TempFolder work;
  std::filesystem::create_directories(work / "supp/instmenu");
  std::ofstream(work / "supp/instmenu/Drawable.yspc") << "x";
  // Seen from supp/instmenu, "../../escape" leads to exactly this file. It has to exist, or the
  // name could be passed over merely because nothing was found.
  std::ofstream(work / "escape.yspc") << "x";
  WorkFolder folders(work.Path());
  // Only the address of a local object is handed over, so the source is reset to null before the
  // test ends and folders goes away.
  SetFolderSource(&folders);
  auto* owner = new MenuOwner(drawableClass->ClassID(), "../../escape", nullptr);
  owner->handlers = {{"OnLoadInstanceMenu", 0}};
  // With neither a file nor the handler supplying a menu, the owner itself is answered and no
  // popup menu is set.
  EXPECT_EQ(owner->GetInstanceMenu(nullptr), owner);
  // The name leaves the folder and is not used; the class name is.
  EXPECT_THAT(owner->loads, ElementsAre(work / "supp/instmenu/Drawable.yspc"));
  // The handler's answer is no menu.
  EXPECT_THAT(owner->CalledHandlers(), ElementsAre("OnLoadInstanceMenu"));
  EXPECT_EQ(context.popupMenu, nullptr);
  SetFolderSource(nullptr);
  TreeNode::Free(owner);
}

}  // namespace
