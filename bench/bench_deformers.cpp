// The colour ripple over a full-HD frame beside pixman compositing a frame
// of the same size (the floor of touching every pixel once): the ripple
// weighs each pixel by its distance from the centre with one sine and
// blends it, a row at a time. The target is at least 30 frames a second.
// And 10^5 points bent by a 4 × 4 × 4 box lattice (a tricubic Bézier
// volume) beside a plain trilinear loop over the same lattice; the
// undeformed lattice must leave the points where they were.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/animation/animators/color_modifier.h"
#include "engine/animation/deformers/lattice.h"
#include "engine/core/memory.h"
#include "engine/app/app_context.h"
#include "engine/modules/engine_modules.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

struct RippleScene {
  RippleScene() : pixels(size_t(kWidth) * kHeight, RGBA{90, 140, 200, 255}) {
    RegisterEngineModules();
    context = std::make_unique<AppContext>();
    ripple = dynamic_cast<ColorRipple*>(context->GetObjectClass("ColorRipple")->NewObject("ripple", nullptr));
    ripple->blendStyle = kBlendRedTint | kBlendGreenTint | kBlendBlueTint;
    ripple->blendColor = RGBA{255, 255, 255, 255};
    ripple->frequency = 12;
    ripple->attenuation = 0.5f;
    ripple->aniStyle = kAnimateEvolving;
    ripple->frames = 60;
  }
  ~RippleScene() {
    TreeNode::Free(ripple);
    context.reset();
  }

  // One frame: every row of the picture in the unit square of the frame.
  void Frame(int frame) {
    ripple->frame = frame % ripple->frames;
    const float dx = 1.0f / kWidth;
    for (int y = 0; y < kHeight; ++y)
      ripple->ModifyRow(0, float(y) / kHeight, dx, std::span<RGBA>(pixels.data() + size_t(y) * kWidth, kWidth));
    benchmark::DoNotOptimize(pixels.data());
  }

  std::unique_ptr<AppContext> context;
  ColorRipple* ripple = nullptr;
  std::vector<RGBA> pixels;
};

struct PixmanScene {
  PixmanScene()
      : source(pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, nullptr, 0)),
        target(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, nullptr, 0)) {
    auto* bits = pixman_image_get_data(source);
    for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) bits[i] = 0x80'5A'8C'C8u + uint32_t(i & 0x3F);
  }
  ~PixmanScene() {
    pixman_image_unref(source);
    pixman_image_unref(target);
  }
  void Frame() {
    pixman_image_composite(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(pixman_image_get_data(target));
  }
  pixman_image_t* source;
  pixman_image_t* target;
};

void EngineRipple(benchmark::State& state) {
  RippleScene scene;
  int frame = 0;
  for (auto _ : state) scene.Frame(frame++);
}

void PixmanComposite(benchmark::State& state) {
  PixmanScene scene;
  for (auto _ : state) scene.Frame();
}

constexpr int kLatticePoints = 100000;

// Points spread through the unit cube, the same for both loops.
std::vector<XYZ> CubePoints() {
  std::vector<XYZ> points(kLatticePoints);
  for (int i = 0; i < kLatticePoints; ++i)
    points[size_t(i)] = XYZ{float(i % 97) / 96.0f, float(i % 89) / 88.0f, float(i % 83) / 82.0f};
  return points;
}

struct StreamFree {
  void operator()(XYZStream* s) const { MemFree(s); }
};

struct LatticeScene {
  LatticeScene() : source(CubePoints()), stream(NewXYZStream(kLatticePoints)) {
    RegisterEngineModules();
    context = std::make_unique<AppContext>();
    ffd = dynamic_cast<FFD*>(context->GetObjectClass("FFD")->NewObject("ffd", nullptr));
    Frame();
    // The error of the undeformed lattice, reported with the ratio.
    for (int i = 0; i < kLatticePoints; ++i) {
      const XYZ& a = source[size_t(i)];
      const XYZ& b = (*stream)[i];
      undeformedError = std::max({undeformedError, std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
    }
  }
  ~LatticeScene() {
    TreeNode::Free(ffd);
    context.reset();
  }
  void Frame() {
    std::copy(source.begin(), source.end(), stream->Elements());
    ffd->Modify(stream.get());
    benchmark::DoNotOptimize(stream->Elements());
  }

  std::vector<XYZ> source;
  std::unique_ptr<XYZStream, StreamFree> stream;
  std::unique_ptr<AppContext> context;
  FFD* ffd = nullptr;
  float undeformedError = 0;
};

// The same 4 × 4 × 4 lattice over the unit cube, read by the textbook
// trilinear interpolation of the point's cell.
struct NaiveScene {
  NaiveScene() : source(CubePoints()), points(source.size()) {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) lattice[i][j][k] = XYZ{float(k) / 3, float(j) / 3, float(i) / 3};
  }
  static void Cell(float u, int& cell, float& fraction) {
    const float at = u * 3;
    cell = std::min(int(at), 2);
    fraction = at - float(cell);
  }
  void Frame() {
    std::copy(source.begin(), source.end(), points.begin());
    for (XYZ& p : points) {
      int i = 0, j = 0, k = 0;
      float fu = 0, fv = 0, fw = 0;
      Cell(p.x, k, fu);
      Cell(p.y, j, fv);
      Cell(p.z, i, fw);
      XYZ out{0, 0, 0};
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
          for (int c = 0; c < 2; ++c) {
            const float w = (a ? fw : 1 - fw) * (b ? fv : 1 - fv) * (c ? fu : 1 - fu);
            const XYZ& q = lattice[i + a][j + b][k + c];
            out.x += w * q.x;
            out.y += w * q.y;
            out.z += w * q.z;
          }
      p = out;
    }
    benchmark::DoNotOptimize(points.data());
  }

  std::vector<XYZ> source;
  std::vector<XYZ> points;
  XYZ lattice[4][4][4];
};

float g_undeformedError = 0;

void EngineLattice(benchmark::State& state) {
  LatticeScene scene;
  g_undeformedError = scene.undeformedError;
  for (auto _ : state) scene.Frame();
}

void NaiveLattice(benchmark::State& state) {
  NaiveScene scene;
  for (auto _ : state) scene.Frame();
}

class RippleReporter : public bench::ComparisonReporter {
 public:
  RippleReporter()
      : ComparisonReporter({{"color ripple", "ColorRipple/engine", "ColorRipple/pixman"},
                            {"ffd", "FFD/engine", "FFD/naive", "naive trilinear"}},
                           "pixman composite") {}
  void Finalize() override {
    ComparisonReporter::Finalize();
    for (const char* name : {"ColorRipple/engine", "ColorRipple/pixman"}) {
      const auto t = Times().find(name);
      if (t != Times().end() && t->second > 0) std::printf("%s: %.0f frames per second\n", name, 1e6 / t->second);
    }
    std::printf("ffd: largest move of the undeformed lattice = %g\n", double(g_undeformedError));
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("ColorRipple/engine", EngineRipple)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ColorRipple/pixman", PixmanComposite)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("FFD/engine", EngineLattice)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("FFD/naive", NaiveLattice)->Unit(benchmark::kMicrosecond);
  RippleReporter reporter;
  return bench::RunBenchmarks(argc, argv, reporter);
}
