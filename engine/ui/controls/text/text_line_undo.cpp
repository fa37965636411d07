#include "engine/ui/controls/text/text_line_undo.h"

#include <utility>

#include "engine/ui/controls/text/text_line.h"

void TextLineEditAction::Swap(unsigned char redraw) {
  if (!line || !input) return;
  line->SwapText(saved);
  std::swap(savedCursor, input->cursor);
  input->FollowLine();
  if (redraw) input->UpdateTextLine(1);
}

void TextLineUndoGroup::Undo(unsigned char redraw) {
  VUndoContainer::Undo(0);
  if (redraw && input) input->UpdateTextLine(1);
}

void TextLineUndoGroup::Redo(unsigned char redraw) {
  VUndoContainer::Redo(0);
  if (redraw && input) input->UpdateTextLine(1);
}
