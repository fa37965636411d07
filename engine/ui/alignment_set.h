// The set "Alignment": where content sits in the box it is given. Table
// cells and the text styles of hypertexts share it.
#pragma once

// Bits of the set "Alignment".
enum : unsigned {
  kAlignLeft = 1,
  kAlignRight = 2,
  kAlignTop = 4,
  kAlignBottom = 8,
  kAlignCenter = 16,
  kAlignVCenter = 32,
  kAlignJustify = 128
};

class ObjType;

// The set "Alignment", registered by the first caller.
ObjType* AlignmentSet();
