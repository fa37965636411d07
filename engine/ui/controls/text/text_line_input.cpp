// The text input under the pointer and the keyboard: presses, drags,
// double clicks and the long press; the keys that edit, move the cursor
// and select; the keyboard grab; the menu choices.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/draw/font_node.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_constants.h"
#include "engine/platform/win_event_struct.h"
#include "engine/script/types/key_code.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/controls/menus/drop_item.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/controls/text/edit_mark.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

// Without a platform context no modifier counts as held.
unsigned KeyboardState() { return g_platformContext ? g_platformContext->keyboardState : 0; }

// False for a null object or one without a name, so callers can pass the sender as it is.
bool IsMenuEntry(NamedObject* object, const char* name) {
  return object && object->Name() && std::strcmp(object->Name(), name) == 0;
}

// Letters of the typed characters in one case.
std::string InCase(const char* chars, unsigned long style) {
  // Null becomes an empty string, which KeyString_Handler refuses. Only unaccented Latin letters
  // change, and uppercase wins over lowercase.
  std::string out = chars ? chars : "";
  if (style & kTextLineUppercase) {
    for (char& c : out)
      if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  } else if (style & kTextLineLowercase) {
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return out;
}

// The action of a key that leaves the line for its neighbours.
unsigned short NavigationAction(unsigned key) {
  switch (key) {
    case kKeyUp:
      return kTextLineUp;
    case kKeyDown:
      return kTextLineDown;
    case kKeyPgUp:
      return kTextLinePageUp;
    case kKeyPgDn:
      return kTextLinePageDown;
    case kKeyTop:
      return kTextLineTop;
    // WhenKey calls this for six keys only, so what is left here is kKeyBottom.
    default:
      return kTextLineBottom;
  }
}

}  // namespace

// The connection is asked first; the parent hears of the action only if the connection did not
// take it.
void TextLine::SendAction(unsigned short code) {
  if (NotifyConnection(this, code, nullptr)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, nullptr);
}

// Unlike SendAction, this does not fall back to the parent.
bool TextLine::Connected(unsigned short code) { return NotifyConnection(this, code, nullptr); }

// ---- Pointer ------------------------------------------------------------------------------

int TextLine::WhenEvent(WinObject* window, int code, WinEventStruct* event) {
  // A disabled input changes nothing of its own and leaves the event to the base class.
  if ((state & kDrawStateDisabled) || !event) return NamedDrawingObject::WhenEvent(window, code, event);
  NamedDrawingObject* shownCaret = DrawableOf(caret);
  switch (code) {
    case kEventButtonPress:
      if (event->Button() == 1) {
        // Runs before the notice below, so that whoever receives it finds the cursor and selection
        // already updated.
        WhenLButtonPress(event);
        SendAction(kTextLinePressed);
        // The pending flag records that a timer is running, so a second press does not start
        // another. Release, a drag far enough to the side and the timer itself clear it.
        if ((style & kTextLineLongPress) && !(lineState & kTextLineLongPressPending) && g_platformContext) {
          g_platformContext->AddTimerEvent(0, this, kTimerLongPress, nullptr, kLongPressMs);
          lineState |= kTextLineLongPressPending;
        }
      }
      pressed = true;
      break;
    case kEventButtonRelease:
      if (event->Button() == 1) {
        WhenLButtonRelease(event);
        // Released before the timer fired: this was an ordinary click, so the long press must not
        // be reported.
        if ((lineState & kTextLineLongPressPending) && g_platformContext) {
          g_platformContext->DeleteTimerEvent(this, kTimerLongPress);
          lineState &= ~kTextLineLongPressPending;
        }
      }
      pressed = false;
      break;
    case kEventDoubleClick:
      if (event->Button() == 1) WhenDClick(event);
      break;
    case kEventKeyDown:
      if (shownCaret) shownCaret->StopBlink(1);
      break;
    case kEventKeyUp:
      // Blinking resumes only while the input still holds the keyboard; the key may have given it
      // up, as Enter does.
      if (shownCaret && (modeFlags & kModeKeyboardGrab)) shownCaret->StartBlink();
      break;
    case kEventDrag:
      if (!pressed) break;
      // A small tremble of the hand does not end a long press. If PixelLength(3) is 3, a press at
      // 100 survives a drag to 102 and ends at 103. Both positions are taken before conversion to
      // logical ones, so they can be compared.
      if ((lineState & kTextLineLongPressPending) && std::fabs(event->Position().x - pressAt.x) >= PixelLength(3)) {
        if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kTimerLongPress);
        lineState &= ~kTextLineLongPressPending;
      }
      // While the selected text is being moved, the cursor alone follows the pointer to show the
      // drop position, and the selection must stay as it is. Otherwise the drag extends the
      // selection.
      if (moving) {
        XY at = event->Position();
        ConvertToLogicalPos(at);
        cursor = HitIndex(at.x);
        UpdateCursorPos(1);
      } else {
        WhenDrag(event);
      }
      break;
    default:
      break;
  }
  // The base class sees the event as well, after the input's own handling.
  return NamedDrawingObject::WhenEvent(window, code, event);
}

