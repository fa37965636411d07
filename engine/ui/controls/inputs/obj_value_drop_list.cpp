#include "engine/ui/controls/inputs/obj_value_drop_list.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/language_tables.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/image/objects/image_object_factories.h"
#include "engine/platform/win_constants.h"
#include "engine/script/compiler/sy_compiler.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

constexpr const char* kFontSizes[] = {"Smaller", "Larger", "AsIs", "8",  "9",  "10", "11",  "12",  "14",  "16", "18",
                                      "20",      "22",     "24",   "26", "28", "36", "48", "72", "128", "256"};
constexpr const char* kFontWeights[] = {"Normal", "Bold", "Light", "AsIs", "Lighter", "Bolder", "100", "200",
                                        "300",    "400",  "500",   "600",  "700",     "800",    "900"};
constexpr unsigned short kHeadChanged = 3;
// The set list's buttons, and the narrowest set list, in pixels.
constexpr const char* kOkayButton = "_okay";
constexpr const char* kCancelButton = "_cancel";
constexpr float kSetListNarrowest = 142;
constexpr float kButtonBarHeight = 32;
constexpr float kButtonBarMargin = 10;
constexpr float kSetButtonWidth = 56;
constexpr float kSetButtonGap = 4;
// Where a language's flag is looked for in the working folder.
constexpr const char* kFlagPlaces[] = {"/lang/%s/flag.gif", "/lang/%s/flag.png", "/lang/Flag%s.gif",
                                       "/lang/Flag%s.png"};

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
  for (int depth = 0; type && base && depth < 64; type = type->SuperClass(), ++depth)
    if (type == base) return true;
  return false;
}

bool IsIntegral32(const TaggedValue& value) {
  return value.Kind() == kValueInt || value.Kind() == kValueWord32 ||
         DerivesFrom(value.Type(), KernelType(kKernelIntegral));
}

std::string FlagPath(const char* folder, const char* place, const char* language) {
  std::string path = std::string(folder) + place;
  path.replace(path.find("%s"), 2, language);
  return path;
}

NamedObject* MakeEntry(Frame* frame, const char* name) {
  ObjType* entryType = RegisteredType("Icon");
  NamedObject* entry = entryType ? CreateObject(entryType, name, frame) : nullptr;
  if (!entry) return nullptr;
  entry->SetText(name, 0);
  return entry;
}

}  // namespace

// ---- The value ---------------------------------------------------------------------------

bool ObjValueDropList::IsFontSize() { return DerivesFrom(ValueType(), KernelType(kKernelFontSize)); }

bool ObjValueDropList::IsLanguage() { return DerivesFrom(ValueType(), KernelType(kKernelLanguage)); }

LanguageSpec* ObjValueDropList::Language() {
  return IsLanguage() ? static_cast<LanguageSpec*>(val.value.p) : nullptr;
}

std::optional<Value> ObjValueDropList::ReadValue(const std::string& text) {
  ObjType* type = ValueType();
  if (text.empty() || !type) return std::nullopt;
  Value value = val.value;
  TaggedValue read;
  if (ReadValueFromText(type, text.c_str(), read, this) > 0) {
    if (IsLanguage())
      value.p = read.value.p;
    else
      value.i = read.value.i;
  } else if (const std::optional<int32_t> number = WholeNumber(text);
             number && (IsFontSize() || DerivesFrom(type, KernelType(kKernelFontWeight)))) {
    value.i = *number;
  } else {
    read.Clearance();
    return std::nullopt;
  }
  read.Clearance();
  return value;
}

Value ObjValueDropList::ClearedValue() {
  Value value = val.value;
  if (IsLanguage())
    value.p = nullptr;
  else
    value.i = 0;
  return value;
}

std::string ObjValueDropList::ValueText() {
  ObjType* type = ValueType();
  if (!type) return {};
  if (IsLanguage()) {
    LanguageSpec* language = Language();
    const char* name = language && language->Name() ? language->Name() : "Default";
    FontNode* font = nullptr;
    const char* shown = g_appContext ? g_appContext->NationTranslation(this, name, font) : nullptr;
    return shown ? shown : name;
  }
  DynamicString out;
  type->ValueName(out, &val.value, this);
  return out.Text();
}

