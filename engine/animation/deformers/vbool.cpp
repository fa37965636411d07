#include "engine/animation/deformers/vbool.h"

#include "engine/vector/outline_boolean.h"

void VBool::WhenAttributeChanged(void* field) {
  if (field == &operation) RefreshModifiedVector(this);
  Modifier::WhenAttributeChanged(field);
}

Outline* VBool::Modify(Outline* a, Outline* b) {
  if (!a || !b) return nullptr;
  // Computed at once from the outlines as they are now: the caller may free
  // them as soon as this returns.
  return OutlineOP(a, b, operation, nullptr);
}
