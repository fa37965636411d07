// Mixing 64 looping 3D sounds for 10 seconds through the loopback device:
// as the engine plays them, each sound in a listener context of its own on
// the shared device, beside the same 64 sources in one context. Both render
// 441000 stereo float frames in blocks of 1024. After the runs the line
// "<work>: engine / <anchor> ratio = <x>" (below 1: the engine is faster)
// compares their CPU times; with repetitions the medians.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/os/audio_device.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSounds = 64;
constexpr int kSeconds = 10;
constexpr int kBlock = 1024;

// One second of a sine of `hertz`, mono 16-bit.
std::vector<uint8_t> Tone(double hertz) {
  std::vector<uint8_t> bytes(size_t(kRate) * 2);
  for (int i = 0; i < kRate; ++i) {
    const auto value = int16_t(std::lround(8000.0 * std::sin(2 * M_PI * hertz * i / kRate)));
    std::memcpy(&bytes[size_t(i) * 2], &value, 2);
  }
  return bytes;
}

// The place of sound i: around the listener, 1 to 8 units away.
os::AudioVector Place(int i) {
  const double angle = 2 * M_PI * i / kSounds;
  const double distance = 1 + (i % 8);
  return {float(distance * std::sin(angle)), float(i % 3), float(-distance * std::cos(angle))};
}

std::unique_ptr<os::AudioSource> LoopingSource(os::AudioContext& context, int i) {
  auto source = os::AudioSource::Create(context);
  if (!source || !source->Load({1, 16, kRate}, Tone(220 + 10 * i))) return nullptr;
  source->SetDistances(1, 10);
  source->SetPosition(Place(i));
  source->Play(true);
  return source;
}

void RenderSeconds(benchmark::State& state) {
  std::vector<float> block(size_t(kBlock) * 2);
  for (auto _ : state) {
    for (int done = 0; done < kRate * kSeconds; done += kBlock) os::AudioDevice::RenderLoopback(block);
    benchmark::DoNotOptimize(block.data());
  }
}

void ContextPerSound(benchmark::State& state) {
  if (!os::AudioDevice::UseLoopback(kRate)) return state.SkipWithError("no loopback device");
  {
    std::vector<std::unique_ptr<os::AudioContext>> contexts;
    std::vector<std::unique_ptr<os::AudioSource>> sources;
    for (int i = 0; i < kSounds; ++i) {
      contexts.push_back(os::AudioContext::Create());
      sources.push_back(LoopingSource(*contexts.back(), i));
    }
    RenderSeconds(state);
    sources.clear();
  }
  os::AudioDevice::Close();
}

void OneContext(benchmark::State& state) {
  if (!os::AudioDevice::UseLoopback(kRate)) return state.SkipWithError("no loopback device");
  {
    std::unique_ptr<os::AudioContext> context = os::AudioContext::Create();
    std::vector<std::unique_ptr<os::AudioSource>> sources;
    for (int i = 0; i < kSounds; ++i) sources.push_back(LoopingSource(*context, i));
    RenderSeconds(state);
    sources.clear();
  }
  os::AudioDevice::Close();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Mix/engine_context_per_sound", ContextPerSound)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Mix/one_context", OneContext)->Unit(benchmark::kMillisecond);
  bench::ComparisonReporter reporter(
      {{"mix 64 looping 3D sounds for 10 s", "Mix/engine_context_per_sound", "Mix/one_context",
        "one OpenAL context"}});
  return bench::RunBenchmarks(argc, argv, reporter);
}
