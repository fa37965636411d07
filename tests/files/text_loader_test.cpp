// The text loader on the timer queue: started by AutoStart, it shows the
// file's lines one by one in the target's text at the interval, loops or
// turns back, and stops at the end otherwise; the animation codes reset,
// start, stop and step it; start frames and start times convert both ways.
#include "engine/files/text_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/files/file_loader.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/support/compile_body.h"
#include "tests/support/fake_timer_queue.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::FakeTimerQueue;

// Drives a text loader through a fake timer queue, so a test fires the armed timers itself and
// never waits for them. The fixture writes a three-line file and compiles a caption and a loader
// aimed at it into a window; the tests then compare the caption's text after each tick or
// animation code. The frame and time conversions are checked as plain functions, without the
// fixture.
constexpr EngineModule kTextLoaderTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                                   kTextModule,    kAnimationModule, kFilesModule};

class TextLoaderTest : public testing::Test {
 protected:
  // Runs once, before the first fixture and its context_ are constructed.
  static void SetUpTestSuite() { RegisterModules(kTextLoaderTestModules); }
  void SetUp() override {
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    // The mixed line ends are deliberate: "one" is later expected without a carriage return. The
    // temporary stream closes at the end of this statement, so the file is complete before a
    // loader opens it.
    std::ofstream(folder_ / "lines.txt") << "one\r\ntwo\nthree\n";
  }
  // The window is freed here, while context_ still exists.
  void TearDown() override { TreeNode::Free(window_); }

  TextLoader* Make(const std::string& fields) {
    const std::string body = "object caption : TextInput { width = 100; height = 20; };\n"
                             "object ticker : TextLoader { path = \"" +
                             (folder_ / "lines.txt") + "\"; target = caption; interval = 1000; " + fields + " };\n";
    // This has to be an EXPECT, because a fatal assertion cannot be used in a function that
    // returns a value. Callers check the returned pointer, which is null when there is no ticker.
    EXPECT_EQ(CompileBodyInto(window_, body, text_), 0) << body;
    auto* ticker = dynamic_cast<TextLoader*>(window_->MyChild("ticker"));
    return ticker;
  }
  std::string Shown() {
    auto* caption = dynamic_cast<NamedObject*>(window_->MyChild("caption"));
    // A missing caption or a null text reads as "", so a comparison fails instead of crashing.
    const char* text = caption ? caption->GetText() : nullptr;
    return text ? text : "";
  }

  FakeTimerQueue<AppContext> context_;
  TempFolder folder_;
  DrawingComposite* window_ = nullptr;
  std::string text_;
};

TEST_F(TextLoaderTest, AutoStartShowsTheLinesAtTheIntervalAndLoops) {
  TextLoader* ticker = Make("style = (AutoStart, Loop); start_time = 200;");
  ASSERT_NE(ticker, nullptr);
  ASSERT_EQ(context_.ArmedFor(ticker).size(), 1u);
  EXPECT_EQ(context_.ArmedFor(ticker)[0].code, kLoaderStartTimer);
  EXPECT_EQ(context_.ArmedFor(ticker)[0].delay, 200u);
  // The first firing only ends the start delay of 200 and sets the loader running; line "one"
  // comes with the next one.
  ASSERT_TRUE(context_.Fire());
  EXPECT_TRUE(ticker->Running());
  // The fourth value shows the wrap from the last line straight to the first, with no empty tick
  // between.
  for (const char* line : {"one", "two", "three", "one"}) {
    ASSERT_TRUE(context_.Fire());
    EXPECT_EQ(Shown(), line);
    // One timer, not several, is armed after each line.
    ASSERT_EQ(context_.ArmedFor(ticker).size(), 1u);
    EXPECT_EQ(context_.ArmedFor(ticker)[0].delay, 1000u);
  }
  ticker->ExecuteAnimation(3);
  EXPECT_FALSE(ticker->Running());
  EXPECT_TRUE(context_.ArmedFor(ticker).empty());
}

TEST_F(TextLoaderTest, WithoutLoopItStopsAfterTheLastLine) {
  TextLoader* ticker = Make("");
  ASSERT_NE(ticker, nullptr);
  EXPECT_TRUE(context_.ArmedFor(ticker).empty()) << "no AutoStart";
  ticker->ExecuteAnimation(2);
  for (const char* line : {"one", "two", "three"}) {
    ASSERT_TRUE(context_.Fire());
    EXPECT_EQ(Shown(), line);
  }
  // The timer is still armed after "three". This extra tick finds no further line, stops the
  // loader and puts the index back to -1.
  ASSERT_TRUE(context_.Fire());
  EXPECT_FALSE(ticker->Running());
  EXPECT_EQ(ticker->LineIndex(), -1);
  EXPECT_TRUE(context_.ArmedFor(ticker).empty());
}

TEST_F(TextLoaderTest, AnimationCodesStepBothWays) {
  TextLoader* ticker = Make("");
  ASSERT_NE(ticker, nullptr);
  struct Case {
    unsigned short code;
    const char* shown;
  } const cases[] = {{4, "one"}, {5, "two"}, {6, "one"}, {6, "one"}};
  // Against the direction from the first line there is nothing: the text
  // stays and the loader stops.
  for (const Case& c : cases) {
    // The cases share one loader, so each starts from the line the one before it left.
    ticker->ExecuteAnimation(c.code);
    EXPECT_EQ(Shown(), c.shown) << "code " << c.code;
  }
  ticker->ExecuteAnimation(0);
  EXPECT_EQ(ticker->LineIndex(), -1);
}

TEST(LoaderStartFrames, ConvertBothWays) {
  EXPECT_EQ(LoaderStartTime(0, 5000, 25), 0);
  EXPECT_EQ(LoaderStartFrame(0, 5000, 25), 1.0f);
  // Frames count from 1: frame 26 at 25 a second is (26 - 1) / 25 s = 1000 ms, and back again 1000
  // ms is 25 + 1 = 26. Frame 0 also gives time 0, which converts back to frame 1.
  EXPECT_EQ(LoaderStartTime(26, 5000, 25), 1000);
  EXPECT_EQ(LoaderStartFrame(1000, 5000, 25), 26.0f);
  // 1000 / 500 is 2 frames a second, so one second in is frame 2 + 1 = 3; the next line gets 20 +
  // 1 = 21 the same way.
  EXPECT_EQ(LoaderStartFrame(1000, 500, 0), 3.0f) << "without a rate: 1000 / interval frames a second";
  EXPECT_EQ(LoaderStartFrame(1000, 0, 0), 21.0f) << "without an interval: 20 frames a second";
}

}  // namespace
