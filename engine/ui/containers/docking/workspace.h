// The docking workspace (script class "WorkSpace"): a frame with four edge
// docks, one dock frame per side. The application knows one current
// workspace: the one made last, until it is taken apart.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/containers/frame/frame.h"

// The workspace's loaded configuration, as far as the docking classes read
// it: the caption arrangement it asks for (0 none).
struct WorkspaceConfigSpec {
  uint16_t cap_style = 0;
};

class DockableFrame;
class DockFrame;
class DockSlot;
class WorkSheet;

// Bits of the workspace state (the set WSStatus): work sheets are shown
// maximized, the window of the holding sheet is maximized, the holding
// sheet uses the full screen.
enum WorkspaceStateBit : uint32_t {
  kWorkspaceMaxClient = 0x1,
  kWorkspaceMaxWin = 0x2,
  kWorkspaceMaxSpace = 0x4,
};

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
  // Forgets the active work sheet when it goes.
  void* RefObjectDeleted(NamedObject* gone) override;

  // ---- Work sheets (workspace_sheets.cpp)
  // A sheet became active or maximized with its content; the hook of
  // derived workspaces (false here).
  virtual bool SetTool(Frame* content, NamedObject* tool, bool flag);
  // Asks every shown sheet once to close; the active sheet goes.
  virtual bool CloseAllWorksheet(bool flag);
  void ActivateWorksheet(WorkSheet* sheet, bool redraw);
  // The sheet activated in place of the active `sheet`, or null.
  WorkSheet* DeactivateWorksheet(WorkSheet* sheet, bool redraw);
  void SetToFront(WorkSheet* sheet, bool redraw);
  void NextWorksheet();
  void PrevWorksheet();
  void CascadeWorksheet();
  // Tiles in columns (down) or in rows (across).
  void VTileWorksheet();
  void HTileWorksheet();
  // New sheets alternate between the origin and (25, 25) pixels.
  void SetNewSheetPosition(WorkSheet* sheet);
  // Icons rest on the bottom of the client area: their stored y counts up
  // from its bottom edge to theirs.
  void AskIconSize(WH& out);
  void AskIconPosition(XY& p);
  void VirtualIconPosition(XY& p);
  void ActualIconPosition(XY& p);
  // The modal "Document Windows" list of the sheets (window_list.cpp).
  void ListWindows();
  // The sheets in child order.
  std::vector<WorkSheet*> Worksheets();
  WorkSheet* ActiveSheet();
  void SetActiveSheet(WorkSheet* sheet);

  NamedObject* top_dock = nullptr;     // referenced
  NamedObject* left_dock = nullptr;    // referenced
  NamedObject* right_dock = nullptr;   // referenced
  NamedObject* bottom_dock = nullptr;  // referenced
  std::unique_ptr<WorkspaceConfigSpec> config;
  uint32_t ws_state = 0;                // WorkspaceStateBit
  NamedObject* active_sheet = nullptr;  // referenced
  XY next_sheet_position{0, 0};

 private:
  // Lays sheets out in a grid: columns, or rows when `across`.
  void TileWorksheets(bool across);
};

// The application's current workspace; null when none.
VWorkspace* CurrentWorkspace();
// The workspace `object` is, or null.
VWorkspace* WorkspaceOf(NamedObject* object);
