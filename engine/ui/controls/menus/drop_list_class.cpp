// The script class "DropList" (on "DropItem") with its natives.
#include <cstring>
#include <string>

#include "engine/platform/drawable_natives.h"
#include "engine/platform/drop_list_natives.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/menus/drop_list.h"

namespace {

using object_natives::values::SetInt;
using object_natives::values::TextArg;
using object_natives::values::TypeArg;

// The field flag of an attribute that names a drawable.
constexpr unsigned kDropListDrawableField = 0x400;

// The entry of the list whose text, or name when it has no text, is `text`.
NamedDrawingObject* EntryNamed(DropList* drop, const char* text) {
  // Children are compared in order and the first match wins, so a later entry with the same text
  // is not reached. A null text or a drop list without a list frame finds nothing.
  Frame* frame = drop->ListFrame();
  if (!frame || !text) return nullptr;
  for (TreeNode* node : ChildrenOf(frame)) {
    NamedObject* child = NamedObjectOf(node);
    if (!drop->IsEntry(child)) continue;
    const char* own = child->GetText();
    // The name is a stand-by for entries without text. An entry named "r1" with the text "Red"
    // answers to "Red" and not to "r1"; with an empty text it answers to "r1".
    const char* compared = own && *own ? own : child->Name();
    if (compared && std::strcmp(compared, text) == 0) return DrawableOf(child);
  }
  return nullptr;
}

unsigned long ItemNumber(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  DropList* drop = DropListOf(self);
  SetInt(result, drop ? drop->NumberOfSelections() : 0);
  return 0;
}

// A null selection is still typed as "Drawable", so a script gets a null of that type when no
// entry is chosen.
unsigned long Current(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  DropList* drop = DropListOf(self);
  drawable_natives::SetTypedObject(result, drop ? drop->GetCurrentSelection() : nullptr, "Drawable");
  return 0;
}

// The number counts from zero and skips children that IsEntry refuses. With entry A, a NonClient
// child and entry B in the frame, B is number 1. The answer is -1 without a selection.
unsigned long CurrentNumber(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  DropList* drop = DropListOf(self);
  NamedDrawingObject* current = drop ? drop->GetCurrentSelection() : nullptr;
  int number = -1;
  if (current) {
    int at = 0;
    for (TreeNode* node : ChildrenOf(drop->ListFrame())) {
      NamedObject* child = NamedObjectOf(node);
      if (!drop->IsEntry(child)) continue;
      if (child == current) {
        number = at;
        break;
      }
      ++at;
    }
  }
  SetInt(result, number);
  return 0;
}

// Writes the head directly instead of going through Select or DeselectAll on the list frame, as
// MakeCurrent does. The text need not belong to an entry.
unsigned long ResetCurrent(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kText };
  DropList* drop = DropListOf(self);
  if (drop && drop->ListFrame()) drop->SetHeadText(TextArg(args, kText), false, true);
  return 0;
}

// A text that matches no entry, and a missing text too, clears the selection instead of leaving
// the old one.
unsigned long MakeCurrent(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kText };
  DropList* drop = DropListOf(self);
  Frame* frame = drop ? drop->ListFrame() : nullptr;
  if (!frame) return 0;
  if (NamedDrawingObject* entry = EntryNamed(drop, TextArg(args, kText)))
    frame->Select(entry, kSelectAlone, 0, 1);
  else
    frame->DeselectAll(0);
  return 0;
}

unsigned long AddItem(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kText, kItemType };
  DropList* drop = DropListOf(self);
  Frame* frame = drop ? drop->ListFrame() : nullptr;
  if (!frame) return 0;
  // The entry's type comes from the argument, then from the drop list's item_type, then from
  // "StringIcon".
  ObjType* type = TypeArg(args, kItemType);
  if (!type) type = drop->item_type;
  if (!type) type = RegisteredType("StringIcon");
  NamedObject* entry = type ? CreateObject(type, nullptr, frame) : nullptr;
  if (!entry) return 0;
  // The text goes in before Initialize, so the entry initialises with it; the frame is then
  // configured so that the new entry gets its place.
  if (const char* text = TextArg(args, kText); text && *text) entry->SetText(text, 0);
  entry->Initialize();
  frame->ConfigureChildren(nullptr);
  return 0;
}

