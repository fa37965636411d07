// 3D text faces. A PolyFaceText of the characters 33 to 126 at the font size
// 256 cuts the area of every character into triangles: the engine's polygon
// faces (the glyph contours cleaned and cut by the outline tessellation)
// beside GLU's tessellator with GLU_TESS_WINDING_ODD on the same glyph
// contours. Each pass makes the triangles of all 94 characters anew. The
// report gives both triangle counts and ends with the line
// "<work>: engine / <anchor> ratio = <x>".
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/3d/geometry/polygon_face.h"
#include "engine/3d/geometry/polygon_face_draw.h"
#include "engine/3d/geometry/text_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline.h"

namespace {

using Contour = std::vector<GLdouble>;  // x, y, z triples

struct TextFaces {
  std::vector<PolygonFace*> faces;
  std::vector<std::vector<Contour>> contours;  // the glyph contours of each face
};

void CollectContours(Outline& outline, std::vector<Contour>& out) {
  if (outline.IsSingleStroke()) {
    const GeoStream* points = outline.GetDrawPoints();
    const int d = outline.Dimension();
    Contour contour;
    for (int k = 0; k < PointCount(points, d); ++k) {
      const XYZ p = PathPoint(points, d, k);
      contour.insert(contour.end(), {GLdouble(p.x), GLdouble(p.y), 0.0});
    }
    if (contour.size() >= 9) out.push_back(std::move(contour));
    return;
  }
  (void)outline.GetDrawPoints();
  for (Outline* child : OutlineChildren(&outline)) CollectContours(*child, out);
}

TextFaces MakeText(AppContext& context, Model3D*& world) {
  world = dynamic_cast<Model3D*>(context.GetObjectClass("World3D")->NewObject("world", nullptr));
  auto* text = dynamic_cast<PolyFaceText*>(context.GetObjectClass("PolyFaceText")->NewObject("text", world));
  std::string characters;
  for (int c = 33; c <= 126; ++c) characters.push_back(char(c));
  text->text.SetText(characters.c_str());
  text->Initialize();
  TextFaces made;
  for (TreeNode* node : ChildrenOf(text))
    if (auto* face = AsPolygonFace(node)) {
      made.faces.push_back(face);
      made.contours.emplace_back();
      if (Outline* outline = face->FaceOutline()) CollectContours(*outline, made.contours.back());
    }
  return made;
}

// Triangles the engine's stream of one face holds.
int StreamTriangles(std::span<const float> stream) {
  int triangles = 0;
  ForEachPolygonRecord(stream, [&](const PolygonRecord& r) {
    if (r.kind == kPolygonTriangle) ++triangles;
    if (r.kind == kPolygonStrip && r.points >= 3) triangles += r.points - 2;
  });
  return triangles;
}

int g_engineTriangles = 0;
int g_gluTriangles = 0;

void EngineFaces(benchmark::State& state, TextFaces& text) {
  for (auto _ : state) {
    int triangles = 0;
    for (PolygonFace* face : text.faces) {
      face->ClearComponent();
      triangles += StreamTriangles(face->Stream());
    }
    g_engineTriangles = triangles;
    benchmark::DoNotOptimize(triangles);
  }
}

// GLU's tessellator reports independent triangles only (an edge-flag
// callback turns fans and strips off); every third vertex ends one. The
// vertices it makes where contours cross are kept for the pass.
struct GluPass {
  int vertices = 0;
  std::deque<std::array<GLdouble, 3>> made;
};

void GLAPIENTRY CountVertex(void*, void* data) { ++static_cast<GluPass*>(data)->vertices; }
void GLAPIENTRY EdgeFlag(GLboolean, void*) {}
void GLAPIENTRY Begin(GLenum, void*) {}
void GLAPIENTRY End(void*) {}
void GLAPIENTRY Combine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data) {
  auto& made = static_cast<GluPass*>(data)->made;
  made.push_back({coords[0], coords[1], coords[2]});
  *out = made.back().data();
}

void GluFaces(benchmark::State& state, TextFaces& text) {
  GLUtesselator* tess = gluNewTess();
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(Begin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(CountVertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(End));
  gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(EdgeFlag));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(Combine));
  gluTessNormal(tess, 0, 0, 1);
  for (auto _ : state) {
    GluPass count;
    for (std::vector<Contour>& contours : text.contours) {
      gluTessBeginPolygon(tess, &count);
      for (Contour& contour : contours) {
        gluTessBeginContour(tess);
        for (size_t k = 0; k + 2 < contour.size(); k += 3) gluTessVertex(tess, &contour[k], &contour[k]);
        gluTessEndContour(tess);
      }
      gluTessEndPolygon(tess);
    }
    g_gluTriangles = count.vertices / 3;
    benchmark::DoNotOptimize(count.vertices);
  }
  gluDeleteTess(tess);
}

class TextReporter : public bench::ComparisonReporter {
 public:
  TextReporter()
      : ComparisonReporter(
            {{"text faces", "Tessellate/engine_text_faces/repeats:5", "Tessellate/glu_text_faces/repeats:5"}}, "GLU") {}
  void Finalize() override {
    std::printf("\ntriangles: engine %d, GLU %d\n", g_engineTriangles, g_gluTriangles);
    ComparisonReporter::Finalize();
  }
};

}  // namespace

int main(int argc, char** argv) {
  const EngineModule modules[] = {kDrawingModule, k3DModule};
  RegisterModules(modules);
  AppContext context;
  context.LoadAppFonts();
  Model3D* world = nullptr;
  TextFaces text = MakeText(context, world);
  if (text.faces.empty()) {
    std::fprintf(stderr, "no characters were laid out (no font)\n");
    return 1;
  }
  benchmark::RegisterBenchmark("Tessellate/engine_text_faces", [&text](benchmark::State& s) { EngineFaces(s, text); })
      ->Repetitions(5)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Tessellate/glu_text_faces", [&text](benchmark::State& s) { GluFaces(s, text); })
      ->Repetitions(5)
      ->Unit(benchmark::kMillisecond);
  TextReporter reporter;
  const int status = bench::RunBenchmarks(argc, argv, reporter);
  TreeNode::Free(world);
  return status;
}
