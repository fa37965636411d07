// Undo and redo. Editors record each change as an action (a VUndoNode of
// their own); VUndo keeps the actions on an undo and a redo stack, bounds
// how many it keeps, moves them between the stacks and tells whether the
// document differs from its last saved state. VUndoContainer groups several
// actions that are undone and redone as one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/node.h"

// Which stack an action is on.
enum UndoListKind : uint8_t { kOnUndoStack = 1, kOnRedoStack = 2 };
// Where an action stood at the last save.
enum UndoSaveMark : uint8_t { kSavedOnUndo = 4, kSavedOnRedo = 8 };
// Where a member stands in its group when the group is undone or redone.
enum UndoPosition : int { kUndoFirst = 1, kUndoLast = 2, kUndoMiddle = 4, kUndoAlone = 8 };

constexpr int kUndoCategory = 4096;

class VUndoNode : public RingNode {
 public:
  VUndoNode() = default;
  explicit VUndoNode(std::string info) : infoText(std::move(info)) {}

  int Category() override { return kUndoCategory; }
  // Releases what the action holds for the stack it is on.
  void Clearance() override;

  // Hooks around undoing and redoing; the flag is the editor's own.
  virtual void BeforeUndo(unsigned char /*flag*/) {}
  virtual void AfterUndo(unsigned char /*flag*/) {}
  virtual void BeforeRedo(unsigned char /*flag*/) {}
  virtual void AfterRedo(unsigned char /*flag*/) {}
  // `position` is the UndoPosition of a member of a group.
  virtual void Undo(unsigned char flag, int /*position*/) { Undo(flag); }
  virtual void Undo(unsigned char flag) = 0;
  virtual void Redo(unsigned char flag, int /*position*/) { Redo(flag); }
  virtual void Redo(unsigned char flag) = 0;
  virtual void ClearUndo() {}
  virtual void ClearRedo() {}
  // The description shown to the user; "Unknown" without one.
  virtual std::string GetUndoInfoText();
  virtual uint16_t UndoType() { return 0; }

  uint8_t list = kOnUndoStack;
  uint8_t saveMark = 0;
  std::optional<std::string> infoText;
};

// Several actions undone and redone as one; the group owns its members.
class VUndoContainer : public VUndoNode {
 public:
  using VUndoNode::Redo;
  using VUndoNode::Undo;
  using VUndoNode::VUndoNode;
  ~VUndoContainer() override;

  // Undoes the members from the newest to the oldest.
  void Undo(unsigned char flag) override;
  // Redoes the members from the oldest to the newest.
  void Redo(unsigned char flag) override;
  void ClearUndo() override;
  void ClearRedo() override;
  // The newest member's text, after "..., " when there are two or more.
  std::string GetUndoInfoText() override;
  // Adds `action` as the newest member.
  virtual void AddAction(VUndoNode* action);

  int MemberCount() const;

 private:
  void FreeMembers(uint8_t asList);

  VUndoNode* members_ = nullptr;  // the newest; the ring runs to older ones
};

class VUndo {
 public:
  VUndo() = default;
  VUndo(const VUndo&) = delete;
  VUndo& operator=(const VUndo&) = delete;
  virtual ~VUndo();

  // Records `action`; `isNew` is true for a user's change, false when a
  // redone action comes back. The stacks own their actions.
  virtual void RegisterUndoAction(VUndoNode* action, unsigned char isNew);
  virtual void RegisterRedoAction(VUndoNode* action, unsigned char isNew);
  virtual void UndoAction(int count, unsigned char flag);
  virtual void RedoAction(int count, unsigned char flag);
  // Discards the `n` oldest actions, redo actions first.
  virtual void ClearUndoList(int n);
  // Discards every action.
  virtual void ClearUndoList();
  virtual bool IsEmpty();
  // The bound on the number of actions kept; 0 keeps none. Applies from the
  // next recording.
  virtual void SetMaxUndos(int n);

  // Call after the document was saved.
  void EndSaved();
  // True when the document differs from its last saved state.
  bool NeedSave() const;

  int Count() const { return count_; }
  int MaxUndos() const { return maxUndos_; }
  // The newest action of each stack; null when the stack is empty.
  VUndoNode* NewestUndo() const { return undo_; }
  VUndoNode* NewestRedo() const { return redo_; }

 private:
  // Discards the oldest action of a stack; false when it was empty.
  bool DiscardOldest(VUndoNode*& stack);

  int count_ = 0;
  int maxUndos_ = 20;
  VUndoNode* undo_ = nullptr;
  VUndoNode* redo_ = nullptr;
  bool changed_ = false;
};
