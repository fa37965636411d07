// The selection of a frame's children: single, added, ranged (in tree order
// across nested children), removed, and the child brought into view.
#include <vector>

#include "engine/core/node.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

bool IsNonClient(NamedDrawingObject* d) { return d->draw_style & kDrawStyleNonClient; }

// `last` lies strictly below `node`.
bool Contains(TreeNode* node, TreeNode* last) { return node->MyOffspring(last) != nullptr; }

// The drawable children of a node in ring order.
template <typename F>
bool EachDrawableChild(TreeNode* node, F f) {
  for (TreeNode* n : ChildrenOf(node))
    if (NamedDrawingObject* d = DrawableOf(n))
      if (f(d)) return true;
  return false;
}

}  // namespace

// ---- Helpers ------------------------------------------------------------------------------

void Frame::RaiseSelectChanged() {
  TaggedValue result;
  CallScript("OnSelectChanged", nullptr, result);
  result.Clearance();
}

void Frame::AddToSelection(NamedDrawingObject* child) {
  selection_list.Append(child);
  child->Selected(1);
}

NamedDrawingObject* Frame::FirstSelected() { return selection_list.First(); }

NamedDrawingObject* Frame::NextSelected() { return selection_list.Next(); }

void Frame::ChooseChild(NamedDrawingObject* child, unsigned short code, bool toggle) {
  if (!child || child->ParentObject() != this) return;
  if (toggle && (show_style & kShowMultiSel))
    Select(child, IsSelected(child) ? kSelectRemove : kSelectAdd, 0, 1);
  else
    Select(child, kSelectAlone, 0, 1);
  if (NotifyConnection(this, code, child)) return;
  if (NamedObject* up = ParentObject()) up->ActionNotify(this, code, child);
}

// ---- Clearing -----------------------------------------------------------------------------

bool Frame::DeselectAll(bool update) {
  if (selection_list.Empty()) return false;
  for (NamedDrawingObject* child = selection_list.First(); child; child = selection_list.Next())
    if (child->Deselected(update) && update) child->UpdateSelf(0);
  selection_list.Clearance();
  selection_anchor = nullptr;
  return true;
}

NamedDrawingObject* Frame::Deselect(NamedDrawingObject* child) {
  if (!child || !selection_list.Remove(child)) return nullptr;
  if (selection_anchor == child) selection_anchor = selection_list.First();
  return child;
}

void Frame::ForgetLeaving(TreeNode* leaving) {
  for (TreeNode* up = this; up; up = up->parent) {
    Frame* holder = FrameOf(up);
    if (!holder) continue;
    std::vector<NamedDrawingObject*> going;
    for (NamedDrawingObject* c = holder->selection_list.First(); c; c = holder->selection_list.Next())
      if (leaving->IsAncestorOf(c, nullptr)) going.push_back(c);
    for (NamedDrawingObject* c : going) holder->Deselect(c);
    if (holder->selection_anchor && leaving->IsAncestorOf(holder->selection_anchor, nullptr))
      holder->selection_anchor = holder->selection_list.First();
  }
}

void Frame::ClearChildRecord(NamedObject* child) {
  if (child) ForgetLeaving(child);
  NamedDrawingObject::ClearChildRecord(child);
}

bool Frame::DeleteChildren(NamedDrawingObject** children, unsigned char update, unsigned char now) {
  if (!children || !children[0]) return false;
  for (NamedDrawingObject** c = children; *c; ++c) ForgetLeaving(*c);
  return NamedDrawingObject::DeleteChildren(children, update, now);
}

bool Frame::DeleteAllChildren(unsigned char update, unsigned char now, unsigned char keepNonClient) {
  for (TreeNode* n : ChildrenOf(this)) ForgetLeaving(n);
  return NamedDrawingObject::DeleteAllChildren(update, now, keepNonClient);
}

// ---- Subtrees and ranges ------------------------------------------------------------------

void Frame::SelectThisAndChildren(NamedDrawingObject* child) {
  if (!child) return;
  AddToSelection(child);
  if (!(show_style & kShowTreeView)) return;
  EachDrawableChild(child, [&](NamedDrawingObject* d) {
    SelectThisAndChildren(d);
    return false;
  });
}

