// The script class "ObjectBool" (on "GroupModified").
#include "engine/3d/objects/solids/object_bool.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

void InitializeObjectBoolClasses() {
  ObjType* base = RegisteredType("GroupModified");
  // Without the base type nothing is registered, and a second call changes nothing.
  if (!base || RegisteredType("ObjectBool")) return;
  auto* combined = new MakingClass<ObjectBool>("ObjectBool", base);
  SampleFields<ObjectBool> f(combined);
  // Both defaults match the member initializers in the class, so nodes start alike whether made
  // from script or from C++.
  f.Add("crease_angle", KernelType(kKernelAngle360), &ObjectBool::crease_angle, DoubleValue(kFaceSetDefaultCrease));
  f.Add("operation", RegisteredType("BoolOperator"), &ObjectBool::operation, IntValue(kBoolAnd));
}
