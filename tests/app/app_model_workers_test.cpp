// The main loop's side of the workers: the wake-ups they post, and the
// player's start on a package file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/os/display.h"
#include "engine/platform/win_constants.h"
#include "engine/script/content/content_store.h"
#include "tests/app/app_fixture.h"
#include "tests/support/zip_writer.h"

namespace {

using namespace testing_support;

using AppModelWorkers = AppTest;

// The three wake-ups are posted before the loop is read, so the test needs no worker thread. The
// expected list fixes their order as well: they come out in the order they went in.
TEST_F(AppModelWorkers, EndedWorkersWakeTheLoopWithTheirMessages) {
  app->AppInitialize(nullptr);
  app->OpenDisplay();
  // The checks below dereference the display's loop, so the test stops here when no display was
  // opened.
  ASSERT_NE(context.display, nullptr);
  context.Content().announceAbandoned();
  context.Content().announceFinished();
  EXPECT_TRUE(context.PostMainMessage(kMsgPackageDownloaded, 1, 0));
  for (uint32_t expected : {uint32_t(kWmUser + 107), uint32_t(kMsgPreloadFinished), uint32_t(kMsgPackageDownloaded)}) {
    os::Event event;
    ASSERT_TRUE(context.display->Loop().Next(event, 1000));
    EXPECT_EQ(event.kind, os::EventKind::kUser);
    EXPECT_EQ(event.message, expected);
  }
}

TEST_F(AppModelWorkers, APackageIsUnpackedInsteadOfLoadedAndThePlayerQuits) {
  const std::string package = folder / "content.ypkg";
  ASSERT_TRUE(WriteTestZip(package, {{"a.txt", "a"}}, "ypkgX"));
  app->AppInitialize(package.c_str());
  app->OpenDisplay();
  // A false result alone does not tell an unpacked package from another early return. The quit
  // state, the failure flag and the absent window are therefore checked along with it.
  EXPECT_FALSE(app->LoadApplication(package.c_str(), 4));
  EXPECT_TRUE(Quitting());
  EXPECT_TRUE(app->loadFailed);
  EXPECT_EQ(app->Window(), nullptr);
}

}  // namespace
