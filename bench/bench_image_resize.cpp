// Resizing pictures beside their anchors: the filtered resampler on 24-bit
// pictures (4096² to 1024² and 512² to 2048²; the shrink also on 32-bit
// pictures) beside pixman's
// PIXMAN_FILTER_GOOD scaling of the same pictures (in x8r8g8b8, pixman's
// fastest form, and in r8g8b8, the same 24-bit bytes), and the fitting of a
// 1920 x 1080 picture to its power-of-two texture size beside gluScaleImage.
// PIXMAN_FILTER_GOOD is pixman's bilinear filter: two by two source pixels
// a target pixel, so that shrinking by 4 it reads only two of every four
// rows and columns, where the engine's resampler averages all sixteen
// (and grows by the four by four Catmull-Rom cubic). The same filters in
// pixman, its separable convolutions with edges padded as the engine pads
// them (box reconstruction and box sampling at the scale, which is area
// averaging; its cubic kernel with point sampling, a cubic of other
// weights than Catmull-Rom's), are the like for like anchors of the
// 32-bit lines; before the runs one line per anchor prints its largest
// channel difference from the engine's pixels.
// Both sides write into buffers made before the runs. After the runs one
// line per comparison prints "<work>: engine / <anchor> ratio = <x>" (below
// 1: the engine is faster), from CPU times; with repetitions the medians.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/os/gl_context.h"
#include "engine/os/surface.h"
#include "engine/pixels/image_resize.h"

namespace {

// A w x h picture of n-byte pixels with rows padded to 4 bytes, filled
// with a smooth pattern and some noise.
std::vector<uint8_t> Picture(int w, int h, int n) {
  const size_t stride = (size_t(w) * n + 3) / 4 * 4;
  std::vector<uint8_t> p(stride * size_t(h));
  uint32_t noise = 12345;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      noise = noise * 1103515245u + 12345u;
      uint8_t* q = &p[stride * size_t(y) + size_t(x) * n];
      q[0] = uint8_t(x * 255 / w);
      q[1] = uint8_t(y * 255 / h);
      q[2] = uint8_t(noise >> 24);
      if (n == 4) q[3] = 255;
    }
  }
  return p;
}

void EngineResample(benchmark::State& state, int from, int to, int n) {
  const std::vector<uint8_t> source = Picture(from, from, n);
  const PixelLayout layout{from, from, n, true};
  std::vector<uint8_t> out(size_t(PixelLayout{to, to, n, true}.Bytes()));
  for (auto _ : state) {
    ResizePixelsInto(source, layout, to, to, ResizeFilter::kResample, out);
    benchmark::DoNotOptimize(out.data());
  }
}

// How pixman filters a picture: GOOD, or a separable convolution of a
// reconstruction and a sampling kernel with edges padded.
struct PixmanFilter {
  bool convolution = false;
  pixman_kernel_t reconstruct = PIXMAN_KERNEL_BOX;
  pixman_kernel_t sample = PIXMAN_KERNEL_BOX;
};
constexpr PixmanFilter kPixmanGood{};
constexpr PixmanFilter kPixmanArea{true, PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX};
constexpr PixmanFilter kPixmanCubic{true, PIXMAN_KERNEL_CUBIC, PIXMAN_KERNEL_IMPULSE};

