// The form follows its headers and its scroll bars: slots come and go with
// the header items, the cell table maps a row and a column to the item in
// that cell, and items moved inside a slot snap to its cells.
#include <algorithm>
#include <vector>

#include "engine/geometry/geo_scalar.h"
#include "engine/ui/containers/forms/form.h"
#include "engine/ui/controls/inputs/header.h"

namespace {

bool IsIcon(NamedObject* item) { return item && item->IsObjectOf("Icon"); }

bool IsExpandCode(unsigned short code) {
  return code == kFormItemExpanded || code == kFormItemExpandedByKey || code == kFormItemExpandedByLink;
}

bool IsCollapsedCode(unsigned short code) {
  return code == kFormItemCollapsed || code == kFormItemCollapsedByKey || code == kFormItemCollapsedByLink;
}

bool IsCollapsingCode(unsigned short code) {
  return code == kFormItemCollapsing || code == kFormItemCollapsingByKey || code == kFormItemCollapsingByLink;
}

// Codes after which the form is not redrawn: a changed selection, a
// double click on an item, and an item about to collapse.
bool KeepsFormAsDrawn(unsigned short code) {
  constexpr unsigned short kSelectChanged = 10;
  constexpr unsigned short kDoubleClicked = 12;
  return code == kSelectChanged || code == kDoubleClicked || IsCollapsingCode(code);
}

}  // namespace

// ---- Notifications -----------------------------------------------------------------------------

int Form::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // A null sender goes to the base first, since a bar or header the form does not have is also
  // null and would compare equal to it.
  if (!sender) return Frame::ActionNotify(sender, code, data);
  if (sender == hscroll || sender == vscroll) {
    ScrollFromBar(sender == hscroll);
    return 0;
  }
  if (sender == hhead)
    if (Frame* header = HHead()) return ActionFromHHead(header, code, data);
  if (sender == vhead)
    if (Frame* header = VHead()) return ActionFromVHead(header, code, data);
  return Frame::ActionNotify(sender, code, data);
}

void Form::ScrollFromBar(bool horizontal) {
  Frame* bar = FrameOf(horizontal ? hscroll : vscroll);
  if (!bar) return;
  const float f = bar->GetScrollPos();
  const WH client = ClientSize();
  Frame* along = horizontal ? HHead() : VHead();
  float length = horizontal ? client.w : client.h;
  if (along) {
    along->SetScrollPos(f, false);
    // The scroll range is the header's content less its glide length: content 1000, glide length
    // 100 and a bar at 0.5 give a start of 450. ActionFromHHead and ActionFromVHead compute the
    // start the same way, so bar and header agree on it. Without a header the client size is the
    // range.
    length = along->ContentLength() - along->GlideLength();
  }
  const float to = length * f;
  if (to == (horizontal ? start_xy.x : start_xy.y)) return;
  const XY c = ClientStartXY();
  const XY s = ChildStartXY();
  NamedDrawingObject* across = DrawableOf(horizontal ? vhead : hhead);
  const bool acrossInside = horizontal ? VHeadInside() : HHeadInside();
  if (across && acrossInside) {
    if (horizontal)
      across->PositionConfigure(s.x + c.x, c.y, 1);
    else
      across->PositionConfigure(c.x, s.y + c.y, 1);
  }
  std::optional<os::Region> r =
      horizontal ? ScrollContents(to, start_xy.y, false, true) : ScrollContents(start_xy.x, to, false, true);
  if (r) Erase(nullptr, true, &*r, nullptr);
  if (acrossInside) return;
  if (along) along->UpdateSelf(0);
}

