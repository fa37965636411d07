// Binding the arguments of a call to the parameters of the chosen calling
// interface: one ObjectValue per parameter, holding the argument converted
// to its type. Native calls gather them, named after the parameters, into a
// temporary Dictionary; calls of methods written in script make them locals
// in the slots of the method's environment.
#pragma once

#include <vector>

#include "engine/script/types/value.h"

class Dictionary;
class NamedObject;
class ObjEnvironment;
class ObjExprTuple;
class ObjTupleEleName;
class ObjType;
class TypeIO;

class ArgumentBinding {
 public:
  // Arguments are evaluated in `env`. With `into` the entries become its
  // children, or its locals when it is an environment (and stay there);
  // without it a Dictionary is made and freed with the binding. Parameters typed by an expression's type are
  // resolved in `typeEnv` (`env` when null).
  ArgumentBinding(ObjEnvironment* env, NamedObject* self, NamedObject* scope, NamedObject* owner,
                  NamedObject* into = nullptr, ObjEnvironment* typeEnv = nullptr);
  ~ArgumentBinding();
  ArgumentBinding(const ArgumentBinding&) = delete;
  ArgumentBinding& operator=(const ArgumentBinding&) = delete;

  // Binds the parameters of `io` to the arguments. False when the call
  // fails at once; a refused conversion leaves Accepted() false. With
  // `everyParameter` a positional parameter left without an argument or
  // default fails the call too.
  bool Bind(TypeIO* io, ObjExprTuple* args, bool everyParameter = false);
  bool Accepted() const { return accepted_; }
  // The argument dictionary of a native call; null when the interface has
  // no parameters.
  Dictionary* Get() const { return dictionary_; }

 private:
  enum class Binding { kBound, kLeftOut, kRefused, kFailed };

  static bool IsTypeParameter(ObjTupleEleName* parameter);
  static bool IsNamedType(NamedObject* source);
  Binding BindParameter(ObjTupleEleName* parameter, NamedObject* argument);
  bool Convert(ObjType* type, TaggedValue& raw, TaggedValue& converted);
  void AddStaticContext();
  void TagObject(const char* name, NamedObject* object);
  // Enters one bound value (taken over) for `parameter`, or under
  // `fixedName` without one.
  void Place(ObjTupleEleName* parameter, const char* fixedName, TaggedValue& value);

  ObjEnvironment* env_;
  ObjEnvironment* typeEnv_;
  NamedObject* self_;
  NamedObject* scope_;
  NamedObject* owner_;
  NamedObject* into_;
  ObjEnvironment* frame_;
  Dictionary* dictionary_ = nullptr;
  std::vector<TaggedValue> scratch_;
  bool accepted_ = true;
};
