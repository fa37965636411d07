// Expanding and collapsing tree items: icons that keep their children show
// and hide them; icons that list their children make them when expanded
// and delete them when collapsed, remembering which of them were open so
// that the next expansion opens them again. The view is told and laid out
// again; an item opened by the pointer is scrolled into view.
#include <algorithm>
#include <cstring>

#include "engine/files/icon.h"
#include "engine/ui/containers/forms/form.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

// Action codes the view hears about expansion, by expansion kind (1 to 3):
// about to collapse, collapsed, expanded.
constexpr unsigned short kNotifyCollapsing[] = {80, 82, 85};
// All three tables are indexed by kind - 1. An item toggled as kind 2 thus reports 82 and then 83
// when it collapses, and 81 when it expands.
constexpr unsigned short kNotifyCollapsed[] = {19, 83, 86};
constexpr unsigned short kNotifyExpanded[] = {18, 81, 84};
constexpr unsigned short kNotifyTreeItemDoubleClicked = 16;

// Only icons count as children here, so an item that holds nothing but its pictures has nothing to
// open.
bool HasChildIcon(TreeNode* node) {
  for (TreeNode* n : ChildrenOf(node))
    if (IconOf(n)) return true;
  return false;
}

// Anonymous children never match, and among children of the same name the first one wins.
Icon* ChildIconNamed(TreeNode* node, const std::string& name) {
  for (TreeNode* n : ChildrenOf(node))
    if (Icon* child = IconOf(n); child && !child->IsAnonymous() && name == child->Name()) return child;
  return nullptr;
}

// The sub-area hit codes ask for kinds 3 and 2; every other hit for kind 1.
int ExpansionKind(unsigned long hit) {
  // The sub-area is tested first, so a hit with both bits set is kind 3.
  if (hit & kIconHitSubArea) return 3;
  if (hit & kIconHitOtherArea) return 2;
  return 1;
}

// A form that shows the view as its row header scrolls for it.
Frame* ScrolledFor(Frame* view) {
  // Looks through the view's connections for a form whose vhead is this view. If there is none,
  // the view scrolls itself.
  for (NamedObject* o = view->GetFirstConnection(); o; o = view->GetNextConnection())
    if (auto* form = dynamic_cast<Form*>(o); form && form->vhead == view) return form;
  return view;
}

}  // namespace

// An icon that does not keep its children counts as a leaf here whatever it holds, and
// ExpandWithRecord refuses leaves.
bool Icon::IsLeaf() { return !KeepsChildren() || !HasChildIcon(this); }

// The kind is ignored: there is one expanded flag, shared by all three kinds.
bool Icon::IsExpanded(int) { return iconFlags & kIconExpanded; }

bool Icon::ExpandChildren(unsigned long viewStyle, NamedDrawingObject* target) {
  if (!KeepsChildren()) return false;
  if (style & (kIconSort | kIconDescend)) return ExpandSorted(viewStyle, target);
  for (TreeNode* n : ChildrenOf(this))
    if (Icon* child = IconOf(n)) child->draw_style &= ~kDrawStyleHidden;
  return true;
}

bool Icon::ExpandSorted(unsigned long, NamedDrawingObject*) { return false; }

void Icon::SwapImages(bool expanded) {
  NamedDrawingObject* closed = DrawableOf(image);
  NamedDrawingObject* open = DrawableOf(image_open);
  // Both pictures are needed for a swap. With only one, hiding it would leave the icon without a
  // picture.
  if (!closed || !open) return;
  (expanded ? closed : open)->draw_style |= kDrawStyleHidden;
  (expanded ? open : closed)->draw_style &= ~kDrawStyleHidden;
}

bool Icon::ExpandWithRecord(unsigned long viewStyle, const IconExpansionRecord& record) {
  if (IsExpanded() || IsLeaf() || !ExpandChildren(viewStyle, nullptr)) return false;
  if (KeepsChildren()) {
    // ExpandChildren has just unhidden the child icons, so this opens every one that can open, and
    // through their own Expand the whole subtree below.
    for (TreeNode* n : ChildrenOf(this))
      if (Icon* child = IconOf(n); child && !(child->draw_style & kDrawStyleHidden)) child->Expand();
  } else {
    // Opens again what was open before. If the record holds A with B inside it, A is found by name
    // and opened, and then B among A's children. Names that no longer exist, and empty ones, are
    // skipped.
    for (const IconExpansionRecord& node : record.expanded)
      if (Icon* child = node.name.empty() ? nullptr : ChildIconNamed(this, node.name))
        child->ExpandWithRecord(viewStyle, node);
  }
  // The icon counts as expanded only if a client child is really there. The method can therefore
  // answer true with the flag still clear, which is why callers test IsExpanded again before
  // reporting an expansion.
  if (FirstClientChildInType(0)) {
    iconFlags |= kIconExpanded;
    if (KeepsChildren()) draw_style &= ~kDrawStyleNoChildren;
    SwapImages(true);
  }
  return true;
}

bool Icon::Expand() {
  if (!ExpandWithRecord(GetViewStyle(), expansionRecord)) return false;
  ConfigureChildren(nullptr);
  // The record has been used up by a successful expansion; a failed one returns earlier and keeps
  // it for the next try.
  if (!KeepsChildren()) expansionRecord.expanded.clear();
  return true;
}

void Icon::RecordExpanded(IconExpansionRecord& record) {
  for (TreeNode* n : ChildrenOf(this)) {
    Icon* child = IconOf(n);
    // Follows open children only, so what lies below a closed child is not recorded.
    if (!child || !child->IsExpanded()) continue;
    // An anonymous child is recorded with an empty name, which the next expansion skips together
    // with everything below it.
    IconExpansionRecord node{child->IsAnonymous() ? std::string() : std::string(child->Name()), {}};
    child->RecordExpanded(node);
    record.expanded.push_back(std::move(node));
  }
}

