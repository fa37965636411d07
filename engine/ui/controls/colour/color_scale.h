// ColorScale (script class "ColorScale"): a slider whose track shows the
// run from one colour to another, left to right when wider than high, else
// bottom to top; the colour bars of the colour field are made of it.
#pragma once

#include "engine/core/geo_types.h"
#include "engine/ui/controls/scales/scale.h"

class ColorScale : public Scale {
 public:
  ColorScale(unsigned long classId, const char* name, NamedObject* parent);

  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& position, WH& size) override;

  RGBA color1{0, 0, 0, 255};
  RGBA color2{255, 255, 255, 255};
};
