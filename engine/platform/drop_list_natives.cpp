/*
 * Two script natives that reach the list through its text and its member frame; both answer 0 and
 * tolerate a null object.
 */
#include "engine/platform/drop_list_natives.h"

#include "engine/core/memory.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value.h"

unsigned long DropListGetTextInput(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  const char* text = self ? self->GetText() : nullptr;
  result.Clearance();
  result = TaggedValue(KernelTag(kKernelString), ZeroValue());
  result.value.s = text ? NewString(text) : nullptr;
  return 0;
}

unsigned long DropListDeleteAllItems(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  TaggedValue list;
  // The pointer is treated as an object just when the value's kind says so; every path then
  // reaches the Clearance below.
  if (self && self->GetAttributeValue("list", list) && IsObjectCode(list.Kind()))
    if (NamedDrawingObject* frame = DrawableOf(static_cast<NamedObject*>(list.value.p)))
      frame->DeleteAllChildren(1, 1, 1);
  list.Clearance();
  return 0;
}
