// The script class "IndexedFace" (on "FaceSet").
#include "engine/3d/geometry/indexed_face.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

// Requires "FaceSet" to be registered first; otherwise, or on a repeated call, nothing is added.
// "source" is disabled here, and "data" names the mesh file.
void RegisterIndexedFaceClass() {
  ObjType* faces = RegisteredType("FaceSet");
  if (!faces || RegisteredType("IndexedFace")) return;
  auto* indexed = new MakingClass<IndexedFace>("IndexedFace", faces);
  indexed->DisableMember("source");
  SampleFields<IndexedFace> f(indexed);
  f.Add("data", KernelType(kKernelFileName), &IndexedFace::data);
}
