#include "engine/animation/signal_class.h"

#include "engine/animation/signal.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

using namespace object_natives::values;

unsigned long WakeNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (auto* signal = dynamic_cast<Signal*>(self)) signal->Wake(ObjectArg(args, "obj"));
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

}  // namespace

void InitializeSignalClass() {
  if (!g_scriptContext || RegisteredType("Signal")) return;
  auto* signal = new MakingClass<Signal, MakeForm::kWithClassId>("Signal", KernelType(kKernelObject));
  AddNativeMethods(signal,
                   {
                       {"Wake", nullptr, WakeNative, {{"obj", "Object"}}},
                       {"WakeAll", nullptr, WakeAllNative, {}},
                       {"FirstWaiting", "Object", FirstWaitingNative, {}},
                       {"NextWaiting", "Object", NextWaitingNative, {}},
                   },
                   0, RegisteredTypeOrObject);
}
