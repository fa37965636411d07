// The script classes "PointSet" and "LineSet" (on "IndexedGeometry").
#include "engine/3d/geometry/line_set.h"
#include "engine/3d/geometry/point_set.h"
#include "engine/3d/geometry/surface.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/outline.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"

namespace {

namespace natives = drawable_natives;

// Runs `take` with the named argument of type T when it is given, then
// redraws unless "update" is false.
template <class Set, class T, class Take>
unsigned long WithArgument(NamedObject* self, NativeArguments* args, const char* name, Take take) {
  auto* set = dynamic_cast<Set*>(self);
  auto* given = dynamic_cast<T*>(natives::ObjectArg(args, name));
  if (!set || !given) return 0;
  (set->*take)(given);
  if (natives::UpdateArg(args)) set->UpdateSelf(false);
  return 0;
}

unsigned long NativeSetPointFromSurface(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  return WithArgument<PointSet, Surface>(self, args, "surface", &PointSet::SetPointFromSurface);
}

unsigned long NativeSetLineFromSurface(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  return WithArgument<LineSet, Surface>(self, args, "surface", &LineSet::SetLineFromSurface);
}

unsigned long NativeSetLineFromOutline(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  return WithArgument<LineSet, Outline>(self, args, "outline", &LineSet::SetLineFromOutline);
}

void RegisterPointSet(ObjType* base) {
  auto* cls = new MakingClass<PointSet>("PointSet", base);
  cls->DisableMember("motion");
  {
    SampleFields<PointSet> f(cls);
    f.Add("size", KernelType(kKernelFloat), &PointSet::size, FloatValue(10.0f));
    f.Add("node", RegisteredTypeOrObject("Geometry"), &PointSet::node);
    f.Add("source", RegisteredTypeOrObject("Geometry"), &PointSet::source);
  }
  AddNativeMethods(cls,
                   {{"SetPointFromSurface", nullptr, NativeSetPointFromSurface, {{"surface", "Surface"}, {"update", "Bool"}}}},
                   1, RegisteredTypeOrObject);
}

void RegisterLineSet(ObjType* base) {
  auto* cls = new MakingClass<LineSet>("LineSet", base);
  cls->DisableMember("motion");
  {
    SampleFields<LineSet> f(cls);
    f.Add("size", KernelType(kKernelFloat), &LineSet::size, FloatValue(1.0f));
    f.Add("index", KernelType(kKernelIntegers), &LineSet::indexField);
    f.Add("node", RegisteredTypeOrObject("Geometry"), &LineSet::node);
    f.Add("cross_section", RegisteredTypeOrObject("Outline"), &LineSet::cross_section);
    f.Add("source", RegisteredTypeOrObject("Geometry"), &LineSet::source);
  }
  AddNativeMethods(cls,
                   {
                       {"SetLineFromSurface", nullptr, NativeSetLineFromSurface, {{"surface", "Surface"}, {"update", "Bool"}}},
                       {"SetLineFromOutline", nullptr, NativeSetLineFromOutline, {{"outline", "Outline"}, {"update", "Bool"}}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

void RegisterPointSetClasses() {
  ObjType* base = RegisteredType("IndexedGeometry");
  if (!base || RegisteredType("PointSet")) return;
  RegisterPointSet(base);
  RegisterLineSet(base);
}
