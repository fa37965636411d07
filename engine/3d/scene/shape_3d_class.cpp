// The script class "Shape3D" (on "Geometry").
#include "engine/3d/scene/geometry_hooks.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

namespace natives = drawable_natives;

#define SHAPE_NATIVE(name)                                                                                     \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

// Gives null for a null object and for one of another class, so each native tests the result
// before using it.
Shape3D* AsShape(NamedObject* self) { return dynamic_cast<Shape3D*>(self); }

// Shape3D::SetSurface decides whether the given surface moves under this shape or only lends its
// points; its answer is dropped here, so a script can't tell the two apart. A missing or wrong
// object ends the call with nothing changed.
SHAPE_NATIVE(SetSurface) {
  enum Parameter : size_t { kSurface, kUpdate };
  Shape3D* shape = AsShape(self);
  Surface* given = AsSurface(natives::ObjectArg(args, kSurface));
  if (!shape || !given) return 0;
  shape->SetSurface(given);
  // Runs even when SetSurface answered false, because the shape's own surface may then be showing
  // the given one's points.
  if (natives::UpdateArg(args, kUpdate)) shape->UpdateSelf(false);
  return 0;
}

SHAPE_NATIVE(Reset) {
  if (Shape3D* shape = AsShape(self)) shape->ClearInternalPoints();
  return 0;
}

void AddShapeFields(ObjClass* cls) {
  SampleFields<Shape3D> f(cls);
  ObjType* image = KernelType(kKernelImageStruct);
  f.Add("surface", RegisteredTypeOrObject("Surface"), &Shape3D::surface);
  // The defaults given here for color_delta and crease_angle repeat the member initialisers in
  // Shape3D; change both together.
  f.Add("color_delta", KernelType(kKernelFloat01), &Shape3D::color_delta, FloatValue(0.5f));
  f.Add("colors", KernelType(kKernelColorMatrix), &Shape3D::colors);
  f.Add("color_image", image, &Shape3D::color_image);
  f.Add("mask", image, &Shape3D::mask);
  f.Add("transparency", KernelType(kKernelFloat01), &Shape3D::transparency);
  f.Add("crease_angle", KernelType(kKernelAngle360), &Shape3D::crease_angle, DoubleValue(kDefaultCreaseAngle));
}

void AddShapeMethods(ObjClass* cls) {
  AddNativeMethods(cls,
                   {
                       {"SetSurface", nullptr, SetSurface, {{"surface", "Surface"}, {"update", "Bool"}}},
                       {"Reset", nullptr, Reset, {}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

// "Geometry" has to be registered first, otherwise nothing happens. A second call finds "Shape3D"
// and returns, so fields and methods are not added twice.
void RegisterShape3DClass() {
  ObjType* base = RegisteredType("Geometry");
  if (!base || RegisteredType("Shape3D")) return;
  ObjClass* cls = NewShape3DClass(base);
  cls->DisableMember("motion");
  AddShapeFields(cls);
  AddShapeMethods(cls);
}
