#include "engine/script/types/obj_frozen_class.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/script/eval/eval_nodes.h"
#include "engine/script/script_context.h"
#include "engine/script/eval/obj_expr_name.h"
#include "engine/script/types/argument_binding.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/obj_expr_tuple.h"
#include "engine/script/types/object_literal.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/type_io.h"

namespace {

// Value kinds whose zero is a value of their own: a number 0, a null text
// (written as "").
bool ZeroIsAValue(ObjType* type) {
  const ValueType kind = type ? type->GetValueType() : kValueVoid;
  return (kind >= kValueEnum && kind <= kValueDouble) || kind == kValueString || kind == kValueWideString;
}

// The text of a constant written in the code (a literal or a folded
// constant); null for any other node.
char* ConstantText(NamedObject* source) {
  switch (CategoryOf(source)) {
    case kCategoryStringLiteral:
      return static_cast<StringLiteral*>(source)->text;
    case kCategoryObjectValue: {
      const TaggedValue& held = static_cast<ObjectValue*>(source)->value;
      return held.Kind() == kValueString ? held.value.s : nullptr;
    }
    default:
      return nullptr;
  }
}

// Whether `source` is a constant text that the Type parameter turns into a
// type value of the same text: the name of a class as the class gives it.
bool NamesClassAsWritten(const TypeIO::Parameter& parameter, NamedObject* source) {
  if (!parameter.type || parameter.type->ExprCategory() != kCategoryTypeTypeName) return false;
  char* text = ConstantText(source);
  if (!text) return false;
  Value written = ZeroValue();
  written.s = text;
  TaggedValue given(KernelTag(kKernelString), written);
  TaggedValue converted;
  const bool named = parameter.type->InstanceConvertFrom(converted, given, nullptr) >= 0 &&
                     converted.tag == KernelTag(kKernelType) && converted.value.s &&
                     std::strcmp(converted.value.s, text) == 0;
  converted.Clearance();
  return named;
}

}  // namespace

ObjFrozenClass::ObjFrozenClass(const char* name, ObjType* ownerClass, ObjType* result, NativeFunction function)
    : ObjClass(name, ownerClass, result), native(function) {}

class ObjFrozenClass::CallUnderWay {
 public:
  explicit CallUnderWay(ObjFrozenClass& method) : method_(method) { ++method_.callsUnderWay_; }
  ~CallUnderWay() {
    if (--method_.callsUnderWay_ == 0) method_.retired_.clear();
  }
  CallUnderWay(const CallUnderWay&) = delete;
  CallUnderWay& operator=(const CallUnderWay&) = delete;

 private:
  ObjFrozenClass& method_;
};

TypeIO* ObjFrozenClass::FirstInterface() {
  auto* first = interfaces.Head();
  ObjType* type = first ? first->item : nullptr;
  return type && type->IsIOType() ? static_cast<TypeIO*>(type) : nullptr;
}

unsigned long ObjFrozenClass::Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io,
                                   TaggedValue& result, NamedObject* scope, NamedObject* owner) {
  if (!native) return 1;
  if (!io) io = FirstInterface();
  CallUnderWay underWay(*this);
  const Interface* described = Describe(io);
  const std::span<const TypeIO::Parameter> parameters =
      described ? std::span(described->parameters) : std::span<const TypeIO::Parameter>();
  NativeArguments bound(described ? &described->names : nullptr);
  // The binding keeps what the arguments were converted from until the
  // native is done.
  ArgumentBinding arguments(env, self, scope, owner, bound, parameters);
  if (lendsTexts) arguments.LendTexts();
  if (!arguments.Bind(io, args)) {
    if (const char* parameter = arguments.UnnamedParameter())
      NoteCallFault(std::string("parameter \"") + parameter + "\" has no default and is not named");
    return 1;
  }
  if (!arguments.Accepted()) return 1;
  return Finish(self, bound, io, result, env);
}

