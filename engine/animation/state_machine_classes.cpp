/*
 * Makes state machines and their transitions available to script as the classes StateMachine and
 * StateTransition. Registration binds script field names to the C++ members that the machine reads
 * when it builds its table, and two native functions carry Goto and State over to it. A native
 * function answers 0 for success and 1 for a failed statement; GotoFailed notes the reason first.
 */
#include "engine/animation/state_machine_classes.h"

#include <string>

#include "engine/animation/state_machine.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

using namespace object_natives::values;

// A failed "Goto" says why with the report of the failed statement.
unsigned long GotoFailed(const std::string& fault) {
  if (g_scriptContext) g_scriptContext->NoteRunTimeFault(fault);
  return 1;
}

unsigned long GotoNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment* env) {
  enum Parameter : size_t { kState };
  auto* machine = dynamic_cast<StateMachine*>(self);
  const char* state = TextArg(args, kState);
  if (!machine) return 1;
  // Built before the call, so the fault texts below do not read the machine after its actions have
  // run.
  const std::string named = std::string("state machine \"") + machine->Name() + "\"";
  if (!state) return GotoFailed("Goto of " + named + " names no state");
  switch (machine->Goto(state, env)) {
    // Also the answer when no transition leads to the state, so script sees no failure and asks
    // State to learn where the machine is.
    case GotoResult::kDone:
      return 0;
    case GotoResult::kNoCurrentState:
      return GotoFailed(named + " has no current state");
    case GotoResult::kNestedTooDeep:
      return GotoFailed("the transitions of " + named + " go on at once more than " +
                        std::to_string(StateMachine::kMaxNestedGoto) + " times inside one another");
  }
  return 1;
}

unsigned long StateNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kState };
  auto* machine = dynamic_cast<StateMachine*>(self);
  // A null text or an object of another class gives false, not a failed call.
  SetBool(result, machine && machine->InState(TextArg(args, kState)));
  return 0;
}

void RegisterStateTransition(ObjType* object) {
  auto* cls = new MakingClass<TransitionItem, MakeForm::kWithClassId>("StateTransition", object);
  SampleFields<TransitionItem> fields(cls);
  fields.Add("source", KernelType(kKernelString), &TransitionItem::source);
  fields.Add("dest", KernelType(kKernelString), &TransitionItem::dest);
  fields.Add("action", KernelType(kKernelBlock), &TransitionItem::action);
}

void RegisterStateMachine(ObjType* object) {
  auto* cls = new MakingClass<StateMachine, MakeForm::kWithClassId>("StateMachine", object);
  {
    SampleFields<StateMachine> fields(cls);
    fields.Add("states", KernelType(kKernelString), &StateMachine::states);
    fields.Add("init_state", KernelType(kKernelString), &StateMachine::initState);
  }
  AddNativeMethods(cls,
                   {
                       {"Goto", nullptr, GotoNative, {{"state", "String"}}},
                       {"State", "Bool", StateNative, {{"state", "String"}}},
                   },
                   0, RegisteredTypeOrObject);
}

}  // namespace

void InitializeStateMachineClasses() {
  // StateMachine stands for both classes in this check, as they are registered together; a second
  // call changes nothing.
  if (!g_scriptContext || RegisteredType("StateMachine")) return;
  ObjType* object = KernelType(kKernelObject);
  RegisterStateTransition(object);
  RegisterStateMachine(object);
}
