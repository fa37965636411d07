/*
 * Paints a track shaded between two colours, then lets the base slider draw itself over it.
 */
#include "engine/ui/controls/colour/color_scale.h"

#include "engine/ui/controls/paint/colour_boxes.h"

ColorScale::ColorScale(unsigned long classId, const char* name, NamedObject* parent) : Scale(classId, name, parent) {}

void ColorScale::DrawSelf(XY& position, WH& size) {
  const XY start = ClientStartXY();
  const XY at{position.x + start.x, position.y + start.y};
  const WH client = ClientSize();
  // The track shows the colours only; their alphas are not drawn.
  const RGBA from{color1.red, color1.green, color1.blue, 255};
  const RGBA to{color2.red, color2.green, color2.blue, 255};
  // The corners go top left, top right, bottom left, bottom right. A square track counts as
  // vertical, with color1 at the bottom.
  if (client.w > client.h)
    DrawShadedRect(at, client, from, to, from, to);
  else
    DrawShadedRect(at, client, to, to, from, from);
  Scale::DrawSelf(position, size);
}
