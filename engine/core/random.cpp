#include "engine/core/random.h"

namespace {
// One generator per thread: workers that draw random numbers never race with
// the main thread, and the main thread's sequence stays reproducible.
thread_local EngineRandom threadGenerator;
}  // namespace

int EngineRand() { return threadGenerator.Next(); }

void EngineSRand(uint32_t seed) { threadGenerator.Seed(seed); }
