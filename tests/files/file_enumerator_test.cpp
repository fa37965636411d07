// The file enumerator as a script declares it: stepping forwards and
// backwards with Loop and PingPong and the events at the end of a pass,
// sub-folders, moves by index, shuffled passes, the order a thumbnail index
// gives, and folders that are missing or change under a handler.
#include "engine/files/file_enumerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animation_module.h"
#include "engine/app/app_context.h"
#include "engine/files/files_module.h"
#include "engine/files/thumb_spec.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/drawing_composite.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/files/thumb_test_support.h"
#include "tests/support/compile_body.h"
#include "tests/support/script_calls.h"
#include "tests/support/temp_folder.h"

namespace {

// Stands for the 3D module's texture pictures: what "CopySpec" handed over.
struct SpecHandOver {
  NamedObject* record = nullptr;
  NamedObject* target = nullptr;
} g_handedOver;

// The lambda captures nothing and keeps just the two raw pointers of the latest call, owning
// neither. Tests therefore clear g_handedOver before each hand-over they check, or an earlier call
// could pass for a new one.
void RegisterTextureProbe(ModuleRegistrar& registrar) {
  registrar.SpecToTexture([](NamedObject* record, NamedObject* target) { g_handedOver = {record, target}; });
}

constexpr EngineModule kEnumeratorTestModules[] = {
    kDrawingModule,   kVectorModule, kUiModule, kTextModule, kAnimationModule, kFilesModule,
    {"texture probe", RegisterTextureProbe}};

// The single byte is no picture, so a test that filters for images can pass only if the choice is
// made by file name and not by content. The temporary stream closes at the end of the statement,
// so the file is complete on return.
void TouchSlide(const std::string& path) { std::ofstream(path).put('x'); }

class FileEnumeratorTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kEnumeratorTestModules); }
  void SetUp() override {
    // The window has no parent, so nothing else frees it and TearDown must.
    window_ = dynamic_cast<DrawingComposite*>(context_.GetObjectClass("Composite")->NewObject("window", nullptr));
    ASSERT_NE(window_, nullptr);
    // The names try the listing rules: "B.jpg" belongs between the other two only when case is
    // ignored, since a byte comparison would put it first, and the dot file must not be listed.
    // That leaves three files for the tests to count on.
    for (const char* name : {"c.jpg", "a.jpg", "B.jpg", ".hidden.jpg"}) TouchSlide(folder_ / name);
  }
  // No test frees its enumerator, because it is a child of this window. The context is still alive
  // here, as fixture members are destroyed only after TearDown.
  void TearDown() override { TreeNode::Free(window_); }

  // An enumerator "slides" over `path` that counts its events.
  FileEnumerator* Make(const std::string& path, const std::string& style, const std::string& more = "",
                       const std::string& onLastFile = "lasts = lasts + 1;") {
    // An empty `style` gives "style = ();", an enumerator with no style set. `more` lands inside
    // the object's body after the handlers, so it can add attributes and methods. A test that
    // passes its own `onLastFile` replaces the counting, and "lasts" then stays 0.
    const std::string body = "object slides : FileEnumerator {\n path = \"" + path + "\";\n style = (" + style +
                             ");\n lasts : Int = 0;\n alls : Int = 0;\n"
                             " func OnLastFile() { " + onLastFile + " }\n"
                             " func OnAllFilesListed() { alls = alls + 1; }\n" +
                             more + "};\n";
    // A compile error is reported with the script, but the function carries on. The look-up or the
    // cast then gives null, which is why each test asserts the returned pointer before using it.
    EXPECT_EQ(CompileBodyInto(window_, body, text_), 0) << body << text_;
    auto* slides = dynamic_cast<FileEnumerator*>(window_->MyChild("slides"));
    return slides;
  }
  // Reads a script attribute as an integer without looking at its type, so `name` must be declared
  // Int in the script. The number is copied out before Clearance releases the value.
  int Counter(FileEnumerator* slides, const char* name) {
    TaggedValue value;
    EXPECT_TRUE(slides->GetAttributeValue(name, value));
    const int count = value.value.i;
    value.Clearance();
    return count;
  }
  // The file name of a step's result; "-" for none.
  static std::string Name(const FileNode* file) {
    // A "-" lets the tables of expected names hold "no file" as an ordinary entry. A path without
    // a slash comes back whole: find_last_of gives npos, and npos + 1 wraps to 0.
    if (!file) return "-";
    const std::string path = ScriptPathOf(file);
    return path.substr(path.find_last_of('/') + 1);
  }

  AppContext context_;
  TempFolder folder_;
  DrawingComposite* window_ = nullptr;
  std::string text_;
};

