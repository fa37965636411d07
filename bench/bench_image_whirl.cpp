// The whirl filter beside ImageMagick's swirl: a 4096 × 4096 picture
// turned by 360 degrees at its rim, one pass each (the engine's pass
// includes lending the picture: the working copy it writes into; MagickCore
// makes a new image, on one thread). Prints
// "whirl: engine / imagemagick ratio = <x>" (below 1: the engine is faster).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/magick_bench.h"
#include "engine/platform/image/modifiers/image_whirl.h"


namespace {

constexpr int kSide = 4096;
constexpr size_t kPixels = size_t(kSide) * kSide;

// Stripes and a gradient, so that the turned picture is not uniform.
const std::vector<RGBA>& Picture() {
  static const std::vector<RGBA> pixels = [] {
    std::vector<RGBA> out(kPixels);
    for (size_t i = 0; i < kPixels; ++i) {
      const size_t x = i % kSide, y = i / kSide;
      out[i] = RGBA{uint8_t(x), uint8_t(y), uint8_t((x / 64 + y / 64) % 2 ? 255 : 0), 255};
    }
    return out;
  }();
  return pixels;
}

void WhirlEngine(benchmark::State& state) {
  const std::vector<RGBA>& picture = Picture();
  auto* whirl = new ImageWhirl(0, nullptr, nullptr);
  whirl->amount = 360;
  for (auto _ : state) {
    ModifierLoan loan(*whirl, picture.data(), kSide, kSide);
    loan.Modify();
    PixelBlock result = loan.TakeResult();
    benchmark::DoNotOptimize(result.get());
  }
  TreeNode::Free(whirl);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

void WhirlImageMagick(benchmark::State& state) {
  ExceptionInfo* error = AcquireExceptionInfo();
  const bench::MagickImagePtr image(ConstituteImage(kSide, kSide, "RGBA", CharPixel, Picture().data(), error));
  for (auto _ : state) {
    const bench::MagickImagePtr swirled(image ? SwirlImage(image.get(), 360, error) : nullptr);
    if (!swirled) {
      state.SkipWithError("ImageMagick could not swirl the image");
      break;
    }
  }
  DestroyExceptionInfo(error);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBesideImageMagick(argc, argv, "whirl", "Whirl", WhirlEngine, WhirlImageMagick);
}