void ObjValueDropList::ShowValue(Value value, bool redraw) {
  ObjType* type = ValueType();
  if (!type) return;
  if (IsLanguage())
    val.value.p = value.p;
  else if (type->IsSetType() || IsIntegral32(val))
    val.value.i = value.i;
  else if (type->IsEnumType())
    val.value.i = value.w;
  DropList::SetHeadText(ValueText().c_str(), false, redraw);
}

void ObjValueDropList::ParseHeadText() {
  ObjType* type = ValueType();
  if (!type) return;
  std::string text;
  NamedDrawingObject* chosen = IsLanguage() || type->IsEnumType() ? FirstSelection() : nullptr;
  if (chosen && chosen->Name())
    text = chosen->Name();
  else if (!IsLanguage())
    if (const char* head = GetText()) text = head;
  val.value = ReadValue(text).value_or(ClearedValue());
}

void ObjValueDropList::SetHeadText(const char* text, bool mark, bool redraw) {
  DropList::SetHeadText(text, mark, redraw);
  if (ValueType() && ValueType()->IsEnumType())
    if (Frame* frame = ListFrame())
      if (auto* entry = DrawableOf(frame->MyChild(text ? text : ""))) frame->Select(entry, kSelectAloneQuiet, 0, 0);
  ParseHeadText();
}

void ObjValueDropList::RestoreSavedValue() {
  if (!ChangedSinceOpening()) return;
  ShowValue(saved_, true);
  RaiseHandler("OnSelecting");
}

void ObjValueDropList::RaiseHandler(const char* name) {
  TaggedValue result;
  CallScript(name, nullptr, result);
  result.Clearance();
}

// ---- Initialisation ----------------------------------------------------------------------

void ObjValueDropList::Initialize() {
  style &= ~(kDropCarrierHead | kDropFrameHead);
  if (IsFontSize())
    style &= ~kDropReadOnly;
  else
    style |= kDropReadOnly;
  DropList::Initialize();
  // The value's own text: shown, not read back.
  DropList::SetHeadText(ValueText().c_str(), false, false);
}

void ObjValueDropList::Clearance() {
  val.Clearance();
  DropList::Clearance();
}

// ---- The list ----------------------------------------------------------------------------

void ObjValueDropList::CreateStandardList() {
  if (!drop_sheet) return;
  auto* frame = new Frame(ClassIdByName("Frame"), nullptr, drop_sheet);
  frame->flags |= kObjInternal;
  frame->x = 0;
  frame->y = 0;
  frame->layout = kLayVertical | kLayUseMaxW | kLayUseMaxH;
  frame->show_style = kShowCruise;
  frame->border_style = 11;
  frame->bkg_color = PaintWhite();
  frame->vmargin = Pixels(2);
  frame->hmargin = Pixels(2);
  frame->vspacing = Pixels(2);
  list = frame;
  FillList();
  frame->Initialize();
}

void ObjValueDropList::FillList() {
  Frame* frame = ListFrame();
  ObjType* type = ValueType();
  if (!frame) return;
  frame->DeleteAllChildren(1, 1, 1);
  std::vector<std::string> names;
  std::vector<bool> chosen;
  if (IsFontSize()) {
    names.assign(std::begin(kFontSizes), std::end(kFontSizes));
  } else if (DerivesFrom(type, KernelType(kKernelFontWeight))) {
    names.assign(std::begin(kFontWeights), std::end(kFontWeights));
  } else if (IsLanguage()) {
    AddLanguageEntries(frame);
  } else if (auto* enumType = dynamic_cast<TypeEnum*>(type)) {
    frame->show_style &= ~(kShowHScroll | kShowVScroll);
    for (NameEnumValue* name = enumType->FirstEnumerator(); name; name = enumType->NextEnumerator(name))
      if (name->Name()) names.emplace_back(name->Name());
  } else if (auto* setType = dynamic_cast<TypeSet*>(type)) {
    frame->show_style = (frame->show_style | kShowMultiSel) & ~(kShowHScroll | kShowVScroll);
    style = kDropMultiSel | kDropBrowser;
    for (NameSetValue* member = setType->FirstMember(); member; member = setType->NextMember(member))
      if (member->Name() && !(member->nameFlags & kNameSecondBitName)) {
        names.emplace_back(member->Name());
        chosen.push_back(val.value.u & (1u << (member->bit % 32)));
      }
  }
  for (size_t i = 0; i < names.size(); ++i) {
    NamedObject* entry = MakeEntry(frame, names[i].c_str());
    if (!entry) break;
    entry->Initialize();
    if (i < chosen.size() && chosen[i]) frame->Select(DrawableOf(entry), kSelectAddQuiet, 0, 0);
  }
  Frame* bar = ButtonBar();
  if (type && type->IsSetType() && !bar) AddSetButtons();
  // A type that is no set any more loses the buttons, perhaps in the middle
  // of one's press.
  if (bar && !(type && type->IsSetType())) drop_sheet->DeleteChild(bar, 0, 0);
}

