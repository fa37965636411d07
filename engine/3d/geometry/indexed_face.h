// A face set that loads its mesh from a file (script class "IndexedFace"):
// "data" names a mesh file, which the application's file search finds. The
// file's points and faces replace the face set's, which is then centred on
// the mean of its points. A written IndexedFace holds the points and faces
// themselves, not the file name.
//
// Main thread only (a face set compiled on a preload worker loads there,
// under the global lock).
#pragma once

#include <cstdint>

#include "engine/3d/geometry/face_set.h"

class ThreadPreload;

// IndexedType of an IndexedFace: 0x40000 marks it.
constexpr uint32_t kIndexedFileFace = 0x50000;

class IndexedFace : public FaceSet {
 public:
  IndexedFace(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  // Loads the mesh when compiling has not, centres it and triangulates it.
  void Initialize() override;
  void Clearance() override;
  void WhenAttributeChanged(void* member) override;
  // Loads the mesh while compiling, on the compiler's preload worker.
  void SetCompileInfo(SYCompiler* compiler) override;
  // Writes the points and faces without "data".
  void WriteAttrToFile(NamedObject* root, FILE* f, int& lines, int indent, ObjType* type,
                       NamedObject* classFileObject, const char* prefix, unsigned long options) override;
  uint32_t IndexedType() override { return kIndexedFileFace; }

  // Moves the centre to the mean of the points and makes the points
  // relative to it; nothing without points.
  void CentrePoints();

  char* data = nullptr;  // owned: the mesh file's name
  uint8_t loaded = 0;    // the file has been read

 private:
  void LoadMesh(ThreadPreload* preload);
};

// The script class "IndexedFace" (on "FaceSet"), once.
void RegisterIndexedFaceClass();
