// The keys of menus and menu bars, and moving backwards along the drop
// items of a menu bar.
#include <cctype>
#include <vector>

#include "engine/platform/drawing_composite.h"
#include "engine/script/types/key_code.h"
#include "engine/ui/controls/menus/drop_sheet.h"
#include "engine/ui/controls/menus/menu_item.h"

namespace {

// The menu items of a menu that can take the focus: drawable, shown
// descendants, depth first.
std::vector<MenuItem*> ShownMenuItems(NamedObject* menu) {
  std::vector<MenuItem*> items;
  std::vector<TreeNode*> pending;
  for (TreeNode* child : ChildrenOf(menu)) pending.push_back(child);
  // The stack is filled in reverse so that the first child is popped first. With children A and B,
  // and a1 below A, the order is A, a1, B.
  std::vector<TreeNode*> ordered(pending.rbegin(), pending.rend());
  while (!ordered.empty()) {
    TreeNode* node = ordered.back();
    ordered.pop_back();
    NamedDrawingObject* drawable = DrawableOf(node);
    // Skipping a node skips all below it. Stopping at composites keeps the entries of nested
    // sheets out of this menu's list.
    if (!drawable || (drawable->draw_style & kDrawStyleHidden) || dynamic_cast<DrawingComposite*>(drawable)) continue;
    if (MenuItem* item = MenuItemOf(drawable)) items.push_back(item);
    std::vector<TreeNode*> children;
    for (TreeNode* child : ChildrenOf(node)) children.push_back(child);
    ordered.insert(ordered.end(), children.rbegin(), children.rend());
  }
  return items;
}

// The menu bar (or docking menu bar) that holds an object.
Frame* MenuBarAbove(NamedObject* object) {
  // Unlike MenuItem::EnclosingMenuBar this climbs through composites, so it finds the bar from
  // deep inside its open menus.
  for (NamedObject* up = object; up; up = up->ParentObject())
    if (up->IsObjectOf("MenuBar") || up->IsObjectOf("DockableMenuBar")) return FrameOf(up);
  return nullptr;
}

// Opens the item's sheet with focus, or chooses it when it has none.
void OpenOrChoose(DropItem* item) {
  if (item->drop_sheet) {
    item->OpenSheet(1);
  } else {
    item->Activate();
  }
}

// The composite holding the drop item whose sheet the menu is.
DrawingComposite* MenuHolder(Menu* menu) {
  // Null when the menu's parent is not a drop item; callers must allow for that.
  DropItem* item = DropItemOf(menu->ParentObject());
  return item ? item->Holder() : nullptr;
}

void StepFocus(Menu* menu, MenuItem* focus, bool down) {
  const std::vector<MenuItem*> items = ShownMenuItems(menu);
  if (items.empty()) return;
  size_t at = 0;
  size_t index = 0;
  while (index < items.size() && items[index] != focus) ++index;
  // When no item has the focus, or it is not among the shown ones, both directions start at the
  // first item.
  if (index == items.size()) {
    at = 0;
  } else if (down) {
    at = (index + 1) % items.size();
  } else {
    // Adding the size before subtracting keeps the unsigned index from going below zero: from 0 of
    // 3 items it gives 2. Moving down from 2 gives 0.
    at = (index + items.size() - 1) % items.size();
  }
  MenuItem* next = items[at];
  menu->ChildRequestFocus(next, 0, 1);
  next->sheetState = kSheetHighlighted;
  next->UpdateSelf(0);
}

}  // namespace