// A press outside the box only hides the suggestions. Inside, it either starts moving the selected
// text or places the cursor and the anchor for a new selection.
void TextLine::WhenLButtonPress(WinEventStruct* event) {
  XY at = event->Position();
  if (!HitBox(at.x, at.y, nullptr, 1)) {
    HideCookie();
    return;
  }
  if (NamedDrawingObject* window = GetViewHolder()) {
    window->ChildRequestGrab(this, 0);
    // The flag is read after the grab request, so an input that is marked for destruction by then
    // does not ask for the focus.
    if (!(flags & kObjMarkedDestroy)) window->ChildRequestFocus(this, 0, 1);
  }
  // Kept before the conversion below, because WhenEvent compares it with unconverted drag
  // positions.
  pressAt = at;
  if (g_platformContext) g_platformContext->lastPressPosition = at;
  ConvertToLogicalPos(at);
  const int hit = HitIndex(at.x);
  if (HasSelection()) {
    // A press on selected text may begin a move, so the selection and cursor stay until the
    // release decides. The edges of the selection count as inside.
    if (IfHitInMark(hit)) {
      moving = true;
      return;
    }
    ClearMark(1);
  }
  // The anchor is set here so that WhenDrag needs to change only the other end.
  cursor = markAnchor = hit;
  UpdateCursorPos(1);
}

// The end that follows the pointer may pass to the left of the anchor; code that reads the range
// therefore takes the lower and higher of the two.
void TextLine::WhenDrag(WinEventStruct* event) {
  XY at = event->Position();
  ConvertToLogicalPos(at);
  markEnd = cursor = HitIndex(at.x);
  OutSideDealer(markAnchor < markEnd);
  UpdateCursorPos(1);
  ResetMark(1);
}

void TextLine::WhenLButtonRelease(WinEventStruct* event) {
  if (NamedDrawingObject* window = GetViewHolder()) window->ChildReleaseFocus();
  if (HasSelection()) {
    // Text that cannot be edited cannot be moved either; the selection stays, so it can still be
    // copied.
    if (style & (kTextLineReadOnly | kTextLineDisplayOnly)) {
      moving = false;
      return;
    }
    if (moving) {
      XY at = event->Position();
      ConvertToLogicalPos(at);
      const int hit = HitIndex(at.x);
      // Pressed and released within the selection: this was a click and no move, so it just
      // removes the selection.
      if (IfHitInMark(hit)) {
        ClearMark(1);
      } else {
        // MarkMove takes the drop position from the cursor.
        cursor = hit;
        MarkMove(0);
      }
    }
  }
  moving = false;
}

// Selects the word under the pointer and leaves the cursor at its end. If there is no word there,
// the old selection is already gone and nothing replaces it.
void TextLine::WhenDClick(WinEventStruct* event) {
  if (!line) return;
  SetGrabKeyboard();
  ClearMark(1);
  XY at = event->Position();
  ConvertToLogicalPos(at);
  int start = 0;
  int end = 0;
  if (!line->GetWordInPos(HitIndex(at.x), start, end)) return;
  markAnchor = start;
  markEnd = cursor = end;
  UpdateCursorPos(1);
  ResetMark(1);
}

float TextLine::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                              unsigned char boxOnly) {
  const float distance = NamedDrawingObject::CheckHitState(x, y, code, child, local, boxOnly);
  // The mark and the caret lie on top of the text. A hit on either is reported as a hit on the
  // input itself, otherwise presses there would go to them. Other children keep their hits.
  if (distance < kHitMissDistance && (child == nullptr || child == mark || child == caret)) {
    child = this;
    code &= ~kHitCodeChildren;
  }
  return distance;
}

