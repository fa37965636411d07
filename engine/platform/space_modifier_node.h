// What a modifier among a drawable's control nodes (class tag kTagModifier)
// does to the positions, sizes and rectangles of the drawable's children
// and further descendants: the device's point modifier with the size and
// rectangle forms. The animation layer's space modifiers implement it.
#pragma once

#include "engine/core/geo_types.h"
#include "engine/platform/draw/modifier.h"

class SpaceModifierNode : public Modifier {
 public:
  virtual void ModifySize(WH& size) = 0;
  virtual void ModifyBoundRect(XY& position, WH& size) = 0;
};
