// Sizable: a drawable with a width and a height of its own (script class
// "Sizable"). The stored values are geometric scalars: plain sizes, scale-unit
// offsets, the display codes or sizes relative to the encloser.
#pragma once

#include "engine/platform/named_drawing_object.h"

class Sizable : public NamedDrawingObject {
 public:
  Sizable(unsigned long classId, const char* name, NamedObject* parent);
  // The class of the script class "Sizable".
  Sizable(const char* name, NamedObject* parent);

  // The stored size resolved; unusable values are derived first
  // (DefaSizeSettings).
  WH DefaSize() override;
  // The stored size when both sides are set, else DefaSize without negative
  // sides.
  WH MySize() override;
  // Stores a size in the form of the stored one (relative to the encloser,
  // in scale units or plain); fixed sides change only with `force`. Calls
  // "OnSizeChanged" and answers true when the size changed.
  bool SizeConfigure(float w, float h, unsigned char force) override;

  float width = -1.0f;
  float height = -1.0f;
  // Marks of the holder a picture keeps for its hotspot shapes, apart from
  // the drawable's own state.
  unsigned long holderMarks = 0;
};

// Bits of `holderMarks`: the sizable is the hotspot holder its parent made.
enum : unsigned long { kHolderOfHotspots = 0x1 };

// Whether a stored side is fixed: set, not negative, not relative and not
// a scale-unit offset.
bool IsFixedSide(float value);
