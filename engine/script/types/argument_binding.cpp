#include "engine/script/types/argument_binding.h"

#include <algorithm>

#include "engine/core/memory.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/eval/obj_environment.h"
#include "engine/script/eval/obj_expr_name.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/obj_expr_tuple.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"

ArgumentBinding::ArgumentBinding(ObjEnvironment* env, NamedObject* self, NamedObject* scope, NamedObject* owner,
                                 ObjEnvironment* frame, ObjEnvironment* typeEnv)
    : env_(env), typeEnv_(typeEnv), self_(self), scope_(scope), owner_(owner), frame_(frame) {}

ArgumentBinding::ArgumentBinding(ObjEnvironment* env, NamedObject* self, NamedObject* scope, NamedObject* owner,
                                 NativeArguments& natives, std::span<const TypeIO::Parameter> parameters)
    : env_(env),
      typeEnv_(env),
      self_(self),
      scope_(scope),
      owner_(owner),
      natives_(&natives),
      nativeParameters_(parameters) {}

ArgumentBinding::~ArgumentBinding() {
  for (TaggedValue& value : scratch_) value.Clearance();
}

bool ArgumentBinding::Bind(TypeIO* io, ObjExprTuple* args, bool everyParameter) {
  if (!io) return true;
  // A call of a script method reads the interface's list by index, each
  // entry copied: a call made while an argument is evaluated may list the
  // parameters again. A native's list belongs to the call.
  const std::vector<TypeIO::Parameter>* listed = natives_ ? nullptr : &io->Parameters();
  const bool named = args && args->named;
  auto* head = args ? args->items.Head() : nullptr;
  auto* next = head;
  for (position_ = 0;; ++position_) {
    if (position_ >= (listed ? listed->size() : nativeParameters_.size())) break;
    const TypeIO::Parameter parameter = listed ? (*listed)[position_] : nativeParameters_[position_];
    NamedObject* argument = nullptr;
    if (named) {
      argument = args->ItemNamed(parameter.element->Name());
    } else if (next) {
      argument = next->item;
      next = next->Next() == head ? nullptr : next->Next();
    }
    if (!Settle(BindParameter(parameter, argument), parameter, named, everyParameter)) return false;
  }
  return true;
}

bool ArgumentBinding::Settle(Binding binding, const TypeIO::Parameter& parameter, bool named, bool everyParameter) {
  switch (binding) {
    case Binding::kFailed:
      return false;
    case Binding::kLeftOut:
      // A named call must name every parameter without a default.
      if (!named && !everyParameter) return true;
      unnamedParameter_ = parameter.element->Name();
      return false;
    case Binding::kRefused:
      accepted_ = false;
      break;
    case Binding::kBound:
      if (!named && parameter.takesType) AddStaticContext();
      break;
  }
  return true;
}

bool ArgumentBinding::BindNativeAt(size_t position, NamedObject* argument) {
  if (!natives_ || position >= nativeParameters_.size()) return true;
  position_ = position;
  const TypeIO::Parameter& parameter = nativeParameters_[position];
  return Settle(BindParameter(parameter, argument), parameter, false, false);
}

bool NumberArguments::Plan(TypeIO* io, ObjExprTuple* args) {
  count = 0;
  if (!io || !args || args->named) return false;
  const std::vector<TypeIO::Parameter>& listed = io->Parameters();
  const size_t wanted = listed.size();
  if (wanted == 0 || wanted > kMost) return false;
  auto* head = args->items.Head();
  auto* link = head;
  for (size_t i = 0; i < wanted; ++i) {
    const TypeIO::Parameter& parameter = listed[i];
    if (!link || !link->item || !parameter.takesOwnTypeAsItIs || parameter.takesType ||
        parameter.takesTupleExpression || !parameter.type || !IsNumberKind(parameter.type->KnownKind()))
      return false;
    entries[i] = {parameter.element, parameter.type, link->item};
    link = link->Next() == head ? nullptr : link->Next();
  }
  if (link) return false;
  count = wanted;
  return true;
}

bool ArgumentBinding::BindNumbers(const NumberArguments& numbers, ObjEnvironment* env, NamedObject* self,
                                  ObjEnvironment* frame) {
  // The caller keeps `numbers` as they are until the call is over.
  const size_t count = numbers.count;
  bool accepted = true;
  for (size_t i = 0; i < count; ++i) {
    const NumberArguments::Entry& parameter = numbers.entries[i];
    TaggedValue raw;
    if (parameter.argument->Evaluate(env, raw, 1) & 1) {
      raw.Clearance();
      return false;
    }
    if (raw.tag == parameter.type)
      frame->BindNumber(parameter.element, raw);
    else
      accepted = BindConverted(parameter, i, env, self, frame, raw) && accepted;
  }
  return accepted;
}

