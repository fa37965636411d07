// The workspace's side of its work sheets: which one is active, where new
// sheets and icons go, and the cascade, tile and close-all arrangements.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/interface_style.h"
#include "engine/ui/containers/docking/caption.h"
#include "engine/ui/containers/docking/dock_codes.h"
#include "engine/ui/containers/docking/work_sheet.h"
#include "engine/ui/containers/docking/workspace.h"
#include "engine/ui/containers/frame/frame_scalars.h"

using dock_units::U;

namespace {

// Offset of every second new sheet along both axes, in units that U() converts before use.
constexpr float kNewSheetStep = 25;
constexpr float kDefaultIconSide = 64;
constexpr float kDefaultCaptionHeight = 20;
// The most cells of the icon grid along each side.
constexpr int kIconGridMax = 200;

bool Hidden(const NamedDrawingObject* object) { return object->draw_style & kDrawStyleHidden; }

// The number of sheets in each column (row) of a tiling of n sheets.
std::vector<int> TileGroups(int n) {
  if (n <= 0) return {};
  // c is the whole part of the square root. A square number gives c groups of c; otherwise the
  // largest divisor from c down to 2 sets the group size, so 6 gives three groups of 2 and 10
  // gives five groups of 2.
  const int c = std::max(1, int(std::sqrt(double(n))));
  if (c * c == n) return std::vector<int>(size_t(c), c);
  for (int d = c; d >= 2; --d)
    if (n % d == 0) return std::vector<int>(size_t(n / d), d);
  // Reached when no such divisor exists. For n of 2 or 3, c is 1 and every sheet gets a group of
  // its own. Otherwise m ends as the whole part of n / c, and the r sheets left over go one each
  // to the last groups: 7 has c = 2, m = 3 and r = 1 and gives 2, 2, 3. The sizes add up to n,
  // which TileWorksheets relies on to reach every sheet.
  int m = n;
  if (c > 1) {
    m = c;
    while (c * (m + 1) < n) ++m;
  }
  const int r = n % c;
  std::vector<int> groups(size_t(std::max(0, m - r)), c);
  groups.insert(groups.end(), size_t(r), c + 1);
  return groups;
}

// Takes a sheet out of the maximized state in place, its caption button
// back to "Maximize".
void LeaveMaximized(WorkSheet* sheet, bool resized) {
  if (Caption* bar = sheet->SheetCaption())
    bar->SetCaptionButtonIcon(bar->maximize_button, "Maximize", kCapButtonMaximize);
  // Both bits are cleared before the geometry is worked out again, so that the children are
  // configured for a sheet that no longer counts as maximized.
  sheet->sheet_state &= ~kSheetMaximized;
  sheet->draw_style &= ~kDrawStyleSizeDisable;
  sheet->InvalidateGeometry();
  sheet->ConfigureChildren(nullptr);
  if (NamedDrawingObject* content = DrawableOf(sheet->sheet)) content->WhenResized(resized);
}

void PlaceSheet(WorkSheet* sheet, float x, float y, float w, float h) {
  sheet->PositionConfigure(x, y, true);
  sheet->SizeConfigure(w, h, true);
}

}  // namespace

// The list is a copy in child order, so callers can activate, move or close sheets while they go
// through it. The pointers are borrowed.
std::vector<WorkSheet*> VWorkspace::Worksheets() {
  std::vector<WorkSheet*> sheets;
  for (TreeNode* node : ChildrenOf(this))
    if (WorkSheet* sheet = WorkSheetOf(NamedObjectOf(node))) sheets.push_back(sheet);
  return sheets;
}

WorkSheet* VWorkspace::ActiveSheet() { return WorkSheetOf(active_sheet); }

// Swaps the reference the workspace holds and nothing more; activating and deactivating sheets is
// left to the callers. Setting the same sheet again returns early, so one reference is held
// however often it is set.
void VWorkspace::SetActiveSheet(WorkSheet* sheet) {
  if (active_sheet == sheet) return;
  if (active_sheet) active_sheet->SubRefObject(this);
  active_sheet = sheet;
  if (sheet) sheet->AddRefObject(this);
}

bool VWorkspace::SetTool(Frame*, NamedObject*, bool) { return false; }

// ---- Activation ---------------------------------------------------------------------------

