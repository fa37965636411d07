// The workspace's side of moving toolbars: where a dropped toolbar goes,
// docking, floating, hiding and showing toolbars with their places noted in
// the configuration record, and the hint after repeated moves.
#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/app/app_context.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/script_context.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/dock_frame.h"
#include "engine/ui/containers/docking/dock_outline.h"
#include "engine/ui/containers/docking/dock_slot.h"
#include "engine/ui/containers/docking/dockable_frame.h"
#include "engine/ui/containers/docking/floating_dock.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"

using dock_units::U;

namespace {

constexpr unsigned kAttemptWindowMs = 8000;
constexpr unsigned kHintDelayMs = 100;
// The count starts at 0 with the first move of a toolbar, so the fifth move in a row is the one
// that goes past this limit.
constexpr int kAttemptsBeforeHint = 3;

DrawingComposite* ApplicationWindow() {
  return g_scriptContext ? dynamic_cast<DrawingComposite*>(g_scriptContext->appModel) : nullptr;
}

// The start of the slot boundary near `q` (6u either side) along a dock
// frame: true on a boundary, false inside a slot (`at` its start).
bool FindSlotBoundary(DockFrame* dock, float q, bool alongX, float& at) {
  // Children are taken in order, and those that do not start beyond the previous one are skipped.
  // With starts at 0, 30 and 60 units, q = 33 is on the boundary at 30, q = 45 lies inside the
  // slot that starts at 30, and q = 80 in the last one at 60.
  at = 0;
  float previous = 0;
  bool seenStart = false;
  for (TreeNode* node : ChildrenOf(dock)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!child) continue;
    const XY position = child->PositionBeforeTransform();
    const float start = alongX ? position.x : position.y;
    if (!seenStart && start <= 0) continue;
    seenStart = true;
    if (start <= previous) continue;
    if (start - dock_units::U(6) <= q && q <= start + dock_units::U(6)) {
      at = start;
      return true;
    }
    if (q < start - dock_units::U(6)) {
      at = previous;
      return false;
    }
    previous = start;
  }
  at = previous;
  return false;
}

// A frame of its own that a floating window file gave for the toolbar.
Frame* ContentFrameOf(FloatingDock* window) {
  for (TreeNode* node : ChildrenOf(window))
    if (Frame* frame = FrameOf(node); frame && !DockableOf(frame)) return frame;
  return nullptr;
}

}  // namespace

