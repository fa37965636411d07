// The editing commands of the text edit frame: typing, Backspace, Delete,
// Enter with smart indentation and Tab, each recorded so that one Ctrl+Z
// takes back one user action, and the line operations under them.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/draw/font_node.h"
#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/te_setting.h"
#include "engine/text/editor/text_edit_frame.h"
#include "engine/text/editor/text_edit_undo.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int LeadingBlanks(const std::string& text) {
  int count = 0;
  while (count < int(text.size()) && IsBlank(text[size_t(count)])) ++count;
  return count;
}

// `count` characters copied from the start of `from`: a tab stays a tab,
// anything else becomes a space.
std::string IndentFrom(const std::string& from, int count) {
  std::string indent;
  for (int i = 0; i < count && i < int(from.size()); ++i) indent += from[size_t(i)] == '\t' ? '\t' : ' ';
  return indent;
}

}  // namespace

// ---- Line operations -------------------------------------------------------

void TextEditFrame::InsertLineAfter(CodeLine* line, CodeLine* added) {
  line->NextLine()->Append(added);
  ++lineCount;
}

void TextEditFrame::RemoveLine(CodeLine* line) {
  if (line == firstLine) return;
  if (line == topLine) topLine = line->NextLine();
  line->Remove();
  --lineCount;
}

void TextEditFrame::RejoinLines(CodeLine* line, CodeLine* second, int column) {
  line->InsertText(line->Length(), second->Text().c_str());
  RemoveLine(second);
  MoveCaretTo(line, column);
  if (document) document->PropagateCommentDepth(line);
}

void TextEditFrame::ResplitLine(CodeLine* line, CodeLine* second, int column) {
  column = std::clamp(column, 0, line->Length());
  second->SetText(line->Text().c_str() + column);
  line->DeleteText(column, line->Length());
  InsertLineAfter(line, second);
  MoveCaretTo(second, 0);
  if (document) document->PropagateCommentDepth(line);
}

void TextEditFrame::MoveCaretTo(CodeLine* line, int column) {
  if (!line) return;
  caretLine = line;
  caretColumn = std::clamp(column, 0, line->Length());
  caretLineIndex = 0;
  for (CodeLine* at = firstLine; at && at != line; at = at->NextLine()) {
    ++caretLineIndex;
    if (at->NextLine() == firstLine) break;
  }
  PlaceCaret(1);
}

void TextEditFrame::Register(VUndoNode* record, EditGroupUndo* group) {
  if (group)
    group->AddAction(record);
  else if (undo)
    undo->RegisterUndoAction(record, 1);
  else
    RingNode::Free(record);
}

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
  LineTextUndo* record = SaveLine(caretLine);
  const int p = caretColumn;
  caretLine->InsertText(p, typed);
  caretColumn += int(std::strlen(typed));
  if (SmartIndentEnabled()) AlignClosingBracket(p);
  document->PropagateCommentDepth(caretLine);
  Register(record, nullptr);
  Refresh(1);
  PlaceCaret(1);
  return true;
}

void TextEditFrame::AlignClosingBracket(int p) {
  const std::string text = caretLine->Text();
  if ((text[size_t(p)] != '}' && text[size_t(p)] != ')') || LeadingBlanks(text) < p) return;
  CodeLine* partner = caretLine;
  const int opener = MatchingOpener(partner, p);
  if (opener < 0) return;
  caretLine->SetText((IndentFrom(partner->Text(), opener) + text.substr(size_t(p))).c_str());
  caretColumn = opener + 1;
}

void TextEditFrame::Backspace() {
  if (!caretLine || (style & kTextEditReadOnly)) return;
  if (caretColumn > 0) {
    int previous = caretColumn;
    FontNode* font = caretLine->GetStringFont(0);
    if (!font || !font->PreviousChar(caretLine->Text().c_str(), previous) || previous >= caretColumn)
      previous = caretColumn - 1;
    LineTextUndo* record = SaveLine(caretLine);
    caretLine->DeleteText(previous, caretColumn);
    Register(record, nullptr);
    document->PropagateCommentDepth(caretLine);
    MoveCaretTo(caretLine, previous);
  } else if (caretLine != firstLine) {
    JoinWithNext(caretLine->PreviousLine(), caretLine);
  } else {
    return;
  }
  Refresh(1);
}