int Form::ActionFromHHead(Frame* header, unsigned short code, void* data) {
  const float f = header->GetScrollPos();
  if (Frame* bar = FrameOf(hscroll)) {
    if (code == kActionLaidOut) bar->SetThumbCoverage(header->GetThumbCoverage(), true);
    if (code == kActionStartReset) bar->SetScrollPos(f, true);
  }
  const float x = (header->ContentLength() - header->GlideLength()) * f;
  // For the codes that add, reparent, expand or collapse, data has to be the header item
  // concerned, as the row methods use it as one.
  auto* item = static_cast<NamedDrawingObject*>(data);
  auto relayout = [&] {
    SetRowPosition();
    ConfigureChildren(nullptr);
  };
  switch (code) {
    case kActionStartReset:
      if (x == start_xy.x) return 0;
      start_xy.x = x;
      break;
    case kActionChildMoved:
    case kActionLaidOut:
      RowRangeChanged(item);
      relayout();
      break;
    case kActionChildAdded:
      RowAdded(item);
      relayout();
      break;
    case kActionChildReparented:
      RowReparented(item);
      relayout();
      break;
    default:
      if (IsExpandCode(code)) {
        RowExpanded(item, code);
        relayout();
      } else if (IsCollapsedCode(code)) {
        RowCollapsed(item, code);
        relayout();
      } else {
        start_xy.x = x;
      }
  }
  if (!KeepsFormAsDrawn(code)) UpdateSelf(0);
  return 0;
}

int Form::ActionFromVHead(Frame* header, unsigned short code, void* data) {
  const float f = header->GetScrollPos();
  if (Frame* bar = FrameOf(vscroll)) {
    if (code >= kActionLaidOut) bar->SetThumbCoverage(header->GetThumbCoverage(), true);
    if (code == kActionStartReset) bar->SetScrollPos(f, true);
  }
  const float y = (header->ContentLength() - header->GlideLength()) * f;
  auto* item = static_cast<NamedDrawingObject*>(data);
  switch (code) {
    case kActionStartReset:
      if (y == start_xy.y) return 0;
      start_xy.y = y;
      break;
    case kActionChildMoved:
    case kActionLaidOut:
      RowRangeChanged(item);
      ConfigureChildren(nullptr);
      break;
    case kActionChildAdded:
      RowAdded(item);
      ConfigureChildren(nullptr);
      break;
    case kActionChildRemoved:
      // The slot goes before the layout, so that ConfigureChildren does not place it again from an
      // item that has left the header.
      RowRemoved(item);
      ConfigureChildren(nullptr);
      break;
    case kActionChildReparented:
      RowReparented(item);
      ConfigureChildren(nullptr);
      break;
    default:
      if (IsExpandCode(code)) {
        RowExpanded(item, code);
        ConfigureChildren(nullptr);
      } else if (IsCollapsingCode(code)) {
        // Slots under a row of the vertical header go while it is still collapsing, and
        // KeepsFormAsDrawn holds back the redraw for that code. The collapsed code then only lays
        // out what is left. ActionFromHHead instead removes its slots at the collapsed code.
        RowCollapsed(item, code);
        start_xy.y = y;
      } else if (IsCollapsedCode(code)) {
        ConfigureChildren(nullptr);
      } else {
        start_xy.y = y;
      }
  }
  if (!KeepsFormAsDrawn(code)) UpdateSelf(0);
  return 0;
}

// ---- Row operations ----------------------------------------------------------------------------

void Form::RowAdded(NamedDrawingObject* item) {
  FSlot* slot = NewSlot(item);
  InitializeRow(slot, GetRowIndex(slot), 0);
  // A new slot can shift the index of others, so the whole table is dropped instead of patched.
  // GetCell builds it again at the next read.
  ClearTable();
}

void Form::RowRemoved(NamedDrawingObject* item) {
  FSlot* slot = GetRow(item);
  if (!slot) return;
  DeleteSlot(slot);
  ClearTable();
}

void Form::RowReparented(NamedDrawingObject* item) {
  // The slot itself is kept; only the table goes, as the order of rows may have changed. The
  // caller's ConfigureChildren then moves the slots.
  if (GetRow(item)) ClearTable();
}

