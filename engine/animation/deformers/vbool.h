// VBool makes one outline out of the two that a modified vector group hands
// it from its two shapes: their intersection, union or difference.
#pragma once

#include <cstdint>

#include "engine/animation/deformers/deformer.h"
#include "engine/geometry/bool_operator.h"

class VBool : public Deformer {
 public:
  using Deformer::Deformer;

  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  // A new outline the caller owns; null unless both are given, or when
  // nothing results.
  Outline* Modify(Outline* a, Outline* b) override;

  int16_t operation = kBoolAnd;  // script "operation", a BoolOperator
};
