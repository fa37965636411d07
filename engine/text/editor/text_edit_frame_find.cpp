// Find and replace in the text edit frame: what the find dialogue asks for
// with codes 70 to 72, the search round the document, and the word at the
// selection's anchor.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/text/editor/find_dialogue.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/text_edit_frame.h"
#include "engine/text/editor/text_edit_undo.h"

namespace {

// Replaces, in one pass, the exact matches of `find` in `text`: going down
// those from `from` on that start before `hi`, each search going on after
// the match; going up those before `from` that start at `lo` or after,
// each search going on before the match. What a replacement put in is
// never searched again. The number replaced.
int ReplaceMatches(std::string& text, const std::string& find, const std::string& replace, bool upward, int from,
                   int lo, int hi) {
  const size_t length = find.size();
  std::vector<size_t> starts;
  if (upward) {
    for (size_t before = size_t(std::max(from, 0)); before > 0;) {
      const size_t at = text.rfind(find, before - 1);
      if (at == std::string::npos || at < size_t(std::max(lo, 0))) break;
      starts.push_back(at);
      if (at < length) break;
      before = at - length + 1;
    }
    std::reverse(starts.begin(), starts.end());
  } else {
    for (size_t at = text.find(find, size_t(std::max(from, 0))); at != std::string::npos && at < size_t(std::max(hi, 0));
         at = text.find(find, at + length))
      starts.push_back(at);
  }
  if (starts.empty()) return 0;
  std::string result;
  result.reserve(text.size() + starts.size() * replace.size());
  size_t copied = 0;
  for (size_t at : starts) {
    result.append(text, copied, at - copied).append(replace);
    copied = at + length;
  }
  result.append(text, copied, std::string::npos);
  text.swap(result);
  return int(starts.size());
}

}  // namespace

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
  return MarkLineOrFrameNotify(sender, code, data);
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
  // A read-only text shows the match and keeps it.
  if (!FindNext(request) || (style & kTextEditReadOnly)) return false;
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
  // Where the search began on the start line. Going up, what the first
  // round replaces in front of it moves it along, so that the last round
  // stops where the first began.
  int limit = caretColumn;
  EditGroupUndo* group = nullptr;
  int replaced = 0;
  CodeLine* line = start;
  int from = caretColumn;
  bool lastRound = false;
  for (;;) {
    std::string text = line->Text();
    const int lo = lastRound && upward ? limit : 0;
    const int hi = lastRound && !upward ? limit : int(text.size());
    const int count = ReplaceMatches(text, find, replace, upward, from, lo, hi);
    if (count) {
      if (!group) {
        group = new EditGroupUndo(this);
        Register(group, nullptr);
      }
      group->AddAction(SaveLine(line));
      line->SwapText(text);
      document->PropagateCommentDepth(line);
      replaced += count;
      if (line == start && upward && !lastRound) limit += count * (int(replace.size()) - int(find.size()));
    }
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
