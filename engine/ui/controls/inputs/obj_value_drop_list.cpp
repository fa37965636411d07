#include "engine/ui/controls/inputs/obj_value_drop_list.h"

#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

constexpr const char* kFontSizes[] = {"Smaller", "Larger", "AsIs", "8",  "9",  "10", "11",  "12",  "14",  "16", "18",
                                      "20",      "22",     "24",   "26", "28", "36", "48", "72", "128", "256"};
constexpr const char* kFontWeights[] = {"Normal", "Bold", "Light", "AsIs", "Lighter", "Bolder", "100", "200",
                                        "300",    "400",  "500",   "600",  "700",     "800",    "900"};
// The object flag of list entries.
constexpr unsigned long kListEntryFlag = 0x1000;
constexpr unsigned short kHeadChanged = 3;

// The text as a whole decimal number: font sizes and weights write their
// numeric values so, and the constant reader does not take them.
std::optional<int32_t> WholeNumber(const std::string& text) {
  int32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

bool DerivesFrom(ObjType* type, ObjType* base) {
  for (int depth = 0; type && depth < 64; type = type->SuperClass(), ++depth)
    if (type == base) return true;
  return false;
}

}  // namespace

int32_t ObjValueDropList::ReadValue(ObjType* type, const std::string& text) {
  if (text.empty()) return 0;
  TaggedValue read;
  int32_t value = 0;
  if (ReadValueFromText(type, text.c_str(), read, this) > 0)
    value = read.value.i;
  else if (IsFontSize() || DerivesFrom(type, KernelType(kKernelFontWeight)))
    value = WholeNumber(text).value_or(0);
  read.Clearance();
  return value;
}

bool ObjValueDropList::IsFontSize() { return DerivesFrom(ValueType(), KernelType(kKernelFontSize)); }

void ObjValueDropList::Initialize() {
  style &= ~(kDropCarrierHead | kDropFrameHead);
  if (IsFontSize())
    style &= ~kDropReadOnly;
  else
    style |= kDropReadOnly;
  DropList::Initialize();
  FillList();
  // The value's own text: shown, not read back.
  DropList::SetHeadText(ValueText().c_str(), false, false);
}

void ObjValueDropList::Clearance() {
  val.Clearance();
  DropList::Clearance();
}

std::string ObjValueDropList::ValueText() {
  ObjType* type = ValueType();
  if (!type) return {};
  DynamicString out;
  type->ValueName(out, &val.value, this);
  return out.Text();
}

void ObjValueDropList::FillList() {
  Frame* frame = ListFrame();
  ObjType* type = ValueType();
  if (!frame) return;
  frame->DeleteAllChildren(1, 1, 1);
  std::vector<std::string> names;
  if (IsFontSize()) {
    names.assign(std::begin(kFontSizes), std::end(kFontSizes));
  } else if (DerivesFrom(type, KernelType(kKernelFontWeight))) {
    names.assign(std::begin(kFontWeights), std::end(kFontWeights));
  } else if (auto* enumType = dynamic_cast<TypeEnum*>(type)) {
    frame->show_style &= ~(kShowHScroll | kShowVScroll);
    for (NameEnumValue* name = enumType->FirstEnumerator(); name; name = enumType->NextEnumerator(name))
      if (name->Name()) names.emplace_back(name->Name());
  }
  ObjType* entryType = RegisteredType("Icon");
  for (const std::string& name : names) {
    NamedObject* entry = entryType ? CreateObject(entryType, name.c_str(), frame) : nullptr;
    if (!entry) break;
    entry->flags |= kListEntryFlag;
    entry->SetText(name.c_str(), 0);
    entry->Initialize();
  }
}

void ObjValueDropList::ParseHeadText() {
  ObjType* type = ValueType();
  if (!type) return;
  std::string text;
  NamedDrawingObject* chosen = dynamic_cast<TypeEnum*>(type) ? FirstSelection() : nullptr;
  if (chosen && chosen->Name())
    text = chosen->Name();
  else if (const char* head = GetText())
    text = head;
  val.value.i = ReadValue(type, text);
}

void ObjValueDropList::SetHeadText(const char* text, bool mark, bool redraw) {
  DropList::SetHeadText(text, mark, redraw);
  ParseHeadText();
}

void ObjValueDropList::ShowValue(int32_t value, bool redraw) {
  val.value.i = value;
  if (!ValueType()) return;
  DropList::SetHeadText(ValueText().c_str(), false, redraw);
}

int ObjValueDropList::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  if (source && source == list_head && code == kHeadChanged && IsFontSize()) {
    ParseHeadText();
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, kDropSelectionMade, nullptr);
    return 0;
  }
  if (source && source == drop_button && code == kDropActivated && drop_sheet && drop_sheet->IsOpen())
    ParseHeadText();
  return DropList::ActionNotify(source, code, data);
}

char* ObjValueDropList::GetRegiterString() {
  if (!ValueType()) return nullptr;
  return NewString(ValueText().c_str());
}

void ObjValueDropList::SetRegiterString(const char* value, unsigned char redraw) {
  ObjType* type = ValueType();
  if (!type || !value) return;
  val.value.i = ReadValue(type, value);
  if (redraw) DropList::SetHeadText(ValueText().c_str(), false, true);
}

// ---- The class ---------------------------------------------------------------------------

namespace {

using object_natives::values::BoolArg;
using object_natives::values::IntArg;
using object_natives::values::SetInt;

unsigned long SetIntValue(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (auto* drop = dynamic_cast<ObjValueDropList*>(self)) drop->ShowValue(IntArg(args, "val", 0), BoolArg(args, "update"));
  return 0;
}

unsigned long GetIntValue(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* drop = dynamic_cast<ObjValueDropList*>(self);
  SetInt(result, drop ? drop->val.value.i : 0);
  return 0;
}

unsigned long UpdateList(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (auto* drop = dynamic_cast<ObjValueDropList*>(self)) {
    drop->FillList();
    if (Frame* frame = drop->ListFrame()) {
      frame->width = -1;
      frame->height = -1;
      frame->UpdateSelf(0);
    }
  }
  return 0;
}

}  // namespace

void InitializeObjValueDropListClass() {
  ObjType* base = RegisteredType("DropList");
  if (!g_scriptContext || !base || RegisteredType("ObjValueDropList")) return;
  auto* cls = new MakingClass<ObjValueDropList>("ObjValueDropList", base);
  auto* s = new ObjValueDropList(cls->ClassID(), nullptr, nullptr);
  cls->AddField("val", KernelType(kKernelSuper), FieldOffset(s, &s->val), ZeroValue(), 1);
  TreeNode::Free(s);
  AddNativeMethods(cls,
                   {
                       {"SetIntValue", nullptr, SetIntValue, {{"val", "Int"}, {"update", "Bool"}}},
                       {"GetIntValue", "Int", GetIntValue, {}},
                       {"UpdateList", nullptr, UpdateList, {}},
                   },
                   1, RegisteredTypeOrObject);
}
