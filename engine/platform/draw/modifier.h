// What the device asks of the animation objects that bend space or recolour
// what a drawable draws. The device keeps them on stacks while the
// drawable is drawn and runs every point (and colour) through them.
#pragma once

#include "engine/core/geo_types.h"

// The part both kinds share: the reference rectangle that the points they
// receive are normalised to.
class ModifierBase {
 public:
  virtual ~ModifierBase() = default;
  // The rectangle of the drawable the modifier works in: the view-port
  // window's rectangle when the modifier's style has "Space", else the
  // drawable's bound box. False when the modifier has no drawable (the
  // animation layer answers it).
  virtual bool DrawableRect(XY& /*position*/, WH& /*size*/) { return false; }

  bool HasReference() const { return refSize.w > 0 && refSize.h > 0; }

  XY refPosition{0, 0};
  WH refSize{0, 0};
  // A space modifier among a drawable's control nodes bends the drawable's
  // children (which are then not clipped to it) while this is not 0.
  unsigned char active = 0;
  // kModifierSkipDrawing: drawing leaves the modifier out.
  unsigned long modifierFlags = 0;
};

constexpr unsigned long kModifierSkipDrawing = 0x8;

class Modifier : public ModifierBase {
 public:
  // Moves a point; the point is in the unit square of the reference
  // rectangle when that rectangle is valid, else in logical units.
  virtual void Modify(XY& point) = 0;
};

class ColorModifier : public ModifierBase {
 public:
  // Changes the colour drawn at a point (normalised like Modify's).
  virtual void Modify(XY& point, RGBA& colour) = 0;
};
