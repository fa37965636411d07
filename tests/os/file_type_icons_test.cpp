// File types from the shared MIME database and their pictures from icon
// themes, on small database and theme trees in a private folder.
#include "engine/os/file_type_icons.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

// The tests follow a file to its picture: its name or first bytes give a MIME type, the type gives
// a list of icon names, and the names are looked up in icon themes to give a path. The early tests
// feed MimeDatabase text and bytes directly, the later ones write small database and theme folders
// and load them from disk. Damaged or costly input is a large part of it, with step budgets and
// caps on depth, length and count. The last two tests choose the folders through environment
// variables, which are put back afterwards.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The span only points into the string, so the string must live as long as the span is used. A
// temporary passed inside one expression lasts until that expression ends.
std::span<const uint8_t> Span(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// One magic rule line: [indent]>offset=<length><value>[&mask][~word][+range].
std::string Rule(int indent, int offset, const std::string& value, const std::string& tail = "") {
  // An indent of 0 is left out, so a top rule begins with ">".
  std::string line = (indent ? std::to_string(indent) : "") + ">" + std::to_string(offset) + "=";
  // The length takes two bytes, high byte first: 8 is written as 00 08, 1001 as 03 E9. Because of
  // it a value may hold any byte, even a line end.
  line += char(value.size() >> 8);
  line += char(value.size() & 0xff);
  return line + value + tail + "\n";
}

// The signature contains a zero byte, so its length of 12 is given; built from the bare literal,
// the string would stop after "MIME-Magic".
std::string Magic(const std::string& sections) { return std::string("MIME-Magic\0\n", 12) + sections; }

const std::string kPngHead = "\x89PNG\r\n\x1a\n";

// The sections are not in order of priority: 70 stands after 50. A reader that took them in file
// order and one that sorts them can therefore be told apart.
std::string SampleMagic() {
  return Magic("[50:image/png]\n" + Rule(0, 0, kPngHead) +
               // Nested: "PK" at 0 and then "mimetype" at 30 makes an archive document.
               "[70:application/vnd.oasis.opendocument.text]\n" + Rule(0, 0, "PK") + Rule(1, 30, "mimetype") +
               "[40:application/zip]\n" + Rule(0, 0, "PK") +
               // A mask: only the high nibble of the first byte counts.
               "[30:application/x-nibble]\n" + Rule(0, 0, std::string("\xA0", 1), "&" + std::string("\xF0", 1)) +
               // A range: "FIND" anywhere in bytes 10..19.
               "[30:application/x-ranged]\n" + Rule(0, 10, "FIND", "+10"));
}

TEST(FileTypeIcons, GlobsMatchWildcardsClassesAndStarsInLinearTime) {
  // The table also covers unusual brackets: an opening bracket without its end stands for itself,
  // and a closing bracket that comes first in a class is a member of it.
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.txt", "a.txt", true},      {"*.txt", "a.txt.bak", false}, {"*.[ch]", "x.c", true},
      {"*.[ch]", "x.o", false},      {"*.[!ch]", "x.o", true},      {"[a-c]?", "bz", true},
      {"[a-c]?", "dz", false},       {"*a*b*c", "xaybzc", true},    {"?", "", false},
      {"a[", "a[", true},            {"[]x]", "]", true},           {"*", "", true},
      {"*.so.[0-9]*", "libx.so.6", true},
  };
  for (const Case& c : cases) EXPECT_EQ(os::GlobMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  // Backtracking over many stars stays linear in the name per star.
  const std::string name(20000, 'a');
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(os::GlobMatches("*a*a*a*a*a*a*a*a*a*a*a*a*b", name));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // A lone star matches any name, so the false result comes only from the budget, which the call
  // counts down in the caller's variable.
  size_t budget = 10;
  EXPECT_FALSE(os::GlobMatches("*", "more than ten bytes", budget)) << "the budget ran out";
  EXPECT_EQ(budget, 0u);
}

TEST(FileTypeIcons, ManyCostlyGlobsStopAtTheStepBudget) {
  // Against 255 'a's each pattern fails 128 times after 128 steps.
  std::string globs;
  const std::string pattern = "*" + std::string(127, 'a') + "b*";
  // Without a limit, 128 times 128 steps are 16384 for each pattern and about 164 million for all
  // 10000.
  for (int i = 0; i < 10000; ++i) globs += "50:text/x-slow:" + pattern + "\n";
  // This glob matches the long name too, so an empty answer shows that the search stopped before
  // reaching it.
  globs += "50:text/x-last:*a\n";
  os::MimeDatabase database;
  std::set<std::string> noGlobs;
  database.AddGlobs(globs, true, noGlobs);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(database.TypesOfName(std::string(255, 'a')).empty()) << "the later globs are passed over";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // The same database answers a short name correctly afterwards: each lookup has a budget of its
  // own, and running out leaves nothing behind.
  EXPECT_EQ(database.TypesOfName("xa"), std::vector<std::string>{"text/x-last"});
}

TEST(FileTypeIcons, TheBestGlobWinsByWeightThenLength) {
  os::MimeDatabase database;
  std::set<std::string> noGlobs;
  // Both "*.gz" and "*.tar.gz" match data.tar.gz with weight 50, so the longer pattern decides.
  // The two "*.dup" globs are equal in weight and length, so both types are returned, in the order
  // of the file. Matching ignores case except where a line ends in ":cs", which lets main.c and
  // main.C differ.
  database.AddGlobs(
      "# comment\n"
      "50:application/gzip:*.gz\n"
      "50:application/x-compressed-tar:*.tar.gz\n"
      "50:text/x-c:*.c\n"
      "50:text/x-c++src:*.C:cs\n"
      "10:text/x-readme:readme*\n"
      "20:text/x-makefile:makefile\n"
      "50:text/x-a:*.dup\n"
      "50:text/x-b:*.dup\n"
      "50:bad type:*.bad\n"
      "junk line\n"
      "50:application/x-old:*.old\r\n",
      true, noGlobs);
  // Each line gives the alias first and the real type second. TypesOfName answers with the real
  // type, which is why x.old comes out as text/x-new.
  database.AddAliases("application/x-gzip application/gzip\napplication/x-old text/x-new\n");
  struct Case {
    const char* name;
    std::vector<std::string> types;
  } cases[] = {
      {"data.tar.gz", {"application/x-compressed-tar"}},
      {"DATA.GZ", {"application/gzip"}},
      {"main.c", {"text/x-c"}},
      {"main.C", {"text/x-c++src"}},
      {"Makefile", {"text/x-makefile"}},
      {"README.md", {"text/x-readme"}},
      {"two.dup", {"text/x-a", "text/x-b"}},
      {"x.bad", {}},
      {"x.old", {"text/x-new"}},
      {"nothing", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(database.TypesOfName(c.name), c.types) << c.name;
  EXPECT_EQ(database.Canonical("application/x-gzip"), "application/gzip");
}

TEST(FileTypeIcons, AMoreImportantFolderCanDropTheGlobsOfAType) {
  TempFolder folder;
  // The marker drops the globs that less important folders give for this type, while "*.mine" from
  // the same file still counts.
  WriteFile(folder / "high/mime/globs2", "50:text/x-own:__NOGLOBS__\n50:text/x-own:*.mine\n");
  WriteFile(folder / "low/mime/globs2", "50:text/x-own:*.own\n50:text/plain:*.txt\n");
  // A folder without globs2 gives its old "globs" file.
  WriteFile(folder / "old/mime/globs", "image/x-old:*.oldpic\n");
  os::MimeDatabase database;
  // Folders are given from the most to the least important, and one that does not exist is passed
  // over.
  database.Load({folder / "high", folder / "low", folder / "old", folder / "missing"});
  EXPECT_EQ(database.TypesOfName("a.mine"), std::vector<std::string>{"text/x-own"});
  EXPECT_TRUE(database.TypesOfName("a.own").empty());
  EXPECT_EQ(database.TypesOfName("a.txt"), std::vector<std::string>{"text/plain"});
  EXPECT_EQ(database.TypesOfName("a.oldpic"), std::vector<std::string>{"image/x-old"});
}

TEST(FileTypeIcons, MagicMatchesNestedMaskedRangedAndWordRulesByPriority) {
  os::MimeDatabase database;
  ASSERT_TRUE(database.AddMagic(Span(SampleMagic())));
  // Two bytes of "PK" and 28 of filling put "mimetype" exactly at offset 30, where the nested rule
  // looks.
  std::string odt = "PK" + std::string(28, 'x') + "mimetypeapplication/vnd.oasis";
  // The mask turns 0xAF into 0xA0, which matches, and 0x1F into 0x10, which does not. "FIND" after
  // 15 bytes starts within 10 to 19; after 20 bytes it starts one too late.
  struct Case {
    std::string data;
    const char* type;
  } cases[] = {
      {kPngHead + "rest", "image/png"},
      {odt, "application/vnd.oasis.opendocument.text"},
      {"PK" + std::string(40, 'y'), "application/zip"},  // the nested rule fails: the plain archive
      {"\xAF", "application/x-nibble"},
      {"\x1F", ""},
      {std::string(15, '-') + "FIND", "application/x-ranged"},
      {std::string(20, '-') + "FIND", ""},  // starts past the range
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(database.TypeOfData(Span(c.data)), c.type) << c.data;
  // The furthest byte a rule reads is the end of "mimetype": 30 + 8 = 38. No more of a file is
  // needed to decide.
  EXPECT_EQ(database.SniffBytes(), size_t(38));
  // A value with a word size is written most significant byte first.
  os::MimeDatabase words;
  ASSERT_TRUE(words.AddMagic(Span(Magic("[50:application/x-word]\n" + Rule(0, 0, std::string("\x12\x34", 2), "~2")))));
  // On a little-endian machine the 2-byte word 0x1234 lies in memory as 34 12, so the data matches
  // with its bytes swapped and not in the order of the rule.
  EXPECT_EQ(words.TypeOfData(Span(std::string("\x34\x12", 2))), "application/x-word");
  EXPECT_EQ(words.TypeOfData(Span(std::string("\x12\x34", 2))), "");
}

TEST(FileTypeIcons, DamagedMagicKeepsTheSectionsBeforeTheDamage) {
  // This sound section stands before the damage where reading has to stop, and after the faulty
  // section where reading can go on.
  const std::string good = "[50:image/png]\n" + Rule(0, 0, kPngHead);
  struct Case {
    const char* what;
    std::string file;
    // Counts the sections that remain. A section with an unknown tail still counts, while one with
    // a bad type, indent, offset or value length is dropped whole.
    size_t sections;
    // False means that the next section can no longer be found, as with a value length of 64 and
    // only 5 bytes left. True means that a faulty section was passed over and the rest was read.
    bool read;
  } cases[] = {
      {"no signature", "MIME-Magic\n" + good, 0, false},
      {"value past the end", Magic(good + "[50:text/x-cut]\n" + std::string(">0=\0\x40", 5) + "short"), 1, false},
      {"header without end", Magic(good + "[50:text/x-open\n"), 1, false},
      {"offset overflows", Magic(good + "[50:text/x-big]\n>99999999999=" + std::string("\0\1x\n", 4)), 1, false},
      {"unknown tail skipped", Magic("[50:text/x-tail]\n" + Rule(0, 0, "ab", "?future") + good), 2, true},
      {"too deep", Magic("[50:text/x-deep]\n" + Rule(0, 0, "a") + Rule(1, 0, "a") + "33" + Rule(0, 0, "a") +
                         good), 1, true},
      {"indent jump", Magic("[50:text/x-jump]\n" + Rule(0, 0, "a") + Rule(3, 0, "a") + good), 1, true},
      {"indent first", Magic("[50:text/x-first]\n" + Rule(1, 0, "a") + good), 1, true},
      {"long value", Magic("[50:text/x-long]\n" + Rule(0, 0, std::string(os::kMaxMagicValueBytes + 1, 'v')) + good),
       1, true},
      {"far offset", Magic("[50:text/x-far]\n" + Rule(0, int(os::kMaxSniffBytes), "a") + good), 1, true},
      {"bad type", Magic("[50:no-slash]\n" + Rule(0, 0, "a") + good), 1, true},
  };
  for (const Case& c : cases) {
    os::MimeDatabase database;
    EXPECT_EQ(database.AddMagic(Span(c.file)), c.read) << c.what;
    EXPECT_EQ(database.MagicSectionCount(), c.sections) << c.what;
  }
}

TEST(FileTypeIcons, MagicWorkIsBudgetedAndNestingBounded) {
  // Every section scans the whole sniff window with a long value that
  // fails on its last byte: the check gives up instead of running on.
  std::string sections;
  // The data is all "a", so each start position costs 1001 comparisons before it fails. With up to
  // 60000 starts in each of 200 sections, an unlimited check would need billions of steps.
  const std::string value = std::string(1000, 'a') + "b";
  for (int i = 0; i < 200; ++i)
    sections += "[50:application/x-slow" + std::to_string(i) + "]\n" + Rule(0, 0, value, "+60000");
  // Nesting as deep as allowed still matches.
  sections += "[10:application/x-deep]\n";
  // Each rule is one level deeper than the one before and tests the same byte, so the deepest rule
  // is reached only if the whole chain holds.
  for (int indent = 0; indent <= os::kMaxMagicIndent; ++indent) sections += Rule(indent, 0, "a");
  os::MimeDatabase database;
  ASSERT_TRUE(database.AddMagic(Span(Magic(sections))));
  EXPECT_EQ(database.MagicSectionCount(), 201u);
  const std::string data(os::kMaxSniffBytes, 'a');
  const auto start = std::chrono::steady_clock::now();
  // The deep section would match this data, but its priority of 10 puts it behind the slow ones at
  // 50, and the budget is gone by then.
  EXPECT_EQ(database.TypeOfData(Span(data)), "");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  os::MimeDatabase deep;
  // The deep section on its own shows that it is sound, so the empty answer above was due to the
  // budget and not to the nesting.
  ASSERT_TRUE(deep.AddMagic(Span(Magic(sections.substr(sections.find("[10:"))))));
  EXPECT_EQ(deep.TypeOfData(Span(std::string("a"))), "application/x-deep");
}

TEST(FileTypeIcons, AFileIsTypedByNameThenContent) {
  TempFolder folder;
  // The two globs for "*.dup" have equal weight and length, so the name leaves two types and the
  // content has to choose between them.
  WriteFile(folder / "data/mime/globs2",
            "50:image/png:*.png\n50:text/x-a:*.dup\n50:application/zip:*.dup\n50:text/plain:*.txt\n");
  WriteFile(folder / "data/mime/magic", SampleMagic());
  os::MimeDatabase database;
  database.Load({folder / "data"});
  struct Case {
    const char* name;
    std::string content;
    const char* type;
  } cases[] = {
      {"picture.png", "not a picture at all", "image/png"},  // the name alone decides
      {"picture", kPngHead + "...", "image/png"},            // no glob: the content
      {"archive.dup", "PK" + std::string(8, 'z'), "application/zip"},  // two globs: the content chooses
      {"plain.dup", "hello", "text/x-a"},                              // nothing chooses: the first glob
      {"notes", "just some words\n", "text/plain"},
      {"blob", std::string("\x01\x02\x00\x03", 4), "application/octet-stream"},
      {"empty", "", "application/x-zerosize"},
  };
  for (const Case& c : cases) {
    WriteFile(folder / c.name, c.content);
    EXPECT_EQ(database.TypeOfFile(folder / c.name), c.type) << c.name;
  }
  EXPECT_EQ(database.TypeOfFile(folder / "missing"), "application/octet-stream");
  // The name is enough here: a type comes back although there is no file to open.
  EXPECT_EQ(database.TypeOfFile(folder / "missing.txt"), "text/plain");
  EXPECT_EQ(database.TypeOfFile(folder.Path()), "application/octet-stream") << "a folder is no file to read";
  // Opening a pipe for reading normally blocks until someone writes to it, so a reader that simply
  // opened the file would hang the test.
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(database.TypeOfFile(folder / "pipe"), "application/octet-stream") << "a pipe is not waited on";
}

TEST(FileTypeIcons, IconNamesOfATypeComeBestFirstAndStayPlain) {
  os::MimeDatabase database;
  // The last argument tells the two lists apart: false for icons of the type itself, true for the
  // generic ones.
  database.AddIconNames("text/x-own:own-icon\ntext/x-evil:../../etc/passwd\n", false);
  database.AddIconNames("text/x-own:text-x-generic\napplication/x-tar:package-x-generic\n", true);
  database.AddAliases("text/x-alias text/x-own\n");
  // The alias is resolved first. Then come the icon given for the type, the type with its slash
  // turned into a dash, and the generic icon. The generic name given here equals the one derived
  // from "text" and is listed once.
  EXPECT_EQ(database.IconNames("text/x-alias"),
            (std::vector<std::string>{"own-icon", "text-x-own", "text-x-generic"}));
  // The generic icon that was given comes before the one derived from the first half of the type.
  EXPECT_EQ(database.IconNames("application/x-tar"),
            (std::vector<std::string>{"application-x-tar", "package-x-generic", "application-x-generic"}));
  // An icon name becomes part of a path, so a name with slashes is dropped and only the derived
  // names are left.
  EXPECT_EQ(database.IconNames("text/x-evil"), (std::vector<std::string>{"text-x-evil", "text-x-generic"}));
  // A text that is not two plain parts around one slash gives no names at all, since the names are
  // derived from those parts.
  EXPECT_TRUE(database.IconNames("../..").empty());
  EXPECT_TRUE(database.IconNames("a/b/c").empty());
}

TEST(FileTypeIcons, ThemeIndexGivesParentsAndSizedDirectories) {
  const std::optional<os::IconThemeIndex> index = os::ParseIconThemeIndex(
      "[Icon Theme]\r\nName=Test\nInherits=parent, ../escape ,other\n"
      "Directories=16x16/mimetypes,scalable/mimetypes,22x22/legacy,../out,/abs,nosize,16x16/mimetypes\n"
      "ScaledDirectories=16x16@2/mimetypes\n"
      "# comment\n"
      "[16x16/mimetypes]\nSize=16\nType=Fixed\n"
      "[scalable/mimetypes]\nSize=64\nMinSize=8\nMaxSize=512\nType=Scalable\n"
      "[22x22/legacy]\nSize=22\nThreshold=3\n"
      "[16x16@2/mimetypes]\nSize=16\nScale=2\nType=Fixed\n"
      "[../out]\nSize=16\n[/abs]\nSize=16\n[nosize]\nType=Fixed\n");
  ASSERT_TRUE(index);
  // Blanks around a name are trimmed, and a parent that is a path and not a single folder name is
  // left out.
  EXPECT_EQ(index->inherits, (std::vector<std::string>{"parent", "other"}));
  // Of the eight entries in both lists four remain: "../out" and "/abs" lead outside the theme,
  // "nosize" has no Size, and 16x16/mimetypes is listed twice.
  ASSERT_EQ(index->directories.size(), 4u);
  EXPECT_EQ(index->directories[0].kind, os::IconSizeKind::kFixed);
  EXPECT_EQ(index->directories[1].kind, os::IconSizeKind::kScalable);
  EXPECT_EQ(index->directories[1].maxSize, 512);
  // The group names no Type, so Threshold is the default.
  EXPECT_EQ(index->directories[2].kind, os::IconSizeKind::kThreshold);
  EXPECT_EQ(index->directories[2].threshold, 3);
  EXPECT_EQ(index->directories[3].scale, 2);
  EXPECT_FALSE(os::ParseIconThemeIndex("[Other]\nSize=3\n"));
  std::string many = "[Icon Theme]\nDirectories=";
  std::string groups;
  // The loop includes the cap itself and so writes one directory too many; the index is cut to the
  // cap and not refused.
  for (size_t i = 0; i <= os::kMaxThemeDirectories; ++i) {
    many += "d" + std::to_string(i) + ",";
    groups += "[d" + std::to_string(i) + "]\nSize=16\n";
  }
  EXPECT_EQ(os::ParseIconThemeIndex(many + "\n" + groups)->directories.size(), os::kMaxThemeDirectories);
}

// Base folders "a" and "b"; theme "chosen" (in "b") inherits "middle"
// (in "a"), which inherits "chosen" again (a loop); "hicolor" in "a".
struct ThemeTree {
  TempFolder folder;
  // Built from folder, which must therefore stay declared above it: members are initialised in the
  // order of their declaration.
  std::vector<std::string> bases{folder / "a", folder / "b"};
  ThemeTree() {
    WriteFile(folder / "b/chosen/index.theme",
              "[Icon Theme]\nInherits=middle\nDirectories=16/m,32/m,svg/m\n"
              "[16/m]\nSize=16\nType=Fixed\n[32/m]\nSize=32\nType=Fixed\n[svg/m]\nSize=16\nType=Fixed\n");
    WriteFile(folder / "b/chosen/32/m/big-only.png", "png");
    WriteFile(folder / "b/chosen/16/m/both.png", "png");
    // The icon exists in both sizes, so the size asked for decides which file is found.
    WriteFile(folder / "b/chosen/32/m/both.png", "png");
    WriteFile(folder / "b/chosen/svg/m/vector-only.svg", "<svg/>");
    WriteFile(folder / "a/middle/index.theme",
              "[Icon Theme]\nInherits=chosen\nDirectories=16/m\n[16/m]\nSize=16\nType=Fixed\n");
    WriteFile(folder / "a/middle/16/m/from-middle.png", "png");
    WriteFile(folder / "a/hicolor/index.theme",
              "[Icon Theme]\nDirectories=16/m\n[16/m]\nSize=16\nThreshold=2\n");
    WriteFile(folder / "a/hicolor/16/m/from-hicolor.png", "png");
    // This picture lies directly in a base folder and belongs to no theme, which makes it the last
    // place to be looked at.
    WriteFile(folder / "a/fallback-only.png", "png");
  }
};

TEST(FileTypeIcons, IconsComeFromTheThemeItsParentsHicolorThenTheBaseFolders) {
  ThemeTree tree;
  os::IconThemes themes(tree.bases);
  // An empty file means that no picture may be found.
  struct Case {
    std::vector<std::string> names;
    const char* theme;
    std::string file;
  } cases[] = {
      {{"both"}, "chosen", tree.folder / "b/chosen/16/m/both.png"},
      {{"big-only"}, "chosen", tree.folder / "b/chosen/32/m/big-only.png"},  // the closest size
      {{"from-middle"}, "chosen", tree.folder / "a/middle/16/m/from-middle.png"},
      {{"from-hicolor"}, "chosen", tree.folder / "a/hicolor/16/m/from-hicolor.png"},
      {{"fallback-only"}, "chosen", tree.folder / "a/fallback-only.png"},
      {{"missing", "from-middle", "both"}, "chosen", tree.folder / "b/chosen/16/m/both.png"},  // each name in a theme first
      {{"vector-only"}, "chosen", ""},  // only PNG pictures are read
      {{"both"}, "../b/chosen", ""},    // a theme name is one folder name
      {{"from-hicolor"}, "", tree.folder / "a/hicolor/16/m/from-hicolor.png"},
      {{"../a/fallback-only"}, "chosen", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(themes.FindIcon(c.names, 16, 1, c.theme), c.file) << c.names.front();
  // The same name asked for at 32 gives the other file, so the choice follows the size and not the
  // order of the directories.
  EXPECT_EQ(themes.FindIcon({"both"}, 32, 1, "chosen"), tree.folder / "b/chosen/32/m/both.png");
}

TEST(FileTypeIcons, InheritanceStopsAtItsDepthCap) {
  TempFolder folder;
  // The chain runs two themes past t0 plus the cap's distance, less one: with a cap of n the
  // themes are t0 to t(n + 1), so there is one theme just within reach and one just beyond it.
  const int chain = os::kMaxThemeInheritDepth + 2;
  for (int i = 0; i < chain; ++i)
    WriteFile(folder / ("t" + std::to_string(i) + "/index.theme"),
              "[Icon Theme]\nInherits=t" + std::to_string(i + 1) + "\nDirectories=d\n[d]\nSize=16\n");
  // Inheriting n times from t0 leads to t(n), which is still searched; the next theme is not.
  WriteFile(folder / ("t" + std::to_string(os::kMaxThemeInheritDepth) + "/d/reachable.png"), "png");
  WriteFile(folder / ("t" + std::to_string(os::kMaxThemeInheritDepth + 1) + "/d/too-deep.png"), "png");
  os::IconThemes themes({folder.Path()});
  EXPECT_FALSE(themes.FindIcon({"reachable"}, 16, 1, "t0").empty());
  EXPECT_TRUE(themes.FindIcon({"too-deep"}, 16, 1, "t0").empty());
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // the change. An unset variable is kept apart from an empty one. Only the pointer to the name
    // is stored, so names must outlive the object, as string literals do.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    // Going backwards makes the oldest value land last, so a variable that was set twice still
    // returns to what it was at the start.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first, it->second->c_str(), 1);
      else
        unsetenv(it->first);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(FileTypeIcons, PlacesFollowTheDataFolderVariables) {
  ScopedEnvironment environment;
  environment.Set("HOME", "/home/someone");
  environment.Set("XDG_DATA_HOME", "/own/data/");
  // The list holds a relative path, an empty part, a closing slash and a repeated folder. The
  // first two are dropped, the slash is removed and "/one" is kept once.
  environment.Set("XDG_DATA_DIRS", "/one:relative::/two/:/one");
  const os::FileTypeIconPlaces places = os::FileTypeIconPlaces::FromEnvironment();
  EXPECT_EQ(places.dataFolders, (std::vector<std::string>{"/own/data", "/one", "/two"}));
  // All icons folders come before all pixmaps folders, and within each group the user's own folder
  // comes first.
  EXPECT_EQ(places.iconFolders,
            (std::vector<std::string>{"/home/someone/.icons", "/own/data/icons", "/one/icons", "/two/icons",
                                      "/own/data/pixmaps", "/one/pixmaps", "/two/pixmaps"}));
}

TEST(FileTypeIcons, AFileGetsThePictureOfItsTypeFromTheDesktopTheme) {
  TempFolder folder;
  ScopedEnvironment environment;
  // All three variables point into the private folder, so the types and themes installed on the
  // machine cannot change the result.
  environment.Set("HOME", folder / "home");
  environment.Set("XDG_DATA_HOME", folder / "home/.local/share");
  environment.Set("XDG_DATA_DIRS", folder / "system");
  WriteFile(folder / "system/mime/globs2", "50:text/x-log:*.log\n50:application/x-tar:*.tar\n");
  WriteFile(folder / "system/mime/generic-icons", "text/x-log:text-x-generic\n");
  WriteFile(folder / "system/icons/desk/index.theme", "[Icon Theme]\nDirectories=16\n[16]\nSize=16\nType=Fixed\n");
  WriteFile(folder / "system/icons/desk/16/text-x-generic.png", "png");
  // The user's own copy of the theme comes first.
  WriteFile(folder / "home/.local/share/icons/desk/16/text-x-generic.png", "png");
  os::FileTypeIcons icons(os::FileTypeIconPlaces::FromEnvironment(), "desk");
  // The file was never written; its type comes from the name alone.
  const std::string type = icons.TypeOfFile(folder / "server.log");
  EXPECT_EQ(type, "text/x-log");
  // The user's folder has no index.theme. The index comes from the system folder, and the
  // directories it lists are looked up in every base folder, so the user's picture wins.
  EXPECT_EQ(icons.IconFileOfType(type, 16), folder / "home/.local/share/icons/desk/16/text-x-generic.png");
  EXPECT_EQ(icons.IconFileOfType("application/x-tar", 16), "") << "no picture: the engine's own images stand";
}

}  // namespace
