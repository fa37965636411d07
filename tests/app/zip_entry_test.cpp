#include "engine/app/zip_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/key_value_dictionary.h"
#include "engine/app/package.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zip_writer.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Every file below the folder, as paths relative to it.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SafeEntryPath, NamesOutsideTheFolderAreRefused) {
  const struct {
    const char* name;
    const char* path;  // "" refused
  } cases[] = {
      {"a.txt", "a.txt"},
      {"sub/b.txt", "sub/b.txt"},
      {"sub\\win.txt", "sub/win.txt"},
      {"folder/", "folder/"},
      {"../evil.txt", ""},
      {"sub/../../evil.txt", ""},
      {"sub/..", ""},
      {"/abs.txt", ""},
      {"\\abs.txt", ""},
      {"C:/x.txt", ""},
      {"c:x.txt", ""},
      {"./a.txt", ""},
      {"a//b.txt", ""},
      {"", ""},
      {"tab\there", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeEntryPath(c.name), c.path) << c.name;
  EXPECT_EQ(SafeEntryPath(std::string(kZipMaxNameLength + 1, 'n').c_str()), "");
}

class ZipExtraction : public ::testing::Test {
 protected:
  void SetUp() override {
    destination = root / "dest";
    fs::create_directories(destination);
    archive = root / "package.zip";
    model = new AppModel("App");
    context.appModel = model;
  }
  bool Extract(const std::vector<ZipTestEntry>& entries) {
    EXPECT_TRUE(WriteTestZip(archive, entries));
    return UnCompressZip(archive.c_str(), destination.c_str(), false, nullptr, nullptr, nullptr);
  }

  TempFolder root;
  std::string destination;
  std::string archive;
  AppContext context;
  AppModel* model = nullptr;
};

TEST_F(ZipExtraction, EntriesLandInTheirFoldersWithTheEntrysTime) {
  ASSERT_TRUE(Extract({{"top.txt", "top"}, {"sub/", ""}, {"sub/deep/leaf.txt", "leaf", 0x4a215a00}}));
  EXPECT_EQ(FilesBelow(destination), (std::vector<std::string>{"sub/deep/leaf.txt", "top.txt"}));
  EXPECT_EQ(ReadText(destination + "/sub/deep/leaf.txt"), "leaf");
  struct stat info {};
  ASSERT_EQ(stat((destination + "/sub/deep/leaf.txt").c_str(), &info), 0);
  // 2017-01-01 11:16:00 local time.
  EXPECT_EQ(int64_t(info.st_mtime), DosTimeToUnix(0x4a215a00));
  std::tm local{};
  const time_t when = info.st_mtime;
  localtime_r(&when, &local);
  EXPECT_EQ(local.tm_year, 117);
  EXPECT_EQ(local.tm_hour, 11);
  EXPECT_EQ(local.tm_min, 16);
}

TEST_F(ZipExtraction, SlipEntriesWriteNothingAndTheExtractionFails) {
  const std::vector<std::vector<ZipTestEntry>> archives = {
      {{"ok.txt", "fine"}, {"../evil.txt", "evil"}},
      {{"/abs.txt", "absolute"}, {"ok.txt", "fine"}},
      {{"ok.txt", "fine"}, {"C:/drive.txt", "drive"}},
      {{"sub/../../evil.txt", "evil"}},
  };
  for (const auto& entries : archives) {
    SCOPED_TRACE(entries.front().name);
    EXPECT_FALSE(Extract(entries));
    EXPECT_TRUE(FilesBelow(destination).empty());
    EXPECT_FALSE(fs::exists(root / "evil.txt"));
    EXPECT_FALSE(fs::exists("/abs.txt"));
  }
}

TEST_F(ZipExtraction, SymbolicLinksInTheDestinationAreNeverFollowed) {
  const std::string outside = root / "outside";
  fs::create_directories(outside);
  fs::create_symlink(outside, destination + "/link");
  fs::create_symlink(outside + "/target.txt", destination + "/file.txt");
  EXPECT_FALSE(Extract({{"link/x.txt", "through a link"}}));
  EXPECT_FALSE(fs::exists(outside + "/x.txt"));
  // A link in the file's own place is replaced, its target untouched.
  ASSERT_TRUE(Extract({{"file.txt", "replaced"}}));
  EXPECT_FALSE(fs::exists(outside + "/target.txt"));
  EXPECT_FALSE(fs::is_symlink(destination + "/file.txt"));
  EXPECT_EQ(ReadText(destination + "/file.txt"), "replaced");
}

