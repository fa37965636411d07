/*
 * Loads a face set's mesh from the file named by data and centres it. The load happens during
 * compilation when a compiler is given, otherwise in Initialize, and again when data changes on a
 * realized object; loaded keeps Initialize from repeating it.
 */
#include "engine/3d/geometry/indexed_face.h"

#include "engine/3d/objects/architecture/mesh_data_file.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/script/compiler/sy_compiler.h"

IndexedFace::IndexedFace(unsigned long classId, const char* name, NamedObject* parent)
    : FaceSet(classId, name, parent) {}

void IndexedFace::LoadMesh(ThreadPreload* preload) {
  if (data) LoadGeometryStreamResource(*this, data, sourceFolder, preload);
  loaded = 1;
}

void IndexedFace::SetCompileInfo(SYCompiler* compiler) {
  FaceSet::SetCompileInfo(compiler);
  if (compiler && data) LoadMesh(compiler->PreloadWorker());
}

void IndexedFace::Initialize() {
  if (!loaded && data) LoadMesh(nullptr);
  if (data) CentrePoints();
  FaceSet::Initialize();
}

void IndexedFace::Clearance() {
  MemFree(data);
  data = nullptr;
  FaceSet::Clearance();
}

void IndexedFace::WhenAttributeChanged(void* member) {
  if (member == &data && data && Realized()) {
    LoadMesh(nullptr);
    CentrePoints();
  }
  FaceSet::WhenAttributeChanged(member);
}

void IndexedFace::WriteAttrToFile(NamedObject* root, FILE* f, int& lines, int indent, ObjType* type,
                                  NamedObject* classFileObject, const char* prefix, unsigned long options) {
  char* kept = data;
  // Hidden from the base class's writer, then restored, because the object still owns the string
  // and Clearance frees it.
  data = nullptr;
  FaceSet::WriteAttrToFile(root, f, lines, indent, type, classFileObject, prefix, options);
  data = kept;
}

// Points with x 1, 2 and 6 have mean 3 and become -2, -1 and 3, with center.x 3. Call it once per
// load: a second call would find a mean near 0 and reset center.
void IndexedFace::CentrePoints() {
  const int32_t n = ElementCount(points);
  if (n == 0) return;
  double sum[3] = {0, 0, 0};
  for (int32_t k = 0; k < n; ++k) {
    sum[0] += (*points)[k].x;
    sum[1] += (*points)[k].y;
    sum[2] += (*points)[k].z;
  }
  const XYZ mean{float(sum[0] / n), float(sum[1] / n), float(sum[2] / n)};
  center = mean;
  Matrix4 move;
  translation_3d(-mean.x, -mean.y, -mean.z, move);
  Transform(move, points);
  PlacementChanged();
  ClearPoints();
  WriteScriptArrays();
}
