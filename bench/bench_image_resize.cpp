// Resizing pictures beside their anchors: the filtered resampler on 24-bit
// pictures (4096² to 1024² and 512² to 2048²; the shrink also on 32-bit
// pictures) beside pixman's
// PIXMAN_FILTER_GOOD scaling of the same pictures (in x8r8g8b8, pixman's
// fastest form, and in r8g8b8, the same 24-bit bytes), and the fitting of a
// 1920 x 1080 picture to its power-of-two texture size beside gluScaleImage.
// Both sides write into buffers made before the runs. After the runs one
// line per comparison prints "<work>: engine / <anchor> ratio = <x>" (below
// 1: the engine is faster), from CPU times; with repetitions the medians.
#include <GL/gl.h>
#include <GL/glu.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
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

void PixmanGood(benchmark::State& state, int from, int to, pixman_format_code_t format) {
  const int n = format == PIXMAN_r8g8b8 ? 3 : 4;
  std::vector<uint8_t> source = Picture(from, from, n);
  std::vector<uint8_t> out((size_t(to) * n + 3) / 4 * 4 * size_t(to));
  pixman_image_t* src = pixman_image_create_bits(format, from, from, reinterpret_cast<uint32_t*>(source.data()),
                                                 int((size_t(from) * n + 3) / 4 * 4));
  pixman_image_t* dst = pixman_image_create_bits(format, to, to, reinterpret_cast<uint32_t*>(out.data()),
                                                 int((size_t(to) * n + 3) / 4 * 4));
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(from) / to),
                              pixman_double_to_fixed(double(from) / to));
  pixman_image_set_transform(src, &transform);
  pixman_image_set_filter(src, PIXMAN_FILTER_GOOD, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, to, to);
    benchmark::DoNotOptimize(out.data());
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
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
    {"resize 512x512 to 2048x2048", "Grow/engine", "Grow/pixman_x8r8g8b8", "pixman GOOD x8r8g8b8"},
    {"resize 512x512 to 2048x2048", "Grow/engine", "Grow/pixman_r8g8b8", "pixman GOOD r8g8b8"},
    {"adjust 1920x1080 to 2048x1024 (nearest)", "Adjust/engine_nearest", "Adjust/gluScaleImage", "gluScaleImage"},
    {"adjust 1920x1080 to 2048x1024 (span average)", "Adjust/engine_span", "Adjust/gluScaleImage",
     "gluScaleImage"},
  };
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("Shrink/engine", EngineResample, 4096, 1024, 3);
  benchmark::RegisterBenchmark("Shrink/engine_32", EngineResample, 4096, 1024, 4);
  benchmark::RegisterBenchmark("Shrink/pixman_x8r8g8b8", PixmanGood, 4096, 1024, PIXMAN_x8r8g8b8);
  benchmark::RegisterBenchmark("Shrink/pixman_r8g8b8", PixmanGood, 4096, 1024, PIXMAN_r8g8b8);
  benchmark::RegisterBenchmark("Grow/engine", EngineResample, 512, 2048, 3);
  benchmark::RegisterBenchmark("Grow/pixman_x8r8g8b8", PixmanGood, 512, 2048, PIXMAN_x8r8g8b8);
  benchmark::RegisterBenchmark("Grow/pixman_r8g8b8", PixmanGood, 512, 2048, PIXMAN_r8g8b8);
  benchmark::RegisterBenchmark("Adjust/engine_nearest", EngineAdjust, 0);
  benchmark::RegisterBenchmark("Adjust/engine_span", EngineAdjust, 1);
  benchmark::RegisterBenchmark("Adjust/gluScaleImage", GluScale);
  bench::ComparisonReporter reporter(Comparisons());
  return bench::RunBenchmarks(argc, argv, reporter);
}
