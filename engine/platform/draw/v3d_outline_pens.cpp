/*
 * Draws outline pens in window pixels by wrapping each drawing in a PenDrawingState, whose
 * constructor sets viewport, projection, blending and line modes and whose destructor undoes them.
 * Inside that scope the thin pen cuts its points into runs of equal width, and thick strokes
 * replay their prepared pieces vertex by vertex. Geometry goes through the V3d primitive calls, so
 * it is also recorded while render-list recording is on.
 */
#include "engine/platform/draw/v3d_outline_pens.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/platform/draw/pen_shading.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/v3d_primitives.h"

namespace {

// The OpenGL state of one pen drawing, given back at the end.
class PenDrawingState {
 public:
  PenDrawingState(const V3dPenArea& area, bool smooth, LineStipple stipple) {
    // These bits cover the enables, line and point settings, viewport and current colour. Matrices
    // are not among them, hence the separate pushes.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_VIEWPORT_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const os::IRect& v = area.viewport;
    // OpenGL measures from the bottom of the buffer: in a buffer 600 high, a viewport from row 100
    // to row 300 starts at 600 - 300 = 300 and is 200 high.
    glViewport(v.left, area.bufferHeight - v.bottom, v.Width(), v.Height());
    // Window pixels, y down; a whole coordinate is a pixel's centre, as on
    // the 2D canvas.
    V3dOrtho(float(v.left) - 0.5f, float(v.right) - 0.5f, float(v.bottom) - 0.5f, float(v.top) - 0.5f, -1, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    V3dEnableBlend(oldSource_, oldDestination_, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (smooth) {
      glEnable(GL_LINE_SMOOTH);
      glEnable(GL_POINT_SMOOTH);
    }
    if (stipple.enabled) {
      glLineStipple(stipple.factor, stipple.pattern);
      glEnable(GL_LINE_STIPPLE);
    }
  }

  ~PenDrawingState() {
    // The shared state keeps its own copy of the blend pair and the blend function is not in the
    // pushed bits, so glPopAttrib alone would not bring the pair back.
    V3dDisableBlend(oldSource_, oldDestination_);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    V3dDefaultColor();
    V3dFinish();
  }

  PenDrawingState(const PenDrawingState&) = delete;
  PenDrawingState& operator=(const PenDrawingState&) = delete;

 private:
  int32_t oldSource_ = kV3dBlendOff;
  int32_t oldDestination_ = 0;
};

void StartPiece(StrokePieceKind kind) {
  switch (kind) {
    case StrokePieceKind::kQuadStrip:
      V3dStartRenderQuadStrip();
      break;
    case StrokePieceKind::kPolygon:
      V3dStartRenderPolygon();
      break;
    case StrokePieceKind::kTriangleFan:
      V3dStartRenderTriangleFan();
      break;
    case StrokePieceKind::kLineStrip:
      V3dStartRenderLineStrip();
      break;
    case StrokePieceKind::kLines:
      V3dStartRenderLine();
      break;
  }
}

float SegmentWidth(std::span<const float> widths, size_t segment, float fallback) {
  // Widths below 1 count as 1, so neighbours of 0.3 and 0.8 fall into the same run.
  return widths.empty() ? fallback : std::max(1.0f, widths[segment]);
}

}  // namespace

void V3dDrawThinPen(const V3dPenArea& area, std::span<const XY> points, const StrokeAndFillStyle& style,
                    float pixelWidth, std::span<const float> segmentWidths) {
  if (points.size() < 2 || style.penColor.alpha == 0 || area.viewport.IsEmpty()) return;
  // Four points have three segments and need three widths; with fewer, the run search would read
  // past the end.
  if (!segmentWidths.empty() && segmentWidths.size() + 1 < points.size()) return;
  PenDrawingState state(area, style.Smoothed(), StippleOf(style));
  const bool lit = style.lightStrength > 0;
  const PenShadeStyle lighting = PenShadeStyleOf(style);
  RGBA colour = style.penColor;
  // Here start is the index of the point that ends a run's first segment. Widths 2, 2, 5 on four
  // points give a run with start 1 and end 3, drawing points 0 to 2, then one with start 3 and end
  // 4, drawing points 2 and 3. Without widths a single run takes all points. The split is needed
  // because glLineWidth is not allowed between glBegin and glEnd.
  for (size_t start = 1; start < points.size();) {
    const float width = SegmentWidth(segmentWidths, start - 1, std::max(1.0f, pixelWidth));
    size_t end = start + 1;
    while (end < points.size() && SegmentWidth(segmentWidths, end - 1, width) == width) ++end;
    glLineWidth(width);
    if (lit) {
      // Separate lines let both ends of a segment carry its own colour, which a strip with shared
      // vertices could not. OpenGL restarts the stipple at each such segment.
      V3dStartRenderLine();
      for (size_t k = start; k < end; ++k) {
        // A segment of no length keeps the colour before it.
        const SegmentShade shade = ShadeSegmentColor(lighting, points[k - 1], points[k], style.penColor.alpha, nullptr);
        if (shade.known) colour = shade.colour;
        V3dColor(colour);
        V3dVertex(points[k - 1].x, points[k - 1].y);
        V3dVertex(points[k].x, points[k].y);
      }
    } else {
      V3dStartRenderLineStrip();
      V3dColor(style.penColor);
      for (size_t k = start - 1; k < end; ++k) V3dVertex(points[k].x, points[k].y);
    }
    V3dEndRender();
    start = end;
  }
}

void V3dDrawStrokePieces(const V3dPenArea& area, const StrokePieces& pieces, float lineWidth, bool smooth) {
  if (pieces.pieces.empty() || area.viewport.IsEmpty()) return;
  PenDrawingState state(area, smooth, LineStipple{});
  // This matters only to the line kinds; the filled pieces ignore it.
  glLineWidth(lineWidth);
  for (const StrokePiece& piece : pieces.pieces) {
    StartPiece(piece.kind);
    for (const StrokeVertex& v : pieces.VerticesOf(piece)) {
      V3dColor(v.colour);
      V3dVertex(v.point.x, v.point.y);
    }
    V3dEndRender();
  }
}
