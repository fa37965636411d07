// The depth-mesh shadow passes and the 4 × 4 double inverse. The edge
// marking and wall pass run on synthetic 2048² and 4096² depth images (a
// sloping floor, rounded and flat objects, a band of background) beside a
// naive version that marks the same edges without links and then scans
// every cell for them; the inverse runs a million times beside Eigen's
// inverse(). After the runs a summary prints, for each piece of work, the
// engine's time divided by the anchor's (below 1: the engine is faster), one
// line "<work>: engine / <anchor> ratio = <x>" each, CPU time, the median of
// the repetitions (run with --benchmark_repetitions=5 on a busy machine),
// then the inverses' errors on nearly singular matrices.

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/3d/scene/depth_mesh_grid.h"
#include "engine/3d/scene/matrix_44d.h"

namespace {

// ---- depth images -------------------------------------------------------------

// A light's view of a scene: a sloping floor, rounded bumps and flat boxes
// standing on it, and background above a fifth of the rows from the top.
DepthMeshGrid DepthScene(int size) {
  DepthMeshGrid grid = *DepthMeshGrid::Create(size);
  const double unit = 2048.0 / size;
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c)
      grid.SetDepth(r, c, r > size * 4 / 5 ? kDepthBackground : int32_t(1.0e9 + 1.0e5 * unit * r + 3.0e4 * unit * c));
  std::mt19937 random(73);
  std::uniform_real_distribution<double> place(0.05, 0.75), radius(0.02, 0.08), depth(3.0e8, 8.0e8);
  for (int k = 0; k < 40; ++k) {
    const double cx = place(random) * size, cy = place(random) * size, R = radius(random) * size, top = depth(random);
    for (int r = std::max(0, int(cy - R)); r < std::min(size, int(cy + R) + 1); ++r)
      for (int c = std::max(0, int(cx - R)); c < std::min(size, int(cx + R) + 1); ++c) {
        const double d2 = ((c - cx) * (c - cx) + (r - cy) * (r - cy)) / (R * R);
        if (d2 < 1) grid.SetDepth(r, c, std::min(grid.Depth(r, c), int32_t(top + 2.0e8 * d2)));
      }
  }
  for (int k = 0; k < 20; ++k) {
    const int x0 = int(place(random) * size), y0 = int(place(random) * size);
    const int w = int(radius(random) * size), h = int(radius(random) * size);
    const int32_t top = int32_t(depth(random));
    for (int r = y0; r < std::min(size, y0 + h); ++r)
      for (int c = x0; c < std::min(size, x0 + w); ++c) grid.SetDepth(r, c, std::min(grid.Depth(r, c), top));
  }
  return grid;
}

const DepthEdgeThresholds kThresholds = *DepthEdgeThresholdsFor(24);

class CountingWalls : public DepthMeshWallSink {
 public:
  void Corner(int column, int row, int32_t depth) override { sum += column + row + depth; }
  int64_t sum = 0;
};

// The same edges, no links: the wall pass then has to look at every cell.
void NaiveMarkDepthEdges(DepthMeshGrid& grid) {
  const int size = grid.Size();
  for (int c = 0; c < size; ++c) grid.Cell(0, c) = 0;
  if (size - 2 <= 1) return;
  for (int k = 1; k <= size - 3; ++k) {
    grid.Cell(k, 0) = 0;
    for (int i = 1; i <= size - 3; ++i) {
      uint32_t word = 0;
      const int32_t here = grid.Depth(k, i);
      if (IsDepthDiscontinuity(grid.Depth(k - 1, i), here, grid.Depth(k + 1, i), grid.Depth(k + 2, i), kThresholds)) {
        grid.Cell(k, i - 1) |= kDepthCellRightEdge;
        word = kDepthCellLeftEdge;
      }
      if (IsDepthDiscontinuity(grid.Depth(k, i - 1), here, grid.Depth(k, i + 1), grid.Depth(k, i + 2), kThresholds)) {
        grid.Cell(k - 1, i) |= kDepthCellTopEdge;
        word |= kDepthCellBottomEdge;
      }
      grid.Cell(k, i) = word;
    }
  }
}

// The wall triangles of the engine's pass (rows 1 to size − 4, columns 1
// to size − 3), found by looking at every cell.
int NaiveWalls(DepthMeshGrid& grid, DepthMeshWallSink& sink) {
  static constexpr int kRow[4] = {0, 0, 1, 1}, kColumn[4] = {0, 1, 0, 1};
  static constexpr int kCorners[8][6] = {{},        {},        {0, 1, 3},          {0, 1, 2},
                                         {0, 3, 2}, {2, 1, 3}, {0, 1, 3, 0, 3, 2}, {0, 1, 2, 2, 1, 3}};
  const int size = grid.Size();
  int triangles = 0;
  for (int r = 1; r <= size - 4; ++r) {
    for (int c = 1; c <= size - 3; ++c) {
      uint32_t& word = grid.Cell(r, c);
      if (!(word & kDepthCellEdgeBits)) continue;
      int32_t depth[4];
      for (int k = 0; k < 4; ++k) depth[k] = grid.Depth(r + kRow[k], c + kColumn[k]);
      const int code = DepthMeshSplitCode(word, depth[0], depth[1], depth[2], depth[3]);
      word = (word & ~kDepthCellSplitBits) | uint32_t(code) * kDepthCellSplitUnit;
      const int count = code >= 6 ? 2 : 1;
      for (int k = 0; k < 3 * count; ++k) {
        const int corner = kCorners[code][k];
        sink.Corner(c + kColumn[corner], r + kRow[corner], depth[corner]);
      }
      triangles += count;
    }
  }
  return triangles;
}

