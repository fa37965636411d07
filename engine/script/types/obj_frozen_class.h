// Native methods: an ObjFrozenClass is a method of a native class whose
// body is a native function. A call binds the arguments, converted to the
// parameters' types, by position into a NativeArguments record on the
// stack and hands it to the native, which reads them by position or by
// parameter name. A call node keeps how its arguments bind (CallAt), so
// that arguments already of their parameters' kinds are read in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/on_demand.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"

class ArgumentBinding;
class NativeArguments;

// What one call node keeps of the native it called: how each argument of
// that call binds to its parameter, worked out on the first call and kept
// while the class epoch, the method, the interface and the argument tuple
// stay those it was worked out for.
struct NativeCallSite {
  enum class Step : unsigned char {
    // Bound as any argument is, converted to its parameter's type.
    kGeneral,
    // A local name whose value has the parameter's own number type: its
    // value is read from the frame slot as it is.
    kLocalNumber,
    // A String local lent to a native that only reads its texts.
    kLocalText,
    // A constant number of the parameter's own type (given, or the
    // parameter's default), read as it is.
    kConstantNumber,
    // A constant text given for a Type parameter that names a class by
    // the class's own name: the text is lent as the type value.
    kConstantType,
    // Neither given nor defaulted: the native sees no argument.
    kLeftOut,
  };
  static constexpr size_t kMostSteps = 8;

  uint64_t epoch = 0;
  const void* method = nullptr;
  TypeIO* io = nullptr;
  ObjExprTuple* args = nullptr;
  // The method's list of the interface's parameters and their names,
  // which it keeps while the epoch stays.
  const std::vector<TypeIO::Parameter>* parameters = nullptr;
  const std::vector<std::string>* names = nullptr;
  // Set when the steps below describe the call; a named call, or one of
  // more parameters than kMostSteps, has no plan.
  bool planned = false;
  // Every step reads its value in place (or leaves its parameter out): a
  // call whose values are as planned only lends them.
  bool lendsAll = false;
  unsigned char count = 0;
  // Calls binding through the steps now: an argument may run script that
  // calls through the same node again, which then leaves the steps as
  // they are.
  unsigned binding = 0;
  Step steps[kMostSteps] = {};
  NamedObject* sources[kMostSteps] = {};
  // The parameters' types: a value read in place of exactly that type is
  // lent as it is.
  ObjType* types[kMostSteps] = {};
};

class ObjFrozenClass : public ObjClass {
 public:
  // A method of `ownerClass` (its child); its super type is the result
  // type (null: no result).
  ObjFrozenClass(const char* name, ObjType* ownerClass, ObjType* result, NativeFunction function);

  unsigned long ExprCategory() override { return kCategoryFrozenClass; }
  bool IsFrozenClass() override { return true; }
  // Answers 1 without a native or when an argument is refused (the native
  // is then not called); otherwise what the native answers.
  unsigned long Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io, TaggedValue& result,
                     NamedObject* scope, NamedObject* owner) override;
  // Call made from a call node that keeps `site` for it: the arguments
  // are bound by the steps the site keeps, worked out again when the
  // class epoch, the method, `io` or `args` changed. Answers as Call.
  unsigned long CallAt(NativeCallSite& site, ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io,
                       TaggedValue& result, NamedObject* scope, NamedObject* owner);

  unsigned long reserved = 0;
  NativeFunction native;
  // The native only reads its arguments and runs no script: a String local
  // given as an argument is lent to it instead of copied.
  bool lendsTexts = false;

 private:
  // The parameters of one interface in order, with their names.
  struct Interface {
    std::vector<TypeIO::Parameter> parameters;
    std::vector<std::string> names;
  };
  struct KnownInterface {
    TypeIO* io;
    std::unique_ptr<const Interface> described;
  };
  // Counts the calls under way, nested ones too, for the time it lives.
  class CallUnderWay;
  // The parameters of `io`, read on the first call through it and kept
  // while the class epoch stays. Lists of a past epoch are set aside while
  // a call is under way (an argument or the native may run script that
  // moves the epoch) and freed when the last call is over.
  const Interface* Describe(TypeIO* io);
  // The interface a call without one chosen takes: the first listed.
  TypeIO* FirstInterface();
  // How an argument `source` (a default too) binds to `parameter`.
  NativeCallSite::Step StepFor(const TypeIO::Parameter& parameter, NamedObject* source) const;
  // Works out how each argument of `args` binds to the parameters of `io`.
  void Plan(NativeCallSite& site, TypeIO* io, const Interface* described, ObjExprTuple* args);
  // The calling code's side of a call, which a binding is made with.
  struct Caller {
    ObjEnvironment* env;
    NamedObject* self;
    NamedObject* scope;
    NamedObject* owner;
  };
  // Binds by the site's steps; a step whose value is not as planned is
  // bound through `binding`, made on first need. False when the call
  // fails at once (a refused argument leaves the binding not accepted).
  bool BindPlanned(const NativeCallSite& site, const Caller& caller, NativeArguments& bound,
                   OnDemand<ArgumentBinding>& binding);
  // Tells the next report of the failure which method failed and why.
  void NoteCallFault(const std::string& reason);
  // Runs the native on the bound arguments and gives a result left
  // without a type the promised type's zero.
  unsigned long Finish(NamedObject* self, NativeArguments& bound, TypeIO* io, TaggedValue& result,
                       ObjEnvironment* env);

  std::vector<KnownInterface> interfaces_;
  // The interface found last, while the epoch stays namesEpoch_.
  TypeIO* lastIO_ = nullptr;
  const Interface* lastDescribed_ = nullptr;
  std::vector<KnownInterface> retired_;
  unsigned callsUnderWay_ = 0;
  uint64_t namesEpoch_ = 0;
};