// A source picture and a target buffer wrapped as pixman images, the
// source scaled and filtered to the target's size.
class PixmanScaling {
 public:
  PixmanScaling(int from, int to, pixman_format_code_t format, const PixmanFilter& filter)
      : to_(to), source_(Picture(from, from, Bytes(format))), out_(Stride(to, format) * size_t(to)) {
    src_ = pixman_image_create_bits(format, from, from, reinterpret_cast<uint32_t*>(source_.data()),
                                    int(Stride(from, format)));
    dst_ = pixman_image_create_bits(format, to, to, reinterpret_cast<uint32_t*>(out_.data()), int(Stride(to, format)));
    const pixman_fixed_t scale = pixman_double_to_fixed(double(from) / to);
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, scale, scale);
    pixman_image_set_transform(src_, &transform);
    if (!filter.convolution) {
      pixman_image_set_filter(src_, PIXMAN_FILTER_GOOD, nullptr, 0);
      return;
    }
    int count = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &count, scale, scale, filter.reconstruct, filter.reconstruct, filter.sample, filter.sample, 4, 4);
    pixman_image_set_filter(src_, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    free(params);
    pixman_image_set_repeat(src_, PIXMAN_REPEAT_PAD);
  }
  ~PixmanScaling() {
    pixman_image_unref(src_);
    pixman_image_unref(dst_);
  }
  PixmanScaling(const PixmanScaling&) = delete;
  PixmanScaling& operator=(const PixmanScaling&) = delete;

  void Run() { pixman_image_composite32(PIXMAN_OP_SRC, src_, nullptr, dst_, 0, 0, 0, 0, 0, 0, to_, to_); }
  const std::vector<uint8_t>& Out() const { return out_; }

 private:
  static int Bytes(pixman_format_code_t format) { return format == PIXMAN_r8g8b8 ? 3 : 4; }
  static size_t Stride(int width, pixman_format_code_t format) {
    return (size_t(width) * Bytes(format) + 3) / 4 * 4;
  }

  int to_;
  std::vector<uint8_t> source_;
  std::vector<uint8_t> out_;
  pixman_image_t* src_ = nullptr;
  pixman_image_t* dst_ = nullptr;
};

void Pixman(benchmark::State& state, int from, int to, pixman_format_code_t format, PixmanFilter filter) {
  PixmanScaling scaling(from, to, format, filter);
  for (auto _ : state) {
    scaling.Run();
    benchmark::DoNotOptimize(scaling.Out().data());
  }
}

void PixmanGood(benchmark::State& state, int from, int to, pixman_format_code_t format) {
  Pixman(state, from, to, format, kPixmanGood);
}

// The largest difference of the colour channels (the first three bytes of
// each pixel) between the engine's 32-bit pixels and pixman's.
void PrintAgreement(const char* work, int from, int to, const char* anchor, const PixmanFilter& filter) {
  const std::vector<uint8_t> source = Picture(from, from, 4);
  std::vector<uint8_t> engine(size_t(to) * to * 4);
  ResizePixelsInto(source, PixelLayout{from, from, 4, true}, to, to, ResizeFilter::kResample, engine);
  PixmanScaling scaling(from, to, PIXMAN_x8r8g8b8, filter);
  scaling.Run();
  int largest = 0;
  for (size_t k = 0; k < engine.size(); ++k)
    if (k % 4 != 3) largest = std::max(largest, std::abs(int(engine[k]) - int(scaling.Out()[k])));
  std::printf("%s: largest channel difference from %s %d\n", work, anchor, largest);
}

constexpr int kPhotoWidth = 1920;
constexpr int kPhotoHeight = 1080;

void EngineAdjust(benchmark::State& state, int mode) {
  const std::vector<uint8_t> source = Picture(kPhotoWidth, kPhotoHeight, 3);
  int w = 0, h = 0;
  TextureSides(kPhotoWidth, kPhotoHeight, mode, 2048, w, h);
  const PixelLayout layout{kPhotoWidth, kPhotoHeight, 3, true};
  std::vector<uint8_t> out(size_t(PixelLayout{w, h, 3, true}.Bytes()));
  const ResizeFilter filter = mode == 1 ? ResizeFilter::kSpan : ResizeFilter::kNearest;
  for (auto _ : state) {
    ResizePixelsInto(source, layout, w, h, filter, out);
    benchmark::DoNotOptimize(out.data());
  }
}

void GluScale(benchmark::State& state) {
  std::unique_ptr<os::Surface> surface = os::Surface::Create(16, 16);
  std::unique_ptr<os::GLContext> context = surface ? os::GLContext::CreateOffscreen(*surface) : nullptr;
  if (!context || !context->MakeCurrent()) {
    state.SkipWithError("no OpenGL context for gluScaleImage");
    return;
  }
  const std::vector<uint8_t> source = Picture(kPhotoWidth, kPhotoHeight, 3);
  std::vector<uint8_t> out(size_t(2048) * 1024 * 3);
  for (auto _ : state) {
    gluScaleImage(GL_RGB, kPhotoWidth, kPhotoHeight, GL_UNSIGNED_BYTE, source.data(), 2048, 1024, GL_UNSIGNED_BYTE,
                  out.data());
    benchmark::DoNotOptimize(out.data());
  }
  os::GLContext::ReleaseCurrent();
}

