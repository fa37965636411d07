// The docking workspace (script class "WorkSpace"): a frame with four edge
// docks, one dock frame per side. The application knows one current
// workspace: the one made last, until it is taken apart.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/ui/containers/frame/frame.h"

// The workspace's loaded configuration, as far as the docking classes read
// it: the caption arrangement it asks for (0 none).
struct WorkspaceConfigSpec {
  uint16_t cap_style = 0;
};

class DockableFrame;
class DockFrame;
class DockSlot;

class VWorkspace : public Frame {
 public:
  VWorkspace(unsigned long classId, const char* name, NamedObject* parent);
  // Stops being the application's current workspace.
  void Clearance() override;
  // The dock frames do not make the workspace's border sizing zones.
  bool HasBorderZones() override { return false; }

  // Where a toolbar dragged to (x, y) (relative to the workspace) would
  // land: its dock position code and the dock point.
  XY GetDockPosition(float x, float y, uint16_t& code, NamedDrawingObject* dragged);
  // Docks a toolbar held by its own floating window into the dock of the
  // code at `at`.
  void Dock(DockableFrame* toolbar, uint16_t code, XY& at);
  // The range, in absolute coordinates, within which the resize edge of a
  // slot of one of the four docks may be dragged; `out` stays for a slot of
  // another parent.
  void GetDockBoundRect(DockSlot* slot, XYWH& out);
  // The dock frame of a dock position code; null for 17 or a missing dock.
  DockFrame* DockOfCode(uint16_t code);

  NamedObject* top_dock = nullptr;     // referenced
  NamedObject* left_dock = nullptr;    // referenced
  NamedObject* right_dock = nullptr;   // referenced
  NamedObject* bottom_dock = nullptr;  // referenced
  std::unique_ptr<WorkspaceConfigSpec> config;
};

// The application's current workspace; null when none.
VWorkspace* CurrentWorkspace();
// The workspace `object` is, or null.
VWorkspace* WorkspaceOf(NamedObject* object);
