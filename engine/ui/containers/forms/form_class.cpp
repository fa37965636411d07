// The script set "FormStyle" and the classes "FCell", "FSlot" and "Form"
// (on "Frame") with the form's natives.
#include <utility>

#include "engine/platform/drawable_natives.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/alignment_set.h"
#include "engine/ui/containers/forms/form.h"
#include "engine/ui/containers/frame/frame_scalars.h"

namespace {

using namespace object_natives::values;
using drawable_natives::SetEmpty;
using drawable_natives::SetTypedObject;
using drawable_natives::UpdateArg;

// The field option of an attribute that names an object shown elsewhere.
constexpr unsigned long kFormReferenceField = 0x400;
// The creation flags of an item made by a native: report errors, run the
// start-up, make the object.
constexpr unsigned long kItemCreation = kLoadReport | kLoadInitialize | kLoadCreateObject;

// A geometric scalar argument decoded to a length; absent: 0.
float LengthArg(NativeArguments* args, size_t position) {
  // A value with a zero tag is treated like a missing argument and gives 0.
  const TaggedValue* value = ValueArg(args, position);
  return value && value->tag ? frame_scalars::UnitDecoded(value->value.f) : 0.0f;
}

// An object of the type compiled under `parent` with the running scripts
// set aside; anything that is not drawn is deleted again.
NamedDrawingObject* MakeItem(NamedObject* parent, ObjType* type, NativeArguments* args, ObjEnvironment* env) {
  // From here each path must reach PopScripts below, so there is no early return in between, even
  // when nothing was made.
  g_scriptContext->PushScripts();
  NamedObject* made = nullptr;
  {
    // The compiler lives in its own block, so it is destroyed before DoScript runs the new item's
    // script.
    SYCompiler compiler;
    made = compiler.CreateObjectFromDynamicSpec(type->Name(), parent, TextArg(args, "name"), kItemCreation,
                                                ObjectArg(args, "%static_scope%"), ObjectArg(args, "%static_owner%"),
                                                env);
  }
  NamedDrawingObject* item = DrawableOf(made);
  if (made && !item) {
    // The type comes from the script and need not be a drawable one. The object already has a
    // parent, so it is taken out before it is freed, and the caller sees null.
    made->Remove();
    TreeNode::Free(made);
  }
  if (item) g_scriptContext->DoScript(env);
  g_scriptContext->PopScripts();
  if (item) item->SetDynamic();
  return item;
}

// The item must not be null, since an update is called on it directly; both callers return earlier
// when MakeItem fails.
void Answer(TaggedValue& result, NamedDrawingObject* item, NativeArguments* args) {
  SetTypedObject(result, item, "Drawable");
  if (UpdateArg(args)) item->UpdateSelf(0);
}

// Returns 1 when the form, type or context is missing or the item could not be made. A cell that
// does not exist is no error: it gives an empty Drawable and 0.
unsigned long CreateCellNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kName, kCellType, kI, kJ, kUpdate };
  Form* form = FormOf(self);
  ObjType* type = TypeArg(args, kCellType);
  if (!form || !type || !g_scriptContext) return 1;
  const int i = IntArg(args, kI, 0);
  const int j = IntArg(args, kJ, 0);
  const bool columns = form->GetLayout() & kLayVertical;
  // The script gives i as the row and j as the column in either layout. For i = 2 and j = 5, the
  // row layout takes cell 5 of slot 2, and the column layout takes cell 2 of slot 5.
  FSlot* slot = form->GetRow(columns ? j : i);
  FCell* cell = slot ? slot->GetCell(columns ? i : j) : nullptr;
  if (!cell) {
    SetEmpty(result, "Drawable");
    return 0;
  }
  NamedDrawingObject* item = MakeItem(cell, type, args, env);
  if (!item) return 1;
  // The item is already a child of the cell here; this step fits it to the form's settings before
  // the script receives it or an update is drawn.
  form->ConfigureCellItem(cell, item);
  Answer(result, item, args);
  return 0;
}

// Puts an item straight under a slot instead of in a cell, at a free start and length along it.
// The results follow CreateCellNative: 1 for failure, an empty Drawable and 0 for a missing slot.
unsigned long CreateItemNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  enum Parameter : size_t { kName, kItemType, kSlot, kStart, kLength, kUpdate };
  Form* form = FormOf(self);
  ObjType* type = TypeArg(args, kItemType);
  if (!form || !type || !g_scriptContext) return 1;
  // A missing or negative slot number selects the first slot, because GetRow treats 0 and below
  // alike; only a number past the end finds none.
  FSlot* slot = form->GetRow(IntArg(args, kSlot, 0));
  if (!slot) {
    SetEmpty(result, "Drawable");
    return 0;
  }
  NamedDrawingObject* item = MakeItem(slot, type, args, env);
  if (!item) return 1;
  form->PlaceStrip(item, slot, LengthArg(args, kStart), LengthArg(args, kLength));
  Answer(result, item, args);
  return 0;
}

unsigned long SlotNumberNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Form* form = FormOf(self);
  SetInt(result, form ? form->RowNumber() : 0);
  return 0;
}

unsigned long SlotIndexNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kSlot };
  Form* form = FormOf(self);
  NamedObject* given = ObjectArg(args, kSlot);
  // Without a form or an argument the answer is -1, while GetRowIndex gives -2 for a slot whose
  // head is not in the header. A script should therefore test for a negative number, not for one
  // value.
  SetInt(result, form && given ? form->GetRowIndex(FormSlotOf(given)) : -1);
  return 0;
}

