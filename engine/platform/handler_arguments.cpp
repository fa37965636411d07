/*
 * Builds the values that go into a script handler's "$input" and reads a pair back from a
 * handler's result. The Add functions wrap a value in a new ObjectValue created under the
 * dictionary; a null dictionary makes them do nothing. CallItemScriptEvent runs the whole path for
 * one item, from the dictionary to the call.
 */
#include "engine/platform/handler_arguments.h"

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"

DictionaryPtr NewHandlerArguments(NamedDrawingObject* receiver) {
  DictionaryPtr args(new Dictionary("$input", receiver));
  args->Detach();
  return args;
}

void AddPairArgument(Dictionary* args, const char* name, const char* typeName, float a, float b) {
  if (!args || !g_scriptContext) return;
  ObjType* type = g_scriptContext->GetObjectClass(typeName);
  // Null and the void type both count as "no such type".
  if (!type || type == KernelType(kKernelVoid)) return;
  // Two floats in a block the value owns; none when it cannot be had.
  const Value v = FloatPairValue(a, b);
  if (!v.p) return;
  TaggedValue value(type, v);
  new ObjectValue(name, args, value);
}

void AddTextArgument(Dictionary* args, const char* name, const char* text) {
  ObjType* type = KernelType(kKernelString);
  if (!args || !type) return;
  Value v = ZeroValue();
  // Null text is stored as an empty string, so the handler still finds the argument.
  v.p = NewString(text ? text : "");
  TaggedValue value(type, v);
  new ObjectValue(name, args, value);
}

void AddObjectArgument(Dictionary* args, const char* name, TaggedValue& value) {
  if (args) new ObjectValue(name, args, value);
}

bool CallItemScriptEvent(const char* event, NamedObject* holder, NamedObject* item) {
  if (!holder || !event) return false;
  DictionaryPtr args(new Dictionary("$input", holder));
  args->Detach();
  ObjType* type = item ? item->MyClass() : nullptr;
  // Without an item the value still needs a type: Drawable, or Object when Drawable is missing.
  if (!type) type = KernelType(kKernelDrawable);
  if (!type) type = KernelType(kKernelObject);
  TaggedValue value(type, ZeroValue());
  value.value.p = item;
  AddObjectArgument(args.get(), "item", value);
  TaggedValue result;
  // release() gives up this function's hold on the dictionary, so `args` must not be used
  // afterwards.
  const bool ran = holder->CallScript(event, args.release(), result);
  result.Clearance();
  return ran;
}

namespace {

// A numeric element value as a float; false for anything else.
bool NumberOf(TaggedValue& v, float& out) {
  switch (v.Kind()) {
    case kValueFloat:
      out = v.value.f;
      return true;
    case kValueInt:
      out = float(v.value.i);
      return true;
    default:
      return false;
  }
}

}  // namespace

// Integers are converted, so (3, 2.5) gives 3.0 and 2.5. A tuple with fewer than two elements, or
// with a non-number among the first two, answers false; `pair[0]` may already be overwritten then.
bool ReadPairResult(const TaggedValue& value, float (&pair)[2]) {
  if (!value.tag || value.Kind() != kValueTuple || !value.value.p) return false;
  ObjType* type = value.Type();
  ObjTupleEleName* element = type ? type->FirstElement() : nullptr;
  for (float& number : pair) {
    if (!element) return false;
    TaggedValue item;
    element->GetValue(value.value.p, item);
    const bool numeric = NumberOf(item, number);
    item.Clearance();
    if (!numeric) return false;
    element = type->NextElement(element);
  }
  return true;
}