void ObjValueDropList::AddLanguageEntries(Frame* frame) {
  if (!g_appContext) return;
  g_appContext->LoadLanguageList();
  const char* folder = g_scriptContext ? g_scriptContext->WorkingPath(this) : nullptr;
  for (TreeNode* node : ChildrenOf(g_appContext->Languages(this).list)) {
    auto* language = dynamic_cast<LanguageSpec*>(NamedObjectOf(node));
    if (!language || !language->Name()) continue;
    NamedObject* entry = MakeEntry(frame, language->Name());
    if (!entry) return;
    for (const char* place : kFlagPlaces) {
      const std::string path = FlagPath(folder ? folder : ".", place, language->Name());
      ImageObject* flag = CreateImageObjectFromFile(nullptr, DrawableOf(entry), path.c_str(), 0);
      if (!flag) continue;
      // Drawn by the entry beside its name, not as a child of its own.
      flag->flags |= kObjInternal;
      flag->draw_style |= kDrawStyleHidden;
      TaggedValue picture;
      object_natives::values::SetObject(picture, flag);
      entry->SetAttributeValue("image", picture);
      picture.Clearance();
      break;
    }
    entry->Initialize();
  }
}

void ObjValueDropList::AddSetButtons() {
  auto* bar = new Frame(ClassIdByName("Frame"), nullptr, drop_sheet);
  bar->flags |= kObjInternal;
  bar->x = 0;
  bar->height = kGeoPixelZero + kButtonBarHeight;
  bar->border_style = 1;
  bar->bkg_color = 1;
  bar->vmargin = Pixels(2);
  bar->hmargin = Pixels(kButtonBarMargin);
  for (const char* name : {kOkayButton, kCancelButton}) {
    auto* button = new ButtonText(ClassIdByName("ButtonText"), name, bar);
    button->flags |= kObjInternal;
    button->text.SetText(name + 1);
    button->text.font_size = 16;
    button->x = kGeoRight;
    button->width = kGeoPixelZero + kSetButtonWidth;
    button->Initialize();
    button->AddConnect(this, 1);
  }
  bar->Initialize();
}

Frame* ObjValueDropList::ButtonBar() {
  if (!drop_sheet) return nullptr;
  for (TreeNode* node : ChildrenOf(drop_sheet))
    if (Frame* frame = FrameOf(node); frame && frame != ListFrame() && frame->MyChild(kOkayButton)) return frame;
  return nullptr;
}

NamedObject* ObjValueDropList::SetButton(const char* name) {
  Frame* bar = ValueType() && ValueType()->IsSetType() ? ButtonBar() : nullptr;
  return bar ? NamedObjectOf(bar->MyChild(name)) : nullptr;
}

bool ObjValueDropList::ConfigureChildren(void* arg) {
  const bool done = DropList::ConfigureChildren(arg);
  Frame* frame = ListFrame();
  NamedDrawingObject* okay = DrawableOf(SetButton(kOkayButton));
  Frame* bar = okay ? FrameOf(okay->ParentObject()) : nullptr;
  if (!frame || !bar) return done;
  // A set's list is never narrower than its two buttons need.
  const WH size = frame->Size();
  const float w = std::max(size.w, Pixels(kSetListNarrowest));
  frame->width = w;
  frame->SizeConfigure(w, size.h, 1);
  bar->PositionConfigure(0, frame->Position().y + size.h, 1);
  bar->SizeConfigure(w, Pixels(kButtonBarHeight), 1);
  // The cancel button keeps to the right edge; okay stands left of it.
  okay->PositionConfigure(w - Pixels(kButtonBarMargin + 2 * kSetButtonWidth + kSetButtonGap), okay->Position().y, 1);
  return done;
}