bool Menu::WhenKey(unsigned key, const char* text) {
  // A grabbing child gets the key first, and the key counts as taken whatever the child answers.
  if (NamedDrawingObject* grab = GrabChild()) {
    grab->WhenKey(key, text);
    return true;
  }
  MenuItem* focus = MenuItemOf(FocusChild());
  DrawingComposite* holder = MenuHolder(this);
  switch (key) {
    case kKeyEnter:
      if (focus) OpenOrChoose(focus);
      return true;
    case kKeyEsc:
      // Esc leaves one level: the holder drops its focus, and menu mode ends only if that holder
      // is not itself a menu.
      if (holder) {
        holder->ChildReleaseFocus();
        if (!dynamic_cast<Menu*>(holder)) holder->status &= ~kCompositeMenuMode;
      }
      return true;
    case kKeyLeft:
      // In a nested menu, Left closes just this sheet and leaves its item highlighted in the
      // parent menu. In a menu directly below a bar it opens the previous bar item instead.
      if (auto* parentMenu = dynamic_cast<Menu*>(holder); parentMenu && MenuItemOf(parentMenu->FocusChild())) {
        MenuItemOf(parentMenu->FocusChild())->CloseSheet(0);
      } else if (Frame* bar = MenuBarAbove(ParentObject())) {
        FocusPrevMenuBarItem(bar, 1);
      }
      return true;
    case kKeyRight: {
      if (focus && focus->drop_sheet) {
        focus->OpenSheet(1);
        return true;
      }
      // With no sub-menu to open, Right climbs out of all nested menus to the composite that holds
      // the bar and opens the bar's next item.
      DrawingComposite* outer = holder;
      while (auto* menu = dynamic_cast<Menu*>(outer)) outer = MenuHolder(menu);
      if (outer && outer->FocusChild())
        if (Frame* bar = MenuBarAbove(outer->FocusChild())) FocusNextDropItem(bar, 1);
      return true;
    }
    case kKeyUp:
    case kKeyDown:
      StepFocus(this, focus, key == kKeyDown);
      return true;
    default:
      break;
  }
  if (!key) return true;
  // Both sides are folded to upper case, so 'f' and 'F' find the same shortcut. Keys from 128 up
  // are compared unchanged.
  const unsigned wanted = key < 128 ? unsigned(std::toupper(int(key))) : key;
  // The first shown item with the shortcut wins if several share it.
  for (MenuItem* item : ShownMenuItems(this)) {
    if (!item->shortcut || unsigned(std::toupper(static_cast<unsigned char>(item->shortcut))) != wanted) continue;
    OpenOrChoose(item);
    return true;
  }
  return true;
}

bool MenuBar::WhenKey(unsigned key, const char*) { return DriveMenuBarKey(this, key); }

bool DriveMenuBarKey(NamedDrawingObject* bar, unsigned key) {
  auto* holder = dynamic_cast<DrawingComposite*>(bar->GetViewHolder());
  // Without a holder there is no focus to move, yet the key still counts as taken.
  if (!holder) return true;
  DropItem* focus = DropItemOf(holder->FocusChild());
  switch (key) {
    case kKeyEnter:
      if (!focus) return true;
      if (!focus->drop_sheet) {
        focus->Activate();
        return true;
      }
      holder->ChildRequestFocus(focus, 0, 1);
      focus->OpenSheet(1);
      // Menu mode is set so that later moves along the bar open the neighbouring sheets.
      holder->status |= kCompositeMenuMode;
      return true;
    case kKeyEsc:
      holder->status &= ~kCompositeMenuMode;
      holder->ChildReleaseFocus();
      return true;
    case kKeyLeft:
      // The 0 moves the highlight without opening a sheet, unlike the arrows inside an open menu,
      // which pass 1.
      FocusPrevMenuBarItem(bar, 0);
      return true;
    case kKeyRight:
      FocusNextDropItem(bar, 0);
      return true;
    case kKeyDown:
      if (focus && focus->drop_sheet) {
        focus->OpenSheet(1);
        holder->status |= kCompositeMenuMode;
      } else {
        // With nothing to open, Down steps to the next item and opens it only if the bar is
        // already in menu mode.
        FocusNextDropItem(bar, (holder->status & kCompositeMenuMode) ? 1 : 0);
      }
      return true;
    default:
      return true;
  }
}

bool FocusPrevMenuBarItem(NamedDrawingObject* container, unsigned char open) {
  auto* holder = container ? dynamic_cast<DrawingComposite*>(container->GetViewHolder()) : nullptr;
  if (!holder) return false;
  const unsigned long type = ClassIdByName("DropItem");
  DropItem* current = DropItemOf(holder->FocusChild());
  // Without a focused drop item the first one in the container is taken, not the last.
  NamedObject* previous = current ? container->PrevOffspringInType(container, current, type, 1, 1)
                                  : container->FirstOffspringInType(type, 1);
  DropItem* item = DropItemOf(previous);
  // False means that nothing was found and focus and states are unchanged.
  if (!item) return false;
  item->sheetState = kSheetHighlighted;
  holder->ChildRequestFocus(item, 0, 0);
  if (open) item->OpenSheet(1);
  return true;
}
