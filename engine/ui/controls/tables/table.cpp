/*
 * Lays out a table by entering its cells in a grid, finding the length each column and row needs,
 * and placing cells and rows from those lengths. LayVertical runs these steps in a fixed order:
 * measuring needs the full grid, and PlaceCells empties it as it goes. The frame's layout of the
 * rows comes next, after which the remembered cell places are applied again. Entering, measuring
 * and removing all use the same clamped spans, so they agree on which places a cell covers.
 */
#include "engine/ui/controls/tables/table.h"

#include <algorithm>
#include <string>

#include "engine/script/script_context.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/tables/table_cell.h"
#include "engine/ui/controls/tables/table_grid.h"
#include "engine/ui/controls/tables/table_row.h"

namespace {

// A span of 0 or less counts as 1, which keeps the divisions in CellLengths valid.
int RowSpan(const TCell* cell) { return std::clamp(cell->rowspan, 1, kMaxTableRows); }
int ColumnSpan(const TCell* cell) { return std::clamp(cell->colspan, 1, kMaxTableColumns); }

// Shares what `space` leaves beyond the positive lengths equally among the
// lengths of 0.
void ShareRest(std::vector<float>& lengths, float space) {
  float used = 0;
  int unsized = 0;
  for (float length : lengths) {
    if (length > 0)
      used += length;
    else
      ++unsized;
  }
  // With every length set there is nothing to share and no divisor; space left over then stays
  // unused.
  if (unsized == 0) return;
  // For 300 of space and lengths 120, 0 and 0, each unsized one gets (300 - 120) / 2 = 90. When
  // the sized ones already exceed the space, the share is 0.
  const float share = std::max(0.0f, (space - used) / float(unsized));
  for (float& length : lengths)
    if (length <= 0) length = share;
}

// The sum of `count` lengths from `first`, as far as they exist.
float SumFrom(const std::vector<float>& lengths, int first, int count) {
  // A rowspan may reach past the last row; the part without rows adds nothing.
  float sum = 0;
  for (int k = first; k < first + count && size_t(k) < lengths.size(); ++k) sum += lengths[size_t(k)];
  return sum;
}

void LogTableFault(NamedObject* table, const std::string& what) {
  if (g_scriptContext)
    g_scriptContext->LogFault("Table \"" + std::string(table->Name() ? table->Name() : "") + "\": " + what);
}

}  // namespace

Table::Table(unsigned long classId, const char* name, NamedObject* parent) : Frame(classId, name, parent) {}

bool Table::ConfigureChildren(void* arg) {
  if (!(layout & (kLayHorizontal | kLayVertical))) layout |= kLayVertical;
  return Frame::ConfigureChildren(arg);
}

void Table::LayVertical(float w, float h) {
  // Kept outside the block because the places are needed again after the frame's layout.
  std::vector<PlacedCell> placed;
  const std::vector<TRow*> rows = Rows();
  rowCount = int(rows.size());
  if (rowCount > 0) {
    TableGrid grid(rowCount);
    FillGrid(grid, rows);
    columnCount = grid.Columns();
    if (columnCount > 0) {
      const std::vector<float> widths = CellLengths(grid, true, w);
      const std::vector<float> heights = CellLengths(grid, false, h);
      placed = PlaceCells(grid, widths, heights);
      PlaceRows(rows, widths, heights);
    }
  }
  Frame::LayVertical(w, h);
  // The frame's column layout lays each row out afresh, which puts its
  // cells edge to edge; cells beside a span from above keep their columns.
  for (const PlacedCell& p : placed) p.cell->PositionConfigure(p.at.x, p.at.y, 1);
}

std::vector<TRow*> Table::Rows() {
  std::vector<TRow*> rows;
  int found = 0;
  for (TreeNode* n : ChildrenOf(this)) {
    auto* row = dynamic_cast<TRow*>(NamedObjectOf(n));
    if (!row || (row->flags & kObjMarkedDestroy)) continue;
    // Counting goes on past the limit for the log. The cut keeps rows, grid lines and heights
    // equal in number, so one index serves all three.
    if (++found <= kMaxTableRows) rows.push_back(row);
  }
  if (found > kMaxTableRows)
    LogTableFault(this, std::to_string(found - kMaxTableRows) + " rows beyond the first " +
                            std::to_string(kMaxTableRows) + " are left out of the layout");
  return rows;
}

