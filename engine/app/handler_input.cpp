/*
 * Builds the argument dictionary of a script handler and makes the call. NewHandlerInput comes
 * first, the Add functions fill the dictionary, and CallHandler hands it over, after which the
 * caller must not use it.
 */
#include "engine/app/handler_input.h"

#include <string>

#include "engine/core/memory.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"

namespace {

// The new ObjectValue is not kept here, as `args` is its parent. Without a dictionary or a kernel
// type nothing is added.
void AddInput(Dictionary* args, const char* name, int slot, Value v) {
  ObjType* type = KernelType(slot);
  if (!args || !type) return;
  TaggedValue value(type, v);
  new ObjectValue(name, args, value);
}

}  // namespace

Dictionary* NewHandlerInput(NamedObject* receiver) {
  auto* args = new Dictionary("$input", receiver);
  args->Detach();
  return args;
}

void AddTextInput(Dictionary* args, const char* name, std::string_view text) {
  // Checked before NewString, since AddInput would return without taking the new string.
  if (!args || !KernelType(kKernelString)) return;
  Value v = ZeroValue();
  v.p = NewString(text.size(), text.data());
  AddInput(args, name, kKernelString, v);
}

void AddIntInput(Dictionary* args, const char* name, int number) {
  Value v = ZeroValue();
  v.i = number;
  AddInput(args, name, kKernelInt, v);
}

void AddFloatInput(Dictionary* args, const char* name, float number) {
  Value v = ZeroValue();
  v.f = number;
  AddInput(args, name, kKernelFloat, v);
}

void AddBoolInput(Dictionary* args, const char* name, bool flag) {
  Value v = ZeroValue();
  v.i = flag ? 1 : 0;
  AddInput(args, name, kKernelBool, v);
}

bool CallHandler(NamedObject* receiver, const char* handler, Dictionary* args) {
  TaggedValue result;
  const bool called = receiver->CallScript(handler, args, result);
  // The handler's answer is not passed on, so whatever it holds is released here.
  result.Clearance();
  return called;
}
