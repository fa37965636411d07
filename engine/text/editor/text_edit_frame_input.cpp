// The caret and the keys of the text edit frame: where the caret stands,
// how the arrow keys move it, which keys edit, and a press that takes the
// keyboard and puts the caret under the pointer.
#include <algorithm>
#include <string>

#include "engine/os/region.h"
#include "engine/platform/draw/font_node.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/key_code.h"
#include "engine/text/editor/find_dialogue.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/te_setting.h"
#include "engine/text/editor/text_edit_frame.h"
#include "engine/text/editor/text_edit_undo.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/stock_cursor.h"
#include "engine/ui/controls/text/edit_mark.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// Without a platform context this gives 0, so the tests for Shift, Control and Alt read as not
// held.
unsigned KeyState() { return g_platformContext ? g_platformContext->keyboardState : 0; }

// What the editor tells the objects connected to it.
constexpr unsigned short kNotifySelectionChanged = 10;
// 14 and 16 are also codes that the mark line sends in. These go out to connected objects, while
// MarkLineOrFrameNotify reads a code as the mark line's when the mark line is the sender, so the
// two sets do not mix.
constexpr unsigned short kNotifyPressed = 14;
constexpr unsigned short kNotifyDoubleClicked = 16;

// What the mark line reports of the mouse.
constexpr unsigned short kMarkLineDrag = 7;
constexpr unsigned short kMarkLineRelease = 11;
constexpr unsigned short kMarkLinePress = 14;
constexpr unsigned short kMarkLineDoubleClick = 16;

}  // namespace

// The box is two pixels wide and is set one pixel to the left, so it straddles the edge between
// two characters. With update 0 the caret is moved but neither it nor the line and column display
// is refreshed, which is what GrabKeyboard needs just before showing it. A hidden caret is moved
// as well, so it stands in the right place when it is shown again.
void TextEditFrame::PlaceCaret(unsigned char update) {
  NamedDrawingObject* shown = DrawableOf(caret);
  if (!shown || !caretLine || !document) return;
  const XYWH box = CaretBox();
  SetNewPosition(shown, XY{box.x - PixelLength(1), box.y}, WH{box.w, box.h}, update);
  if (update && !(shown->draw_style & kDrawStyleHidden)) shown->UpdateSelf(0);
  if (update) UpdateLineColumnDisplay(0);
}

// Callers must have checked caretLine and document. The box is measured from the document's
// Position, the same space in which ScrollToCaret compares it with start_xy; its x is the width of
// the text in front of the caret, or 0 more at column 0.
XYWH TextEditFrame::CaretBox() {
  const float top = LineTop(caretLine);
  const XY origin = document->Position();
  const float before = caretColumn > 0 ? caretLine->GetStringSize(0, caretColumn).w : 0.0f;
  return XYWH{origin.x + before, origin.y + top, PixelLength(2), caretLine->UpdateLineSize().h};
}

// Corrects one direction per call, tested in the order left, bottom, right, top, and returns
// without scrolling when the caret is in view. With start.y 100 and a view 200 high, a caret box
// at y 290 and 16 high ends at 306, past 300, so start.y becomes 106 and the box just fits.
void TextEditFrame::ScrollToCaret() {
  if (!caretLine || !document) return;
  const XYWH caretBox = CaretBox();
  const WH view = ClientSize();
  XY start = start_xy;
  if (caretBox.x < start.x)
    start.x = SmartIndentEnabled() ? caretBox.x : 0;
  else if (caretBox.y + caretBox.h > start.y + view.h)
    start.y = caretBox.y + caretBox.h - view.h;
  else if (caretBox.x + caretBox.w > start.x + view.w)
    start.x = caretBox.x + caretBox.w - view.w;
  else if (caretBox.y < start.y)
    start = caretLine == firstLine ? XY{0, 0} : XY{start.x, caretBox.y};
  else
    return;
  ResetStartXY(start.x, start.y, true, true);
}

CodeLine* TextEditFrame::LineAtPoint(XY point) {
  float top = document->DrawPosition().y;
  CodeLine* line = firstLine;
  while (line->NextLine() != firstLine && point.y >= top + line->UpdateLineSize().h) {
    top += line->UpdateLineSize().h;
    line = line->NextLine();
  }
  return line;
}

// MustHitPos supplies a column for whatever x is given, unlike the CheckHitPos that
// PressOnSelection uses to learn whether text was hit at all. The selection is left alone, so
// callers decide whether it is dropped, started or extended.
void TextEditFrame::CaretAtPoint(XY point) {
  if (!document || !firstLine) return;
  CodeLine* line = LineAtPoint(point);
  MoveCaretTo(line, line->MustHitPos(point.x, line->GetTabSpan(), 1.0f, 0, 0));
}

