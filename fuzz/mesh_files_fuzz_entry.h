// One fuzz input through the mesh file readers and into a face set. The
// first byte chooses the kind of file (bit 0: a DXF drawing, else mesh
// text) and how many points the face set has before (bits 1 and 2); the
// rest is the file's text. Whatever the text, the counts stay within what
// its bytes could hold, an accepted mesh names only points it has, and the
// face set triangulates, bounds and lights what it took. Shared by the
// libFuzzer target and the test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/objects/architecture/mesh_data_file.h"
#include "engine/core/memory.h"
#include "fuzz/fuzz_fail.h"

namespace mesh_files_fuzz {

inline void Fail(const char* what) { FuzzFail("mesh files", what); }

inline void CheckMesh(const MeshData& mesh, size_t textSize, int32_t pointsBefore) {
  if (mesh.points && mesh.points->size() > textSize + 1) Fail("more points than the bytes could hold");
  if (mesh.index && mesh.index->size() > 4 * textSize + 8) Fail("a longer index than the bytes could hold");
  const int32_t points = mesh.points ? int32_t(mesh.points->size()) : pointsBefore;
  if (mesh.index)
    for (const int32_t entry : *mesh.index)
      if (entry < -1 || entry >= points) Fail("an accepted face names a point the mesh lacks");
}

// A face set under `parent` with `count` points of its own and one face.
inline FaceSet* FaceSetBefore(NamedObject* parent, int32_t count) {
  auto* faces = new FaceSet("faces", parent);
  if (count > 0) {
    faces->points = NewXYZStream(count);
    for (int32_t k = 0; k < count; ++k) (*faces->points)[k] = XYZ{float(k), float(k * k), 1};
    faces->index = NewIntegerStream(count + 1);
    for (int32_t k = 0; k < count; ++k) (*faces->index)[k] = k;
    (*faces->index)[count] = -1;
  }
  faces->Initialize();
  return faces;
}

inline int RunMeshFilesFuzzInput(NamedObject* parent, const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint16_t type = (data[0] & 1) ? kResourceDXF : kResourceMeshText;
  const int32_t pointsBefore = (data[0] >> 1) & 3;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  MeshData mesh;
  std::string fault;
  const bool accepted = ReadMeshData(text, type, pointsBefore, mesh, fault);
  if (!accepted && (mesh.points || mesh.index || fault.empty())) Fail("a refused file without a reason or kept");
  CheckMesh(mesh, text.size(), pointsBefore);
  FaceSet* faces = FaceSetBefore(parent, pointsBefore);
  if (accepted && (mesh.points || mesh.index)) {
    if (!ApplyMeshData(*faces, mesh)) Fail("the face set did not take an accepted mesh");
    faces->Initialize();
    XYZWHD box{};
    faces->BoundBoxBeforeTransform(box, 0);
    (void)faces->GetFaceNormals();
    (void)faces->GetVertexNormals();
    (void)faces->GetSmoothNormals();
    (void)faces->FaceIndices();
  }
  faces->RemoveForDelete();
  TreeNode::Free(faces);
  return 0;
}

}  // namespace mesh_files_fuzz
