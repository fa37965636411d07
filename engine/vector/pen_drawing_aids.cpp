/*
 * Sends pen and fill geometry to OpenGL: colours and hatch lines are worked out by the geometry
 * helpers, and the functions here set the GL state and emit the vertices.
 */
#include "engine/vector/pen_drawing_aids.h"

#include <GL/gl.h>

#include <vector>

#include "engine/platform/draw/v3d_primitives.h"

RGBA ShadeSegmentColorGL(const PenShadeStyle& style, const XYZ& from, const XYZ& to, int alpha, const RGBA* colour) {
  const SegmentShade shade = ShadeSegmentColor(style, XY{from.x, from.y}, XY{to.x, to.y}, alpha, colour);
  if (shade.known) V3dColor(shade.colour);
  return shade.colour;
}

void DrawHatchGL(HatchKind kind, const XY& origin, const WH& size, RGBA colour) {
  if (colour.alpha == 0) return;
  const std::vector<HatchLine> lines = HatchLines(kind, size);
  V3dCreateViewPort(origin, size, nullptr);
  // Coordinates run from 0 to 1 over the viewport, so line ends count as fractions of the
  // rectangle, not pixels.
  V3dOrtho(0, 1, 0, 1, 0, 1);
  // Remembered so that blending is switched off at the end only if it was off on entry.
  const GLboolean blending = glIsEnabled(GL_BLEND);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  V3dColor(colour);
  V3dStartRenderLine();
  for (const HatchLine& line : lines) {
    V3dVertex(line[0].x, line[0].y);
    V3dVertex(line[1].x, line[1].y);
  }
  V3dEndRender();
  if (!blending) glDisable(GL_BLEND);
  V3dFinish();
}

void DrawQuadGL(const XY (&corners)[4], float height, RGBA colour) {
  V3dColor(colour);
  V3dStartRenderQuad();
  // With height 100, a corner at y 30 is drawn at 70.
  for (const XY& corner : corners) V3dVertex(corner.x, height - corner.y);
  V3dEndRender();
}
