// A stock cursor of the platform's table by its name ("Pointer" for a name
// the table lacks); null without a platform context.
#pragma once

#include "engine/platform/cursor_stock.h"
#include "engine/platform/platform_context.h"

inline NamedObject* StockCursorByName(const char* name) {
  if (!g_platformContext) return nullptr;
  const int entry = static_cast<int>(&StockCursorNamed(name) - StockCursorTable().data());
  return g_platformContext->StockCursor(entry);
}