void Form::ExpandInto(NamedDrawingObject* item, FSlot* parentRow) {
  // An Icon that is not a StringIcon has its whole subtree turned into slots, as the test is
  // repeated at each level. For other items only the direct children get slots.
  const bool deep = IsIcon(item) && !item->IsObjectOf("StringIcon");
  for (NamedDrawingObject* child = item->FirstClientChildInType(0); child;
       child = item->NextClientChildInType(child, 0)) {
    FSlot* slot = NewSlot(child);
    // Must be set before InitializeRow, which reaches GetSlotPosition and climbs parent_row to add
    // up the offsets. Set later, a nested row would be placed as if it were at the top level.
    slot->parent_row = parentRow;
    InitializeRow(slot, 0, 0);
    if (deep) ExpandInto(child, slot);
  }
}

void Form::RowExpanded(NamedDrawingObject* item, unsigned short /*code*/) {
  if (!item) return;
  // An item without a slot of its own gives a null parent, and its children become top-level rows.
  // With no children no slot is made, so the table can stay.
  ExpandInto(item, GetRow(item));
  if (item->FirstClientChildInType(0)) ClearTable();
}

void Form::RowCollapsed(NamedDrawingObject* item, unsigned short /*code*/) {
  FSlot* p = GetRow(item);
  const bool icon = IsIcon(item);
  std::vector<FSlot*> doomed;
  for (TreeNode* node : ChildrenOf(this)) {
    FSlot* slot = FormSlotOf(node);
    if (!slot || !slot->head) continue;
    bool collect = false;
    if (icon && IsIcon(slot->head)) {
      // Takes the direct children of the collapsed row first, then deeper ones through
      // IsAChildOfDeleteRow. The delete flag is set during the walk, so a parent has to come
      // before its children in the list; ExpandInto makes the slots in that order.
      collect = (p && slot->parent_row == p) || slot->IsAChildOfDeleteRow();
      if (collect) slot->flags |= kObjDeleteFlag;
    } else {
      collect = p && p->IsParentRow(slot);
    }
    if (collect) doomed.push_back(slot);
  }
  // Deletion waits until the walk is over, so the list of children does not change under it.
  for (FSlot* slot : doomed) DeleteSlot(slot);
  if (!doomed.empty()) ClearTable();
}

void Form::OnCellSelected(int /*column*/, int /*row*/, NamedDrawingObject* /*columnItem*/,
                          NamedDrawingObject* /*rowItem*/, NamedDrawingObject* /*unused*/, WinEventStruct* /*event*/) {}

// ---- Cell table --------------------------------------------------------------------------------

void Form::GetTableSize(int& rows, int& columns) {
  rows = columns = 0;
  const int slots = RowNumber();
  if (!slots) return;
  const bool byColumns = Columns();
  const bool celled = byColumns ? (style & kFormVGrid) && vhead : (style & kFormHGrid) && hhead;
  int items = 0;
  if (celled) {
    for (NamedDrawingObject* i = byColumns ? FirstVItem(0) : FirstHItem(0); i;
         i = byColumns ? NextVItem(i, 0) : NextHItem(i, 0))
      ++items;
    // The corner item is not a cell. Four column slots beside a vertical header of six items, with
    // hhead inside, give 5 rows and 4 columns. Without a header or its grid style the cell axis
    // stays 0.
    if (items > 0 && (byColumns ? HHeadInside() : VHeadInside())) --items;
  }
  (byColumns ? columns : rows) = slots;
  (byColumns ? rows : columns) = items;
}