void VWorkspace::ActivateWorksheet(WorkSheet* sheet, bool redraw) {
  WorkSheet* active = ActiveSheet();
  if (!sheet || sheet == active) return;
  bool wasMaximized = false;
  if (active) {
    // A maximized sheet gives up that state before it is deactivated. Its tool buttons are dealt
    // with first, while both its own caption and that of the sheet holding the workspace are
    // known.
    if (active->IsMaximized()) {
      WorkSheet* holder = WorkSheetOf(NamedObjectOf(parent));
      Caption* activeBar = active->SheetCaption();
      if (holder && holder->SheetCaption() && activeBar) {
        activeBar->MoveToolButtons(holder->SheetCaption());
        activeBar->ConfigureChildren(nullptr);
      }
      LeaveMaximized(active, false);
      wasMaximized = true;
    }
    active->Deactivate(false, 0);
  }
  // The new sheet takes over the maximized state, either from the sheet that just left it or
  // because the workspace state still asks for it.
  if (wasMaximized || (ws_state & kWorkspaceMaxClient))
    sheet->Maximize(redraw);
  else
    sheet->Activate(redraw, 0);
  SetActiveSheet(sheet);
  NamedDrawingObject* content = DrawableOf(sheet->sheet);
  if (NamedDrawingObject* holder = GetViewHolder(); content && holder) holder->ChildRequestGrab(content, false);
}

void VWorkspace::SetToFront(WorkSheet* sheet, bool redraw) {
  if (!sheet) return;
  // Activation comes first and does nothing to an icon as such, so an iconized sheet that is
  // already active is still restored below.
  if (sheet != ActiveSheet()) ActivateWorksheet(sheet, redraw);
  if (sheet->IsIconized()) sheet->Restore(redraw);
}

WorkSheet* VWorkspace::DeactivateWorksheet(WorkSheet* sheet, bool redraw) {
  // Null means that nothing changed: the sheet was not the active one, or no other sheet could
  // take its place and it stays active.
  if (!sheet || sheet != ActiveSheet()) return nullptr;
  WorkSheet* chosen = nullptr;
  for (WorkSheet* other : Worksheets())
    if (other != sheet && !other->IsIconized() && !other->IsActive()) {
      chosen = other;
      break;
    }
  if (!chosen) return nullptr;
  // With the bit cleared, a later ActivateWorksheet does not maximize its sheet on account of this
  // flag.
  ws_state &= ~kWorkspaceMaxClient;
  sheet->Deactivate(false, 0);
  chosen->Activate(redraw, 0);
  SetActiveSheet(chosen);
  return chosen;
}

void VWorkspace::PrevWorksheet() {
  std::vector<WorkSheet*> shown;
  for (WorkSheet* sheet : Worksheets())
    if (!Hidden(sheet)) shown.push_back(sheet);
  if (shown.empty()) return;
  WorkSheet* active = ActiveSheet();
  auto at = std::find(shown.begin(), shown.end(), active);
  WorkSheet* found = shown.front();
  // Steps forward in child order and wraps: with A, B, C shown, B leads to C and C to A. Without a
  // shown active sheet the first shown one is taken.
  if (at != shown.end()) found = (at + 1 == shown.end()) ? shown.front() : *(at + 1);
  ActivateWorksheet(found, true);
}

void VWorkspace::NextWorksheet() {
  std::vector<WorkSheet*> shown;
  for (WorkSheet* sheet : Worksheets())
    if (!Hidden(sheet)) shown.push_back(sheet);
  if (shown.empty()) return;
  WorkSheet* active = ActiveSheet();
  auto at = std::find(shown.begin(), shown.end(), active);
  WorkSheet* found = shown.front();
  // Steps the other way from PrevWorksheet: with A, B, C shown, B leads to A and A wraps to C.
  if (at != shown.end()) found = (at == shown.begin()) ? shown.back() : *(at - 1);
  if (active && at != shown.end() && found != active) SetToFirst(active);
  ActivateWorksheet(found, true);
}

// ---- New sheets and arrangements ------------------------------------------------------------

