#include "engine/app/app_context.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
  EXPECT_FALSE(context.postedQuitCode.has_value());
}

}  // namespace
