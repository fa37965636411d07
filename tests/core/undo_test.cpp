// Undo and redo: the stacks, their bound, the saved state and groups of
// actions, with actions that log every call they receive.
#include "engine/core/undo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Writes the calls it receives into the test's log. The two-argument forms log the name and
// position and pass on to the one-argument forms, of which only Redo logs again; one redo
// therefore leaves a pair such as "redo A 1", "redo A", and one undo a single line.
class LoggedAction : public VUndoNode {
 public:
  // The base class is initialised first, so it reads name before the move empties it.
  LoggedAction(std::string name, Log& log) : VUndoNode(name), name_(std::move(name)), log_(log) {}
  using VUndoNode::Redo;
  using VUndoNode::Undo;
  void Undo(unsigned char flag, int position) override {
    log_.push_back("undo " + name_ + " " + std::to_string(position));
    Undo(flag);
  }
  void Undo(unsigned char) override {}
  void Redo(unsigned char flag, int position) override {
    log_.push_back("redo " + name_ + " " + std::to_string(position));
    Redo(flag);
  }
  void Redo(unsigned char) override { log_.push_back("redo " + name_); }
  void ClearUndo() override { log_.push_back("clear-undo " + name_); }
  void ClearRedo() override { log_.push_back("clear-redo " + name_); }

 private:
  std::string name_;
  // Held by reference: the tests declare the log ahead of the stack, so it still exists while the
  // stack is being destroyed.
  Log& log_;
};

// The info texts of a stack from the newest to the oldest.
std::vector<std::string> Texts(VUndoNode* newest) {
  std::vector<std::string> texts;
  if (!newest) return texts;
  RingNode* n = newest;
  // The stack is a ring, so the walk ends when it is back at its start. Testing at the bottom lets
  // a lone node, whose next is itself, be listed once.
  do {
    texts.push_back(static_cast<VUndoNode*>(n)->GetUndoInfoText());
    n = n->next;
  } while (n != newest);
  return texts;
}

TEST(UndoTest, TheBoundKeepsTheNewestAndADiscardedChangeNeedsASave) {
  Log log;
  VUndo undo;
  undo.SetMaxUndos(2);
  for (const char* name : {"A", "B", "C"}) undo.RegisterUndoAction(new LoggedAction(name, log), 1);
  EXPECT_EQ(Texts(undo.NewestUndo()), (std::vector<std::string>{"C", "B"}));
  EXPECT_EQ(undo.Count(), 2);
  EXPECT_EQ(log, (Log{"clear-undo A"}));
  EXPECT_TRUE(undo.NeedSave());
  undo.EndSaved();
  EXPECT_FALSE(undo.NeedSave());
  undo.UndoAction(5, 0);  // more than there are: stops at the empty stack
  EXPECT_TRUE(undo.IsEmpty());
  // C is undone first and B after it, so B is the newest on the redo stack.
  EXPECT_EQ(Texts(undo.NewestRedo()), (std::vector<std::string>{"B", "C"}));
  EXPECT_TRUE(undo.NeedSave());
}

TEST(UndoTest, ADiscardedUnsavedActionKeepsTheDocumentChangedAfterUndoingAll) {
  Log log;
  VUndo undo;
  undo.SetMaxUndos(2);
  for (const char* name : {"A", "B", "C"}) undo.RegisterUndoAction(new LoggedAction(name, log), 1);
  // Only B and C can be taken back. The change made by A stays in the document, so an empty undo
  // stack does not mean an unchanged document here.
  undo.UndoAction(2, 0);
  EXPECT_TRUE(undo.IsEmpty());
  EXPECT_TRUE(undo.NeedSave());
}

