// The file-filter registry: classes are found by extension while they are
// registered, and a context kept to the end of the process (as the fuzz
// targets keep theirs) frees its filter classes at exit, after the
// registry's first use, without touching freed memory.
#include "engine/script/system/file_filters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/script/script_context.h"
#include "tests/support/script_host.h"

namespace {

class PictureFilterClass : public FileFilterClass {
 public:
  using FileFilterClass::FileFilterClass;
  std::vector<std::string> SupportedFileTypes() override { return {"pic,Pictures of the test"}; }
};

// Registers a filter class in the current context; whether it is found.
bool RegisterPictureFilter() {
  InitializeFileFilterClasses();
  auto* cls = new PictureFilterClass("PictureFilter", g_scriptContext->GetObjectClass("FileFilter"));
  RegisterFileFilter(cls);
  return GetFileFilterClass("PIC") == cls && !GetFileFilterClass("txt");
}

TEST(FileFilterRegistry, ARegisteredClassIsFoundUntilItsContextGoes) {
  {
    testing_support::ScriptHost host;
    EXPECT_TRUE(RegisterPictureFilter());
  }
  EXPECT_EQ(GetFileFilterClass("pic"), nullptr);
}

TEST(FileFilterRegistryDeathTest, AContextFreedAtExitLeavesTheRegistryCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static testing_support::ScriptHost host;
        std::exit(RegisterPictureFilter() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
