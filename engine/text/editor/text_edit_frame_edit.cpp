// The editing commands of the text edit frame: typing, Backspace, Delete,
// Enter with smart indentation and Tab, each recorded so that one Ctrl+Z
// takes back one user action, and the line operations under them.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/draw/font_node.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/te_setting.h"
#include "engine/text/editor/text_edit_frame.h"
#include "engine/text/editor/text_edit_undo.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Counts characters, not widths: a tab and a space make 2. On a line of blanks the count equals
// its length, which is how callers recognise such a line.
int LeadingBlanks(const std::string& text) {
  int count = 0;
  while (count < int(text.size()) && IsBlank(text[size_t(count)])) ++count;
  return count;
}

// `count` characters copied from the start of `from`: a tab stays a tab,
// anything else becomes a space.
std::string IndentFrom(const std::string& from, int count) {
  // Keeping the tabs makes the new text line up with the old at any tab width: five characters of
  // "\tif (" give a tab and four spaces. The result is shorter than `count` when `from` is.
  std::string indent;
  for (int i = 0; i < count && i < int(from.size()); ++i) indent += from[size_t(i)] == '\t' ? '\t' : ' ';
  return indent;
}

// The cast matters because isalnum is undefined for negative values, which bytes above 127 have
// where char is signed.
bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether the whole word stands at `at`: neither the character before nor
// the one after it continues it.
bool IsWholeWordAt(const std::string& text, int at, std::string_view word) {
  // `at` may equal the length, where nothing matches, but must not exceed it, as compare would
  // throw. "end" is found in "end;" but not in "ends" or "bend".
  if (at < 0 || text.compare(size_t(at), word.size(), word) != 0) return false;
  const size_t after = size_t(at) + word.size();
  return (at == 0 || !IsWordCharacter(text[size_t(at) - 1])) && (after >= text.size() || !IsWordCharacter(text[after]));
}

int CountWholeWords(const std::string& text, std::string_view word) {
  int count = 0;
  for (int i = 0; i < int(text.size()); ++i) count += IsWholeWordAt(text, i, word) ? 1 : 0;
  return count;
}

}  // namespace

// ---- Line operations -------------------------------------------------------

void TextEditFrame::LinesCameOrWent() {
  // Call this whenever lines are added or removed: LineTop then adds up afresh and the next
  // MoveCaretTo works out the caret's index again.
  toppedLine_ = nullptr;
  indexStale_ = true;
}

void TextEditFrame::InsertLineAfter(CodeLine* line, CodeLine* added) {
  // Appending at the following line places the new one just before it, which is right after
  // `line`. After the last line, the following one is firstLine and the new line closes the ring.
  line->NextLine()->Append(added);
  ++lineCount;
  LinesCameOrWent();
}

void TextEditFrame::RemoveLine(CodeLine* line) {
  // The loops over the ring end where they meet firstLine again, so it has to stay. The line is
  // unlinked, not freed here; the records of JoinWithNext and DeleteRecordedLine still point at
  // it.
  if (line == firstLine) return;
  LinesCameOrWent();
  // Done while the line is still linked and knows its successor.
  if (line == topLine) topLine = line->NextLine();
  line->Remove();
  --lineCount;
}

// With "ab" and "cd" the first line becomes "abcd", and column 2 puts the caret between b and c.
// The text is copied over before the second line leaves the ring.
void TextEditFrame::RejoinLines(CodeLine* line, CodeLine* second, int column) {
  line->InsertText(line->Length(), second->Text().c_str());
  RemoveLine(second);
  MoveCaretTo(line, column);
  if (document) document->PropagateCommentDepth(line);
}

void TextEditFrame::ResplitLine(CodeLine* line, CodeLine* second, int column) {
  column = std::clamp(column, 0, line->Length());
  // The tail is read straight from the line's own text, so it must be copied before DeleteText
  // cuts it. "abcd" at column 2 leaves "ab" and "cd".
  second->SetText(line->Text().c_str() + column);
  line->DeleteText(column, line->Length());
  InsertLineAfter(line, second);
  MoveCaretTo(second, 0);
  if (document) document->PropagateCommentDepth(line);
}

