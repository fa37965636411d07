/*
 * Draws the page and folder icons as an optional filled rectangle with polylines over it. The
 * points are fixed pixel offsets from the nearer side, so a larger icon stretches its straight
 * runs while the cut corner, fold and tab keep their size.
 */
#include "engine/ui/controls/paint/icon_paint.h"

#include <initializer_list>

#include "engine/platform/draw/color.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// A point in whole pixels from the icon's left (top) or, when negative,
// back from its right (bottom).
struct IconPoint {
  int x, y;
};

// A polyline `pixels` wide through the icon's points.
void IconPolyline(XY at, WH size, std::initializer_list<IconPoint> points, uint32_t colour, int pixels = 1) {
  XY line[8];
  int n = 0;
  for (const IconPoint& p : points) {
    if (n == 8) break;
    // In an icon 16 pixels wide, -1 gives 15, the last column, and -5 gives 11. Zero counts from
    // the left or top, so size.w itself cannot be written as a point.
    const float x = p.x >= 0 ? PixelLength(1) * float(p.x) : size.w - PixelLength(1) * float(-p.x);
    const float y = p.y >= 0 ? PixelLength(1) * float(p.y) : size.h - PixelLength(1) * float(-p.y);
    line[n++] = XY{x, y};
  }
  DrawPolylineOnDevice(at.x, at.y, line, n, PixelLength(1) * float(pixels), colour);
}

}  // namespace

void PaintFileIcon(XY at, WH size, uint32_t fill, int style) {
  const float p = PixelLength(1);
  const uint32_t dim = PaintDimGrey();
  const uint32_t black = PaintBlack();
  if (style != 0) {
    // The fill comes before the outlines, which would otherwise be painted over where they run
    // along its border.
    if (fill) FillCurrentDeviceRect(at.x + 2 * p, at.y + p, size.w - 4 * p, size.h - 2 * p, fill);
    IconPolyline(at, size, {{1, 0}, {-5, 0}, {-3, 4}, {-3, -2}, {1, -2}, {1, 0}}, dim);
    IconPolyline(at, size, {{-2, 5}, {-2, -2}, {1, -2}}, black);
    IconPolyline(at, size, {{-6, 0}, {-6, 6}, {-3, 6}}, dim);
    return;
  }
  if (fill) FillCurrentDeviceRect(at.x + 3 * p, at.y + p, size.w - 4 * p, size.h - 2 * p, fill);
  IconPolyline(at, size, {{3, 0}, {-5, 0}, {-2, 4}, {-2, -2}, {3, -2}, {3, 0}}, dim);
  IconPolyline(at, size, {{-1, 5}, {-1, -2}, {3, -2}}, black);
}

void PaintObjectIcon(XY at, WH size, uint32_t, int style) { PaintFileIcon(at, size, AllocColor(255, 255, 128), style); }

void PaintFileFolder(XY at, WH size, uint32_t fill, int open) {
  const float p = PixelLength(1);
  if (fill) FillCurrentDeviceRect(at.x + 3 * p, at.y + 3 * p, size.w - 4 * p, size.h - 6 * p, fill);
  IconPolyline(at, size, {{2, -3}, {2, 4}, {4, 2}, {7, 2}, {9, 3}, {-1, 3}}, PaintDimGrey());
  // Drawn after the grey outline, so the points they share, at (-1, 3) and (2, -3), turn black.
  IconPolyline(at, size, {{-1, 3}, {-1, -3}, {2, -3}}, PaintBlack());
  IconPolyline(at, size, {{3, 5}, {-2, 5}}, PaintWhite(), 2);
  // Exactly 1 opens the folder; other values leave it closed. The flap is a pale left edge under a
  // slanted grey outline and has no fill of its own.
  if (open != 1) return;
  IconPolyline(at, size, {{1, 6}, {3, -4}}, AllocColor(255, 255, 220), 2);
  IconPolyline(at, size, {{2, -3}, {0, 6}, {-4, 6}, {-1, -3}}, PaintDimGrey());
}
