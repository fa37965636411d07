// Expanding and collapsing tree items: icons that keep their children show
// and hide them; the view is told and laid out again.
#include "engine/files/icon.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

// Action codes the view hears about expansion.
constexpr unsigned short kNotifyExpanded = 18;
constexpr unsigned short kNotifyCollapsed = 19;
constexpr unsigned short kNotifyCollapsing = 80;
constexpr unsigned short kNotifyTreeItemDoubleClicked = 16;

bool HasChildIcon(TreeNode* node) {
  for (TreeNode* n : ChildrenOf(node))
    if (IconOf(n)) return true;
  return false;
}

}  // namespace

bool Icon::IsLeaf() { return !KeepsChildren() || !HasChildIcon(this); }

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
  if (!closed || !open) return;
  (expanded ? closed : open)->draw_style |= kDrawStyleHidden;
  (expanded ? open : closed)->draw_style &= ~kDrawStyleHidden;
}

bool Icon::Expand() {
  if (IsExpanded() || IsLeaf() || !ExpandChildren(GetViewStyle(), nullptr)) return false;
  for (TreeNode* n : ChildrenOf(this))
    if (Icon* child = IconOf(n); child && !(child->draw_style & kDrawStyleHidden)) child->Expand();
  if (firstChild) {
    iconFlags |= kIconExpanded;
    draw_style &= ~kDrawStyleNoChildren;
    SwapImages(true);
  }
  ConfigureChildren(nullptr);
  return true;
}

bool Icon::Collapse() {
  if (!IsExpanded()) return false;
  iconFlags &= ~kIconExpanded;
  SwapImages(false);
  draw_style |= kDrawStyleNoChildren;
  return true;
}

bool Icon::ToggleExpansion() { return IsExpanded() ? Collapse() : Expand(); }

int Icon::Toggle(bool update) {
  Frame* view = GetView();
  if (IsExpanded()) {
    Notify(kNotifyCollapsing);
    if (!ToggleExpansion()) return 0;
    if (view) {
      view->ConfigureChildren(nullptr);
      Notify(kNotifyCollapsed);
      if (update) view->UpdateSelf(0);
    }
    return -1;
  }
  if (!ToggleExpansion()) return 0;
  if (!view) return 1;
  view->ConfigureChildren(nullptr);
  if (update) view->UpdateSelf(0);
  if (IsExpanded()) Notify(kNotifyExpanded);
  return 1;
}

bool Icon::ToggleFromPointer(Frame* view, unsigned long hit, bool doubleClick) {
  EndEditing(false);
  const bool wasExpanded = IsExpanded();
  if (wasExpanded) {
    if (doubleClick) RaiseOnView("OnItemDClicked");
    Notify(kNotifyCollapsing);
  }
  if (!ToggleExpansion()) return false;
  const unsigned long viewStyle = view->GetShowStyle();
  const bool keepSelection =
      (hit & kIconHitCheckBox) || ((hit & kIconHitImage) && !(viewStyle & (kShowTreeBranch | kShowHideText)));
  if (!doubleClick && !(iconFlags & kIconSelected) && !keepSelection) {
    view->Select(nullptr, kSelectRemoveQuiet, 0, 0);
    view->Select(this, kSelectAloneQuiet, 0, wasExpanded);
  }
  if (!wasExpanded && doubleClick) RaiseOnView("OnItemDClicked");
  view->ConfigureChildren(nullptr);
  if (wasExpanded) Notify(kNotifyCollapsed);
  view->UpdateSelf(0);
  if (doubleClick) Notify(kNotifyTreeItemDoubleClicked);
  if (!wasExpanded && IsExpanded()) Notify(kNotifyExpanded);
  return true;
}
