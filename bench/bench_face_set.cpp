// Face sets and surfaces. Drawing: 20 lit face sets of 10,000 triangles
// each over a 512 x 512 off-screen target, drawn by the engine from their
// cached render lists (FaceSet::DrawSelf), beside a plain program that draws
// the same point, normal and index arrays with glDrawElements in the same
// kind of context; likewise 200 lit grids of 32 x 32 points with their
// normals, drawn by the engine through DrawSurface from the cached render
// list of a node of a world, beside glDrawElements of the grids' triangles.
// Each frame ends in glFinish and the median frame of 300 stands for each. Normals: the crease-angle corner normals
// (crease 0.5 radians) of a 256 x 256 grid and of a closed torus, beside Assimp's smooth-normal step with the same
// angle. The report ends with the lines
// "<work>: engine / <anchor> ratio = <x>".
#include <GL/gl.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_gl_target.h"
#include "bench/bench_ratio.h"
#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/grid_normals.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_matrix.h"

namespace {

constexpr int kSide = 512;
constexpr int kFaceSets = 20;
constexpr int kSurfaces = 200;
constexpr int kSurfaceSide = 32;  // points along each side of a surface grid
constexpr int kFrames = 300;
constexpr double kCrease = 0.5;

// A grid mesh: rows x columns points, two triangles per cell.
struct Mesh {
  std::vector<XYZ> points;
  std::vector<int32_t> triangles;  // three corners each, no terminators
};

Mesh GridMesh(int rows, int columns, float x0, float y0, float width, float height) {
  Mesh m;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      const float x = x0 + width * float(j) / float(columns - 1);
      const float y = y0 + height * float(i) / float(rows - 1);
      m.points.push_back(XYZ{x, y, 4.0f * std::sin(x * 0.1f) * std::cos(y * 0.1f)});
    }
  for (int i = 0; i + 1 < rows; ++i)
    for (int j = 0; j + 1 < columns; ++j) {
      const int a = i * columns + j, b = a + 1, c = a + columns + 1, d = a + columns;
      m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
    }
  return m;
}

// A closed torus of rings x sides points.
Mesh TorusMesh(int rings, int sides) {
  Mesh m;
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      const double u = 6.2831852 * i / rings, v = 6.2831852 * j / sides;
      const double r = 3 + std::cos(v);
      m.points.push_back(XYZ{float(r * std::cos(u)), float(r * std::sin(u)), float(std::sin(v))});
    }
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < sides; ++j) {
      const int a = i * sides + j, b = i * sides + (j + 1) % sides;
      const int c = ((i + 1) % rings) * sides + (j + 1) % sides, d = ((i + 1) % rings) * sides + j;
      m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
    }
  return m;
}

// A face set of the mesh, its index in the face set's triangle form.
FaceSet* NewFaceSet(const Mesh& m) {
  auto* faces = new FaceSet(0, "bench", nullptr);
  faces->points = NewXYZStream(int(m.points.size()));
  std::copy(m.points.begin(), m.points.end(), faces->points->Elements());
  faces->index = NewIntegerStream(int(m.triangles.size() / 3 * 4));
  int32_t* out = faces->index->Elements();
  for (size_t k = 0; k < m.triangles.size(); k += 3) {
    *out++ = m.triangles[k];
    *out++ = m.triangles[k + 1];
    *out++ = m.triangles[k + 2];
    *out++ = -1;
  }
  return faces;
}

// 20 grids of 51 x 101 points (10,000 triangles each) tiling the target.
std::vector<Mesh> DrawnMeshes() {
  std::vector<Mesh> meshes;
  for (int k = 0; k < kFaceSets; ++k)
    meshes.push_back(GridMesh(51, 101, float(k % 5) * 102.0f + 1, float(k / 5) * 127.0f + 1, 100, 125));
  return meshes;
}

// 200 grids of 32 x 32 points, 20 across and 10 down the target.
std::vector<Mesh> SurfaceMeshes() {
  std::vector<Mesh> meshes;
  for (int k = 0; k < kSurfaces; ++k)
    meshes.push_back(
        GridMesh(kSurfaceSide, kSurfaceSide, float(k % 20) * 25.6f + 0.5f, float(k / 20) * 51.2f + 0.5f, 24.6f, 50.2f));
  return meshes;
}

// A surface grid of the mesh's points and its smooth normals, as a surface
// hands them to DrawSurface.
struct SurfaceGrid {
  OwnedBlock<XYZMatrix> points, normals;
};

SurfaceGrid NewSurfaceGrid(const Mesh& m) {
  SurfaceGrid grid;
  grid.points.reset(NewXYZMatrix(kSurfaceSide, kSurfaceSide, 0, 0));
  std::copy(m.points.begin(), m.points.end(), grid.points->Points());
  XYZMatrix* normals = nullptr;
  CalculateNormals(grid.points.get(), normals);
  grid.normals.reset(normals);
  return grid;
}

