// The script side of the geometry holders that goes beyond fields and plain
// natives: the "Explode" method of "Geometry" and the class of "Shape3D",
// which makes shapes by name and owner and turns a surface assigned where a
// shape is expected into a hidden shape that owns it.
#pragma once

#include "engine/script/types/native_methods.h"

class ObjClass;
class ObjType;

// "Explode": the geometry explodes with the "explosion" argument (none when
// it is missing).
unsigned long ExplodeNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env);

// The class "Shape3D" under `base`: it makes shapes by name and owner, and
// an assigned surface becomes a hidden shape that owns it.
ObjClass* NewShape3DClass(ObjType* base);
