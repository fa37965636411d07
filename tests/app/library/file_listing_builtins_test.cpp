// The listing and search built-ins called from script text on temporary
// folders.
#include "engine/app/library/file_listing_builtins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/script/types/type_stream.h"
#include "tests/app/library/builtin_value_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

// Builds small folder trees, calls the listing and search built-ins from script text and compares
// names in their exact order. NamesOf turns a list result into C++ strings and keeps a null array
// apart from an empty one, a difference many of these checks rest on. Where the order is not part
// of the promise, the test sorts the names itself or checks just some of them.
class FileListing : public BuiltInValueTest {
 protected:
  void Touch(const std::string& name, const std::string& text = "x") {
    fs::create_directories(fs::path(folder / name).parent_path());
    std::ofstream(folder / name) << text;
  }
  std::string Quoted(const std::string& name = "") {
    return "\"" + (name.empty() ? folder.Path() : folder / name) + "\"";
  }
  // The names of a Strings result; {"(null)"} for the null array.
  Names NamesOf(const std::string& expression) {
    // The result is held until its names are copied, and Clearance then releases the block.
    TaggedValue v = Value("Strings", expression);
    auto* stream = static_cast<StringStream*>(v.value.p);
    Names names;
    if (!stream) names.push_back("(null)");
    // The null test in the condition skips the loop for a null array, which has no count to read.
    for (uint32_t i = 0; stream && i < stream->count; ++i) names.emplace_back(stream->Texts()[i]);
    v.Clearance();
    return names;
  }

  TempFolder folder;
};

TEST_F(FileListing, FilesAreListedSortedAndWithoutIndexFilesUnlessTheFilterIsEmpty) {
  for (const char* name : {"c.txt", "A.txt", "b.jpg", "_dir.yspc", "img_ythumb.yspc", "obj_ythumb.jpg"}) Touch(name);
  // A folder whose name looks like a text file; it must not turn up among the files.
  fs::create_directories(folder / "folder.txt");
  EXPECT_EQ(NamesOf("ListFile(" + Quoted() + ")"), (Names{"A.txt", "b.jpg", "c.txt"}));
  // '_' sorts before "A.txt" because names compare as in lower case: '_' lies below 'a' but above
  // 'A'. The empty filter is what lets the index files through.
  EXPECT_EQ(NamesOf("ListFile(" + Quoted() + ", \"\")"),
            (Names{"_dir.yspc", "A.txt", "b.jpg", "c.txt", "img_ythumb.yspc", "obj_ythumb.jpg"}));
  // Kinds may be split by ';' or ',', with or without a dot and blanks.
  EXPECT_EQ(NamesOf("ListFile(" + Quoted() + ", \"jpg; .txt\")"), (Names{"A.txt", "b.jpg", "c.txt"}))
      << "two kinds merged in one order";
  // Unsorted, the files come in the order of the kinds, txt before jpg. The order within a kind is
  // left open, so only the count and the last name are checked.
  Names unsorted = NamesOf("ListFile(" + Quoted() + ", \"txt,jpg\", \"\", False)");
  ASSERT_EQ(unsorted.size(), 3u);
  EXPECT_EQ(unsorted.back(), "b.jpg") << "kind by kind";
  // "*.*" overlaps with both other kinds, yet a file must be listed once.
  Names everyFile = NamesOf("ListFile(" + Quoted() + ", \"txt,*.*,jpg\")");
  std::sort(everyFile.begin(), everyFile.end());
  EXPECT_EQ(std::count(everyFile.begin(), everyFile.end(), "b.jpg"), 1);
  EXPECT_EQ(std::count(everyFile.begin(), everyFile.end(), "c.txt"), 1);
  EXPECT_EQ(NamesOf("ListFile(" + Quoted("missing") + ")"), Names{}) << "an empty listing, not null";
  EXPECT_EQ(NamesOf("ListFile(\"\")"), Names{"(null)"});
}

