/*
 * Refuses a missing outline, otherwise leaves the blend at delta to the outline conversion.
 */
#include "engine/vector/modifiers/in_between.h"

#include "engine/vector/outline_conversion.h"

Outline* InBetween::Modify(Outline* a, Outline* b) {
  if (!a || !b) return nullptr;
  return ::MakeInBetween(*a, b, delta, nullptr);
}