TEST_F(FileEnumeratorTest, ALoopOfThreeFilesEndsItsPassesWithEvents) {
  FileEnumerator* slides = Make(folder_.Path(), "Loop");
  ASSERT_NE(slides, nullptr);
  EXPECT_EQ(slides->FileNumber(), 0) << "building the root reads nothing";
  // Each row holds the counters as they stand after its step. OnLastFile comes together with the
  // last file, c.jpg on step three, while OnAllFilesListed waits for the step that starts the next
  // pass, step four, which gives a.jpg again.
  struct Expected {
    const char* name;
    int lasts, alls;
  } const steps[] = {{"a.jpg", 0, 0}, {"B.jpg", 0, 0}, {"c.jpg", 1, 0}, {"a.jpg", 1, 1}};
  for (const Expected& step : steps) {
    EXPECT_EQ(Name(slides->Step(kStepNext)), step.name);
    EXPECT_EQ(Counter(slides, "lasts"), step.lasts) << "after " << step.name;
    EXPECT_EQ(Counter(slides, "alls"), step.alls) << "after " << step.name;
  }
  EXPECT_EQ(slides->FileNumber(), 3);
  EXPECT_EQ(Name(slides->CurrentFile()), "a.jpg");
}

TEST_F(FileEnumeratorTest, PingPongTurnsBackAtTheEnds) {
  FileEnumerator* slides = Make(folder_.Path(), "PingPong");
  ASSERT_NE(slides, nullptr);
  std::vector<std::string> walked;
  for (int i = 0; i < 4; ++i) walked.push_back(Name(slides->Step(kStepNext)));
  // The step beyond the end turns round and gives the end file a second time, so c.jpg appears
  // twice. That same step sets `backward` and fires OnAllFilesListed.
  EXPECT_EQ(walked, (std::vector<std::string>{"a.jpg", "B.jpg", "c.jpg", "c.jpg"}));
  EXPECT_TRUE(slides->backward);
  EXPECT_EQ(Counter(slides, "alls"), 1);
  walked.clear();
  // kStepPrevious still goes towards the first file while `backward` is set: from c.jpg it gives
  // B.jpg, then a.jpg. The third step runs past the start, repeats a.jpg and clears the flag.
  for (int i = 0; i < 3; ++i) walked.push_back(Name(slides->Step(kStepPrevious)));
  EXPECT_EQ(walked, (std::vector<std::string>{"B.jpg", "a.jpg", "a.jpg"}));
  EXPECT_FALSE(slides->backward);
}

TEST_F(FileEnumeratorTest, WithoutLoopAPassEndsInNone) {
  FileEnumerator* slides = Make(folder_.Path(), "");
  ASSERT_NE(slides, nullptr);
  // The "-" after c.jpg is the end of the pass. The enumerator isn't stuck there: the next step
  // begins again at a.jpg.
  for (const char* name : {"a.jpg", "B.jpg", "c.jpg", "-", "a.jpg"}) EXPECT_EQ(Name(slides->Step(kStepNext)), name);
  EXPECT_EQ(Name(slides->Step(kStepLast)), "c.jpg");
  // The mirror image of the forward walk: from c.jpg down to a.jpg, then none, then in again at
  // the last file.
  for (const char* name : {"B.jpg", "a.jpg", "-", "c.jpg"}) EXPECT_EQ(Name(slides->Step(kStepPrevious)), name);
}