// Takes a point counted from the workspace's own corner and returns where the outline goes, with
// the workspace's Position() added. `code` tells the kind of place: 1 to 4 top, 5 to 8 bottom, 9
// to 12 left, 13 to 16 right, otherwise floating. Within each four, two codes stand for the dock's
// edges, one for the inside of a slot and one for a slot boundary.
XY VWorkspace::GetDockPosition(float x, float y, uint16_t& code, NamedDrawingObject* dragged) {
  const XY p = Position();
  const WH size = SizeBeforeTransform();
  const float d = U(10);
  DockFrame* top = DockFrameOf(top_dock);
  DockFrame* bottom = DockFrameOf(bottom_dock);
  DockFrame* left = DockFrameOf(left_dock);
  DockFrame* right = DockFrameOf(right_dock);
  // Docks out of view in a full-screen sheet take no room, except the one
  // slid in.
  const bool away = ws_state & kWorkspaceMaxSpace;
  auto offset = [&](DockFrame* dock, bool height) {
    if (!dock || (away && dock != sliding_dock)) return 0.0f;
    const WH s = dock->SizeBeforeTransform();
    return std::max(0.0f, height ? s.h : s.w);
  };
  const float t = offset(top, true), b = offset(bottom, true), l = offset(left, false), r = offset(right, false);
  // A dock that takes no room still catches a toolbar within 10 units of its edge; a dock that
  // does not exist catches nothing.
  auto catchOf = [&](DockFrame* dock, float thick) { return dock ? std::max(thick, d) : 0.0f; };
  const float T = catchOf(top, t), B = catchOf(bottom, b), L = catchOf(left, l), R = catchOf(right, r);
  const float W = size.w, H = size.h;
  code = kDockCodeFloating;
  auto* toolbar = DockableOf(dragged);
  const bool mayDock = toolbar && !((toolbar->dock_state & kDockFloating) && (toolbar->style & kDockNoDock));
  if (mayDock && x >= 0 && x <= W && !(toolbar->style & kDockNoTopBottom)) {
    float at = 0;
    if (top && y >= 0 && y <= T) {
      // The inner edge is tested before the outer one, which decides for thin docks where the two
      // strips overlap. With a height of 60, y = 55 gives code 2, y = 5 gives code 1 and y = 30
      // looks for a slot. An empty dock has T = d and gives code 2 throughout.
      if (y >= T - d) return code = 2, XY{p.x, p.y + t};
      if (y <= d) return code = 1, XY{p.x, p.y};
      code = FindSlotBoundary(top, y, false, at) ? 4 : 3;
      return XY{p.x, p.y + at};
    }
    if (bottom && y >= H - B && y <= H) {
      if (y <= H - B + d) return code = 5, XY{p.x, p.y + H - b};
      if (y >= H - d) return code = 6, XY{p.x, p.y + H};
      // The search wants a distance from the dock's own start: with H = 600 and B = 40, y = 580
      // becomes 20.
      code = FindSlotBoundary(bottom, y - H + B, false, at) ? 8 : 7;
      return XY{p.x, p.y + H - b + at};
    }
  }
  // The side docks reach only from below the top strip to above the bottom strip, so the corners
  // are not theirs.
  if (mayDock && y >= T && y <= H - B && !(toolbar->style & kDockNoDock)) {
    float at = 0;
    if (left && x >= 0 && x <= L) {
      if (x >= L - d) return code = 10, XY{p.x + l, p.y + t};
      if (x <= d) return code = 9, XY{p.x, p.y + t};
      code = FindSlotBoundary(left, x, true, at) ? 12 : 11;
      return XY{p.x + at, p.y + t};
    }
    if (right && x >= W - R && x <= W) {
      if (x <= W - R + d) return code = 13, XY{p.x + W - r, p.y + t};
      if (x >= W - d) return code = 14, XY{p.x + W, p.y + t};
      code = FindSlotBoundary(right, x - W + R, true, at) ? 16 : 15;
      return XY{p.x + W - r + at, p.y + t};
    }
  }
  code = kDockCodeFloating;
  return XY{p.x + x, p.y + y};
}

void VWorkspace::Dock(DockableFrame* toolbar, uint16_t code, XY& at) {
  if (!toolbar) return;
  // Only a toolbar that is a direct child of its floating window goes on from here.
  auto* window = dynamic_cast<FloatingDock*>(toolbar->GetViewHolder());
  if (!window || DrawableOf(toolbar->parent) != window) return;
  DockFrame* dock = DockOfCode(code);
  // A code that names no dock falls back on the toolbar's last dock; without that either, the
  // toolbar stays as it is.
  if (!dock) dock = toolbar->dock_frame;
  if (!dock) return;
  // The window leaves the lists and lets go of the toolbar before it is closed. It is deleted only
  // at the very end, after the toolbar has been taken out of it.
  LeaveFloating(window);
  closing_floating = window;
  window->frame = nullptr;
  window->CloseWindow();
  // Undoes what FloatToolbar and ShowFloating set: the top-level layout bit, the background and
  // the border.
  toolbar->layout &= ~kLayTopLevel;
  toolbar->bkg_color = 0;
  toolbar->border_style = 1;
  toolbar->workspace = this;
  toolbar->Remove();
  toolbar->dock_state &= ~(kDockCollapsed | kDockExpanded | kDockFloating);
  toolbar->dock_state |= kDockDocked;
  toolbar->dock_frame = dock;
  toolbar->ResetChildPosition(ClientSize());
  dock->PlaceChildAt(toolbar, at.x, at.y, nullptr);
  // Recorded after the toolbar has been placed, so the entry names the dock it now lies in.
  if (config) config->UpdateToolbarEntry(toolbar, dock, kToolbarDock);
  CheckTryTimes(toolbar);
  if (g_platformContext) g_platformContext->DeleteObject(window);
}

// ---- Floating windows

