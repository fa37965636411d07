#include "engine/text/editor/text_edit_undo.h"

#include "engine/text/editor/multiline_text.h"
#include "engine/text/editor/text_edit_frame.h"

void LineTextUndo::Exchange(unsigned char redraw) {
  if (!line) return;
  line->SwapText(saved);
  const int column = frame->caretLine == line ? frame->caretColumn : savedColumn;
  frame->MoveCaretTo(line, savedColumn);
  savedColumn = column;
  if (frame->document) frame->document->PropagateCommentDepth(line);
  if (redraw) frame->Refresh(1);
}

void SplitLineUndo::Undo(unsigned char redraw) {
  frame->RejoinLines(line, added, column);
  if (redraw) frame->Refresh(1);
}

void SplitLineUndo::Redo(unsigned char redraw) {
  frame->ResplitLine(line, added, column);
  if (redraw) frame->Refresh(1);
}

void SplitLineUndo::ClearRedo() {
  RingNode::Free(added);
  added = nullptr;
}

void JoinLinesUndo::Undo(unsigned char redraw) {
  frame->ResplitLine(line, removed, column);
  if (redraw) frame->Refresh(1);
}

void JoinLinesUndo::Redo(unsigned char redraw) {
  frame->RejoinLines(line, removed, column);
  if (redraw) frame->Refresh(1);
}

void JoinLinesUndo::ClearUndo() {
  RingNode::Free(removed);
  removed = nullptr;
}

void InsertLineUndo::Undo(unsigned char redraw) {
  frame->RemoveLine(line);
  frame->MoveCaretTo(neighbour, 0);
  if (redraw) frame->Refresh(1);
}

void InsertLineUndo::Redo(unsigned char redraw) {
  frame->InsertLineAfter(neighbour, line);
  frame->MoveCaretTo(neighbour, 0);
  if (redraw) frame->Refresh(1);
}

void InsertLineUndo::ClearRedo() {
  RingNode::Free(line);
  line = nullptr;
}

void DeleteLineUndo::Undo(unsigned char redraw) {
  frame->InsertLineAfter(neighbour, line);
  frame->MoveCaretTo(neighbour, 0);
  if (redraw) frame->Refresh(1);
}

void DeleteLineUndo::Redo(unsigned char redraw) {
  frame->RemoveLine(line);
  frame->MoveCaretTo(neighbour, 0);
  if (redraw) frame->Refresh(1);
}

void DeleteLineUndo::ClearUndo() {
  RingNode::Free(line);
  line = nullptr;
}

void EditGroupUndo::Undo(unsigned char redraw) {
  VUndoContainer::Undo(0);
  if (redraw) frame->Refresh(1);
}

void EditGroupUndo::Redo(unsigned char redraw) {
  VUndoContainer::Redo(0);
  if (redraw) frame->Refresh(1);
}