TEST(UndoTest, ANewActionAfterUndoFreesTheRedoStack) {
  Log log;
  VUndo undo;
  undo.RegisterUndoAction(new LoggedAction("A", log), 1);
  undo.RegisterUndoAction(new LoggedAction("B", log), 1);
  undo.UndoAction(1, 0);
  undo.RegisterUndoAction(new LoggedAction("C", log), 1);
  EXPECT_EQ(Texts(undo.NewestUndo()), (std::vector<std::string>{"C", "A"}));
  EXPECT_EQ(undo.NewestRedo(), nullptr);
  EXPECT_EQ(undo.Count(), 2);
  // B was on the redo stack when it went: its redo-side data is released.
  EXPECT_EQ(log.back(), "clear-redo B");
}

TEST(UndoTest, UndoAndRedoAcrossTheSaveTellWhetherASaveIsNeeded) {
  Log log;
  VUndo undo;
  undo.RegisterUndoAction(new LoggedAction("A", log), 1);
  undo.RegisterUndoAction(new LoggedAction("B", log), 1);
  undo.EndSaved();
  undo.UndoAction(1, 0);
  EXPECT_TRUE(undo.NeedSave());
  undo.RedoAction(1, 0);
  EXPECT_FALSE(undo.NeedSave());
  EXPECT_EQ(undo.Count(), 2);
  log.clear();
  undo.ClearUndoList();
  EXPECT_EQ(log, (Log{"clear-undo A", "clear-undo B"}));
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_FALSE(undo.NeedSave());
}

TEST(UndoTest, WithoutABoundNothingIsKept) {
  Log log;
  VUndo undo;
  undo.SetMaxUndos(0);
  undo.RegisterUndoAction(new LoggedAction("A", log), 1);
  EXPECT_TRUE(undo.IsEmpty());
  // With no room at all the action is released during registration, so its pointer must not be
  // used after the call.
  EXPECT_EQ(log, (Log{"clear-undo A"}));
}

TEST(UndoTest, AGroupUndoesNewestFirstAndRedoesOldestFirst) {
  Log log;
  VUndo undo;
  auto* group = new VUndoContainer("group");
  for (const char* name : {"A", "B", "C"}) group->AddAction(new LoggedAction(name, log));
  // With more than one member the newest text gets "..., " in front; a single member's text stands
  // alone.
  EXPECT_EQ(group->GetUndoInfoText(), "..., C");
  undo.RegisterUndoAction(group, 1);
  undo.UndoAction(1, 0);
  EXPECT_EQ(group->list, kOnRedoStack);
  undo.RedoAction(1, 0);
  EXPECT_EQ(group->list, kOnUndoStack);
  // The position tells a member's place in the current run, not in the group: the first one called
  // gets 1, the last 2 and the one between them 4. So C gets 1 when undoing and 2 when redoing. A
  // member that is both first and last gets 8.
  EXPECT_EQ(
      log, (Log{"undo C 1", "undo B 4", "undo A 2", "redo A 1", "redo A", "redo B 4", "redo B", "redo C 2", "redo C"}));
  log.clear();
  undo.UndoAction(1, 0);
  // The group lies on the redo stack by now, and clearing the list empties that stack as well.
  undo.ClearUndoList();
  // Each member releases its redo-side data once, the oldest first.
  EXPECT_EQ(log, (Log{"undo C 1", "undo B 4", "undo A 2", "clear-redo A", "clear-redo B", "clear-redo C"}));
}

TEST(UndoTest, AGroupTextComesFromItsNewestMember) {
  Log log;
  VUndoContainer empty("own");
  EXPECT_EQ(empty.GetUndoInfoText(), "own");
  VUndoContainer one;
  one.AddAction(new LoggedAction("only", log));
  EXPECT_EQ(one.GetUndoInfoText(), "only");
  EXPECT_EQ(one.MemberCount(), 1);
  VUndoContainer none;
  // An empty group falls back to its own text, and without that to "Unknown".
  none.infoText.reset();
  EXPECT_EQ(none.GetUndoInfoText(), "Unknown");
  one.Undo(0);
  EXPECT_EQ(log, (Log{"undo only 8"}));
}

}  // namespace
