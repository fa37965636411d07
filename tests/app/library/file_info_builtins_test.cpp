// The path, attribute, copy and text-file built-ins called from script
// text on temporary folders.
#include "engine/app/library/file_info_builtins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/library/builtin_value_fixture.h"
#include "tests/app/library/scoped_environment.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the path, attribute, copy and text-file built-ins on real files in a temporary folder.
// Functions with a result are evaluated as expressions, while calls made for their effect go
// through Do, which wraps them in a script method of their own. The outcome is then read back from
// disk, so a call that answers well but writes wrongly is noticed. What is allowed depends on two
// shared settings, the context's working path and the preset dialog answer, and tests change both
// between calls.
class FileInfoBuiltIns : public BuiltInValueTest {
 protected:
  FileInfoBuiltIns() {
    // The first answer, which lets a copy replace an existing target.
    environment.Set("WYM_DIALOG_ANSWER", "0");
    // The test's folder is the application's own: its files change unasked.
    context.workingPath = folder.Path();
  }
  // Replaces the content of an existing file and makes missing parent folders.
  void Touch(const std::string& name, const std::string& text = "x") {
    fs::create_directories(fs::path(folder / name).parent_path());
    std::ofstream(folder / name) << text;
  }
  // An empty name stands for the temporary folder itself.
  std::string Quoted(const std::string& name = "") {
    return "\"" + (name.empty() ? folder.Path() : folder / name) + "\"";
  }
  // A missing file reads as an empty text, so tests that care check for existence separately.
  std::string Read(const std::string& name) {
    std::ifstream file(folder / name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Runs one statement as a method that answers 0.
  void Do(const std::string& statement) {
    // The counter gives do0, do1 and so on, so no two statements in a test define the same method.
    const std::string name = "do" + std::to_string(statements_++);
    // The statement must bring its own semicolon. A failed assertion here leaves Do but not the
    // test that called it.
    ASSERT_EQ(Compile("func " + name + "(): Int { " + statement + " return 0; }"), 0) << statement;
    EXPECT_EQ(RunInt(name.c_str()), 0) << statement;
  }

  TempFolder folder;
  ScopedEnvironment environment;

 private:
  int statements_ = 0;
};

TEST_F(FileInfoBuiltIns, PathsCompareByContainment) {
  Touch("Dir/f.txt");
  // 1 means the second path lies inside the first, 0 that they are the same regardless of case, -1
  // that it lies elsewhere and -2 that a path is missing. "Directory" begins with the letters of
  // "Dir" but is a different folder, so whole path parts must be compared.
  const struct {
    std::string first, second;
    int result;
  } cases[] = {
      {folder / "Dir", folder / "Dir/f.txt", 1},
      {folder / "Dir", folder / "dir", 0},
      {folder / "Dir", "/unrelated/place", -1},
      {folder / "Dir", folder / "Directory", -1},
      {"", folder / "Dir", -2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IntOf("FilePathCompare(\"" + c.first + "\", \"" + c.second + "\")"), c.result) << c.second;
  EXPECT_EQ(IntOf("FilePathCompare(\"" + folder.Path() + "\")"), -2);
}

TEST_F(FileInfoBuiltIns, PathsAreTakenApart) {
  EXPECT_EQ(TextOf("GetFileName(\"/a/b/name.tar.gz\")"), "name.tar.gz");
  // Without the extension the name is cut at its first dot, whereas GetFileNameExt below takes
  // what follows the last one.
  EXPECT_EQ(TextOf("GetFileName(\"/a/b/name.tar.gz\", False)"), "name");
  // A path that ends in a slash has no file name.
  EXPECT_EQ(TextOf("GetFileName(\"/a/b/\")"), "(null)");
  EXPECT_EQ(TextOf("GetFileName(\"\")"), "(null)");
  EXPECT_EQ(TextOf("GetFileNameExt(\"/a/b/name.tar.gz\")"), "gz");
  // Neither a closing dot nor the dot in the folder "b.d" gives an extension.
  EXPECT_EQ(TextOf("GetFileNameExt(\"/a/b.d/name.\")"), "(null)");
  EXPECT_EQ(TextOf("GetFileNameExt(\"/a/b.d/name\")"), "(null)");
  EXPECT_EQ(TextOf("GetParentPath(\"/a/b/c\")"), "/a/b");
  EXPECT_EQ(TextOf("GetParentPath()"), "(null)");
  Touch("here.txt");
  EXPECT_TRUE(TruthOf("PathAvailable(" + Quoted("here.txt") + ")"));
  // Folders count as available as well as files.
  EXPECT_TRUE(TruthOf("PathAvailable(" + Quoted() + ")"));
  EXPECT_FALSE(TruthOf("PathAvailable(" + Quoted("gone.txt") + ")"));
  EXPECT_FALSE(TruthOf("PathAvailable()"));
}

TEST_F(FileInfoBuiltIns, AttributesAreReadAndOnlyReadOnlyIsSet) {
  Touch("f.txt");
  const std::string file = Quoted("f.txt");
  // Takes text already in quotes; an empty string makes a call without arguments, which the check
  // without a path uses.
  const auto attributes = [&](const std::string& path) {
    return Value("FileAttribute", "GetFileAttribute(" + path + ")").value.u;
  };
  constexpr uint32_t kReadOnly = 0x1, kFolder = 0x10, kNotAvailable = 0x10000;
  // Masked, because the other bits depend on the system and the file.
  EXPECT_EQ(attributes(Quoted()) & kFolder, kFolder);
  EXPECT_EQ(attributes(Quoted("gone")) & kNotAvailable, kNotAvailable);
  EXPECT_EQ(attributes(file) & (kFolder | kReadOnly), 0u);
  EXPECT_EQ(attributes(""), 0u) << "the empty set without a path";
  ASSERT_EQ(Compile("ro: FileAttribute = (ReadOnly, Folder); hid: FileAttribute = (Hidden, Hidden);"), 0);
  Do("SetFileAttribute(" + file + ", ro);");
  // Of the two bits asked for, 0x1 and 0x10, just 0x1 arrives.
  EXPECT_EQ(attributes(file) & (kFolder | kReadOnly), kReadOnly) << "the folder bit is ignored";
  // The set replaces the former one: ReadOnly is not in it, so the file becomes writable again.
  Do("SetFileAttribute(" + file + ", hid);");
  EXPECT_EQ(attributes(file) & kReadOnly, 0u) << "only Hidden clears read-only";
  EXPECT_GT(Value("Date", "GetFileUpdateTime(" + file + ").date").value.i, 730000);
  EXPECT_GE(Value("Time", "GetFileUpdateTime(" + file + ").time").value.i, 0);
  // A missing file answers date 0 rather than failing.
  EXPECT_EQ(Value("Date", "GetFileUpdateTime(" + Quoted("gone") + ").date").value.i, 0);
}

TEST_F(FileInfoBuiltIns, CopiesOfFilesAndFolderTreesAnswerTheirOutcome) {
  Touch("src/a.txt", "alpha");
  Touch("src/_dir.yspc", "index");
  Touch("src/sub/b.txt", "beta");
  // The folders out and out/new do not exist yet and are made by the copy.
  EXPECT_TRUE(TruthOf("CopyFile(" + Quoted("src/a.txt") + ", " + Quoted("out/new/a.txt") + ")"));
  EXPECT_EQ(Read("out/new/a.txt"), "alpha");
  EXPECT_TRUE(TruthOf("CopyFile(" + Quoted("src") + ", " + Quoted("tree") + ")"));
  EXPECT_EQ(Read("tree/a.txt"), "alpha");
  EXPECT_EQ(Read("tree/_dir.yspc"), "index") << "a tree copy takes the index files";
  EXPECT_EQ(Read("tree/sub/b.txt"), "beta");
  EXPECT_FALSE(TruthOf("CopyFile(" + Quoted("src/missing.txt") + ", " + Quoted("out/m.txt") + ")"));
  // The link leads back to the folder that holds it, so following it would copy without end.
  fs::create_directory_symlink(folder / "src", folder / "src/sub/back");
  EXPECT_FALSE(TruthOf("CopyFile(" + Quoted("src") + ", " + Quoted("linked") + ")")) << "a linked folder is left out";
  // The answer is False because something was left out, but the rest of the tree has been copied.
  EXPECT_EQ(Read("linked/sub/b.txt"), "beta");
  EXPECT_FALSE(fs::exists(folder / "linked/sub/back"));
  EXPECT_FALSE(TruthOf("CopyFile(" + Quoted("src") + ", " + Quoted("src/sub/inside") + ")"))
      << "a tree copied into itself";
  // The replace question: the third answer keeps the target.
  Touch("keep.txt", "kept");
  environment.Set("WYM_DIALOG_ANSWER", "2");
  // Keeping the target on request counts as success; only the cancelled copy below answers False.
  EXPECT_TRUE(TruthOf("CopyFile(" + Quoted("src/a.txt") + ", " + Quoted("keep.txt") + ")"));
  EXPECT_EQ(Read("keep.txt"), "kept");
  environment.Set("WYM_DIALOG_ANSWER", "4");
  EXPECT_FALSE(TruthOf("CopyFile(" + Quoted("src/a.txt") + ", " + Quoted("keep.txt") + ")")) << "cancelled";
  EXPECT_EQ(Read("keep.txt"), "kept");
  environment.Set("WYM_DIALOG_ANSWER", "0");
  EXPECT_TRUE(TruthOf("CopyFile(" + Quoted("src/a.txt") + ", " + Quoted("keep.txt") + ")"));
  EXPECT_EQ(Read("keep.txt"), "alpha");
}

// Nobody to answer: writes, copies, links and attribute changes outside
// the application's folder are refused and change nothing, also where the
// path leaves the folder through ".." or a link; inside they go through.
TEST_F(FileInfoBuiltIns, OutsideTheApplicationsFolderNothingChangesUnattended) {
  environment.Set("WYM_DIALOG_ANSWER", nullptr);
  TempFolder outside;
  Touch("app/a.txt", "alpha");
  // Narrowed to a subfolder, so that even the rest of the temporary folder counts as outside.
  context.workingPath = folder / "app";
  // By its text a path through this link lies inside, while its real place is outside.
  fs::create_directory_symlink(outside.Path(), folder / "app/away");
  const std::string away = "\"" + (outside / "x.txt") + "\"";
  // The one write that stays inside; it shows that the refusals below are not a general failure to
  // write.
  Do("CreateTextFile(" + Quoted("app/inside.txt") + ", \"w\", \"written\");");
  Do("CreateTextFile(" + away + ", \"w\", \"stolen\");");
  // Begins with the application's folder but ends one level above it.
  Do("CreateTextFile(" + Quoted("app/../escaped.txt") + ", \"w\", \"stolen\");");
  Do("CreateTextFile(" + Quoted("app/away/linked.txt") + ", \"w\", \"stolen\");");
  EXPECT_EQ(Read("app/inside.txt"), "written");
  EXPECT_FALSE(fs::exists(outside / "x.txt"));
  EXPECT_FALSE(fs::exists(folder / "escaped.txt"));
  EXPECT_FALSE(fs::exists(outside / "linked.txt"));
  EXPECT_FALSE(TruthOf("CopyFile(" + Quoted("app/a.txt") + ", " + away + ")"));
  EXPECT_FALSE(TruthOf("CopyFile(" + Quoted("app") + ", \"" + (outside / "tree") + "\")"));
  EXPECT_FALSE(TruthOf("CopyFile(" + Quoted("app/a.txt") + ", " + Quoted("app/away/copy.txt") + ")"));
  EXPECT_FALSE(TruthOf("CopyFile(\"/etc/passwd\", \"" + (outside / "autostart") + "\", True)"));
  // Covers the refused copies as well, including the tree and the shortcut. It must come before
  // kept.txt is made there.
  EXPECT_TRUE(fs::is_empty(outside.Path())) << "nothing was written outside";
  EXPECT_TRUE(TruthOf("CopyFile(" + Quoted("app/a.txt") + ", " + Quoted("app/b.txt") + ")"));
  // Asks for a shortcut by the third argument; inside the folder it is made without an answer.
  EXPECT_TRUE(TruthOf("CopyFile(" + Quoted("app/a.txt") + ", " + Quoted("app/short") + ", True)"));
  EXPECT_TRUE(fs::is_symlink(folder / "app/short.lnk"));
  std::ofstream(outside / "kept.txt") << "k";
  ASSERT_EQ(Compile("locked: FileAttribute = (ReadOnly, ReadOnly);"), 0);
  Do("SetFileAttribute(\"" + (outside / "kept.txt") + "\", locked);");
  // The owner may still write, so the read-only bit was not set.
  EXPECT_NE(fs::status(outside / "kept.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(FileInfoBuiltIns, ShortcutsAreLinksThatAnswerWhetherTheyWereMade) {
  Touch("target.txt", "t");
  EXPECT_TRUE(TruthOf("CopyFile(" + Quoted("target.txt") + ", " + Quoted("link") + ", True)"));
  // ".lnk" is added to the target name. The second call shows that an ending already there, in
  // capitals too, is not added twice.
  EXPECT_TRUE(fs::is_symlink(folder / "link.lnk"));
  // Reading follows the link, so the target's own text comes back.
  EXPECT_EQ(Read("link.lnk"), "t");
  EXPECT_TRUE(TruthOf("CopyFile(" + Quoted("target.txt") + ", " + Quoted("second.LNK") + ", True, \"desc\")"));
  EXPECT_TRUE(fs::is_symlink(folder / "second.LNK"));
  // An existing shortcut is not replaced, although the preset answer is the first one.
  EXPECT_FALSE(TruthOf("CopyFile(" + Quoted("target.txt") + ", " + Quoted("link") + ", True)")) << "it exists";
}

TEST_F(FileInfoBuiltIns, TextFilesTakeSupplementsAndAppendByDefault) {
  ASSERT_EQ(Compile("two: Strings = (\"one\", \"two\"); three: Strings = (\"\", \"b\", \"c\");"), 0);
  // %s and %S take the supplements in turn. The '%' after 100 is followed by a blank and so is
  // plain text, and with two supplements used up the last %s remains.
  Do("CreateTextFile(" + Quoted("notes/t.txt") + ", \"w\", \"%s and %S, 100% %s\", two);");
  EXPECT_EQ(Read("notes/t.txt"), "one and two, 100% %s") << "the third %s stays";
  // The "\\n" reaches the script as an escape and the file as a line break.
  Do("CreateTextFile(" + Quoted("notes/t.txt") + ", \"\", \"\\nmore %s\");");
  EXPECT_EQ(Read("notes/t.txt"), "one and two, 100% %s\nmore %s") << "no mode appends, no supplements";
  // The capital "W" also starts the file afresh. "" fills %s, the unknown %x and the single '%'
  // stay, and the supplements left over are ignored.
  Do("CreateTextFile(" + Quoted("notes/t.txt") + ", \"W\", \"%s|%x|%\", three);");
  EXPECT_EQ(Read("notes/t.txt"), "|%x|%") << "an empty supplement writes nothing";
  // A path alone is enough to make the file.
  Do("CreateTextFile(" + Quoted("notes/new.txt") + ");");
  EXPECT_TRUE(fs::exists(folder / "notes/new.txt"));
  // Without a path the call has to return normally; Do checks that the method still answers 0.
  Do("CreateTextFile();");
}

}  // namespace
