// The text input's editing model: typing and deleting with undo and redo,
// the selection, the clipboard, moving the selected text, and the check of
// a change when the keyboard goes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/os/clipboard.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/system/object_clipboard.h"
#include "engine/ui/controls/paint/paint_device.h"
#include "engine/ui/controls/text/edit_mark.h"
#include "engine/ui/controls/text/text_line.h"
#include "engine/ui/controls/text/text_line_undo.h"

namespace {

// Null when there is no application context or its model is not an AppModel, so callers have to
// test the result.
ObjectClipboard* SystemClipboard() {
  auto* model = g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr;
  return model ? model->Clipboard() : nullptr;
}

}  // namespace

// An installed reader takes the place of the system clipboard completely. No clipboard and a
// clipboard without text both give an empty string, so callers test for empty and need no separate
// error case.
std::string ClipboardText() {
  if (ClipboardTextReader reader = TextInputClipboardReader()) return reader();
  ObjectClipboard* clipboard = SystemClipboard();
  if (!clipboard) return {};
  return clipboard->GetTextFromClipboard(os::kClipboardText).value_or(std::string());
}

// The installed reader plays no part here: writing goes to the system clipboard, and does nothing
// if there is none.
void PutTextToSystemClipboard(const char* text) {
  if (ObjectClipboard* clipboard = SystemClipboard()) clipboard->PutTextToClipboard(text, true, os::kClipboardText);
}

// Returns a reference, so a caller installs a reader by assigning to the result. Null means that
// the system clipboard is read.
ClipboardTextReader& TextInputClipboardReader() {
  static ClipboardTextReader reader = nullptr;
  return reader;
}

// ---- Undo steps ---------------------------------------------------------------------------

void TextLine::ClearUndo() { undo.ClearUndoList(); }

// Takes over the step: it is either handed to the undo list or freed here, so a caller must not
// use the pointer afterwards. On a password input the text saved in the record is zeroed before
// the memory is released.
void TextLine::RegisterStep(VUndoNode* step) {
  if (KeepsSecrets()) {
    // A password input keeps no old texts: the step goes at once.
    if (auto* record = dynamic_cast<EditLineRecord*>(step)) explicit_bzero(record->saved.data(), record->saved.size());
    RingNode::Free(step);
    return;
  }
  undo.RegisterUndoAction(step, 1);
}

// The group enters the undo list while still empty, and records added to it later undo together
// with it. A password input gets null, which DelMark and AddRecord accept.
VUndoContainer* TextLine::NewStepGroup() {
  if (KeepsSecrets()) return nullptr;
  auto* group = new TextLineUndoGroup(this);
  undo.RegisterUndoAction(group, 1);
  return group;
}

// Hands a record to the group, or registers it as a step of its own.
static void AddRecord(TextLine& input, TextLineEditAction* record, VUndoContainer* group) {
  // The group is already in the undo list; registering the record as well would make it a second,
  // separate step.
  if (group)
    group->AddAction(record);
  else
    input.RegisterStep(record);
}

void TextLine::Undo() { undo.UndoAction(1, 1); }

void TextLine::Redo() { undo.RedoAction(1, 1); }

// ---- Typing and deleting ------------------------------------------------------------------

bool TextLine::KeyString_Handler(unsigned /*key*/, const char* chars) {
  // False means that nothing was inserted; WhenKey then sends no change notice.
  if (!chars || !chars[0] || !line) return false;
  VUndoContainer* group = nullptr;
  if (HasSelection()) {
    // Replacing a selection is two edits, a deletion and an insertion. The group makes one undo
    // bring back the old text and remove the new.
    group = NewStepGroup();
    // Also moves the cursor to the low end of the selection, which is where the insertion below
    // has to go.
    DelMark(group);
  }
  auto* record = new TextLineEditAction(this);
  line->InsertText(cursor, chars, record);
  FollowLine();
  // The limit keeps the cursor inside the line when the line ends up shorter than the step would
  // need.
  cursor = std::min(cursor + 1, line->Length());
  AddRecord(*this, record, group);
  UpdateTextLine(1);
  if (cookie && !KeepsSecrets()) {
    // The list of suggestions is shown for 1 to 19 positions of text; an empty line or one of 20
    // or more hides it.
    if (line->Length() >= 1 && line->Length() <= 19)
      ShowCookie();
    else
      HideCookie();
  }
  return true;
}

