// The pen of a canvas: how lines and the outlines of shapes are drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/os/types.h"

namespace os {

enum class PenStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Null, User };
enum class LineJoin : uint8_t { Round, Bevel, Miter };
enum class LineCap : uint8_t { Round, Square, Flat };

// A pen of width 0 or 1 is a one-pixel pen drawn by our own line code, with
// its dash patterns in pixels. A wider pen is stroked: a plain wide pen is
// always solid with round joins and caps; a geometric pen keeps its join,
// cap and dash style, its standard dashes scaled by its width.
struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;
  Color32 color{0, 0, 0, 255};
  bool geometric = false;
  LineJoin join = LineJoin::Round;
  LineCap cap = LineCap::Round;
  std::vector<int> dashes;  // User style: dash, gap, dash, gap ... lengths

  static Pen Solid(Color32 c, int width = 1) {
    Pen p;
    p.color = c;
    p.width = width;
    return p;
  }
  static Pen Styled(PenStyle style, Color32 c) {
    Pen p;
    p.style = style;
    p.color = c;
    return p;
  }
  static Pen None() {
    Pen p;
    p.style = PenStyle::Null;
    return p;
  }
  bool operator==(const Pen&) const = default;
  bool IsNull() const { return style == PenStyle::Null; }
  bool IsThin() const { return width <= 1; }
};

}  // namespace os
