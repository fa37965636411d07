// Find and replace in the text edit frame: what the find dialogue asks for
// with codes 70 to 72, the search round the document, and the word at the
// selection's anchor.
#include <algorithm>
#include <string>

#include "engine/text/editor/find_dialogue.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/text_edit_frame.h"
#include "engine/text/editor/text_edit_undo.h"

int TextEditFrame::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  const bool fromDialogue = sender && sender->IsObjectOf("FindDialog");
  if ((code == kFindNextAction && fromDialogue) || code == kFindReplaceAction || code == kFindReplaceAllAction) {
    // Without a request nothing is looked for.
    if (!data) return 0;
    const auto& request = *static_cast<const FindRequest*>(data);
    if (code == kFindNextAction)
      FindNext(request);
    else if (code == kFindReplaceAction)
      ReplaceNext(request);
    else
      ReplaceAllText(request.findText, request.replaceText, request.upward);
    return 0;
  }
  return Frame::ActionNotify(sender, code, data);
}

bool TextEditFrame::InDocument(CodeLine* line) {
  if (!line || !firstLine) return false;
  CodeLine* at = firstLine;
  do {
    if (at == line) return true;
    at = at->NextLine();
  } while (at != firstLine);
  return false;
}

bool TextEditFrame::FindTextInLines(const std::string& text, bool upward, bool matchCase, bool wholeWord,
                                    CodeLine*& line, int& column) {
  CodeLine* const start = line;
  CodeLine* at = line;
  int from = column;
  for (;;) {
    const int found = at->SearchString(text.c_str(), from, upward, matchCase, wholeWord);
    if (found >= 0) {
      line = at;
      column = found;
      return true;
    }
    at = upward ? at->PreviousLine() : at->NextLine();
    if (at == start) return false;
    from = upward ? at->Length() : 0;
  }
}

void TextEditFrame::ShowFoundLine(CodeLine* line) {
  caretLine = line;
  const float h = line->UpdateLineSize().h;
  const float r = float(IndexOf(line) - 1) * h;
  const float view = ClientSize().h;
  if (r < start_xy.y || r > start_xy.y + view - h) ResetStartXY(start_xy.x, std::max(0.0f, r - view / 2), false, true);
}

bool TextEditFrame::FindNext(const FindRequest& request) {
  if (request.findText.empty() || !caretLine || !document) return false;
  // Upward, the search starts before the match now selected.
  if (HasSelection() && request.upward && InDocument(selection.anchorLine))
    MoveCaretTo(selection.anchorLine, selection.anchorColumn);
  CodeLine* line = caretLine;
  int column = caretColumn;
  if (!FindTextInLines(request.findText, request.upward, request.matchCase, request.wholeWord, line, column))
    return false;
  ShowFoundLine(line);
  const int end = column + int(request.findText.size());
  selection = TextSelection{line, column, line, end, 1};
  ApplySelectionToLines(1);
  MoveCaretTo(line, end);
  NotifySelection();
  if (!(style & kTextEditKeepKeyboard))
    if (NamedDrawingObject* holder = GetViewHolder()) holder->ChildRequestGrab(this, 0);
  return true;
}

bool TextEditFrame::ReplaceNext(const FindRequest& request) {
  if ((style & kTextEditReadOnly) || !FindNext(request)) return false;
  auto* group = new EditGroupUndo(this);
  Register(group, nullptr);
  DeleteSelection(group);
  if (!request.replaceText.empty()) {
    LineTextUndo* record = SaveLine(caretLine);
    caretLine->InsertText(caretColumn, request.replaceText.c_str());
    caretColumn += int(request.replaceText.size());
    group->AddAction(record);
  }
  document->PropagateCommentDepth(caretLine);
  Refresh(1);
  PlaceCaret(1);
  return true;
}

int TextEditFrame::ReplaceAllText(const std::string& find, const std::string& replace, bool upward) {
  if (find.empty() || !caretLine || !document || (style & kTextEditReadOnly)) return 0;
  CodeLine* const start = caretLine;
  // The starting place on the start line; replacements in front of it
  // move it along, so that the last round stops where the first began.
  int limit = caretColumn;
  const int grows = int(replace.size()) - int(find.size());
  EditGroupUndo* group = nullptr;
  int replaced = 0;
  CodeLine* line = start;
  int from = caretColumn;
  bool lastRound = false;
  for (;;) {
    bool changed = false;
    for (int at; (at = line->SearchString(find.c_str(), from, upward)) >= 0;) {
      if (lastRound && (upward ? at < limit : at >= limit)) break;
      if (!group) {
        group = new EditGroupUndo(this);
        Register(group, nullptr);
      }
      LineTextUndo* record = SaveLine(line);
      line->DeleteText(at, at + int(find.size()));
      line->InsertText(at, replace.c_str());
      group->AddAction(record);
      changed = true;
      ++replaced;
      if (line == start && (upward ? !lastRound : lastRound)) limit += grows;
      from = !upward && !replace.empty() ? at + int(replace.size()) : at;
    }
    if (changed) document->PropagateCommentDepth(line);
    if (lastRound) break;
    line = upward ? line->PreviousLine() : line->NextLine();
    from = upward ? line->Length() : 0;
    lastRound = line == start;
  }
  if (!replaced) return 0;
  // The caret stays, within its line.
  caretColumn = std::min(caretColumn, caretLine->Length());
  Refresh(1);
  PlaceCaret(1);
  return replaced;
}

std::string TextEditFrame::MarkedText() {
  if (!InDocument(selection.anchorLine)) return {};
  return WordAt(selection.anchorLine, selection.anchorColumn, true);
}