TEST_F(FileListing, TheFolderSpecificationsOrderComesFirst) {
  // This folder is not created, and docs lies beside it, so the relative "docs" below finds
  // nothing.
  context.workingPath = folder / "app";
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) Touch(std::string("docs/") + name);
  // A folder specification of any class: its "file_list" names the order.
  Touch("docs/_dir.yspc", "object _dir : Object { file_list : String = \"c.txt, gone.txt;A.TXT\"; };");
  // c.txt leads as the specification says, gone.txt is skipped because no such file exists, A.TXT
  // finds a.txt regardless of case, and the remaining files follow sorted.
  EXPECT_EQ(NamesOf("ListFile(" + Quoted("docs") + ", \"txt\", \"_dir.yspc\")"),
            (Names{"c.txt", "a.txt", "b.txt", "d.txt"}));
  EXPECT_EQ(NamesOf("ListFile(" + Quoted("docs") + ", \"txt\")"), (Names{"a.txt", "b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(NamesOf("ListFile(\"docs\")"), Names{}) << "a relative path lies in the application's folder";
  // The names come back as written, including the missing file and the capitals.
  EXPECT_EQ(file_listing_builtins::ListDirSpecNames((folder / "docs").c_str()), (Names{"c.txt", "gone.txt", "A.TXT"}));
  EXPECT_EQ(file_listing_builtins::ListDirSpecNames((folder / "app").c_str()), Names{});
}

TEST_F(FileListing, ARelativePathIsListedInsideTheApplicationsFolder) {
  context.workingPath = folder.Path();
  Touch("media/one.png");
  EXPECT_EQ(NamesOf("ListFile(\"media\", \"png\")"), Names{"one.png"});
}

TEST_F(FileListing, FindingAtALevelSearchesOnlyThatDepth) {
  Touch("top.txt");
  Touch("sub/inner.txt");
  Touch("sub/deeper/deep.txt");
  const std::string path = Quoted();
  EXPECT_EQ(TextOf("FindFile(" + path + ", \"top.txt\")"), "top.txt");
  // Level 1 looks in the subfolders alone, so a file at the top is not found.
  EXPECT_EQ(TextOf("FindFile(" + path + ", \"top.txt\", 1)"), "(null)");
  // Case does not matter in the search, and the answer is the name as it is on disk.
  EXPECT_EQ(TextOf("FindFile(" + path + ", \"INNER.txt\", 1)"), "inner.txt");
  // The fourth argument asks for the full path instead of the bare name.
  EXPECT_EQ(TextOf("FindFile(" + path + ", \"inner.txt\", 1, True)"), folder / "sub/inner.txt");
  EXPECT_EQ(TextOf("FindFile(" + path + ", \"deep.txt\", 1)"), "(null)");
  EXPECT_EQ(TextOf("FindFile(" + path + ", \"deep.txt\", 2)"), "deep.txt");
  EXPECT_EQ(TextOf("FindFile(" + path + ", \"*.txt\", -1)"), "(null)") << "a negative level finds nothing";
  EXPECT_EQ(TextOf("FindFile(" + path + ", \"top.txt\", 0, True)"), folder / "top.txt");
  EXPECT_EQ(TextOf("FindFile()"), "(null)");
}

TEST_F(FileListing, FoldersStartScriptsAndDrives) {
  Touch("sub/inner.txt");
  fs::create_directories(folder / "other");
  Names folders = NamesOf("ListDir(" + Quoted() + ")");
  // ListDir's order is not relied on.
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (Names{"other", "sub"}));
  EXPECT_EQ(NamesOf("ListDir(" + Quoted("other") + ")"), Names{}) << "no sub-folders: an empty array";
  // Unlike ListFile, a missing folder gives null here.
  EXPECT_EQ(NamesOf("ListDir(" + Quoted("missing") + ")"), Names{"(null)"});
  EXPECT_EQ(TextOf("PathHasStartScript(" + Quoted("game") + ")"), "(null)");
  // Each script added from here on outranks the one before: any .yexe, then one named like the
  // folder, then _start. Made in another order, the earlier checks would not see the weaker names
  // win.
  Touch("game/main.yexe");
  EXPECT_EQ(TextOf("PathHasStartScript(" + Quoted("game") + ")"), "main.yexe");
  Touch("game/game.yobj");
  // The closing slash must not hide the folder's name, which game.yobj is matched with.
  EXPECT_EQ(TextOf("PathHasStartScript(" + Quoted("game/") + ")"), "game.yobj");
  Touch("game/_start.yexe");
  EXPECT_EQ(TextOf("PathHasStartScript(" + Quoted("game") + ")"), "_start.yexe");
  const Names disks = NamesOf("ListDrives().harddisk");
  // Other disks depend on the machine, so only the root is looked for.
  EXPECT_NE(std::find(disks.begin(), disks.end(), "/"), disks.end());
  EXPECT_EQ(TextOf("GetPathOnCD(\"no/such/file\")"), "(null)");
}

}  // namespace
