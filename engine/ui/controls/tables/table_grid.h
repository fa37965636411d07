// The occupancy grid of a table's layout: which cell stands in each row and
// column. Rows are fixed when the grid is made; each row grows as cells
// need more columns, up to kMaxTableColumns columns and kMaxTableGridCells
// entries in all, so that spans read from a script never make a huge grid.
#pragma once

#include <cstddef>
#include <vector>

class TCell;

inline constexpr int kMaxTableRows = 10'000;
inline constexpr int kMaxTableColumns = 10'000;
inline constexpr size_t kMaxTableGridCells = 1'000'000;

class TableGrid {
 public:
  explicit TableGrid(int rows);

  // Enters `cell` in `row` at the first run of `colspan` free columns from
  // `column` on, and in the `rowspan` - 1 rows below it that exist. Answers
  // the column after the cell, or -1 when the cell would need more room
  // than the grid has (the grid is then unchanged).
  int Enter(TCell* cell, int row, int column, int rowspan, int colspan);
  // The cell entered at (row, column); null when none.
  TCell* At(int row, int column) const;
  // Takes the cell out of the `rowspan` x `colspan` entries from (row, column).
  void Remove(int row, int column, int rowspan, int colspan);
  int Rows() const { return int(rows_.size()); }
  // The column after the last one any row reached.
  int Columns() const { return columns_; }

 private:
  bool Taken(int row, int column) const { return At(row, column) != nullptr; }
  // The first column at or after `column` where `colspan` columns are free.
  int FreeRun(int row, int column, int colspan) const;
  std::vector<std::vector<TCell*>> rows_;
  size_t entries_ = 0;
  int columns_ = 0;
};
