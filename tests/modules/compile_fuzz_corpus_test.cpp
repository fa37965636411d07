// Replays every input of the compiler fuzzer's corpus through the fuzz
// entry, in each of its modes, with every class of the engine and one
// context for all inputs as the fuzzer has them: under the sanitizers, any
// crash, leak or endless compile fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/modules/engine_modules.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_tuple.h"
#include "fuzz/compile_fuzz_entry.h"
#include "tests/support/fuzz_corpus.h"

namespace {

TEST(CompileFuzzCorpus, EveryInputCompilesInEveryMode) {
  const std::vector<std::filesystem::path> inputs = FuzzCorpusInputs("fuzz_compile");
  ASSERT_GE(inputs.size(), 10u);
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::string bytes = ReadFuzzCorpusInput(input);
    ASSERT_FALSE(bytes.empty());
    for (uint8_t mode = 0; mode < compile_fuzz::kModes; ++mode) {
      bytes[0] = char(mode);
      EXPECT_EQ(compile_fuzz::RunCompileFuzzInput(host, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                0);
    }
  }
}

// A tree's children go last first, so a type declared in a nested object of
// a later child goes before a value of that type held by an earlier child:
// clearing the root asks nothing of the freed type (a use-after-free under
// the sanitizers otherwise).
TEST(CompileFuzzHost, AValueGoesBeforeATypeDeclaredLaterInItsTree) {
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  const unsigned long object = KernelType(kKernelObject)->ClassID();
  auto* holder = new NamedObject(object, "holder", host.Root());
  auto* declarer = new NamedObject(object, "declarer", host.Root());
  auto* nested = new NamedObject(object, "nested", declarer);
  auto* pair = new TypeTuple("Pair", nested);
  pair->AddElement("label", KernelType(kKernelString), nullptr);
  pair->Initialize();
  TaggedValue value(pair, ZeroValue());
  auto* held = new ObjectValue("held", holder, value);
  ASSERT_EQ(held->GetFaceType(), pair);
  host.Clear();
  EXPECT_EQ(host.Root()->firstChild, nullptr);
}

}  // namespace
