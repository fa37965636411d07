// The scroll bar's pop-up menu: the menu classes make it for the scales.
#pragma once

// Lets the scales open their menu of entries as a pop-up Menu.
void InstallScaleMenus();
