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
  // GetNextElement() would end at a paragraph that offers no element, so this loop goes on from
  // paragraph to paragraph until one does or the text ends.
  while (!next) {
    paragraph = forward ? GetNextPara(text, paragraph) : GetPrevPara(text, paragraph);
    if (!paragraph) return nullptr;
    next = forward ? GetParaFirstElement(paragraph, true) : GetParaLastElement(paragraph, true);
  }
  return next;
}

// The first (or last) element that is not generated, in whichever
// paragraph holds one.
HTElement* EdgeElement(HyperText* text, bool first) {
  for (HTPara* p = first ? GetFirstPara(text) : GetLastPara(text); p;
       p = first ? GetNextPara(text, p) : GetPrevPara(text, p))
    if (HTElement* e = first ? GetParaFirstElement(p, true) : GetParaLastElement(p, true)) return e;
  return nullptr;
}

// Where the element lies in the document (generated ones counted); -1 when
// it is not there, which tells a stale pointer without following it.
int DocumentIndex(HyperText* text, const HTElement* element) {
  // The count runs on across paragraphs: after a paragraph of three elements, the second element
  // of the next one has index 4. Each call walks from the start of the text, so its cost grows
  // with the element's place.
  int index = 0;
  for (HTPara* p = GetFirstPara(text); p; p = GetNextPara(text, p))
    for (HTElement* e = GetParaFirstElement(p, false); e; e = GetParaNextElement(p, e, false), ++index)
      if (e == element) return index;
  return -1;
}

// The plain text of a text element, or null for other elements.
HTString* PlainText(HTElement* element) {
  auto* run = dynamic_cast<HTString*>(element);
  // The cast accepts classes derived from HTString as well, so the kind is checked too.
  return run && run->Kind() == ElementKind::kString ? run : nullptr;
}

// The places a point can take in an element: the bytes of a text, one
// step over any other element.
int TextLength(HTElement* element) {
  // Offsets lie between the places, so the text "abc" has 0 to 3, and any other element has 0 for
  // before it and 1 for after it. A null text counts as empty.
  if (HTString* run = PlainText(element)) return run->text ? int(std::strlen(run->text)) : 0;
  return element ? 1 : 0;
}

// Null when there is no application context or its model is not an AppModel; callers have to
// check.
ObjectClipboard* AppClipboard() {
  auto* model = g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr;
  return model ? model->Clipboard() : nullptr;
}

}  // namespace

// Any element found in the document passes, text or not. The address is only compared, so a
// pointer kept from earlier may be asked about.
bool HyperText::IsLiveText(HTElement* element) { return element && DocumentIndex(this, element) >= 0; }

// Turns pointer events into calls of the selection methods and then hands the event to the base
// class in every case.
int HyperText::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  const bool left = event && event->Button() == 1;
  // The second press of a double click comes as a press to objects that do
  // not take double clicks themselves, as the text's elements may not.
  const bool doubleClick =
      code == kEventDoubleClick || (code == kEventButtonPress && event && event->EventCode() == kEventDoubleClick);
  if (event &&
      (code == kEventButtonPress || code == kEventDoubleClick || code == kEventDrag || code == kEventButtonRelease)) {
    // The selection methods take points relative to the text's drawing origin: a pointer at 120,
    // 80 over a text drawn at 100, 50 becomes 20, 30.
    const XY at = event->Position();
    const XY origin = ActualDrawPosition();
    const XY point{at.x - origin.x, at.y - origin.y};
    // A press or double click takes the keyboard for the copy keys.
    if ((code == kEventButtonPress || code == kEventDoubleClick) && left)
      if (NamedDrawingObject* holder = GetViewHolder()) holder->ChildRequestGrab(this, 0);
    // Tested before the plain press, because a double click may arrive with the press code and
    // would then clear the selection and begin a drag.
    if (doubleClick && left) {
      SelectionDoubleClick(point);
    } else if (code == kEventButtonPress && left) {
      SelectionPress(point);
      // Drags count only after a press on this text. A double click does not set this, so it does
      // not by itself let pointer movement replace the word it selected.
      dragging_ = true;
    } else if (code == kEventButtonRelease) {
      dragging_ = false;
    } else if (code == kEventDrag && dragging_) {
      SelectionDrag(point);
    }
  }
  return NamedDrawingObject::WhenEvent(window, code, event);
}

// True means the key was used. Ctrl+C without a highlight answers false, while Ctrl+A is taken
// even if the text has nothing to select.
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