// Moves the caret and leaves the selection as it is; MoveSelectionEndByKey and LeaveSelectionByKey
// build on that. The move stops at both ends of the document instead of going round the ring of
// lines.
void TextEditFrame::MoveCaretByKey(unsigned key) {
  if (!caretLine) return;
  const std::string& text = caretLine->Text();
  FontNode* font = caretLine->GetStringFont(0);
  int column = caretColumn;
  switch (key) {
    case kKeyLeft:
      if (column > 0) {
        // The font steps over a whole character, which may take more than one column. If there is
        // no font, the step fails or the column did not go down, one column is taken instead, so
        // the key still makes progress.
        if (!font || !font->PreviousChar(text.c_str(), column) || column >= caretColumn) column = caretColumn - 1;
        MoveCaretTo(caretLine, column);
      } else if (caretLine != firstLine) {
        CodeLine* previous = caretLine->PreviousLine();
        MoveCaretTo(previous, previous->Length());
      }
      break;
    case kKeyRight:
      if (column < caretLine->Length()) {
        if (!font || !font->NextChar(text.c_str(), column) || column <= caretColumn) column = caretColumn + 1;
        MoveCaretTo(caretLine, column);
      } else if (caretLine->NextLine() != firstLine) {
        MoveCaretTo(caretLine->NextLine(), 0);
      }
      break;
    case kKeyUp:
    case kKeyDown: {
      CodeLine* to = key == kKeyUp ? caretLine->PreviousLine() : caretLine->NextLine();
      if ((key == kKeyUp && caretLine == firstLine) || (key == kKeyDown && to == firstLine)) break;
      // On a shorter line the caret goes to the end: from column 12 onto a line of length 5 it
      // lands at 5. The former column is not kept here, so a further step onto a long line starts
      // from 5.
      column = std::min(column, to->Length());
      FontNode* toFont = to->GetStringFont(0);
      // The column comes from another line's text and may fall inside a character of this one, so
      // this line's font adjusts it.
      if (toFont) column = toFont->AdjustIndex(to->Text().c_str(), column);
      MoveCaretTo(to, column);
      break;
    }
    case kKeyHome:
      MoveCaretTo(caretLine, 0);
      break;
    case kKeyEnd:
      MoveCaretTo(caretLine, caretLine->Length());
      break;
    default:
      break;
  }
}

// A handled key brings the caret back into view even if the caret did not move. That includes
// Shift, Control or Alt pressed alone, for which HandleKey also answers true.
bool TextEditFrame::WhenKey(unsigned key, const char* chars) {
  const bool handled = HandleKey(key, chars);
  if (handled) ScrollToCaret();
  return handled;
}

// False means the key was not used here. A read-only text refuses the editing keys that way but
// still takes the keys that move the caret, select and scroll.
bool TextEditFrame::HandleKey(unsigned key, const char* chars) {
  if (!document) return false;
  if (NamedDrawingObject* shown = DrawableOf(caret)) shown->StopBlink(1);
  const bool readOnly = style & kTextEditReadOnly;
  switch (key) {
    case kKeyBack:
      if (readOnly) return false;
      Backspace();
      return true;
    case kKeyEnter:
      if (readOnly || (style & kTextEditSingleLine)) return false;
      NewLine();
      return true;
    case kKeyTab:
    case kKeyTabBack:
      if (readOnly) return false;
      InsertTab(key == kKeyTabBack || (KeyState() & kKeyStatusShift));
      return true;
    case kKeyDel:
      if (readOnly) return false;
      DeleteForward();
      return true;
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown:
    case kKeyHome:
    case kKeyEnd:
      // Shift moves the end of the selection, or starts one at the caret. Without Shift an
      // existing selection is left first, and with none the caret just moves.
      if (KeyState() & kKeyStatusShift)
        MoveSelectionEndByKey(key);
      else if (HasSelection())
        LeaveSelectionByKey(key);
      else
        MoveCaretByKey(key);
      return true;
    case kKeyPgUp:
      ScrollCaretByKey(0);
      return true;
    case kKeyPgDn:
      ScrollCaretByKey(1);
      return true;
    case kKeyTop:
      ScrollCaretByKey(4);
      return true;
    case kKeyBottom:
      ScrollCaretByKey(5);
      return true;
    case kKeyShift:
    case kKeyCtrl:
    case kKeyAlt:
      return true;
    default:
      break;
  }
  // Control and Alt combinations are commands, not text.
  if (KeyState() & (kKeyStatusCtrl | kKeyStatusAlt)) return false;
  // What remains is text to type: function keys, codes below the space and keys that bring no
  // characters are turned away.
  if (readOnly || !chars || !chars[0] || (key & kKeyFunction) || key < kKeySpace) return false;
  return TypeText(chars);
}

