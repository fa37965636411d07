// Object file dialogues in a loaded application, answered by the test
// hooks: the browser a category gets, the files it lists, where it starts
// (the given folder or file, the category's recent folder, its samples),
// what OK and Cancel answer, and categories that are no plain names.
#include "engine/files/object_file_dialogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/animation_module.h"
#include "engine/app/history_memo.h"
#include "engine/app/persistent_registry.h"
#include "engine/files/files_module.h"
#include "engine/files/thumb_frame.h"
#include "engine/files/thumb_viewer.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/type_stream.h"
#include "engine/text/text_module.h"
#include "engine/ui/ui_module.h"
#include "engine/vector/vector_module.h"
#include "tests/app/app_fixture.h"

namespace {

// Runs object file dialogues without a user: Pick names the file to choose and Answer the button,
// both through environment variables. Run opens a dialogue, lets the hooks answer it and returns
// the chosen paths, so an empty list stands for cancelled, refused and not found alike. A
// sub-kind's recent folder carries over from one run to the next, which makes the order of runs
// within a test matter; ForgetRecent breaks that link.
constexpr EngineModule kDialogueModules[] = {kDrawingModule, kVectorModule,    kUiModule,
                                     kTextModule,    kAnimationModule, kFilesModule};

constexpr char kDialogueApp[] = "object Holder : Frame { width = 400p; height = 300p; };";

class ObjectFileDialogueTest : public testing_support::AppTest {
 protected:
  static void SetUpTestSuite() { RegisterModules(kDialogueModules); }
  void SetUp() override {
    AppTest::SetUp();
    // ball has the mesh extension and cube the general one, so a test can tell the mesh filter
    // from a listing of the whole folder.
    Write("meshes/ball.ymsh", "object ball : Object {};");
    Write("meshes/cube.yobj", "object cube : Frame {};");
    // Three start folders hold one material each, all with different names, so the file that comes
    // back tells which folder was opened.
    Write("samples/material/wood/oak.ymat", "object oak : Object {};");
    Write("lib/woods/elm.ymat", "object elm : Object {};");
    Write("recent/birch.ymat", "object birch : Object {};");
    ASSERT_TRUE(Load(kDialogueApp));
    // Button "0" is OK. Tests that cancel set another answer themselves.
    Answer("0");
  }
  void TearDown() override {
    // The environment outlives the test object. SetUp renews only the answer, so a pick left here
    // would reach the next test in the same process.
    unsetenv("WYM_DIALOG_ANSWER");
    unsetenv("WYM_DIALOG_PICK");
    AppTest::TearDown();
  }
  static void Answer(const char* button) { setenv("WYM_DIALOG_ANSWER", button, 1); }
  static void Pick(const char* name) { setenv("WYM_DIALOG_PICK", name, 1); }

  // The dialogue's answer as paths; empty for none.
  std::vector<std::string> Run(const char* path, const char* kind, const char* subKind) {
    StringStream* chosen = StartObjectFileDialogue("Choose", path, kind, subKind, 1, app, nullptr,
                                                   kThumbViewNoThumbing, nullptr);
    std::vector<std::string> paths;
    // A dialogue without an answer may give no stream, hence the test in the loop condition. The
    // texts are copied before their stream is deleted.
    for (uint32_t i = 0; chosen && i < chosen->count; ++i) paths.emplace_back(chosen->Texts()[i]);
    DeleteStringStream(chosen);
    return paths;
  }
  // Only("meshes/ball.ymsh") is a list of one full path under the application's folder, so
  // comparing with it also checks that nothing else was chosen.
  std::vector<std::string> Only(const char* relative) { return {folder / relative}; }
  // A recent folder is preferred to the samples, so a test that wants another start has to empty
  // the memo first.
  void ForgetRecent(const char* name) {
    VHistoryMemo* recent = RequestPersistMemo("recent", name, app, 20);
    ASSERT_NE(recent, nullptr);
    recent->DeleteAllItems();
    ReleaseHistoryMemo(recent, app);
  }
};

// No single rule builds these names: mesh and material get an x at the end, gradient does not, and
// a null and an empty category share one name.
TEST_F(ObjectFileDialogueTest, TheDialogueKeepsItsWindowStateUnderItsCategory) {
  const struct {
    const char* kind;
    const char* name;
  } kNames[] = {{"mesh", "brws_meshx"}, {"material", "brws_materialx"}, {"gradient", "brws_gradient"},
                {nullptr, "browser"},   {"", "browser"}};
  for (const auto& entry : kNames)
    EXPECT_EQ(ObjectFileDialogueName(entry.kind), entry.name) << (entry.kind ? entry.kind : "no kind");
}

TEST_F(ObjectFileDialogueTest, AMeshWithoutABrowserOfItsOwnIsPickedInAnObjectBrowserOfMeshFiles) {
  ThumbViewer* browser = nullptr;
  // Opened and run in two steps, so that the browser can be examined before the dialogue ends. The
  // call hands the browser back through its second argument.
  ObjectFileDialogue* dialogue = OpenObjectFileDialogue("mesh", browser, 1, app, nullptr, kThumbViewNoThumbing);
  ASSERT_NE(dialogue, nullptr);
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->IsObjectOf("ObjectBrowser"));
  EXPECT_EQ(dialogue->browser, browser);
  Pick("ball.ymsh");
  StringStream* chosen = DoObjectFileDialogue(dialogue, browser, "Mesh", "meshes", "mesh", nullptr, app);
  ASSERT_NE(chosen, nullptr);
  ASSERT_EQ(chosen->count, 1u);
  EXPECT_EQ(std::string(chosen->Texts()[0]), folder / "meshes/ball.ymsh");
  DeleteStringStream(chosen);
  // cube.yobj does lie in this folder, so the empty answer comes from the filter and not from a
  // missing file.
  Pick("cube.yobj");
  EXPECT_TRUE(Run("meshes", "mesh", nullptr).empty()) << "only mesh files are listed";
}

