// The script classes of docking: the set "DockStyle" and the classes
// "DockFrame", "Divider", "DockSlot", "WorkSpace", "DockableFrame",
// "FloatingDock" and "DockableMenuBar"; and the caption arrangement that
// dialogues and caption bars follow.
#pragma once

#include <cstdint>

class AppSetting;

// Registers the docking types; once, after "Frame" and "Composite".
void InitializeDockingClasses();

// The CapStyle code in which caption buttons are arranged: the current
// workspace's configured one, else the interface style's, else the one its
// name suggests; 0 without a workspace setting and without `setting`.
uint16_t GetCaptionArrangement(AppSetting* setting);
