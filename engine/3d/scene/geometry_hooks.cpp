/*
 * Connects script calls and assignments to the geometry classes. An assigned surface is first let
 * through by the type check and then wrapped in a new shape by the object conversion, so the two
 * must agree on what they take.
 */
#include "engine/3d/scene/geometry_hooks.h"

#include "engine/3d/geometry/surface.h"
#include "engine/3d/scene/geometry_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/fill_and_stroke_classes.h"

unsigned long ExplodeNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kExplosion };
  if (Geometry3D* node = AsGeometry3D(self)) node->Explode(drawable_natives::ObjectArg(args, kExplosion));
  return 0;
}

namespace {

class Shape3DClass : public MakingClass<Shape3D, MakeForm::kByName> {
 public:
  using MakingClass::MakingClass;

  // Surfaces are taken: they are converted when they are assigned.
  bool AcceptType(ObjType* from) override {
    ObjType* surface = RegisteredType("Surface");
    return ObjClass::AcceptType(from) || (from && surface && from->IsSubtypeOf(surface));
  }
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* holder) override {
    return ConvertAssignedObject(*this, out, in, holder);
  }
  NamedObject* ConvertObject(const char* name, NamedObject* parent, NamedObject* existing, bool& reused,
                             unsigned char flag) override {
    // Null and objects that already are of this class need no wrapping and take the ordinary
    // route.
    if (!existing || existing->IsObjectOf(ClassID()))
      return ObjClass::ConvertObject(name, parent, existing, reused, flag);
    // The flag stays false when the object is no surface and null is returned; it turns true only
    // once the shape is complete.
    reused = false;
    Surface* surface = AsSurface(existing);
    if (!surface) return nullptr;
    auto* shape = new Shape3D(name, parent);
    // The hidden style and the surface are both set before Initialize runs, so the shape is never
    // initialized empty.
    shape->draw_style |= kDrawStyleHidden;
    shape->SetSurface(surface);
    shape->Initialize();
    reused = true;
    return shape;
  }
};

}  // namespace

ObjClass* NewShape3DClass(ObjType* base) { return new Shape3DClass("Shape3D", base); }