void Form::ResetTable() {
  int rows = 0;
  int columns = 0;
  GetTableSize(rows, columns);
  // The storage is kept when the size is unchanged and only refilled. Any other size clears it
  // first, so a table that is refused leaves no old entries or sizes behind.
  if (rows != table_rows || columns != table_columns || cell_table.empty()) {
    ClearTable();
    // A table past the cap is not kept: its cells read as empty.
    if (rows <= 0 || columns <= 0 || long(rows) * long(columns) > kMaxFormTableCells) return;
    cell_table.assign(size_t(rows) * size_t(columns), nullptr);
    table_rows = rows;
    table_columns = columns;
  }
  std::fill(cell_table.begin(), cell_table.end(), nullptr);
  const bool byColumns = Columns();
  if (!(byColumns ? (style & kFormVGrid) && vhead : (style & kFormHGrid) && hhead)) return;
  for (TreeNode* node : ChildrenOf(this)) {
    FSlot* slot = FormSlotOf(node);
    if (!slot) continue;
    const int s = GetRowIndex(slot);
    int k = 0;
    for (TreeNode* inner : ChildrenOf(slot)) {
      FCell* cell = FormCellOf(inner);
      if (!cell) continue;
      const int row = byColumns ? k : s;
      const int column = byColumns ? s : k;
      // Counts cells only, and does so before the range test, so a cell left out does not shift
      // the ones after it. Other children of the slot take no place in the table.
      ++k;
      if (row < 0 || row >= table_rows || column < 0 || column >= table_columns) continue;
      cell_table[size_t(TableIndex(row, column))] = DrawableOf(cell->firstChild);
    }
  }
}

NamedDrawingObject* Form::GetCell(int row, int column) {
  // The table is built on first use after ClearTable. It can still be empty afterwards, with no
  // cells or too many, so it is tested again. Null therefore means an empty cell, a place outside
  // the table or no table.
  if (cell_table.empty()) ResetTable();
  if (cell_table.empty() || row < 0 || row >= table_rows || column < 0 || column >= table_columns) return nullptr;
  return cell_table[size_t(TableIndex(row, column))];
}

// Returns the same flat index that TableIndex gives, found by a linear search. It does not build
// the table, so -1 also means that there is none yet.
int Form::GetItemInTable(NamedDrawingObject* item) {
  if (cell_table.empty() || !item) return -1;
  const auto found = std::find(cell_table.begin(), cell_table.end(), item);
  return found == cell_table.end() ? -1 : int(found - cell_table.begin());
}

void Form::ClearTable() {
  cell_table.clear();
  cell_table.shrink_to_fit();
  table_rows = table_columns = 0;
}

void Form::RowItemRemoved(FSlot* /*slot*/, NamedDrawingObject* item) {
  // Clears just the one entry, since the slots and their order are unchanged. This keeps the table
  // from holding a pointer to the removed item.
  const int at = GetItemInTable(item);
  if (at >= 0) cell_table[size_t(at)] = nullptr;
}

// ---- Cells along a slot ------------------------------------------------------------------------

// `vertical`: cells run down a column along the vertical header.
bool Form::CellSpan(int cellIndex, bool vertical, float& start, float& extent) {
  start = kGeoUnset;
  if (NamedDrawingObject* header = DrawableOf(vertical ? vhead : hhead)) {
    // Steps over the corner when there is one: cell 2 then skips three items and lands on the
    // fourth. Cell -1 would land on the corner itself, which is why the index is tested again
    // after the walk.
    int skip = cellIndex + ((vertical ? HHeadInside() : VHeadInside()) ? 1 : 0);
    NamedDrawingObject* item = header->FirstClientChildInType(0);
    while (item && skip-- > 0) item = header->NextClientChildInType(item, 0);
    if (!item || cellIndex < 0) return false;
    start = vertical ? item->Position().y : item->Position().x;
    extent = vertical ? item->Size().h : item->Size().w;
  } else {
    if (cellIndex < 0 || cellIndex >= (vertical ? row_num : col_num)) return false;
    extent = vertical ? VGridSpace() : HGridSpace();
    start = float(cellIndex) * extent;
  }
  return start != kGeoUnset;
}