namespace {

// Lends each value a site that lends all reads in place; false, when one
// is not of its parameter's type now, after which the steps bind anew.
inline bool LendPlanned(const NativeCallSite& site, ObjEnvironment* env, NativeArguments& bound) {
  using Step = NativeCallSite::Step;
  for (size_t position = 0; position < site.count; ++position) {
    const Step step = site.steps[position];
    if (step == Step::kLeftOut) continue;
    NamedObject* source = site.sources[position];
    const TaggedValue* ready = step == Step::kConstantNumber ? &static_cast<ObjectValue*>(source)->value
                                                               : static_cast<ObjExprName*>(source)->LocalValue(env);
    if (!ready || !ready->tag || ready->tag != site.types[position]) return false;
    bound.Lend(position, *ready);
  }
  return true;
}

}  // namespace

unsigned long ObjFrozenClass::CallAt(NativeCallSite& site, ObjEnvironment* env, NamedObject* self,
                                     ObjExprTuple* args, TypeIO* io, TaggedValue& result, NamedObject* scope,
                                     NamedObject* owner) {
  if (!native) return 1;
  if (!io) io = FirstInterface();
  CallUnderWay underWay(*this);
  if (site.epoch != ClassEpoch() || site.method != this || site.io != io || site.args != args) {
    const Interface* described = site.binding ? nullptr : Describe(io);
    if (!described) return Call(env, self, args, io, result, scope, owner);
    Plan(site, io, described, args);
  }
  if (!site.planned) return Call(env, self, args, io, result, scope, owner);
  NativeArguments bound(site.names);
  if (site.lendsAll && LendPlanned(site, env, bound)) return Finish(self, bound, io, result, env);
  // Made only for an argument bound as any other; it keeps what the
  // arguments were converted from until the native is done.
  OnDemand<ArgumentBinding> binding;
  ++site.binding;
  const bool bindsAll = BindPlanned(site, {env, self, scope, owner}, bound, binding);
  --site.binding;
  if (!bindsAll || (binding && !binding->Accepted())) return 1;
  return Finish(self, bound, io, result, env);
}

void ObjFrozenClass::NoteCallFault(const std::string& reason) {
  if (g_scriptContext) g_scriptContext->NoteRunTimeFault(std::string(Name()) + ": " + reason);
}

unsigned long ObjFrozenClass::Finish(NamedObject* self, NativeArguments& bound, TypeIO* io, TaggedValue& result,
                                     ObjEnvironment* env) {
  const unsigned long answer = native(self, bound.Count() ? &bound : nullptr, result, env);
  // A native that leaves its answer without a type where the method
  // promises a number or a text answers that type's zero, which the next
  // call or operator takes like any other value of the type.
  if (!result.tag) {
    ObjType* promised = io && io->resultType ? io->resultType : SuperClass();
    if (ZeroIsAValue(promised)) result = TaggedValue(promised, ZeroValue());
  }
  return answer;
}

NativeCallSite::Step ObjFrozenClass::StepFor(const TypeIO::Parameter& parameter, NamedObject* source) const {
  using Step = NativeCallSite::Step;
  if (!source) return Step::kLeftOut;
  if (parameter.takesType) return NamesClassAsWritten(parameter, source) ? Step::kConstantType : Step::kGeneral;
  if (parameter.takesTupleExpression || !parameter.takesOwnTypeAsItIs || !parameter.type)
    return Step::kGeneral;
  const ValueType kind = parameter.type->KnownKind();
  const bool number = IsCopiedByValue(kind) && !IsObjectCode(kind);
  switch (CategoryOf(source)) {
    case kCategoryExprName:
      if (number) return Step::kLocalNumber;
      if (kind == kValueString && lendsTexts) return Step::kLocalText;
      return Step::kGeneral;
    case kCategoryObjectValue:
      return number ? Step::kConstantNumber : Step::kGeneral;
    default:
      return Step::kGeneral;
  }
}