void VWorkspace::SetNewSheetPosition(WorkSheet* sheet) {
  if (!sheet) return;
  // The position (0, 0) doubles as the mark for "start at the corner", so new sheets alternate
  // between the corner and one step in from it.
  if (next_sheet_position.x == 0 && next_sheet_position.y == 0) {
    sheet->x = 0;
    sheet->y = 0;
    sheet->InvalidateGeometry();
    next_sheet_position = XY{U(kNewSheetStep), U(kNewSheetStep)};
  } else {
    sheet->PositionConfigure(next_sheet_position.x, next_sheet_position.y, true);
    next_sheet_position = XY{0, 0};
  }
}

void VWorkspace::CascadeWorksheet() {
  std::vector<WorkSheet*> sheets = Worksheets();
  if (sheets.empty()) return;
  ws_state &= ~kWorkspaceMaxClient;
  const WH client = ClientSize();
  const float cw = client.w, ch = client.h;
  float sh = U(kDefaultCaptionHeight);
  if (NamedDrawingObject* bar = DrawableOf(sheets.front()->caption)) sh = bar->SizeBeforeTransform().h;
  // The sheets shrink by this many caption heights to leave room for the steps. With a caption of
  // 20 units and a client height of 900, the factor is 10 and the height 700, so steps 0 to 10 fit
  // and the next sheet starts again at the corner. At 200 units or less the factor is 0 and all
  // sheets lie at the corner.
  const float factor = ch > U(800) ? 10 : ch > U(400) ? 5 : ch > U(200) ? 2 : 0;
  const float w = cw - factor * sh, h = ch - factor * sh;
  int k = 0;
  bool first = true;
  for (WorkSheet* sheet : sheets) {
    if (sheet->IsIconized() || Hidden(sheet)) continue;
    if (!first) {
      ++k;
      // A hundredth of a pixel absorbs the rounding of the lengths.
      const float o = float(k) * sh, slack = U(0.01f);
      if (o + h > ch + slack || o > cw + slack) k = 0;
    }
    first = false;
    if (sheet->IsMaximized()) LeaveMaximized(sheet, true);
    const float o = float(k) * sh;
    PlaceSheet(sheet, o, o, w, h);
  }
  // Icons are laid out in rows from the corner, apart from the sheets cascaded above; a row ends
  // once the next start lies beyond the client width.
  WH icon;
  AskIconSize(icon);
  XY place{0, 0};
  for (WorkSheet* sheet : sheets) {
    if (!sheet->IsIconized() || Hidden(sheet)) continue;
    sheet->icon_position = place;
    sheet->InvalidateGeometry();
    place.x += icon.w;
    if (place.x > cw) {
      place.x = 0;
      place.y += icon.h;
    }
  }
  ConfigureChildren(nullptr);
  UpdateSelf(1);
}

void VWorkspace::TileWorksheets(bool across) {
  std::vector<WorkSheet*> sheets;
  for (WorkSheet* sheet : Worksheets())
    if (!sheet->IsIconized() && !Hidden(sheet)) sheets.push_back(sheet);
  for (WorkSheet* sheet : sheets) sheet->Restore(false);
  if (sheets.empty()) return;
  ws_state &= ~kWorkspaceMaxClient;
  const WH client = ClientSize();
  // Each group is one row when tiling across and one column otherwise. Seven sheets across give
  // rows of 2, 2 and 3, each a third of the height, and the sheets in the last row are a third of
  // the width.
  const std::vector<int> groups = TileGroups(int(sheets.size()));
  const float lines = float(groups.size());
  size_t next = 0;
  for (size_t j = 0; j < groups.size(); ++j) {
    const float count = float(groups[j]);
    for (int i = 0; i < groups[j] && next < sheets.size(); ++i, ++next) {
      if (across) {
        const float w = client.w / count, h = client.h / lines;
        PlaceSheet(sheets[next], float(i) * w, float(j) * h, w, h);
      } else {
        const float w = client.w / lines, h = client.h / count;
        PlaceSheet(sheets[next], float(j) * w, float(i) * h, w, h);
      }
    }
  }
  ConfigureChildren(nullptr);
  UpdateSelf(1);
}

void VWorkspace::VTileWorksheet() { TileWorksheets(false); }

void VWorkspace::HTileWorksheet() { TileWorksheets(true); }

bool VWorkspace::CloseAllWorksheet(bool) {
  // Hidden sheets are left out and stay open. The list is complete before the first Close, which
  // may change the children.
  std::vector<WorkSheet*> sheets;
  for (WorkSheet* sheet : Worksheets())
    if (!Hidden(sheet)) sheets.push_back(sheet);
  for (WorkSheet* sheet : sheets) sheet->Close();
  SetActiveSheet(nullptr);
  return true;
}