FloatingDock* VWorkspace::NewFloatingDock() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("FloatingDock") : nullptr;
  return type ? FloatingDockOf(type->NewObject(nullptr, this)) : nullptr;
}

void VWorkspace::JoinFloating(FloatingDock* window) {
  // A window joins both lists once; a second call changes nothing. LeaveFloating takes it out of
  // both again and has to come before the window is deleted, since the lists hold plain pointers.
  if (!window || std::find(floating.begin(), floating.end(), window) != floating.end()) return;
  floating.push_back(window);
  if (DrawingComposite* main = ApplicationWindow()) main->floatingWindows.Append(window);
}

void VWorkspace::LeaveFloating(FloatingDock* window) {
  floating.erase(std::remove(floating.begin(), floating.end(), window), floating.end());
  if (DrawingComposite* main = ApplicationWindow()) main->floatingWindows.Remove(window);
}

void VWorkspace::FloatToolbar(DockableFrame* toolbar, float x, float y, NamedDrawingObject* other) {
  // The toolbar must not be null. It is taken out first, so that the test for an emptied slot
  // below no longer finds it there.
  toolbar->Remove();
  if (DockSlot* slot = SlotOf(other)) {
    DockFrame* dock = slot->OwnerDock();
    // A row the toolbar leaves empty goes at once rather than standing
    // empty until the dock next stacks its rows.
    bool emptied = true;
    for (TreeNode* node : ChildrenOf(slot))
      if (DrawableOf(node)) emptied = false;
    // When the slot's size changes or it is now empty, the dock has to stack its rows again;
    // otherwise redrawing the slot is enough.
    if ((slot->RelayoutTest(nullptr, nullptr) || emptied) && dock) {
      dock->ActionNotify(slot, kDockRelayoutQuiet, nullptr);
      UpdateSelf(false);
    } else {
      slot->UpdateSelf(false);
    }
  }
  FloatingDock* window = nullptr;
  const char* working = g_scriptContext ? g_scriptContext->WorkingPath(this) : nullptr;
  if (working && *working) {
    // A window described in the working folder is preferred to the plain class. The check uses the
    // error code form, so a missing or unreadable path counts as no file instead of throwing.
    const std::filesystem::path file = std::filesystem::path(working) / "supp" / "toolbox" / "_dock.yspc";
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
      NamedObject* made = LoadObjFromSpec(file.string().c_str(), this, -1,
                                          g_scriptContext->GetObjectClass("FloatingDock"), kLoadReport | kLoadInitialize);
      window = FloatingDockOf(made);
      // The file made an object of some other class; it is taken out of the workspace and freed,
      // and the plain class is used instead.
      if (made && !window) {
        made->Remove();
        TreeNode::Free(made);
      }
    }
  }
  if (window) window->Rename(!toolbar->title_text.empty() ? toolbar->title_text.c_str() : toolbar->Name());
  if (!window) window = NewFloatingDock();
  if (!window) return;
  toolbar->dock_frame = nullptr;
  toolbar->border_style = 13;
  toolbar->sash_pos = 255;
  window->frame = toolbar;
  toolbar->layout |= kLayTopLevel;
  toolbar->workspace = this;
  if (config) config->UpdateToolbarEntry(toolbar, nullptr, kToolbarFloating);
  CheckTryTimes(toolbar);
  toolbar->dock_state = (toolbar->dock_state & ~kDockDocked) | kDockFloating;
  window->win_style &= ~kCompositeStyleCenter;
  float fw = toolbar->FRefWidth(), fh = toolbar->FRefHeight();
  // With a content frame from the file, the window is larger than the toolbar by the frame's
  // margins and 6 units: a width of 200 with margins of 4 on each side gives 214. Without one, the
  // toolbar lies directly in the window and the two have the same size.
  if (Frame* content = ContentFrameOf(window)) {
    toolbar->Reparent(content);
    toolbar->PositionConfigure(0, 0, true);
    content->PositionConfigure(0, 0, true);
    window->win_width = content->LeftMargin() + content->RightMargin() + U(6) + fw;
    window->win_height = content->TopMargin() + content->BottomMargin() + U(6) + fh;
    content->SizeConfigure(window->win_width, window->win_height, true);
    toolbar->ResetChildPosition(WH{fw, fh});
  } else {
    toolbar->Reparent(window);
    toolbar->PositionConfigure(0, 0, true);
    toolbar->ResetChildPosition(WH{fw, fh});
    toolbar->bkg_color = 1;
    if (toolbar->style & kDockFixed) {
      // A fixed toolbar does not use its reference size: the window is fitted to its children and
      // margins, measured after the children were laid out.
      const WH children = toolbar->ChildrenSize(false);
      fw = children.w + toolbar->LeftMargin() + toolbar->RightMargin();
      fh = children.h + toolbar->TopMargin() + toolbar->BottomMargin();
      toolbar->border_style = 2;
    }
    window->win_width = fw;
    window->win_height = fh;
  }
  const XY view = ViewPosition();
  // Keeps a part of the window within reach: at least 16 units of its width stay right of zero, so
  // a width of 200 allows x down to -184, and the top goes no higher than -8 units.
  window->win_x = std::max(view.x + x, U(16) - window->win_width);
  window->win_y = std::max(view.y + y, -U(8));
  window->Initialize();
  JoinFloating(window);
  window->OpenWindow(toolbar->Name(), 0);
}

