/*
 * Copies the pen's colour and light settings and reduces its style bits to a watermark flag.
 */
#include "engine/platform/draw/pen_shading.h"

PenShadeStyle PenShadeStyleOf(const StrokeAndFillStyle& style) {
  PenShadeStyle shade;
  shade.colour = style.penColor;
  shade.lightAngle = style.lightAngle;
  shade.lightStrength = style.lightStrength;
  shade.watermark = (style.penStyle & kPenWatermark) != 0;
  return shade;
}