// Nothing is taken without Control held and an undo list present. Letters are tested in both
// cases, because the key may arrive as either.
bool TextEditFrame::WhenAcceleratorKey(unsigned key, const char*) {
  if (!(KeyState() & kKeyStatusCtrl) || !undo) return false;
  switch (key) {
    case 'A':
    case 'a':
      SelectAll();
      return true;
    case 'C':
    case 'c':
      CopySelection();
      return true;
    case 'D':
    case 'd':
      // ClearSelection takes away the highlight alone. Until state is 0, HasSelection would still
      // report a selection.
      ClearSelection(1);
      selection.state = 0;
      return true;
    case 'V':
    case 'v':
      if (!(style & kTextEditReadOnly)) Paste();
      return true;
    case 'X':
    case 'x':
      if (!(style & kTextEditReadOnly)) Cut();
      return true;
    case ']':
      return !(style & kTextEditSingleLine) && GoToMatchingBracket();
    case 'F':
    case 'f':
    case 'H':
    case 'h': {
      if (style & kTextEditSingleLine) return false;
      const bool replace = key == 'H' || key == 'h';
      // The key counts as taken even when the style does not offer the dialogue.
      if (style & (replace ? kTextEditReplaceDialog : kTextEditFindDialog)) OpenFindDialogue(this, replace);
      return true;
    }
    case 'Y':
    case 'y':
      ClearSelection(1);
      selection.state = 0;
      undo->RedoAction(1, 1);
      return true;
    case 'Z':
    case 'z':
      // Undoing may take out lines the selection names.
      ClearSelection(1);
      selection.state = 0;
      if (KeyState() & kKeyStatusShift)
        undo->RedoAction(1, 1);
      else
        undo->UndoAction(1, 1);
      return true;
    default:
      return false;
  }
}

// The editor acts first and then hands the event to Frame. Pointer moves are the exception: they
// set the cursor and return at once.
int TextEditFrame::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  NamedDrawingObject* shown = DrawableOf(caret);
  if (event) {
    switch (code) {
      case kEventButtonPress:
        if (event->Button() == 1) {
          if (NamedDrawingObject* holder = GetViewHolder()) {
            if (!(style & kTextEditKeepKeyboard)) holder->ChildRequestGrab(this, 0);
            holder->ChildRequestFocus(this, 0, 1);
          }
          // The order of these tests matters. A plain press in the mark line takes the whole line;
          // with Control or Shift it falls through to the word or extend case, as it would in the
          // text. Only then is a press on the selection told apart from one that starts afresh.
          if (InMarkLine(event->Position()) && !(KeyState() & (kKeyStatusCtrl | kKeyStatusShift))) {
            SelectLineAt(event->Position());
          } else if (KeyState() & kKeyStatusCtrl) {
            SelectWordAt(event->Position());
          } else if (KeyState() & kKeyStatusShift) {
            // State 0 makes this a mere anchor at the caret. ExtendSelectionTo sets the state and
            // so turns it into a selection.
            if (!HasSelection()) selection = TextSelection{caretLine, caretColumn, caretLine, caretColumn, 0};
            ExtendSelectionTo(event->Position());
          } else if (PressOnSelection(event->Position())) {
            // A press on the selection may begin a drag or be a simple click, so the selection is
            // kept until the release. DropSelection then decides by where the caret ends up:
            // inside the selection it is a click and drops the highlight, outside it the text is
            // moved.
            dropPending_ = true;
          } else {
            ClearSelection(1);
            CaretAtPoint(event->Position());
            selection = TextSelection{caretLine, caretColumn, caretLine, caretColumn, 0};
          }
          dragging_ = true;
          NotifyConnection(this, kNotifyPressed, nullptr);
        }
        break;
      case kEventButtonRelease:
        if (NamedDrawingObject* holder = GetViewHolder()) holder->ChildReleaseFocus();
        if (dropPending_ && event->Button() == 1) {
          CaretAtPoint(event->Position());
          DropSelection();
        }
        dropPending_ = false;
        dragging_ = false;
        StopAutoScroll();
        break;
      case kEventDoubleClick:
        if (NamedDrawingObject* holder = GetViewHolder(); holder && !(style & kTextEditKeepKeyboard))
          holder->ChildRequestGrab(this, 0);
        if (event->Button() == 1) SelectWordAt(event->Position());
        NotifyConnection(this, kNotifyDoubleClicked, nullptr);
        break;
      case kEventDrag:
        // While a drop is pending the caret follows the pointer to show where the text would go,
        // and the selection stays as it was. Otherwise the drag moves the selection's end.
        if (dragging_ && dropPending_)
          CaretAtPoint(event->Position());
        else if (dragging_ && selection.anchorLine)
          ExtendSelectionTo(event->Position());
        break;
      case kEventKeyDown:
        if (shown) shown->StopBlink(1);
        break;
      case kEventKeyUp:
        // Blinking stopped at the key press starts again here, but not in an editor without the
        // keyboard.
        if (shown && (modeFlags & kModeKeyboardGrab)) shown->StartBlink();
        break;
      case kEventActivate:
        // Only the editor that holds the keyboard shows its caret again.
        if (shown && (modeFlags & kModeKeyboardGrab)) shown->Show(1);
        break;
      case kEventDeactivate:
        if (shown) shown->Hide(1);
        break;
      case kEventPointerMove:
        // GetCursor reads this stored position to see whether the pointer is over the selection,
        // so it must be set before the cursor is asked for.
        event->PixelPosition(hoverPixel_[0], hoverPixel_[1]);
        if (g_platformContext) g_platformContext->ChangeCursor(this, GetCursor());
        return 0;
      default:
        break;
    }
  }
  const int answer = Frame::WhenEvent(window, code, event);
  // Painted after Frame has handled the wheel, so that the mark line is drawn for the new scroll
  // position.
  if (code == kEventWheel && event && !event->ShiftDown() && markLine) markLine->UpdateSelf(1);
  return answer;
}