// Removes the highlight and returns the area it covered. The selection points and unit_ stay as
// they are, so callers reset those themselves. It looks for an existing mark and does not make one
// just to clear it.
os::Region HyperText::ForgetMark() {
  os::Region was;
  VEditMark* mark = ExistingMark();
  if (!mark || !mark->IsMarkExist()) return was;
  // Read before ClearMark(), while the mark still has the area that must be repainted.
  mark->GetThisClipRegion(false, was);
  mark->ClearMark();
  if (!was.IsEmpty()) Erase(nullptr, true, &was, nullptr);
  return was;
}

// Sets the anchor of a new selection. With the end left without an element, Selection() answers
// false until a drag or another call supplies one.
void HyperText::SelectionPress(XY point) {
  ForgetMark();
  unit_ = kSelectCharacters;
  selectedElement_ = nullptr;
  selectionEnd_ = TextPoint{};
  HTString* run = nullptr;
  int offset = 0;
  if (ClosestTextPosition(point, run, offset)) selectionStart_ = TextPoint{run, offset};
}

os::Region HyperText::SelectionDrag(XY point) {
  HTString* run = nullptr;
  int offset = 0;
  if (!ClosestTextPosition(point, run, offset)) return {};
  const TextPoint hit{run, offset};
  // Back at the anchor nothing is selected, so the highlight goes, but selectionStart_ stays and
  // the drag can grow again in either direction.
  if (hit == selectionStart_) {
    selectionEnd_ = TextPoint{};
    return ForgetMark();
  }
  // Selection() answers false while unit_ is kSelectElement, so a drag has to return to characters
  // before the mark is rebuilt.
  unit_ = kSelectCharacters;
  selectedElement_ = nullptr;
  selectionEnd_ = hit;
  return ResetMark(true);
}

// Selects the element under the point if ElementUnder() finds one, otherwise the word or the
// stretch of blanks there.
void HyperText::SelectionDoubleClick(XY point) {
  if (HTElement* element = ElementUnder(point)) {
    unit_ = kSelectElement;
    selectedElement_ = element;
    // An element selection is held in selectedElement_ alone, so the two points are emptied and
    // cannot bring back an earlier range.
    selectionStart_ = selectionEnd_ = TextPoint{};
    ResetMark(true);
    return;
  }
  HTString* run = nullptr;
  int offset = 0;
  if (!ClosestTextPosition(point, run, offset, true)) return;
  const char* text = run->text;
  const int length = TextLength(run);
  // Behind the last character there is nothing to classify. A null text has length 0 and also
  // leaves here, before text[offset] is read.
  if (offset >= length) return;
  // The word, or the blanks, that the layout placed under the point: the
  // characters of the same kind around it within its run on the line.
  int runStart = 0, runEnd = length;
  // A word that the layout broke over two lines is selected only as far as the piece under the
  // point. If no piece holds the offset, the bounds stay those of the whole text.
  for (const HTRun& piece : run->runs) {
    if (offset >= piece.offset && offset < piece.offset + piece.count) {
      runStart = piece.offset;
      runEnd = piece.offset + piece.count;
      break;
    }
  }
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  const bool blanks = blank(text[offset]);
  // In "one  two", offset 5 grows to the range 5 to 8, "two", and offset 3 to the range 3 to 5,
  // the two blanks. The end is exclusive.
  int from = offset, to = offset + 1;
  while (from > runStart && blank(text[from - 1]) == blanks) --from;
  while (to < runEnd && blank(text[to]) == blanks) ++to;
  unit_ = kSelectWord;
  selectedElement_ = nullptr;
  selectionStart_ = TextPoint{run, from};
  selectionEnd_ = TextPoint{run, to};
  ResetMark(true);
}

void HyperText::SelectAll() {
  HTElement* first = EdgeElement(this, true);
  HTElement* last = EdgeElement(this, false);
  // A text whose elements are all generated, or that has none, keeps its current selection.
  if (!first || !last) return;
  unit_ = kSelectCharacters;
  selectedElement_ = nullptr;
  selectionStart_ = TextPoint{first, 0};
  // TextLength() gives the place behind the last element whatever its kind: the byte count for
  // text, 1 for anything else.
  selectionEnd_ = TextPoint{last, TextLength(last)};
  ResetMark(true);
}

// The element is looked up again at each call, so one that has left the document gives null and is
// not followed.
HTElement* HyperText::SelectedElement() {
  return unit_ == kSelectElement && DocumentIndex(this, selectedElement_) >= 0 ? selectedElement_ : nullptr;
}

