// A lit, coloured mesh of 100,000 vertices (small triangles over a 256 x 256
// off-screen target) drawn three ways, each followed by glFinish: through
// the engine's immediate V3d calls, through a render list recorded once from
// those calls (VDrawList::Render), and through plain OpenGL immediate calls
// as the anchor. After the runs two lines print
// "immediate mesh: engine / plain GL ratio = <x>" and
// "render list mesh: engine / engine immediate ratio = <x>" from real times
// (glFinish waits for the renderer's own threads, whose work CPU time of
// this thread would miss). On a busy machine run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_gl_target.h"
#include "bench/bench_ratio.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/render_list.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/draw/win_draw_device.h"

namespace {

constexpr int kSide = 256;
constexpr int kVertices = 100000;  // whole triangles: the last vertex starts none

struct MeshVertex {
  XYZ position;
  XYZ normal;
  RGBA colour;
};

// Triangles of about two pixels on a side, row after row over the target,
// each vertex with its own normal (a gentle bump) and colour.
const std::vector<MeshVertex>& Mesh() {
  static const std::vector<MeshVertex> mesh = [] {
    std::vector<MeshVertex> v;
    v.reserve(kVertices);
    const int perRow = 120;  // triangles per row
    for (int i = 0; v.size() < size_t(kVertices); ++i) {
      const float x = float(i % perRow) * 2.1f + 1.0f;
      const float y = float(i / perRow % 120) * 2.1f + 1.0f;
      const XYZ corners[3] = {{x, y, 0}, {x + 2, y, 0}, {x, y + 2, 0}};
      for (const XYZ& p : corners) {
        if (v.size() == size_t(kVertices)) break;
        const float nx = std::sin(p.x * 0.05f) * 0.3f, ny = std::cos(p.y * 0.05f) * 0.3f;
        const float len = std::sqrt(nx * nx + ny * ny + 1.0f);
        const RGBA c{uint8_t(p.x), uint8_t(p.y), uint8_t(255 - int(p.x) / 2), 255};
        v.push_back(MeshVertex{p, XYZ{nx / len, ny / len, 1.0f / len}, c});
      }
    }
    return v;
  }();
  return mesh;
}

struct Target : BenchGLTarget {
  Target() : BenchGLTarget(kSide, 1) {}
};

void EngineImmediate() {
  V3dStartRenderTriangle();
  for (const MeshVertex& v : Mesh()) {
    V3dNormal(&v.normal.x);
    V3dColor(v.colour.red, v.colour.green, v.colour.blue);
    V3dVertex(&v.position.x);
  }
  V3dEndRender();
}

void PlainImmediate() {
  glBegin(GL_TRIANGLES);
  for (const MeshVertex& v : Mesh()) {
    glNormal3fv(&v.normal.x);
    glColor3ub(v.colour.red, v.colour.green, v.colour.blue);
    glVertex3fv(&v.position.x);
  }
  glEnd();
}

// Each way draws the mesh a few times before it is timed: the renderer
// compiles its shaders for a state on the first draw in it, and a fresh
// context starts every benchmark.
template <typename Draw>
void WarmUp(Draw draw) {
  for (int i = 0; i < 3; ++i) {
    draw();
    glFinish();
  }
}

void ImmediateMesh(benchmark::State& state) {
  Target t;
  if (!t.ok) return state.SkipWithError("no rendering context");
  V3dEnableColorMaterial(0);
  WarmUp(EngineImmediate);
  for (auto _ : state) {
    EngineImmediate();
    glFinish();
  }
  glDisable(GL_COLOR_MATERIAL);
}

void RenderListMesh(benchmark::State& state) {
  Target t;
  if (!t.ok) return state.SkipWithError("no rendering context");
  t.device.EnableRenderList();
  EngineImmediate();
  t.device.DisableRenderList();
  std::unique_ptr<VDrawList> list = t.device.GetRenderList();
  if (!list) return state.SkipWithError("nothing recorded");
  WarmUp([&] { list->Render(0); });
  for (auto _ : state) {
    list->Render(0);
    glFinish();
  }
}

void PlainGLMesh(benchmark::State& state) {
  Target t;
  if (!t.ok) return state.SkipWithError("no rendering context");
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  WarmUp(PlainImmediate);
  for (auto _ : state) {
    PlainImmediate();
    glFinish();
  }
  glDisable(GL_COLOR_MATERIAL);
}

// Real time stands for each benchmark: the renderer draws on threads of its
// own that glFinish waits for.
class MeshReporter : public bench::RatioReporter {
 public:
  MeshReporter() : RatioReporter("median", true) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    RatioReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        real_[name] = run.GetAdjustedRealTime();
        aggregated_.insert(name);
      } else if (run.run_type == Run::RT_Iteration && !aggregated_.count(name)) {
        real_[name] = run.GetAdjustedRealTime();
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    Print("immediate mesh", "plain GL", "Mesh/engine_immediate", "Mesh/plain_gl");
    Print("render list mesh", "engine immediate", "Mesh/engine_render_list", "Mesh/engine_immediate");
  }

 private:
  void Print(const char* work, const char* anchor, const std::string& engine, const std::string& base) {
    const auto e = real_.find(engine), b = real_.find(base);
    if (e == real_.end() || b == real_.end() || b->second <= 0) return;
    PrintRatio(work, anchor, e->second, b->second, 2);
  }
  std::map<std::string, double> real_;
  std::set<std::string> aggregated_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[] = {
      {"Mesh/engine_immediate", ImmediateMesh},
      {"Mesh/engine_render_list", RenderListMesh},
      {"Mesh/plain_gl", PlainGLMesh},
  };
  for (const auto& [name, fn] : benchmarks)
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MeshReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