void TextLine::WhenTimerEvent(unsigned int code, void* data) {
  if (code != kTimerLongPress) {
    NamedDrawingObject::WhenTimerEvent(code, data);
    return;
  }
  // Cleared before the notice, so that the button release that follows does not try to cancel a
  // timer that has already fired.
  lineState &= ~kTextLineLongPressPending;
  SendAction(kTextLineLongPressed);
}

// ---- Keyboard -----------------------------------------------------------------------------

void TextLine::SetGrabKeyboard() {
  if (NamedDrawingObject* window = GetViewHolder()) window->ChildRequestGrab(this, 0);
}

void TextLine::ReleaseKeyboard() {
  auto* window = dynamic_cast<DrawingComposite*>(GetViewHolder());
  // Gives the grab back only if this input holds it, so it cannot take the keyboard from another
  // child.
  if (window && window->GrabChild() == this) window->ChildReleaseGrab();
}

void TextLine::GrabKeyboard() {
  NamedDrawingObject::GrabKeyboard();
  // A display-only input gets no caret, and its content is not saved for a later comparison.
  if (style & kTextLineDisplayOnly) return;
  if (NamedDrawingObject* shownCaret = DrawableOf(caret)) {
    shownCaret->Show(0);
    shownCaret->StartBlink();
  }
  // Done as editing starts, because ContentChanged and the Esc key both work from savedContent.
  SaveContent();
}

// The order matters: the check may restore the old text, the change event follows it, and the
// notices to the connection come last, when the text is settled.
void TextLine::LoseKeyboard() {
  NamedDrawingObject::LoseKeyboard();
  // Asked once and kept, because WhenTextureChanged calls RememberText and the check has effects
  // of its own.
  const bool changed = ContentChanged();
  if (changed) WhenTextureChanged();
  HideCookie();
  if (NamedDrawingObject* shownCaret = DrawableOf(caret)) {
    shownCaret->StopBlink(0);
    shownCaret->Hide(1);
  }
  // The keyboard went to the input's own menu, whose copy and cut entries need the selection. The
  // flag holds for one loss only; the next one clears the selection as usual.
  if (lineState & kTextLineMenuOpen)
    lineState &= ~kTextLineMenuOpen;
  else
    ClearMark(1);
  if (HasConnectionRecord()) {
    if (changed) SendAction(kTextLineCommitted);
    NotifyConnection(this, kTextLineKeyboardLost, nullptr);
  }
}

void TextLine::AcceleratorKey(NamedObject* /*window*/) {
  SetGrabKeyboard();
  // The negative end stands for the end of the text, so everything is selected and typing replaces
  // it.
  MarkText(0, -1, 1);
}

// Looks at one key against the present text. Without a number-only or no-sign style every key
// passes.
bool TextLine::VerifyKey(unsigned key) {
  if (!(style & (kTextLineNumberOnly | kTextLineNoSign))) return true;
  const std::string& now = Content();
  if (key == '+' || (key >= '0' && key <= '9')) return true;
  if (key == '-') return !(style & kTextLineNoSign);
  if (key == '.') return style & kTextLineDecimal;
  // The x of a hexadecimal number is taken only when the text is exactly "0".
  if (key == 'x' || key == 'X') return now == "0";
  const bool hexDigit = (key >= 'a' && key <= 'f') || (key >= 'A' && key <= 'F');
  if (!hexDigit) return false;
  // Letters a to f need a 0x prefix, with or without a sign before it: "0x1" accepts a, "12" does
  // not. For "+0x" the sign counts 1, so at least 3 characters are needed.
  const size_t sign = !now.empty() && (now[0] == '+' || now[0] == '-') ? 1 : 0;
  return now.size() >= sign + 2 && now[sign] == '0' && (now[sign + 1] == 'x' || now[sign + 1] == 'X');
}

void TextLine::KeyEnter_Handler(unsigned /*key*/, const char* /*chars*/) {
  ReleaseKeyboard();
  // A handler that returns true ends the matter; otherwise the Enter action goes to the connection
  // or the parent.
  if (CallHandler("OnEnterPressed", nullptr)) return;
  SendAction(kTextLineEnter);
}

