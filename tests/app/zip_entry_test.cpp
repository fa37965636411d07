/*
 * Tests unpacking of zip archives into a folder, mostly with small archives written on the spot
 * and a few stored ones. Names, methods and declared sizes that cannot be accepted must stop the
 * extraction before the first file is written; content that does not match its header shows only
 * while unpacking, and then the entry concerned leaves no file. Two kinds of file are merged with
 * the copy already there, and an owner object may be told of the progress. The fixture gives each
 * test its own temporary folder, context and model.
 */
#include "engine/app/zip_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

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

// Reads bytes unchanged. A missing file also gives an empty text, so tests that care about absence
// ask fs::exists.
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
  // Directory iteration has no fixed order, so the list is sorted to be comparable. Folders are
  // left out, and an empty one does not show.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SafeEntryPath, NamesOutsideTheFolderAreRefused) {
  // Backslashes are turned into slashes before the checks, so \abs.txt is refused like /abs.txt. A
  // .. part is refused even where the path would stay inside, as in sub/.., and so are a . part,
  // an empty part, a drive letter and line breaks. A slash at the end is kept and marks a folder.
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
      // Other control characters are bytes of a name like any other (names
      // may hold a zip signature).
      {"tab\there", "tab\there"},
      {"PK\x06\x06name", "PK\x06\x06name"},
      {"line\nbreak", ""},
      {"line\rbreak", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeEntryPath(c.name), c.path) << c.name;
  // One character over the limit is refused as a whole; the name is not cut.
  EXPECT_EQ(SafeEntryPath(std::string(kZipMaxNameLength + 1, 'n').c_str()), "");
}

class ZipExtraction : public ::testing::Test {
 protected:
  void SetUp() override {
    destination = root / "dest";
    fs::create_directories(destination);
    archive = root / "package.zip";
    // The model is set on the context before any extraction runs, and the progress test also uses
    // it as the parent of its owner.
    model = new AppModel("App");
    context.appModel = model;
  }
  // Overwrites the archive each time but leaves the destination as it is, so a test can prepare
  // files there or extract twice in a row.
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
  // The folder deep has no entry of its own and must be created for the leaf. The third value is
  // the DOS date and time of the entry.
  ASSERT_TRUE(Extract({{"top.txt", "top"}, {"sub/", ""}, {"sub/deep/leaf.txt", "leaf", 0x4a215a00}}));
  EXPECT_EQ(FilesBelow(destination), (std::vector<std::string>{"sub/deep/leaf.txt", "top.txt"}));
  EXPECT_EQ(ReadText(destination + "/sub/deep/leaf.txt"), "leaf");
  struct stat info {};
  ASSERT_EQ(stat((destination + "/sub/deep/leaf.txt").c_str(), &info), 0);
  // 2017-01-01 11:16:00 local time.
  EXPECT_EQ(int64_t(info.st_mtime), DosTimeToUnix(0x4a215a00));
  std::tm local{};
  const time_t when = info.st_mtime;
  // DOS times carry no zone and are read as local time. Checking the fields as well keeps the test
  // from comparing DosTimeToUnix only with itself. The year counts from 1900, so 117 is 2017.
  localtime_r(&when, &local);
  EXPECT_EQ(local.tm_year, 117);
  EXPECT_EQ(local.tm_hour, 11);
  EXPECT_EQ(local.tm_min, 16);
}

TEST_F(ZipExtraction, SlipEntriesWriteNothingAndTheExtractionFails) {
  // In some archives the good entry comes first. That it is not written either shows that all
  // names are checked before the unpacking starts.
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
    // This is where ../evil.txt would land, since the destination is the folder dest below root.
    EXPECT_FALSE(fs::exists(root / "evil.txt"));
    EXPECT_FALSE(fs::exists("/abs.txt"));
  }
}

