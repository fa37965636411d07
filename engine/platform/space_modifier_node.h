// What a modifier among a drawable's control nodes (class tag kTagModifier)
// does to the positions, sizes and rectangles of the drawable's children
// and further descendants. The animation layer's modifiers implement it.
#pragma once

#include "engine/geometry/geo_types.h"

class SpaceModifierNode {
 public:
  virtual ~SpaceModifierNode() = default;
  virtual void Modify(XY& point) = 0;
  virtual void ModifySize(WH& size) = 0;
  virtual void ModifyBoundRect(XY& position, WH& size) = 0;
};