// ---- Icons --------------------------------------------------------------------------------

void VWorkspace::AskIconSize(WH& out) {
  // The default is in place before any early return, and each side is replaced on its own, so an
  // image with only a usable width keeps the default height.
  out = WH{U(kDefaultIconSide), U(kDefaultIconSide)};
  InterfaceStyle* style = g_appContext ? g_appContext->GetInterfaceStyle(this) : nullptr;
  NamedDrawingObject* image = style ? DrawableOf(style->icon_image) : nullptr;
  if (!image) return;
  const WH size = image->MySize();
  auto usable = [](float v) { return v > 0 && v < kGeoUnset; };
  if (usable(size.w)) out.w = frame_scalars::UnitDecoded(size.w);
  if (usable(size.h)) out.h = frame_scalars::UnitDecoded(size.h);
}

void VWorkspace::VirtualIconPosition(XY& p) {
  WH icon;
  AskIconSize(icon);
  const float ch = ClientSize().h;
  // Turns a distance from one horizontal edge into a distance from the other. With a client height
  // of 600 and an icon of 64, 100 becomes 436 and ActualIconPosition turns 436 back into 100; -20
  // is held at 536.
  p.y = std::min(ch - p.y - icon.h, ch - icon.h);
}

void VWorkspace::ActualIconPosition(XY& p) {
  WH icon;
  AskIconSize(icon);
  const float ch = ClientSize().h;
  p.y = std::max(ch - p.y - icon.h, 0.0f);
}

void VWorkspace::AskIconPosition(XY& p) {
  if (p.x != kGeoUnset && p.y != kGeoUnset) return;
  WH icon;
  AskIconSize(icon);
  const WH client = ClientSize();
  // At least one cell each way keeps the counts from being empty and the divisor cols from being
  // zero, even when the client area is smaller than an icon.
  const int cols = std::clamp(int(client.w / icon.w), 1, kIconGridMax);
  const int rows = std::clamp(int(client.h / icon.h), 1, kIconGridMax);
  std::vector<int> counts(size_t(cols * rows), 0);
  auto cellOf = [&](float x, float y, int& gx, int& gy) {
    gx = int(std::floor(x / icon.w));
    gy = int(std::floor(y / icon.h));
  };
  auto inside = [&](int gx, int gy) { return gx >= 0 && gy >= 0 && gx < cols && gy < rows; };
  // The cells an icon at (x, y) covers: its own and those it overlaps.
  auto covered = [&](float x, float y, auto visit) {
    int gx = 0, gy = 0;
    cellOf(x, y, gx, gy);
    // An icon is as large as a cell, so it reaches the next row or column unless it starts exactly
    // on a cell edge. With a side of 64, an icon at (64, 100) covers (1, 1) and (1, 2).
    const bool below = float(gy) * icon.h < y, right = float(gx) * icon.w < x;
    visit(gx, gy);
    if (below) visit(gx, gy + 1);
    if (right) visit(gx + 1, gy);
    if (below && right) visit(gx + 1, gy + 1);
  };
  for (WorkSheet* sheet : Worksheets()) {
    if (!sheet->IsIconized()) continue;
    covered(sheet->icon_position.x, sheet->icon_position.y, [&](int gx, int gy) {
      if (inside(gx, gy)) ++counts[size_t(gy * cols + gx)];
    });
  }
  if (p.x != kGeoUnset) {
    int gx = 0, gy = 0;
    cellOf(p.x, p.y, gx, gy);
    bool free = true;
    if (inside(gx, gy))
      covered(p.x, p.y, [&](int cx, int cy) { free = free && !(inside(cx, cy) && counts[size_t(cy * cols + cx)]); });
    if (free) return;
  }
  // Takes the first empty cell, row by row. When all are covered, the first of the least covered
  // cells wins: counts 2, 1, 1 give the second cell.
  size_t best = 0;
  for (size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) {
      best = i;
      break;
    }
    if (counts[i] < counts[best]) best = i;
  }
  p = XY{float(int(best) % cols) * icon.w, float(int(best) / cols) * icon.h};
}
