// Replays every archive of the package fuzzer's corpus through
// the fuzz entry (which aborts when anything lands outside the extraction
// folder): under the sanitizers, any crash, leak or endless read fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "fuzz/package_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(PackageFuzzCorpus, EveryArchiveIsExtractedInsideItsFolder) {
  AppContext context;
  TempFolder work;
  const std::vector<std::filesystem::path> inputs = FuzzCorpusInputs("fuzz_package");
  ASSERT_GE(inputs.size(), 10u);
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const std::string bytes = ReadFuzzCorpusInput(input);
    EXPECT_EQ(
        package_fuzz::RunPackageFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), work.Path()),
        0);
    // Odd and even sizes take the two ways of counting progress.
    EXPECT_EQ(package_fuzz::RunPackageFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 1,
                                                work.Path()),
              0);
  }
}

}  // namespace