NamedObject* TextEditFrame::GetCursor() {
  if (DragDropEnabled() && OverSelection(hoverPixel_[0], hoverPixel_[1])) return StockCursorByName("Move4Way");
  return StockCursorByName("IBeam");
}

bool TextEditFrame::OverSelection(int px, int py) {
  if (!selectionMark || !selectionMark->IsMarkExist()) return false;
  os::Region shown;
  return selectionMark->GetThisClipRegion(false, shown) && shown.Contains(px, py);
}

// ---- The mark line ---------------------------------------------------------------

int TextEditFrame::MarkLineOrFrameNotify(NamedObject* sender, unsigned short code, void* data) {
  // The cast below holds because the sender is the mark line, whose data is the mouse event. Its
  // other codes, and calls without data, go on to Frame.
  if (sender && sender == markLine && data) {
    const XY point = static_cast<WinEventStruct*>(data)->Position();
    switch (code) {
      case kMarkLinePress:
        if (KeyState() & kKeyStatusShift) {
          if (!HasSelection()) selection = TextSelection{caretLine, caretColumn, caretLine, caretColumn, 0};
          ExtendSelectionTo(point);
        } else {
          SelectLineAt(point);
        }
        if (NamedDrawingObject* holder = GetViewHolder()) {
          if (!(style & kTextEditKeepKeyboard)) holder->ChildRequestGrab(this, 0);
          holder->ChildRequestFocus(this, 0, 1);
        }
        dragging_ = true;
        return 1;
      case kMarkLineDrag:
        if (dragging_) ExtendLineSelectionTo(point);
        return 1;
      case kMarkLineRelease:
        if (dropPending_) {
          CaretAtPoint(point);
          DropSelection();
        }
        dropPending_ = false;
        dragging_ = false;
        StopAutoScroll();
        return 1;
      case kMarkLineDoubleClick:
        CallHandler("OnLineDClicked", nullptr);
        return 1;
      default:
        break;
    }
  }
  const int answer = Frame::ActionNotify(sender, code, data);
  if (sender && sender == vscroll && markLine) markLine->UpdateSelf(1);
  return answer;
}

bool TextEditFrame::InMarkLine(XY point) {
  if (!markLine || (markLine->draw_style & kDrawStyleHidden)) return false;
  const float into = point.x - DrawPosition().x - Frame::LeftFrameMargin();
  return into > 0 && into < markLine->width;
}

int TextEditFrame::LineAt(XY point, CodeLine*& line) {
  line = nullptr;
  if (!document || !firstLine) return -1;
  float top = document->DrawPosition().y;
  if (point.y < top) return -1;
  int index = 0;
  for (CodeLine* at = firstLine;; at = at->NextLine(), ++index) {
    top += at->UpdateLineSize().h;
    if (point.y < top) {
      line = at;
      return index;
    }
    if (at->NextLine() == firstLine) return kBelowLastLine;
  }
}

