#include "engine/script/types/obj_frozen_class.h"

#include <utility>

#include "engine/script/types/argument_binding.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/type_io.h"

namespace {

// Value kinds whose zero is a value of their own: a number 0, a null text
// (written as "").
bool ZeroIsAValue(ObjType* type) {
  const ValueType kind = type ? type->GetValueType() : kValueVoid;
  return (kind >= kValueEnum && kind <= kValueDouble) || kind == kValueString || kind == kValueWideString;
}

}  // namespace

ObjFrozenClass::ObjFrozenClass(const char* name, ObjType* ownerClass, ObjType* result, NativeFunction function)
    : ObjClass(name, ownerClass, result), native(function) {}

unsigned long ObjFrozenClass::Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io,
                                   TaggedValue& result, NamedObject* scope, NamedObject* owner) {
  if (!native) return 1;
  if (!io) {
    auto* first = interfaces.Head();
    ObjType* type = first ? first->item : nullptr;
    io = type && type->IsIOType() ? static_cast<TypeIO*>(type) : nullptr;
  }
  std::shared_ptr<const Interface> described = Describe(io);
  const std::span<const TypeIO::Parameter> parameters =
      described ? std::span(described->parameters) : std::span<const TypeIO::Parameter>();
  // The record keeps the interface through the call: its names share the
  // described interface's ownership, handed over without another count.
  const std::vector<std::string>* names = described ? &described->names : nullptr;
  NativeArguments bound(std::shared_ptr<const std::vector<std::string>>(std::move(described), names));
  // The binding keeps what the arguments were converted from until the
  // native is done.
  ArgumentBinding arguments(env, self, scope, owner, bound, parameters);
  if (lendsTexts) arguments.LendTexts();
  if (!arguments.Bind(io, args) || !arguments.Accepted()) return 1;
  const unsigned long answer = native(self, bound.Count() ? &bound : nullptr, result, env);
  // A native that leaves its answer without a type where the method
  // promises a number or a text answers that type's zero, which the next
  // call or operator takes like any other value of the type.
  ObjType* promised = io && io->resultType ? io->resultType : SuperClass();
  if (!result.tag && ZeroIsAValue(promised)) result = TaggedValue(promised, ZeroValue());
  return answer;
}

std::shared_ptr<const ObjFrozenClass::Interface> ObjFrozenClass::Describe(TypeIO* io) {
  if (!io) return nullptr;
  // A new epoch may have freed an interface and made another at its place.
  if (namesEpoch_ != ClassEpoch()) {
    interfaces_.clear();
    namesEpoch_ = ClassEpoch();
  }
  for (const KnownInterface& known : interfaces_)
    if (known.io == io) return known.described;
  auto described = std::make_shared<Interface>();
  for (ObjTupleEleName* parameter = io->FirstElement(); parameter; parameter = io->NextElement(parameter)) {
    described->parameters.push_back(TypeIO::Describe(parameter));
    described->names.emplace_back(parameter->IsAnonymous() ? "" : parameter->Name());
  }
  interfaces_.push_back({io, described});
  return described;
}
