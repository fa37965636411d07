/*
 * Gives an outline its missing side points by converting a drawn pen width into the outline's own
 * units.
 */
#include "engine/platform/outline_side_points.h"

#include "engine/geometry/screen_metrics.h"
#include "engine/platform/outline.h"

void EnsureSidePoints(Outline& outline, float width, float scaleX, PenShape pen) {
  if (outline.LeftSidePoints() && outline.RightSidePoints()) return;
  if (!(scaleX > 0)) return;
  if (width <= 0) width = 0.2f * GetScreenMetrics().pixelUnit[0];
  // A width of 3 at scale 2 gives 0.75.
  pen.halfWidth = width / (2 * scaleX);
  pen.thickness = nullptr;
  outline.MakeUniformOutlines(pen, true);
}
