/*
 * Checks the services that the context lends to the picture loaders: a shared data pool, messages
 * and the question about read-only files. Dialogs run without a user here, with WYM_DIALOG_ANSWER
 * choosing the button and the shown text read from standard error. Tests of the question compare
 * both its result and the file's attribute afterwards.
 */
#include "engine/app/app_image_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "engine/core/paths.h"
#include "tests/app/app_fixture.h"

namespace {

using testing_support::AppTest;

class AppImageFilesTest : public AppTest {
 protected:
  // The answer is an environment variable of the whole process and would otherwise carry over into
  // later tests.
  void TearDown() override {
    unsetenv("WYM_DIALOG_ANSWER");
    AppTest::TearDown();
  }
};

TEST_F(AppImageFilesTest, TheContextLendsItsPoolToThePictureLoaders) {
  ASSERT_NE(context.imageFiles, nullptr);
  EXPECT_EQ(&GetImageFileServices(), context.imageFiles.get());
  EXPECT_NE(GetImageFileServices().SharedDataPool(), nullptr);
}

TEST_F(AppImageFilesTest, MessagesShowTheDefaultTextWithThePath) {
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  testing::internal::CaptureStderr();
  // The path itself contains a format mark, which must come out unchanged: the path is inserted as
  // data and not formatted a second time.
  GetImageFileServices().ShowMessage("savefail", "Cannot save the file %s.", "/x/%s.png");
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Cannot save the file /x/%s.png."), std::string::npos) << shown;
}

TEST_F(AppImageFilesTest, TheReadOnlyQuestionClearsTheAttributeOnlyOnYes) {
  const std::string path = Write("locked.png", "x");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  // Answer 1 declines, so the call returns false and the file stays read-only. Answer 0 below
  // accepts and clears the attribute.
  setenv("WYM_DIALOG_ANSWER", "1", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(GetImageFileServices().ReadOnlyFileChange(path.c_str()));
  EXPECT_TRUE(GetFileAttr(path.c_str()) & kAttrReadOnly);
  setenv("WYM_DIALOG_ANSWER", "0", 1);
  EXPECT_TRUE(GetImageFileServices().ReadOnlyFileChange(path.c_str()));
  // Ends the capture begun before the first question; one capture spans both.
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(GetFileAttr(path.c_str()) & kAttrReadOnly);
}

// A file name is data: its markup characters show as written in the
// question's markup, which keeps its own bold name.
TEST_F(AppImageFilesTest, TheReadOnlyQuestionShowsACraftedNameLiterally) {
  // The name already contains an escaped ampersand, which must be escaped once more, or the dialog
  // would show a name different from the one on disk.
  const std::string path = Write("<object x:Button{}>&amp;.png", "x");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  setenv("WYM_DIALOG_ANSWER", "1", 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(GetImageFileServices().ReadOnlyFileChange(path.c_str()));
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("The file <b>"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/&lt;object x:Button{}&gt;&amp;amp;.png</b> is read only"), std::string::npos) << shown;
  EXPECT_TRUE(GetFileAttr(path.c_str()) & kAttrReadOnly);
}

}  // namespace
