// Replays every input of the compiler fuzzer's corpus through the fuzz
// entry, in each of its modes, with every class of the engine and one
// context for all inputs as the fuzzer has them: under the sanitizers, any
// crash, leak or endless compile fails the test.
#include <gtest/gtest.h>

#include "engine/modules/engine_modules.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_tuple.h"
#include "fuzz/compile_fuzz_entry.h"
#include "tests/modules/fuzz_corpus_replay.h"

namespace {

TEST(CompileFuzzCorpus, EveryInputCompilesInEveryMode) {
  RegisterEngineModules();
  compile_fuzz::CompileHost host;
  testing_support::ReplayFuzzCorpus(
      "fuzz_compile", 1, compile_fuzz::kModes, [](uint8_t, int mode) { return uint8_t(mode); },
      [&](const uint8_t* data, size_t size) { return compile_fuzz::RunCompileFuzzInput(host, data, size); });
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
