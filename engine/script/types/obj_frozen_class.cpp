#include "engine/script/types/obj_frozen_class.h"

#include "engine/script/types/argument_binding.h"
#include "engine/script/types/type_io.h"

ObjFrozenClass::ObjFrozenClass(const char* name, ObjType* ownerClass, ObjType* result, NativeFunction function)
    : ObjClass(name, ownerClass, result), native(function) {}

unsigned long ObjFrozenClass::Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io,
                                   TaggedValue& result, NamedObject* scope, NamedObject* owner) {
  if (!native) return 1;
  if (!io) {
    auto* first = interfaces.Head();
    ObjType* type = first ? first->item : nullptr;
    io = type && type->IsIOType() ? static_cast<TypeIO*>(type) : nullptr;
  }
  ArgumentBinding arguments(env, self, scope, owner);
  if (!arguments.Bind(io, args) || !arguments.Accepted()) return 1;
  return native(self, arguments.Get(), result, env);
}
