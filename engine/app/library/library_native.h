// The common form of the standard library's built-ins: a native method of
// the standard library class, called on the standard library object with
// the argument dictionary (parameters by name, absent when neither given
// nor defaulted), the result value and the calling environment.
#pragma once

class Dictionary;
class NamedObject;
class ObjEnvironment;
class TaggedValue;

#define LIBRARY_NATIVE(name) \
  unsigned long name(NamedObject* self, Dictionary* args, TaggedValue& result, ObjEnvironment* env)
