#pragma once

// The set DropItemStyle and the script classes of drop items, sheets,
// menus, menu bars and the generated menu items; the scroll bars' pop-up
// menu.
void InitializeMenuClasses();
