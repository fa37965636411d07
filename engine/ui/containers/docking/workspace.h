// The docking workspace (script class "WorkSpace"): a frame with four edge
// docks, one dock frame per side, around a client area. Toolbars lie in the
// docks, float in windows of their own or are hidden; the persistent record
// "settings\WorkSpace" remembers where. The application knows one current
// workspace: the one made last, until it is taken apart.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/docking/workspace_config.h"

class DockableFrame;
class DockFrame;
class DataShared;
class DockSlot;
class DrawingComposite;
class ImageObject;
class FloatingDock;
class WorkSheet;

// The timer code of the repeated docking attempts.
constexpr unsigned kWorkspaceAttemptTimer = 5;

class VWorkspace : public Frame {
 public:
  VWorkspace(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object side and layout (workspace.cpp)
  // Loads the configuration record.
  void Initialize() override;
  // Frees the hidden toolbars and lets go of the record's pictures; stops
  // being the application's current workspace.
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // The dock frames do not make the workspace's border sizing zones.
  bool HasBorderZones() override { return false; }
  bool AcceptAtNormal(NamedObject* object) override;
  // The first time the dock frames and the configured toolbars are made;
  // every time the docks are laid along the edges.
  bool ConfigureChildren(void* arg) override;
  float TopFrameMargin() override;
  float LeftFrameMargin() override;
  float BottomFrameMargin() override;
  float RightFrameMargin() override;
  bool EnvironmentChanged(unsigned short code) override;
  // Plain pointer motion hides the hint and the slid-in dock.
  int WhenEvent(WinObject* window, int code, WinEventStruct* event) override;
  // Only a maximized active sheet follows the workspace's size.
  void WhenResized(bool reason) override;
  // After an outline drag the active sheet's content is told its size.
  void WhenResizeEnd() override;
  // Maximized state is shared by all sheets of the workspace.
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  // A dropped slot is resized, a dropped toolbar docked or floated.
  bool PlaceChildAt(NamedDrawingObject* child, float x, float y, NamedDrawingObject* other) override;

  // Loads (or makes) the record "settings\WorkSpace"; false without one.
  virtual bool GetWorkspaceRegistry();
  // Asked for a toolbar before its specification file is loaded; none here.
  virtual DockableFrame* GenerateEmbededDockableFrame(const char* name, const char* folder, DockSlot* slot);
  // Makes the dock frames the application did not give.
  void CreateDefaultDockFrame();
  // A dock frame re-laid its slots; `extent` is its place and size before.
  void DockFrameUpdate(DockFrame* dock, const XYWH& extent, bool redraw);
  // The range, in absolute coordinates, within which the resize edge of a
  // slot of one of the four docks may be dragged; `out` stays for a slot of
  // another parent.
  void GetDockBoundRect(DockSlot* slot, XYWH& out);
  // The end of a drag of a slot's resize edge at (x, y): the slot takes the
  // new length across, at least 12u.
  bool ResizeDockSlot(DockSlot* slot, float x, float y, NamedDrawingObject* dockFrame);
  // The dock frame of a dock position code; null for 17 or a missing dock.
  DockFrame* DockOfCode(uint16_t code);

  // ---- Docking, floating and hiding toolbars (workspace_toolbars.cpp)
  // Where a toolbar dragged to (x, y) (relative to the workspace) would
  // land: its dock position code and the dock point.
  XY GetDockPosition(float x, float y, uint16_t& code, NamedDrawingObject* dragged);
  // Docks a toolbar held by its own floating window into the dock of the
  // code at `at`.
  void Dock(DockableFrame* toolbar, uint16_t code, XY& at);
  // Takes a toolbar out of the tree into the hidden list, its place noted
  // in its configuration entry.
  virtual void HideDockableFrame(DockableFrame* toolbar, bool redraw);
  // Brings a hidden toolbar (the one given, else the one of that name)
  // back to its noted place; the toolbar, or none when not hidden.
  virtual DockableFrame* ShowDockableFrame(const char* name, DockableFrame* toolbar, bool relayout, bool redraw);
  // Counts moves of the same toolbar; the fifth in a row shows a hint.
  void CheckTryTimes(DockableFrame* toolbar);
  // Drops a toolbar outside the docks: it floats in a window of its own at
  // (x, y) relative to the workspace.
  void FloatToolbar(DockableFrame* toolbar, float x, float y, NamedDrawingObject* other);
  // A floating window for the toolbar: unnamed, a child of the workspace,
  // not yet initialised.
  FloatingDock* NewFloatingDock();
  // The window joins the workspace's and the application window's lists
  // of floating windows; Leave takes it out of both.
  void JoinFloating(FloatingDock* window);
  void LeaveFloating(FloatingDock* window);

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

  // ---- Sliding docks (workspace_sliding.cpp)
  // Slides in the dock of `which`: 0 top, 1 bottom, 2 left, 3 right.
  void ShowDockFrame(unsigned short which);
  // Shows the dock in a child window of its own at its edge; another dock
  // slid in goes first.
  void ShowSlidingDock(DockFrame* dock);
  // The slid-in dock goes back out of view with its window.
  void HideSlidingDock();
  // Hides the slid-in dock, unless it has just changed its size: then it
  // stays once and the answer is false.
  bool HideDockFrame(unsigned short which);
  // Whether a menu opened from inside the sliding window is open: the
  // slid-in dock then stays while the pointer is in the menu.
  bool SlidingMenuOpen();

  // ---- Background (workspace_background.cpp)
  // The picture of `which` (only 0): the record's, shown by a hidden image
  // object of the workspace, else the interface style's; null for others.
  NamedDrawingObject* GetWorkspaceImage(unsigned short which);
  // The record and its image object take the picture; nothing without a
  // record or for another `which`.
  void SetWorkspaceImage(DataShared* image, unsigned short which);
  // With the picture: the style's workspace picture, colour and background
  // style over the client area.
  void DrawBackground(const XY& position, const WH& size, bool withImage) override;

  // ---- Layout lines (workspace_layout_lines.cpp)
  // Each writes to `file` and answers false when the file reports an error.
  bool SaveDockFrame(std::FILE* file, DockFrame* dock);
  bool SaveDockableFrame(std::FILE* file, NamedDrawingObject* dock, int slot, DockableFrame* toolbar);
  bool SaveFloatingDock(std::FILE* file, NamedDrawingObject* parent, FloatingDock* window);

  uint32_t ws_state = 0;                     // WorkspaceStateBit
  NamedObject* top_dock = nullptr;           // referenced
  NamedObject* left_dock = nullptr;          // referenced
  NamedObject* right_dock = nullptr;         // referenced
  NamedObject* bottom_dock = nullptr;        // referenced
  std::vector<std::unique_ptr<DockableFrame, NodeFree>> hidden;  // out of the tree
  std::vector<FloatingDock*> floating;       // children of the workspace
  NamedObject* active_sheet = nullptr;       // referenced
  XY next_sheet_position{0, 0};
  WorkspaceConfigSpec* config = nullptr;     // owned by the registry
  FloatingDock* closing_floating = nullptr;  // referenced
  DrawingComposite* sliding_window = nullptr;  // a child while it exists
  DockFrame* sliding_dock = nullptr;         // held by the sliding window
  bool keep_slide = false;
  ImageObject* background_image = nullptr;   // a hidden child
  float left_width = 0;
  float right_width = 0;
  float top_height = 0;
  float bottom_height = 0;
  int32_t attempt_count = 0;
  DockableFrame* last_attempted = nullptr;   // referenced

 private:
  bool toolbars_made_ = false;
  // Sets a dock frame's side and direction and has it lay out its slots
  // for the size asked.
  void SetUpDock(DockFrame* dock, uint16_t side, WH request);
  // The height left between the top and bottom docks, at least 8u.
  float MiddleHeight(float h) const;
  // Lays the four docks along the edges and notes their thicknesses.
  void LayDocks();
  // A shown toolbar back into its noted slot of `dock`, or into its own
  // floating window.
  void ShowDocked(DockableFrame* toolbar, ToolbarConfig& entry, DockFrame* dock, bool relayout, bool redraw);
  void ShowFloating(DockableFrame* toolbar, ToolbarConfig& entry);
  // Lays sheets out in a grid: columns, or rows when `across`.
  void TileWorksheets(bool across);
  // The active sheet after a layout: activated when it became active now,
  // else told its size.
  void BringActiveSheetUpToDate(WorkSheet* madeActive, bool activeSet);
};

// The application's current workspace; null when none.
VWorkspace* CurrentWorkspace();
// The workspace `object` is, or null.
VWorkspace* WorkspaceOf(NamedObject* object);