void TextEditFrame::SelectLineAt(XY point) {
  CodeLine* line = nullptr;
  LineAt(point, line);
  if (!line) {
    ClearSelection(1);
    selection.state = 0;
    return;
  }
  const bool last = line->NextLine() == firstLine;
  // The end is column 0 of the next line, so the line break belongs to the selection. The last
  // line has no next one and ends at its own length.
  selection = TextSelection{line, 0, last ? line : line->NextLine(), last ? line->Length() : 0, 2};
  MoveCaretTo(selection.endLine, selection.endColumn);
  ApplySelectionToLines(1);
  NotifySelection();
}

// The anchor stays while the end moves by whole lines. A point above or below the lines changes
// nothing, and a selection that already has a state keeps it.
void TextEditFrame::ExtendLineSelectionTo(XY point) {
  CodeLine* line = nullptr;
  LineAt(point, line);
  if (!line || !selection.anchorLine) return;
  const bool last = line->NextLine() == firstLine;
  selection.endLine = last ? line : line->NextLine();
  selection.endColumn = last ? line->Length() : 0;
  if (!selection.state) selection.state = 2;
  MoveCaretTo(selection.endLine, selection.endColumn);
  ScrollToCaret();
  ApplySelectionToLines(1);
}

void TextEditFrame::WhenMoveStart() {
  Frame::WhenMoveStart();
  if (NamedDrawingObject* shown = DrawableOf(caret)) shown->Hide(0);
}

void TextEditFrame::WhenResizeStart() {
  Frame::WhenResizeStart();
  if (NamedDrawingObject* shown = DrawableOf(caret)) shown->Hide(0);
}

void TextEditFrame::WhenMoveEnd() {
  Frame::WhenMoveEnd();
  // The caret was hidden when the move began. It starts blinking again only if this editor holds
  // the keyboard.
  if (NamedDrawingObject* shown = DrawableOf(caret); shown && (modeFlags & kModeKeyboardGrab)) shown->StartBlink();
}

void TextEditFrame::WhenResizeEnd() {
  Frame::WhenResizeEnd();
  if (NamedDrawingObject* shown = DrawableOf(caret); shown && (modeFlags & kModeKeyboardGrab)) shown->StartBlink();
}

void TextEditFrame::GrabKeyboard() {
  Frame::GrabKeyboard();
  if (NamedDrawingObject* shown = DrawableOf(caret)) {
    // Placed first, so that the caret does not appear for a moment at its old spot.
    PlaceCaret(0);
    shown->Show(0);
    shown->StartBlink();
  }
}

void TextEditFrame::LoseKeyboard() {
  Frame::LoseKeyboard();
  if (NamedDrawingObject* shown = DrawableOf(caret)) {
    // Blinking stops before the caret is hidden, so that a blink does not bring it back.
    shown->StopBlink(0);
    shown->Hide(1);
  }
}

// ---- Selection ---------------------------------------------------------------

bool TextEditFrame::HasSelection() const {
  // The two lines can be set while state is 0: a plain press leaves them as the anchor for a drag,
  // and leaving a selection keeps them for the caret moves that follow. A nonzero state does not
  // promise any text either, since both ends may meet.
  return selection.state != 0 && selection.anchorLine && selection.endLine;
}

// Counts from 0. A line that is not found, null included, gives the number of lines: with three
// lines the count reaches 3 and the break ends the walk, which would otherwise go round the ring
// for ever.
int TextEditFrame::IndexOf(CodeLine* line) {
  int index = 0;
  for (CodeLine* at = firstLine; at && at != line; at = at->NextLine()) {
    ++index;
    if (at->NextLine() == firstLine) break;
  }
  return index;
}

void TextEditFrame::OrderedEnds(CodeLine*& a, int& ca, CodeLine*& b, int& cb) {
  a = selection.anchorLine;
  ca = selection.anchorColumn;
  b = selection.endLine;
  cb = selection.endColumn;
  const int ia = IndexOf(a), ib = IndexOf(b);
  if (ib < ia || (ia == ib && cb < ca)) {
    std::swap(a, b);
    std::swap(ca, cb);
  }
}

void TextEditFrame::NotifySelection() { NotifyConnection(this, kNotifySelectionChanged, nullptr); }

os::Region TextEditFrame::ShownSelection() {
  os::Region shown;
  if (selectionMark && selectionMark->IsMarkExist()) selectionMark->GetThisClipRegion(false, shown);
  return shown;
}

void TextEditFrame::RedrawSelectionChange(const os::Region& before) {
  // Only what the highlight gained or lost is painted again.
  os::Region changed, view;
  // Xor keeps what is in one region but not in both. The caller must therefore take `before` ahead
  // of changing the mark; taken afterwards, the two would be equal and nothing would be painted.
  changed.Combine(before, ShownSelection(), os::RegionOp::Xor);
  if (GetChildrenClipRegion(nullptr, view)) changed.Combine(changed, view, os::RegionOp::And);
  if (!changed.IsEmpty()) Erase(nullptr, true, &changed, nullptr);
}

