#include <algorithm>

#include "engine/script/objects/named_object.h"
#include "engine/ui/containers/frame/frame.h"

void Frame::PruneSelection() {
  const std::vector<TreeNode*> children = ChildrenOf(this);
  std::erase_if(selection_, [&](NamedDrawingObject* chosen) {
    return std::find(children.begin(), children.end(), static_cast<TreeNode*>(chosen)) == children.end();
  });
  selectionCursor_ = std::min(selectionCursor_, selection_.size());
}

void Frame::Select(NamedDrawingObject* child, unsigned char select, unsigned char exclusive, unsigned char redraw) {
  PruneSelection();
  if (!child || child->ParentObject() != this) return;
  if (exclusive && !(show_style & kShowMultiSel)) selection_.clear();
  std::erase(selection_, child);
  if (select) {
    selection_.push_back(child);
    selectionCursor_ = selection_.size() - 1;
  } else {
    selectionCursor_ = 0;
  }
  if (redraw) UpdateSelf(0);
}

void Frame::DeselectAll(unsigned char redraw) {
  selection_.clear();
  selectionCursor_ = 0;
  if (redraw) UpdateSelf(0);
}

bool Frame::IsSelected(NamedDrawingObject* child) {
  PruneSelection();
  return std::find(selection_.begin(), selection_.end(), child) != selection_.end();
}

NamedDrawingObject* Frame::FirstSelection() {
  PruneSelection();
  selectionCursor_ = 0;
  return selection_.empty() ? nullptr : selection_.front();
}

NamedDrawingObject* Frame::NextSelection() {
  PruneSelection();
  if (selectionCursor_ + 1 >= selection_.size()) {
    selectionCursor_ = selection_.size();
    return nullptr;
  }
  return selection_[++selectionCursor_];
}

NamedDrawingObject* Frame::CurrentSelection() {
  PruneSelection();
  return selectionCursor_ < selection_.size() ? selection_[selectionCursor_] : nullptr;
}

int Frame::NumberOfSelections() {
  PruneSelection();
  return int(selection_.size());
}

void Frame::ChooseChild(NamedDrawingObject* child, unsigned short code, bool toggle) {
  if (!child || child->ParentObject() != this) return;
  const bool multi = show_style & kShowMultiSel;
  Select(child, multi && toggle ? !IsSelected(child) : 1, !(multi && toggle), 1);
  if (NotifyConnection(this, code, child)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, child);
}