// A selection is deleted as a whole and nothing more. Otherwise the character before the cursor
// goes, and the view may scroll back so that the text in front of the cursor can be seen.
void TextLine::KeyBack_Handler(unsigned /*key*/, const char* /*chars*/) {
  if (!line) return;
  if (HasSelection()) {
    DelMark(NewStepGroup());
    ClearMark(1);
    UpdateTextLine(1);
    return;
  }
  if (cursor > 0) {
    FontNode* font = line->GetStringFont(0);
    int start = cursor;
    // PreviousChar moves start back over one whole character, which may take several positions.
    // Without a font, or when it fails, one position is used.
    if (!font || !font->PreviousChar(line->Text().c_str(), start)) start = cursor - 1;
    auto* record = new TextLineEditAction(this);
    line->DeleteText(start, cursor, record);
    FollowLine();
    cursor = start;
    RegisterStep(record);
    // The cursor has reached the left edge of the view, so further deleting would happen out of
    // sight unless the view moves back.
    if (cursor == firstVisible && firstVisible > 0) {
      const float visible = SizeBeforeTransform().w;
      const float before = line->GetStringSize(0, firstVisible).w;
      // All the text hidden on the left fits in the control, so the view can go straight to the
      // start of the line.
      if (before < visible) {
        firstVisible = 0;
        scrollX = 0;
      } else {
        // Steps back five positions, or one when fewer than six are hidden: from 12 the view goes
        // to 7, from 4 to 3. scrollX grows by the width of the text uncovered, so that it stays in
        // step with firstVisible.
        const int back = firstVisible < 6 ? 1 : 5;
        const float width = line->GetStringSize(firstVisible - back, firstVisible).w;
        // A five-position step is taken only if its text is narrower than the control; otherwise
        // the cursor would be pushed out at the right.
        if (back == 1 || width < visible) {
          firstVisible -= back;
          scrollX += width;
        }
      }
    }
  }
  UpdateTextLine(1);
}

// Like KeyBack_Handler, but deletes forwards, so the cursor stays where it is and the view needs
// no scrolling.
void TextLine::KeyDel_Handler(unsigned /*key*/, const char* /*chars*/) {
  if (!line) return;
  if (HasSelection()) {
    DelMark(NewStepGroup());
    ClearMark(1);
    UpdateTextLine(1);
    return;
  }
  if (cursor >= line->Length()) return;
  FontNode* font = line->GetStringFont(0);
  int end = cursor;
  if (!font || !font->NextChar(line->Text().c_str(), end)) end = cursor + 1;
  auto* record = new TextLineEditAction(this);
  // The end is limited to the line length, since a step over a character could point beyond it.
  line->DeleteText(cursor, std::min(end, line->Length()), record);
  FollowLine();
  RegisterStep(record);
  UpdateTextLine(1);
}

// The group decides whether the deletion can be undone: with null no record is made. The cursor
// ends at the low end of the deleted range.
void TextLine::DelMark(VUndoContainer* group) {
  if (!HasSelection() || !line) return;
  // Only the mark is cleared; markAnchor and markEnd keep their values and are read just below.
  // The selection test has to come before this, since it asks the mark.
  ClearMark(1);
  const int low = std::min(markAnchor, markEnd);
  const int high = std::max(markAnchor, markEnd);
  auto* record = group ? new TextLineEditAction(this) : nullptr;
  line->DeleteText(low, high, record);
  if (record) group->AddAction(record);
  FollowLine();
  cursor = std::clamp(low, 0, line->Length());
}

