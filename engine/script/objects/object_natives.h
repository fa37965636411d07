// The native functions behind the methods of the kernel script classes, and
// the reading of their arguments. Each has the native binding signature:
// it reads its parameters from the call's arguments by name or by their
// place in its interface, writes its result and answers 0, or 1 for a
// failed call.
#pragma once

#include <cstddef>

#include "engine/script/types/value.h"

class NativeArguments;
class NamedObject;
class ObjEnvironment;
class ObjExprTuple;
class ObjType;

namespace object_natives {

// The argument readers and result writers, which the natives of other
// classes take in whole with `using namespace object_natives::values`.
inline namespace values {

// ---- Arguments: "given" means present and holding a non-null value.
const char* TextArg(NativeArguments* args, const char* name);
// Not given: `fallback`.
bool BoolArg(NativeArguments* args, const char* name, bool fallback = true);
int IntArg(NativeArguments* args, const char* name, int fallback);
NamedObject* ObjectArg(NativeArguments* args, const char* name);
// A "Type" argument: the class it names; null when not given or unknown.
ObjType* TypeArg(NativeArguments* args, const char* name);
// The argument's value itself (shared); null when the entry is absent.
TaggedValue* ValueArg(NativeArguments* args, const char* name);

// ---- The same read by the parameter's place in the native's interface,
// without a search: the places are named by an enumeration, in the order
// of the native's interface.
const char* TextArg(NativeArguments* args, size_t position);
bool BoolArg(NativeArguments* args, size_t position, bool fallback = true);
int IntArg(NativeArguments* args, size_t position, int fallback);
ObjType* TypeArg(NativeArguments* args, size_t position);
NamedObject* ObjectArg(NativeArguments* args, size_t position);
TaggedValue* ValueArg(NativeArguments* args, size_t position);
// A "tuple" argument: the tuple expression written in the call, not
// evaluated; null when not given.
ObjExprTuple* TupleArg(NativeArguments* args, size_t position);

// ---- Results: the old result is freed first.
void SetObject(TaggedValue& result, NamedObject* object);
void SetInt(TaggedValue& result, int number);
void SetBool(TaggedValue& result, bool truth);
// A copy of `text` (null stays null) under the kernel type in `slot`.
void SetText(TaggedValue& result, const char* text, int slot);

}  // namespace values

#define OBJECT_NATIVE(name) \
  unsigned long name(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env)

// Names, classes and status.
OBJECT_NATIVE(Class);
OBJECT_NATIVE(Name);
OBJECT_NATIVE(ClassName);
OBJECT_NATIVE(Rename);
OBJECT_NATIVE(IsAnonymous);
OBJECT_NATIVE(IsObjectOf);
OBJECT_NATIVE(SameTypeOf);
OBJECT_NATIVE(SetObjStatus);
OBJECT_NATIVE(GetObjStatus);
// Children and parents.
OBJECT_NATIVE(GetChild);
OBJECT_NATIVE(Parent);
OBJECT_NATIVE(ChildNumber);
OBJECT_NATIVE(ArrangeOrder);
OBJECT_NATIVE(FirstChild);
OBJECT_NATIVE(NextChild);
OBJECT_NATIVE(LastChild);
OBJECT_NATIVE(PrevChild);
OBJECT_NATIVE(Reparent);
OBJECT_NATIVE(Delete);
OBJECT_NATIVE(DeleteChild);
OBJECT_NATIVE(Clone);
OBJECT_NATIVE(CloneSelf);
OBJECT_NATIVE(CopyAttribute);
OBJECT_NATIVE(CopyChildren);
OBJECT_NATIVE(SetText);
// Creating, loading and saving.
OBJECT_NATIVE(SaveToClass);
OBJECT_NATIVE(Create);
OBJECT_NATIVE(LoadChild);
OBJECT_NATIVE(LoadContent);
OBJECT_NATIVE(AddTextItems);
OBJECT_NATIVE(LoadTextItems);
OBJECT_NATIVE(LoadText);
OBJECT_NATIVE(Preload);
OBJECT_NATIVE(StopThread);
OBJECT_NATIVE(GetLoadStatus);
OBJECT_NATIVE(HasLoaded);
OBJECT_NATIVE(Import);
OBJECT_NATIVE(Export);
// Attributes and calls by name.
OBJECT_NATIVE(GetAttributeValue);
OBJECT_NATIVE(SetAttribute);
OBJECT_NATIVE(CallFunction);
OBJECT_NATIVE(HasFunction);
OBJECT_NATIVE(GetObject);
OBJECT_NATIVE(Set);
OBJECT_NATIVE(Get);
OBJECT_NATIVE(Call);
OBJECT_NATIVE(GetString);
OBJECT_NATIVE(GetInteger);
OBJECT_NATIVE(GetFloat);
// Animation, signals, connections and joysticks.
OBJECT_NATIVE(DoAnimation);
OBJECT_NATIVE(Wait);
OBJECT_NATIVE(IsDirectConnectedTo);
OBJECT_NATIVE(IsConnectedTo);
OBJECT_NATIVE(Connect);
OBJECT_NATIVE(Disconnect);
OBJECT_NATIVE(DisconnectAll);
OBJECT_NATIVE(GrabJoystick);
OBJECT_NATIVE(ReleaseJoystick);
// Dictionary and MapDictionary.
OBJECT_NATIVE(Lookup);
OBJECT_NATIVE(NumberOfItems);
OBJECT_NATIVE(Map);
OBJECT_NATIVE(SetMap);

#undef OBJECT_NATIVE

}  // namespace object_natives
