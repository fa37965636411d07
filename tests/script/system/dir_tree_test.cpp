/*
 * Checks that ExpandDirTree makes the items from the top places down to a path and returns the
 * item of the path itself. MakeItem is the callback that creates each item and stores it in
 * g_items, where Find looks items up by name so that the parent links can be compared. Mounts
 * supplies the mount points through the global folder source. Find returns the first match, so
 * g_items is cleared before each expansion.
 */
#include "engine/script/system/dir_tree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/paths.h"
#include "engine/script/objects/object.h"

namespace {

struct TreeItem : Object {
  TreeItem(std::string n, std::string p, Object* up) : name(std::move(n)), path(std::move(p)), parent(up) {}
  void Initialize() override { ++initialized; }
  std::string name;
  std::string path;
  Object* parent;
  int initialized = 0;
};

// Owns the items while the parent links are plain pointers. Holding them by unique_ptr keeps their
// addresses steady as the vector grows; clearing it ends every item of the previous expansion.
std::vector<std::unique_ptr<TreeItem>> g_items;

Object* MakeItem(FileDescription* entry, Object*, Object* parent) {
  g_items.push_back(std::make_unique<TreeItem>(entry->name, GetOSDirPath(entry->path), parent));
  return g_items.back().get();
}

TreeItem* Find(const std::string& name) {
  for (auto& item : g_items)
    if (item->name == name) return item.get();
  return nullptr;
}

class Mounts : public FolderSource {
 public:
  std::string SpecialFolder(int) override { return {}; }
  std::vector<std::string> MountPoints() override { return {"/", "/home"}; }
};

TEST(DirTree, TopPlacesMountsAndTheFoldersDownToThePath) {
  Mounts mounts;
  SetFolderSource(&mounts);
  TreeItem owner("owner", "", nullptr);
  g_items.clear();
  auto* result = static_cast<TreeItem*>(ExpandDirTree("/home/u/docs", MakeItem, &owner));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->name, "docs");
  EXPECT_EQ(result->path, "/home/u/docs");
  // The count shows that Initialize ran exactly once, neither skipped nor repeated.
  EXPECT_EQ(result->initialized, 1);
  auto* u = static_cast<TreeItem*>(result->parent);
  EXPECT_EQ(u->name, "u");
  // Both "/" and "/home" lead to the path; the chain is My Computer, /home, u, docs.
  EXPECT_EQ(u->parent, Find("/home"));  // under the innermost mount point
  EXPECT_EQ(Find("/home")->parent, Find("My Computer"));
  EXPECT_EQ(Find("Desktop")->parent, &owner);
  for (const char* top : {"My Documents", "@MyCollection", "@Category", "My Computer", "NetworkNeighbor"})
    EXPECT_EQ(Find(top)->parent, Find("Desktop")) << top;
  EXPECT_EQ(Find("Desktop")->initialized, 1);

  g_items.clear();
  result = static_cast<TreeItem*>(ExpandDirTree("My Computer", MakeItem, &owner));
  EXPECT_EQ(result, Find("My Computer"));
  g_items.clear();
  result = static_cast<TreeItem*>(ExpandDirTree("|Category/Travel", MakeItem, &owner));
  EXPECT_EQ(result->name, "Travel");
  // The "|Category" prefix stands for the item named "@Category", and the rest of the path goes
  // below it.
  EXPECT_EQ(result->parent, Find("@Category"));
  g_items.clear();
  // The source is the address of a local, so it has to be withdrawn before mounts goes out of
  // scope.
  SetFolderSource(nullptr);
}

}  // namespace