TEST_F(ZipExtraction, SymbolicLinksInTheDestinationAreNeverFollowed) {
  const std::string outside = root / "outside";
  fs::create_directories(outside);
  // One link stands for a folder on the way to a file, the other for the file itself. The first
  // makes the extraction fail; the second is replaced by a regular file, because writing through
  // it would create target.txt outside.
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
  // Starts with the letters PK, but there is no directory of entries to be found.
  WriteText(archive, "PK no archive at all");
  EXPECT_FALSE(UnCompressZip(archive.c_str(), destination.c_str(), false, nullptr, nullptr, nullptr));
  EXPECT_FALSE(UnCompressZip((root / "missing.zip").c_str(), destination.c_str(), false, nullptr, nullptr, nullptr));
  EXPECT_TRUE(FilesBelow(destination).empty());
}

// A raw deflate stream of the text, as an archive holds it.
std::string Deflated(const std::string& text) {
  z_stream stream{};
  // Negative window bits give a bare deflate stream without the zlib header and checksum, which is
  // the form a zip entry holds.
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(deflateBound(&stream, uLong(text.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = uInt(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = uInt(out.size());
  // The buffer has the size from deflateBound, so one call with Z_FINISH is enough to reach the
  // end of the stream.
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // The bound is usually larger than the result, and the spare bytes would otherwise count as
  // compressed data.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Zip headers hold the CRC-32 of the unpacked text, so this is always given the plain text and not
// the deflated one.
uint32_t SumOf(const std::string& text) {
  return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}

TEST_F(ZipExtraction, EntriesThatDoNotUnpackToWhatTheyDeclareWriteNothing) {
  const ZipTestEntry good{"good.txt", "fine"};
  // After the raw flag come the method, the declared unpacked size and the sum. Each entry is
  // wrong in one way. In long_stored.txt the sum fits the first 5 of 11 bytes, so cutting the text
  // at the declared size would go unnoticed if only the sum were compared.
  const ZipTestEntry cases[] = {
      {"wrong_sum.txt", "hello", 0x5a6b6000, true, 0, 5, SumOf("hellO")},
      {"short_stored.txt", "hello", 0x5a6b6000, true, 0, 9, SumOf("hello")},
      {"long_stored.txt", "hello world", 0x5a6b6000, true, 0, 5, SumOf("hello")},
      {"short_deflate.txt", Deflated("hello"), 0x5a6b6000, true, Z_DEFLATED, 9, SumOf("hello")},
      {"deflate_wrong_sum.txt", Deflated("hello"), 0x5a6b6000, true, Z_DEFLATED, 5, SumOf("jello")},
  };
  for (const ZipTestEntry& bad : cases) {
    SCOPED_TRACE(bad.name);
    // Starts afresh, since a file left by the case before would blur the checks below.
    fs::remove_all(destination);
    fs::create_directories(destination);
    EXPECT_FALSE(Extract({bad}));
    EXPECT_FALSE(Extract({good, bad}));
    // The good entry may already be there, because the mismatch appears only when the second entry
    // is unpacked. It is allowed but not required.
    for (const std::string& file : FilesBelow(destination)) EXPECT_EQ(file, "good.txt");
    // No partly written file may stay under the bad entry's name.
    EXPECT_FALSE(fs::exists(destination + "/" + bad.name));
  }
  // The same raw forms pass when they tell the truth.
  ASSERT_TRUE(Extract({{"stored.txt", "hello", 0x5a6b6000, true, 0, 5, SumOf("hello")},
                       {"deflate.txt", Deflated("hello world"), 0x5a6b6000, true, Z_DEFLATED, 11, SumOf("hello world")}}));
  EXPECT_EQ(ReadText(destination + "/stored.txt"), "hello");
  EXPECT_EQ(ReadText(destination + "/deflate.txt"), "hello world");
}

TEST_F(ZipExtraction, OnlyStoredAndDeflatedEntriesAreUnpacked) {
  // bzip2 (method 12) is not unpacked: its compressed bytes would land as
  // they are. minizip writes no such entry, so a raw one is relabelled.
  ASSERT_TRUE(WriteTestZip(archive, {{"good.txt", "fine"},
                                     {"bzip2.txt", "BZh91AY&SY", 0x5a6b6000, true, 0, 11, SumOf("hello world")}}));
  std::string bytes = ReadText(archive);
  for (const char* header : {"PK\x03\x04", "PK\x01\x02"}) {
    // The method stands at offset 8 in a local header and at offset 10 in a central one, which has
    // an extra version field before it.
    const size_t method = std::string(header) == "PK\x03\x04" ? 8 : 10;
    // Searching again 4 bytes after the first match finds the header of the second entry,
    // bzip2.txt.
    const size_t second = bytes.find(header, bytes.find(header) + 4);
    ASSERT_NE(second, std::string::npos);
    // Sets the low byte of the two-byte method, whose high byte is already 0. Both headers are
    // changed so that they agree and only the method can be the reason for the failure.
    bytes[second + method] = 12;
  }
  WriteText(archive, bytes);
  EXPECT_FALSE(UnCompressZip(archive.c_str(), destination.c_str(), false, nullptr, nullptr, nullptr));
  // The good entry is missing too, so the method is checked before anything is written.
  EXPECT_TRUE(FilesBelow(destination).empty());
}

TEST_F(ZipExtraction, Zip64SizesAreReadAndCapped) {
  // Written by Info-ZIP with zip64 forced: both entries declare their
  // unpacked sizes in the zip64 field only (0xFFFFFFFF in the fixed one).
  fs::copy_file(fs::path(WYM_TEST_DATA) / "zip/zip64_sizes.zip", archive);
  ASSERT_TRUE(UnCompressZip(archive.c_str(), destination.c_str(), false, nullptr, nullptr, nullptr));
  EXPECT_EQ(ReadText(destination + "/small.txt"), "hello world\n");
  std::string big;
  // Gives 800 bytes, 100 times 8 characters.
  for (int i = 0; i < 100; ++i) big += "abcdefgh";
  EXPECT_EQ(ReadText(destination + "/big.txt"), big);

  // The same archive whose first entry claims 2 GiB in its zip64 field is
  // refused before anything is written.
  std::string bytes = ReadText(archive);
  const size_t central = bytes.find("PK\x01\x02");
  // The zip64 field starts with its id 1 and its length 8, both as two little-endian bytes. The
  // explicit length of 4 is needed because the literal contains zero bytes. Starting at the
  // central directory passes over the fields of the local headers.
  const size_t field = bytes.find(std::string("\x01\x00\x08\x00", 4), central);
  ASSERT_NE(field, std::string::npos);
  // Skips the 4 bytes of id and length and overwrites the 8-byte size. In little-endian order the
  // new bytes read 0x80000000, which is 2147483648.
  bytes.replace(field + 4, 8, std::string("\x00\x00\x00\x80\x00\x00\x00\x00", 8));
  WriteText(archive, bytes);
  fs::remove_all(destination);
  fs::create_directories(destination);
  EXPECT_FALSE(UnCompressZip(archive.c_str(), destination.c_str(), false, nullptr, nullptr, nullptr));
  EXPECT_TRUE(FilesBelow(destination).empty());
}

TEST_F(ZipExtraction, Zip64DirectoriesAndOffsetsAreRead) {
  // Python's zipfile with its zip64 limits at 0: every size and the second
  // entry's local-header offset stand in zip64 extra fields, and the end
  // record leaves the entry count, directory size and offset to the zip64
  // end record that its locator points to.
  fs::copy_file(fs::path(WYM_TEST_DATA) / "zip/zip64_directory.zip", archive);
  ASSERT_TRUE(UnCompressZip(archive.c_str(), destination.c_str(), false, nullptr, nullptr, nullptr));
  // The names and texts must come out exact: an offset misread from the zip64 fields would lead to
  // the wrong local header.
  EXPECT_EQ(ReadText(destination + "/readme.txt"), "This small file is in ZIP64 format.\n");
  EXPECT_EQ(ReadText(destination + "/sub/two.txt"), "second\n");
}

TEST_F(ZipExtraction, ANameHoldingTheZip64SignatureIsAnOrdinaryName) {
  const std::string name = "PK\x06\x06name.txt";
  fs::copy_file(fs::path(WYM_TEST_DATA) / "zip/zip64_magic_in_name.zip", archive);
  // The end record must be found by its position and structure. A plain search for the signature
  // bytes would stop at the name.
  ASSERT_TRUE(UnCompressZip(archive.c_str(), destination.c_str(), false, nullptr, nullptr, nullptr));
  EXPECT_EQ(ReadText(destination + "/" + name), "zip64 magic in the name\n");
}

TEST_F(ZipExtraction, ADictionaryIsMergedIntoTheOneThatIsThere) {
  WriteText(destination + "/lang/French/dictionary", "Open Ouvrir\nClose Fermer\n");
  // The package adds Save and has an empty text for Close. Open exists only in the file on disk
  // and must survive the merge.
  ASSERT_TRUE(Extract({{"lang/French/dictionary", "Save Enregistrer\nClose \"\"\n"}}));
  MapDictionary* merged = LoadKeyValueDictionary((destination + "/lang/French/dictionary").c_str(), nullptr);
  ASSERT_NE(merged, nullptr);
  EXPECT_STREQ(merged->Map("Open"), "Ouvrir");
  EXPECT_STREQ(merged->Map("Save"), "Enregistrer");
  // An empty translation in the package blanks nothing.
  EXPECT_STREQ(merged->Map("Close"), "Fermer");
  TreeNode::Free(merged);
  // The merge leaves no helper file beside the dictionary.
  EXPECT_EQ(FilesBelow(destination), (std::vector<std::string>{"lang/French/dictionary"}));
}

TEST_F(ZipExtraction, ALanguageListKeepsTheLanguagesOnlyTheOldOneHad) {
  WriteText(destination + "/lang/lang.yspc",
            "object Languages\n{\n  object French : LanguageSpec {};\n  object German : LanguageSpec {};\n};\n");
  // French is in both lists, German only in the old one and Korean only in the package. The merged
  // file must hold all three.
  ASSERT_TRUE(Extract({{"lang/lang.yspc",
                        "object Languages\n{\n  object French : LanguageSpec {};\n  object Korean : LanguageSpec "
                        "{};\n};\n"}}));
  NamedObject* list = ::LoadObjFromSpec((destination + "/lang/lang.yspc").c_str(), nullptr, -1, nullptr, 0);
  ASSERT_NE(list, nullptr);
  // Both sources call the object Languages, yet the merged list is loaded under this name.
  EXPECT_STREQ(list->Name(), "LanguageList");
  for (const char* language : {"French", "German", "Korean"}) EXPECT_NE(list->MyChild(language), nullptr) << language;
  TreeNode::Free(list);
}

TEST_F(ZipExtraction, ProgressWithoutCountersSkipsTheFirstEntry) {
  // Collects the percent values of OnExtractingFile and ignores other handlers. As the receiver of
  // the call it also has to free the argument dictionary.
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
  // Without counters the four entries give three reports, 1/4, 2/4 and 3/4: the first entry is
  // silent, and 1.0 is not reached.
  ASSERT_TRUE(UnCompressZip(archive.c_str(), destination.c_str(), false, owner, nullptr, nullptr));
  EXPECT_EQ(owner->reported, (std::vector<float>{0.25f, 0.5f, 0.75f}));
  owner->reported.clear();
  int done = 0;
  int total = 4;
  // With counters each entry is reported after being added to done, so the values run from 1/4 to
  // 4/4. The total is the caller's and is not taken from the archive.
  ASSERT_TRUE(UnCompressZip(archive.c_str(), destination.c_str(), false, owner, &done, &total));
  EXPECT_EQ(owner->reported, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(done, 4);
  owner->reported.clear();
  ASSERT_TRUE(WriteTestZip(archive, {{"one", "x"}}));
  ASSERT_TRUE(UnCompressZip(archive.c_str(), destination.c_str(), false, owner, nullptr, nullptr));
  // The only entry is also the first one, so nothing is reported.
  EXPECT_TRUE(owner->reported.empty());
}

}  // namespace
