// InBetween: a modifier that makes one outline of two, the in-between of
// both at its fraction delta. A vector group modified over two shapes
// takes the pen between theirs at the same fraction.
#pragma once

#include "engine/vector/modifiers/modifier.h"

class InBetween : public Modifier {
 public:
  using Modifier::Modifier;

  using Modifier::Modify;
  // The outline between a (delta 0) and b (delta 1), without parent; null
  // unless both are given.
  Outline* Modify(Outline* a, Outline* b) override;

  float delta = 0.5f;  // script "delta"
};