std::vector<bench::Comparison> Comparisons() {
  return {
    {"resize 4096x4096 to 1024x1024", "Shrink/engine", "Shrink/pixman_x8r8g8b8", "pixman GOOD x8r8g8b8"},
    {"resize 4096x4096 to 1024x1024", "Shrink/engine", "Shrink/pixman_r8g8b8", "pixman GOOD r8g8b8"},
    {"resize 4096x4096 to 1024x1024 (32-bit)", "Shrink/engine_32", "Shrink/pixman_x8r8g8b8",
     "pixman GOOD x8r8g8b8"},
    {"resize 4096x4096 to 1024x1024 (32-bit)", "Shrink/engine_32", "Shrink/pixman_area_x8r8g8b8",
     "pixman area averaging x8r8g8b8"},
    {"resize 512x512 to 2048x2048", "Grow/engine", "Grow/pixman_x8r8g8b8", "pixman GOOD x8r8g8b8"},
    {"resize 512x512 to 2048x2048", "Grow/engine", "Grow/pixman_r8g8b8", "pixman GOOD r8g8b8"},
    {"resize 512x512 to 2048x2048 (32-bit)", "Grow/engine_32", "Grow/pixman_cubic_x8r8g8b8",
     "pixman cubic x8r8g8b8"},
    {"adjust 1920x1080 to 2048x1024 (nearest)", "Adjust/engine_nearest", "Adjust/gluScaleImage", "gluScaleImage"},
    {"adjust 1920x1080 to 2048x1024 (span average)", "Adjust/engine_span", "Adjust/gluScaleImage",
     "gluScaleImage"},
  };
}

}  // namespace

int main(int argc, char** argv) {
  PrintAgreement("resize 4096x4096 to 1024x1024 (32-bit)", 4096, 1024, "pixman GOOD", kPixmanGood);
  PrintAgreement("resize 4096x4096 to 1024x1024 (32-bit)", 4096, 1024, "pixman area averaging", kPixmanArea);
  PrintAgreement("resize 512x512 to 2048x2048 (32-bit)", 512, 2048, "pixman GOOD", kPixmanGood);
  PrintAgreement("resize 512x512 to 2048x2048 (32-bit)", 512, 2048, "pixman cubic", kPixmanCubic);
  benchmark::RegisterBenchmark("Shrink/engine", EngineResample, 4096, 1024, 3);
  benchmark::RegisterBenchmark("Shrink/engine_32", EngineResample, 4096, 1024, 4);
  benchmark::RegisterBenchmark("Shrink/pixman_x8r8g8b8", PixmanGood, 4096, 1024, PIXMAN_x8r8g8b8);
  benchmark::RegisterBenchmark("Shrink/pixman_r8g8b8", PixmanGood, 4096, 1024, PIXMAN_r8g8b8);
  benchmark::RegisterBenchmark("Shrink/pixman_area_x8r8g8b8", Pixman, 4096, 1024, PIXMAN_x8r8g8b8, kPixmanArea);
  benchmark::RegisterBenchmark("Grow/engine", EngineResample, 512, 2048, 3);
  benchmark::RegisterBenchmark("Grow/engine_32", EngineResample, 512, 2048, 4);
  benchmark::RegisterBenchmark("Grow/pixman_x8r8g8b8", PixmanGood, 512, 2048, PIXMAN_x8r8g8b8);
  benchmark::RegisterBenchmark("Grow/pixman_r8g8b8", PixmanGood, 512, 2048, PIXMAN_r8g8b8);
  benchmark::RegisterBenchmark("Grow/pixman_cubic_x8r8g8b8", Pixman, 512, 2048, PIXMAN_x8r8g8b8, kPixmanCubic);
  benchmark::RegisterBenchmark("Adjust/engine_nearest", EngineAdjust, 0);
  benchmark::RegisterBenchmark("Adjust/engine_span", EngineAdjust, 1);
  benchmark::RegisterBenchmark("Adjust/gluScaleImage", GluScale);
  bench::ComparisonReporter reporter(Comparisons());
  return bench::RunBenchmarks(argc, argv, reporter);
}
