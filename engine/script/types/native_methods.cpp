/*
 * Turns a table of native methods into methods of a class, each with at most one interface built
 * from its parameter rows.
 */
#include "engine/script/types/native_methods.h"

#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/type_io.h"

void AddNativeMethods(ObjType* cls, std::initializer_list<NativeMethod> methods, unsigned char memberFlag,
                      ObjType* (*typeNamed)(const char*)) {
  for (const NativeMethod& m : methods) {
    ObjType* result = m.result ? typeNamed(m.result) : nullptr;
    ObjFrozenClass* method = cls->AddClass(m.name, result, m.native, memberFlag);
    // Such a method has no interface at all, whereas an empty list still gets one with no
    // elements.
    if (!m.hasList) continue;
    TypeIO* io = method->AddInterface(result);
    for (const NativeParameter& p : m.parameters) {
      if (p.byDefault)
        io->AddElement(p.name, typeNamed(p.type), *p.byDefault);
      else
        io->AddElement(p.name, typeNamed(p.type), static_cast<ObjExpr*>(nullptr));
    }
    io->Initialize();
  }
}
