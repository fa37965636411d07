// The script classes "IndexedGeometry" (on "Geometry") and "FaceSet" (on
// "IndexedGeometry").
#include "engine/3d/geometry/face_set.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

void RegisterFaceSetClasses() {
  ObjType* base = RegisteredType("Geometry");
  if (!base || RegisteredType("IndexedGeometry")) return;
  auto* indexed = new MakingClass<IndexedGeometry>("IndexedGeometry", base);
  {
    SampleFields<IndexedGeometry> f(indexed);
    f.Add("points", KernelType(kKernelXYZScaleStream), &IndexedGeometry::points);
    f.Add("colors", KernelType(kKernelColorStream), &IndexedGeometry::colors);
    f.Add("color_index", KernelType(kKernelIntegers), &IndexedGeometry::color_index);
  }
  auto* faces = new MakingClass<FaceSet>("FaceSet", indexed);
  SampleFields<FaceSet> f(faces);
  f.Add("index", KernelType(kKernelIntegers), &FaceSet::index);
  f.Add("crease_angle", KernelType(kKernelAngle360), &FaceSet::crease_angle, DoubleValue(kFaceSetDefaultCrease));
}
