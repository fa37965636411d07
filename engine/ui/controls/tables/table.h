// Table (script class "Table"): a frame of table rows ("TRow") whose cells
// ("TCell") form a grid with row and column spans. Every column is as wide
// as its widest cell and every row as tall as its tallest; the rest of the
// table's size is shared among the columns and rows without a size.
#pragma once

#include <vector>

#include "engine/ui/containers/frame/frame.h"

class TCell;
class TRow;
class TableGrid;

class Table : public Frame {
 public:
  Table(unsigned long classId, const char* name, NamedObject* parent);

  // A table without "Horizontal" or "Vertical" lays out vertically.
  bool ConfigureChildren(void* arg) override;
  // The table layout, then the frame's column layout of the rows.
  void LayVertical(float w, float h) override;

  int rowCount = 0;
  int columnCount = 0;

 private:
  struct PlacedCell {
    TCell* cell;
    XY at;
  };
  // The rows, at most kMaxTableRows of them.
  std::vector<TRow*> Rows();
  // Enters every cell; logs the cells the grid has no room for.
  void FillGrid(TableGrid& grid, const std::vector<TRow*>& rows);
  // The widths of the columns (with `across`) or the heights of the rows
  // the cells ask for, with the rest of `space` shared among those that
  // ask for none. Sets the cells' padding and marks those without a size.
  std::vector<float> CellLengths(TableGrid& grid, bool across, float space);
  // Sizes and places every cell once; answers the places.
  std::vector<PlacedCell> PlaceCells(TableGrid& grid, const std::vector<float>& widths,
                                     const std::vector<float>& heights);
  void PlaceRows(const std::vector<TRow*>& rows, const std::vector<float>& widths, const std::vector<float>& heights);
};

// Registers the set "TCellStyle" and the classes "TCell", "TRow", "Table"
// and "Calendar"; once, and only after "Frame".
void InitializeTableClasses();
