/*
 * Checks folder listing, sorted insertion, the virtual tree of places and the relations between
 * paths. The folder tests create files with Touch, list them into a caller's list and drain that
 * list through Names, which copies the texts and frees the items, so one list serves several
 * calls. The column tests pass a callback that records its calls in variables shared by the whole
 * file, so these are cleared before a walk.
 */
#include "engine/core/listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Empties the list as well: the strings are freed once their text is copied, and the list is ready
// for the next call.
std::vector<std::string> Names(List<char*>& list) {
  std::vector<std::string> out;
  for (char* item = list.First(); item; item = list.Next()) out.emplace_back(item);
  list.DeepClearance();
  return out;
}

// The same contract for file entries, which have their own release routine. The name has to be
// copied before that call.
std::vector<std::string> Names(List<FileDescription*>& list) {
  std::vector<std::string> out;
  for (FileDescription* entry = list.First(); entry; entry = list.Next()) out.emplace_back(entry->name);
  FreeFileDescriptions(list);
  return out;
}

class Listing : public ::testing::Test {
 protected:
  // The name may contain folders: "Beta/f" first makes Beta, which is how the tests get their
  // subfolders.
  void Touch(const std::string& name, size_t size = 0) {
    fs::create_directories(fs::path(temp / name).parent_path());
    std::ofstream(temp / name) << std::string(size, 'x');
  }
  TempFolder temp;
};

TEST_F(Listing, FiltersByMediaWordAndExtensions) {
  Touch("a.AVI");
  Touch("b.txt");
  Touch("img_ythumb.yspc");
  List<char*> names;
  // The word movies covers AVI files, and the capitals in a.AVI do not keep it out.
  EXPECT_TRUE(ListAllFileName(temp.Path().c_str(), names, "movies", kSortNameUp));
  EXPECT_EQ(Names(names), std::vector<std::string>{"a.AVI"});
  // The *.* widens the filter, so b.txt is listed although bmp is the other entry.
  EXPECT_TRUE(ListAllFileName(temp.Path().c_str(), names, "bmp,*.*", kSortNameUp));
  EXPECT_EQ(Names(names), (std::vector<std::string>{"a.AVI", "b.txt"}));  // index files hidden
  EXPECT_TRUE(ListAllFileName(temp.Path().c_str(), names, "txt,yspc", kSortNameUp));
  EXPECT_EQ(Names(names), std::vector<std::string>{"b.txt"});  // index files hidden
  // The result says whether the folder could be read, not whether something was found: a null path
  // or a missing folder fails, an empty folder succeeds and adds nothing.
  EXPECT_FALSE(ListAllFileName(nullptr, names, nullptr, 0));
  EXPECT_FALSE(ListAllFileName((temp / "missing").c_str(), names, nullptr, 0));
  fs::create_directory(temp / "empty");
  EXPECT_TRUE(ListAllFileName((temp / "empty").c_str(), names, nullptr, 0));
  EXPECT_TRUE(ListAllSubDirName((temp / "empty").c_str(), names, nullptr, 0));
  EXPECT_FALSE(ListAllSubDirName((temp / "missing").c_str(), names, nullptr, 0));
  EXPECT_TRUE(names.Empty());
}

TEST_F(Listing, SubfoldersAndVirtualTree) {
  Touch("Beta/f");
  Touch("alpha/f");
  Touch(".hidden/f");
  List<char*> names;
  // Case is ignored in name order: byte order would put alpha before Beta in a descending list,
  // because capitals have lower codes.
  EXPECT_TRUE(ListAllSubDirName(temp.Path().c_str(), names, nullptr, kSortNameDown));
  EXPECT_EQ(Names(names), (std::vector<std::string>{"Beta", "alpha", ".hidden"}));
  List<FileDescription*> entries;
  // Here .hidden is left out, although ListAllSubDirName reported it.
  EXPECT_TRUE(ListAllSubDir(temp.Path().c_str(), entries, false, kSortNameUp));
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"alpha", "Beta"}));

  char* desktop = MakeVirtualPath(kPathDesktop, "Desktop", 0, 0);
  ASSERT_TRUE(ListAllSubDir(desktop, entries, false, 0));
  // The caller owns the path and may free it before reading the entries.
  MemFree(desktop);
  for (FileDescription* entry = entries.First(); entry; entry = entries.Next())
    EXPECT_EQ(entry->attributes, kAttrVirtual | kAttrFolder);
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"My Documents", "@MyCollection", "@Category", "My Computer",
                                                      "NetworkNeighbor"}));
  char* computer = MakeVirtualPath(kPathComputer, "My Computer", 0, 0);
  ASSERT_TRUE(ListAllSubDir(computer, entries, false, 0));
  MemFree(computer);
  EXPECT_EQ(Names(entries).at(0), "/");  // without a folder source the root is the one mount point
  char* domain = MakeVirtualPath(kPathDomain, "WORKGROUP", 0, 0);
  EXPECT_TRUE(ListAllSubDir(domain, entries, false, 0));
  MemFree(domain);
  EXPECT_TRUE(entries.Empty());
}

