// WorkspaceConfigSpec (script class "WorkspaceConfigSpec"): the persistent
// record "settings\WorkSpace" of the docking workspace. One entry per
// toolbar says where its specification file lies, where it was docked or
// floated and with which sizes; the record also holds the workspace's
// background picture and the application's caption arrangement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

class DataShared;
class DockableFrame;
class DockFrame;
class DockSlot;
class VWorkspace;

// Bits of an entry's status (the set ToolbarStatus).
enum ToolbarStatusBit : uint32_t {
  kToolbarDock = 0x1,
  kToolbarFloating = 0x2,
  kToolbarHide = 0x4,
  kToolbarExpand = 0x8,
};

// Bits of the workspace state (the set WSStatus).
enum WorkspaceStateBit : uint32_t {
  kWorkspaceMaxClient = 0x1,
  kWorkspaceMaxWin = 0x2,
  kWorkspaceMaxSpace = 0x4,
};

// The last slot number an entry may name: a record that names a later
// one docks nothing, so that it cannot make slots without end.
constexpr int32_t kMaxDockSlotNumber = 63;
// The toolbar index of a toolbar without an entry.
constexpr uint16_t kNoToolbarEntry = 0xFFFF;

// One element of the stream "toolbars" (the tuple ToolbarConfig). The
// texts are engine strings owned by the record.
struct ToolbarConfig {
  char* name;
  char* dir;
  char* dockframename;
  int32_t slotnum;
  float x;
  float y;
  float vw;
  float vh;
  float hw;
  float hh;
  float fw;
  float fh;
  uint32_t status;
};

class WorkspaceConfigSpec : public NamedObject {
 public:
  WorkspaceConfigSpec(unsigned long classId, const char* name, NamedObject* parent);

  void Clearance() override;
  // Makes the toolbars the entries list, docked, floating or hidden.
  virtual void CreateToolbars();
  // Copies the live arrangement of the toolbars, the holding sheet's
  // rectangle and the workspace state into the record; every length ends
  // as a unit count.
  virtual void CollectToolbarLayout();

  // The workspace's dock of that exact name ("top_dock" ...); null for any
  // other name or without a workspace.
  DockFrame* FindDockFrame(const char* name);
  // Records in the toolbar's entry the dock it went to (none: floating) and
  // adds `bits` to its status.
  void UpdateToolbarEntry(DockableFrame* toolbar, DockFrame* dock, uint32_t bits);
  static DockSlot* NthDockSlot(DockFrame* dock, int n);
  static int CountDockSlots(DockFrame* dock);
  static int DockSlotIndex(DockFrame* dock, DockSlot* slot);

  uint32_t EntryCount() const;
  ToolbarConfig* Entry(uint32_t index);
  // The entry of a toolbar made from the record; null for a toolbar
  // without one.
  ToolbarConfig* EntryOf(DockableFrame* toolbar);
  // Stops using the three pictures.
  void ReleaseImages();

  void* toolbars = nullptr;  // stream block of ToolbarConfig, owned
  XYWH xywh{0, 0, 0, 0};
  uint32_t status = 0;
  DataShared* tbarimg = nullptr;
  DataShared* tbarimg1 = nullptr;
  DataShared* wpback = nullptr;
  uint16_t cap_style = 0;
  VWorkspace* workspace = nullptr;  // referenced

 private:
  void CreateDocked(uint32_t index, ToolbarConfig& entry, DockableFrame*& expandLater);
  void CreateFloating(uint32_t index, ToolbarConfig& entry);
};

WorkspaceConfigSpec* WorkspaceConfigOf(NamedObject* object);

// The specification file of a toolbar entry: "<working folder>/supp/toolbox/
// [<dir>/]<name>.yspc". None when the name is empty or holds a separator or
// "..", when the folder is absolute or climbs with "..", or when the path
// found does not lie inside the toolbox folder.
std::optional<std::string> ToolbarSpecPath(const char* working, const char* dir, const char* name);

// Copies the six reference sizes of an entry into a toolbar.
void GiveReferenceSizes(DockableFrame* toolbar, const ToolbarConfig& entry);

// Registers the sets "ToolbarStatus" and "WSStatus", the tuple
// "ToolbarConfig" and the class "WorkspaceConfigSpec"; once.
void InitializeWorkspaceConfigTypes();