// Clamps the column to the line, and asks IndexOf only when the line differs or lines came or
// went. A null line leaves the caret where it is.
void TextEditFrame::MoveCaretTo(CodeLine* line, int column) {
  if (!line) return;
  caretColumn = std::clamp(column, 0, line->Length());
  if (line != caretLine || indexStale_) {
    caretLine = line;
    caretLineIndex = IndexOf(line);
    indexStale_ = false;
  }
  PlaceCaret(1);
}

// Hands the record over: to the group if there is one, else to the undo list as a step of its own.
// A group is registered with a null group first and then gathers the records of one user action.
void TextEditFrame::Register(VUndoNode* record, EditGroupUndo* group) {
  if (group)
    group->AddAction(record);
  else if (undo)
    undo->RegisterUndoAction(record, 1);
  else
    RingNode::Free(record);
}

// Copies the whole text, so it must be called before the edit. The saved column is the caret's
// only when the caret is on this line, otherwise 0.
LineTextUndo* TextEditFrame::SaveLine(CodeLine* line) {
  auto* record = new LineTextUndo(this);
  record->line = line;
  record->saved = line->Text();
  record->savedColumn = caretLine == line ? caretColumn : 0;
  return record;
}

bool TextEditFrame::SmartIndentEnabled() {
  TESetting* settings = Settings();
  return settings && (settings->option & kTESmartIndent);
}

// ---- Commands --------------------------------------------------------------

bool TextEditFrame::TypeText(const char* typed) {
  if (!typed || !typed[0] || !caretLine || (style & kTextEditReadOnly)) return false;
  EditGroupUndo* group = nullptr;
  if (HasSelection()) {
    // Deleting the selection and typing share one group, so that one undo takes back both.
    group = new EditGroupUndo(this);
    Register(group, nullptr);
    DeleteSelection(group);
  }
  // Saved only now, as DeleteSelection may have moved the caret to another line. Size and string
  // state are also taken before the edit, to be compared with those after it.
  LineTextUndo* record = SaveLine(caretLine);
  const int p = caretColumn;
  const WH before = caretLine->UpdateLineSize();
  const uint8_t stringOpen = caretLine->inString;
  caretLine->InsertText(p, typed);
  caretColumn += int(std::strlen(typed));
  // The record already holds the whole line as it was, so the undo of the typing also takes back
  // the alignment.
  if (SmartIndentEnabled()) AlignClosingBracket(p);
  const bool below = EditedLineChangesBelow(stringOpen);
  Register(record, group);
  // Deleting a selection may have removed lines, which repainting a single line would not show.
  if (group)
    Refresh(1);
  else
    RefreshLine(caretLine, before, below);
  PlaceCaret(1);
  return true;
}

// stringOpen is the line's inString from before the edit; a string newly opened and one newly
// closed both count as a change.
bool TextEditFrame::EditedLineChangesBelow(uint8_t stringOpen) {
  const bool depths = document->PropagateCommentDepth(caretLine);
  // A string left open at the line's end colours the lines below it.
  return depths || caretLine->inString != stringOpen;
}

// p is where the typed text begins. If the opener stands at index 4 and "}" is typed after eight
// spaces, the line becomes four characters of indentation and the bracket, with the caret at 5.
// Text before the bracket or a missing opener leaves the line as it is.
void TextEditFrame::AlignClosingBracket(int p) {
  const std::string text = caretLine->Text();
  if ((text[size_t(p)] != '}' && text[size_t(p)] != ')') || LeadingBlanks(text) < p) return;
  CodeLine* partner = caretLine;
  const int opener = MatchingOpener(partner, p);
  if (opener < 0) return;
  caretLine->SetText((IndentFrom(partner->Text(), opener) + text.substr(size_t(p))).c_str());
  caretColumn = opener + 1;
}

// True tells Backspace and DeleteForward that the key is used up; false lets them delete a single
// character.
bool TextEditFrame::DeleteSelectionStep() {
  if (!HasSelection()) return false;
  auto* group = new EditGroupUndo(this);
  Register(group, nullptr);
  DeleteSelection(group);
  Refresh(1);
  return true;
}