TEST_F(Listing, SortedInsertKeepsArrivalOrderOfTies) {
  List<FileDescription*> list;
  const unsigned sizes[] = {5, 1, 5, 3};
  const char* names[] = {"first", "b", "second", "c"};
  for (int i = 0; i < 4; ++i) {
    auto* entry = new FileDescription(names[i]);
    entry->sizeKB = sizes[i];
    // With sizes 5, 1, 5, 3 the list grows as first; b first; b first second; b c first second. An
    // equal size goes behind those already there.
    InsertFileDescriptionSorted(entry, list, kSortSizeUp);
  }
  EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "c", "first", "second"}));
  List<char*> strings;
  // A and a tie when case is ignored, so A stays in front because it arrived first.
  for (const char* text : {"b", "A", "a", "c"}) InsertStringSorted(NewString(text), strings, kSortNameUp);
  EXPECT_EQ(Names(strings), (std::vector<std::string>{"A", "a", "b", "c"}));
}

TEST_F(Listing, LargeFolderSortsByNameAndDate) {
  constexpr int kFiles = 10000;
  // Dates go back from an hour ago by up to 9999 seconds, so no file is dated in the future.
  const auto base = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (int i = 0; i < kFiles; ++i) {
    char name[16];
    // 7919 and 10000 share no factor, so each number below 10000 comes up once, in scattered
    // order: 0, 7919, 5838 and so on. The zero padding makes text order equal number order.
    std::snprintf(name, sizeof name, "f%05d", (i * 7919) % kFiles);
    Touch(name);
    // Later files get earlier dates, so date order is the reverse of name order.
    fs::last_write_time(temp / name, base - std::chrono::seconds((i * 7919) % kFiles));
  }
  List<FileDescription*> byName;
  ASSERT_TRUE(ListAllFile(temp.Path().c_str(), byName, nullptr, true, kSortNameUp));
  const std::vector<std::string> names = Names(byName);
  ASSERT_EQ(names.size(), size_t(kFiles));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  List<FileDescription*> byDate;
  ASSERT_TRUE(ListAllFile(temp.Path().c_str(), byDate, nullptr, true, kSortDateUp));
  const std::vector<std::string> dated = Names(byDate);
  // Oldest first means f09999 down to f00000, so the vector is checked from its back.
  EXPECT_TRUE(std::is_sorted(dated.rbegin(), dated.rend()));
}

TEST(Places, RemoveChildInListKeepsTheOutermostNodes) {
  TreeNode root;
  auto* a = new TreeNode(&root);
  auto* a1 = new TreeNode(a);
  auto* b = new TreeNode(&root);
  List<TreeNode*> selected, outermost;
  for (TreeNode* n : {a1, a, a1, b, a}) selected.Append(n);
  // A node is judged against those kept so far, so the result depends on the order of arrival.
  RemoveChildInList(selected, outermost);
  std::vector<TreeNode*> kept;
  for (TreeNode* n = outermost.First(); n; n = outermost.Next()) kept.push_back(n);
  // a1 came first and stays beside a; the second a and a1 do not enter again.
  EXPECT_EQ(kept, (std::vector<TreeNode*>{a1, a, b}));
  root.FreeChildren();
}

TEST(Places, OutermostInListDropsNodesInsideOthersInAnyOrder) {
  TreeNode root;
  auto* a = new TreeNode(&root);
  auto* a1 = new TreeNode(a);
  auto* b = new TreeNode(&root);
  List<TreeNode*> selected, outermost;
  for (TreeNode* n : {a1, b, a, a1}) selected.Append(n);
  // Here an ancestor counts even if it comes later: the first a1 is dropped because of a, two
  // places behind it. Those left keep their order of arrival.
  OutermostInList(selected, outermost);
  std::vector<TreeNode*> kept;
  for (TreeNode* n = outermost.First(); n; n = outermost.Next()) kept.push_back(n);
  EXPECT_EQ(kept, (std::vector<TreeNode*>{b, a}));
  root.FreeChildren();
}

