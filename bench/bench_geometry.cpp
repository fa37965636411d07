// The hot geometry functions beside the same work done with Eigen: 4 × 4 and
// 3 × 3 products and inverses, transforms of a million points and polygon hit
// tests. After the runs a summary prints, for each piece of work, the
// engine's time divided by Eigen's (below 1: the engine is faster), one line
// "<work>: engine / <anchor> ratio = <x>" each. The ratios use CPU time,
// which other programs on a shared machine disturb less than wall time. On a
// busy machine run with --benchmark_repetitions=5: the ratios then use the
// fastest repetition of each, the one least disturbed.

#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/memory.h"
#include "engine/geometry/double_geometry.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"

namespace {

constexpr int kPointCount = 1000000;
constexpr int kPolygonVertices = 64;
constexpr int kHitQueries = 1024;
constexpr float kHitTolerance = 0.05f;

// A general, well-conditioned 4 × 4 matrix with a last row of (0, 0, 0, 1).
void SampleMatrix(Matrix4& m) {
  Matrix4 r, t, s;
  rotation_arbitrary(0.7f, XYZ{1, 2, 3}, r);
  translation_3d(0.5f, -1, 2, t);
  scale_3d(1.5f, 0.75f, 2, s);
  array_multiplication_444(t, r, m);
  array_multiplication_444(m, s, m);
}

void SampleMatrix(Matrix3& m) {
  Matrix3 r, t;
  rotation_2d(0.7f, XY{1, 2}, r);
  translation_2d(0.5f, -1, t);
  array_multiplication_333(t, r, m);
}

template <int N>
Eigen::Matrix<float, N, N> ToEigen(const float (&m)[N][N]) {
  Eigen::Matrix<float, N, N> e;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) e(r, c) = m[r][c];
  return e;
}

float SampleCoordinate(int i, int axis) { return float(std::sin(i * 0.37 + axis * 1.3) * 100); }

// --- matrix products and inverses, 4 × 4 and 3 × 3 alike ---

void Product(const Matrix4& a, const Matrix4& b, Matrix4& out) { array_multiplication_444(a, b, out); }
void Product(const Matrix3& a, const Matrix3& b, Matrix3& out) { array_multiplication_333(a, b, out); }

// The matrices of the product and inverse benchmarks lie each within one
// cache line: wherever the stack happened to place them, reads and writes
// across lines would make the times differ from run to run.
template <class Matrix>
void MultiplyEngine(benchmark::State& state) {
  alignas(64) Matrix a;
  alignas(64) Matrix b;
  alignas(64) Matrix out;
  SampleMatrix(a);
  SampleMatrix(b);
  for (auto _ : state) {
    Product(a, b, out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}

template <class Matrix>
void MultiplyEigen(benchmark::State& state) {
  Matrix m;
  SampleMatrix(m);
  alignas(64) const auto a = ToEigen(m);
  alignas(64) const auto b = ToEigen(m);
  alignas(64) decltype(ToEigen(m)) out;
  for (auto _ : state) {
    out.noalias() = a * b;
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}

template <class Matrix>
void InverseEngine(benchmark::State& state) {
  alignas(64) Matrix source;
  alignas(64) Matrix m;
  SampleMatrix(source);
  for (auto _ : state) {
    std::memcpy(m, source, sizeof(Matrix));
    benchmark::DoNotOptimize(GetInverseMatrix(m));
    benchmark::DoNotOptimize(m);
  }
}

template <class Matrix>
void InverseEigen(benchmark::State& state) {
  Matrix m;
  SampleMatrix(m);
  alignas(64) auto source = ToEigen(m);
  alignas(64) decltype(source) out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(source);
    out = source.inverse();
    benchmark::DoNotOptimize(out);
  }
}

// Elimination with full pivoting, the engine's way for matrices near singular.
void Inverse44EigenFullPivLU(benchmark::State& state) {
  Matrix4 m;
  SampleMatrix(m);
  Eigen::Matrix4f source = ToEigen(m), out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(source);
    out = Eigen::FullPivLU<Eigen::Matrix4f>(source).inverse();
    benchmark::DoNotOptimize(out);
  }
}

// --- a million double-precision 4 × 4 inverses ---

constexpr int kDoubleInverseCount = 1000000;
constexpr int kDoubleSampleCount = 256;

// Well-conditioned double matrices, each a rotation, translation and scale.
std::vector<DoubleMatrix44> DoubleSampleMatrices() {
  std::vector<DoubleMatrix44> samples(kDoubleSampleCount);
  for (int i = 0; i < kDoubleSampleCount; ++i) {
    DoubleMatrix44 rotation, translation;
    MakeDoubleAxisRotation(0.1 * i, Double3{1.0 + i % 3, 2, 3.0 - i % 5}, rotation);
    MakeDoubleTranslation(0.5 * i, -1, 2, translation);
    MultiplyDoubleMatrix44(translation, rotation, samples[size_t(i)]);
    samples[size_t(i)][0] *= 1.5;
  }
  return samples;
}

void DoubleInverseEngine(benchmark::State& state) {
  const std::vector<DoubleMatrix44> samples = DoubleSampleMatrices();
  for (auto _ : state) {
    for (int i = 0; i < kDoubleInverseCount; ++i) {
      DoubleMatrix44 m = samples[size_t(i % kDoubleSampleCount)];
      benchmark::DoNotOptimize(InvertDoubleMatrix44(m));
      benchmark::DoNotOptimize(m);
    }
  }
}

void DoubleInverseEigen(benchmark::State& state) {
  std::vector<Eigen::Matrix4d> samples;
  for (const DoubleMatrix44& m : DoubleSampleMatrices())
    samples.push_back(Eigen::Map<const Eigen::Matrix<double, 4, 4, Eigen::RowMajor>>(m.data()));
  for (auto _ : state) {
    for (int i = 0; i < kDoubleInverseCount; ++i) {
      Eigen::Matrix4d out = samples[size_t(i % kDoubleSampleCount)].inverse();
      benchmark::DoNotOptimize(out);
    }
  }
}

// --- point transforms of a million points ---

// Times the engine's Transform on a fresh copy of the source points in each
// iteration, then frees both streams.
template <class Matrix, class Stream>
void TimeTransforms(benchmark::State& state, const Matrix& m, Stream* source, Stream* points, size_t bytes) {
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(points->Elements(), source->Elements(), bytes);
    state.ResumeTiming();
    Transform(m, points);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPointCount);
  MemFree(points);
  MemFree(source);
}

