// The engine's pseudo-random generator. It reproduces the sequence of the
// C library generator the engine was first built on (integers 0 to 32767), so
// that seeded scripts, particles and distributions behave the same on every
// platform. Never use std::rand in the engine.
#pragma once

#include <cstdint>

constexpr int kEngineRandMax = 0x7FFF;

// A seedable generator, for code that wants its own sequence.
class EngineRandom {
 public:
  explicit EngineRandom(uint32_t seed = 1) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  // The next value, 0 to kEngineRandMax.
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return int((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_;
};

// The shared generator of the calling thread (seed 1 until seeded), the one
// that distributions and the random built-ins draw from.
int EngineRand();
void EngineSRand(uint32_t seed);
