/*
 * Turns a record of toolbar entries into docked, floating or hidden toolbars, and writes their
 * live arrangement back into it. CreateToolbars mends each entry's lengths and passes the usable
 * ones to CreateDocked or CreateFloating; CollectToolbarLayout goes the other way, matching
 * toolbars to entries by name. Between the two, a toolbar finds its entry by the index it keeps.
 * Both directions rely on `workspace`, whose hidden list takes the toolbars that are not shown. A
 * slot number counts only the slots among a dock's children, in making and collecting alike.
 */
#include "engine/ui/containers/docking/workspace_config.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/platform_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/type_tuple.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/floating_dock.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"

namespace {

// The band is half open: kGeoRelativeStart itself is no longer a unit count. Within it a value
// stands for its distance in pixels from kGeoPixelZero.
bool IsUnitCount(float v) { return v >= kGeoPixelBandStart && v < kGeoRelativeStart; }

bool SameText(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// The old string is freed before the new one is copied, so `text` must not point into the field's
// own string. Null leaves the field null.
void ReplaceText(char*& field, const char* text) {
  MemFree(field);
  field = text ? NewString(text) : nullptr;
}

ObjType* ClassNamed(const char* name) { return g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr; }

// The toolbar made from a specification file under `parent`; null when the
// file gives none or gives another kind of object.
DockableFrame* LoadToolbar(const ToolbarConfig& entry, NamedObject* parent, unsigned long options) {
  const char* working = g_scriptContext ? g_scriptContext->WorkingPath(parent) : nullptr;
  const std::optional<std::string> path = ToolbarSpecPath(working, entry.dir, entry.name);
  if (!path) {
    if (g_scriptContext)
      g_scriptContext->LogFault(std::string("WorkspaceConfigSpec: toolbar \"") + (entry.name ? entry.name : "") +
                                "\" names no file inside supp/toolbox");
    return nullptr;
  }
  // A file may describe some other class. Such an object has already joined `parent`, so it is
  // taken out of the tree before it is freed.
  NamedObject* made = LoadObjFromSpec(path->c_str(), parent, -1, ClassNamed("DockableFrame"), options);
  DockableFrame* toolbar = DockableOf(made);
  if (made && !toolbar) {
    made->Remove();
    TreeNode::Free(made);
  }
  return toolbar;
}

// A length turned into a unit count of whole pixels (unit counts stay).
float AsUnitCount(float v, bool horizontal) {
  if (IsUnitCount(v)) return v;
  // Beyond any screen: a value that reads as 0, without a conversion that
  // would overflow.
  constexpr float kFarthest = 1e7f;
  if (!std::isfinite(v) || std::fabs(v) > kFarthest) return kGeoRelativeStart;
  const DrawGC& gc = CurrentDrawGC();
  // A length that comes to 40 pixels is stored as kGeoPixelZero + 40.
  return kGeoPixelZero + float(horizontal ? gc.AbsPixelX(v) : gc.AbsPixelY(v));
}

// Whether a stored position or size can be used: finite and within the
// reach of a window (32767 pixels either way), or one of the codes and
// shares a length may take.
bool UsableEntryLength(float v) {
  // NaN and infinity go first, as the range tests below are meant for finite numbers. A unit count
  // 40000 pixels from kGeoPixelZero is refused, one 300 pixels away is kept. Values below
  // kGeoUnset are divided by the unit before the same limit applies.
  if (!std::isfinite(v)) return false;
  constexpr float kReach = 32767;
  if (IsUnitCount(v)) return std::fabs(v - kGeoPixelZero) <= kReach;
  if (v < kGeoUnset) return std::fabs(v / frame_scalars::Unit()) <= kReach;
  return AcceptableDockLength(v, false);
}

// An entry as a tampered or damaged record may give it: lengths out of
// reach become 0 and a slot number beyond the last slot a dock may hold
// makes the docked part unusable.
bool MakeEntryUsable(ToolbarConfig& entry, uint32_t index) {
  // The names serve the log only, but the two arrays must stay in the same order, since one index
  // picks from both.
  const char* names[] = {"x", "y", "vw", "vh", "hw", "hh", "fw", "fh"};
  float* values[] = {&entry.x, &entry.y, &entry.vw, &entry.vh, &entry.hw, &entry.hh, &entry.fw, &entry.fh};
  auto refuse = [&](const std::string& what) {
    if (g_scriptContext)
      g_scriptContext->LogFault("WorkspaceConfigSpec: toolbar entry " + std::to_string(index) + " (\"" +
                                (entry.name ? entry.name : "") + "\"): " + what);
  };
  // A refused length is replaced in the record itself and does not make the entry unusable; only
  // the slot number decides the result.
  for (size_t i = 0; i < std::size(values); ++i)
    if (!UsableEntryLength(*values[i])) {
      refuse(std::string("the ") + names[i] + " " + std::to_string(*values[i]) + " is out of reach and taken as 0");
      *values[i] = 0;
    }
  // This also bounds the loop in CreateDocked, which makes slots until the wanted number exists.
  if (entry.slotnum > kMaxDockSlotNumber) {
    refuse("the slot number " + std::to_string(entry.slotnum) + " lies beyond the last slot of a dock");
    return false;
  }
  return true;
}

// The screen's size in pixels.
WH ScreenPixels() {
  if (!g_platformContext) return WH{0, 0};
  return WH{float(g_platformContext->displayMetrics.screenWidth), float(g_platformContext->displayMetrics.screenHeight)};
}

}  // namespace

WorkspaceConfigSpec* WorkspaceConfigOf(NamedObject* object) { return dynamic_cast<WorkspaceConfigSpec*>(object); }

WorkspaceConfigSpec::WorkspaceConfigSpec(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent) {}

// Each entry owns its three strings, so they are freed while the block that holds the entries
// still exists. The workspace's pointer is cleared only if it still names this record, as it may
// have taken another.
void WorkspaceConfigSpec::Clearance() {
  for (uint32_t i = 0; i < EntryCount(); ++i) {
    ToolbarConfig* entry = Entry(i);
    MemFree(entry->name);
    MemFree(entry->dir);
    MemFree(entry->dockframename);
  }
  MemFree(toolbars);
  toolbars = nullptr;
  ReleaseImages();
  if (workspace && workspace->config == this) workspace->config = nullptr;
  workspace = nullptr;
  NamedObject::Clearance();
}

// Each pointer is left null, so a second call finds nothing to release.
void WorkspaceConfigSpec::ReleaseImages() {
  for (DataShared** image : {&wpback, &tbarimg, &tbarimg1}) {
    if (*image) UnregisterSharedData(*image, this);
    *image = nullptr;
  }
}

// The stream block begins with its element count; no block counts as no entries.
uint32_t WorkspaceConfigSpec::EntryCount() const { return toolbars ? LoadU32(toolbars) : 0; }

// The entries lie one after another behind the header. The result points into that block, so it
// holds only as long as the block does.
ToolbarConfig* WorkspaceConfigSpec::Entry(uint32_t index) {
  if (index >= EntryCount()) return nullptr;
  return reinterpret_cast<ToolbarConfig*>(static_cast<char*>(toolbars) + kStreamHeaderSize) + index;
}

// The index is the entry's place in the record, so entries must not change places while toolbars
// made from them exist.
ToolbarConfig* WorkspaceConfigSpec::EntryOf(DockableFrame* toolbar) {
  return toolbar ? Entry(toolbar->toolbar_index) : nullptr;
}

// ---- Docks and slots

DockFrame* WorkspaceConfigSpec::FindDockFrame(const char* name) {
  // Only these four fixed names are known. An entry with any other dock name, or none, gets no
  // dock, and CreateToolbars passes over it.
  if (!workspace || !name) return nullptr;
  const std::string_view wanted(name);
  if (wanted == "top_dock") return DockFrameOf(workspace->top_dock);
  if (wanted == "left_dock") return DockFrameOf(workspace->left_dock);
  if (wanted == "right_dock") return DockFrameOf(workspace->right_dock);
  if (wanted == "bottom_dock") return DockFrameOf(workspace->bottom_dock);
  return nullptr;
}

DockSlot* WorkspaceConfigSpec::NthDockSlot(DockFrame* dock, int n) {
  if (!dock || n < 0) return nullptr;
  // The count goes down only at slots. With children slot A, another object, slot B and n = 1, A
  // lowers n to 0, the other object is passed over and B is returned.
  for (TreeNode* node : ChildrenOf(dock))
    if (DockSlot* slot = SlotOf(node); slot && n-- == 0) return slot;
  return nullptr;
}

int WorkspaceConfigSpec::CountDockSlots(DockFrame* dock) {
  int count = 0;
  if (dock)
    for (TreeNode* node : ChildrenOf(dock))
      if (SlotOf(node)) ++count;
  return count;
}

// The inverse of NthDockSlot: the number it gives leads back to the same slot. A slot that is not
// a child of the dock gives -1.
int WorkspaceConfigSpec::DockSlotIndex(DockFrame* dock, DockSlot* slot) {
  int index = 0;
  if (dock)
    for (TreeNode* node : ChildrenOf(dock))
      if (DockSlot* each = SlotOf(node)) {
        if (each == slot) return index;
        ++index;
      }
  return -1;
}

// Only the opposite placement bit is cleared here; the new one must come in `bits`, and Hide and
// Expand stay as they were unless `bits` sets them. With a dock the slot number is also left
// alone, so the caller has to note it.
void WorkspaceConfigSpec::UpdateToolbarEntry(DockableFrame* toolbar, DockFrame* dock, uint32_t bits) {
  ToolbarConfig* entry = EntryOf(toolbar);
  if (!entry) return;
  if (dock) {
    ReplaceText(entry->dockframename, dock->Name());
    entry->status &= ~kToolbarFloating;
  } else {
    ReplaceText(entry->dockframename, nullptr);
    entry->slotnum = 0;
    entry->status &= ~kToolbarDock;
  }
  entry->status |= bits;
}

// ---- Making the toolbars

void GiveReferenceSizes(DockableFrame* toolbar, const ToolbarConfig& entry) {
  toolbar->vref_width = entry.vw;
  toolbar->v_ref_height = entry.vh;
  toolbar->h_ref_width = entry.hw;
  toolbar->href_height = entry.hh;
  toolbar->fref_width = entry.fw;
  toolbar->fref_height = entry.fh;
}

void WorkspaceConfigSpec::CreateToolbars() {
  if (!workspace || !EntryCount()) return;
  // Expanding waits until all entries are made, so that neighbours from later entries already
  // stand in the slot.
  std::vector<DockableFrame*> expandLater;
  // A toolbar keeps its entry's index in 16 bits, 0xFFFF meaning none.
  const uint32_t count = std::min<uint32_t>(EntryCount(), kNoToolbarEntry);
  for (uint32_t i = 0; i < count; ++i) {
    ToolbarConfig& entry = *Entry(i);
    const bool usable = MakeEntryUsable(entry, i);
    if (entry.status & kToolbarDock) {
      // The entry is passed over but stays in the record with its strings and status.
      if (!usable || !FindDockFrame(entry.dockframename)) continue;
      DockableFrame* expand = nullptr;
      CreateDocked(i, entry, expand);
      if (expand) expandLater.push_back(expand);
    }
    // An unusable slot number does not matter here, since a floating toolbar has no slot.
    if (entry.status & kToolbarFloating) CreateFloating(i, entry);
  }
  for (DockableFrame* toolbar : expandLater) toolbar->ExpandInSlot();
}

void WorkspaceConfigSpec::CreateDocked(uint32_t index, ToolbarConfig& entry, DockableFrame*& expandLater) {
  DockFrame* dock = FindDockFrame(entry.dockframename);
  DockSlot* slot = NthDockSlot(dock, entry.slotnum);
  ObjType* slotClass = ClassNamed("DockSlot");
  // Missing slots are made up to the wanted number. With one slot present and slotnum 2, n = 1
  // makes an empty slot and n = 2 makes the one used. The empty ones keep the numbering of the
  // record valid for other entries.
  for (int n = CountDockSlots(dock); !slot && slotClass && n <= entry.slotnum; ++n) {
    DockSlot* made = SlotOf(slotClass->NewObject(nullptr, dock));
    if (!made) return;
    made->workspace = workspace;
    if (n == entry.slotnum) slot = made;
  }
  if (!slot) return;
  // The workspace may supply the toolbar itself; the specification file is loaded only when it
  // gives none.
  DockableFrame* toolbar = workspace->GenerateEmbededDockableFrame(entry.name, entry.dir, slot);
  if (!toolbar) toolbar = LoadToolbar(entry, slot, 0);
  if (!toolbar) return;
  toolbar->toolbar_index = uint16_t(index);
  toolbar->x = entry.x;
  toolbar->y = entry.y;
  GiveReferenceSizes(toolbar, entry);
  toolbar->dock_frame = dock;
  // The toolbar is initialised inside its slot and then taken out of the tree. It must leave the
  // tree before the hidden list takes ownership, or it would have two owners. The dock is laid out
  // again without it, while dock_frame still names the dock it belongs to.
  if (entry.status & kToolbarHide) {
    toolbar->Initialize();
    toolbar->draw_style |= kDrawStyleHidden;
    toolbar->Remove();
    workspace->hidden.emplace_back(toolbar);
    dock->RelayoutSlots(true);
    return;
  }
  // Toolbars in a slot are kept ordered by x, or by y in a vertical dock. With neighbours at 10
  // and 80, a toolbar at 40 goes in front of the one at 80. Equal positions keep the record's
  // order. The loop must end after the move, because it changes the child list being walked.
  const bool rows = !(dock->layout & kLayVertical);
  for (TreeNode* node : ChildrenOf(slot)) {
    DockableFrame* other = DockableOf(node);
    if (!other || other == toolbar) continue;
    if (rows ? other->x > toolbar->x : other->y > toolbar->y) {
      toolbar->PlaceInFrontOf(other, false);
      break;
    }
  }
  toolbar->Initialize();
  if (entry.status & kToolbarExpand) expandLater = toolbar;
}

void WorkspaceConfigSpec::CreateFloating(uint32_t index, ToolbarConfig& entry) {
  const WH screen = ScreenPixels();
  // Keeps the window's corner at least 25 pixels inside the right and bottom edges: on a screen
  // 1920 wide, x is at most kGeoPixelZero + 1895. The entry itself is changed, and lengths that
  // are not unit counts are left alone.
  if (IsUnitCount(entry.x)) entry.x = std::min(entry.x, kGeoPixelZero + screen.w - 25);
  if (IsUnitCount(entry.y)) entry.y = std::min(entry.y, kGeoPixelZero + screen.h - 25);
  // If a floating window already holds a toolbar of this name, it is only moved and no second
  // toolbar is made. The position is also stored in the window, which covers one whose system
  // window does not exist yet.
  for (FloatingDock* window : workspace->floating) {
    if (!window->frame || !SameText(window->frame->Name(), entry.name)) continue;
    if (window->HasOSWindow() && window->Window()) window->PositionConfigure(entry.x, entry.y, true);
    window->win_x = entry.x;
    window->win_y = entry.y;
    return;
  }
  DockableFrame* toolbar = workspace->GenerateEmbededDockableFrame(entry.name, entry.dir, nullptr);
  if (!toolbar) toolbar = LoadToolbar(entry, workspace, kLoadReport | kLoadInitialize);
  if (!toolbar) return;
  toolbar->toolbar_index = uint16_t(index);
  GiveReferenceSizes(toolbar, entry);
  toolbar->Initialize();
  toolbar->ConfigureChildren(nullptr);
  toolbar->workspace = workspace;
  const WH content = toolbar->ChildrenSize(false);
  // The size is known only after ConfigureChildren. A toolbar without content would give an empty
  // window, so it joins the hidden list like one marked hidden, though its entry's status is not
  // changed.
  if (content.w <= 0 || content.h <= 0 || (entry.status & kToolbarHide)) {
    toolbar->Remove();
    workspace->hidden.emplace_back(toolbar);
    return;
  }
  FloatingDock* window = workspace->NewFloatingDock();
  if (!window) return;
  toolbar->Reparent(window);
  toolbar->PositionConfigure(0, 0, true);
  toolbar->dock_frame = nullptr;
  toolbar->border_style = 13;
  toolbar->bkg_color = 1;
  toolbar->dock_state = (toolbar->dock_state & ~kDockDocked) | kDockFloating;
  toolbar->border_width = dock_units::U(2);
  toolbar->sash_pos = 255;
  toolbar->layout |= kLayTopLevel;
  // The link CollectToolbarLayout and the name search above use to get from a window to its
  // toolbar.
  window->frame = toolbar;
  window->win_height = toolbar->fref_height;
  window->win_width = toolbar->fref_width;
  // With the centring style off, the window can open at the entry's position.
  window->win_style &= ~kCompositeStyleCenter;
  window->Initialize();
  window->win_x = entry.x;
  window->win_y = entry.y;
  toolbar->ResetChildPosition(WH{toolbar->fref_width, toolbar->fref_height});
  workspace->JoinFloating(window);
  // For a floating toolbar the Expand bit means collapsed, unlike in a dock. Only the window
  // shrinks to 16u; fref_height keeps the full height, which CollectToolbarLayout reads back.
  if (entry.status & kToolbarExpand) {
    toolbar->dock_state |= kDockCollapsed;
    window->win_height = dock_units::U(16);
  }
}

// ---- Collecting the arrangement

void WorkspaceConfigSpec::CollectToolbarLayout() {
  if (workspace) {
    // When the workspace lies in a work sheet, the record takes that sheet's normal rectangle;
    // otherwise xywh keeps its earlier value.
    if (WorkSheet* holder = WorkSheetOf(NamedObjectOf(workspace->parent))) holder->NormalRect(xywh);
    status = workspace->ws_state;
  }
  for (uint32_t i = 0; i < EntryCount(); ++i) {
    ToolbarConfig& entry = *Entry(i);
    const bool docked = entry.status & kToolbarDock;
    // Hidden toolbars are in neither a dock nor a floating window, so their entries keep the
    // values noted earlier.
    const bool hiddenEntry = entry.status & kToolbarHide;
    if (docked && !hiddenEntry) {
      DockFrame* dock = FindDockFrame(entry.dockframename);
      int k = 0;
      bool found = false;
      for (TreeNode* slotNode : ChildrenOf(dock)) {
        DockSlot* slot = SlotOf(slotNode);
        // The break below leaves only the inner loop, so `found` makes the remaining slots pass
        // without effect.
        if (!slot || found) continue;
        for (TreeNode* node : ChildrenOf(slot)) {
          DockableFrame* toolbar = DockableOf(node);
          if (!toolbar || !SameText(toolbar->Name(), entry.name)) continue;
          entry.x = toolbar->x;
          entry.y = toolbar->y;
          entry.vw = toolbar->vref_width;
          entry.vh = toolbar->v_ref_height;
          entry.hw = toolbar->h_ref_width;
          entry.hh = toolbar->href_height;
          entry.fw = toolbar->fref_width;
          entry.fh = toolbar->fref_height;
          // `k` counts slots alone, as NthDockSlot does: a toolbar in the third slot gets 2, and
          // CreateDocked finds the same slot again.
          entry.slotnum = k;
          entry.status = (toolbar->dock_state & kDockExpanded) ? entry.status | kToolbarExpand
                                                               : entry.status & ~kToolbarExpand;
          found = true;
          break;
        }
        ++k;
      }
    } else if (!docked && !hiddenEntry && workspace) {
      for (FloatingDock* window : workspace->floating) {
        DockableFrame* toolbar = window->frame;
        if (!toolbar || !SameText(toolbar->Name(), entry.name)) continue;
        entry.x = window->win_x;
        entry.y = window->win_y;
        // A collapsed window is only a low strip, so its client size would lose the full height;
        // the toolbar's own floating size is stored instead. An open window's client size includes
        // what the user dragged it to.
        if (toolbar->dock_state & kDockCollapsed) {
          entry.status |= kToolbarExpand;
          entry.fw = toolbar->fref_width;
          entry.fh = toolbar->fref_height;
        } else {
          entry.status &= ~kToolbarExpand;
          const WH client = window->ClientSize();
          entry.fw = client.w;
          entry.fh = client.h;
        }
        break;
      }
    }
    // Runs for every entry, hidden ones too. Widths and heights are converted separately because
    // the two directions have pixel conversions of their own.
    for (float* v : {&entry.x, &entry.vw, &entry.hw, &entry.fw}) *v = AsUnitCount(*v, true);
    for (float* v : {&entry.y, &entry.vh, &entry.hh, &entry.fh}) *v = AsUnitCount(*v, false);
  }
}

// ---- The specification path

std::optional<std::string> ToolbarSpecPath(const char* working, const char* dir, const char* name) {
  namespace fs = std::filesystem;
  if (!working || !*working || !name || !*name) return std::nullopt;
  // The name must be a single file name; folders belong in `dir`.
  const std::string_view plainName(name);
  if (plainName.find_first_of("/\\") != std::string_view::npos || plainName == "." || plainName == "..")
    return std::nullopt;
  fs::path relative;
  if (dir && *dir) {
    std::string folder(dir);
    // Backslashes become slashes so that the path splits into the same parts on every platform,
    // and the test for ".." sees each part.
    for (char& c : folder)
      if (c == '\\') c = '/';
    const fs::path sub(folder);
    // Joining a rooted path with `/` would replace the toolbox folder instead of extending it. On
    // Windows, "C:tools" has a root name although it is not absolute, hence the separate tests.
    if (sub.is_absolute() || sub.has_root_name() || sub.has_root_directory()) return std::nullopt;
    for (const fs::path& part : sub)
      if (part == "..") return std::nullopt;
    relative = sub;
  }
  const fs::path toolbox = fs::path(working) / "supp" / "toolbox";
  const fs::path file = toolbox / relative / (std::string(name) + ".yspc");
  std::error_code error;
  // Both paths are resolved the same way, links included, so they can be compared.
  // weakly_canonical accepts a path whose last parts do not exist; whether the file is there shows
  // when it is loaded.
  const fs::path root = fs::weakly_canonical(toolbox, error);
  if (error) return std::nullopt;
  const fs::path resolved = fs::weakly_canonical(file, error);
  if (error) return std::nullopt;
  // The comparison goes part by part, not by characters: with root /w/supp/toolbox,
  // /w/supp/toolbox2/a.yspc differs at the last root part and is refused. Something must also
  // remain after the root, so the toolbox folder itself is no answer.
  auto [rootEnd, inside] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
  if (rootEnd != root.end() || inside == resolved.end()) return std::nullopt;
  return resolved.string();
}

// ---- Registration

void InitializeWorkspaceConfigTypes() {
  if (!g_scriptContext || RegisteredType("WorkspaceConfigSpec")) return;
  auto* toolbarStatus = new TypeSet("ToolbarStatus");
  unsigned short bit = 0;
  // The order fixes the bit numbers, Dock 0 to NotUse 4. They must agree with the kToolbar
  // constants, and a changed order would give saved records another meaning.
  for (const char* name : {"Dock", "Floating", "Hide", "Expand", "NotUse"}) toolbarStatus->AddName(name, bit++);
  auto* workspaceState = new TypeSet("WSStatus");
  bit = 0;
  for (const char* name : {"MaxClient", "MaxWin", "MaxSpace"}) workspaceState->AddName(name, bit++);

  auto* entry = new TypeTuple("ToolbarConfig");
  auto* none = static_cast<ObjExpr*>(nullptr);
  ObjType* text = KernelType(kKernelString);
  ObjType* scalar = KernelType(kKernelGeoScalar);
  entry->AddElement("name", text, offsetof(ToolbarConfig, name), none);
  entry->AddElement("dir", text, offsetof(ToolbarConfig, dir), none);
  entry->AddElement("dockframename", text, offsetof(ToolbarConfig, dockframename), none);
  entry->AddElement("slotnum", KernelType(kKernelInt), offsetof(ToolbarConfig, slotnum), none);
  entry->AddElement("x", scalar, offsetof(ToolbarConfig, x), none);
  entry->AddElement("y", scalar, offsetof(ToolbarConfig, y), none);
  entry->AddElement("vw", scalar, offsetof(ToolbarConfig, vw), none);
  entry->AddElement("vh", scalar, offsetof(ToolbarConfig, vh), none);
  entry->AddElement("hw", scalar, offsetof(ToolbarConfig, hw), none);
  entry->AddElement("hh", scalar, offsetof(ToolbarConfig, hh), none);
  entry->AddElement("fw", scalar, offsetof(ToolbarConfig, fw), none);
  entry->AddElement("fh", scalar, offsetof(ToolbarConfig, fh), none);
  entry->AddElement("status", toolbarStatus, offsetof(ToolbarConfig, status), none);
  entry->Initialize();
  // Entry() steps through the stream by sizeof(ToolbarConfig), so the script system's layout must
  // have exactly that size. Otherwise the record class is not registered at all.
  if (entry->instanceSize != sizeof(ToolbarConfig)) return;
  auto* entries = new TypeStream(nullptr, entry);

  SampleFields<WorkspaceConfigSpec> f(
      new MakingClass<WorkspaceConfigSpec>("WorkspaceConfigSpec", KernelType(kKernelObject)));
  f.Add("toolbars", entries, &WorkspaceConfigSpec::toolbars);
  f.Add("xywh", KernelType(kKernelXYWH), &WorkspaceConfigSpec::xywh);
  f.Add("status", workspaceState, &WorkspaceConfigSpec::status);
  ObjType* image = KernelType(kKernelImageStruct);
  // The two toolbar pictures are left out when the record is saved, whereas wpback below is saved
  // with it.
  MarkField(f.Add("tbarimg", image, &WorkspaceConfigSpec::tbarimg), kFieldNotSaved);
  MarkField(f.Add("tbarimg1", image, &WorkspaceConfigSpec::tbarimg1), kFieldNotSaved);
  f.Add("wpback", image, &WorkspaceConfigSpec::wpback);
  f.Add("cap_style", RegisteredType("CapStyle"), &WorkspaceConfigSpec::cap_style);
}
