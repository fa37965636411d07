#include "engine/ui/controls/inputs/set_value_input.h"

#include <charconv>
#include <cstring>
#include <string>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/controls/buttons/button_shape.h"
#include "engine/ui/controls/buttons/button_text.h"
#include "engine/ui/controls/inputs/set_value_input_name.h"

namespace {

constexpr unsigned long kEntryButtonStyle = kButtonToggle | kButtonTextRight | kButtonShapeAsIcon;
constexpr unsigned short kValueChanged = 10;

// The name a value's text gives its button: a set's "(name)" without the
// parentheses.
std::string ButtonName(const std::string& text) {
  if (text.empty() || text.front() != '(') return text;
  const size_t close = text.find(')', 1);
  return text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
}

int32_t DecimalOf(const char* text) {
  int32_t number = 0;
  if (!text) return 0;
  const char* end = text + std::strlen(text);
  if (*text == '-') {
    if (std::from_chars(text, end, number).ec != std::errc()) return 0;
    return number;
  }
  uint32_t unsignedNumber = 0;
  if (std::from_chars(text, end, unsignedNumber).ec != std::errc()) return 0;
  return static_cast<int32_t>(unsignedNumber);
}

}  // namespace

SetValueInput::SetValueInput(unsigned long classId, const char* name, NamedObject* parent)
    : Frame(classId, name, parent) {
  border_style = kBorderSimple;
  title_pos = kTitleTop | kTitleCenter;
  layout = kLayVertical;
  vmargin = kGeoPixelZero + 4;
  hmargin = kGeoPixelZero + 4;
  vspacing = kGeoPixelZero + 4;
}

bool SetValueInput::IsSet() { return set_type && set_type->IsSetType(); }

bool SetValueInput::IsEnum() { return set_type && set_type->IsEnumType(); }

void SetValueInput::Initialize() {
  Frame::Initialize();
  if (!IsSet() && !IsEnum()) return;
  if (IsSet()) show_style |= kShowMultiSel;
  ButtonText* firstOn = MakeButtons();
  if (flags & kObjRegistryValueLoaded)
    ShowValue(value);
  else if (IsEnum() && firstOn)
    Select(firstOn, kSelectAlone, 0, 0);
  Group();
}

ButtonText* SetValueInput::MakeButtons() {
  ButtonText* firstOn = nullptr;
  const bool keep = flags & kObjRegistryValueLoaded;
  for (const SetValueInputEntry& entry : SetValueInputEntries(input)) {
    DynamicString text;
    // An enumeration's value is its 16-bit code, a set's its 32-bit mask.
    auto code = static_cast<uint16_t>(entry.val);
    auto bits = static_cast<uint32_t>(entry.val);
    set_type->ValueName(text, IsEnum() ? static_cast<void*>(&code) : static_cast<void*>(&bits), this);
    const std::string name = ButtonName(text.Text() ? text.Text() : "");
    ButtonText* button = MakeButton(name.c_str(), entry.alt_name && *entry.alt_name ? entry.alt_name : name.c_str());
    if (!button || !entry.on || keep || (IsEnum() && firstOn)) continue;
    button->SetState(1.0f, 0);
    value |= entry.val;
    if (!firstOn) firstOn = button;
  }
  return firstOn;
}

ButtonText* SetValueInput::MakeButton(const char* name, const char* caption) {
  ObjType* type = RegisteredType("ButtonText");
  // A value without a name in the type has no member a button could stand for.
  if (!type || !*name) return nullptr;
  // Two entries of one name, or a second initialisation, share the button.
  if (auto* made = dynamic_cast<ButtonText*>(MyChild(name))) return made;
  auto* button = dynamic_cast<ButtonText*>(CreateObject(type, name, this));
  if (!button) return nullptr;
  button->shape = kButtonShapeRound;
  button->style = kEntryButtonStyle;
  button->text.SetText(caption);
  button->SetActiveIcon("Check");
  button->SetFocusIcon("Blank");
  button->AddConnect(this, 1);
  button->Initialize();
  return button;
}

void SetValueInput::Clearance() {
  FreeSetValueInputEntries(input);
  input = nullptr;
  Frame::Clearance();
}

bool SetValueInput::MemberCode(const char* name, unsigned& code) {
  if (!name) return false;
  if (auto* enumType = dynamic_cast<TypeEnum*>(set_type)) {
    for (NameEnumValue* e = enumType->FirstEnumerator(); e; e = enumType->NextEnumerator(e))
      if (e->Name() && std::strcmp(e->Name(), name) == 0) {
        code = e->code;
        return true;
      }
  } else if (auto* setType = dynamic_cast<TypeSet*>(set_type)) {
    for (NameSetValue* m = setType->FirstMember(); m; m = setType->NextMember(m))
      if (m->Name() && std::strcmp(m->Name(), name) == 0) {
        code = m->bit % 32;
        return true;
      }
  }
  return false;
}

bool SetValueInput::SetValue(int32_t v) {
  if (v == value || !set_type) return false;
  ShowValue(v);
  return true;
}

void SetValueInput::ShowValue(int32_t v) {
  value = v;
  for (TreeNode* node : ChildrenOf(this)) {
    auto* button = dynamic_cast<ButtonText*>(node);
    unsigned code = 0;
    if (!button || !MemberCode(button->Name(), code)) continue;
    if (IsEnum()) {
      if (code == static_cast<uint16_t>(v)) Select(button, kSelectAlone, 0, 0);
    } else {
      button->SetState((static_cast<uint32_t>(v) >> code) & 1u ? 1.0f : 0.0f, 0);
    }
  }
}

void SetValueInput::ButtonToggled(ButtonText* button) {
  unsigned code = 0;
  if (!MemberCode(button->Name(), code)) return;
  if (IsEnum())
    value = static_cast<int32_t>(code);
  else if (button->IsOn())
    value = static_cast<int32_t>(static_cast<uint32_t>(value) | (1u << code));
  else
    value = static_cast<int32_t>(static_cast<uint32_t>(value) & ~(1u << code));
  if (!NotifyConnection(this, kValueChanged, nullptr))
    if (NamedObject* up = ParentObject()) up->ActionNotify(this, kValueChanged, nullptr);
  TaggedValue result;
  CallScript("OnValueChanged", nullptr, result);
  result.Clearance();
}

int SetValueInput::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  auto* button = dynamic_cast<ButtonText*>(sender);
  if (code != kNotifyToggleActivated || !button || button->parent != this)
    return Frame::ActionNotify(sender, code, data);
  if (!(state & kDrawStateDisabled) && set_type) ButtonToggled(button);
  return 0;
}

char* SetValueInput::GetRegiterString() { return NewString(std::to_string(static_cast<uint32_t>(value)).c_str()); }

void SetValueInput::SetRegiterString(const char* text, unsigned char update) {
  const int32_t v = DecimalOf(text);
  if (!update) {
    value = v;
    return;
  }
  if (SetValue(v)) UpdateSelf(0);
}
