/*
 * Fills rows left to right, tracking the next place and the row's tallest object.
 */
#include "engine/platform/wrapping_rows.h"

#include <algorithm>

#include "engine/platform/named_drawing_object.h"

void PlaceInWrappingRows(std::span<NamedDrawingObject* const> objects, float width, float gap) {
  float x = 0;
  float y = 0;
  float rowHeight = 0;
  for (NamedDrawingObject* object : objects) {
    object->PositionConfigure(x, y, 0);
    const WH size = object->Size();
    x += size.w + gap;
    rowHeight = std::max(rowHeight, size.h);
    // Width 100, gap 10, objects 40 wide: x reaches 50, then 100, and wraps.
    if (x >= width) {
      y += rowHeight + gap;
      x = 0;
      rowHeight = 0;
    }
  }
}
