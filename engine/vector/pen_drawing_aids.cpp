#include "engine/vector/pen_drawing_aids.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "engine/platform/draw/color.h"
#include "engine/platform/draw/v3d_primitives.h"

uint32_t ShadeSegmentColor(const PenShadeStyle& style, const XY& from, const XY& to, const RGBA* colour) {
  const RGBA shade = ShadeSegment(style, from, to, colour);
  return AllocColor(shade.red, shade.green, shade.blue);
}

RGBA ShadeSegmentColorGL(const PenShadeStyle& style, const XYZ& from, const XYZ& to, int alpha, const RGBA* colour) {
  const RGBA base = colour ? *colour : style.colour;
  const uint8_t shownAlpha = colour ? colour->alpha : uint8_t(std::clamp(alpha, 0, 255));
  RGBA out = base;
  if (style.lightStrength != 0) {
    if (from.x == to.x && from.y == to.y) return RGBA{base.red, base.green, base.blue, 0};
    out = ShadeSegment(style, XY{from.x, from.y}, XY{to.x, to.y}, colour);
  }
  out.alpha = shownAlpha;
  V3dColor(out);
  return out;
}

void DrawHatchGL(HatchKind kind, const XY& origin, const WH& size, RGBA colour) {
  if (colour.alpha == 0) return;
  const std::vector<HatchLine> lines = HatchLines(kind, size);
  V3dCreateViewPort(origin, size, nullptr);
  V3dOrtho(0, 1, 0, 1, 0, 1);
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
  for (const XY& corner : corners) V3dVertex(corner.x, height - corner.y);
  V3dEndRender();
}