void TextEditFrame::Backspace() {
  // Read-only is tested first, so that the selection is not deleted there.
  if (!caretLine || (style & kTextEditReadOnly) || DeleteSelectionStep()) return;
  if (caretColumn > 0) {
    int previous = caretColumn;
    FontNode* font = caretLine->GetStringFont(0);
    // The font steps back over a whole character, which may take several bytes; if it cannot or
    // does not move, one byte goes.
    if (!font || !font->PreviousChar(caretLine->Text().c_str(), previous) || previous >= caretColumn)
      previous = caretColumn - 1;
    LineTextUndo* record = SaveLine(caretLine);
    // The record keeps where the change starts: undone, the caret stands
    // before the restored character.
    record->savedColumn = previous;
    const WH before = caretLine->UpdateLineSize();
    const uint8_t stringOpen = caretLine->inString;
    caretLine->DeleteText(previous, caretColumn);
    Register(record, nullptr);
    const bool below = EditedLineChangesBelow(stringOpen);
    MoveCaretTo(caretLine, previous);
    RefreshLine(caretLine, before, below);
    return;
  } else if (caretLine != firstLine) {
    // At the start of a line its text joins the line before, and the caret lands at the seam. At
    // the start of the first line there is nothing to delete.
    JoinWithNext(caretLine->PreviousLine(), caretLine);
  } else {
    return;
  }
  Refresh(1);
}

void TextEditFrame::DeleteForward() {
  if (!caretLine || (style & kTextEditReadOnly) || DeleteSelectionStep()) return;
  if (caretColumn < caretLine->Length()) {
    int next = caretColumn;
    FontNode* font = caretLine->GetStringFont(0);
    // As in Backspace, one byte is the fallback when the font gives no step forward.
    if (!font || !font->NextChar(caretLine->Text().c_str(), next) || next <= caretColumn) next = caretColumn + 1;
    LineTextUndo* record = SaveLine(caretLine);
    const WH before = caretLine->UpdateLineSize();
    const uint8_t stringOpen = caretLine->inString;
    caretLine->DeleteText(caretColumn, next);
    Register(record, nullptr);
    const bool below = EditedLineChangesBelow(stringOpen);
    PlaceCaret(1);
    RefreshLine(caretLine, before, below);
    // The line after the last one is firstLine, so at the end of the text nothing is joined.
    return;
  } else if (caretLine->NextLine() != firstLine) {
    JoinWithNext(caretLine, caretLine->NextLine());
  } else {
    return;
  }
  Refresh(1);
}

void TextEditFrame::JoinWithNext(CodeLine* line, CodeLine* next, EditGroupUndo* group) {
  auto* record = new JoinLinesUndo(this);
  record->line = line;
  record->removed = next;
  // The length before the join marks the seam, the column at which the line can be split again.
  record->column = line->Length();
  // Must come before RejoinLines, since RemoveLine would otherwise move topLine on to the line
  // after `next`.
  if (next == topLine) topLine = line;
  RejoinLines(line, next, record->column);
  Register(record, group);
}

void TextEditFrame::NewLine() {
  if (!caretLine || (style & (kTextEditReadOnly | kTextEditSingleLine))) return;
  EditGroupUndo* group = nullptr;
  // The group starts null and is made by SplitLineAtCaret only if the new line is indented.
  SplitLineAtCaret(new SplitLineUndo(this), group);
  Refresh(1);
}

CodeLine* TextEditFrame::MakeLine(const std::string& text) {
  auto* made = new CodeLine(document);
  made->owner = document;
  // Takes the document's font rather than the frame's members, because SetFontSize changes only
  // the document's. The line is not yet in the ring.
  made->SetFont(document->font_name, document->font_size, document->font_style, document->font_weight,
                document->char_set);
  made->SetText(text.c_str());
  return made;
}

CodeLine* TextEditFrame::InsertRecordedLine(CodeLine* line, const std::string& text, EditGroupUndo* group) {
  CodeLine* added = MakeLine(text);
  InsertLineAfter(line, added);
  auto* record = new InsertLineUndo(this);
  record->line = added;
  record->neighbour = line;
  Register(record, group);
  return added;
}