// Removes the highlight and leaves the selection's ends and state. Callers that end the selection
// set state to 0 themselves.
void TextEditFrame::ClearSelection(unsigned char redraw) {
  if (!selectionMark) return;
  const os::Region before = redraw ? ShownSelection() : os::Region();
  selectionMark->ClearMark();
  if (redraw) RedrawSelectionChange(before);
}

// Builds the highlight anew from the selection, so it must be called after the ends are set. Both
// ends must be lines of the document, because the first loop below stops only on reaching the
// upper one.
void TextEditFrame::ApplySelectionToLines(unsigned char redraw) {
  if (!selectionMark || !HasSelection() || !document) return;
  CodeLine *a, *b;
  int ca, cb;
  OrderedEnds(a, ca, b, cb);
  const os::Region before = redraw ? ShownSelection() : os::Region();
  selectionMark->StartSetMark();
  XY origin = document->Position();
  for (CodeLine* line = firstLine;; line = line->NextLine()) {
    if (line == a) break;
    origin.y += line->UpdateLineSize().h;
  }
  for (CodeLine* line = a;; line = line->NextLine()) {
    const int from = line == a ? ca : 0;
    const int to = line == b ? cb : -1;
    line->SetMark(selectionMark, from, to, origin);
    if (line == b || line->NextLine() == firstLine) break;
    origin.y += line->UpdateLineSize().h;
  }
  selectionMark->EndSetMark();
  if (redraw) RedrawSelectionChange(before);
}

void TextEditFrame::DrawSelfAfterChild(XY& at, WH& size) {
  Frame::DrawSelfAfterChild(at, size);
  if (selectionMark && selectionMark->IsMarkExist()) selectionMark->DrawMark();
}

// Without a selection the caret's place becomes the anchor, and it must be noted before the key
// moves the caret. The end then follows the caret.
void TextEditFrame::MoveSelectionEndByKey(unsigned key) {
  if (!HasSelection()) {
    selection.anchorLine = caretLine;
    selection.anchorColumn = caretColumn;
  }
  selection.state = 3;
  MoveCaretByKey(key);
  selection.endLine = caretLine;
  selection.endColumn = caretColumn;
  ApplySelectionToLines(1);
  NotifySelection();
}

void TextEditFrame::LeaveSelectionByKey(unsigned key) {
  CodeLine *a, *b;
  int ca, cb;
  OrderedEnds(a, ca, b, cb);
  ClearSelection(1);
  // The ends outlive the state, and the moves below still read them.
  selection.state = 0;
  switch (key) {
    case kKeyLeft:
      MoveCaretTo(selection.anchorLine, selection.anchorColumn);
      break;
    case kKeyRight:
      MoveCaretTo(selection.endLine, selection.endColumn);
      break;
    case kKeyUp:
    case kKeyHome:
      MoveCaretTo(selection.anchorLine, selection.anchorColumn);
      MoveCaretByKey(key);
      break;
    default:
      MoveCaretTo(selection.endLine, selection.endColumn);
      MoveCaretByKey(key);
      break;
  }
}

void TextEditFrame::SelectAll() {
  if (!firstLine) return;
  selection.anchorLine = firstLine;
  selection.anchorColumn = 0;
  // In the ring of lines, the one before the first is the last. The caret goes to the start of the
  // text, not to the selection's end.
  selection.endLine = firstLine->PreviousLine();
  selection.endColumn = selection.endLine->Length();
  selection.state = 3;
  ApplySelectionToLines(1);
  MoveCaretTo(firstLine, 0);
  NotifySelection();
}

std::string TextEditFrame::SelectedText() {
  if (!HasSelection()) return {};
  CodeLine *a, *b;
  int ca, cb;
  OrderedEnds(a, ca, b, cb);
  if (a == b) {
    // Columns are held to the line's length, because substr throws on a start past the end. For
    // "hello world" with columns 6 to 40, the end becomes 11 and five characters are returned.
    ca = std::min(ca, a->Length());
    return a->Text().substr(size_t(ca), size_t(std::max(0, std::min(cb, a->Length()) - ca)));
  }
  std::string text = a->Text().substr(size_t(std::min(ca, a->Length()))) + '\n';
  for (CodeLine* line = a->NextLine(); line != b; line = line->NextLine()) text += line->Text() + '\n';
  text += b->Text().substr(0, size_t(std::min(cb, b->Length())));
  if (cb >= b->Length()) text += '\n';
  return text;
}

