/*
 * Ties a drop list to a shared store of earlier texts. The memo requested on initialization holds
 * the texts; the list's entries are only a view, thrown away and rebuilt from it each time the
 * sheet opens. A text reaches the memo when the head input commits, when an entry is chosen or
 * when AddToHistory is called, and the first two are also passed on to the owner. Without a memo,
 * adding and filling do nothing.
 */
#include "engine/text/editor/input_history.h"

#include <algorithm>
#include <string>

#include "engine/app/history_memo.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

constexpr char kUnnamedHistory[] = "InputHistory";
constexpr unsigned long kStandardHeadBits = kDropCarrierHead | kDropFrameHead;
// Style bit: the list stays open after an entry was chosen.
constexpr unsigned long kKeepListOpen = 0x4000;

}  // namespace

void InputHistory::Initialize() {
  style &= ~kStandardHeadBits;
  DropList::Initialize();
  // Histories are shared by name, so all unnamed ones that ask for the same fallback name share
  // one list of texts. A memo set beforehand is kept.
  if (!memo) memo = RequestHistoryMemo(IsAnonymous() ? kUnnamedHistory : Name(), max_items, nullptr, this);
}

void InputHistory::Clearance() {
  if (memo) ReleaseHistoryMemo(memo, this);
  memo = nullptr;
  DropList::Clearance();
}

const char* InputHistory::InputText() {
  TextLine* input = TextLineOf(list_head);
  const char* text = input ? input->GetText() : nullptr;
  return text ? text : "";
}

void InputHistory::SetInputText(const char* text) {
  if (TextLine* input = TextLineOf(list_head)) input->ResetText(text ? text : "", 1);
}

// Null and "" both stand for the head's text; if that is empty too, nothing is added.
void InputHistory::AddToHistory(const char* text) {
  if (!memo) return;
  if (!text || !*text) text = InputText();
  if (*text) memo->AddItem(text);
}

void InputHistory::FillList() {
  Frame* frame = ListFrame();
  ObjType* entryType = RegisteredType("StringIcon");
  if (!frame || !memo || !entryType) return;
  // The old entries go first, or each opening would append the whole history again.
  frame->DeleteAllChildren(1, 1, 1);
  for (const char* entry = memo->FirstItem(); entry; entry = memo->NextItem()) {
    if (!*entry) continue;
    if (NamedObject* item = CreateObject(entryType, nullptr, frame)) {
      item->SetText(entry, 0);
      item->Initialize();
    }
  }
  WH size = frame->ChildrenSize(true);
  size.w += frame->LeftMargin() + frame->RightMargin();
  size.h += frame->TopMargin() + frame->BottomMargin();
  // The list is at least as wide as the control and at most as wide as the display. The inner min
  // keeps the lower bound from passing the upper, which std::clamp requires: a control 12 wide on
  // a display 10 wide gives the bounds 10 and 10.
  size.w = std::clamp(size.w, std::min(Size().w, DisplayWidth()), DisplayWidth());
  size.h = std::clamp(size.h, Pixels(25), Pixels(256));
  frame->SizeConfigure(size.w, size.h, 1);
}

void InputHistory::OpenSheet(unsigned char setFocus) {
  if (IsDisabled()) return;
  // Filling comes before the base opens the sheet, so that it opens with current entries and size.
  FillList();
  DropList::OpenSheet(setFocus);
}

// Codes from the head other than commit and enter end here with 0. The three selection codes of
// the list all go up as kDropSelectionMade, after the head text is reset and the choice recorded,
// so the owner is told last; only then does the sheet close.
int InputHistory::ActionNotify(NamedObject* source, unsigned short code, void* data) {
  if (source && source == list_head) {
    if (code == kTextLineCommitted) {
      AddToHistory(nullptr);
      NotifyUp(kTextLineCommitted, data);
    } else if (code == kTextLineEnter) {
      NotifyUp(kTextLineEnter, data);
    }
    return 0;
  }
  const bool fromList = list && (source == list || data == list);
  if (fromList && (code == kDropSelection || code == kDropSelectionMade || code == kDropChosen)) {
    ResetHeadText();
    if (NamedDrawingObject* chosen = GetCurrentSelection()) AddToHistory(EntryText(chosen).c_str());
    NotifyUp(kDropSelectionMade, data);
    if (!(style & kKeepListOpen) && drop_sheet) CloseSheet(0);
    return 0;
  }
  return DropList::ActionNotify(source, code, data);
}

namespace {

InputHistory* InputHistoryOf(NamedObject* object) { return dynamic_cast<InputHistory*>(object); }

unsigned long SetTextNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kText };
  if (InputHistory* history = InputHistoryOf(self)) history->SetInputText(object_natives::TextArg(args, kText));
  return 0;
}

unsigned long GetTextInputNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  InputHistory* history = InputHistoryOf(self);
  object_natives::SetText(result, history ? history->InputText() : "", kKernelString);
  return 0;
}

unsigned long AddToHistoryNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  const char* text = object_natives::TextArg(args, "text");
  // A missing argument adds nothing, while an empty one adds the head's text.
  if (InputHistory* history = InputHistoryOf(self); history && text) history->AddToHistory(text);
  return 0;
}

}  // namespace

void RegisterInputHistory() {
  ObjType* dropList = RegisteredType("DropList");
  if (!dropList || RegisteredType("InputHistory")) return;
  auto* history = new MakingClass<InputHistory>("InputHistory", dropList);
  SampleFields<InputHistory>(history).AddAsMade("max_items", KernelType(kKernelInt), &InputHistory::max_items);
  AddNativeMethods(history,
                   {
                       {"SetText", nullptr, SetTextNative, {{"text", "String"}}},
                       {"GetTextInput", "String", GetTextInputNative, {}},
                       {"AddToHistory", "String", AddToHistoryNative, {}},
                   },
                   1, RegisteredTypeOrObject);
}
