/*
 * Counts the holds: the first sets the flag, the last release clears it, a surplus release is
 * ignored.
 */
#include "engine/platform/drawing_flag.h"

#include "engine/core/core_context.h"

namespace {
int holders = 0;
}  // namespace

void HoldDrawingFlag() {
  if (holders++ == 0 && g_coreContext) g_coreContext->StateFlags |= kStateDrawing;
}

void ReleaseDrawingFlag() {
  if (holders == 0 || --holders > 0) return;
  if (g_coreContext) g_coreContext->StateFlags &= ~kStateDrawing;
}
