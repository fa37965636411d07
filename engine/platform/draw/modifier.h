// What the drawing code asks of the animation objects that bend space or
// recolour what a drawable draws (space modifiers carry the class tag
// kTagModifier, colour modifiers kTagColorModifier). The device keeps them
// on stacks while a drawable is drawn and runs every point (and colour)
// through them; drawables pass their children's positions, sizes and
// bounds through them; outlines hand them copies to change. The modifier
// classes of the layers above fill these operations; each one leaves its
// input unchanged here.
#pragma once

#include "engine/core/geo_types.h"

class Outline;

class ModifierBase {
 public:
  virtual ~ModifierBase() = default;
  // The rectangle of the drawable the modifier works in: the view-port
  // window's rectangle when the modifier's style has "Space", else the
  // drawable's bound box. False when the modifier has no drawable.
  virtual bool DrawableRect(XY& /*position*/, WH& /*size*/) { return false; }
  // While running, a space modifier among a drawable's control nodes bends
  // the drawable's children, which are then not clipped to it.
  virtual bool ModifierRunning() { return false; }
  // Drawing leaves the modifier out (its style has "Inactive").
  virtual bool SkipsDrawing() { return false; }

  // A point, in the unit square of the reference rectangle when that
  // rectangle is valid, else in the object's own coordinates.
  virtual void Modify(XY& /*point*/) {}
  // The colour drawn at a point (normalised like Modify's).
  virtual void Modify(XY& /*point*/, RGBA& /*colour*/) {}
  virtual void ModifySize(WH& /*size*/) {}
  virtual void ModifyBoundRect(XY& /*position*/, WH& /*size*/) {}
  // A copy of an outline, changed in place or replaced; onGroup is 1 when
  // the modifier belongs to an enclosing group.
  virtual void Modify(Outline*& /*outline*/, unsigned char /*onGroup*/) {}
  // Two outlines combined into a new one; null when the modifier combines
  // none.
  virtual Outline* Modify(Outline* /*a*/, Outline* /*b*/) { return nullptr; }

  bool HasReference() const { return refSize.w > 0 && refSize.h > 0; }

  // The reference rectangle, set by the device when it pushes the modifier.
  XY refPosition{0, 0};
  WH refSize{0, 0};
};
