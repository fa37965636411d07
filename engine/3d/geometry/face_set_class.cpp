// The script classes "IndexedGeometry" (on "Geometry") and "FaceSet" (on
// "IndexedGeometry"), and the enumeration "ShapeHint".
#include "engine/3d/geometry/face_set.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/value.h"

// Values follow the order of the names, so Default is 0, Cylinder 1, Sphere 2, Box 3 and Plane 4;
// a name put in the middle would renumber those after it. A second call finds the type and changes
// nothing.
void RegisterShapeHintEnum() {
  if (RegisteredType("ShapeHint")) return;
  auto* hint = new TypeEnum("ShapeHint");
  const char* const names[] = {"Default", "Cylinder", "Sphere", "Box", "Plane"};
  unsigned short value = 0;
  for (const char* name : names) hint->AddName(name, value++);
}

void RegisterIndexedGeometryClass() {
  ObjType* base = RegisteredType("Geometry");
  // The base class must be registered before this runs: without "Geometry" nothing is made, and a
  // later call can still succeed. The second test keeps a repeated call from making the class
  // twice.
  if (!base || RegisteredType("IndexedGeometry")) return;
  auto* indexed = new MakingClass<IndexedGeometry>("IndexedGeometry", base);
  SampleFields<IndexedGeometry> f(indexed);
  f.Add("points", KernelType(kKernelXYZScaleStream), &IndexedGeometry::pointsField);
  f.Add("colors", KernelType(kKernelColorStream), &IndexedGeometry::colorsField);
  f.Add("color_index", KernelType(kKernelIntegers), &IndexedGeometry::colorIndexField);
}

void RegisterFaceSetClass() {
  ObjType* indexed = RegisteredType("IndexedGeometry");
  if (!indexed || RegisteredType("FaceSet")) return;
  // Must come before the fields are added, because "shape_hint" looks its type up by name.
  RegisterShapeHintEnum();
  auto* faces = new MakingClass<FaceSet>("FaceSet", indexed);
  SampleFields<FaceSet> f(faces);
  f.Add("index", KernelType(kKernelIntegers), &FaceSet::indexField);
  f.Add("point_tex", KernelType(kKernelXYScaleStream), &FaceSet::pointTexField);
  f.Add("index_tex", KernelType(kKernelXYScaleStream), &FaceSet::indexTexField);
  f.Add("crease_angle", KernelType(kKernelAngle360), &FaceSet::crease_angle, DoubleValue(kFaceSetDefaultCrease));
  f.Add("source", RegisteredTypeOrObject("Geometry"), &FaceSet::source);
  f.Add("shape_hint", RegisteredType("ShapeHint"), &FaceSet::shape_hint, IntValue(kShapeHintDefault));
}
