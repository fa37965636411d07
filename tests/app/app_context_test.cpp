/*
 * Checks what a context holds once constructed, what its destruction takes down, and the small
 * services beside it: class numbers, paths, quitting and preload notices. Constructing an
 * AppContext installs it behind the global pointers, so free functions such as QuitApp and
 * CurrentDrawGC act on it without being handed one. The tests therefore build a context on the
 * stack and read results back from its fields, except the random seed test, which needs no
 * context.
 */
#include "engine/app/app_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app_model.h"
#include "engine/app/kernel_classes.h"
#include "engine/platform/draw/device_fonts.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/script/content/content_store.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The second context is built while the first still lives, and QuitApp(5) must reach that newer
// one. Both calls raise the quit flag, but an exit code is posted only in the first: a fresh
// context runs in mode 1, while mode 4 leaves the code unset.
TEST(AppContext, QuitAppPostsUnlessHosted) {
  AppContext context;
  QuitApp(3);
  EXPECT_EQ(context.postedQuitCode, 3);
  EXPECT_TRUE(context.StateFlags & kStateQuit);
  AppContext hosted;
  hosted.appMode = 4;
  QuitApp(5);
  EXPECT_FALSE(hosted.postedQuitCode.has_value());
  EXPECT_TRUE(hosted.StateFlags & kStateQuit);
}

TEST(AppContext, EachLayerReachesTheSameContext) {
  AppContext context;
  EXPECT_EQ(g_appContext, &context);
  EXPECT_EQ(g_scriptContext, &context);
  EXPECT_EQ(g_coreContext, &context);
}

TEST(AppContext, AFullNameTableTellsTheUserAndQuits) {
  AppContext context;
  testing::internal::CaptureStderr();
  EXPECT_EQ(context.NameTable->IDEnter("key", nullptr, 0), 0);
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("Exception Reporting"), std::string::npos);
  EXPECT_NE(shown.find("Too many objects. System hash table full"), std::string::npos);
  EXPECT_TRUE(context.StateFlags & kStateQuit);
  // Running out of room raises the flag but posts no exit code, unlike QuitApp(3) on a fresh
  // context.
  EXPECT_FALSE(context.postedQuitCode.has_value());
}

// The inner block ends the context's life before the last two checks, which look at the globals
// after destruction.
TEST(AppContext, AFreshContextIsStartingUpInModeOneWithItsDrawingAnswers) {
  {
    AppContext context;
    EXPECT_EQ(context.StateFlags & 0x1u, 0x1u);
    EXPECT_EQ(context.appMode, 1);
    EXPECT_EQ(&CurrentDrawGC(), context.drawGC.get());
    EXPECT_EQ(GetDeviceFonts(), context.deviceFonts.get());
  }
  EXPECT_EQ(g_currentDrawGC, nullptr) << "the graphics context is uninstalled with the context";
  EXPECT_EQ(GetDeviceFonts(), nullptr);
}

TEST(AppContext, TheConstructorRegistersTheClassesAndFreedNumbersComeBack) {
  AppContext context;
  // The registrations ran with the context in place: the kernel types are
  // there, and the engine's classes hold the first fresh numbers from 64.
  ASSERT_NE(KernelType(kKernelAny), nullptr);
  EXPECT_STREQ(context.GetObjectType(5000)->Name(), "Any");
  EXPECT_NE(context.ClassTableEntry(64), nullptr);
  // An unknown class name answers the void kernel type, not null, so callers cannot detect a miss
  // with a null test.
  EXPECT_EQ(context.GetObjectClass("NoSuchClass"), KernelType(kKernelVoid));
  ObjClass* type = new ObjClass("Fresh");
  const unsigned long id = type->ClassID();
  EXPECT_GT(id, 64u);
  // DeleteType gives back the number but leaves the object alive, which is why the same pointer
  // can be added again and must receive the same id. The test still owns the object and takes it
  // out before freeing it.
  context.DeleteType(id);
  EXPECT_EQ(context.AddType(type), id);
  type->Remove();
  TreeNode::Free(type);
}

TEST(AppContext, TheAppPathIsTheFolderAndTheNameUpToItsFirstDot) {
  AppContext context;
  // The name stops at the first dot, not the last: demo.old.yobj gives demo, not demo.old.
  context.SetAppPathAndName("/apps/demo.old.yobj");
  EXPECT_EQ(context.workingPath, "/apps");
  EXPECT_EQ(context.appName, "demo");
  context.SetAppPathAndName("show.yexe");
  EXPECT_EQ(context.workingPath, std::filesystem::current_path().string());
  EXPECT_EQ(context.appName, "show");
  // A relative folder is taken whole, against the current folder.
  context.SetAppPathAndName("apps/../album/main.yobj");
  EXPECT_EQ(context.workingPath, (std::filesystem::current_path() / "album").string());
  EXPECT_EQ(context.appName, "main");
  context.ClearAppPathAndName();
  EXPECT_EQ(context.workingPath, "");
  EXPECT_EQ(context.appName, "");
}

TEST(AppContext, TheRandomSeedFollowsTheLastDigitOfTheTime) {
  struct Case {
    uint32_t time;
    uint32_t seed;
  };
  // The times end in different digits because that digit selects the calculation. In the last row
  // the division is whole: 1700000001 / 363 is 4683195, so the seed is 4683196.
  const Case cases[] = {
      {1000000005u, 25845u},
      {1700000009u, 535229099u},  // wraps at 32 bits
      {1700000000u, 0u},          // h mod 1000 is 0
      {1700000001u, 1700000001u / 363 + 1},
  };
  for (const Case& c : cases) EXPECT_EQ(RandomSeedFromTime(c.time), c.seed) << c.time;
}

TEST(AppContext, TheScalarUnitIsTheApplicationObjectsOrPixels) {
  AppContext context;
  EXPECT_EQ(context.GetGeoScalarUnit(), 2);
  auto* model = new AppModel("WYM");
  model->scalarUnit = 4;
  context.appModel = model;
  EXPECT_EQ(context.GetGeoScalarUnit(), 4);
}

TEST(AppContext, AFinishedPreloadMessageIsNeverTakenAtItsWord) {
  AppContext context;
  // A worker freed after it posted: the pointer is not followed.
  std::vector<char> gone(64, 0);
  context.PreloadFinish(reinterpret_cast<ThreadPreload*>(gone.data()));
  EXPECT_EQ(context.Content().ProcessFinishedPreloads(), 0);
}

}  // namespace
