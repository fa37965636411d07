// Where the outline of a dragged toolbar goes for a dock position code:
// codes 1 to 8 a row of the top (1 to 4) or bottom dock, 9 to 16 a column
// of the left (9 to 12) or right dock, 17 floating. Within each group of
// four: a new slot before the first, after the last, into the slot under
// the point, a new slot at the boundary between two.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

enum : uint16_t { kDockCodeFirstRow = 1, kDockCodeLastColumn = 16, kDockCodeFloating = 17 };

struct DockOutlineQuestion {
  uint16_t code = 0;
  XY dock{0, 0};     // the dock point that comes with the code
  XY pointer{0, 0};  // the pointer
  XY startGrab{0, 0};
  WH hSize{0, 0};  // the toolbar's sizes in a row, a column and floating
  WH vSize{0, 0};
  WH fSize{0, 0};
  float workspaceWidth = 0;
  float clientHeight = 0;
  bool fillsRow = false;     // layout "UseMaxW"
  bool fillsColumn = false;  // layout "UseMaxH"
};

// The outline rectangle; false for a code outside 1 to 17.
bool DockOutline(const DockOutlineQuestion& q, XYWH& out);
