// The file loader: each step hands the file to the preload worker and the
// next step waits until the main thread has taken the result; the target
// gets the content (or its "OnPreload" handler the file's path); a timer
// step that falls due while loading is taken at once afterwards.
#include "engine/files/file_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/content/content_store.h"
#include "engine/script/content/thread_preload.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/support/compile_body.h"
#include "tests/support/fake_timer_queue.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::FakeTimerQueue;

// The tests step a loader through the files of a temporary folder, with a frame named "stage" as
// its target. Step() starts a worker, and the loader stays in its loading state until
// FinishPreload() has waited for that worker and applied the result on the test's own thread.
// Timer steps come from a fake queue and happen only when a test calls Fire(), so the order of
// timer and worker is fixed by the test. Each file holds an object named after its number, which
// shows what reached the stage.
constexpr EngineModule kLoaderTestModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                               kTextModule,    kAnimationModule, kFilesModule};

class FileLoaderTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kLoaderTestModules); }
  void SetUp() override {
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    // Writes p1.yobj with page1 and p2.yobj with page2, so a child's name on the stage tells which
    // file was loaded.
    for (int n = 1; n <= 2; ++n)
      std::ofstream(folder_ / ("p" + std::to_string(n) + ".yobj"))
          << "object page" << n << " : Frame { width = 10; height = 10; };\n";
  }
  // The window is freed before the deletion queue is worked off, and both happen while context_ is
  // still alive.
  void TearDown() override {
    TreeNode::Free(window_);
    context_.DeleteObjectInQueue();
  }

  // stageBody goes inside the stage's braces and fields inside the loader's. A compile error is
  // only an EXPECT failure, so the result may be null and callers assert on it first.
  FileLoader* Make(const std::string& stageBody, const std::string& fields) {
    const std::string body = "object stage : Frame { width = 100; height = 100; " + stageBody +
                             " };\n"
                             "object show : FileLoader { path = \"" +
                             folder_.Path() + "\"; target = stage; interval = 1000; " + fields + " };\n";
    EXPECT_EQ(CompileBodyInto(window_, body, text_), 0) << body;
    auto* show = dynamic_cast<FileLoader*>(window_->MyChild("show"));
    return show;
  }
  NamedObject* Stage() { return dynamic_cast<NamedObject*>(window_->MyChild("stage")); }
  // Waits for the stage's worker and applies its result as the main loop
  // does; false when no worker was started.
  bool FinishPreload() {
    ContentStore& store = context_.Content();
    ThreadPreload* worker = store.LastPreloadWorker(Stage());
    if (!worker) return false;
    // Without this wait the worker might still be running when the finished results are collected,
    // and the outcome would depend on timing.
    worker->WaitFinish();
    // True only when exactly one result was applied; none or several count as failure.
    return store.ProcessFinishedPreloads() == 1;
  }

  FakeTimerQueue<AppContext> context_;
  TempFolder folder_;
  DrawingComposite* window_ = nullptr;
  std::string text_;
};

TEST_F(FileLoaderTest, ThreadPreloadedContentReplacesTheTargetsContent) {
  FileLoader* show = Make("", "filter = \".yobj\"; style = (Loop);");
  ASSERT_NE(show, nullptr);
  ASSERT_NE(show->Step(kStepNext), nullptr);
  EXPECT_TRUE(show->Loading());
  // The first file's result has not been applied yet, so this step is refused with null and starts
  // no second load.
  EXPECT_EQ(show->Step(kStepNext), nullptr) << "one file at a time";
  ASSERT_TRUE(FinishPreload());
  EXPECT_FALSE(show->Loading());
  EXPECT_NE(Stage()->MyChild("page1"), nullptr);
  ASSERT_NE(show->Step(kStepNext), nullptr);
  ASSERT_TRUE(FinishPreload());
  EXPECT_NE(Stage()->MyChild("page2"), nullptr);
}

TEST_F(FileLoaderTest, ThreadPreloadHandlerOfTheTargetGetsTheFile) {
  // The handler keeps its argument in the stage's own field, where the test can read it after the
  // result is applied.
  FileLoader* show = Make("heard : String; func OnPreload(file : String) { heard = file; }", "filter = \".yobj\";");
  ASSERT_NE(show, nullptr);
  ASSERT_NE(show->Step(kStepNext), nullptr);
  ASSERT_TRUE(FinishPreload());
  TaggedValue heard;
  ASSERT_TRUE(Stage()->GetAttributeValue("heard", heard));
  EXPECT_EQ(std::string(heard.value.s ? heard.value.s : ""), folder_ / "p1.yobj");
  heard.Clearance();
}

TEST_F(FileLoaderTest, ThreadTimerStepDueWhileLoadingIsTakenAfterwards) {
  FileLoader* show = Make("", "filter = \".yobj\"; style = (Loop);");
  ASSERT_NE(show, nullptr);
  // From here a timer is armed for the loader, and the first Fire() below starts the load of p1.
  show->ExecuteAnimation(2);
  ASSERT_TRUE(context_.Fire());
  EXPECT_TRUE(show->Loading());
  // The timer fires although p1 is still loading. The step is not lost but remembered until the
  // result is taken.
  ASSERT_TRUE(context_.Fire()) << "the next step falls due while loading";
  EXPECT_TRUE(show->Loading());
  // Applying p1 also starts p2 within the same call, which is why Loading() is true again straight
  // afterwards.
  ASSERT_TRUE(FinishPreload());
  EXPECT_TRUE(show->Loading()) << "the pending step started the next load";
  // This second call waits for a new worker, the one that the remembered step started.
  ASSERT_TRUE(FinishPreload());
  EXPECT_NE(Stage()->MyChild("page2"), nullptr);
  // After this call no timer may remain armed for the loader.
  show->ExecuteAnimation(3);
  EXPECT_TRUE(context_.ArmedFor(show).empty());
}

TEST_F(FileLoaderTest, FilesOfNoLoadableKindAreSteppedOverWithoutLoading) {
  // The filter ".txt" leaves out the two .yobj files from SetUp, so this is the only file to step
  // to.
  std::ofstream(folder_ / "notes.txt") << "text";
  FileLoader* show = Make("", "filter = \".txt\";");
  ASSERT_NE(show, nullptr);
  // A step can succeed without a load: the result is not null, yet no worker is started. Loading()
  // is what tells whether a result is still to come.
  ASSERT_NE(show->Step(kStepNext), nullptr);
  EXPECT_FALSE(show->Loading());
  EXPECT_EQ(context_.Content().LastPreloadWorker(Stage()), nullptr);
}

}  // namespace
