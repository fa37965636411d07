#include "engine/core/core_context.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

namespace {

struct CountingOwner : NameTableOwner {
  void NameTableFull() override { ++reports; }
  int reports = 0;
};

TEST(CoreContext, AFullTableAnswersZeroAndTellsItsOwner) {
  CountingOwner owner;
  VNameTable table(7, &owner);
  EXPECT_EQ(table.IDEnter("key", nullptr, 0), 0);
  EXPECT_EQ(table.IDEnter("key", nullptr, -3), 0);
  EXPECT_EQ(owner.reports, 2);
  VNameTable ownerless(7);
  EXPECT_EQ(ownerless.IDEnter("key", nullptr, 0), 0);
}

TEST(CoreContext, ItsTableAsksToQuitWhenFull) {
  CoreContext context(7);
  EXPECT_EQ(g_coreContext, &context);
  EXPECT_FALSE(context.StateFlags & kStateQuit);
  EXPECT_EQ(context.NameTable->IDEnter("key", nullptr, 0), 0);
  EXPECT_TRUE(context.StateFlags & kStateQuit);
}

TEST(CoreContext, TheGlobalPointerGoesWithTheContext) {
  {
    CoreContext context;
    EXPECT_EQ(g_coreContext, &context);
    EXPECT_EQ(context.GetGlobalNameTable(), context.NameTable);
  }
  EXPECT_EQ(g_coreContext, nullptr);
}

TEST(CoreContext, EachThreadHasItsOwnTextBuffer) {
  char* mine = SharedTextBuffer();
  std::snprintf(mine, kTextBufferSize, "main");
  char* theirs = nullptr;
  std::string seen;
  std::thread worker([&] {
    theirs = SharedTextBuffer();
    std::snprintf(theirs, kTextBufferSize, "worker");
    seen = SharedTextBuffer();
  });
  worker.join();
  EXPECT_NE(mine, theirs);
  EXPECT_STREQ(mine, "main");
  EXPECT_EQ(seen, "worker");
}

}  // namespace