bool Form::PlaceCell(NamedDrawingObject* item, FSlot* slot, int slotIndex, int cellIndex) {
  if (!slot || !item) return false;
  const bool vertical = Columns();
  if (!(style & (vertical ? kFormVGrid : kFormHGrid))) return false;
  float start = 0;
  float extent = 0;
  if (!CellSpan(cellIndex, vertical, start, extent)) return false;
  const WH s = slot->Size();
  const WH own = item->Size();
  const float ownLength = vertical ? own.h : own.w;
  float at = start;
  // The three styles are tried in this order and the first one set wins. For a cell at 40 that is
  // 30 long and an item 12 long, aligning to the end gives 58 and centring gives 49; with no style
  // it stays at 40.
  if (style & kFormCellFit)
    item->SizeConfigure(vertical ? s.w : extent, vertical ? extent : s.h, 1);
  else if (style & kFormCellAlignEnd)
    at = start + extent - ownLength;
  else if (style & kFormCellCenter)
    at = start + (extent - ownLength) / 2;
  item->PositionConfigure(vertical ? 0 : at, vertical ? at : 0, 1);
  if (!cell_table.empty()) {
    const int row = vertical ? cellIndex : slotIndex;
    const int column = vertical ? slotIndex : cellIndex;
    if (row >= 0 && row < table_rows && column >= 0 && column < table_columns)
      cell_table[size_t(TableIndex(row, column))] = item;
  }
  return true;
}

bool Form::ItemRequestMove(NamedDrawingObject* item, const WH& slotSize, int slotIndex, XY& position, WH& size,
                           int& cellIndex) {
  // Snaps position, and size under kFormCellFit, before the table is asked. A false result can
  // therefore leave both changed, and the caller must use them only on true. Without the grid
  // style nothing snaps along the slot, and cellIndex is read as it was passed in.
  const bool vertical = Columns();
  (vertical ? position.x : position.y) = 0;
  if (style & (vertical ? kFormVGrid : kFormHGrid)) {
    float& along = vertical ? position.y : position.x;
    float start = kGeoUnset;
    WH extent{0, 0};
    if (NamedDrawingObject* header = DrawableOf(vertical ? vhead : hhead)) {
      cellIndex = 0;
      for (NamedDrawingObject* i = header->FirstClientChildInType(0); i;
           i = header->NextClientChildInType(i, 0), ++cellIndex) {
        const float from = vertical ? i->Position().y : i->Position().x;
        const WH is = i->Size();
        // Both ends count as inside, so a place on the edge shared by two items goes to the
        // earlier one.
        if (along >= from && along <= from + (vertical ? is.h : is.w)) {
          start = from;
          extent = is;
          break;
        }
      }
    } else {
      const float step = vertical ? VGridSpace() : HGridSpace();
      // A place past every possible cell is refused before it is counted.
      if (step <= 0 || !(along / step < float(kMaxFormTableCells))) return false;
      const int k = int(along / step);
      cellIndex = k;
      // With a step of 20, a place of 47 gives k = 2 and a start of 40. A k at or past the count
      // leaves start unset, and the move is refused below.
      if (k < (vertical ? row_num : col_num)) start = float(k) * step;
      extent = vertical ? WH{slotSize.w, step} : WH{step, slotSize.h};
    }
    if (start == kGeoUnset || along == start) return false;
    const float ownLength = vertical ? size.h : size.w;
    const float cellLength = vertical ? extent.h : extent.w;
    if (style & kFormCellFit) {
      size = extent;
      along = start;
    } else if (style & kFormCellAlignEnd) {
      along = start + cellLength - ownLength;
    } else if (style & kFormCellCenter) {
      along = start + (cellLength - ownLength) / 2;
    } else {
      along = start;
    }
  }
  const int p = GetItemInTable(item);
  // An item the table does not hold, or a table not built yet, leaves nothing to update, so the
  // move is accepted without looking for a free cell.
  if (p == -1) return true;
  const int row = vertical ? cellIndex : slotIndex;
  const int column = vertical ? slotIndex : cellIndex;
  if (row < 0 || row >= table_rows || column < 0 || column >= table_columns) return false;
  const int target = TableIndex(row, column);
  // A move to the item's own cell or to one already taken is refused before the table changes, so
  // one item cannot overwrite another. Otherwise the old entry is cleared and the new one set, and
  // the item stays in the table once.
  if (target == p || cell_table[size_t(target)]) return false;
  cell_table[size_t(p)] = nullptr;
  cell_table[size_t(target)] = item;
  return true;
}
