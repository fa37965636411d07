// The emboss filter beside ImageMagick's: a 4096 × 4096 RGBA picture of
// soft gradients and hard-edged blocks embossed by ImageEmboss (height 2,
// 45 degrees, one pass over the whole picture as an image object lends it)
// and by MagickCore's EmbossImage (radius 1, sigma 0.5: its smallest 3 × 3
// kernel, one thread). The pictures are made outside the timed part on both
// sides. After the runs one line prints
// "emboss: engine / imagemagick ratio = <x>" (below 1: the engine is faster).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/magick_bench.h"
#include "engine/platform/image/modifiers/image_emboss.h"


namespace {

constexpr int kSide = 4096;
constexpr size_t kPixels = size_t(kSide) * kSide;

const std::vector<RGBA>& Picture() {
  static const std::vector<RGBA> picture = [] {
    std::vector<RGBA> out(kPixels);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const bool block = ((x >> 6) + (y >> 6)) % 3 == 0;
        out[size_t(y) * kSide + size_t(x)] =
            block ? RGBA{230, 40, 40, 255} : RGBA{uint8_t(x >> 4), uint8_t(y >> 4), uint8_t((x + y) >> 5), 255};
      }
    }
    return out;
  }();
  return picture;
}

void EmbossEngine(benchmark::State& state) {
  const std::vector<RGBA>& picture = Picture();
  ImageEmboss emboss(0, nullptr, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    ModifierLoan loan(emboss, picture.data(), kSide, kSide);
    state.ResumeTiming();
    loan.Modify();
    benchmark::DoNotOptimize(loan.TakeResult());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

void EmbossImageMagick(benchmark::State& state) {
  const std::vector<RGBA>& picture = Picture();
  ExceptionInfo* error = AcquireExceptionInfo();
  for (auto _ : state) {
    state.PauseTiming();
    bench::MagickImagePtr image(ConstituteImage(kSide, kSide, "RGBA", CharPixel, picture.data(), error));
    state.ResumeTiming();
    bench::MagickImagePtr embossed(image ? EmbossImage(image.get(), 1.0, 0.5, error) : nullptr);
    if (!embossed) {
      state.SkipWithError("ImageMagick could not emboss the picture");
      break;
    }
  }
  DestroyExceptionInfo(error);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBesideImageMagick(argc, argv, "emboss", "Emboss", EmbossEngine, EmbossImageMagick);
}