// One call of the callback, held as plain values so that a whole walk compares with ==.
struct ColumnLevel {
  std::string name;
  std::string path;
  int placeType;
  bool operator==(const ColumnLevel&) const = default;
};
// RecordLevel is handed over as a plain function, so its results and settings live in these
// variables.
std::vector<ColumnLevel> g_levels;
TreeNode* g_levelNode = nullptr;
// Number of recorded levels at which RecordLevel answers null. 100 is more than the paths here
// have, so it means no stop; a test that lowers it must set it back.
int g_stopAfter = 100;

// Marks a path that carries the file system byte with "V:", so that the expected values can tell
// it from plain text. The level is stored before the stop is decided, so the level that ends a
// walk is recorded too.
TreeNode* RecordLevel(TreeNode*, const char* name, const char* path, TreeNode*, float*, int, int placeType) {
  const char* text = GetOSDirPath(path);
  g_levels.push_back({name, (path[0] == kPathFileSystem ? "V:" : "") + std::string(text), placeType});
  return static_cast<int>(g_levels.size()) >= g_stopAfter ? nullptr : g_levelNode;
}

TEST(Places, ColumnListWalksFromTheTopDownToThePath) {
  TreeNode node;
  g_levelNode = &node;
  g_levels.clear();
  // Levels get the path built so far, but the last one gets the caller's own text, without the
  // leading byte and so without "V:".
  EXPECT_EQ(ExpandColumnList(nullptr, "/home/u/f.txt", RecordLevel, nullptr, nullptr, 0), &node);
  EXPECT_EQ(g_levels, (std::vector<ColumnLevel>{{"My Computer", "My Computer", 2},
                                                {"/", "V:/", 0},
                                                {"home", "V:/home", 0},
                                                {"u", "V:/home/u", 0},
                                                {"f.txt", "/home/u/f.txt", 0}}));
  g_levels.clear();
  // A path that begins with the name of a place has that place as its top level, with no My
  // Computer above it.
  EXPECT_EQ(ExpandColumnList(nullptr, "My Documents\\a\\b", RecordLevel, nullptr, nullptr, 0), &node);
  EXPECT_EQ(g_levels, (std::vector<ColumnLevel>{{"My Documents", "My Documents", 4},
                                                {"a", "V:My Documents\\a", 0},
                                                {"b", "My Documents\\a\\b", 0}}));
  g_levels.clear();
  g_stopAfter = 2;
  // The second level, "/", answers null, which ends the walk: home and u are not asked for and the
  // result is null.
  EXPECT_EQ(ExpandColumnList(nullptr, "/home/u", RecordLevel, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(g_levels.size(), 2u);
  g_stopAfter = 100;
}

TEST(Places, ParentsAndContainment) {
  auto parent = [](const char* path) {
    char* up = GetUplevelPath(path);
    // A first character below 32 is the kind of a virtual path and is written as a number, so the
    // parent of the provider reads "16EntireNetwork".
    std::string text = !up ? "null" : up[0] < 32 ? std::to_string(int(up[0])) + GetOSDirPath(up) : std::string(up);
    MemFree(up);
    return text;
  };
  char* desktop = MakeVirtualPath(kPathDesktop, "Desktop", 0, 0);
  char* provider = MakeVirtualPath(kPathProvider, "Net", 0, 0);
  EXPECT_EQ(parent(desktop), "null");
  EXPECT_EQ(parent(provider), "16EntireNetwork");
  EXPECT_EQ(parent("/"), "2My Computer");
  EXPECT_EQ(parent("/a/b"), "/a");
  EXPECT_EQ(parent("/a"), "/");
  char* computer = MakeVirtualPath(kPathComputer, "My Computer", 0, 0);
  // The answers are 1 for a path inside the first, 0 for the same path and -1 for one outside.
  // "/ab" begins with "/a" but is not inside it.
  EXPECT_EQ(IsSubDirPath(computer, "/home"), 1);
  EXPECT_EQ(IsSubDirPath("/a", "/a"), 0);
  EXPECT_EQ(IsSubDirPath("/a", "/ab"), -1);
  EXPECT_EQ(IsSubDirPath(desktop, "/a"), 1);
  for (char* path : {desktop, provider, computer}) MemFree(path);
}

}  // namespace
