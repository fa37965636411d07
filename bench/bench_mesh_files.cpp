// Mesh data files: a DXF drawing holding one polyface mesh of 100,000
// triangles over a 251 x 201 grid of points (about 10 MB of text), loaded
// into a face set by the engine (the application's file search, the lexer's
// DXF dialect, the points and index taken by the face set) beside Assimp's
// DXF importer reading the same file in the same run. The median of the
// repetitions stands for each. The report ends with the triangle count each
// side made and the line "DXF polyface mesh: engine / Assimp ratio = <x>".
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/bench_ratio.h"
#include "engine/3d/geometry/face_set.h"
#include "engine/3d/objects/architecture/mesh_data_file.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/platform/draw/drawing_module.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kRows = 251;
constexpr int kColumns = 201;  // (251 - 1) x (201 - 1) cells of two triangles: 100,000 faces
constexpr const char* kFileName = "grid.dxf";

void Pair(std::string& out, int code, const std::string& value) {
  out += (code < 10 ? "  " : code < 100 ? " " : "") + std::to_string(code) + "\n" + value + "\n";
}

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", v);
  return text;
}

// The drawing as an application's modelling program writes it: a header
// section, then the entities with the one polyface mesh.
std::string GridDrawing() {
  std::string out;
  out.reserve(12 << 20);
  Pair(out, 0, "SECTION");
  Pair(out, 2, "HEADER");
  Pair(out, 9, "$ACADVER");
  Pair(out, 1, "AC1009");
  Pair(out, 0, "ENDSEC");
  Pair(out, 0, "SECTION");
  Pair(out, 2, "ENTITIES");
  Pair(out, 0, "POLYLINE");
  Pair(out, 8, "0");
  Pair(out, 66, "1");
  Pair(out, 70, "64");
  Pair(out, 71, std::to_string(kRows * kColumns));
  Pair(out, 72, std::to_string(2 * (kRows - 1) * (kColumns - 1)));
  for (int i = 0; i < kRows; ++i)
    for (int j = 0; j < kColumns; ++j) {
      Pair(out, 0, "VERTEX");
      Pair(out, 8, "0");
      Pair(out, 10, Number(j * 0.25 - 25.0));
      Pair(out, 20, Number(i * 0.25 - 31.25));
      Pair(out, 30, Number(std::sin(i * 0.05) * std::cos(j * 0.05) * 4.0));
      Pair(out, 70, "192");
    }
  auto face = [&out](int a, int b, int c) {
    Pair(out, 0, "VERTEX");
    Pair(out, 8, "0");
    Pair(out, 10, "0.0");
    Pair(out, 20, "0.0");
    Pair(out, 30, "0.0");
    Pair(out, 70, "128");
    Pair(out, 71, std::to_string(a));
    Pair(out, 72, std::to_string(b));
    Pair(out, 73, std::to_string(c));
  };
  for (int i = 0; i + 1 < kRows; ++i)
    for (int j = 0; j + 1 < kColumns; ++j) {
      const int a = i * kColumns + j + 1, b = a + 1, c = a + kColumns + 1, d = a + kColumns;
      face(a, b, c);
      face(a, c, d);
    }
  Pair(out, 0, "SEQEND");
  Pair(out, 8, "0");
  Pair(out, 0, "ENDSEC");
  Pair(out, 0, "EOF");
  return out;
}

struct Triangles {
  long engine = -1;
  long assimp = -1;
};

void EngineLoad(benchmark::State& state, FaceSet& faces, const std::string& folder, Triangles& triangles) {
  for (auto _ : state)
    if (!LoadGeometryStreamResource(faces, kFileName, folder.c_str(), nullptr)) state.SkipWithError("not loaded");
  faces.Initialize();
  triangles.engine = CountFaces(faces.GetIndex(), ElementCount(faces.GetPoints()));
}

void AssimpLoad(benchmark::State& state, const std::string& path, Triangles& triangles) {
  long faces = 0;
  for (auto _ : state) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, 0);
    if (!scene) {
      state.SkipWithError(importer.GetErrorString());
      return;
    }
    faces = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) faces += scene->mMeshes[m]->mNumFaces;
  }
  triangles.assimp = faces;
}

class MeshFilesReporter : public bench::ComparisonReporter {
 public:
  explicit MeshFilesReporter(const Triangles& triangles)
      : ComparisonReporter({{"DXF polyface mesh", "DXF/engine_load/repeats:5", "DXF/assimp_read_file/repeats:5"}},
                           "Assimp"),
        triangles_(triangles) {}
  void Finalize() override {
    std::printf("\ntriangles: engine %ld, Assimp %ld\n", triangles_.engine, triangles_.assimp);
    ComparisonReporter::Finalize();
  }

 private:
  const Triangles& triangles_;
};

}  // namespace

int main(int argc, char** argv) {
  const EngineModule modules[] = {kDrawingModule, k3DModule};
  RegisterModules(modules);
  AppContext context;
  context.appModel = new AppModel("App");
  TempFolder folder;
  std::ofstream(folder / kFileName, std::ios::binary) << GridDrawing();
  auto* world = dynamic_cast<Model3D*>(context.GetObjectClass("World3D")->NewObject("world", nullptr));
  auto* faces = new FaceSet("mesh", world);
  Triangles triangles;
  benchmark::RegisterBenchmark("DXF/engine_load", [&](benchmark::State& s) {
    EngineLoad(s, *faces, folder.Path(), triangles);
  })->Unit(benchmark::kMillisecond)->Repetitions(5);
  benchmark::RegisterBenchmark("DXF/assimp_read_file", [&](benchmark::State& s) {
    AssimpLoad(s, folder / kFileName, triangles);
  })->Unit(benchmark::kMillisecond)->Repetitions(5);
  MeshFilesReporter reporter(triangles);
  const int status = bench::RunBenchmarks(argc, argv, reporter);
  TreeNode::Free(world);
  return status;
}
