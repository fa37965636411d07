/*
 * Keeps the current graphics context and the count of drawing changes, and builds the fallback
 * context and the drawing defaults on first use.
 */
#include "engine/platform/draw/draw_gc.h"

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/draw_defaults.h"

namespace {

// A pitch of zero or below would collapse or mirror lengths in pixels.
float PitchOr96(float pitch) { return pitch > 0 ? pitch : kDefaultDpi; }

}  // namespace

DrawGC* g_currentDrawGC = nullptr;
// From 1: a device whose direct point path was never set up holds 0.
std::atomic<uint64_t> g_drawingChanges{1};

DrawGC::DrawGC()
    : logicalPitchX(PitchOr96(GetScreenMetrics().pixelsPerInchX)),
      logicalPitchY(PitchOr96(GetScreenMetrics().pixelsPerInchY)) {}

DrawGC& FallbackDrawGC() {
  static DrawGC fallback;
  return fallback;
}

void SetCurrentDrawGC(DrawGC* gc) {
  g_currentDrawGC = gc;
  // Devices drop the point path they fixed under the former context.
  NoteDrawingChange();
}

DrawDefaults& GetDrawDefaults() {
  static DrawDefaults defaults;
  return defaults;
}