TEST_F(FileEnumeratorTest, SubFoldersFollowTheFilesAndBackwardsIsTheReverse) {
  const std::string root = folder_ / "tree";
  std::filesystem::create_directories(root + "/s1");
  std::filesystem::create_directories(root + "/s2");
  // A folder without files lies among the others to show that the walk passes over it instead of
  // ending there.
  std::filesystem::create_directories(root + "/empty");
  for (const char* name : {"r1.jpg", "s1/x1.jpg", "s1/x2.jpg", "s2/y1.jpg"}) TouchSlide(root + "/" + name);
  FileEnumerator* slides = Make(root, "SubFolders");
  ASSERT_NE(slides, nullptr);
  std::vector<std::string> forward, backward;
  // These loops end only because the style has no Loop: a step past the last file then gives null.
  // With Loop the walk would start over and never stop.
  for (FileNode* file = slides->Step(kStepFirst); file; file = slides->Step(kStepNext)) forward.push_back(Name(file));
  for (FileNode* file = slides->Step(kStepLast); file; file = slides->Step(kStepPrevious)) backward.push_back(Name(file));
  EXPECT_EQ(forward, (std::vector<std::string>{"r1.jpg", "x1.jpg", "x2.jpg", "y1.jpg"}));
  EXPECT_EQ(backward, (std::vector<std::string>{"y1.jpg", "x2.jpg", "x1.jpg", "r1.jpg"}));
  EXPECT_EQ(slides->FileNumber(), 4);
  // In the whole walk x2.jpg is the third file, but within s1 it follows only x1.jpg, so its index
  // is 1.
  const FileNode* x2 = slides->FindNode((root + "/s1/x2.jpg").c_str());
  ASSERT_NE(x2, nullptr);
  EXPECT_EQ(x2->index, 1) << "the index counts within the sub-folder";
  // FindNode takes a path relative to the root as well as a full one, and both lead to the same
  // node.
  EXPECT_EQ(slides->FindNode("s2/y1.jpg"), slides->FindNode((root + "/s2/y1.jpg").c_str()));
  EXPECT_EQ(slides->FindNode("s2/none.jpg"), nullptr);
}

TEST_F(FileEnumeratorTest, MovesCountFromTheFirstTheCurrentOrTheLastFile) {
  FileEnumerator* slides = Make(folder_.Path(), "");
  ASSERT_NE(slides, nullptr);
  // The rows run on one enumerator and depend on their order, as mode 1 counts from the file the
  // row before left current. {2, 0} goes to c.jpg, {-1, 1} back to B.jpg, {0, 1} stays there and
  // {1, 1} returns to c.jpg. Mode 2 counts backwards from the last file, so {1, 2} is B.jpg. An
  // unknown mode such as 7 gives none.
  struct Case {
    int count, mode;
    const char* name;
  } const cases[] = {{2, 0, "c.jpg"}, {-1, 1, "B.jpg"}, {0, 1, "B.jpg"}, {1, 1, "c.jpg"}, {1, 2, "B.jpg"},
                     {0, 2, "c.jpg"}, {0, 0, "a.jpg"}, {1, 7, "-"}};
  for (const Case& c : cases)
    EXPECT_EQ(Name(slides->Move(c.count, c.mode)), c.name) << "count " << c.count << ", mode " << c.mode;
}

TEST_F(FileEnumeratorTest, EveryShuffledPassVisitsEachFileOnce) {
  // With the three files of SetUp this makes six, the number of steps the inner loop takes for one
  // pass.
  for (const char* name : {"d.jpg", "e.jpg", "f.jpg"}) TouchSlide(folder_ / name);
  FileEnumerator* slides = Make(folder_.Path(), "Loop, RandomShow");
  ASSERT_NE(slides, nullptr);
  std::vector<std::vector<std::string>> passes(3);
  for (auto& pass : passes)
    for (int i = 0; i < 6; ++i) pass.push_back(Name(slides->Step(kStepNext)));
  const std::set<std::string> all{"a.jpg", "B.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg"};
  // Only the set is compared, since the order is random. Six steps that yield six different names
  // leave no room for a repeat.
  for (const auto& pass : passes) EXPECT_EQ(std::set<std::string>(pass.begin(), pass.end()), all);
  // The event comes with the step that opens the next pass. In 18 steps that happens at the 7th
  // and the 13th; the third pass would report only on a 19th.
  EXPECT_EQ(Counter(slides, "alls"), 2);
}

TEST_F(FileEnumeratorTest, TheThumbnailIndexOrdersTheFilesItNames) {
  TouchSlide(folder_ / "img_ythumb.jpg");
  // The index tries three cases: "C.JPG" must find c.jpg in spite of its case, "gone.jpg" has no
  // file and must add nothing, and B.jpg isn't named, so it follows the files that are.
  std::ofstream(folder_ / "img_ythumb.yspc")
      << "object:IconImage\n{\n\tobject : ThumbSpec { filename = \"C.JPG\"; };\n"
         "\tobject : ThumbSpec { filename = \"gone.jpg\"; };\n"
         "\tobject : ThumbSpec { filename = \"a.jpg\"; };\n}";
  FileEnumerator* slides = Make(folder_.Path(), "UseThumbInfo", " filter = \"images\";\n");
  ASSERT_NE(slides, nullptr);
  std::vector<std::string> walked;
  for (FileNode* file = slides->Step(kStepFirst); file; file = slides->Step(kStepNext)) walked.push_back(Name(file));
  EXPECT_EQ(walked, (std::vector<std::string>{"c.jpg", "a.jpg", "B.jpg"})) << "no \"_ythumb.\" file is listed";
  const FileNode* c = slides->FindNode((folder_ / "c.jpg").c_str());
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->thumb, nullptr);
  // By name c.jpg would have index 2. The 0 shows that the index follows the order of the
  // thumbnail file.
  EXPECT_EQ(c->index, 0);
}