// ---- Opening and choosing ----------------------------------------------------------------

void ObjValueDropList::SelectFromValue() {
  Frame* frame = ListFrame();
  ObjType* type = ValueType();
  if (!frame || !type) return;
  if (auto* setType = dynamic_cast<TypeSet*>(type)) {
    frame->DeselectAll(false);
    for (NameSetValue* member = setType->FirstMember(); member; member = setType->NextMember(member))
      if (member->Name() && (val.value.u & (1u << (member->bit % 32))))
        if (auto* entry = DrawableOf(frame->MyChild(member->Name()))) frame->Select(entry, kSelectAddQuiet, 0, 0);
  } else if (type->IsEnumType()) {
    if (auto* entry = DrawableOf(frame->MyChild(ValueText().c_str()))) frame->Select(entry, kSelectAloneQuiet, 0, 0);
  }
}

void ObjValueDropList::OpenSheet(unsigned char setFocus) {
  saved_ = val.value;
  SelectFromValue();
  DropList::OpenSheet(setFocus);
}

int ObjValueDropList::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  if (source && code == kDropActivated && source == SetButton(kOkayButton)) {
    ResetHeadText();
    if (ChangedSinceOpening()) RaiseHandler("OnSelect");
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, kDropSelectionMade, nullptr);
    CloseSheet(0);
    return 0;
  }
  if (source && code == kDropActivated && source == SetButton(kCancelButton)) {
    RestoreSavedValue();
    CloseSheet(0);
    return 0;
  }
  if (source && source == list_head && code == kHeadChanged && IsFontSize()) {
    ParseHeadText();
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, kDropSelectionMade, nullptr);
    return 0;
  }
  if (source && source == drop_button && code == kDropActivated && drop_sheet && drop_sheet->IsOpen())
    ParseHeadText();
  return DropList::ActionNotify(source, code, data);
}

int ObjValueDropList::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (code != kEventButtonPress) return 1;
  if (drop_sheet)
    if (NamedDrawingObject* grab = drop_sheet->GrabChild(); grab && grab != this)
      return grab->WhenEvent(window, code, event);
  if (SetButton(kCancelButton)) RestoreSavedValue();
  CloseSheet(0);
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, kDropPressed, nullptr);
  return 1;
}

// ---- Registry text -----------------------------------------------------------------------

char* ObjValueDropList::GetRegiterString() {
  ObjType* type = ValueType();
  if (!type) return nullptr;
  DynamicString out;
  type->ValueName(out, &val.value, this);
  return NewString(out.Text());
}

void ObjValueDropList::SetRegiterString(const char* value, unsigned char redraw) {
  if (!ValueType() || !value) return;
  if (const std::optional<Value> read = ReadValue(value)) val.value = *read;
  if (redraw) DropList::SetHeadText(ValueText().c_str(), false, true);
}

// ---- The class ---------------------------------------------------------------------------

