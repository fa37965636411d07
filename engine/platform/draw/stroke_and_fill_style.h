// The pen and fill of an outline drawing: what a vector shape holds as its
// pen settings, field for field its script attributes ("line_color",
// "thick", "line_style", ...). Its holder owns it; drawing reads it and gives
// back any field it changes for a while. From it come the device's
// geometric pen and fill brush and the OpenGL stipple of thin dashed pens.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/os/brush.h"
#include "engine/os/pen.h"
#include "engine/script/types/value_records.h"

enum LineStyle : int16_t {
  kSolidLine = 0,
  kOnOffDashLine = 1,
  kDoubleDashLine = 2,
  kDotLine = 3,
  kDashDotLine = 4,
  kDashDotDotLine = 5,
  kDeviceSolidLine = 254,  // the device draws it solid
  kCustomLine = 255,
};

enum CornerStyle : uint16_t { kBevelCorner = 0, kMiterCorner = 1, kRoundCorner = 2 };

enum LineCapStyle : int16_t { kRoundCap = 0, kSquareCap = 1, kFlatCap = 2 };

enum FillStyle : int16_t {
  kSolidFill = 0,
  kHorizontalFill = 1,
  kVerticalFill = 2,
  kCrossFill = 3,
  kStippledFill = 4,
  kBackStippledFill = 5,
  kDiagCrossFill = 6,
  kCustomFill = 255,
};

// Bits of the pen style.
enum PenStyleBit : uint8_t { kPenAntialiasing = 1, kPenWatermark = 2 };

class StrokeAndFillStyle {
 public:
  RGBA penColor{0, 0, 0, 255};  // alpha 0: no pen
  float penWidth = 0;           // a geometric scalar, resolved against the horizontal scale
  int16_t lineStyle = kSolidLine;
  uint16_t cornerStyle = kBevelCorner;
  int16_t lineCaps = kRoundCap;
  double calligraphyAngle = 0;  // radians: where the pen is widest
  float calligraphyStretch = 0;  // percent; 0 or less: constant width
  double lightAngle = 0;         // radians
  float lightStrength = 0;       // thousandths; 0: no light shading
  const Bit8ArrayVal* lineMask = nullptr;  // dashes of CustomLine, not owned
  RGBA fillColor{0, 0, 0, 0};  // alpha 0: no fill
  int16_t fillStyle = kSolidFill;
  uint32_t penStyle = 0;  // PenStyleBit set
  const Bit8ArrayVal* fillMask = nullptr;  // the cell of CustomFill, not owned

  bool Smoothed() const { return (penStyle & (kPenAntialiasing | kPenWatermark)) != 0; }
};

// The device pen of the style: geometric, with its corners, caps and
// dashes, `pixelWidth` wide, in the pen colour.
os::Pen GeometricPenOf(const StrokeAndFillStyle& style, int pixelWidth);

// The device brush of the fill: solid, one of the six hatches, or the first
// 8 x 8 bits of the custom cell (set bits in the fill colour); solid when
// the custom cell is too small for a pattern.
os::Brush FillBrushOf(const StrokeAndFillStyle& style);

// Whether the blended fill of the style paints pixel (x, y) of the filled
// area (counted from its top left): every pixel for a solid fill, the
// hatch lines `hatchSpacing` pixels apart, or the set bits of the custom
// cell repeated over the area (s x s bits, s = ⌊√(8·count)⌋, s / 8 bytes a
// row, the lowest bit leftmost). A custom fill without a cell of at least
// two bytes paints nothing.
bool FillPatternCovers(const StrokeAndFillStyle& style, int x, int y, int hatchSpacing);

// The OpenGL line stipple of a thin pen; none for solid lines and for a
// custom line without mask bytes.
struct LineStipple {
  bool enabled = false;
  int factor = 1;
  uint16_t pattern = 0xFFFF;
};
LineStipple StippleOf(const StrokeAndFillStyle& style);