void TextEditFrame::InsertText(const char* text, EditGroupUndo* group) {
  // Splits the text at its line feeds: "a\r\nb" gives "a" and "b", and "a\n" gives "a" and an
  // empty piece. The first piece goes into the caret line and the others become lines below it.
  if (!text || !text[0] || !caretLine) return;
  std::vector<std::string> pieces;
  for (const char* piece = text;;) {
    const char* feed = std::strchr(piece, '\n');
    const char* end = feed ? feed : piece + std::strlen(piece);
    // A return is dropped only when a feed follows it directly; one at the very end of the text
    // stays.
    pieces.emplace_back(piece, size_t(end - piece - (feed && end > piece && end[-1] == '\r' ? 1 : 0)));
    if (!feed) break;
    piece = feed + 1;
  }
  CodeLine* started = caretLine;
  if (!pieces.front().empty()) {
    LineTextUndo* record = SaveLine(caretLine);
    caretLine->InsertText(caretColumn, pieces.front().c_str());
    caretColumn += int(pieces.front().size());
    Register(record, group);
  }
  if (pieces.size() > 1) {
    const bool endsWithFeed = pieces.back().empty();
    if (endsWithFeed) pieces.pop_back();
    bool split = false;
    // What follows the caret moves to a line of its own, so that the other pieces fit in between.
    // Inserting "1\n2\n3" between x and y gives "x1", "2" and "3y".
    if (caretColumn < caretLine->Length()) {
      auto* record = new SplitLineUndo(this);
      record->line = caretLine;
      record->added = MakeLine(caretLine->Text().substr(size_t(caretColumn)));
      record->column = caretColumn;
      caretLine->DeleteText(caretColumn, caretLine->Length());
      InsertLineAfter(caretLine, record->added);
      Register(record, group);
      split = true;
    }
    for (size_t i = 1; i < pieces.size(); ++i) {
      const bool last = i + 1 == pieces.size();
      if (last && !endsWithFeed && split) {
        // The last piece goes in front of the split-off tail, and the caret ends between the two.
        CodeLine* rest = caretLine->NextLine();
        LineTextUndo* record = SaveLine(rest);
        rest->InsertText(0, pieces[i].c_str());
        Register(record, group);
        MoveCaretTo(rest, int(pieces[i].size()));
      } else {
        CodeLine* added = InsertRecordedLine(caretLine, pieces[i], group);
        MoveCaretTo(added, added->Length());
      }
    }
    // A final line feed ends the pasted text's last line: the caret goes
    // to the start of the line after it, made when there was none.
    if (endsWithFeed) MoveCaretTo(split ? caretLine->NextLine() : InsertRecordedLine(caretLine, "", group), 0);
  }
  // The first piece only changed caretColumn, so a text of one line still needs its caret placed.
  MoveCaretTo(caretLine, caretColumn);
  // Starts from the first line touched, as the lines inserted below it depend on its depth.
  document->PropagateCommentDepth(started);
  Refresh(1);
}

void TextEditFrame::Paste() {
  if (!caretLine || (style & kTextEditReadOnly)) return;
  // Without text on the system clipboard, what this editor copied last.
  std::string pasted = ClipboardText();
  if (pasted.empty()) pasted = copied_;
  // Leaves before a group is made, so no empty undo step arises; an empty clipboard text over a
  // selection still deletes the selection.
  if (pasted.empty() && !HasSelection()) return;
  auto* group = new EditGroupUndo(this);
  Register(group, nullptr);
  DeleteSelection(group);
  InsertText(pasted.c_str(), group);
  Refresh(1);
}

