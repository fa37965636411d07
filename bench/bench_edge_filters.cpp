// The Sobel edge filter (ImageStandardEdge with the Sobel operator) on a
// 4096 x 4096 picture beside ImageMagick's Sobel convolution (MagickCore's
// MorphologyImage with the "Sobel" kernel, one thread). Each side times its
// filter pass alone: the engine's pass over a lent picture, ImageMagick's
// convolution into a new image. After the runs one line prints
// "sobel: engine / imagemagick ratio = <x>" (below 1: the engine is faster).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/magick_bench.h"
#include "engine/platform/image/modifiers/edge_modifier.h"


namespace {

constexpr int kSide = 4096;
constexpr size_t kPixels = size_t(kSide) * kSide;

// Soft gradients crossed by hard-edged bands, so that both flat runs and
// edges occur.
const std::vector<RGBA>& Picture() {
  static const std::vector<RGBA> pixels = [] {
    std::vector<RGBA> out(kPixels);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const bool band = ((x / 37) + (y / 53)) % 3 == 0;
        out[size_t(y) * kSide + size_t(x)] =
            RGBA{uint8_t(band ? 230 : x / 16), uint8_t(band ? 20 : y / 16), uint8_t((x + y) / 32), 255};
      }
    return out;
  }();
  return pixels;
}

void SobelEngine(benchmark::State& state) {
  const std::vector<RGBA>& pixels = Picture();
  auto* filter = new ImageStandardEdge(0, nullptr, nullptr);
  filter->edgeOp = kEdgeSobel;
  for (auto _ : state) {
    state.PauseTiming();
    ModifierLoan loan(*filter, pixels.data(), kSide, kSide);
    state.ResumeTiming();
    loan.Modify();
    benchmark::DoNotOptimize(loan.TakeResult());
  }
  TreeNode::Free(filter);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

void SobelImageMagick(benchmark::State& state) {
  ExceptionInfo* error = AcquireExceptionInfo();
  bench::MagickImagePtr image(ConstituteImage(kSide, kSide, "RGBA", CharPixel, Picture().data(), error));
  KernelInfo* kernel = AcquireKernelInfo("Sobel");
  if (!image || !kernel) state.SkipWithError("ImageMagick could not make the picture or the kernel");
  for (auto _ : state) {
    if (!image || !kernel) break;
    bench::MagickImagePtr edges(MorphologyImage(image.get(), ConvolveMorphology, 1, kernel, error));
    if (!edges) {
      state.SkipWithError("ImageMagick could not convolve the picture");
      break;
    }
  }
  if (kernel) DestroyKernelInfo(kernel);
  DestroyExceptionInfo(error);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kPixels));
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunBesideImageMagick(argc, argv, "sobel", "Sobel", SobelEngine, SobelImageMagick);
}
