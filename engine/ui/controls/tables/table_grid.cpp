/*
 * Keeps, for each row, a line of cell pointers that grows as needed, with a spanning cell repeated
 * at every place it covers. Rows have to be entered from top to bottom: a span from above then
 * shows in the row being filled, and places free there are free below as well.
 */
#include "engine/ui/controls/tables/table_grid.h"

#include <algorithm>

TableGrid::TableGrid(int rows) : rows_(size_t(std::clamp(rows, 0, kMaxTableRows))) {}

TCell* TableGrid::At(int row, int column) const {
  if (row < 0 || row >= Rows() || column < 0) return nullptr;
  const std::vector<TCell*>& line = rows_[size_t(row)];
  return size_t(column) < line.size() ? line[size_t(column)] : nullptr;
}

int TableGrid::FreeRun(int row, int column, int colspan) const {
  for (;;) {
    while (Taken(row, column)) ++column;
    int taken = -1;
    for (int k = 0; k < colspan && taken < 0; ++k)
      if (Taken(row, column + k)) taken = k;
    if (taken < 0) return column;
    // The search resumes behind the obstacle: two columns wanted from 1 with column 2 taken go on
    // at 3.
    column += taken + 1;
  }
}

int TableGrid::Enter(TCell* cell, int row, int column, int rowspan, int colspan) {
  if (row < 0 || row >= Rows() || column < 0 || rowspan < 1 || colspan < 1 || colspan > kMaxTableColumns) return -1;
  const int start = FreeRun(row, column, colspan);
  if (start > kMaxTableColumns - colspan) return -1;
  const size_t end = size_t(start + colspan);
  const int lastRow = std::min(Rows(), row + std::min(rowspan, kMaxTableRows));
  size_t growth = 0;
  // Padding places count as well: lines of length 3 and 0 widened to 4 grow by 1 + 4 = 5. Checking
  // before any change leaves the grid untouched on refusal.
  for (int r = row; r < lastRow; ++r) growth += end - std::min(end, rows_[size_t(r)].size());
  if (growth > kMaxTableGridCells - entries_) return -1;
  for (int r = row; r < lastRow; ++r) {
    std::vector<TCell*>& line = rows_[size_t(r)];
    if (line.size() < end) line.resize(end, nullptr);
    std::fill(line.begin() + start, line.begin() + std::ptrdiff_t(end), cell);
  }
  entries_ += growth;
  columns_ = std::max(columns_, int(end));
  return int(end);
}

// Lines keep their length and columns_ its value, so a scan can go on while cells are removed.
void TableGrid::Remove(int row, int column, int rowspan, int colspan) {
  for (int r = std::max(row, 0); r < std::min(Rows(), row + rowspan); ++r)
    for (int c = std::max(column, 0); c < column + colspan; ++c)
      if (size_t(c) < rows_[size_t(r)].size()) rows_[size_t(r)][size_t(c)] = nullptr;
}