void Table::FillGrid(TableGrid& grid, const std::vector<TRow*>& rows) {
  int refused = 0;
  for (int i = 0; i < grid.Rows(); ++i) {
    int column = 0;
    for (TreeNode* n : ChildrenOf(rows[size_t(i)])) {
      auto* cell = dynamic_cast<TCell*>(NamedObjectOf(n));
      if (!cell || (cell->flags & kObjMarkedDestroy)) continue;
      // The grid moves a cell right past places held by spans from above: below a first cell with
      // a rowspan of 2, the next row's first cell lands in column 1.
      const int next = grid.Enter(cell, i, column, RowSpan(cell), ColumnSpan(cell));
      if (next < 0)
        ++refused;
      else
        column = next;
    }
  }
  if (refused > 0)
    LogTableFault(this, std::to_string(refused) + " cells need more than " + std::to_string(kMaxTableColumns) +
                            " columns or " + std::to_string(kMaxTableGridCells) +
                            " grid places and are left out of the layout");
}

std::vector<float> Table::CellLengths(TableGrid& grid, bool across, float space) {
  std::vector<float> lengths(size_t(across ? grid.Columns() : grid.Rows()), 0.0f);
  const float padX = frame_scalars::UnitDecoded(hmargin);
  const float padY = frame_scalars::UnitDecoded(vmargin);
  const int noOwnSize = across ? kCellNoOwnWidth : kCellNoOwnHeight;
  for (int j = 0; j < grid.Columns(); ++j) {
    for (int i = 0; i < grid.Rows(); ++i) {
      TCell* cell = grid.At(i, j);
      if (!cell) continue;
      cell->padX = padX;
      cell->padY = padY;
      const WH size = cell->SizeBeforeTransform();
      const float own = across ? size.w : size.h;
      // PlaceCells later writes a size into the cell. The mark stays set, so that filled-in share
      // is not taken for a wish of the cell's own at the next layout.
      if (own <= 0) cell->sizeFlags |= noOwnSize;
      if (cell->sizeFlags & noOwnSize) continue;
      float& length = lengths[size_t(across ? j : i)];
      // A spanning cell is met at each place it covers and asks for an equal part there: a width
      // of 90 over 3 columns asks each for at least 30.
      length = std::max(length, own / float(across ? ColumnSpan(cell) : RowSpan(cell)));
    }
  }
  ShareRest(lengths, space);
  return lengths;
}

std::vector<Table::PlacedCell> Table::PlaceCells(TableGrid& grid, const std::vector<float>& widths,
                                                 const std::vector<float>& heights) {
  std::vector<PlacedCell> placed;
  for (int i = 0; i < grid.Rows(); ++i) {
    float x = 0;
    for (int j = 0; j < grid.Columns(); ++j) {
      if (TCell* cell = grid.At(i, j)) {
        const int rowspan = RowSpan(cell);
        const int colspan = ColumnSpan(cell);
        cell->PositionConfigure(x, 0, 1);
        cell->width = SumFrom(widths, j, colspan);
        cell->height = SumFrom(heights, i, rowspan);
        // Scanning from the top left meets a cell first at its upper left place. Clearing the
        // whole span then keeps it from being placed again further on.
        grid.Remove(i, j, rowspan, colspan);
        placed.push_back(PlacedCell{cell, XY{x, 0}});
      }
      // Empty and covered columns advance x too, so later cells stay in line with their column.
      x += widths[size_t(j)];
    }
  }
  return placed;
}

void Table::PlaceRows(const std::vector<TRow*>& rows, const std::vector<float>& widths,
                      const std::vector<float>& heights) {
  const float tableWidth = SumFrom(widths, 0, int(widths.size()));
  float y = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i]->PositionConfigure(0, y, 1);
    rows[i]->width = tableWidth;
    rows[i]->height = heights[i];
    y += heights[i];
  }
}