void TextEditFrame::InsertTab(bool unindent) {
  if (!HasSelection()) {
    TypeText("\t");
    return;
  }
  CodeLine *a, *b;
  int ca, cb;
  OrderedEnds(a, ca, b, cb);
  // A selection that ends at the start of a line leaves that line alone.
  const bool leftOut = a != b && cb == 0;
  CodeLine* last = leftOut ? b->PreviousLine() : b;
  TESetting* settings = Settings();
  const int span = settings ? settings->tabspan : 4;
  auto* group = new EditGroupUndo(this);
  Register(group, nullptr);
  for (CodeLine* line = a;; line = line->NextLine()) {
    const std::string& text = line->Text();
    int removed = 0;
    if (unindent) {
      // One level is a single tab or up to `span` spaces: with a span of 4, six leading spaces
      // lose four and two lose both.
      if (!text.empty() && text[0] == '\t')
        removed = 1;
      else
        while (removed < span && removed < int(text.size()) && text[size_t(removed)] == ' ') ++removed;
    }
    // A line with nothing to take away gets no record.
    if (!unindent || removed > 0) {
      LineTextUndo* record = SaveLine(line);
      if (unindent)
        line->DeleteText(0, removed);
      else
        line->InsertText(0, "\t");
      Register(record, group);
      document->PropagateCommentDepth(line);
    }
    if (line == last) break;
  }
  selection.state = 3;
  selection.anchorColumn = 0;
  selection.endColumn = leftOut && selection.endLine == b ? 0 : selection.endLine->Length();
  MoveCaretTo(selection.endLine, selection.endColumn);
  Refresh(1);
  ApplySelectionToLines(1);
  NotifySelection();
}

void TextEditFrame::DeleteRecordedLine(CodeLine* line, EditGroupUndo* group) {
  auto* record = new DeleteLineUndo(this);
  record->line = line;
  // Read before RemoveLine, while the links still tell which line came before.
  record->neighbour = line->PreviousLine();
  RemoveLine(line);
  Register(record, group);
}

bool TextEditFrame::DeleteSelection(EditGroupUndo* group) {
  ClearSelection(1);
  if (!HasSelection() || !document) return false;
  CodeLine *a, *b;
  int ca, cb;
  OrderedEnds(a, ca, b, cb);
  selection.state = 0;
  // Keeps both columns within their lines before they are used to cut.
  ca = std::min(ca, a->Length());
  cb = std::min(cb, b->Length());
  if (a == b) {
    if (cb > ca) {
      LineTextUndo* record = SaveLine(a);
      a->DeleteText(ca, cb);
      Register(record, group);
    }
  } else {
    // Cuts the tail of the first line, removes the lines between, cuts the head of the last and
    // joins the two. "abc", "mid", "xyz", selected from column 1 to column 2 of the last, become
    // "az". Each step is recorded after the change it builds on.
    if (ca < a->Length()) {
      LineTextUndo* record = SaveLine(a);
      a->DeleteText(ca, a->Length());
      Register(record, group);
    }
    while (a->NextLine() != b) DeleteRecordedLine(a->NextLine(), group);
    if (cb > 0) {
      LineTextUndo* record = SaveLine(b);
      b->DeleteText(0, cb);
      Register(record, group);
    }
    JoinWithNext(a, b, group);
  }
  MoveCaretTo(a, ca);
  document->PropagateCommentDepth(a);
  return true;
}

int TextEditFrame::FindMatchingText(const std::string& own, const std::string& partner, CodeLine*& line,
                                    int column, bool backward) {
  // Starts at 1 for the text whose partner is sought. Backward from the last bracket of "f(a(b))",
  // the one at 5 raises it to 2, the one at 3 lowers it to 1 and the one at 1 to 0, so the answer
  // is 1.
  int depth = 1;
  const auto meets = [&](const std::string& text, int i) {
    if (text.compare(size_t(i), own.size(), own) == 0) ++depth;
    else if (text.compare(size_t(i), partner.size(), partner) == 0 && --depth == 0) return true;
    return false;
  };
  for (CodeLine* at = line;;) {
    const std::string& text = at->Text();
    if (backward) {
      // On the starting line only what begins before the column is looked at; the lines above are
      // read from their ends.
      for (int i = std::min(at == line ? column : int(text.size()), int(text.size())) - 1; i >= 0; --i)
        if (meets(text, i)) {
          line = at;
          return i;
        }
      if (at == firstLine) return -1;
      at = at->PreviousLine();
    } else {
      // Forward includes the column itself, so a caller standing on its own text must pass the
      // place behind it, or that text counts twice.
      for (int i = at == line ? column : 0; i < int(text.size()); ++i)
        if (meets(text, i)) {
          line = at;
          return i;
        }
      if (at->NextLine() == firstLine) return -1;
      at = at->NextLine();
    }
  }
}

