/*
 * Builds the script set of alignments; bits follow the array order, which must match the
 * constants: Justify comes eighth, so bit 7, 128.
 */
#include "engine/ui/alignment_set.h"

#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_set.h"

ObjType* AlignmentSet() {
  if (ObjType* known = RegisteredType("Alignment")) return known;
  auto* set = new TypeSet("Alignment");
  const char* const names[] = {"Left", "Right", "Top", "Bottom", "Center", "VCenter", "Baseline", "Justify"};
  unsigned short bit = 0;
  for (const char* name : names) set->AddName(name, bit++);
  return set;
}