void TransformPoints3DEngine(benchmark::State& state) {
  Matrix4 m;
  SampleMatrix(m);
  XYZStream* source = NewXYZStream(kPointCount);
  XYZStream* points = NewXYZStream(kPointCount);
  for (int i = 0; i < kPointCount; ++i)
    (*source)[i] = XYZ{SampleCoordinate(i, 0), SampleCoordinate(i, 1), SampleCoordinate(i, 2)};
  TimeTransforms(state, m, source, points, sizeof(XYZ) * kPointCount);
}

void TransformPoints3DEigen(benchmark::State& state) {
  Matrix4 m;
  SampleMatrix(m);
  const Eigen::Matrix4f e = ToEigen(m);
  Eigen::Matrix3Xf source(3, kPointCount), points(3, kPointCount);
  for (int i = 0; i < kPointCount; ++i)
    source.col(i) << SampleCoordinate(i, 0), SampleCoordinate(i, 1), SampleCoordinate(i, 2);
  for (auto _ : state) {
    state.PauseTiming();
    points = source;
    state.ResumeTiming();
    // A general 4 × 4 point transform with the projective divide.
    for (Eigen::Index i = 0; i < points.cols(); ++i) {
      Eigen::Vector4f h = e * points.col(i).homogeneous();
      points.col(i) = h.head<3>() / h.w();
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPointCount);
}

void TransformPoints2DEngine(benchmark::State& state) {
  Matrix3 m;
  SampleMatrix(m);
  GeoStream* source = NewGeoStream(2 * kPointCount);
  GeoStream* points = NewGeoStream(2 * kPointCount);
  for (int i = 0; i < kPointCount; ++i) {
    (*source)[2 * i] = SampleCoordinate(i, 0);
    (*source)[2 * i + 1] = SampleCoordinate(i, 1);
  }
  TimeTransforms(state, m, source, points, sizeof(float) * 2 * kPointCount);
}

void TransformPoints2DEigen(benchmark::State& state) {
  Matrix3 m;
  SampleMatrix(m);
  Eigen::Affine2f affine(ToEigen(m));
  Eigen::Matrix2Xf source(2, kPointCount), points(2, kPointCount);
  for (int i = 0; i < kPointCount; ++i) source.col(i) << SampleCoordinate(i, 0), SampleCoordinate(i, 1);
  for (auto _ : state) {
    state.PauseTiming();
    points = source;
    state.ResumeTiming();
    points = affine * points;
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPointCount);
}

// --- polygon hit tests: vertices and edges within a tolerance, then the
// even-odd inside test ---

std::vector<XY> StarPolygon() {
  std::vector<XY> star;
  for (int k = 0; k < kPolygonVertices; ++k) {
    double angle = 2 * M_PI * k / kPolygonVertices;
    double radius = k % 2 ? 4.0 : 10.0;
    star.push_back(XY{float(radius * std::cos(angle)), float(radius * std::sin(angle))});
  }
  return star;
}

std::vector<XY> HitQueries() {
  std::vector<XY> queries;
  for (int i = 0; i < kHitQueries; ++i) queries.push_back(XY{SampleCoordinate(i, 0) / 10, SampleCoordinate(i, 1) / 10});
  return queries;
}

void PolygonHitEngine(benchmark::State& state) {
  std::vector<XY> star = StarPolygon();
  GeoStream* polygon = NewGeoStream(2 * kPolygonVertices);
  std::memcpy(polygon->Elements(), star.data(), sizeof(XY) * star.size());
  std::vector<XY> queries = HitQueries();
  for (auto _ : state) {
    uint32_t inside = 0;
    for (const XY& q : queries) {
      uint32_t hit;
      int index;
      CommonHitTest(polygon, q.x, q.y, hit, 1, kHitTolerance, index);
      inside += hit;
    }
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * kHitQueries);
  MemFree(polygon);
}

// The same work written with Eigen's vectors: bounds, vertex and edge
// distances, then an even-odd crossing count along a ray.
uint32_t EigenPolygonHit(const std::vector<Eigen::Vector2f>& polygon, const Eigen::Vector2f& p) {
  Eigen::Vector2f low = polygon[0], high = polygon[0];
  for (const auto& v : polygon) {
    low = low.cwiseMin(v);
    high = high.cwiseMax(v);
  }
  if ((p.array() < low.array()).any() || (p.array() > high.array()).any()) return 0;
  size_t n = polygon.size();
  for (size_t i = 0; i < n; ++i) {
    const Eigen::Vector2f& a = polygon[i];
    const Eigen::Vector2f& b = polygon[(i + 1) % n];
    if ((a - p).norm() <= kHitTolerance || (b - p).norm() <= kHitTolerance) return kHitVertex;
    Eigen::Vector2f d = b - a;
    float t = (p - a).dot(d) / d.squaredNorm();
    if (t >= 0 && t <= 1 && (a + t * d - p).norm() <= kHitTolerance) return kHitEdge;
  }
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Eigen::Vector2f& a = polygon[i];
    const Eigen::Vector2f& b = polygon[j];
    if ((a.y() > p.y()) != (b.y() > p.y()) && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
      inside = !inside;
  }
  return inside ? kHitInside : 0;
}

void PolygonHitEigen(benchmark::State& state) {
  std::vector<Eigen::Vector2f> polygon;
  for (const XY& v : StarPolygon()) polygon.emplace_back(v.x, v.y);
  std::vector<Eigen::Vector2f> queries;
  for (const XY& q : HitQueries()) queries.emplace_back(q.x, q.y);
  for (auto _ : state) {
    uint32_t inside = 0;
    for (const auto& q : queries) inside += EigenPolygonHit(polygon, q);
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * kHitQueries);
}

// Console output as usual, and at the end the engine's time over Eigen's for
// every pair "<work>/engine" and "<work>/eigen...".
class RatioReporter : public bench::RatioReporter {
 public:
  // With repetitions the fastest stands for the benchmark.
  RatioReporter() : bench::RatioReporter("min", true) {}

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nengine CPU time / Eigen CPU time (below 1: the engine is faster)\n");
    for (const auto& [name, time] : Times()) {
      size_t slash = name.find('/');
      if (slash == std::string::npos || name.compare(slash + 1, 5, "eigen") != 0) continue;
      auto engine = Times().find(name.substr(0, slash) + "/engine");
      if (engine == Times().end() || time <= 0) continue;
      PrintRatio(name.substr(0, slash).c_str(), name.substr(slash + 1).c_str(), engine->second, time, 3);
    }
  }
};

