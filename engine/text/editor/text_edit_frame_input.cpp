// The caret and the keys of the text edit frame: where the caret stands,
// how the arrow keys move it, which keys edit, and a press that takes the
// keyboard and puts the caret under the pointer.
#include <algorithm>

#include "engine/platform/draw/font_node.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/key_code.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/text_edit_frame.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

unsigned KeyState() { return g_platformContext ? g_platformContext->keyboardState : 0; }

}  // namespace

void TextEditFrame::PlaceCaret(unsigned char update) {
  NamedDrawingObject* shown = DrawableOf(caret);
  if (!shown || !caretLine || !document) return;
  const XYWH box = CaretBox();
  SetNewPosition(shown, XY{box.x - PixelLength(1), box.y}, WH{box.w, box.h}, update);
  if (update && !(shown->draw_style & kDrawStyleHidden)) shown->UpdateSelf(0);
}

XYWH TextEditFrame::CaretBox() {
  float top = 0;
  for (CodeLine* line = firstLine; line != caretLine; line = line->NextLine()) {
    top += line->UpdateLineSize().h;
    if (line->NextLine() == firstLine) break;
  }
  const XY origin = document->Position();
  const float before = caretColumn > 0 ? caretLine->GetStringSize(0, caretColumn).w : 0.0f;
  return XYWH{origin.x + before, origin.y + top, PixelLength(2), caretLine->UpdateLineSize().h};
}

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

void TextEditFrame::CaretAtPoint(XY point) {
  if (!document || !firstLine) return;
  float top = document->DrawPosition().y;
  CodeLine* line = firstLine;
  while (line->NextLine() != firstLine && point.y >= top + line->UpdateLineSize().h) {
    top += line->UpdateLineSize().h;
    line = line->NextLine();
  }
  MoveCaretTo(line, line->MustHitPos(point.x, line->GetTabSpan(), 1.0f, 0, 0));
}

void TextEditFrame::MoveCaretByKey(unsigned key) {
  if (!caretLine) return;
  const std::string& text = caretLine->Text();
  FontNode* font = caretLine->GetStringFont(0);
  int column = caretColumn;
  switch (key) {
    case kKeyLeft:
      if (column > 0) {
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
      column = std::min(column, to->Length());
      FontNode* toFont = to->GetStringFont(0);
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

bool TextEditFrame::WhenKey(unsigned key, const char* chars) {
  const bool handled = HandleKey(key, chars);
  if (handled) ScrollToCaret();
  return handled;
}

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
      InsertTab();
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
      MoveCaretByKey(key);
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
  if (readOnly || !chars || !chars[0] || (key & kKeyFunction) || key < kKeySpace) return false;
  return TypeText(chars);
}

bool TextEditFrame::WhenAcceleratorKey(unsigned key, const char*) {
  if (!(KeyState() & kKeyStatusCtrl) || !undo) return false;
  switch (key) {
    case 'V':
    case 'v':
      if (!(style & kTextEditReadOnly)) Paste();
      return true;
    case 'Y':
    case 'y':
      undo->RedoAction(1, 1);
      return true;
    case 'Z':
    case 'z':
      if (KeyState() & kKeyStatusShift)
        undo->RedoAction(1, 1);
      else
        undo->UndoAction(1, 1);
      return true;
    default:
      return false;
  }
}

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
          CaretAtPoint(event->Position());
        }
        break;
      case kEventKeyDown:
        if (shown) shown->StopBlink(1);
        break;
      case kEventKeyUp:
        if (shown && (modeFlags & kModeKeyboardGrab)) shown->StartBlink();
        break;
      default:
        break;
    }
  }
  return Frame::WhenEvent(window, code, event);
}

void TextEditFrame::GrabKeyboard() {
  Frame::GrabKeyboard();
  if (NamedDrawingObject* shown = DrawableOf(caret)) {
    PlaceCaret(0);
    shown->Show(0);
    shown->StartBlink();
  }
}

void TextEditFrame::LoseKeyboard() {
  Frame::LoseKeyboard();
  if (NamedDrawingObject* shown = DrawableOf(caret)) {
    shown->StopBlink(0);
    shown->Hide(1);
  }
}
