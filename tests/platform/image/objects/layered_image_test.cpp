// Layered image files through the script loader: a sound file becomes the
// image its start file describes, with its layers; every damaged or hostile
// file gives no object, leaves nothing under the parent, logs why, writes
// nothing outside its private folder and leaves no temporary folder behind.
// (The application's file index, through which the layers find the
// pictures of the archive, is tested with the application.)
#include "engine/platform/image/objects/layered_image.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/pixels/image_struct.h"
#include "engine/platform/image/files/image_file_filter.h"
#include "engine/platform/image/image_types.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/image_object_class.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "tests/platform/drawable_script_fixture.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/platform/image/objects/layered_image_files.h"
#include "tests/support/temp_folder.h"

namespace {

using image_files_testing::BmpBytes;
using image_files_testing::TestServices;
using layered_testing::kTwoLayerStart;
using layered_testing::LayeredBytes;
using layered_testing::Member;
using layered_testing::SmallPng;
using layered_testing::ZipBytes;
using testing_support::DrawableScriptHost;

// Temporary folders of the code under test are made in a folder of the
// test's own while it runs.
class TemporaryFolderOfTest {
 public:
  // The folder member is built before this body runs, so it is made while TMPDIR still has its old
  // value. The old value is copied into a string because setenv may invalidate the pointer that
  // getenv gave.
  TemporaryFolderOfTest() {
    if (const char* old = std::getenv("TMPDIR")) saved_ = old;
    setenv("TMPDIR", folder_.Path().c_str(), 1);
  }
  // Runs before the folder member is destroyed, so TMPDIR does not name a removed folder
  // afterwards. A variable that was not set before is unset again rather than left empty.
  ~TemporaryFolderOfTest() {
    if (saved_)
      setenv("TMPDIR", saved_->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  // A copy would restore TMPDIR a second time, so copying is ruled out.
  TemporaryFolderOfTest(const TemporaryFolderOfTest&) = delete;
  TemporaryFolderOfTest& operator=(const TemporaryFolderOfTest&) = delete;

  bool Empty() const { return std::filesystem::is_empty(folder_.Path()); }
  const std::string& Path() const { return folder_.Path(); }

 private:
  TempFolder folder_;
  std::optional<std::string> saved_;
};

// An archive with the start file and the two pictures that kTwoLayerStart names. Other start texts
// may ignore the pictures, so a test can vary the start file alone.
std::string SoundArchive(const char* start = kTwoLayerStart) {
  return ZipBytes({Member("start.yobj", start), Member("base.png", SmallPng()),
                   Member("top.bmp", BmpBytes(3, 1, 10, 20, 30))});
}

class LayeredImageTest : public ::testing::Test {
 protected:
  LayeredImageTest() {
    DefineImageTypes();
    InitializeImageObjectClasses();
  }
  // The objects leave their pictures while the pool is there.
  ~LayeredImageTest() override { host.Root()->FreeChildren(); }

  // The unnamed stream is closed at the end of its statement, so the bytes are on disk before the
  // path is handed out. Writing the same name again replaces the earlier file.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Loads the file and answers the object; `log` receives what was logged.
  ImageObject* Load(const std::string& path, std::string& log) {
    testing::internal::CaptureStderr();
    ImageObject* image = LoadLayeredImageFile(path.c_str(), host.Root());
    log = testing::internal::GetCapturedStderr();
    return image;
  }

  DrawableScriptHost host;
  TestServices services;
  TempFolder folder;
  // Declared last, so TMPDIR moves only after the folder for the test's own files exists. Those
  // files therefore do not count when Empty() looks for left-overs, and TMPDIR is restored before
  // the other members go.
  TemporaryFolderOfTest temporary;
};

TEST_F(LayeredImageTest, ASoundFileBecomesItsImageWithItsLayers) {
  const std::string png = SmallPng();
  const std::string path = Write("layered.png", LayeredBytes(png, SoundArchive()));
  // The answer is the archive's offset: the picture's length plus the four bytes of the kind tag.
  EXPECT_EQ(IsVImageFile(path.c_str()), int(png.size() + 4));

  std::string log;
  ImageObject* image = Load(path, log);
  ASSERT_TRUE(image) << log;
  EXPECT_EQ(log, "");
  EXPECT_EQ(image->parent, host.Root());
  EXPECT_STREQ(image->Name(), "layered");
  EXPECT_TRUE(dynamic_cast<ImageObject*>(NamedObjectOf(image->MyChild("top"))));
  EXPECT_TRUE(temporary.Empty());
}

TEST_F(LayeredImageTest, AJpegKindAndAnImageClassBelowImageAreTaken) {
  const char* animated = "object moving : AnimateImage { pixmap = \"base.png\"; };";
  // The leading bytes are no real JPEG, and the file still loads: the object comes from the start
  // file, not from decoding the picture in front.
  const std::string path = Write("animated.jpg", LayeredBytes("JPEG bytes", SoundArchive(animated), "yjpg"));
  std::string log;
  ImageObject* image = Load(path, log);
  ASSERT_TRUE(image) << log;
  EXPECT_STREQ(image->Name(), "moving");
}

// Each text is the end of a log line that follows the file's path. The test compares kNoTrailer by
// address, so a case must use this constant; the same words written out as a literal would count
// as another reason.
constexpr char kNoTrailer[] = "has no layered image trailer";
constexpr char kDamaged[] = "has a damaged archive or one past the limits";
constexpr char kBadName[] = "has a member whose name is no plain file name";

struct DamagedCase {
  const char* what;
  std::string bytes;
  const char* reason;  // IsVImageFile answers 0 for kNoTrailer only
};

// Each case changes one thing about a file that would otherwise load, and names the reason to be
// logged. Faults in the trailer or the kind tag give kNoTrailer; the other reasons belong to files
// whose trailer is accepted and whose archive or start file is then refused.
std::vector<DamagedCase> DamagedCases() {
  const std::string png = SmallPng();
  const std::string archive = SoundArchive();
  const int64_t offset = int64_t(png.size() + 4);
  // This member declares a size of 2^40 bytes, one tebibyte, but carries a single byte. The
  // refusal thus has to come from the declared size, with no huge file needed.
  ZipTestEntry huge = Member("start.yobj", "x");
  huge.raw = true;
  huge.method = 0;
  huge.rawSize = uint64_t(1) << 40;
  std::vector<ZipTestEntry> crowd;
  // The bound is inclusive, so the loop makes one member more than the limit, and the start file
  // added afterwards makes it two.
  for (size_t i = 0; i <= kLayeredMaxMembers; ++i) crowd.push_back(Member("m" + std::to_string(i), ""));
  crowd.push_back(Member("start.yobj", kTwoLayerStart));
  const auto withMembers = [&](std::vector<ZipTestEntry> members) { return LayeredBytes(png, ZipBytes(members)); };
  const auto withStart = [&](const std::string& start) { return LayeredBytes(png, SoundArchive(start.c_str())); };
  // The file of only a trailer needs its length of 12 spelled out, because its offset holds zero
  // bytes: four bytes of tag, four of trailer tag and four of offset, which is 4 and so points at
  // the trailer itself, leaving an empty archive. The offset 0xFFFFFFF0 is unsigned and widens to
  // a positive 64-bit number, so LayeredBytes does not take it for the negative default. An offset
  // of the archive's start plus its size is the trailer's position, and one more lies past it.
  return {
      {"a plain picture", png, kNoTrailer},
      {"an empty file", "", kNoTrailer},
      {"only a trailer", std::string("ypngyimg\x04\0\0\0", 12), kDamaged},  // no archive
      {"another trailer tag", LayeredBytes(png, archive, "ypng", "yimq"), kNoTrailer},
      {"an offset below 4", LayeredBytes(png, archive, "ypng", "yimg", 3), kNoTrailer},
      {"an offset past the trailer", LayeredBytes(png, archive, "ypng", "yimg", offset + int64_t(archive.size()) + 1),
       kNoTrailer},
      {"an offset past 2^31", LayeredBytes(png, archive, "ypng", "yimg", 0xFFFFFFF0), kNoTrailer},
      {"another kind tag", LayeredBytes(png, archive, "ygif"), kNoTrailer},
      {"an archive of noise", LayeredBytes(png, std::string(300, '\x5A')), kDamaged},
      {"a cut archive", LayeredBytes(png, archive.substr(0, archive.size() - 30)), kDamaged},
      {"an archive without start file", withMembers({Member("base.png", png)}), "has no start.yobj"},
      {"a member in a parent folder", withMembers({Member("start.yobj", kTwoLayerStart), Member("../evil", "x")}),
       kBadName},
      {"a member of an absolute path", withMembers({Member("/tmp/evil", "x"), Member("start.yobj", kTwoLayerStart)}),
       kBadName},
      {"a member with a drive letter", withMembers({Member("c:evil", "x"), Member("start.yobj", kTwoLayerStart)}),
       kBadName},
      {"a start file in a folder", withMembers({Member("sub/start.yobj", kTwoLayerStart)}), kBadName},
      {"a member twice", withMembers({Member("start.yobj", kTwoLayerStart), Member("start.yobj", "object x : Image {};")}),
       "has a member that cannot be written, or one name twice"},
      {"a member of a terabyte", withMembers({huge}), kDamaged},
      {"more members than allowed", withMembers(crowd), kDamaged},
      {"a start file that does not compile", withStart("object layered : Image { pixmap = ; "),
       "has a start.yobj that does not load"},
      {"a start file of no image", withStart("object plain : Object {};"), "describes no image"},
  };
}

TEST_F(LayeredImageTest, DamagedAndHostileFilesGiveNothingAndLogWhy) {
  for (const DamagedCase& c : DamagedCases()) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("damaged.png", c.bytes);
    // A pointer comparison, meant as one: both sides must agree on whether the trailer was at
    // fault. A file with a good trailer and a bad archive still gives a non-zero offset here and
    // fails only when loaded.
    EXPECT_EQ(IsVImageFile(path.c_str()) == 0, c.reason == kNoTrailer);
    std::string log;
    EXPECT_EQ(Load(path, log), nullptr);
    EXPECT_NE(log.find("The layered image " + path + " " + c.reason), std::string::npos) << log;
    EXPECT_EQ(host.Root()->firstChild, nullptr);
    EXPECT_TRUE(temporary.Empty());
  }
  // A file written straight into the temporary folder would already have failed Empty() in the
  // loop. These two checks look beside the damaged file and one level above the temporary folder.
  EXPECT_FALSE(std::filesystem::exists(folder / "evil"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(temporary.Path()).parent_path() / "evil"));
  EXPECT_EQ(IsVImageFile((folder / "missing.png").c_str()), 0);
  EXPECT_EQ(IsVImageFile(nullptr), 0);
}

// A trailer 65 MiB into a sparse file names an archive past the cap: it is
// refused before its bytes are read.
TEST_F(LayeredImageTest, AnArchivePastTheCapIsNotRead) {
  const std::string path = Write("large.png", SmallPng() + "ypng");
  // 65 * 2^20 = 68157440 bytes. Growing the file fills the gap with zeros, and the trailer is then
  // appended behind them, so the archive it describes is only a little shorter than 65 MiB.
  const uintmax_t trailerAt = uintmax_t(65) << 20;
  std::filesystem::resize_file(path, trailerAt);
  std::string trailer = "yimg";
  layered_testing::PutLittleEndian(trailer, uint32_t(SmallPng().size() + 4));
  std::ofstream(path, std::ios::binary | std::ios::app) << trailer;
  // The trailer itself is in order, so the offset is reported; the size limit applies only when
  // the file is loaded.
  EXPECT_EQ(IsVImageFile(path.c_str()), int(SmallPng().size() + 4));
  std::string log;
  EXPECT_EQ(Load(path, log), nullptr);
  EXPECT_NE(log.find("has an archive that cannot be read or is larger than the limit"), std::string::npos) << log;
}

TEST_F(LayeredImageTest, ADamagedFileLeavesWhatWasLoadedBefore) {
  const std::string picture = Write("shown.bmp", BmpBytes(2, 2, 1, 2, 3));
  // The pixmap is named by its full path outside the archive, so the picture can be found without
  // the application's file index.
  const std::string start = "object layered : Image { pixmap = \"" + picture + "\"; };";
  std::string log;
  ImageObject* first = Load(Write("good.png", LayeredBytes(SmallPng(), SoundArchive(start.c_str()))), log);
  ASSERT_TRUE(first) << log;
  DataShared* shown = first->pixmap;
  // The second start file compiles but makes a plain object, so the load fails after something was
  // created. That object must go without disturbing the first image.
  EXPECT_EQ(Load(Write("bad.png", LayeredBytes(SmallPng(), SoundArchive("object x : Object {};"))), log), nullptr);
  EXPECT_EQ(host.Root()->firstChild, first);
  // Siblings form a ring, so an object that is its own next one is the only child.
  EXPECT_EQ(first->Next(), first);
  EXPECT_EQ(first->pixmap, shown);
  ASSERT_TRUE(first->GetPixmapImageStruct());
  EXPECT_EQ(first->GetPixmapImageStruct()->Width(), 2);
}

// A plug-in reading layered images of its own ".lyr" files: a file saying
// "image" gives an image object, "object" a plain object, anything else
// nothing.
class LayerFilter : public ImageFileFilter {
 public:
  using ImageFileFilter::ImageFileFilter;
  // Notes the extension and flags before deciding, so a refused file is recorded as well. The
  // text's first word picks the class of the object made under the parent, and null means that
  // this plug-in did not read the file.
  NamedObject* LoadLayeredImage(const char* path, const char* extension, NamedObject* parent,
                                unsigned long flags) override {
    std::ifstream file(path);
    std::string text;
    file >> text;
    seen = std::string(extension) + " " + std::to_string(flags);
    if (text != "image" && text != "object") return nullptr;
    const std::vector<NamedObject*> made =
        LoadObjectsFromText(text == "image" ? "object made : Image {}" : "object made : Object {}", parent);
    return made.empty() ? nullptr : made.front();
  }
  // Static, because the test registers only the class and has no filter object to ask. It keeps
  // what the latest call left.
  static inline std::string seen;
};

class LayerFilterClass : public ImageFileFilterClass {
 public:
  using ImageFileFilterClass::ImageFileFilterClass;
  std::vector<std::string> SupportedFileTypes() override { return {"lyr"}; }
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new LayerFilter(ClassID(), name, parent);
  }
};

TEST_F(LayeredImageTest, TheLoaderChoosesByExtensionAndFindsTheFile) {
  // The base filter class must exist first, since the next line looks it up by name as the parent
  // of the test's class.
  InitializeImageFileFilterClass();
  RegisterFileFilter(new LayerFilterClass("LayerFilter", g_scriptContext->GetObjectClass("ImageFileFilter")));
  Write("CAPITALS.PNG", LayeredBytes(SmallPng(), SoundArchive()));
  ImageObject* image = LoadLayeredImage("CAPITALS.PNG", folder.Path().c_str(), host.Root(), 0, nullptr);
  ASSERT_TRUE(image);
  EXPECT_STREQ(image->Name(), "layered");
  // Each loaded object is unlinked and freed before the next load, so that the root is empty when
  // the failing files are checked below.
  image->RemoveForDelete();
  TreeNode::Free(image);

  Write("plugin.lyr", "image");
  ImageObject* made = LoadLayeredImage("plugin.lyr", folder.Path().c_str(), host.Root(), 7, nullptr);
  ASSERT_TRUE(made);
  EXPECT_STREQ(made->Name(), "made");
  // The plug-in gets the extension without its dot, and the caller's flags unchanged.
  EXPECT_EQ(LayerFilter::seen, "lyr 7");
  made->RemoveForDelete();
  TreeNode::Free(made);

  Write("plain.lyr", "object");
  Write("empty.lyr", "nothing");
  Write("other.xyz", "image");
  Write("noextension", "image");
  testing::internal::CaptureStderr();
  // Each name fails in its own way: an object that is no image, a file the plug-in declines, an
  // extension without a plug-in, no extension, and no such file. The first has already created an
  // object under the root, which the loader must remove again.
  for (const char* name : {"plain.lyr", "empty.lyr", "other.xyz", "noextension", "absent.png"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadLayeredImage(name, folder.Path().c_str(), host.Root(), 0, nullptr), nullptr);
    EXPECT_EQ(host.Root()->firstChild, nullptr);
  }
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("describes no image"), std::string::npos) << log;
  EXPECT_NE(log.find("was read by no plug-in for \"lyr\""), std::string::npos) << log;
}

}  // namespace