// Gives the range in document order, whichever way it was dragged. The results are meant for use
// only when the answer is true.
bool HyperText::Selection(TextPoint& from, TextPoint& to) {
  if (unit_ == kSelectElement) return false;
  if (!IsLiveText(selectionStart_.element) || !IsLiveText(selectionEnd_.element)) return false;
  from = selectionStart_;
  to = selectionEnd_;
  // The text may have become shorter since the points were set, so stored offsets are brought back
  // into range.
  from.offset = std::clamp(from.offset, 0, TextLength(from.element));
  to.offset = std::clamp(to.offset, 0, TextLength(to.element));
  // Document order: the end before the start swaps them.
  const int fromIndex = DocumentIndex(this, from.element);
  const int toIndex = DocumentIndex(this, to.element);
  // Within one element, a start of 8 and an end of 3 become 3 and 8. Callers rely on this order
  // when they walk or paint from the first point to the second.
  if (toIndex < fromIndex || (toIndex == fromIndex && to.offset < from.offset)) std::swap(from, to);
  return !(from == to);
}

VEditMark* HyperText::ExistingMark() {
  TreeNode* first = firstChild;
  // The children form a ring, so meeting the first one again ends the loop.
  for (TreeNode* child = first; child; child = child->Next() == first ? nullptr : child->Next())
    if (auto* mark = dynamic_cast<VEditMark*>(NamedObjectOf(child))) return mark;
  return nullptr;
}

// Runs after the children are drawn, so the highlight lies over the text. The mark is one of those
// children but is painted from here.
void HyperText::DrawSelfAfterChild(XY& /*at*/, WH& /*size*/) {
  if (VEditMark* mark = ExistingMark(); mark && mark->IsMarkExist()) mark->DrawMark();
}

// Makes the mark on first use as a child of this hypertext; later calls find it there through
// ExistingMark().
VEditMark* HyperText::Mark() {
  if (VEditMark* mark = ExistingMark()) return mark;
  // True just while the mark is constructed and initialised under this hypertext, so code reached
  // from there can tell this child from ordinary content.
  makingMark_ = true;
  auto* mark = new VEditMark(KernelType(kKernelDrawable)->ClassID(), nullptr, this);
  mark->flags |= kObjInternal;
  mark->state |= kDrawStateDisabled;
  // The pointer goes through the highlight to the text under it.
  mark->draw_style |= kDrawStyleSelfPickDisable | kDrawStylePickDisable;
  mark->Initialize();
  makingMark_ = false;
  return mark;
}

