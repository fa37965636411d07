// The file selector: numbered object files counted by "_count.yspc" load
// into the target in order (with a pause of one call after the last) or at
// random without repeats; a count file that names files outside its folder
// or counts absurdly many is refused or capped.
#include "engine/files/file_selector.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/support/compile_body.h"
#include "tests/support/temp_folder.h"

namespace {

// The tests compile a "stage" frame and a selector that targets it, then call LoadFile() and check
// its result, the current number and the page found on the stage. LoadFile(-1) asks for the next
// file by the selector's style, 0 repeats the current one, and a positive number names a file. The
// count file is read by the first load, so WriteCount() has to come before it.
constexpr EngineModule kSelectorTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                                 kTextModule,    kAnimationModule, kFilesModule};

class FileSelectorTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kSelectorTestModules); }
  void SetUp() override {
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    // f1.yobj to f3.yobj hold page1 to page3, so the number of a loaded file can be read from the
    // stage.
    for (int n = 1; n <= 3; ++n)
      std::ofstream(folder_ / ("f" + std::to_string(n) + ".yobj"))
          << "object page" << n << " : Frame { width = 10; height = 10; };\n";
  }
  void TearDown() override {
    TreeNode::Free(window_);
    context_.DeleteObjectInQueue();
  }

  // The fields are placed as they stand inside the specification's braces, so each needs its own
  // semicolon, as in "count = 3;".
  void WriteCount(const std::string& fields) {
    std::ofstream(folder_ / "_count.yspc") << "object : FileCountSpec\n{\n" << fields << "\n}\n";
  }
  // style is put between the parentheses, and an empty string gives "style = ()", which the tests
  // use for loading in order.
  FileSelector* Make(const std::string& style) {
    const std::string body = "object stage : Frame { width = 100; height = 100; };\n"
                             "object picker : FileSelector { path = \"" +
                             folder_.Path() + "\"; target = stage; style = (" + style + "); };\n";
    EXPECT_EQ(CompileBodyInto(window_, body, text_), 0) << body;
    return dynamic_cast<FileSelector*>(window_->MyChild("picker"));
  }
  // Whether the stage holds the page of that number.
  bool Shows(int number) {
    // The stage is looked up on every call, and a missing stage gives false.
    NamedNode* stage = window_->MyChild("stage");
    return stage && stage->MyChild(("page" + std::to_string(number)).c_str());
  }

  AppContext context_;
  TempFolder folder_;
  DrawingComposite* window_ = nullptr;
  std::string text_;
};

TEST_F(FileSelectorTest, InOrderItRestsOneCallAfterTheLastFile) {
  WriteCount("count = 3;");
  FileSelector* picker = Make("");
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->FileCount(), 0) << "the count file is read by the first load";
  // -1 means that no file is current, both before the first load and during the pause after the
  // last file.
  EXPECT_EQ(picker->CurrentFile(), -1);
  struct Step {
    bool loaded;
    // Five calls with three files: 1, 2 and 3 load, the fourth loads nothing and resets the
    // current number to -1, and the fifth begins again at 1.
    int current;
  } const steps[] = {{true, 1}, {true, 2}, {true, 3}, {false, -1}, {true, 1}};
  for (const Step& step : steps) {
    EXPECT_EQ(picker->LoadFile(-1), step.loaded);
    EXPECT_EQ(picker->CurrentFile(), step.current);
    if (step.loaded) {
      EXPECT_TRUE(Shows(step.current)) << step.current;
    }
  }
  EXPECT_EQ(picker->FileCount(), 3);
  EXPECT_TRUE(picker->LoadFile(0)) << "0 loads the current file again";
  EXPECT_FALSE(picker->LoadFile(4)) << "a number past the count";
  // The refused 4 leaves the current number as it was, still 1 from the last step and its repeat.
  EXPECT_EQ(picker->CurrentFile(), 1);
}

TEST_F(FileSelectorTest, RandomWithoutRepeatsStopsWhenAllWereShown) {
  WriteCount("count = 3;");
  FileSelector* picker = Make("Random, NoRepeat");
  ASSERT_NE(picker, nullptr);
  // Indexed by file number, so slots 1 to 3 are used and slot 0 stays empty.
  bool seen[4] = {};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(picker->LoadFile(-1));
    const int current = picker->CurrentFile();
    // Stops the test before a number outside 1 to 3, such as the -1 of the pause, could index past
    // the array.
    ASSERT_TRUE(current >= 1 && current <= 3) << current;
    EXPECT_FALSE(seen[current]) << current << " twice";
    seen[current] = true;
  }
  // All three numbers are used up, so the fourth call has nothing left to pick.
  EXPECT_FALSE(picker->LoadFile(-1));
}

TEST_F(FileSelectorTest, APrefixThatLeavesTheFolderIsRefused) {
  // The "../" in the prefix would lead to the parent folder. The count of 3 is in order, so the
  // prefix alone causes the refusal.
  WriteCount("count = 3;\npre = \"../f\";");
  FileSelector* picker = Make("");
  ASSERT_NE(picker, nullptr);
  // The capture has to start before the load, because the count file is read and its message
  // written during that call.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(picker->LoadFile(-1));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("outside its folder"), std::string::npos);
  // The whole count file is refused, not just its prefix: the 3 is not taken over either.
  EXPECT_EQ(picker->FileCount(), 0);
}

TEST_F(FileSelectorTest, AHugeCountIsCapped) {
  // Two thousand million still fits a signed 32-bit integer, so it is the cap that limits the
  // number and not an overflow.
  WriteCount("count = 2000000000;");
  FileSelector* picker = Make("");
  ASSERT_NE(picker, nullptr);
  testing::internal::CaptureStderr();
  // Capping is no refusal: the first file exists and still loads.
  EXPECT_TRUE(picker->LoadFile(-1));
  // Ends the capture and drops the text, which this test does not check.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(picker->FileCount(), kFileSelectorCountCap);
}

TEST_F(FileSelectorTest, WithoutACountFileNothingLoads) {
  FileSelector* picker = Make("");
  ASSERT_NE(picker, nullptr);
  EXPECT_FALSE(picker->LoadFile(-1));
  // f1.yobj does exist, but without a count even a file asked for by number is not loaded.
  EXPECT_FALSE(picker->LoadFile(1));
  EXPECT_EQ(picker->FileCount(), 0);
}

}  // namespace
