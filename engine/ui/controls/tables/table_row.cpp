/*
 * Places a row's cells by a running x that starts at 0 and grows by each placed cell's width,
 * between setting the configuring and the configured flag.
 */
#include "engine/ui/controls/tables/table_row.h"

#include "engine/ui/containers/frame/frame.h"

TRow::TRow(unsigned long classId, const char* name, NamedObject* parent) : NamedDrawingObject(classId, name, parent) {}

bool TRow::ConfigureChildren(void* /*arg*/) {
  flags |= kObjConfiguring;
  float x = 0;
  for (TreeNode* n : ChildrenOf(this)) {
    NamedDrawingObject* cell = DrawableOf(n);
    // Cells skipped here leave no gap, since x does not move for them.
    if (!cell || (cell->flags & kObjMarkedDestroy) || (cell->draw_style & kDrawStyleNonClient)) continue;
    cell->SetGeometric(0, 0);
    cell->PositionConfigure(x, 0, 1);
    x += cell->SizeBeforeTransform().w;
  }
  DefaSizeSettings();
  flags &= ~static_cast<unsigned long>(kObjConfiguring);
  flags |= kObjConfigured;
  return true;
}
