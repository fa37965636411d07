// Selecting the text of a hypertext with the pointer and the keyboard, its
// highlight, and copying it to the clipboard as a hypertext object and as
// plain text.
#include <algorithm>
#include <cstring>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/core/list.h"
#include "engine/os/clipboard.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/system/object_clipboard.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/text/hypertext/ht_elements.h"
#include "engine/text/hypertext/ht_navigation.h"
#include "engine/text/hypertext/ht_styles.h"
#include "engine/text/hypertext/hyper_text.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/edit_mark.h"

namespace {

constexpr unsigned kControlKeyBit = 2;

// The element after (or before) `element` that is not generated, across
// paragraphs, passing paragraphs that hold none.
HTElement* NextSelectable(HyperText* text, HTElement* element, bool forward) {
  auto* paragraph = dynamic_cast<HTPara*>(element->ParentObject());
  if (!paragraph) return nullptr;
  HTElement* next = forward ? GetParaNextElement(paragraph, element, true) : GetParaPrevElement(paragraph, element, true);
  while (!next) {
    paragraph = forward ? GetNextPara(text, paragraph) : GetPrevPara(text, paragraph);
    if (!paragraph) return nullptr;
    next = forward ? GetParaFirstElement(paragraph, true) : GetParaLastElement(paragraph, true);
  }
  return next;
}

// The first (or last) text element that is not generated.
HTString* EdgeText(HyperText* text, bool first) {
  for (HTPara* p = first ? GetFirstPara(text) : GetLastPara(text); p;
       p = first ? GetNextPara(text, p) : GetPrevPara(text, p)) {
    for (HTElement* e = first ? GetParaFirstElement(p, true) : GetParaLastElement(p, true); e;
         e = first ? GetParaNextElement(p, e, true) : GetParaPrevElement(p, e, true))
      if (auto* run = dynamic_cast<HTString*>(e); run && run->Kind() == ElementKind::kString) return run;
  }
  return nullptr;
}

// Where the element lies in the document (generated ones counted); -1 when
// it is not there, which tells a stale pointer without following it.
int DocumentIndex(HyperText* text, const HTElement* element) {
  int index = 0;
  for (HTPara* p = GetFirstPara(text); p; p = GetNextPara(text, p))
    for (HTElement* e = GetParaFirstElement(p, false); e; e = GetParaNextElement(p, e, false), ++index)
      if (e == element) return index;
  return -1;
}

int TextLength(HTString* element) { return element && element->text ? int(std::strlen(element->text)) : 0; }

ObjectClipboard* AppClipboard() {
  auto* model = g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr;
  return model ? model->Clipboard() : nullptr;
}

}  // namespace

bool HyperText::IsLiveText(HTString* element) { return element && DocumentIndex(this, element) >= 0; }

int HyperText::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  if (event && (code == kEventButtonPress || code == kEventDrag || code == kEventButtonRelease)) {
    const XY at = event->Position();
    const XY origin = ActualDrawPosition();
    const XY point{at.x - origin.x, at.y - origin.y};
    if (code == kEventButtonPress && event->Button() == 1) {
      SelectionPress(point);
      dragging_ = true;
    } else if (code == kEventButtonRelease) {
      dragging_ = false;
    } else if (code == kEventDrag && dragging_) {
      SelectionDrag(point);
    }
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}

bool HyperText::WhenAcceleratorKey(unsigned /*key*/, const char* text) {
  auto* platform = g_appContext;
  if (!platform || !(platform->keyboardState & kControlKeyBit) || !text) return false;
  if (text[0] == 'C' || text[0] == 'c') {
    if (!Mark()->IsMarkExist()) return false;
    MarkCopy();
    return true;
  }
  if (text[0] == 'A' || text[0] == 'a') {
    SelectAll();
    return true;
  }
  return false;
}

void HyperText::SelectionPress(XY point) {
  VEditMark* mark = Mark();
  if (mark->IsMarkExist()) mark->ClearMark();
  selectionEnd_ = TextPoint{};
  TextPoint hit;
  if (ClosestTextPosition(point, hit.element, hit.offset)) selectionStart_ = hit;
}

void HyperText::SelectionDrag(XY point) {
  TextPoint hit;
  if (!ClosestTextPosition(point, hit.element, hit.offset)) return;
  if (hit == selectionStart_) {
    selectionEnd_ = TextPoint{};
    Mark()->ClearMark();
    return;
  }
  selectionEnd_ = hit;
  ResetMark();
}

void HyperText::SelectAll() {
  HTString* first = EdgeText(this, true);
  HTString* last = EdgeText(this, false);
  if (!first || !last) return;
  selectionStart_ = TextPoint{first, 0};
  selectionEnd_ = TextPoint{last, TextLength(last)};
  ResetMark();
}

bool HyperText::Selection(TextPoint& from, TextPoint& to) {
  if (!IsLiveText(selectionStart_.element) || !IsLiveText(selectionEnd_.element)) return false;
  from = selectionStart_;
  to = selectionEnd_;
  from.offset = std::clamp(from.offset, 0, TextLength(from.element));
  to.offset = std::clamp(to.offset, 0, TextLength(to.element));
  // Document order: the end before the start swaps them.
  const int fromIndex = DocumentIndex(this, from.element);
  const int toIndex = DocumentIndex(this, to.element);
  if (toIndex < fromIndex || (toIndex == fromIndex && to.offset < from.offset)) std::swap(from, to);
  return !(from == to);
}