// Only changes the position and scrolls if needed; the caller must follow with UpdateCursorPos.
// False means there is no line or the key does not move the cursor.
bool TextLine::MoveCursorPos(unsigned key) {
  if (!line) return false;
  FontNode* font = line->GetStringFont(0);
  const char* chars = line->Text().c_str();
  bool rightwards = false;
  switch (key) {
    case kKeyLeft:
      if (cursor > 0) {
        // The font moves the cursor over one whole character through the reference; the plain step
        // serves when there is no font or it fails.
        if (!font || !font->PreviousChar(chars, cursor)) --cursor;
      }
      break;
    case kKeyRight:
      if (cursor < line->Length()) {
        if (!font || !font->NextChar(chars, cursor)) ++cursor;
      }
      rightwards = true;
      break;
    case kKeyHome:
      cursor = 0;
      break;
    case kKeyEnd:
      cursor = line->Length();
      rightwards = true;
      break;
    default:
      return false;
  }
  cursor = std::clamp(cursor, 0, line->Length());
  OutSideDealer(rightwards);
  return true;
}

// With Shift the selection grows or shrinks, without it an existing selection collapses, and with
// neither the cursor simply moves.
void TextLine::KeyDirect_Handler(unsigned key, const char* /*chars*/) {
  if (KeyboardState() & kKeyStatusShift) {
    // The anchor is set only for a new selection, so further Shift presses keep extending from the
    // same place.
    if (!HasSelection()) markAnchor = cursor;
    MoveCursorPos(key);
    UpdateCursorPos(1);
    markEnd = cursor;
    ResetMark(1);
    return;
  }
  // The key is used up by collapsing: with 3 to 8 selected, Left puts the cursor at 3 and Right at
  // 8, without a further step.
  if (HasSelection()) {
    ClearMark(1);
    if (key == kKeyLeft || key == kKeyUp) cursor = std::min(markAnchor, markEnd);
    if (key == kKeyRight || key == kKeyDown) cursor = std::max(markAnchor, markEnd);
    if (key == kKeyHome) cursor = 0;
    if (key == kKeyEnd) cursor = line ? line->Length() : 0;
    UpdateTextLine(1);
    return;
  }
  MoveCursorPos(key);
  UpdateCursorPos(1);
}

// True means that the key was taken, even if it changed nothing; false leaves it to others.
bool TextLine::WhenKey(unsigned key, const char* chars) {
  if ((state & kDrawStateDisabled) || !line || (style & kTextLineDisplayOnly)) return false;
  // The keys that a read-only input still accepts. The range test depends on the order of the key
  // codes from kKeyLeft to kKeyPgDn.
  const bool reading = key == kKeyEnter || key == kKeyEsc || (key >= kKeyLeft && key <= kKeyPgDn);
  if ((style & kTextLineReadOnly) && !reading) return false;
  if (NamedDrawingObject* shownCaret = DrawableOf(caret)) shownCaret->StopBlink(1);
  switch (key) {
    case kKeyBack:
      KeyBack_Handler(key, chars);
      if (HasConnectionRecord()) Connected(kTextLineKeyChanged);
      if (!KeepsSecrets()) ShowCookie();
      break;
    case kKeyEnter:
      KeyEnter_Handler(key, chars);
      HideCookie();
      break;
    case kKeyEsc:
      // The old text returns before the keyboard is released, so that the check in LoseKeyboard
      // compares the restored text and not the abandoned one.
      ResetText(savedContent.c_str(), 1);
      ReleaseKeyboard();
      HideCookie();
      break;
    case kKeyDel:
      KeyDel_Handler(key, chars);
      if (HasConnectionRecord()) Connected(kTextLineKeyChanged);
      if (!KeepsSecrets()) ShowCookie();
      break;
    case kKeyLeft:
    case kKeyRight:
    case kKeyHome:
    case kKeyEnd:
      KeyDirect_Handler(key, chars);
      break;
    case kKeyUp:
    case kKeyDown:
    case kKeyPgUp:
    case kKeyPgDn:
    case kKeyTop:
    case kKeyBottom:
      // These keys leave the cursor alone and are offered to the connection, which can move on to
      // another control.
      Connected(NavigationAction(key));
      HideCookie();
      break;
    case kKeyIns:
      break;
    default:
      // Keys with Ctrl or Alt held are no typing, and VerifyKey filters number inputs. A refused
      // key still counts as taken.
      if ((KeyboardState() & (kKeyStatusCtrl | kKeyStatusAlt)) || !VerifyKey(key)) break;
      if (KeyString_Handler(key, InCase(chars, style).c_str()) && HasConnectionRecord()) Connected(kTextLineKeyChanged);
      break;
  }
  return true;
}

