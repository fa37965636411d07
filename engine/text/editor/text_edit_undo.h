// The undo records of the text editor: a line's text before a change, a
// line split in two, two lines joined, and a group of records that one
// user action made. A record keeps a line that is out of the document for
// as long as its stack may bring it back.
#pragma once

#include <string>

#include "engine/core/undo.h"

class CodeLine;
class TextEditFrame;

class TextEditRecord : public VUndoNode {
 public:
  explicit TextEditRecord(TextEditFrame* owner) : frame(owner) {}

  TextEditFrame* frame;
};

// Undo and redo both exchange the line's text with the saved one.
class LineTextUndo : public TextEditRecord {
 public:
  using TextEditRecord::TextEditRecord;
  int Category() override { return 4097; }
  using VUndoNode::Undo;
  void Undo(unsigned char redraw) override { Exchange(redraw); }
  using VUndoNode::Redo;
  void Redo(unsigned char redraw) override { Exchange(redraw); }

  CodeLine* line = nullptr;
  std::string saved;
  int savedColumn = 0;

 private:
  void Exchange(unsigned char redraw);
};

// Undoing joins the two halves again; redoing splits them once more.
class SplitLineUndo : public TextEditRecord {
 public:
  using TextEditRecord::TextEditRecord;
  int Category() override { return 4098; }
  using VUndoNode::Undo;
  void Undo(unsigned char redraw) override;
  using VUndoNode::Redo;
  void Redo(unsigned char redraw) override;
  // The second half is out of the document while the record is undone.
  void ClearRedo() override;

  CodeLine* line = nullptr;
  CodeLine* added = nullptr;
  int column = 0;
};

// Undoing splits the joined line again; redoing joins it.
class JoinLinesUndo : public TextEditRecord {
 public:
  using TextEditRecord::TextEditRecord;
  int Category() override { return 4099; }
  using VUndoNode::Undo;
  void Undo(unsigned char redraw) override;
  using VUndoNode::Redo;
  void Redo(unsigned char redraw) override;
  // The removed line is out of the document while the record is done.
  void ClearUndo() override;

  CodeLine* line = nullptr;
  CodeLine* removed = nullptr;
  int column = 0;
};

// Undoing takes an inserted line out again; redoing puts it back next to
// its neighbour.
class InsertLineUndo : public TextEditRecord {
 public:
  using TextEditRecord::TextEditRecord;
  int Category() override { return 4100; }
  using VUndoNode::Undo;
  void Undo(unsigned char redraw) override;
  using VUndoNode::Redo;
  void Redo(unsigned char redraw) override;
  // The line is out of the document while the record is undone.
  void ClearRedo() override;

  CodeLine* line = nullptr;
  CodeLine* neighbour = nullptr;
};

// Undoing puts a deleted line back after its neighbour, the line before
// it; redoing takes it out again.
class DeleteLineUndo : public TextEditRecord {
 public:
  using TextEditRecord::TextEditRecord;
  int Category() override { return 4101; }
  using VUndoNode::Undo;
  void Undo(unsigned char redraw) override;
  using VUndoNode::Redo;
  void Redo(unsigned char redraw) override;
  // The line is out of the document while the record is done.
  void ClearUndo() override;

  CodeLine* line = nullptr;
  CodeLine* neighbour = nullptr;
};

// The records of one user action, undone and redone with one refresh.
class EditGroupUndo : public VUndoContainer {
 public:
  explicit EditGroupUndo(TextEditFrame* owner) : frame(owner) {}
  using VUndoContainer::Redo;
  using VUndoContainer::Undo;
  int Category() override { return 4102; }
  void Undo(unsigned char redraw) override;
  void Redo(unsigned char redraw) override;

  TextEditFrame* frame;
};