TEST_F(ObjectFileDialogueTest, WithoutAFolderTheSubKindStartsInItsSamplesOrItsDefaultPath) {
  Pick("oak.ymat");
  // Category and sub-kind each name one folder level: material and wood give
  // samples/material/wood.
  EXPECT_EQ(Run(nullptr, "material", "wood"), Only("samples/material/wood/oak.ymat"));
  ForgetRecent("wood");
  // The default path is taken relative to the application's folder, so lib/woods leads to elm.ymat
  // there. The memo had to be emptied first, as the run above ended in the samples.
  SetRegistryValue("settings", "DefaultPath", "wood", "lib/woods", false);
  Pick("elm.ymat");
  EXPECT_EQ(Run(nullptr, "material", "wood"), Only("lib/woods/elm.ymat"));
  // A default path that leaves the application's folder is not taken.
  ForgetRecent("wood");
  // From the application's folder, ../woods would be a folder beside it. It is passed over and the
  // samples are next, which is why oak.ymat is picked.
  SetRegistryValue("settings", "DefaultPath", "wood", "../woods", false);
  Pick("oak.ymat");
  EXPECT_EQ(Run(nullptr, "material", "wood"), Only("samples/material/wood/oak.ymat"));
}

TEST_F(ObjectFileDialogueTest, AGivenFileStartsInItsFolderAndTheNextDialogueWhereThisOneEnded) {
  Pick("birch.ymat");
  // The path names a file, but the dialogue needs a folder to list, so it opens the one that holds
  // birch.ymat.
  EXPECT_EQ(Run((folder / "recent/birch.ymat").c_str(), "material", "wood"), Only("recent/birch.ymat"));
  EXPECT_EQ(Run(nullptr, "material", "wood"), Only("recent/birch.ymat")) << "the recent folder of the sub-kind";
  // A recent folder that vanished leaves the memo; the samples follow.
  std::filesystem::remove_all(folder / "recent");
  Pick("oak.ymat");
  EXPECT_EQ(Run(nullptr, "material", "wood"), Only("samples/material/wood/oak.ymat"));
  VHistoryMemo* recent = RequestPersistMemo("recent", "wood", app, 20);
  ASSERT_NE(recent, nullptr);
  // An empty memo would pass as well; what counts is that the vanished folder is no longer
  // offered.
  for (const char* item = recent->FirstItem(); item; item = recent->NextItem())
    EXPECT_NE(std::string(item), folder / "recent");
  ReleaseHistoryMemo(recent, app);
}

TEST_F(ObjectFileDialogueTest, CancelAndAnUnansweredDialogueChooseNothing) {
  Pick("ball.ymsh");
  // The pick names a listed file, so the empty result is due to the button alone.
  Answer("1");
  EXPECT_TRUE(Run("meshes", "mesh", nullptr).empty());
  // Headless, with no hook: no user answers, the dialogue closes at once.
  unsetenv("WYM_DIALOG_ANSWER");
  EXPECT_TRUE(Run("meshes", "mesh", nullptr).empty());
  // The same pick with OK gives the file, which shows that the two empty answers above did not
  // come from the pick.
  Answer("0");
  EXPECT_EQ(Run("meshes", "mesh", nullptr), Only("meshes/ball.ymsh"));
  // Run opens its dialogues with the application as owner, so one left behind would be found among
  // its children.
  for (TreeNode* child : ChildrenOf(app))
    EXPECT_EQ(dynamic_cast<ObjectFileDialogue*>(child), nullptr) << "every dialogue is freed";
}

TEST_F(ObjectFileDialogueTest, ACategoryThatIsNoPlainNameOpensNoDialogue) {
  ThumbViewer* browser = nullptr;
  // The refusal comes before a browser is handed back, so the caller's pointer keeps its null.
  EXPECT_EQ(OpenObjectFileDialogue("../mesh", browser, 1, app, nullptr, 0), nullptr);
  EXPECT_EQ(browser, nullptr);
  Pick("ball.ymsh");
  EXPECT_TRUE(Run("meshes", "../mesh", nullptr).empty());
  // A crafted sub-kind is dropped: no memo or samples folder is named by it.
  Pick("oak.ymat");
  // oak.ymat lies only in the wood samples. With the sub-kind dropped the dialogue does not start
  // there, and the pick finds nothing.
  EXPECT_TRUE(Run(nullptr, "material", "../wood").empty());
  // Joined to samples/material as it stands, ../wood would lead to samples/wood, the folder looked
  // for here.
  EXPECT_FALSE(std::filesystem::exists(folder / "samples/wood"));
}

}  // namespace