// Kinds 0 and 1 go a page up and down, 2 and 3 one line, 4 and 5 to the first and last line. The
// view scrolls first, then the caret moves by its own count. A view 400 high with a step of 16
// makes a page of 25: from index 10 a page down aims at 35, and with 30 lines stops at 29.
void TextEditFrame::ScrollCaretByKey(int kind) {
  if (!caretLine) return;
  ClearSelection(1);
  selection.state = 0;
  Scroll(kind, 1);
  const float step = 16 * frame_scalars::Unit();
  const int page = int(ClientSize().h / step);
  int index = IndexOf(caretLine);
  switch (kind) {
    case 0:
      index = std::max(0, index - page);
      break;
    case 1:
      index = std::min(lineCount - 1, index + page);
      break;
    case 2:
      index = std::max(0, index - 1);
      break;
    case 3:
      index = std::min(lineCount - 1, index + 1);
      break;
    case 4:
      index = 0;
      break;
    case 5:
      index = lineCount - 1;
      break;
    default:
      return;
  }
  CodeLine* line = firstLine;
  for (int i = 0; i < index; ++i) line = line->NextLine();
  MoveCaretTo(line, caretColumn);
  if (markLine) markLine->UpdateSelf(1);
}

void TextEditFrame::GoToLine(int n) {
  if (!firstLine) return;
  CodeLine* line = firstLine;
  for (int i = 1; i < std::min(n, lineCount); ++i) line = line->NextLine();
  const float h = line->UpdateLineSize().h;
  const float r = float(std::max(1, std::min(n, lineCount)) + 1) * h;
  const float view = ClientSize().h;
  if (r < start_xy.y || r + h > start_xy.y + view) ResetStartXY(start_xy.x, std::max(0.0f, r - view / 2), 0, 1);
  MoveCaretTo(line, caretColumn);
  if (!(style & kTextEditKeepKeyboard))
    if (NamedDrawingObject* holder = GetViewHolder()) holder->ChildRequestGrab(this, 0);
}

// Looks at the character just after the caret. False means there is no bracket there; a bracket
// without a partner still answers true, so the key counts as taken.
bool TextEditFrame::GoToMatchingBracket() {
  if (!caretLine || caretColumn >= caretLine->Length()) return false;
  const char at = caretLine->Text()[size_t(caretColumn)];
  CodeLine* line = caretLine;
  int found = -1;
  if (at == '(' || at == '{') {
    found = FindMatchingText(std::string(1, at), at == '(' ? ")" : "}", line, caretColumn + 1, false);
  } else if (at == ')' || at == '}') {
    ClearSelection(1);
    found = MatchingOpener(line, caretColumn);
  } else {
    return false;
  }
  if (found < 0) return true;
  // The search has set line to where the partner stands. A partner at column 4 is selected from 4
  // to 5, with the caret at 5.
  selection = TextSelection{line, found, line, found + 1, 1};
  ApplySelectionToLines(1);
  MoveCaretTo(line, found + 1);
  NotifySelection();
  return true;
}

// ---- Clipboard -----------------------------------------------------------------

void TextEditFrame::CopySelection() {
  std::string copied = SelectedText();
  // Copying nothing keeps what the clipboard and copied_ held before.
  if (copied.empty()) return;
  PutTextToSystemClipboard(copied.c_str());
  copied_ = std::move(copied);
}

// The text is copied before it is deleted, because SelectedText reads it from the lines. The
// deletion goes into one undo group. Read-only is not tested here, so the caller must do it, as
// WhenAcceleratorKey does.
void TextEditFrame::Cut() {
  if (!HasSelection()) return;
  auto* group = new EditGroupUndo(this);
  Register(group, nullptr);
  CopySelection();
  DeleteSelection(group);
  Refresh(1);
}

void TextEditFrame::ExtendSelectionTo(XY point) {
  // Ends a waiting timer first, so that a drag event and a scroll step do not leave two running.
  StopAutoScroll();
  pointer_ = point;
  const XY area{DrawPosition().x + ClientStartXY().x, DrawPosition().y + ClientStartXY().y};
  const WH size = ClientSize();
  const float dx = point.x - area.x, dy = point.y - area.y;
  // How far the point lies outside the text area, with its sign, and 0 within. In an area 300
  // wide, dx 320 gives 20 and dx -5 gives -5.
  overshoot_ = XY{dx < 0 ? dx : (dx > size.w ? dx - size.w : 0), dy < 0 ? dy : (dy > size.h ? dy - size.h : 0)};
  CaretAtPoint(point);
  // A drag that stays on the same column neither redraws nor notifies. State 0 is let through, so
  // that a fresh anchor becomes a selection on the first call.
  if (caretLine != selection.endLine || caretColumn != selection.endColumn || !selection.state) {
    selection.endLine = caretLine;
    selection.endColumn = caretColumn;
    selection.state = 3;
    ApplySelectionToLines(1);
    NotifySelection();
  }
  if (overshoot_.x == 0 && overshoot_.y == 0) return;
  ScrollToCaret();
  autoScrolling_ = true;
  // While the pointer is outside, AutoScrollStep calls this method again and so sets the next
  // timer. The timer holds a bare pointer to the frame, and StopAutoScroll removes it by the same
  // id and pointer.
  SetGlobalTimeOut(50, [](void* frame) { static_cast<TextEditFrame*>(frame)->AutoScrollStep(); }, 1, this);
}