// ---- Hiding and showing

void VWorkspace::HideDockableFrame(DockableFrame* toolbar, bool redraw) {
  if (!toolbar || !config) return;
  for (const auto& held : hidden)
    if (held.get() == toolbar) return;
  // Without an entry that carries exactly the toolbar's name there is nowhere to note its place,
  // and the toolbar stays visible.
  ToolbarConfig* entry = config->EntryOf(toolbar);
  if (!entry || !entry->name || !toolbar->Name() || std::string(entry->name) != toolbar->Name()) return;
  if (entry->status & kToolbarDock) {
    DockSlot* slot = toolbar->Slot();
    DockFrame* dock = slot ? slot->OwnerDock() : nullptr;
    // The old slot number is kept when the toolbar's slot is not found in a dock.
    if (const int index = WorkspaceConfigSpec::DockSlotIndex(dock, slot); index >= 0) entry->slotnum = index;
    entry->x = toolbar->x;
    entry->y = toolbar->y;
    // Read while the toolbar is still in the slot, since it is taken out just below.
    const bool expanded = slot && slot->expanded_frame == toolbar;
    toolbar->Hide(false);
    toolbar->Remove();
    // `hidden` owns the toolbar from here until ShowDockableFrame releases it.
    hidden.emplace_back(toolbar);
    if (slot) {
      bool alone = true;
      for (TreeNode* node : ChildrenOf(slot))
        if (DrawableOf(node)) alone = false;
      // Remembers that the toolbar had a row to itself, so that ShowDocked gives it one again
      // instead of adding it to whichever row now has that number.
      if (alone) toolbar->dock_state |= kDockWasAlone;
      slot->width = -1;
      slot->height = -1;
    }
    ConfigureChildren(nullptr);
    if (NamedDrawingObject* sheet = DrawableOf(active_sheet)) sheet->WhenResized(false);
    if (redraw) UpdateSelf(true);
    if (expanded) entry->status |= kToolbarExpand;
  } else {
    const XY at = toolbar->ViewPosition();
    entry->x = at.x;
    entry->y = at.y;
    if (!toolbar->parent) return;
    if (FloatingDock* window = FloatingDockOf(toolbar->parent)) {
      LeaveFloating(window);
      window->frame = nullptr;
      window->CloseWindow();
      if (g_platformContext) g_platformContext->DeleteObject(window);
    }
    toolbar->Hide(false);
    toolbar->Remove();
    hidden.emplace_back(toolbar);
    // For a floating toolbar the expand bit stands for the rolled-up state; ShowFloating reads it
    // that way.
    if (toolbar->dock_state & kDockCollapsed)
      entry->status |= kToolbarExpand;
    else
      entry->status &= ~kToolbarExpand;
  }
  // The sizes are copied as they are stored, without decoding; ShowFloating decodes them when it
  // needs lengths.
  entry->vw = toolbar->vref_width;
  entry->vh = toolbar->v_ref_height;
  entry->hw = toolbar->h_ref_width;
  entry->hh = toolbar->href_height;
  entry->fw = toolbar->fref_width;
  entry->fh = toolbar->fref_height;
  entry->status |= kToolbarHide;
}