template <bool kEngine>
void DepthMeshPasses(benchmark::State& state) {
  DepthMeshGrid grid = DepthScene(int(state.range(0)));
  int triangles = 0;
  for (auto _ : state) {
    CountingWalls walls;
    if constexpr (kEngine) {
      MarkDepthEdges(grid, kThresholds);
      triangles = TraceDepthMeshWalls(grid, walls);
    } else {
      NaiveMarkDepthEdges(grid);
      triangles = NaiveWalls(grid, walls);
    }
    benchmark::DoNotOptimize(walls.sum);
  }
  state.counters["triangles"] = triangles;
}

// ---- inverses --------------------------------------------------------------------

constexpr int kInverseCount = 1000000;
constexpr int kSampleCount = 256;

// Column-order products of a perspective projection and a turned, moved
// view, as a shadow pass inverts them.
std::vector<DoubleMatrix44> ViewProjections() {
  std::vector<DoubleMatrix44> samples(kSampleCount);
  for (int i = 0; i < kSampleCount; ++i) {
    const double nearZ = 0.1 + 0.01 * i, farZ = 100.0 + i;
    const DoubleMatrix44 projection{
        1.5, 0, 0, 0, 0, 2, 0, 0, 0, 0, -(farZ + nearZ) / (farZ - nearZ), -1, 0, 0, -2 * farZ * nearZ / (farZ - nearZ),
        0};
    DoubleMatrix44 turn, move, view;
    MakeDoubleAxisRotation(0.1 * i, Double3{1.0 + i % 3, 2, 3.0 - i % 5}, turn);
    MakeDoubleTranslation(0.5 * i, -1, -20, move);
    MultiplyDoubleMatrix44(move, turn, view);
    TransposeMatrix44d(view, view);
    MultMatrix44d(samples[size_t(i)], projection, view);
  }
  return samples;
}

void InverseEngine(benchmark::State& state) {
  const std::vector<DoubleMatrix44> samples = ViewProjections();
  for (auto _ : state) {
    for (int i = 0; i < kInverseCount; ++i) {
      DoubleMatrix44 out;
      benchmark::DoNotOptimize(InvertMatrix44d(out, samples[size_t(i % kSampleCount)]));
      benchmark::DoNotOptimize(out);
    }
  }
}

void InverseEigen(benchmark::State& state) {
  std::vector<Eigen::Matrix4d> samples;
  for (const DoubleMatrix44& m : ViewProjections()) samples.push_back(Eigen::Map<const Eigen::Matrix4d>(m.data()));
  for (auto _ : state) {
    for (int i = 0; i < kInverseCount; ++i) {
      Eigen::Matrix4d out = samples[size_t(i % kSampleCount)].inverse();
      benchmark::DoNotOptimize(out);
    }
  }
}

// The largest element of m × x − I.
double Residual(const Eigen::Matrix4d& m, const Eigen::Matrix4d& x) {
  return (m * x - Eigen::Matrix4d::Identity()).cwiseAbs().maxCoeff();
}

// Matrices whose last column is the sum of the first two plus eps times a
// random column: the median residual of both inverses over the matrices that
// the engine accepts and Eigen inverts to finite numbers, how many the
// engine refuses as singular and how many Eigen inverts to infinities or NaNs.
void ReportNearSingular(double eps) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> element(-1, 1);
  std::vector<double> engine, eigen;
  int refused = 0, nonFinite = 0;
  constexpr int kCount = 1000;
  for (int n = 0; n < kCount; ++n) {
    DoubleMatrix44 m;
    for (double& x : m) x = element(random);
    for (int i = 0; i < 4; ++i) m[size_t(12 + i)] = m[size_t(i)] + m[size_t(4 + i)] + eps * element(random);
    const Eigen::Matrix4d em = Eigen::Map<const Eigen::Matrix4d>(m.data());
    const Eigen::Matrix4d eigenInverse = em.inverse();
    const bool eigenFinite = eigenInverse.allFinite();
    nonFinite += !eigenFinite;
    DoubleMatrix44 inverse;
    const bool accepted = InvertMatrix44d(inverse, m);
    refused += !accepted;
    if (!accepted || !eigenFinite) continue;
    engine.push_back(Residual(em, Eigen::Map<const Eigen::Matrix4d>(inverse.data())));
    eigen.push_back(Residual(em, eigenInverse));
  }
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double e = median(engine), a = median(eigen);
  std::printf(
      "near-singular inverse residual (eps %.0e): engine / Eigen ratio = %.2f (engine %.2e, Eigen %.2e; "
      "engine refused %d, Eigen not finite %d of %d)\n",
      eps, a > 0 ? e / a : 0.0, e, a, refused, nonFinite, kCount);
}

benchmark::internal::Benchmark* Register(const char* name, void (*work)(benchmark::State&)) {
  return benchmark::RegisterBenchmark(name, work)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  Register("depth mesh passes/engine", DepthMeshPasses<true>)->Arg(2048)->Arg(4096);
  Register("depth mesh passes/naive", DepthMeshPasses<false>)->Arg(2048)->Arg(4096);
  Register("double 4x4 inverse/engine", InverseEngine);
  Register("double 4x4 inverse/eigen", InverseEigen);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::ComparisonReporter reporter({
      {"depth-mesh edge marking and walls 2048²", "depth mesh passes/engine/2048", "depth mesh passes/naive/2048",
       "naive passes"},
      {"depth-mesh edge marking and walls 4096²", "depth mesh passes/engine/4096", "depth mesh passes/naive/4096",
       "naive passes"},
      {"10^6 double 4x4 inverses", "double 4x4 inverse/engine", "double 4x4 inverse/eigen", "Eigen"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (double eps : {1e-4, 1e-8, 1e-12, 1e-15}) ReportNearSingular(eps);
  return 0;
}
