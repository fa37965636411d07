/*
 * Saves a small bitmap through SaveImage and judges the result by the return value, the file on
 * disk and the messages the fixture's services recorded. The fixture writes a 4 by 3 BMP, loads it
 * back as the picture to save, and frees it afterwards. The messages and the question counter add
 * up over a test, so the order of the saves decides the counts.
 */
#include "engine/platform/image/files/image_file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/core/content_scramble.h"
#include "engine/pixels/image_stream.h"
#include "engine/pixels/image_struct.h"
#include "engine/script/load/compiled_file.h"
#include "tests/platform/image/files/image_files_fixture.h"
#include "tests/support/file_text.h"

namespace {

using image_files_testing::BmpBytes;
using image_files_testing::ImageFilesTest;

class ImageFileSaving : public ImageFilesTest {
 protected:
  // The base class is built first, so its folder is ready for Write here. A failed load leaves
  // null, hence the check that opens each test.
  ImageFileSaving() : picture(LoadOneImage(Write("source.bmp", BmpBytes(4, 3, 40, 80, 120)).c_str(), 0, nullptr)) {}
  ~ImageFileSaving() override { DeleteImageStruct(picture); }

  ImageStruct* picture;
};

TEST_F(ImageFileSaving, BuiltInFormatsAreWrittenAndReadBack) {
  ASSERT_NE(picture, nullptr);
  for (const char* name : {"out.bmp", "out.png", "out.jpg", "OUT.PNG"}) {
    const std::string path = folder / name;
    ASSERT_TRUE(SaveImage(path.c_str(), picture, kSaveReportFailure, -1)) << name;
    ImageStruct* back = LoadOneImage(path.c_str(), 0, nullptr);
    ASSERT_NE(back, nullptr) << name;
    EXPECT_EQ(back->Width(), 4) << name;
    EXPECT_EQ(back->Height(), 3) << name;
    DeleteImageStruct(back);
  }
  // Checked before the null save, which asks for failure reports itself.
  EXPECT_TRUE(services.messages.empty());
  EXPECT_FALSE(SaveImage((folder / "null.png").c_str(), nullptr, kSaveReportFailure, -1));
}

TEST_F(ImageFileSaving, AnUnsupportedFormatLeavesTheFileAndReportsOnlyWhenAsked) {
  ASSERT_NE(picture, nullptr);
  const std::string gif = Write("x.gif", "old content");
  // The silent attempt comes first, so the one message counted below must come from the second
  // call.
  EXPECT_FALSE(SaveImage(gif.c_str(), picture, 0, -1));
  EXPECT_TRUE(services.messages.empty());
  EXPECT_FALSE(SaveImage(gif.c_str(), picture, kSaveReportFailure, -1));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].first, "fnosupp");
  EXPECT_EQ(services.messages[0].second, gif);
  EXPECT_EQ(ReadFileText(gif), "old content");
  EXPECT_EQ(WriteImageFile(gif.c_str(), "gif", picture, 0, -1), -1);
}

TEST_F(ImageFileSaving, AMissingFolderIsAlwaysReported) {
  ASSERT_NE(picture, nullptr);
  const std::string path = folder / "no/such/folder/x.png";
  // The flags are 0, yet a message is expected: this failure does not depend on
  // kSaveReportFailure.
  EXPECT_FALSE(SaveImage(path.c_str(), picture, 0, -1));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].first, "nodir");
}

TEST_F(ImageFileSaving, AReadOnlyFileIsRefusedOrAskedAbout) {
  ASSERT_NE(picture, nullptr);
  const std::string path = Write("locked.bmp", "keep");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  EXPECT_FALSE(SaveImage(path.c_str(), picture, kSaveRefuseReadOnly | kSaveReportFailure, -1));
  EXPECT_EQ(services.readOnlyQuestions, 0);
  // Without kSaveRefuseReadOnly the services are asked; the fixture answers false, so this save
  // fails too.
  EXPECT_FALSE(SaveImage(path.c_str(), picture, kSaveReportFailure, -1));
  EXPECT_EQ(services.readOnlyQuestions, 1);
  EXPECT_TRUE(services.messages.empty());  // a refusal is silent
  EXPECT_EQ(ReadFileText(path), "keep");
}

TEST_F(ImageFileSaving, AJpegOfAProtectedApplicationIsScrambledAndReadsBackWithItsPassword) {
  ASSERT_NE(picture, nullptr);
  const std::string password = "content key";
  CompiledPasswords::Get().SetContentPassword(
      std::span(reinterpret_cast<const uint8_t*>(password.c_str()), password.size() + 1));
  const std::string path = folder / "guarded.jpg";
  const bool saved = SaveImage(path.c_str(), picture, 0, 90);
  // Cleared before the first assertion that could leave the test, or the password would stay set
  // for later tests.
  CompiledPasswords::Get().Clear();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(IsEncrypted(path.c_str()));
  List<ImageStruct*> list;
  ASSERT_EQ(ReadImageFile(path.c_str(), list, 0, path.c_str(), password.c_str()), 1);
  EXPECT_EQ(list.First()->Width(), 4);
  DeleteImageList(list);
}

}  // namespace
