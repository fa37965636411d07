// The blend modes Add, Overlay and ColorDodge of a 4096 x 4096 RGBA layer
// laid on a base picture through BlendPixel's row form, beside pixman's
// operators of the same names (layer alpha 255, so that pixman's
// separable formulas reduce to the plain modes).
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/pixels/blend_pixel.h"

namespace {

// Measures one opaque layer blended over one opaque base, once per mode on each side. Both sides
// start from copies of the same two generated pictures, made before the timed loop, and report
// their rate in pixels. The entry point registers an engine run and a pixman run per mode, then
// hands the name pairs to the reporter, so registration has to come before the run.
constexpr int kSide = 4096;
constexpr size_t kBytes = size_t(kSide) * kSide * 4;

// A base of gradients and a layer of other gradients, both opaque.
const std::vector<uint8_t>& Base() {
  // Built on the first call and kept; callers that write must take a copy.
  static const std::vector<uint8_t> base = [] {
    std::vector<uint8_t> p(kBytes);
    for (size_t i = 0; i < kBytes; i += 4) {
      const size_t x = (i / 4) % kSide, y = (i / 4) / kSide;
      // The casts keep the low eight bits, so the gradients repeat every 256 pixels: x = 300, y =
      // 10 gives 44, 10, 54.
      p[i] = uint8_t(x);
      p[i + 1] = uint8_t(y);
      p[i + 2] = uint8_t(x + y);
      p[i + 3] = 255;
    }
    return p;
  }();
  return base;
}

const std::vector<uint8_t>& Layer() {
  static const std::vector<uint8_t> layer = [] {
    std::vector<uint8_t> p(kBytes);
    for (size_t i = 0; i < kBytes; i += 4) {
      const size_t x = (i / 4) % kSide, y = (i / 4) / kSide;
      p[i] = uint8_t(y * 3);
      // For x = 300 the unsigned subtraction wraps, and its low byte is 211.
      p[i + 1] = uint8_t(255 - x);
      p[i + 2] = uint8_t(x ^ y);
      p[i + 3] = 255;
    }
    return p;
  }();
  return layer;
}

void Engine(benchmark::State& state, unsigned short mode) {
  // A private copy, because the blend writes in place: each iteration after the first lands on the
  // previous result, as it does on the pixman side.
  std::vector<uint8_t> base = Base();
  const std::vector<uint8_t>& layer = Layer();
  const size_t rowBytes = size_t(kSide) * 4;
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y) {
      uint8_t* row = base.data() + size_t(y) * rowBytes;
      BlendPixelRow(row, row, layer.data() + size_t(y) * rowBytes, kSide, 4, 1.0f, mode);
    }
    benchmark::DoNotOptimize(base.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void Pixman(benchmark::State& state, pixman_op_t op) {
  std::vector<uint8_t> base = Base();
  // Copied because pixman takes a non-const pointer to the pixels.
  std::vector<uint8_t> layer = Layer();
  // On a little-endian machine this format reads the bytes in memory as R, G, B, A. The image
  // borrows the vector's memory, so the vector must outlive it.
  pixman_image_t* dest = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide,
                                                  reinterpret_cast<uint32_t*>(base.data()), kSide * 4);
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_a8b8g8r8, kSide, kSide,
                                                    reinterpret_cast<uint32_t*>(layer.data()), kSide * 4);
  for (auto _ : state) {
    pixman_image_composite32(op, source, nullptr, dest, 0, 0, 0, 0, 0, 0, kSide, kSide);
    benchmark::DoNotOptimize(base.data());
  }
  pixman_image_unref(source);
  pixman_image_unref(dest);
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

}  // namespace

int main(int argc, char** argv) {
  struct Mode {
    const char* name;
    unsigned short engine;
    pixman_op_t pixman;
  };
  const Mode modes[] = {{"Add", kBlendAdd, PIXMAN_OP_ADD},
                        {"Overlay", kBlendOverlay, PIXMAN_OP_OVERLAY},
                        {"ColorDodge", kBlendColorDodge, PIXMAN_OP_COLOR_DODGE}};
  std::vector<bench::Comparison> comparisons;
  for (const Mode& mode : modes) {
    // The same strings register the runs and fill the comparison, so the names agree: "Add" gives
    // "BlendAdd/engine" and "BlendAdd/pixman".
    const std::string engine = std::string("Blend") + mode.name + "/engine";
    const std::string pixman = std::string("Blend") + mode.name + "/pixman";
    benchmark::RegisterBenchmark(engine.c_str(), Engine, mode.engine)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(pixman.c_str(), Pixman, mode.pixman)->Unit(benchmark::kMillisecond);
    comparisons.push_back({std::string("Blend ") + mode.name + " 4096x4096", engine, pixman});
  }
  bench::ComparisonReporter reporter(comparisons, "pixman");
  return bench::RunBenchmarks(argc, argv, reporter);
}