// Before the line exists the value is simply kept in the text member. Afterwards the whole line is
// replaced as one undo step.
bool TextLine::SetText(const char* value, unsigned char update) {
  if (!line) {
    // The old password is overwritten before its memory is given back.
    if (text && KeepsSecrets()) explicit_bzero(text, std::strlen(text));
    MemFree(text);
    text = NewString(value ? value : "");
    UpdateTextLine(update);
    return true;
  }
  // The first test compares pointers, the second the characters. Setting the same text again adds
  // no undo step and leaves the cursor alone.
  if (value == text || (value && value == line->Text().c_str())) {
    UpdateTextLine(update);
    return true;
  }
  auto* record = new TextLineEditAction(this);
  // ZeroText and SetText are not given the record, so the old text and cursor are copied into it
  // by hand, before the line is emptied.
  record->line = line.get();
  record->saved = line->Text();
  record->savedCursor = cursor;
  line->ZeroText();
  line->SetText(value);
  line->UpdateLineSize();
  FollowLine();
  RegisterStep(record);
  ResetStatus();
  // The update flag also decides the cursor: with it the cursor goes to the start, without it the
  // cursor stays, limited to the new length.
  if (update) cursor = 0;
  cursor = std::min(cursor, line->Length());
  UpdateTextLine(update);
  return true;
}

// A size of 0 is ignored. A smaller size cuts the text at once: with 10 positions and a size of 4,
// positions 4 to 10 are deleted, and undo has the old text to bring back.
void TextLine::ResetBuffSize(unsigned size) {
  if (size == 0) return;
  if (line) {
    auto* record = new TextLineEditAction(this);
    record->line = line.get();
    record->saved = line->Text();
    record->savedCursor = cursor;
    if (size < unsigned(line->Length())) line->DeleteText(int(size), line->Length());
    RegisterStep(record);
    cursor = std::min(cursor, line->Length());
    FollowLine();
  }
  buff_size = int(size);
  if (flags & kObjInitialized) UpdateSelf(0);
}

// ---- Selection ----------------------------------------------------------------------------

bool TextLine::HasSelection() { return mark && mark->IsMarkExist(); }

// Turns markAnchor and markEnd into the shape of the mark. It is called by ResetMark between
// StartSetMark and EndSetMark.
void TextLine::SetMark() {
  if (!line || !mark) return;
  const float indent = SMargin() > 0 ? PixelLength(4) : 0.0f;
  const float lineHeight = line->UpdateLineSize().h;
  // Nothing reads this local, but it has to stay in scope while the call below works on the line.
  StarredLine starred(line.get(), KeepsSecrets());
  line->SetMark(mark, markAnchor, markEnd, XY{scrollX + indent, (SizeBeforeTransform().h - lineHeight) / 2});
}

void TextLine::ResetMark(unsigned char redraw) {
  if (!mark) return;
  mark->StartSetMark();
  SetMark();
  mark->EndSetMark();
  if (redraw) Erase(nullptr, true, nullptr, nullptr);
}

// Leaves markAnchor and markEnd untouched. DelMark and KeyDirect_Handler rely on this and read
// them after the mark is gone.
void TextLine::ClearMark(unsigned char redraw) {
  if (!mark || !mark->IsMarkExist()) return;
  mark->ClearMark();
  if (redraw) Erase(nullptr, true, nullptr, nullptr);
}

// An empty range leaves the present selection as it is. The cursor goes to the higher end,
// whichever way round the arguments are.
void TextLine::SetMark(int from, int to) {
  if (from == to) return;
  markAnchor = from;
  markEnd = to;
  cursor = std::max(from, to);
  UpdateCursorPos(1);
  ResetMark(1);
}