void Frame::SelectRange(NamedDrawingObject* first, NamedDrawingObject* last, TreeNode* common) {
  SelectFirstNode(first, last);
  for (TreeNode* n = first; n && n != common; n = n->parent) {
    NamedDrawingObject* node = DrawableOf(n);
    if (node && SelectMidNode(node, last)) return;
  }
}

void Frame::SelectFirstNode(NamedDrawingObject* node, NamedDrawingObject* last) {
  if (!IsNonClient(node)) AddToSelection(node);
  if (!(show_style & kShowTreeView)) return;
  EachDrawableChild(node, [&](NamedDrawingObject* c) {
    if (Contains(c, last)) {
      SelectFirstNode(c, last);
      return true;
    }
    if (c == last) {
      AddToSelection(c);
      return true;
    }
    SelectThisAndChildren(c);
    return false;
  });
}

bool Frame::SelectMidNode(NamedDrawingObject* node, NamedDrawingObject* last) {
  TreeNode* holder = node->parent;
  if (!holder) return false;
  for (TreeNode* n = node->Next(); n != holder->firstChild; n = n->Next()) {
    NamedDrawingObject* sibling = DrawableOf(n);
    if (!sibling) continue;
    if (sibling == last) {
      if (!IsNonClient(last)) AddToSelection(last);
      return true;
    }
    if (Contains(sibling, last)) {
      SelectLastNode(sibling, last);
      return true;
    }
    if (!IsNonClient(sibling)) SelectThisAndChildren(sibling);
  }
  return false;
}

void Frame::SelectLastNode(NamedDrawingObject* node, NamedDrawingObject* last) {
  if (!IsNonClient(node)) AddToSelection(node);
  if (!(show_style & kShowTreeView)) return;
  if (last->parent == node) {
    EachDrawableChild(node, [&](NamedDrawingObject* c) {
      AddToSelection(c);
      return c == last;
    });
    return;
  }
  EachDrawableChild(node, [&](NamedDrawingObject* c) {
    if (Contains(c, last)) {
      SelectLastNode(c, last);
      return true;
    }
    SelectThisAndChildren(c);
    return false;
  });
}

// ---- The modes ----------------------------------------------------------------------------

void Frame::SelectAlone(NamedDrawingObject* child, unsigned char mode, bool notify, bool update) {
  if (selection_list.Size() == 1 && selection_list.First() == child) {
    child->Selected(update);
  } else {
    NamedDrawingObject* previous = selection_list.Size() == 1 ? selection_list.First() : nullptr;
    const bool cleared = DeselectAll(false);
    selection_anchor = child;
    selection_list.Append(child);
    child->Selected(update);
    if (update && mode != kSelectAloneQuiet) {
      if (!cleared) {
        child->UpdateSelf(0);
      } else if (!previous) {
        UpdateSelf(0);
      } else {
        previous->UpdateSelf(0);
        if (mode == kSelectAlone) child->UpdateSelf(0);
      }
    }
  }
  if (notify) Report(kActionSelectChanged, child, true);
  if (notify || mode == kSelectAloneKeepChild) RaiseSelectChanged();
  MarkSelectionChanged();
}

void Frame::SelectAdded(NamedDrawingObject* child, unsigned char mode, bool notify, bool update) {
  if (selection_list.Empty()) selection_anchor = child;
  if (!selection_list.Contains(child)) selection_list.Append(child);
  child->Selected(update);
  if (mode == kSelectAdd && update) child->UpdateSelf(0);
  if (notify) Report(kActionSelectChanged, child, true);
  RaiseSelectChanged();
  MarkSelectionChanged();
}

void Frame::SelectAll(unsigned char mode, bool notify, bool update) {
  if (firstChild) {
    selection_list.Clearance();
    selection_anchor = DrawableOf(firstChild);
    EachDrawableChild(this, [&](NamedDrawingObject* d) {
      if (!IsNonClient(d)) SelectThisAndChildren(d);
      return false;
    });
    if (mode == kSelectAdd && update) UpdateSelf(0);
    if (notify) Report(kActionSelectChanged, nullptr, true);
  }
  RaiseSelectChanged();
  MarkSelectionChanged();
}