// A number converts into a number: nothing of `raw` is kept past the
// conversion.
bool ArgumentBinding::BindConverted(const NumberArguments::Entry& parameter, size_t position, ObjEnvironment* env,
                                    NamedObject* self, ObjEnvironment* frame, TaggedValue& raw) {
  ArgumentBinding binding(env, self, nullptr, nullptr, frame, frame);
  binding.position_ = position;
  TaggedValue converted;
  if (!binding.Convert(parameter.type, raw, converted)) return false;
  binding.Place(parameter.element, nullptr, converted);
  return true;
}

// A type object itself (a class named in the text), not a name holding a
// type value: a type is its own face type.
bool ArgumentBinding::IsNamedType(NamedObject* source) {
  return source->IsType() && source->GetFaceType() == source && !source->IsAnonymous();
}

ArgumentBinding::Binding ArgumentBinding::BindParameter(const TypeIO::Parameter& parameter, NamedObject* argument) {
  NamedObject* source = argument ? argument : parameter.element->valueHolder;
  if (!source) return Binding::kLeftOut;
  if (parameter.takesType && IsNamedType(source)) {
    // A class name given for a "Type" parameter is a type value: the
    // class's name.
    TaggedValue typeValue(KernelTag(kKernelType), ZeroValue());
    typeValue.value.s = NewString(source->Name());
    Place(parameter.element, nullptr, typeValue);
    return Binding::kBound;
  }
  ObjType* type = parameter.type;
  // The generic tuple type owns no block, so the expression stays the
  // tree's.
  if (parameter.takesTupleExpression) {
    ObjExpr* expression = AsExpr(source);
    if (expression && expression->ExprCategory() == kCategoryTupleExpr) {
      TaggedValue itself(type, ZeroValue());
      itself.value.p = expression;
      Place(parameter.element, nullptr, itself);
      return Binding::kBound;
    }
  }
  if (lendsTexts_ && parameter.takesOwnTypeAsItIs && LendLocalText(parameter, source)) return Binding::kBound;
  TaggedValue raw;
  if (source->Evaluate(env_, raw, 1) & 1) {
    raw.Clearance();
    return Binding::kFailed;
  }
  // A number of exactly the parameter's type, or a text of the kernel
  // "String" type (`raw` owns its copy), would be converted into the same
  // value: it is taken as it is, with no copy made.
  if (parameter.takesOwnTypeAsItIs && raw.tag == type) {
    Place(parameter.element, nullptr, raw);
    return Binding::kBound;
  }
  TaggedValue converted;
  if (!Convert(type, raw, converted)) return Binding::kRefused;
  Place(parameter.element, nullptr, converted);
  return Binding::kBound;
}

// A String local of the parameter's own type lends its text to the native:
// nothing frees or changes the local before the native returns.
bool ArgumentBinding::LendLocalText(const TypeIO::Parameter& parameter, NamedObject* source) {
  ObjExpr* expression = natives_ ? AsExpr(source) : nullptr;
  if (!expression || expression->ExprCategory() != kCategoryExprName) return false;
  const TaggedValue* local = static_cast<ObjExprName*>(expression)->LocalValue(env_);
  if (!local || !local->tag || local->tag != parameter.type || local->tag->KnownKind() != kValueString) return false;
  natives_->Lend(position_, *local);
  return true;
}

// Converts `raw` into the parameter's type. A copy releases `raw` at
// once; a converted value that shares its block under the same type takes
// it over; under another type (the generic tuple type, which owns nothing)
// `raw` is kept until the call is over. False when the value is refused.
bool ArgumentBinding::Convert(ObjType* type, TaggedValue& raw, TaggedValue& converted) {
  if (!type || type->ExprCategory() == kCategoryTypeSuper) {
    converted = raw;
    return true;
  }
  // A parameter typed by an expression's type takes the type that
  // expression has in this call.
  if (type->ExprCategory() == kCategoryTypeOf) type = type->GetFaceType(typeEnv_);
  const long answer = type ? type->InstanceConvertFrom(converted, raw, self_) : -1;
  const bool shared = IsPointerKind(raw.Kind()) && raw.value.p && converted.value.p == raw.value.p;
  if (!shared)
    raw.Clearance();
  else if (converted.tag != raw.tag)
    scratch_.push_back(raw);
  if (answer < 0) {
    converted.Clearance();
    return false;
  }
  return true;
}

void ArgumentBinding::AddStaticContext() {
  if (natives_) {
    natives_->BindStaticContext(scope_, owner_);
    return;
  }
  TagObject("%static_scope%", scope_);
  TagObject("%static_owner%", owner_);
}

void ArgumentBinding::TagObject(const char* name, NamedObject* object) {
  TaggedValue value(KernelTag(kKernelObject), ZeroValue());
  value.value.p = object;
  Place(nullptr, name, value);
}

void ArgumentBinding::Place(ObjTupleEleName* parameter, const char* fixedName, TaggedValue& value) {
  if (natives_)
    natives_->Bind(position_, value);
  else
    frame_->BindValue(parameter, value, fixedName);
}