DockableFrame* VWorkspace::ShowDockableFrame(const char* name, DockableFrame* toolbar, bool relayout, bool redraw) {
  // A given toolbar decides alone; the name counts only when the pointer is null.
  auto held = std::find_if(hidden.begin(), hidden.end(), [&](const auto& each) {
    if (toolbar) return each.get() == toolbar;
    return name && each->Name() && std::string(each->Name()) == name;
  });
  // Nothing hidden matches, so the caller gets its own argument back, which is null when it asked
  // by name.
  if (held == hidden.end()) return toolbar;
  // Ownership is released before the element is erased, as erasing it first would delete the
  // toolbar.
  DockableFrame* shown = held->release();
  hidden.erase(held);
  ToolbarConfig* entry = config ? config->EntryOf(shown) : nullptr;
  if (!entry) return shown;
  shown->Show(false);
  if (entry->status & kToolbarDock) {
    DockFrame* dock = config->FindDockFrame(entry->dockframename);
    // A dock name the workspace does not know leads to the top dock.
    if (!dock) dock = DockFrameOf(top_dock);
    if (dock) ShowDocked(shown, *entry, dock, relayout, redraw);
  } else {
    ShowFloating(shown, *entry);
  }
  entry->status &= ~kToolbarHide;
  return shown;
}

void VWorkspace::ShowDocked(DockableFrame* toolbar, ToolbarConfig& entry, DockFrame* dock, bool relayout,
                            bool redraw) {
  ObjType* slotClass = g_scriptContext ? g_scriptContext->GetObjectClass("DockSlot") : nullptr;
  auto newSlot = [&]() -> DockSlot* {
    DockSlot* made = slotClass ? SlotOf(slotClass->NewObject(nullptr, dock)) : nullptr;
    if (made) made->workspace = this;
    return made;
  };
  DockSlot* at = WorkspaceConfigSpec::NthDockSlot(dock, entry.slotnum);
  DockSlot* slot = nullptr;
  bool made = false;
  if (toolbar->dock_state & kDockWasAlone) {
    // The last slot's Next() comes round to the first child, which counts as no next slot. An
    // empty slot after `at` is used again; otherwise a new one goes in front of `at`, so a toolbar
    // noted in slot 1 of rows A and B stands between them.
    DockSlot* next = at && at->Next() != dock->firstChild ? SlotOf(at->Next()) : nullptr;
    bool nextEmpty = next != nullptr;
    if (next)
      for (TreeNode* node : ChildrenOf(next))
        if (DrawableOf(node)) nextEmpty = false;
    if (nextEmpty) {
      slot = next;
    } else if ((slot = newSlot())) {
      made = true;
      if (at) slot->PlaceInFrontOf(at, false);
    }
    toolbar->dock_state &= ~kDockWasAlone;
  } else if (at) {
    slot = at;
  } else {
    // Fills the dock up with slots to the noted number: with 2 slots and slot 4 wanted, 2 and 3
    // are made empty and 4 receives the toolbar. The cap keeps a large number in the record from
    // making slots without end.
    const int last = std::min(entry.slotnum, kMaxDockSlotNumber);
    for (int n = WorkspaceConfigSpec::CountDockSlots(dock); n <= last; ++n) {
      slot = newSlot();
      if (!slot) break;
      made = true;
      if (n < last) slot->Initialize();
    }
  }
  if (!slot) return;
  toolbar->workspace = this;
  toolbar->dock_frame = dock;
  const bool rows = dock->IsRowDock();
  toolbar->Attach(slot);
  for (TreeNode* node : ChildrenOf(slot)) {
    DockableFrame* other = DockableOf(node);
    if (!other || other == toolbar) continue;
    const float mine = rows ? frame_scalars::UnitDecoded(toolbar->x) : frame_scalars::UnitDecoded(toolbar->y);
    const float theirs = rows ? frame_scalars::UnitDecoded(other->x) : frame_scalars::UnitDecoded(other->y);
    // Keeps the slot's toolbars in order along the dock: among others at 0, 100 and 200, one at
    // 150 goes in front of the one at 200. Without a later neighbour it stays where Attach put it.
    if (theirs > mine) {
      toolbar->PlaceInFrontOf(other, false);
      break;
    }
  }
  if (made) {
    // A new slot is initialized only now, with the toolbar already in it.
    slot->Initialize();
  } else {
    const WH client = slot->ClientSize();
    const WH size = toolbar->SizeBeforeTransform();
    // In a shared slot, a toolbar that takes less than half the length keeps its size: 300 in a
    // slot of 800 is fixed, 400 is not.
    if (rows && client.w / 2 > size.w) toolbar->layout |= kLayFixedW;
    if (!rows && client.h / 2 > size.h) toolbar->layout |= kLayFixedH;
  }
  if (entry.status & kToolbarExpand) toolbar->ExpandInSlot();
  if (relayout) {
    ConfigureChildren(nullptr);
    if (NamedDrawingObject* sheet = DrawableOf(active_sheet)) sheet->WhenResized(false);
    if (redraw) UpdateSelf(true);
  }
}