void ObjFrozenClass::Plan(NativeCallSite& site, TypeIO* io, const Interface* described, ObjExprTuple* args) {
  site = NativeCallSite();
  site.epoch = ClassEpoch();
  site.method = this;
  site.io = io;
  site.args = args;
  site.parameters = &described->parameters;
  site.names = &described->names;
  const std::vector<TypeIO::Parameter>& parameters = described->parameters;
  if ((args && args->named) || parameters.size() > NativeCallSite::kMostSteps) return;
  auto* head = args ? args->items.Head() : nullptr;
  auto* next = head;
  for (size_t position = 0; position < parameters.size(); ++position) {
    NamedObject* argument = next ? next->item : nullptr;
    if (next) next = next->Next() == head ? nullptr : next->Next();
    const TypeIO::Parameter& parameter = parameters[position];
    // A parameter without an argument binds its default as an argument.
    NamedObject* source = argument ? argument : parameter.element->valueHolder;
    site.sources[position] = source;
    site.steps[position] = StepFor(parameter, source);
    site.types[position] = parameter.type;
  }
  site.count = static_cast<unsigned char>(parameters.size());
  site.planned = true;
  site.lendsAll = std::all_of(site.steps, site.steps + site.count, [](NativeCallSite::Step step) {
    return step == NativeCallSite::Step::kLeftOut || step == NativeCallSite::Step::kLocalNumber ||
           step == NativeCallSite::Step::kLocalText || step == NativeCallSite::Step::kConstantNumber;
  });
}


// Each step that finds its value as the plan expected reads it in place;
// any other binds its argument as Bind would.
bool ObjFrozenClass::BindPlanned(const NativeCallSite& site, const Caller& caller, NativeArguments& bound,
                                 OnDemand<ArgumentBinding>& binding) {
  using Step = NativeCallSite::Step;
  for (size_t position = 0; position < site.count; ++position) {
    NamedObject* source = site.sources[position];
    const TaggedValue* ready = nullptr;
    switch (site.steps[position]) {
      case Step::kLeftOut:
        continue;
      case Step::kLocalNumber:
      case Step::kLocalText:
        ready = static_cast<ObjExprName*>(source)->LocalValue(caller.env);
        break;
      case Step::kConstantNumber:
        ready = &static_cast<ObjectValue*>(source)->value;
        break;
      case Step::kConstantType: {
        // The class it names stays what it was while the epoch does, and
        // the native only reads the name.
        Value name = ZeroValue();
        name.s = ConstantText(source);
        bound.Lend(position, TaggedValue(KernelTag(kKernelType), name));
        bound.BindStaticContext(caller.scope, caller.owner);
        continue;
      }
      case Step::kGeneral:
        break;
    }
    if (ready && ready->tag && ready->tag == site.types[position]) {
      bound.Lend(position, *ready);
      continue;
    }
    if (!binding) {
      binding.Make(caller.env, caller.self, caller.scope, caller.owner, bound, *site.parameters);
      if (lendsTexts) binding->LendTexts();
    }
    if (!binding->BindNativeAt(position, source)) return false;
  }
  return true;
}

const ObjFrozenClass::Interface* ObjFrozenClass::Describe(TypeIO* io) {
  if (!io) return nullptr;
  if (io == lastIO_ && namesEpoch_ == ClassEpoch()) return lastDescribed_;
  // A new epoch may have freed an interface and made another at its place.
  if (namesEpoch_ != ClassEpoch()) {
    // This call counts itself: any other is an outer call still reading
    // the lists it was given.
    if (callsUnderWay_ > 1)
      std::move(interfaces_.begin(), interfaces_.end(), std::back_inserter(retired_));
    interfaces_.clear();
    namesEpoch_ = ClassEpoch();
  }
  lastIO_ = io;
  for (const KnownInterface& known : interfaces_)
    if (known.io == io) return lastDescribed_ = known.described.get();
  auto described = std::make_unique<Interface>();
  for (ObjTupleEleName* parameter = io->FirstElement(); parameter; parameter = io->NextElement(parameter)) {
    described->parameters.push_back(TypeIO::Describe(parameter));
    described->names.emplace_back(parameter->IsAnonymous() ? "" : parameter->Name());
  }
  lastDescribed_ = described.get();
  interfaces_.push_back({io, std::move(described)});
  return lastDescribed_;
}
