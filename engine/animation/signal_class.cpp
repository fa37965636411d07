#include "engine/animation/signal_class.h"

#include <cstring>

#include "engine/animation/signal.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"

namespace {

using namespace object_natives::values;

unsigned long WakeNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kObj };
  if (auto* signal = dynamic_cast<Signal*>(self)) signal->Wake(ObjectArg(args, kObj));
  return 0;
}

unsigned long WakeAllNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (auto* signal = dynamic_cast<Signal*>(self)) signal->WakeAll();
  return 0;
}

// The waiting objects are answered as what they are, so that their own
// methods can be called.
unsigned long FirstWaitingNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* signal = dynamic_cast<Signal*>(self);
  SetObject(result, signal ? signal->FirstWaiting() : nullptr);
  return 0;
}

unsigned long NextWaitingNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* signal = dynamic_cast<Signal*>(self);
  SetObject(result, signal ? signal->NextWaiting() : nullptr);
  return 0;
}

// Gives the parameter "signal" of every object's "Wait" the type `type`.
void TypeWaitParameter(ObjType* type) {
  ObjType* object = KernelType(kKernelObject);
  auto* wait = object ? dynamic_cast<ObjFrozenClass*>(NamedObjectOf(object->MyChild("Wait"))) : nullptr;
  if (!wait || !type) return;
  for (ObjType* io = wait->FirstIO(); io; io = wait->NextIO())
    if (auto* calling = dynamic_cast<TypeIO*>(io))
      for (ObjTupleEleName* parameter = calling->FirstElement(); parameter; parameter = calling->NextElement(parameter))
        if (!parameter->IsAnonymous() && std::strcmp(parameter->Name(), "signal") == 0) parameter->declaredType = type;
  // The described parameter lists are made again.
  MoveClassEpoch();
}

// While the class lives, "Wait" takes a signal; the parameter goes back to
// any object before the class is cleared.
class SignalClass : public MakingClass<Signal, MakeForm::kWithClassId> {
 public:
  using MakingClass::MakingClass;
  void Clearance() override {
    // When every class goes at once, no call can bind "Wait" any more.
    if (g_scriptContext && !(g_scriptContext->StateFlags & kStateClassTeardown))
      TypeWaitParameter(KernelType(kKernelObject));
    MakingClass::Clearance();
  }
};

}  // namespace

void InitializeSignalClass() {
  if (!g_scriptContext || RegisteredType("Signal")) return;
  auto* signal = new SignalClass("Signal", KernelType(kKernelObject));
  TypeWaitParameter(signal);
  AddNativeMethods(signal,
                   {
                       {"Wake", nullptr, WakeNative, {{"obj", "Object"}}},
                       {"WakeAll", nullptr, WakeAllNative, {}},
                       {"FirstWaiting", "Object", FirstWaitingNative, {}},
                       {"NextWaiting", "Object", NextWaitingNative, {}},
                   },
                   0, RegisteredTypeOrObject);
}