VEditMark* HyperText::ExistingMark() {
  TreeNode* first = firstChild;
  for (TreeNode* child = first; child; child = child->Next() == first ? nullptr : child->Next())
    if (auto* mark = dynamic_cast<VEditMark*>(NamedObjectOf(child))) return mark;
  return nullptr;
}

void HyperText::DrawSelfAfterChild(XY& /*at*/, WH& /*size*/) {
  if (VEditMark* mark = ExistingMark(); mark && mark->IsMarkExist()) mark->DrawMark();
}

VEditMark* HyperText::Mark() {
  if (VEditMark* mark = ExistingMark()) return mark;
  makingMark_ = true;
  auto* mark = new VEditMark(KernelType(kKernelDrawable)->ClassID(), nullptr, this);
  mark->flags |= kObjInternal;
  mark->state |= kDrawStateDisabled;
  mark->Initialize();
  makingMark_ = false;
  return mark;
}

void HyperText::ResetMark() {
  VEditMark* mark = Mark();
  mark->StartSetMark();
  TextPoint from, to;
  float startX = 0, endX = 0;
  HTLineInfo* startLine = nullptr;
  HTLineInfo* endLine = nullptr;
  if (Selection(from, to) && TextPositionBox(from.element, from.offset, startX, startLine) &&
      TextPositionBox(to.element, to.offset, endX, endLine)) {
    const float unit = PixelLength(1);
    if (startLine == endLine) {
      mark->AddMarkRange(startX, startLine->y, std::max(endX - startX, 0.0f) + unit, endLine->height + unit);
    } else {
      mark->AddMarkRange(startX, startLine->y, startLine->startX + startLine->width - startX, startLine->height + unit);
      for (int index = startLine->index + 1; index < endLine->index; ++index) {
        const HTLineInfo& line = *Lines()[size_t(index)];
        mark->AddMarkRange(line.startX, line.y, line.width + unit, line.height + unit);
      }
      mark->AddMarkRange(endLine->startX, endLine->y, endX - endLine->startX + unit, endLine->height + unit);
    }
  }
  mark->EndSetMark();
}

HyperDocument HyperText::SelectedDocument() {
  HyperDocument copy;
  TextPoint from, to;
  if (!Selection(from, to)) return copy;
  HTPara* paragraph = nullptr;
  for (HTElement* e = from.element; e; e = NextSelectable(this, e, true)) {
    auto* holder = dynamic_cast<HTPara*>(e->ParentObject());
    if (holder != paragraph || copy.paragraphs.empty()) {
      paragraph = holder;
      copy.paragraphs.emplace_back();
      if (paragraph && paragraph->style) copy.paragraphs.back().style = paragraph->style->Fields();
    }
    std::optional<DocElement> fields = HTElementFields(e);
    if (fields && e == from.element) fields->text.erase(0, size_t(from.offset));
    if (fields && e == to.element) {
      const int end = to.offset - (e == from.element ? from.offset : 0);
      fields->text.resize(size_t(std::max(end, 0)));
    }
    const bool emptyPiece = fields && fields->kind == ElementKind::kString && fields->text.empty();
    if (fields && !emptyPiece) copy.paragraphs.back().elements.push_back(std::move(*fields));
    if (e == to.element) break;
  }
  return copy;
}

bool HyperText::MarkCopy() {
  ObjectClipboard* clipboard = AppClipboard();
  if (!clipboard) return false;
  HyperDocument selected = SelectedDocument();
  const std::optional<std::string> plain = ConvertToPlainText(selected, 0);
  if (!plain) return false;
  auto* copy = dynamic_cast<HyperText*>(g_appContext->CreateObject(MyClass(), nullptr, NamedObjectOf(parent)));
  if (!copy) return false;
  for (const DocParagraph& paragraph : selected.paragraphs) copy->AddParagraph(paragraph, false);
  copy->Initialize();
  List<NamedObject*> objects;
  objects.Append(copy);
  const bool put = clipboard->PutObjectToClipboard(objects, true) &&
                   clipboard->PutTextToClipboard(plain->c_str(), false, os::kClipboardText);
  copy->RemoveForDelete();
  TreeNode::Free(copy);
  return put;
}

std::string RetrieveTextFromClipboard() {
  ObjectClipboard* clipboard = AppClipboard();
  if (!clipboard) return {};
  if (std::optional<std::string> text = clipboard->GetTextFromClipboard(os::kClipboardText); text && !text->empty())
    return *text;
  std::string joined;
  if (!clipboard->HeldByThisProcess() || !g_appContext) return joined;
  // The objects are made under a scratch drawable and go with it.
  ObjType* drawable = g_appContext->GetObjectClass("Drawable");
  NamedObject* scratch = drawable ? NamedObjectOf(drawable->NewObject(nullptr, nullptr)) : nullptr;
  if (!scratch) return joined;
  List<NamedObject*> pasted;
  clipboard->GetObjectFromClipboard(pasted, scratch, nullptr);
  for (NamedObject* object = pasted.First(); object; object = pasted.Next()) {
    auto* text = dynamic_cast<HyperText*>(object);
    if (!text) continue;
    if (std::optional<std::string> plain = ConvertToPlainText(text->Document(), 0)) joined += *plain;
  }
  TreeNode::Free(scratch);
  return joined;
}