namespace {

using object_natives::values::BoolArg;
using object_natives::values::IntArg;
using object_natives::values::SetInt;
using object_natives::values::ValueArg;

ObjValueDropList* ValueListOf(NamedObject* self) { return dynamic_cast<ObjValueDropList*>(self); }

// The four bytes the integral getters answer: a language's pointer is never
// shown to a script as a number.
int32_t NumberOf(ObjValueDropList* drop) { return drop && !drop->IsLanguage() ? drop->val.value.i : 0; }

// Stores the argument's four bytes whatever the type; the head shows them
// only when the value's type is of the kind the method names.
void StoreValue(NamedObject* self, NativeArguments* args, bool (*fits)(ObjValueDropList*)) {
  ObjValueDropList* drop = ValueListOf(self);
  if (!drop) return;
  const TaggedValue* given = ValueArg(args, "val");
  Value value = drop->val.value;
  value.i = given ? given->value.i : 0;
  const bool update = BoolArg(args, "update");
  if (drop->ValueType() && fits(drop))
    drop->ShowValue(value, update);
  else
    drop->val.value.i = value.i;
}

void ResultOfType(TaggedValue& result, ObjValueDropList* drop, bool fits, int fallbackSlot) {
  Value value = ZeroValue();
  value.i = NumberOf(drop);
  result = TaggedValue(fits ? drop->val.tag : KernelTag(fallbackSlot), value);
}

unsigned long SetIntValue(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  StoreValue(self, args, [](ObjValueDropList* d) {
    return IsIntegral32(d->val) && !d->ValueType()->IsEnumType() && !d->ValueType()->IsSetType();
  });
  return 0;
}

unsigned long GetIntValue(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ObjValueDropList* drop = ValueListOf(self);
  SetInt(result, NumberOf(drop));
  return 0;
}

unsigned long SetEnumValue(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  StoreValue(self, args, [](ObjValueDropList* d) { return d->ValueType()->IsEnumType(); });
  return 0;
}

unsigned long GetEnumValue(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ObjValueDropList* drop = ValueListOf(self);
  ResultOfType(result, drop, drop && drop->ValueType() && drop->ValueType()->IsEnumType(), kKernelEnum);
  return 0;
}

unsigned long SetSetValue(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  StoreValue(self, args, [](ObjValueDropList* d) { return d->ValueType()->IsSetType(); });
  return 0;
}

unsigned long GetSetValue(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ObjValueDropList* drop = ValueListOf(self);
  ResultOfType(result, drop, drop && drop->ValueType() && drop->ValueType()->IsSetType(), kKernelSet);
  return 0;
}

unsigned long SetLanguage(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kVal, kUpdate };
  ObjValueDropList* drop = ValueListOf(self);
  if (!drop || !drop->IsLanguage()) return 0;
  const TaggedValue* given = ValueArg(args, kVal);
  drop->val.value.p = given ? given->value.p : nullptr;
  if (BoolArg(args, kUpdate)) drop->UpdateSelf(0);
  return 0;
}

unsigned long GetLanguage(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  ObjValueDropList* drop = ValueListOf(self);
  if (!drop || !drop->IsLanguage()) return 0;
  Value value = ZeroValue();
  value.p = drop->Language();
  result = TaggedValue(drop->val.tag, value);
  return 0;
}

unsigned long UpdateList(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  ObjValueDropList* drop = ValueListOf(self);
  Frame* frame = drop ? drop->ListFrame() : nullptr;
  if (!frame) return 0;
  drop->FillList();
  frame->width = -1;
  frame->height = -1;
  drop->ConfigureChildren(nullptr);
  frame->UpdateSelf(0);
  return 0;
}

}  // namespace

void InitializeObjValueDropListClass() {
  ObjType* base = RegisteredType("DropList");
  if (!g_scriptContext || !base || RegisteredType("ObjValueDropList")) return;
  auto* cls = new MakingClass<ObjValueDropList>("ObjValueDropList", base);
  DeclareEvents(cls, {
      {"OnSelect", {}},
  });
  auto* s = new ObjValueDropList(cls->ClassID(), nullptr, nullptr);
  cls->AddField("val", KernelType(kKernelSuper), FieldAt(s, &s->val), ZeroValue(), 1);
  TreeNode::Free(s);
  AddNativeMethods(cls,
                   {
                       {"SetIntValue", nullptr, SetIntValue, {{"val", "Int"}, {"update", "Bool"}}},
                       {"GetIntValue", "Int", GetIntValue, {}},
                       {"SetEnumValue", nullptr, SetEnumValue, {{"val", "enum"}, {"update", "Bool"}}},
                       {"GetEnumValue", "enum", GetEnumValue, {}},
                       {"SetSetValue", nullptr, SetSetValue, {{"val", "set"}, {"update", "Bool"}}},
                       {"GetSetValue", "set", GetSetValue, {}},
                       {"SetLanguage", nullptr, SetLanguage, {{"val", "Language"}, {"update", "Bool"}}},
                       {"GetLanguage", "Language", GetLanguage, {}},
                       {"UpdateList", nullptr, UpdateList, {}},
                   },
                   1, RegisteredTypeOrObject);
}
