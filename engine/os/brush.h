// The brush of a canvas: how the insides of shapes and regions are filled.
// Hatches and 8 x 8 patterns are anchored at the origin of the surface.
#pragma once

#include <array>
#include <cstdint>

#include "engine/os/types.h"

namespace os {

enum class BrushStyle : uint8_t { Solid, Null, Hatched, Pattern };
enum class HatchStyle : uint8_t { Horizontal, Vertical, Cross, ForwardDiagonal, BackwardDiagonal, DiagonalCross };

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  Color32 color{255, 255, 255, 255};
  HatchStyle hatch = HatchStyle::Horizontal;
  // Pattern rows from the top, the leftmost pixel in the high bit: a 0 bit is
  // drawn in the canvas's text colour, a 1 bit in its background colour.
  std::array<uint8_t, 8> pattern{};

  static Brush Solid(Color32 c) {
    Brush b;
    b.color = c;
    return b;
  }
  static Brush None() {
    Brush b;
    b.style = BrushStyle::Null;
    return b;
  }
  static Brush Hatched(HatchStyle h, Color32 c) {
    Brush b;
    b.style = BrushStyle::Hatched;
    b.hatch = h;
    b.color = c;
    return b;
  }
  static Brush Pattern(const std::array<uint8_t, 8>& rows) {
    Brush b;
    b.style = BrushStyle::Pattern;
    b.pattern = rows;
    return b;
  }
  bool operator==(const Brush&) const = default;
  bool IsNull() const { return style == BrushStyle::Null; }
};

}  // namespace os
