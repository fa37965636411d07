#include "engine/app/file_icon_cache.h"

#include <gtest/gtest.h>

#include "engine/app/app_context.h"

namespace {

std::unique_ptr<os::Surface> SmallIcon() { return os::Surface::Create(16, 16); }

TEST(FileIconCache, ExtensionsShareTheIconOfTheirProgram) {
  AppContext context;
  FileIconCache& cache = context.fileIconCache;
  bool isProgram = true;
  EXPECT_EQ(cache.FindFileIcon("/docs/a.txt", "txt", isProgram), nullptr);
  EXPECT_FALSE(isProgram);
  FileIconEntry* editor = cache.RegiterFileIcon("/usr/bin/editor", "txt", SmallIcon());
  ASSERT_NE(editor->Icon(), nullptr);
  FileIconEntry* text = cache.FindFileIcon("/docs/b.txt", "txt", isProgram);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Owner(), editor);
  EXPECT_EQ(text->Icon(), editor->Icon()) << "two text files share one icon";
  // The same program keeps its first icon; another program gets its own.
  EXPECT_EQ(cache.RegiterFileIcon("/usr/bin/editor", "log", SmallIcon()), editor);
  EXPECT_EQ(cache.FindFileIcon("x.log", "log", isProgram)->Icon(), editor->Icon());
  FileIconEntry* viewer = cache.RegiterFileIcon("/usr/bin/viewer", "png", SmallIcon());
  EXPECT_NE(viewer, editor);
  EXPECT_NE(viewer->Icon(), editor->Icon());
}

TEST(FileIconCache, ProgramsAreCachedByPathAndFilesWithoutIconOnce) {
  AppContext context;
  bool isProgram = false;
  EXPECT_EQ(context.GetFileIcon("/games/run.EXE", isProgram), nullptr);
  EXPECT_TRUE(isProgram);
  FileIconEntry* program = context.fileIconCache.FindFileIcon("/games/run.EXE", "exe", isProgram);
  ASSERT_NE(program, nullptr);
  EXPECT_STREQ(program->Name(), "/games/run.EXE");
  EXPECT_EQ(context.GetFileIcon("/docs/a.Doc", isProgram), nullptr);
  EXPECT_FALSE(isProgram);
  ASSERT_NE(context.fileIconCache.FindFileIcon("/docs/b.doc", "doc", isProgram), nullptr) << "known to have no icon";
  EXPECT_EQ(context.GetFileIcon("no_extension", isProgram), nullptr);
  EXPECT_EQ(context.GetFileIcon(nullptr, isProgram), nullptr);
}

}  // namespace
