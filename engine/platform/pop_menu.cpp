// Closing the application's pop-up menu: the menu is closed at once and
// freed later, since the event that closes it may still be running inside it.
#include "engine/platform/drawing_composite.h"
#include "engine/platform/platform_context.h"

void PlatformContext::DeletePopMenu() {
  DrawingComposite* menu = popupMenu;
  if (!menu) return;
  const uint32_t previousState = menuState;
  menuState |= kMenuStateClosing;
  NamedDrawingObject* shown = DrawableOf(menu->parent);
  auto* holder = dynamic_cast<DrawingComposite*>(shown ? shown->GetViewHolder() : nullptr);
  menu->CloseWindow();
  menuState = previousState;
  if (holder && holder->instanceMenuTarget) holder->instanceMenuTarget = nullptr;
  popupMenu = nullptr;
  popupMenuTarget = nullptr;
  popupMenuOwner = nullptr;
  menu->RemoveForDelete();
  if (holder) {
    holder->DeleteObject(menu);
  } else {
    DeleteObject(menu);
  }
}