void TextEditFrame::AutoScrollStep() {
  // Cleared first, so that StopAutoScroll, called from ExtendSelectionTo, does not try to remove
  // the timer that is now running.
  autoScrolling_ = false;
  if (!dragging_ || !selection.anchorLine) return;
  // One scroll step further each time, in each direction the pointer is out.
  const float step = 16 * frame_scalars::Unit();
  const auto towards = [step](float out) { return out < 0 ? -step : (out > 0 ? step : 0.0f); };
  // The stored point moves outward by a step each time, so scrolling goes on while the mouse
  // rests. With a step of 16, a point at y 405 that is 5 below the area becomes 421. The next drag
  // event puts the real position back.
  ExtendSelectionTo(XY{pointer_.x + towards(overshoot_.x), pointer_.y + towards(overshoot_.y)});
}

void TextEditFrame::StopAutoScroll() {
  if (!autoScrolling_) return;
  autoScrolling_ = false;
  KillGlobalTimeOutOf(1, this);
}

void TextEditFrame::SelectWordAt(XY point) {
  ClearSelection(1);
  selection.state = 0;
  CaretAtPoint(point);
  int start = 0, end = 0;
  // Where there is no word, the caret stays at the point with no selection.
  if (!caretLine->GetWordInPos(caretColumn, start, end) || end <= start) return;
  selection = TextSelection{caretLine, start, caretLine, end, 1};
  ApplySelectionToLines(1);
  MoveCaretTo(caretLine, end);
  NotifySelection();
}

// ---- Moving the selection by drag and drop -------------------------------------

bool TextEditFrame::DragDropEnabled() {
  TESetting* settings = Settings();
  return settings && (settings->option & kTEDragDrop);
}

// Both borders count as inside: for columns 3 to 8 of one line, 3 and 8 belong to it. Lines
// between the ends are inside at whatever column.
bool TextEditFrame::InsideSelection(CodeLine* line, int column) {
  if (!HasSelection()) return false;
  CodeLine *a, *b;
  int ca, cb;
  OrderedEnds(a, ca, b, cb);
  const int index = IndexOf(line), ia = IndexOf(a), ib = IndexOf(b);
  if (index < ia || index > ib) return false;
  if (a == b) return ca <= column && column <= cb;
  if (line == a) return column >= ca;
  if (line == b) return column <= cb;
  return true;
}

bool TextEditFrame::PressOnSelection(XY point) {
  if (!HasSelection() || !DragDropEnabled() || !document || !firstLine) return false;
  CodeLine* line = LineAtPoint(point);
  const int column = line->CheckHitPos(point.x, line->GetTabSpan(), 1.0f, 0, 0);
  // A press beside the text or past the end of its line is not on the selection, even when the
  // highlight runs on to the next line.
  return column >= 0 && column != kHitPastEnd && InsideSelection(line, column);
}

// The drop spot is the caret, so CaretAtPoint must have run first.
void TextEditFrame::DropSelection() {
  if (!HasSelection()) return;
  CodeLine* line = caretLine;
  int column = caretColumn;
  if (InsideSelection(line, column)) {
    ClearSelection(1);
    selection.state = 0;
    return;
  }
  if (style & kTextEditReadOnly) return;
  CodeLine *a, *b;
  int ca, cb;
  OrderedEnds(a, ca, b, cb);
  // Deleting the selection joins the rest of its last line onto its first.
  if (line == b && column >= cb) {
    line = a;
    column = ca + (column - cb);
  }
  // Read before DeleteSelection removes it. Deletion and insertion share one group, so a single
  // undo puts the text back where it was.
  const std::string moved = SelectedText();
  auto* group = new EditGroupUndo(this);
  Register(group, nullptr);
  DeleteSelection(group);
  MoveCaretTo(line, column);
  InsertText(moved.c_str(), group);
  Refresh(1);
}
