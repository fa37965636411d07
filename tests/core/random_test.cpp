/*
 * Checks the random number generator as an object and through EngineSRand and EngineRand, which
 * give the same values for the same seed. The free functions keep their state per thread, so a
 * thread seeds its own sequence before drawing from it.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <thread>

TEST(EngineRandom, SeedOneGivesTheKnownSequence) {
  EngineRandom generator(1);
  EXPECT_EQ(generator.Next(), 41);
  EXPECT_EQ(generator.Next(), 18467);
  EXPECT_EQ(generator.Next(), 6334);

  EngineSRand(1);
  EXPECT_EQ(EngineRand(), 41);
  EXPECT_EQ(EngineRand(), 18467);
  EXPECT_EQ(EngineRand(), 6334);
}

TEST(EngineRandom, ReseedingRepeatsAndValuesStayInRange) {
  EngineRandom generator(12345);
  int first[100];
  for (int& v : first) {
    v = generator.Next();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, kEngineRandMax);
  }
  generator.Seed(12345);
  for (int v : first) EXPECT_EQ(generator.Next(), v);
}

TEST(EngineRandom, EachThreadHasItsOwnSequence) {
  EngineSRand(1);
  EXPECT_EQ(EngineRand(), 41);
  int otherThreadFirst = -1;
  std::thread worker([&otherThreadFirst] {
    EngineSRand(1);
    otherThreadFirst = EngineRand();
    // With a shared state these extra draws would move the main thread past its second value.
    for (int i = 0; i < 10; ++i) EngineRand();
  });
  worker.join();
  EXPECT_EQ(otherThreadFirst, 41);
  EXPECT_EQ(EngineRand(), 18467);  // untouched by the worker
}
