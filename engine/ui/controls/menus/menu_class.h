#pragma once

// The set DropItemStyle and the script classes of drop items, sheets,
// menus, menu bars and the generated menu items.
void InitializeMenuClasses();