// Each benchmark warms up first, so that the first one measured does not pay
// for a cold cache or a clock still rising; with repetitions the fastest is
// reported beside the mean and the median.
benchmark::internal::Benchmark* Register(const char* name, void (*work)(benchmark::State&)) {
  return benchmark::RegisterBenchmark(name, work)
      ->MinWarmUpTime(0.1)
      ->ComputeStatistics(
          "min", [](const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); });
}

}  // namespace

int main(int argc, char** argv) {
  Register("Multiply444/engine", MultiplyEngine<Matrix4>);
  Register("Multiply444/eigen", MultiplyEigen<Matrix4>);
  Register("Multiply333/engine", MultiplyEngine<Matrix3>);
  Register("Multiply333/eigen", MultiplyEigen<Matrix3>);
  Register("Inverse44/engine", InverseEngine<Matrix4>);
  Register("Inverse44/eigen", InverseEigen<Matrix4>);
  Register("Inverse44/eigen_fullpivlu", Inverse44EigenFullPivLU);
  Register("double 4x4 inverse/engine", DoubleInverseEngine)->Unit(benchmark::kMillisecond);
  Register("double 4x4 inverse/eigen", DoubleInverseEigen)->Unit(benchmark::kMillisecond);
  Register("Inverse33/engine", InverseEngine<Matrix3>);
  Register("Inverse33/eigen", InverseEigen<Matrix3>);
  Register("TransformPoints3D/engine", TransformPoints3DEngine)->Unit(benchmark::kMillisecond);
  Register("TransformPoints3D/eigen", TransformPoints3DEigen)->Unit(benchmark::kMillisecond);
  Register("TransformPoints2D/engine", TransformPoints2DEngine)->Unit(benchmark::kMillisecond);
  Register("TransformPoints2D/eigen", TransformPoints2DEigen)->Unit(benchmark::kMillisecond);
  Register("PolygonHit/engine", PolygonHitEngine)->Unit(benchmark::kMicrosecond);
  Register("PolygonHit/eigen", PolygonHitEigen)->Unit(benchmark::kMicrosecond);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