unsigned long AddItems(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  DropList* drop = DropListOf(self);
  Frame* frame = drop ? drop->ListFrame() : nullptr;
  if (frame) object_natives::AddTextItems(frame, args, result, env);
  return 0;
}

// Removes the first entry that EntryNamed finds, by the same rule of text before name. It is taken
// out of the tree before it is freed, and a text without a match changes nothing.
unsigned long DeleteItem(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kText };
  DropList* drop = DropListOf(self);
  if (NamedDrawingObject* entry = drop ? EntryNamed(drop, TextArg(args, kText)) : nullptr) {
    entry->RemoveForDelete();
    TreeNode::Free(entry);
  }
  return 0;
}

void AddDropListFields(ObjClass* cls) {
  // A sample object without name or parent, needed because FieldAt works out a field's place from
  // the object and the member's address. It is freed once the fields are declared.
  auto* s = new DropList(cls->ClassID(), nullptr, nullptr);
  auto field = [&](const char* name, ObjType* type, FieldPlace place) {
    return cls->AddField(name, type, place, ZeroValue(), 1);
  };
  MarkField(field("drop_button", KernelType(kKernelDrawable), FieldAt(s, &s->drop_button)), kDropListDrawableField);
  MarkField(field("list", RegisteredTypeOr("Frame", kKernelDrawable), FieldAt(s, &s->list)), kDropListDrawableField);
  MarkField(field("list_head", KernelType(kKernelDrawable), FieldAt(s, &s->list_head)), kDropListDrawableField);
  // The default matches the -1 that the members start with in the C++ class, so both ways of
  // making a drop list begin with unset list sizes.
  Value unset = ZeroValue();
  unset.f = -1;
  cls->AddField("list_width", KernelType(kKernelGeoDimension), FieldAt(s, &s->list_width), unset, 1);
  cls->AddField("list_height", KernelType(kKernelGeoDimension), FieldAt(s, &s->list_height), unset, 1);
  TreeNode::Free(s);
}

}  // namespace

// Does nothing until there is a script context and "DropItem" is registered, so it must run after
// the menu classes. A repeated call stops at the test for "DropList".
void InitializeDropListClass() {
  ObjType* base = RegisteredType("DropItem");
  if (!g_scriptContext || !base || RegisteredType("DropList")) return;
  auto* cls = new MakingClass<DropList>("DropList", base);
  // The type is looked up by name here, which relies on the line before having registered it.
  RedeclareAsMade(RegisteredType("DropList"), {"width", "height"});
  DeclareEvents(cls, {
      {"OnSelect", {{"item", "Drawable"}}},
      {"OnSelecting", {}},
  });
  AddDropListFields(cls);
  AddNativeMethods(cls,
                   {
                       {"GetTextInput", "String", DropListGetTextInput, {}},
                       {"ItemNumber", "Int", ItemNumber, {}},
                       {"Current", "Drawable", Current, {}},
                       {"CurrentNumber", "Int", CurrentNumber, {}},
                       {"ResetCurrent", nullptr, ResetCurrent, {{"text", "String"}}},
                       {"MakeCurrent", nullptr, MakeCurrent, {{"text", "String"}}},
                       {"AddItem", nullptr, AddItem, {{"text", "String"}, {"item_type", "Type"}}},
                       {"AddItems", nullptr, AddItems, {{"items", "Strings"}, {"item_type", "Type"}}},
                       {"DeleteItem", nullptr, DeleteItem, {{"text", "String"}}},
                       {"DeleteAllItems", nullptr, DropListDeleteAllItems, {}},
                   },
                   1, RegisteredTypeOrObject);
}
