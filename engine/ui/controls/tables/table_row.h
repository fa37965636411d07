// Table row (script class "TRow"): holds the cells of one row of a table,
// which sets the row's size; alone it puts its cells side by side.
#pragma once

#include "engine/platform/named_drawing_object.h"

class TRow : public NamedDrawingObject {
 public:
  TRow(unsigned long classId, const char* name, NamedObject* parent);

  WH MySize() override { return WH{width, height}; }
  bool RestrainChild() override { return false; }
  // Lays every cell out and places the cells from the left one after the
  // other, at the top of the row.
  bool ConfigureChildren(void* arg) override;

  float width = 0;
  float height = 0;
};