// Each string only chooses an end of the text: empty or null means the start, anything else the
// end. An empty first and a filled second string select everything; two alike select nothing new.
void TextLine::SetMark(const char* a, const char* b) {
  const int length = int(Content().size());
  SetMark(a && a[0] ? length : 0, b && b[0] ? length : 0);
}

// Out-of-range ends are pulled in: -2 to 99 on 7 characters becomes 0 to 7, and a negative end
// means the end of the text. Unlike SetMark, this leaves the cursor alone.
void TextLine::MarkText(int from, int to, unsigned char update) {
  const int length = int(Content().size());
  if (from < 0) from = 0;
  if (to < 0 || to > length) to = length;
  if (from >= to) return;
  markAnchor = from;
  markEnd = to;
  ResetMark(update);
}

// Works for a selection made in either direction and counts both edges: with anchor 6 and end 2,
// positions 2 to 6 are inside.
bool TextLine::IfHitInMark(int index) {
  return index >= std::min(markAnchor, markEnd) && index <= std::max(markAnchor, markEnd);
}

void TextLine::SelectAll() {
  markAnchor = 0;
  markEnd = int(Content().size());
  cursor = 0;
  UpdateCursorPos(1);
  ResetMark(1);
}

// Deletes by way of a selection of the whole text, because DelMark does nothing without one; in
// this way the clearing can be undone like other deletions.
void TextLine::ClearAll() {
  markAnchor = 0;
  markEnd = int(Content().size());
  ResetMark(0);
  DelMark(NewStepGroup());
  cursor = 0;
  UpdateTextLine(1);
  if (HasConnectionRecord()) Connected(kTextLineKeyChanged);
}

// ---- Clipboard ----------------------------------------------------------------------------

void TextLine::MarkCopy() {
  if (KeepsSecrets() || !HasSelection() || !line) return;
  // The ends are limited to the line because substr throws when its start lies beyond the text.
  const int low = std::clamp(std::min(markAnchor, markEnd), 0, line->Length());
  const int high = std::clamp(std::max(markAnchor, markEnd), 0, line->Length());
  if (low == high) return;
  // The input keeps its own copy, which MarkPaste uses when the system clipboard has no text and
  // MarkMove uses to carry the text.
  clipText = line->Text().substr(size_t(low), size_t(high - low));
  CopyToSYSClipboard();
}

void TextLine::CopyToSYSClipboard() {
  if (KeepsSecrets() || clipText.empty()) return;
  PutTextToSystemClipboard(clipText.c_str());
}

// The copy has to come first, since the deletion removes the text. MarkMove passes 0 for update,
// so that nothing is redrawn between its cut and its paste.
void TextLine::MarkCut(unsigned char update, VUndoContainer* group) {
  if (KeepsSecrets()) return;
  MarkCopy();
  DelMark(group);
  if (update) UpdateTextLine(1);
}

void TextLine::MarkPaste(unsigned char /*unused*/, VUndoContainer* group) {
  if (style & (kTextLineReadOnly | kTextLineDisplayOnly)) return;
  // The clipboard goes first; the input's own copy is used only if the clipboard holds no text.
  if (PasteFromSYSClipboard(group)) return;
  if (!clipText.empty()) TextPaste(clipText.c_str(), group);
}

bool TextLine::ClipboardHasText() { return !ClipboardText().empty(); }

// True means that the clipboard had text, which stops MarkPaste from falling back to clipText.
bool TextLine::PasteFromSYSClipboard(VUndoContainer* group) {
  const std::string pasted = ClipboardText();
  if (pasted.empty()) return false;
  TextPaste(pasted.c_str(), group);
  return true;
}