void Frame::SelectRangeTo(NamedDrawingObject* child, bool notify, bool update) {
  if (!selection_anchor) {
    selection_anchor = child;
    selection_list.Append(child);
    child->Selected(update);
    if (update) child->UpdateSelf(0);
    if (notify) Report(kActionSelectChanged, child, true);
    return;
  }
  NamedDrawingObject* anchor = selection_anchor;
  if (!IsAncestorOf(anchor, nullptr) || !IsAncestorOf(child, nullptr) || anchor == this || child == this) return;
  TreeNode* common = this;
  const bool anchorFirst = anchor->PriorTo(child, common);
  if (!common) return;
  DeselectAll(false);
  if (anchorFirst)
    SelectRange(anchor, child, common);
  else
    SelectRange(child, anchor, common);
  selection_anchor = anchor;
  if (update) UpdateSelf(0);
  if (notify) Report(kActionSelectChanged, nullptr, true);
  RaiseSelectChanged();
  MarkSelectionChanged();
}

void Frame::SelectRemoved(NamedDrawingObject* child, bool notify, bool update) {
  if (child) {
    if (!Deselect(child)) {
      MarkSelectionChanged();
      return;
    }
    child->Deselected(update);
    if (update) child->UpdateSelf(0);
  } else {
    if (!DeselectAll(false)) {
      MarkSelectionChanged();
      return;
    }
    if (update) UpdateSelf(0);
  }
  if (notify) Report(kActionSelectChanged, child, true);
  RaiseSelectChanged();
  MarkSelectionChanged();
}

void Frame::SelectRemovedQuietly(NamedDrawingObject* child) {
  if (child) {
    if (!Deselect(child)) return;
    child->Deselected(0);
  } else if (!DeselectAll(false)) {
    return;
  }
  RaiseSelectChanged();
}

void Frame::Select(NamedDrawingObject* child, unsigned char mode, unsigned char notify, unsigned char update) {
  if (child && (child->flags & kObjMarkedDestroy)) return;
  switch (mode) {
    case kSelectAlone:
    case kSelectAloneKeepChild:
    case kSelectAloneQuiet:
      if (child) SelectAlone(child, mode, notify, update);
      break;
    case kSelectAdd:
    case kSelectAddQuiet:
      if (child)
        SelectAdded(child, mode, notify, update);
      else
        SelectAll(mode, notify, update);
      break;
    case kSelectRange:
      if (child)
        SelectRangeTo(child, notify, update);
      else
        MarkSelectionChanged();
      break;
    case kSelectRemove:
      SelectRemoved(child, notify, update);
      break;
    case kSelectRemoveQuiet:
      SelectRemovedQuietly(child);
      break;
    case kSelectActivate:
      if (notify) Report(kActionChildActivated, child, true);
      break;
    default:
      break;
  }
}

// ---- Focus --------------------------------------------------------------------------------

namespace {

// The start on one axis that centres an item at p of length l in a view of
// length c starting at s, when the item lies partly outside the view.
float CentredStart(float p, float l, float c, float s) {
  if (p + l > s + c && p > s) s = p + (l - c) / 2;
  if (p < s && p + l < s + c) s = p - (c - l) / 2;
  return s;
}

}  // namespace

void Frame::FocusOnChild(NamedDrawingObject* child, unsigned char notify, unsigned char update) {
  if (!child) return;
  const XY at = child->DrawPositionBeforeTransform(nullptr);
  const XY origin = DrawPositionBeforeTransform(nullptr);
  const XY start = ChildStartXY();
  const XY p{at.x - (origin.x + start.x), at.y - (origin.y + start.y)};
  const WH item = child->ThisItemSize();
  const WH client = ClientSize();
  const float x = CentredStart(p.x, item.w, client.w, start_xy.x);
  const float y = CentredStart(p.y, item.h, client.h, start_xy.y);
  const unsigned long hidden = draw_style & kDrawStyleHidden;
  if (!update) draw_style |= kDrawStyleHidden;
  ResetStartXY(x, y, false, true);
  if (!update) draw_style = (draw_style & ~kDrawStyleHidden) | hidden;
  Select(child, kSelectAlone, notify, update);
}
