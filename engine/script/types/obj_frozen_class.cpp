#include "engine/script/types/obj_frozen_class.h"

#include <algorithm>
#include <iterator>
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

unsigned long ObjFrozenClass::Call(ObjEnvironment* env, NamedObject* self, ObjExprTuple* args, TypeIO* io,
                                   TaggedValue& result, NamedObject* scope, NamedObject* owner) {
  if (!native) return 1;
  if (!io) {
    auto* first = interfaces.Head();
    ObjType* type = first ? first->item : nullptr;
    io = type && type->IsIOType() ? static_cast<TypeIO*>(type) : nullptr;
  }
  CallUnderWay underWay(*this);
  const Interface* described = Describe(io);
  const std::span<const TypeIO::Parameter> parameters =
      described ? std::span(described->parameters) : std::span<const TypeIO::Parameter>();
  NativeArguments bound(described ? &described->names : nullptr);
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

const ObjFrozenClass::Interface* ObjFrozenClass::Describe(TypeIO* io) {
  if (!io) return nullptr;
  // A new epoch may have freed an interface and made another at its place.
  if (namesEpoch_ != ClassEpoch()) {
    // This call counts itself: any other is an outer call still reading
    // the lists it was given.
    if (callsUnderWay_ > 1)
      std::move(interfaces_.begin(), interfaces_.end(), std::back_inserter(retired_));
    interfaces_.clear();
    namesEpoch_ = ClassEpoch();
  }
  for (const KnownInterface& known : interfaces_)
    if (known.io == io) return known.described.get();
  auto described = std::make_unique<Interface>();
  for (ObjTupleEleName* parameter = io->FirstElement(); parameter; parameter = io->NextElement(parameter)) {
    described->parameters.push_back(TypeIO::Describe(parameter));
    described->names.emplace_back(parameter->IsAnonymous() ? "" : parameter->Name());
  }
  const Interface* answer = described.get();
  interfaces_.push_back({io, std::move(described)});
  return answer;
}