void TextLine::TextPaste(const char* pasted, VUndoContainer* group) {
  if (!line) return;
  std::string first = GetLineInText(pasted);
  if (first.empty()) return;
  // Pasted text skips InCase, so the case styles are applied here. Only the letters a to z and A
  // to Z change, and uppercase wins if both styles are set.
  for (char& c : first) {
    if ((style & kTextLineUppercase) && c >= 'a' && c <= 'z')
      c = char(c - 'a' + 'A');
    else if ((style & kTextLineLowercase) && c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  }
  auto* record = new TextLineEditAction(this);
  line->InsertText(cursor, first.c_str(), record);
  FollowLine();
  // The cursor goes behind the pasted text: from 3, four bytes take it to 7, or to 5 if the line
  // ends there.
  cursor = std::min(cursor + int(first.size()), line->Length());
  AddRecord(*this, record, group);
  UpdateTextLine(1);
}

// The deletion of the old selection and the insertion share one group, so a single undo reverses
// both. The read-only test comes before the group is made, so a refused paste leaves no empty
// step.
void TextLine::PasteAsOneStep() {
  if (style & (kTextLineReadOnly | kTextLineDisplayOnly)) return;
  VUndoContainer* group = NewStepGroup();
  if (HasSelection()) DelMark(group);
  MarkPaste(1, group);
}

void TextLine::CutAsOneStep() {
  // MarkCut and DelMark make these tests too, but by then the group would already be in the undo
  // list.
  if (!HasSelection() || KeepsSecrets()) return;
  MarkCut(1, NewStepGroup());
  ClearMark(1);
}

// The cursor must already stand at the drop position, as WhenLButtonRelease leaves it. The move is
// a cut and a paste in one undo step.
void TextLine::MarkMove(unsigned char /*unused*/) {
  if (KeepsSecrets() || !HasSelection()) return;
  const int low = std::min(markAnchor, markEnd);
  const int high = std::max(markAnchor, markEnd);
  if (cursor >= low && cursor <= high) return;
  // MarkCut overwrites clipText, so the input's earlier copy is kept aside and swapped back at the
  // end.
  std::string setAside;
  setAside.swap(clipText);
  // A drop behind the selection shifts left by the length cut out: moving 2 to 5 with the cursor
  // at 9 gives 6, while a cursor at 1 stays at 1.
  const int target = cursor > high ? cursor - (high - low) : cursor;
  VUndoContainer* group = NewStepGroup();
  MarkCut(0, group);
  // Set only after the cut, because DelMark moves the cursor to the start of the deleted text.
  cursor = target;
  TextPaste(clipText.c_str(), group);
  clipText.swap(setAside);
}

// ---- Change detection ---------------------------------------------------------------------

bool TextLine::ContentChanged() {
  // More than a query: on a numeric input with a range it can put the old text back. LoseKeyboard
  // therefore calls it once and keeps the answer.
  if (!line) return false;
  const std::string& now = line->Text();
  const bool numeric = style & (kTextLineNumberOnly | kTextLineNoSign | kTextLineDecimal);
  // The range counts only when the maximum is above the minimum; equal limits switch the check
  // off.
  if (numeric && rangeMaximum > rangeMinimum) {
    const double value = std::atof(now.c_str());
    // With a range of 1 to 10, "12" is refused and the saved text returns. An emptied input is
    // refused only if it had saved text. atof also reads the 0x form that VerifyKey lets in.
    if ((now.empty() && !savedContent.empty()) || (!now.empty() && (value < rangeMinimum || value > rangeMaximum))) {
      // Cleared before the reset so that undo cannot bring the refused number back, and again
      // after it to drop a step the reset may add.
      ClearUndo();
      // A copy, so that the pointer given to ResetText stays valid even if savedContent changes
      // during the call.
      const std::string saved = savedContent;
      ResetText(saved.c_str(), 1);
      ClearUndo();
      return false;
    }
  }
  // With nothing saved to compare against, any text at all counts as a change.
  if (!hasSavedContent) return !now.empty();
  return now != savedContent;
}

// LoseKeyboard calls this for a changed text, so the script event comes when editing ends and not
// with each key.
void TextLine::WhenTextureChanged() {
  CallHandler("OnTextChanged", nullptr);
  RememberText();
}