bool Icon::Collapse() {
  if (!IsExpanded()) return false;
  iconFlags &= ~kIconExpanded;
  if (KeepsChildren()) {
    SwapImages(false);
    // Children that are kept are not deleted, only left undrawn; ExpandWithRecord clears this bit
    // again.
    draw_style |= kDrawStyleNoChildren;
    return true;
  }
  // The open children must be recorded before they are deleted below. The old list is emptied
  // first, so that entries from an earlier collapse do not pile up.
  expansionRecord.expanded.clear();
  RecordExpanded(expansionRecord);
  SwapImages(false);
  // The pictures are non-client children and stay.
  DeleteAllChildren(0, 0, 1);
  return true;
}

bool Icon::ToggleExpansion(int kind) { return IsExpanded(kind) ? Collapse() : Expand(); }

// Answers -1 after a collapse, 1 after an expansion and 0 when nothing could be toggled. The view
// is warned before a collapse, while the children are still there.
int Icon::Toggle(bool update) {
  Frame* view = GetView();
  if (IsExpanded()) {
    Notify(kNotifyCollapsing[0]);
    if (!ToggleExpansion(1)) return 0;
    if (view) {
      view->ConfigureChildren(nullptr);
      Notify(kNotifyCollapsed[0]);
      if (update) view->UpdateSelf(0);
    }
    return -1;
  }
  if (!ToggleExpansion(1)) return 0;
  if (!view) return 1;
  view->ConfigureChildren(nullptr);
  if (update) view->UpdateSelf(0);
  if (IsExpanded()) Notify(kNotifyExpanded[0]);
  return 1;
}

void Icon::Sort(bool ascending) {
  style |= kIconSort;
  if (!ascending) style |= kIconDescend;
  // Expand refuses an icon that is already open, so it has to be closed first to be opened in the
  // new order.
  if (IsExpanded()) Collapse();
  Expand();
}

// ---- Toggles by the pointer ---------------------------------------------------------------

bool Icon::ToggleFromPointer(Frame* view, unsigned long hit, bool doubleClick) {
  EndEditing(false);
  const int kind = ExpansionKind(hit);
  return IsExpanded(kind) ? CollapseFromPointer(view, hit, kind, doubleClick)
                          : ExpandFromPointer(view, hit, kind, doubleClick);
}

void Icon::CurrentAfterToggle(Frame* view, unsigned long hit, bool redraw) {
  if (iconFlags & kIconSelected) return;
  const unsigned long viewStyle = view->GetShowStyle();
  // A press on the check box area only toggles and leaves the selection where it is. So does a
  // press on the image, unless the view has kShowTreeBranch or kShowHideText.
  if ((hit & kIconHitCheckBox) || ((hit & kIconHitImage) && !(viewStyle & (kShowTreeBranch | kShowHideText)))) return;
  view->Select(nullptr, kSelectRemoveQuiet, 0, redraw);
  view->Select(this, kSelectAloneQuiet, 0, redraw);
}

bool Icon::CollapseFromPointer(Frame* view, unsigned long hit, int kind, bool doubleClick) {
  if (doubleClick) RaiseOnView("OnItemDClicked");
  Notify(kNotifyCollapsing[kind - 1]);
  // Without a view the icon still toggles, but the answer is false, because there is nothing to
  // lay out or redraw.
  if (!ToggleExpansion(kind) || !view) return false;
  if (!doubleClick) CurrentAfterToggle(view, hit, true);
  view->ConfigureChildren(nullptr);
  Notify(kNotifyCollapsed[kind - 1]);
  view->UpdateSelf(0);
  if (doubleClick) Notify(kNotifyTreeItemDoubleClicked);
  return true;
}

bool Icon::ExpandFromPointer(Frame* view, unsigned long hit, int kind, bool doubleClick) {
  if (!ToggleExpansion(kind) || !view) return false;
  if (doubleClick)
    RaiseOnView("OnItemDClicked");
  else
    CurrentAfterToggle(view, hit, false);
  // The layout must run before ScrollIntoView, which measures the icon's position and size.
  view->ConfigureChildren(nullptr);
  if (doubleClick) {
    view->UpdateSelf(0);
    Notify(kNotifyTreeItemDoubleClicked);
  }
  if (IsExpanded(kind)) Notify(kNotifyExpanded[kind - 1]);
  // A plain press redraws here only when nothing was scrolled; a double click has already redrawn
  // above.
  if (!ScrollIntoView(view) && !doubleClick) view->UpdateSelf(0);
  return true;
}

bool Icon::ScrollIntoView(Frame* view) {
  const XY at = DrawPositionBeforeTransform(nullptr);
  const XY origin = view->DrawPositionBeforeTransform(nullptr);
  const float clientTop = origin.y + view->ClientStartXY().y;
  const float clientHeight = view->ClientSize().h;
  const float top = at.y - clientTop;
  const float height = MySize().h;
  const float overflow = top + height - clientHeight;
  // Only the lower edge matters: an icon that ends inside the client area is not scrolled.
  if (overflow <= 0) return false;
  Frame* scrolled = ScrolledFor(view);
  // An icon that fits is moved up just far enough: in a client area 200 high, one at 190 with
  // height 40 overflows by 30 and scrolls by 30. A taller one, at 50 with height 300, scrolls by
  // 50, so that its top meets the top of the client area.
  const float by = height < clientHeight ? overflow : top;
  scrolled->ResetStartXY(scrolled->start_xy.x, scrolled->start_xy.y + by, true, true);
  return true;
}