// Rebuilds the highlight from the selection state and returns the area that changed. Without
// redraw the mark is still rebuilt, but nothing is erased and the returned region is empty.
os::Region HyperText::ResetMark(bool redraw) {
  VEditMark* mark = Mark();
  // The boxes and lines read below come from the layout, so it has to be in place first.
  if (!laidOut_) ConfigureChildren(nullptr);
  os::Region was;
  // The old area has to be read before StartSetMark() begins a new set of ranges.
  if (redraw && mark->IsMarkExist()) mark->GetThisClipRegion(false, was);
  mark->StartSetMark();
  // One pixel is added to widths and heights so that the ranges reach past their far edges.
  const float unit = PixelLength(1);
  TextPoint from, to;
  float startX = 0, endX = 0;
  HTLineInfo* startLine = nullptr;
  HTLineInfo* endLine = nullptr;
  XYWH box;
  if (HTElement* element = SelectedElement()) {
    if (ElementBox(element, box)) mark->AddMarkRange(box.x, box.y, box.w + unit, box.h + unit);
  } else if (Selection(from, to) && PointBox(from, startX, startLine) && PointBox(to, endX, endLine)) {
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
  os::Region changed;
  if (!redraw) return changed;
  // Only what the highlight gained or lost is painted again.
  os::Region now, own;
  if (mark->IsMarkExist()) mark->GetThisClipRegion(false, now);
  // If the highlight reached from 0 to 50 and now reaches from 0 to 80, the exclusive-or leaves
  // just 50 to 80.
  changed.Combine(was, now, os::RegionOp::Xor);
  // Parts outside this text's own clip region are dropped, since there is nothing of it to repaint
  // there.
  if (GetThisClipRegion(false, own)) changed.Combine(changed, own, os::RegionOp::And);
  if (!changed.IsEmpty()) Erase(nullptr, true, &changed, nullptr);
  return changed;
}

// Finds the horizontal place and the line of a point. Other elements than text have two places,
// the left edge for offset 0 and the right edge for 1. False means that the layout gave no place.
bool HyperText::PointBox(const TextPoint& point, float& atX, HTLineInfo*& line) {
  if (HTString* run = PlainText(point.element)) return TextPositionBox(run, point.offset, atX, line);
  XYWH box;
  if (!ElementBox(point.element, box)) return false;
  atX = point.offset > 0 ? box.x + box.w : box.x;
  line = point.element->line;
  return true;
}

// Copies the selection into plain document fields. A selected element becomes a document of one
// paragraph, a range keeps its paragraphs and their styles, and no selection gives an empty
// document.
HyperDocument HyperText::SelectedDocument() {
  HyperDocument copy;
  if (HTElement* element = SelectedElement()) {
    std::optional<DocElement> fields = HTElementFields(element);
    if (!fields) return copy;
    copy.paragraphs.emplace_back();
    auto* paragraph = dynamic_cast<HTPara*>(element->ParentObject());
    if (paragraph && paragraph->style) copy.paragraphs.back().style = paragraph->style->Fields();
    copy.paragraphs.back().elements.push_back(std::move(*fields));
    return copy;
  }
  TextPoint from, to;
  if (!Selection(from, to)) return copy;
  HTPara* paragraph = nullptr;
  for (HTElement* e = from.element; e; e = NextSelectable(this, e, true)) {
    auto* holder = dynamic_cast<HTPara*>(e->ParentObject());
    // A change of holder opens a new paragraph in the copy. Generated elements are passed by
    // NextSelectable(), so paragraphs between the ends that hold nothing else leave no trace.
    if (holder != paragraph || copy.paragraphs.empty()) {
      paragraph = holder;
      copy.paragraphs.emplace_back();
      if (paragraph && paragraph->style) copy.paragraphs.back().style = paragraph->style->Fields();
    }
    std::optional<DocElement> fields = HTElementFields(e);
    // The text at either end is cut at its place; other elements go whole.
    if (fields && PlainText(e)) {
      // The front is cut first, which moves the end: in "abcdefg" with the range 2 to 5, erasing
      // two bytes leaves "cdefg", and resizing to 5 - 2 = 3 leaves "cde".
      if (e == from.element) fields->text.erase(0, size_t(from.offset));
      if (e == to.element) fields->text.resize(size_t(std::max(to.offset - (e == from.element ? from.offset : 0), 0)));
    }
    // A range that ends at offset 0 of a text contributes nothing from it, so no empty text is
    // added, though a paragraph opened for it remains.
    const bool emptyPiece = fields && fields->kind == ElementKind::kString && fields->text.empty();
    if (fields && !emptyPiece) copy.paragraphs.back().elements.push_back(std::move(*fields));
    if (e == to.element) break;
  }
  return copy;
}

// Builds a temporary hypertext from the selection, offers it to the clipboard along with the plain
// text, and frees it again. The result tells whether the text was put, not the object.
bool HyperText::MarkCopy() {
  ObjectClipboard* clipboard = AppClipboard();
  if (!clipboard) return false;
  HyperDocument selected = SelectedDocument();
  const std::optional<std::string> plain = ConvertToPlainText(selected, 0);
  if (!plain) return false;
  // The copy has this object's own class and is made under the same parent. The context is not
  // null here, as AppClipboard() has already gone through it.
  auto* copy = dynamic_cast<HyperText*>(g_appContext->CreateObject(MyClass(), nullptr, NamedObjectOf(parent)));
  if (!copy) return false;
  for (const DocParagraph& paragraph : selected.paragraphs) copy->AddParagraph(paragraph, false);
  copy->Initialize();
  List<NamedObject*> objects;
  objects.Append(copy);
  // The text goes on the clipboard even when the object could not.
  const bool objectPut = clipboard->PutObjectToClipboard(objects, true);
  const bool textPut = clipboard->PutTextToClipboard(plain->c_str(), !objectPut, os::kClipboardText);
  copy->RemoveForDelete();
  TreeNode::Free(copy);
  return textPut;
}

// Plain text on the clipboard wins. Failing that, hypertext objects held by this process are
// turned to text and joined with nothing between them; objects of other classes are ignored.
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
    // The text is copied into the result here because the pasted objects do not outlive the
    // scratch drawable.
    if (std::optional<std::string> plain = ConvertToPlainText(text->Document(), 0)) joined += *plain;
  }
  TreeNode::Free(scratch);
  return joined;
}