// The current file's record handed to a picture (replacing the one it
// carried) and, through the 3D module, to a texture's object.
TEST_F(FileEnumeratorTest, TheCurrentRecordGoesToAPictureAndToATexturesObject) {
  std::ofstream(folder_ / "img_ythumb.yspc")
      << "object:IconImage\n{\n\tobject : ThumbSpec { filename = \"c.jpg\"; dpi = 300; };\n}";
  // The picture lies in a sub-folder, which this style doesn't enter, so it can't turn up among
  // the files being stepped through.
  std::filesystem::create_directory(folder_ / "pics");
  ASSERT_TRUE(thumb_testing::WritePicture(folder_ / "pics/pic.png", 4, 4, RGBA{10, 20, 30, 255}));
  // "dpi" starts at 0 and changes only if the picture carries a record afterwards, so reading 300
  // shows that the record went from the current file to the picture and back to the script.
  const std::string more = " dpi : Int = 0;\n"
                           " func Give() { pic : ImageStruct = LoadImageFromFile(\"" + (folder_ / "pics/pic.png") +
                           "\"); TransferSpec(pic); made : ThumbSpec = ImageSpec(pic); if (made != null) dpi = made.dpi; }\n"
                           " func Hand() { CopySpec(self); }\n";
  FileEnumerator* slides = Make(folder_.Path(), "UseThumbInfo", " filter = \"images\";\n" + more);
  ASSERT_NE(slides, nullptr);
  ASSERT_EQ(Name(slides->Step(kStepFirst)), "c.jpg");
  ASSERT_TRUE(testing_support::RunScriptMethod(slides, "Give"));
  EXPECT_EQ(Counter(slides, "dpi"), 300) << "the picture carries a copy of the record";
  g_handedOver = {};
  ASSERT_TRUE(testing_support::RunScriptMethod(slides, "Hand"));
  // Compared by address: the texture side receives the very record of the file's node, unlike the
  // picture, which gets a copy.
  EXPECT_EQ(g_handedOver.record, static_cast<NamedObject*>(slides->FindNode((folder_ / "c.jpg").c_str())->thumb));
  EXPECT_EQ(g_handedOver.target, slides);
  // A file without a record hands nothing.
  ASSERT_EQ(Name(slides->Step(kStepNext)), "a.jpg");
  // Needed for the check below, as the record of c.jpg would otherwise still be stored from the
  // first hand-over.
  g_handedOver = {};
  ASSERT_TRUE(testing_support::RunScriptMethod(slides, "Hand"));
  EXPECT_EQ(g_handedOver.record, nullptr);
}

TEST_F(FileEnumeratorTest, AMissingFolderListsNothingAndLogsOnce) {
  FileEnumerator* slides = Make(folder_ / "gone", "Loop");
  ASSERT_NE(slides, nullptr);
  // Both steps run under one capture, so a second report from the second step would be counted
  // too.
  testing::internal::CaptureStderr();
  EXPECT_EQ(slides->Step(kStepNext), nullptr);
  EXPECT_EQ(slides->Step(kStepNext), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(slides->FileNumber(), 0);
  size_t reports = 0;
  for (size_t at = log.find("cannot be read"); at != std::string::npos; at = log.find("cannot be read", at + 1))
    ++reports;
  EXPECT_EQ(reports, 1u) << log;
}

// The third step reaches c.jpg and fires OnLastFile, whose handler sets a new path. That drops the
// tree the step was walking, so the step must return null and not a node of the old tree. Root
// stays null, since the new folder hasn't been read.
TEST_F(FileEnumeratorTest, AHandlerThatChangesThePathEndsTheStep) {
  FileEnumerator* slides = Make(folder_.Path(), "Loop", "", "path = \"elsewhere\";");
  ASSERT_NE(slides, nullptr);
  EXPECT_EQ(Name(slides->Step(kStepNext)), "a.jpg");
  EXPECT_EQ(Name(slides->Step(kStepNext)), "B.jpg");
  EXPECT_EQ(slides->Step(kStepNext), nullptr) << "the tree of the old path is gone";
  EXPECT_EQ(slides->Root(), nullptr);
}

}  // namespace
