// The undo steps of a text input: an edit record, which swaps the line's
// string and the input's cursor with the ones it saved, and a group of
// records that is undone and redone as one step.
#pragma once

#include "engine/core/undo.h"
#include "engine/ui/controls/text/edit_line.h"

class TextLine;

class TextLineEditAction : public EditLineRecord {
 public:
  explicit TextLineEditAction(TextLine* owner) : input(owner) {}
  using VUndoNode::Undo;
  void Undo(unsigned char redraw) override { Swap(redraw); }
  using VUndoNode::Redo;
  void Redo(unsigned char redraw) override { Swap(redraw); }
  void ClearUndo() override { saved.clear(); }
  void ClearRedo() override { saved.clear(); }

  TextLine* input;

 private:
  void Swap(unsigned char redraw);
};

class TextLineUndoGroup : public VUndoContainer {
 public:
  explicit TextLineUndoGroup(TextLine* owner) : input(owner) {}
  using VUndoContainer::Redo;
  using VUndoContainer::Undo;
  void Undo(unsigned char redraw) override;
  void Redo(unsigned char redraw) override;

  TextLine* input;
};