struct Target : BenchGLTarget {
  Target() : BenchGLTarget(kSide, 10) {}
};

// The median of the frame times of the draw benchmarks, in milliseconds.
std::map<std::string, double>& FrameMedians() {
  static std::map<std::string, double> medians;
  return medians;
}

template <typename Draw>
void TimeFrames(benchmark::State& state, const char* name, Draw draw) {
  for (int k = 0; k < 3; ++k) {
    draw();
    glFinish();
  }
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
  FrameMedians()[name] = frames[frames.size() / 2];
  state.counters["median_ms"] = frames[frames.size() / 2];
}

void EngineFaceSets(benchmark::State& state) {
  Target t;
  if (!t.ok) return state.SkipWithError("no rendering context");
  std::vector<FaceSet*> sets;
  for (const Mesh& m : DrawnMeshes()) sets.push_back(NewFaceSet(m));
  TimeFrames(state, "engine", [&] {
    for (FaceSet* faces : sets) faces->DrawSelf(nullptr, 0, nullptr);
  });
  if (!sets[0]->renderList || sets[0]->renderList->indexBuffers.Empty())
    state.SkipWithError("the face sets were not drawn from indexed lists");
  for (FaceSet* faces : sets) {
    faces->renderList.reset();
    TreeNode::Free(faces);
  }
}

// The point, normal and triangle arrays of one mesh for glDrawElements.
struct Arrays {
  std::vector<XYZ> points, normals;
  std::vector<uint32_t> indices;
};

void DrawArrays(const std::vector<Arrays>& arrays) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  for (const Arrays& a : arrays) {
    glVertexPointer(3, GL_FLOAT, 0, a.points.data());
    glNormalPointer(GL_FLOAT, 0, a.normals.data());
    glDrawElements(GL_TRIANGLES, GLsizei(a.indices.size()), GL_UNSIGNED_INT, a.indices.data());
  }
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void PlainDrawElements(benchmark::State& state) {
  Target t;
  if (!t.ok) return state.SkipWithError("no rendering context");
  std::vector<Arrays> arrays;
  for (const Mesh& m : DrawnMeshes()) {
    FaceSet* faces = NewFaceSet(m);
    const XYZStream* normals = faces->GetVertexNormals();
    arrays.push_back({m.points,
                      {normals->Elements(), normals->Elements() + normals->count},
                      {m.triangles.begin(), m.triangles.end()}});
    TreeNode::Free(faces);
  }
  TimeFrames(state, "plain", [&] { DrawArrays(arrays); });
}

// Each grid is drawn for its own node of one world, so that the node keeps
// the grid's render list: the first frame records it, the others replay it.
void EngineSurfaces(benchmark::State& state, AppContext& context) {
  Target t;
  if (!t.ok) return state.SkipWithError("no rendering context");
  auto* root = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context.NameTable);
  context.appModel = root;
  ObjType* worldClass = context.GetObjectClass("World3D");
  ObjType* nodeClass = context.GetObjectClass("Object3D");
  auto* world = worldClass ? dynamic_cast<Model3D*>(worldClass->NewObject("world", root)) : nullptr;
  struct Drawn {
    SurfaceGrid grid;
    Object3D* node;
  };
  std::vector<Drawn> drawn;
  for (const Mesh& m : SurfaceMeshes()) {
    auto* node = world && nodeClass ? dynamic_cast<Object3D*>(nodeClass->NewObject("node", world)) : nullptr;
    if (node) drawn.push_back({NewSurfaceGrid(m), node});
  }
  if (drawn.size() == size_t(kSurfaces)) {
    TimeFrames(state, "engine_surfaces", [&] {
      for (Drawn& d : drawn) {
        SurfaceRenderStruct r;
        InitSurfaceRenderStruct(&r);
        r.points = d.grid.points.get();
        r.normals = d.grid.normals.get();
        r.world = world;
        r.object = d.node;
        DrawSurface(&r);
      }
    });
    if (!drawn[0].node->renderList || drawn[0].node->renderList->indexBuffers.Empty())
      state.SkipWithError("the surfaces were not drawn from indexed lists");
  } else {
    state.SkipWithError("no world with a node for every surface");
  }
  context.appModel = nullptr;
  TreeNode::Free(root);
  context.DeleteObjectInQueue();
}