TEST_F(ZipExtraction, AnUnreadableOrMissingArchiveFails) {
  WriteText(archive, "PK no archive at all");
  EXPECT_FALSE(UnCompressZip(archive.c_str(), destination.c_str(), false, nullptr, nullptr, nullptr));
  EXPECT_FALSE(UnCompressZip((root / "missing.zip").c_str(), destination.c_str(), false, nullptr, nullptr, nullptr));
  EXPECT_TRUE(FilesBelow(destination).empty());
}

TEST_F(ZipExtraction, ADictionaryIsMergedIntoTheOneThatIsThere) {
  WriteText(destination + "/lang/French/dictionary", "Open Ouvrir\nClose Fermer\n");
  ASSERT_TRUE(Extract({{"lang/French/dictionary", "Save Enregistrer\nClose \"\"\n"}}));
  MapDictionary* merged = LoadKeyValueDictionary((destination + "/lang/French/dictionary").c_str(), nullptr);
  ASSERT_NE(merged, nullptr);
  EXPECT_STREQ(merged->Map("Open"), "Ouvrir");
  EXPECT_STREQ(merged->Map("Save"), "Enregistrer");
  // An empty translation in the package blanks nothing.
  EXPECT_STREQ(merged->Map("Close"), "Fermer");
  TreeNode::Free(merged);
  EXPECT_EQ(FilesBelow(destination), (std::vector<std::string>{"lang/French/dictionary"}));
}

TEST_F(ZipExtraction, ALanguageListKeepsTheLanguagesOnlyTheOldOneHad) {
  WriteText(destination + "/lang/lang.yspc",
            "object Languages\n{\n  object French : LanguageSpec {};\n  object German : LanguageSpec {};\n};\n");
  ASSERT_TRUE(Extract({{"lang/lang.yspc",
                        "object Languages\n{\n  object French : LanguageSpec {};\n  object Korean : LanguageSpec "
                        "{};\n};\n"}}));
  NamedObject* list = ::LoadObjFromSpec((destination + "/lang/lang.yspc").c_str(), nullptr, -1, nullptr, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->Name(), "LanguageList");
  for (const char* language : {"French", "German", "Korean"}) EXPECT_NE(list->MyChild(language), nullptr) << language;
  TreeNode::Free(list);
}

TEST_F(ZipExtraction, ProgressWithoutCountersSkipsTheFirstEntry) {
  struct Recorder : NamedObject {
    using NamedObject::NamedObject;
    unsigned char CallScript(const char* name, Dictionary* args, TaggedValue&) override {
      auto* percent = static_cast<ObjectValue*>(args ? args->Lookup("percent") : nullptr);
      if (std::string(name) == "OnExtractingFile" && percent) reported.push_back(percent->GetFloat());
      args->Remove();
      TreeNode::Free(args);
      return true;
    }
    std::vector<float> reported;
  };
  auto* owner = new Recorder(KernelType(kKernelObject)->ClassID(), "owner", static_cast<NamedNode*>(model));
  const std::vector<ZipTestEntry> four = {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}};
  ASSERT_TRUE(WriteTestZip(archive, four));
  ASSERT_TRUE(UnCompressZip(archive.c_str(), destination.c_str(), false, owner, nullptr, nullptr));
  EXPECT_EQ(owner->reported, (std::vector<float>{0.25f, 0.5f, 0.75f}));
  owner->reported.clear();
  int done = 0;
  int total = 4;
  ASSERT_TRUE(UnCompressZip(archive.c_str(), destination.c_str(), false, owner, &done, &total));
  EXPECT_EQ(owner->reported, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(done, 4);
  owner->reported.clear();
  ASSERT_TRUE(WriteTestZip(archive, {{"one", "x"}}));
  ASSERT_TRUE(UnCompressZip(archive.c_str(), destination.c_str(), false, owner, nullptr, nullptr));
  EXPECT_TRUE(owner->reported.empty());
}

}  // namespace
