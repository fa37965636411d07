// The common form of the standard library's built-ins: a native method of
// the standard library class, called on the standard library object with
// the call's arguments (read by parameter name, absent when neither given
// nor defaulted), the result value and the calling environment.
#pragma once

class NativeArguments;
class NamedObject;
class ObjEnvironment;
class TaggedValue;

// A built-in may leave any of them unread.
#define LIBRARY_NATIVE(name)                                                                \
  unsigned long name([[maybe_unused]] NamedObject* self, [[maybe_unused]] NativeArguments* args, \
                     [[maybe_unused]] TaggedValue& result, [[maybe_unused]] ObjEnvironment* env)
