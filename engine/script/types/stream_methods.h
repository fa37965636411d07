// The methods every stream type inherits from the generic type "stream":
// "Length", "Append" and "Remove". A call on a stream or array value passes
// the value itself as the method's object, in a StreamCallTarget; "Append"
// and "Remove" answer the changed stream, which the caller stores back.
#pragma once

#include "engine/script/types/value.h"

class NamedObject;
class TypeStream;

// What a stream method is called on: the stream's (or array's) tag and its
// value words, the block being the target's own.
struct StreamCallTarget {
  TaggedValue value;
};

// The object a stream method receives for `target`, and back.
inline NamedObject* AsMethodSelf(StreamCallTarget* target) { return reinterpret_cast<NamedObject*>(target); }
inline StreamCallTarget* AsStreamTarget(NamedObject* self) { return reinterpret_cast<StreamCallTarget*>(self); }

// Declares the three methods on the generic stream type.
void DeclareStreamMethods(TypeStream* stream);