unsigned long GetSlotNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kIndex };
  Form* form = FormOf(self);
  // A missing index means the first slot, and an index past the end gives a null FSlot.
  SetTypedObject(result, form ? form->GetRow(IntArg(args, kIndex, 0)) : nullptr, "FSlot");
  return 0;
}

unsigned long GetCellNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kI, kJ };
  Form* form = FormOf(self);
  // The defaults are -1, so leaving out either index gives an empty result. CreateCellNative
  // differs here, as it falls back to 0.
  const int i = IntArg(args, kI, -1);
  const int j = IntArg(args, kJ, -1);
  NamedDrawingObject* item = form && i >= 0 && j >= 0 ? form->GetCell(i, j) : nullptr;
  SetTypedObject(result, item, "Drawable");
  return 0;
}

// The numbers are bit positions, not masks, and must agree with the shifts in FormStyleBit:
// CellFit is 3 here and 1 << 3 there.
ObjType* MakeFormSet(const char* name, std::initializer_list<std::pair<const char*, int>> members) {
  auto* set = new TypeSet(name);
  for (const auto& [member, bit] : members) set->AddName(member, bit);
  return set;
}

// FCell and FSlot show scripts the same two fields, so one template registers both; Part needs
// members named head and index. The head is marked as a reference because it names an item shown
// in a header.
template <class Part>
ObjType* RegisterPart(const char* name, ObjType* drawable) {
  auto* cls = new MakingClass<Part>(name, drawable);
  SampleFields<Part> f(cls);
  MarkField(f.Add("head", drawable, &Part::head), kFormReferenceField);
  f.Add("index", KernelType(kKernelInt), &Part::index);
  return cls;
}

void RegisterForm(ObjType* frame, ObjType* drawable, ObjType* style) {
  auto* cls = new MakingClass<Form, MakeForm::kByName>("Form", frame);
  DeclareEvents(cls, {
      {"OnCellCreate", {{"slot", "FSlot"}, {"cell", "FCell"}, {"index", "FCell"}}},
  });
  SampleFields<Form> f(cls);
  ObjType* scalar = KernelType(kKernelGeoScalar);
  f.Add("style", style, &Form::style);
  f.Add("vspace", scalar, &Form::vspace);
  f.Add("hspace", scalar, &Form::hspace);
  // Both headers are marked as references, for the form does not own them. The item_sample field
  // below has no such mark: the form owns it and frees it.
  MarkField(f.Add("hhead", frame, &Form::hhead), kFormReferenceField);
  MarkField(f.Add("vhead", frame, &Form::vhead), kFormReferenceField);
  f.Add("item_sample", drawable, &Form::item_sample);
  // The two colour defaults repeat the initial values of the members in Form, and a change to one
  // place needs the same change in the other.
  f.Add("vgrid_color", KernelType(kKernelColor), &Form::vgrid_color, WordValue(0xA04040));
  f.Add("hgrid_color", KernelType(kKernelColor), &Form::hgrid_color, WordValue(0x40A040));
  f.Add("row_num", KernelType(kKernelInt), &Form::row_num);
  f.Add("col_num", KernelType(kKernelInt), &Form::col_num);
  // AlignmentAt reads this stream directly, as a count followed by entries of the size of the
  // registered Alignment type, so the element type here and that lookup must agree.
  f.Add("alignment", new TypeStream(nullptr, AlignmentSet()), &Form::alignment);
  // The natives read most arguments by position, through their Parameter enums, so each parameter
  // list must keep the order of its enum. MakeItem reads "name" by its name, so that spelling
  // matters too.
  AddNativeMethods(cls,
                   {
                       {"CreateCell",
                        "Drawable",
                        CreateCellNative,
                        {{"name", "String"}, {"cell_type", "Type"}, {"i", "Int"}, {"j", "Int"}, {"update", "Bool"}}},
                       {"CreateItem",
                        "Drawable",
                        CreateItemNative,
                        {{"name", "String"},
                         {"item_type", "Type"},
                         {"slot", "Int"},
                         {"start", "GeoScalar"},
                         {"length", "GeoScalar"},
                         {"update", "Bool"}}},
                       {"SlotNumber", "Int", SlotNumberNative, {}},
                       {"SlotIndex", "Int", SlotIndexNative, {{"slot", "FSlot"}}},
                       {"GetSlot", "FSlot", GetSlotNative, {{"index", "Int"}}},
                       {"GetCell", "Drawable", GetCellNative, {{"i", "Int"}, {"j", "Int"}}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

void InitializeFormClasses() {
  ObjType* frame = RegisteredType("Frame");
  ObjType* drawable = KernelType(kKernelDrawable);
  // Does nothing when the context or a base class is missing, or when the form is already
  // registered, which makes a repeated call harmless.
  if (!g_scriptContext || !frame || !drawable || RegisteredType("Form")) return;
  ObjType* style =
      MakeFormSet("FormStyle", {{"VGrid", 0}, {"HGrid", 1}, {"CellCenter", 2}, {"CellFit", 3}, {"CellAlignEnd", 4}});
  // The parts are registered ahead of the form, whose event and natives refer to FSlot and FCell
  // by name.
  RegisterPart<FCell>("FCell", drawable);
  // A slot's script hears that a child left it, without naming the child.
  DeclareEvents(RegisterPart<FSlot>("FSlot", drawable), {{"OnChildRemoved", {}}});
  RegisterForm(frame, drawable, style);
}
