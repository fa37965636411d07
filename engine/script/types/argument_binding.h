// Binding the arguments of a call to the parameters of the chosen calling
// interface, each converted to its parameter's type. Native calls gather
// them by position into a NativeArguments record; calls of methods written
// in script make them locals in the slots of the method's environment.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/script/types/type_io.h"
#include "engine/script/types/value.h"

class NamedObject;
class NativeArguments;
class ObjEnvironment;
class ObjExprTuple;
class ObjTupleEleName;
class ObjType;

// The arguments of a call of a script method that gives one argument for
// each parameter by position when every parameter takes a number of its
// own type as it is: what binding reads of each parameter and its
// argument, taken before any argument is evaluated (a call made meanwhile
// may list the parameters again). A call site keeps it while the class
// epoch stays, as the interface's parameter list is kept.
struct NumberArguments {
  static constexpr size_t kMost = 6;
  struct Entry {
    ObjTupleEleName* element;
    ObjType* type;
    NamedObject* argument;
  };
  // False, nothing kept, for any other call.
  bool Plan(TypeIO* io, ObjExprTuple* args);

  size_t count = 0;
  Entry entries[kMost];
};

class ArgumentBinding {
 public:
  // Arguments are evaluated in `env` and become the locals of `frame`
  // (and stay there). Parameters typed by an expression's type are
  // resolved in `typeEnv`.
  ArgumentBinding(ObjEnvironment* env, NamedObject* self, NamedObject* scope, NamedObject* owner, ObjEnvironment* frame,
                  ObjEnvironment* typeEnv);
  // Arguments of a native call, evaluated in `env`, go into `natives`;
  // `parameters` describes the native's interface (kept by the caller).
  ArgumentBinding(ObjEnvironment* env, NamedObject* self, NamedObject* scope, NamedObject* owner,
                  NativeArguments& natives, std::span<const TypeIO::Parameter> parameters);
  ~ArgumentBinding();
  ArgumentBinding(const ArgumentBinding&) = delete;
  ArgumentBinding& operator=(const ArgumentBinding&) = delete;

  // Binds the parameters of `io` to the arguments. False when the call
  // fails at once; a refused conversion leaves Accepted() false. With
  // `everyParameter` a positional parameter left without an argument or
  // default fails the call too.
  bool Bind(TypeIO* io, ObjExprTuple* args, bool everyParameter = false);
  // Binds the arguments of `numbers`, evaluated in `env`, as the locals of
  // `frame`: each of its parameter's type as it is, any other converted as
  // Bind converts it. False when an argument fails or is refused. Nothing
  // may plan `numbers` anew meanwhile (a call an argument makes).
  static bool BindNumbers(const NumberArguments& numbers, ObjEnvironment* env, NamedObject* self,
                          ObjEnvironment* frame);
  // Binds `argument` (null: none given) to the native parameter at
  // `position` as Bind binds each argument of a call by position; false
  // when the call fails at once.
  bool BindNativeAt(size_t position, NamedObject* argument);
  bool Accepted() const { return accepted_; }
  // The parameter without a default that a named call left out (the call
  // failed for it); null when none was.
  const char* UnnamedParameter() const { return unnamedParameter_; }
  // The native called only reads its arguments and runs no script: String
  // locals are lent to it, not copied.
  void LendTexts() { lendsTexts_ = true; }

 private:
  enum class Binding { kBound, kLeftOut, kRefused, kFailed };

  static bool IsNamedType(NamedObject* source);
  static bool BindConverted(const NumberArguments::Entry& parameter, size_t position, ObjEnvironment* env,
                            NamedObject* self, ObjEnvironment* frame, TaggedValue& raw);
  Binding BindParameter(const TypeIO::Parameter& parameter, NamedObject* argument);
  // Settles what binding `parameter` answered; false when the call fails.
  bool Settle(Binding binding, const TypeIO::Parameter& parameter, bool named, bool everyParameter);
  bool LendLocalText(const TypeIO::Parameter& parameter, NamedObject* source);
  bool Convert(ObjType* type, TaggedValue& raw, TaggedValue& converted);
  void AddStaticContext();
  void TagObject(const char* name, NamedObject* object);
  // Enters one bound value (taken over) for `parameter`, the one at
  // `position_`, or under `fixedName` without one.
  void Place(ObjTupleEleName* parameter, const char* fixedName, TaggedValue& value);

  ObjEnvironment* env_;
  ObjEnvironment* typeEnv_;
  NamedObject* self_;
  NamedObject* scope_;
  NamedObject* owner_;
  ObjEnvironment* frame_ = nullptr;
  NativeArguments* natives_ = nullptr;
  std::span<const TypeIO::Parameter> nativeParameters_;
  size_t position_ = 0;
  std::vector<TaggedValue> scratch_;
  bool accepted_ = true;
  const char* unnamedParameter_ = nullptr;
  bool lendsTexts_ = false;
};