// The character at the column must be "}" or ")"; whatever is not "}" is paired with "(".
int TextEditFrame::MatchingOpener(CodeLine*& line, int column) {
  const std::string closing(1, line->Text()[size_t(column)]);
  return FindMatchingText(closing, closing == "}" ? "{" : "(", line, column, true);
}

void TextEditFrame::SplitLineAtCaret(SplitLineUndo* record, EditGroupUndo*& group) {
  CodeLine* line = caretLine;
  const int p = std::min(caretColumn, line->Length());
  CodeLine* added = MakeLine("");
  // Copied before the line is cut further down.
  const std::string rest = line->Text().substr(size_t(p));
  int indent = 0, extra = 0;
  CodeLine* indentLine = line;
  if (SmartIndentEnabled()) {
    CodeLine* partner = line;
    const char at = p < line->Length() ? line->Text()[size_t(p)] : 0;
    int opener = -1;
    // When the rest begins with a closing bracket or "end", the new line takes the column of its
    // opener instead of the indentation above.
    if (at == '}' || at == ')')
      opener = MatchingOpener(partner, p);
    else if (IsWholeWordAt(line->Text(), p, "end"))
      opener = FindMatchingText("end", "begin", partner, p, true);
    if (opener >= 0) {
      indent = opener;
      indentLine = partner;
    } else {
      // Goes up over blank lines to one with text; if even the first line is blank, the
      // indentation is 0.
      while (LeadingBlanks(indentLine->Text()) == indentLine->Length() && indentLine != firstLine)
        indentLine = indentLine->PreviousLine();
      const std::string& text = indentLine->Text();
      indent = LeadingBlanks(text) == int(text.size()) ? 0 : LeadingBlanks(text);
      if (indent < int(text.size()) && text[size_t(indent)] == '{') {
        const std::string after = text.substr(size_t(indent) + 1);
        // The leading bracket counts 1, and those after it add or take away: "{" gives 1 and "{ }"
        // gives 0. Below, 5 is the length of "begin".
        extra = 1 + int(std::count(after.begin(), after.end(), '{')) - int(std::count(after.begin(), after.end(), '}'));
      } else if (IsWholeWordAt(text, indent, "begin")) {
        const std::string after = text.substr(size_t(indent) + 5);
        extra = 1 + CountWholeWords(after, "begin") - CountWholeWords(after, "end");
      }
      // However many blocks are opened, the new line goes in by one level at most; a negative
      // result adds nothing.
      extra = std::min(extra, 1);
    }
  }
  // Tabs that begin the rest stand for units of the indentation.
  int leadingTabs = 0;
  // Each tab already there replaces one unit, first of the indentation and then of the extra
  // level. With an indentation of 2 and a rest of "\tx", one character is added and the tab is the
  // second.
  while (leadingTabs < int(rest.size()) && rest[size_t(leadingTabs)] == '\t' && indent + std::max(extra, 0) > 0) {
    if (indent > 0)
      --indent;
    else
      --extra;
    ++leadingTabs;
  }
  std::string indentation = IndentFrom(indentLine->Text(), indent);
  if (extra == 1) indentation += '\t';
  added->SetText((indentation + rest).c_str());
  line->DeleteText(p, line->Length());
  record->line = line;
  record->added = added;
  record->column = p;
  // The second record keeps the rest without its indentation, so that undoing does not carry the
  // added blanks back into the first line. Both records share a group to make one step.
  if (!indentation.empty()) {
    if (!group) {
      group = new EditGroupUndo(this);
      Register(group, nullptr);
    }
    auto* indented = new LineTextUndo(this);
    indented->line = added;
    indented->saved = rest;
    group->AddAction(record);
    group->AddAction(indented);
  } else {
    Register(record, group);
  }
  InsertLineAfter(line, added);
  // The new line starts at the depth with which the cut line now ends; the lines below follow from
  // there.
  added->CommentDepthAfter(line->CommentDepthAfter(line->startDepth));
  document->PropagateCommentDepth(line);
  // The caret stands after the added indentation, before tabs that were already in the rest.
  MoveCaretTo(added, int(indentation.size()));
}
