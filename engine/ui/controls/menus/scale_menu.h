// The pop-up menus of entries that controls open at the pointer: the scroll
// bar's (the menu classes make it for the scales) and the image input's.
#pragma once

#include <span>

class Menu;
class NamedDrawingObject;

// One entry of a pop-up menu: the item's name and its text (null: the
// name as a translation key).
struct PopupEntry {
  const char* name;
  const char* text;
};

// Makes the menu of the entries under `owner`, each entry telling the owner
// of its choice, and opens it at the pointer as the application's pop-up
// menu; null when no menu could be made.
Menu* OpenPopupEntryMenu(NamedDrawingObject* owner, std::span<const PopupEntry> entries);

// Lets the scales open their menu of entries as a pop-up Menu.
void InstallScaleMenus();