void TextEditFrame::DeleteForward() {
  if (!caretLine || (style & kTextEditReadOnly)) return;
  if (caretColumn < caretLine->Length()) {
    int next = caretColumn;
    FontNode* font = caretLine->GetStringFont(0);
    if (!font || !font->NextChar(caretLine->Text().c_str(), next) || next <= caretColumn) next = caretColumn + 1;
    LineTextUndo* record = SaveLine(caretLine);
    caretLine->DeleteText(caretColumn, next);
    Register(record, nullptr);
    document->PropagateCommentDepth(caretLine);
    PlaceCaret(1);
  } else if (caretLine->NextLine() != firstLine) {
    JoinWithNext(caretLine, caretLine->NextLine());
  } else {
    return;
  }
  Refresh(1);
}

void TextEditFrame::JoinWithNext(CodeLine* line, CodeLine* next) {
  auto* record = new JoinLinesUndo(this);
  record->line = line;
  record->removed = next;
  record->column = line->Length();
  if (next == topLine) topLine = line;
  RejoinLines(line, next, record->column);
  Register(record, nullptr);
}

void TextEditFrame::NewLine() {
  if (!caretLine || (style & (kTextEditReadOnly | kTextEditSingleLine))) return;
  EditGroupUndo* group = nullptr;
  SplitLineAtCaret(new SplitLineUndo(this), group);
  Refresh(1);
}

CodeLine* TextEditFrame::MakeLine(const std::string& text) {
  auto* made = new CodeLine(document);
  made->owner = document;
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
  if (!text || !text[0] || !caretLine) return;
  std::vector<std::string> pieces;
  for (const char* piece = text;;) {
    const char* feed = std::strchr(piece, '\n');
    const char* end = feed ? feed : piece + std::strlen(piece);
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
  MoveCaretTo(caretLine, caretColumn);
  document->PropagateCommentDepth(started);
  Refresh(1);
}

void TextEditFrame::Paste() {
  if (!caretLine || (style & kTextEditReadOnly)) return;
  const std::string pasted = TextInputClipboardReader()();
  if (pasted.empty()) return;
  auto* group = new EditGroupUndo(this);
  Register(group, nullptr);
  InsertText(pasted.c_str(), group);
}

void TextEditFrame::InsertTab() {
  TypeText("\t");
}

// The column of the opening partner of the closing bracket at (line,
// column), searching backward without wrapping; -1 when there is none.
int TextEditFrame::MatchingOpener(CodeLine*& line, int column) {
  const char closing = line->Text()[size_t(column)];
  const char opening = closing == '}' ? '{' : '(';
  int depth = 0;
  for (CodeLine* at = line;; at = at->PreviousLine()) {
    const std::string& text = at->Text();
    for (int i = (at == line ? column : int(text.size())) - 1; i >= 0; --i) {
      if (text[size_t(i)] == closing) ++depth;
      if (text[size_t(i)] == opening && depth-- == 0) {
        line = at;
        return i;
      }
    }
    if (at == firstLine) return -1;
  }
}

void TextEditFrame::SplitLineAtCaret(SplitLineUndo* record, EditGroupUndo*& group) {
  CodeLine* line = caretLine;
  const int p = std::min(caretColumn, line->Length());
  CodeLine* added = MakeLine("");
  const std::string rest = line->Text().substr(size_t(p));
  int indent = 0, extra = 0;
  CodeLine* indentLine = line;
  if (SmartIndentEnabled()) {
    CodeLine* partner = line;
    const char at = p < line->Length() ? line->Text()[size_t(p)] : 0;
    const int opener = (at == '}' || at == ')') ? MatchingOpener(partner, p) : -1;
    if (opener >= 0) {
      indent = opener;
      indentLine = partner;
    } else {
      while (LeadingBlanks(indentLine->Text()) == indentLine->Length() && indentLine != firstLine)
        indentLine = indentLine->PreviousLine();
      const std::string& text = indentLine->Text();
      indent = LeadingBlanks(text) == int(text.size()) ? 0 : LeadingBlanks(text);
      if (indent < int(text.size()) && text[size_t(indent)] == '{') {
        const std::string after = text.substr(size_t(indent) + 1);
        extra = 1 + int(std::count(after.begin(), after.end(), '{')) - int(std::count(after.begin(), after.end(), '}'));
        extra = std::min(extra, 1);
      }
    }
  }
  // Tabs that begin the rest stand for units of the indentation.
  int leadingTabs = 0;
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
  added->CommentDepthAfter(line->CommentDepthAfter(line->startDepth));
  document->PropagateCommentDepth(line);
  MoveCaretTo(added, int(indentation.size()));
}