void VWorkspace::ShowFloating(DockableFrame* toolbar, ToolbarConfig& entry) {
  FloatingDock* window = NewFloatingDock();
  if (!window) return;
  window->frame = toolbar;
  toolbar->Reparent(window);
  toolbar->PositionConfigure(0, 0, true);
  toolbar->layout |= kLayTopLevel;
  // The new window opens unrolled; a noted roll-up is made again below.
  toolbar->dock_state = (toolbar->dock_state & ~(kDockDocked | kDockCollapsed)) | kDockFloating;
  toolbar->dock_frame = nullptr;
  toolbar->bkg_color = 1;
  toolbar->border_style = 13;
  toolbar->sash_pos = 255;
  // The reference sizes may be stored in coded form, so they are decoded before they serve as
  // window lengths.
  float w = frame_scalars::UnitDecoded(toolbar->fref_width), h = frame_scalars::UnitDecoded(toolbar->fref_height);
  toolbar->ResetChildPosition(WH{w, h});
  if (toolbar->style & kDockFixed) {
    const WH children = toolbar->ChildrenSize(false);
    w = children.w + toolbar->LeftMargin() + toolbar->RightMargin();
    h = children.h + toolbar->TopMargin() + toolbar->BottomMargin();
    toolbar->border_style = 2;
  }
  window->win_style &= ~kCompositeStyleCenter;
  window->win_width = w;
  window->win_height = h;
  window->Initialize();
  // The position is the one noted when the toolbar was hidden, taken without the limits
  // FloatToolbar applies.
  window->win_x = entry.x;
  window->win_y = entry.y;
  JoinFloating(window);
  window->OpenWindow(toolbar->Name(), 0);
  if (entry.status & kToolbarExpand) toolbar->ExpandFloatingDock();
}

// ---- Repeated attempts

void VWorkspace::CheckTryTimes(DockableFrame* toolbar) {
  if (toolbar && toolbar == last_attempted) {
    ++attempt_count;
    if (g_platformContext) g_platformContext->AddTimerEvent(0, this, kWorkspaceAttemptTimer, nullptr, kAttemptWindowMs);
  } else {
    attempt_count = 0;
  }
  // Counts 1 to 3 only start the longer timer, which ends the series. At 4 the count becomes -1,
  // the mark by which WhenTimerEvent knows that the hint is due, and the short timer is started.
  if (attempt_count > kAttemptsBeforeHint) {
    last_attempted = nullptr;
    attempt_count = -1;
    if (g_platformContext) g_platformContext->AddTimerEvent(0, this, kWorkspaceAttemptTimer, nullptr, kHintDelayMs);
  }
  last_attempted = toolbar;
}

void VWorkspace::WhenTimerEvent(unsigned int code, void* data) {
  if (code != kWorkspaceAttemptTimer) {
    Frame::WhenTimerEvent(code, data);
    return;
  }
  // A negative count shows the hint; any other means that the time ran out without enough moves.
  // Both cases start the series afresh.
  if (attempt_count < 0 && g_platformContext) g_platformContext->StartToolMessageDialogue("movedock", "@ToolTip", "Okay");
  attempt_count = 0;
  last_attempted = nullptr;
}