void PlainSurfaceElements(benchmark::State& state) {
  Target t;
  if (!t.ok) return state.SkipWithError("no rendering context");
  std::vector<Arrays> arrays;
  for (const Mesh& m : SurfaceMeshes()) {
    const SurfaceGrid grid = NewSurfaceGrid(m);
    const XYZ* normals = grid.normals->Points();
    arrays.push_back({m.points, {normals, normals + m.points.size()}, {m.triangles.begin(), m.triangles.end()}});
  }
  TimeFrames(state, "plain_surfaces", [&] { DrawArrays(arrays); });
}

void EngineCreaseNormals(benchmark::State& state, const Mesh& m) {
  FaceSet* faces = NewFaceSet(m);
  faces->crease_angle = kCrease;
  for (auto _ : state) {
    faces->ClearNormals();
    benchmark::DoNotOptimize(faces->GetSmoothNormals());
  }
  TreeNode::Free(faces);
}

// The mesh as an OBJ text, read once by Assimp; each run drops the normals
// and lets the smooth-normal step make them again.
void AssimpSmoothNormals(benchmark::State& state, const Mesh& m) {
  std::string obj;
  char line[96];
  for (const XYZ& p : m.points) {
    std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", p.x, p.y, p.z);
    obj += line;
  }
  for (size_t k = 0; k < m.triangles.size(); k += 3) {
    std::snprintf(line, sizeof line, "f %d %d %d\n", m.triangles[k] + 1, m.triangles[k + 1] + 1,
                  m.triangles[k + 2] + 1);
    obj += line;
  }
  Assimp::Importer importer;
  importer.SetPropertyFloat(AI_CONFIG_PP_GSN_MAX_SMOOTHING_ANGLE, float(kCrease * 57.29578));
  const aiScene* scene = importer.ReadFileFromMemory(obj.data(), obj.size(), 0, "obj");
  if (!scene || scene->mNumMeshes == 0) return state.SkipWithError("Assimp read no mesh");
  for (auto _ : state) {
    for (unsigned k = 0; k < scene->mNumMeshes; ++k) {
      delete[] scene->mMeshes[k]->mNormals;
      scene->mMeshes[k]->mNormals = nullptr;
    }
    benchmark::DoNotOptimize(importer.ApplyPostProcessing(aiProcess_GenSmoothNormals));
  }
}

const Mesh& Grid256() {
  static const Mesh m = GridMesh(256, 256, 0, 0, 255, 255);
  return m;
}

const Mesh& Torus() {
  static const Mesh m = TorusMesh(256, 128);
  return m;
}

// Draw lines come from the median frames, normal lines from the medians of
// the repetitions (or the single runs).
class FaceSetReporter : public bench::RatioReporter {
 public:
  FaceSetReporter() : RatioReporter("median", false) {}
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    const auto& frames = FrameMedians();
    if (frames.count("engine") && frames.count("plain") && frames.at("plain") > 0)
      PrintRatio("20 face sets of 10^4 triangles", "glDrawElements", frames.at("engine"), frames.at("plain"), 2);
    if (frames.count("engine_surfaces") && frames.count("plain_surfaces") && frames.at("plain_surfaces") > 0)
      PrintRatio("200 surfaces of 32 x 32 points", "glDrawElements", frames.at("engine_surfaces"),
                 frames.at("plain_surfaces"), 2);
    Print("crease normals of a 256 x 256 grid", "Normals/engine_grid", "Normals/assimp_grid");
    Print("crease normals of a closed torus", "Normals/engine_torus", "Normals/assimp_torus");
  }

 private:
  void Print(const char* work, const std::string& engine, const std::string& anchor) {
    const auto e = Times().find(engine), a = Times().find(anchor);
    if (e == Times().end() || a == Times().end() || a->second <= 0) return;
    PrintRatio(work, "Assimp", e->second, a->second, 2);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const EngineModule modules[] = {kDrawingModule, k3DModule};
  RegisterModules(modules);
  AppContext context;
  benchmark::RegisterBenchmark("Draw/engine_face_sets", EngineFaceSets)
      ->Iterations(kFrames)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Draw/plain_draw_elements", PlainDrawElements)
      ->Iterations(kFrames)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Draw/engine_surfaces", [&context](benchmark::State& s) { EngineSurfaces(s, context); })
      ->Iterations(kFrames)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Draw/plain_surface_elements", PlainSurfaceElements)
      ->Iterations(kFrames)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("Normals/engine_grid", [](benchmark::State& s) {
    EngineCreaseNormals(s, Grid256());
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Normals/assimp_grid", [](benchmark::State& s) {
    AssimpSmoothNormals(s, Grid256());
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Normals/engine_torus", [](benchmark::State& s) {
    EngineCreaseNormals(s, Torus());
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Normals/assimp_torus", [](benchmark::State& s) {
    AssimpSmoothNormals(s, Torus());
  })->Unit(benchmark::kMillisecond);
  FaceSetReporter reporter;
  return bench::RunBenchmarks(argc, argv, reporter);
}