// Handles the Ctrl shortcuts. Without Ctrl the key is left to others and the suggestions are
// hidden.
bool TextLine::WhenAcceleratorKey(unsigned key, const char* /*chars*/) {
  if ((state & kDrawStateDisabled) || !line || (style & kTextLineDisplayOnly)) return false;
  if (!(KeyboardState() & kKeyStatusCtrl)) {
    HideCookie();
    return false;
  }
  const bool readOnly = style & kTextLineReadOnly;
  switch (key) {
    case 'A':
    case 'a':
      SelectAll();
      return true;
    case 'C':
    case 'c':
      MarkCopy();
      return true;
    default:
      break;
  }
  // Selecting and copying above do not alter the text; everything below does, so a read-only input
  // stops here.
  if (readOnly) return false;
  switch (key) {
    case 'V':
    case 'v':
      PasteAsOneStep();
      return true;
    case 'X':
    case 'x':
      CutAsOneStep();
      return true;
    case 'Z':
    case 'z':
      if (KeyboardState() & kKeyStatusShift)
        Redo();
      else
        Undo();
      return true;
    case 'Y':
    case 'y':
      Redo();
      return true;
    case kKeyEnter:
      StartPopupEdit(nullptr);
      return true;
    case kKeyDel:
      ClearAll();
      return true;
    default:
      HideCookie();
      return false;
  }
}

// Offers only the entries that make sense at the moment. The strings are the names by which
// ActionNotify recognises the choice, so both places must change together.
NamedDrawingObject* TextLine::GetInstanceMenu(DrawingComposite*) {
  std::vector<const char*> entries;
  if (HasSelection() && !KeepsSecrets()) {
    entries.push_back("MenuCopy");
    if (!(style & kTextLineReadOnly)) entries.push_back("MenuCut");
  }
  // Either source will do, because MarkPaste falls back from the clipboard to the input's own
  // copy.
  if (!(style & kTextLineReadOnly) && (!clipText.empty() || ClipboardHasText())) entries.push_back("MenuPaste");
  if (!Content().empty()) {
    entries.push_back("MenuSelectAll");
    if (!(style & kTextLineReadOnly)) entries.push_back("MenuClear");
  }
  if (!KeepsSecrets()) {
    if (!(style & kTextLineReadOnly) && !(lineState & kTextLineInEditor)) entries.push_back("EditText");
    if (cookie) entries.push_back("EditCookie");
  }
  ScaleMenuMaker* maker = ScaleMenus();
  if (entries.empty() || !maker || !maker->MakeEntryMenu(this, entries.data(), int(entries.size()))) return nullptr;
  // Tells LoseKeyboard to keep the selection when the menu takes the keyboard. It is set only
  // after the menu was made.
  lineState |= kTextLineMenuOpen;
  return this;
}

// Receives menu choices, picks from the suggestion list and notices passed on by the caret;
// whatever is none of these goes to the base class.
int TextLine::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  if (code == kTextLineMenuChoice && sender && sender->Name()) {
    const bool readOnly = style & kTextLineReadOnly;
    if (IsMenuEntry(sender, "MenuCopy")) {
      MarkCopy();
    } else if (IsMenuEntry(sender, "MenuSelectAll")) {
      // Copying and selecting are tested before the read-only test because they leave the text
      // unchanged.
      SelectAll();
    } else if (readOnly) {
      return 0;
    } else if (IsMenuEntry(sender, "MenuPaste")) {
      PasteAsOneStep();
    } else if (IsMenuEntry(sender, "MenuCut")) {
      CutAsOneStep();
    } else if (IsMenuEntry(sender, "MenuClear")) {
      ClearAll();
    } else if (IsMenuEntry(sender, "EditText")) {
      StartPopupEdit(nullptr);
    } else if (IsMenuEntry(sender, "EditCookie")) {
      EditCookie();
    }
    // A menu choice ends here even if its name matched nothing, and the base class does not see
    // it.
    return 0;
  }
  // The list may appear as the sender or as the data of the notice; both mean that a suggestion
  // was picked.
  if (cookieList && (sender == cookieList || data == cookieList) &&
      (code == kDropSelection || code == kDropSelectionMade || code == kDropChosen)) {
    PickCookie();
    return 0;
  }
  if (code == kTextLineCaretRelayed && sender == caret) {
    if (HasConnectionRecord()) NotifyConnection(this, kTextLineCaretRelayed, nullptr);
    return 0;
  }
  NamedDrawingObject::ActionNotify(sender, code, data);
  return 0;
}
