/*
 * Translates one pen and fill style into the forms the different drawing paths need.
 * GeometricPenOf and FillBrushOf build device objects, while StippleOf and FillPatternCovers give
 * the line stipple and a per-pixel fill test. The functions share no state and only read the
 * style.
 */
#include "engine/platform/draw/stroke_and_fill_style.h"

#include <cmath>

namespace {

// Drops the style's alpha, so a pen or fill with alpha 0 comes out opaque here; whether to draw at
// all has to be decided before.
os::Color32 OpaqueColor32(RGBA c) { return os::Color32{c.blue, c.green, c.red, 255}; }

os::PenStyle DevicePenStyle(const StrokeAndFillStyle& style) {
  switch (style.lineStyle) {
    case kOnOffDashLine:
    case kDoubleDashLine:
      return os::PenStyle::Dash;
    case kDotLine:
      return os::PenStyle::Dot;
    case kDashDotLine:
      return os::PenStyle::DashDot;
    case kDashDotDotLine:
      return os::PenStyle::DashDotDot;
    case kCustomLine:
      // User is answered only with a non-empty mask, which is what lets GeometricPenOf dereference
      // lineMask without a test of its own.
      return style.lineMask && style.lineMask->count > 0 ? os::PenStyle::User : os::PenStyle::Solid;
    default:
      return os::PenStyle::Solid;
  }
}

// Runs of equal bits of the mask bytes, first bit of a byte highest, as
// dash and gap lengths in pixels (a mask starting with gaps starts with a
// dash of 0, which the stroke skips).
std::vector<int> MaskDashes(const Bit8ArrayVal& mask) {
  // Starting with `on` true keeps dashes at even positions and gaps at odd ones. One byte 0xF0
  // gives {4, 4}; 0x0F ends a dash of 0 at its first bit and gives {0, 4, 4}, then a closing 0 to
  // make the count even.
  std::vector<int> dashes;
  bool on = true;
  int run = 0;
  for (uint32_t i = 0; i < mask.count; ++i) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool set = (mask.Bytes()[i] >> bit) & 1;
      if (set != on) {
        dashes.push_back(run);
        on = set;
        run = 0;
      }
      ++run;
    }
  }
  dashes.push_back(run);
  if (dashes.size() % 2 == 1) dashes.push_back(0);
  return dashes;
}

}  // namespace

os::Pen GeometricPenOf(const StrokeAndFillStyle& style, int pixelWidth) {
  os::Pen pen;
  pen.geometric = true;
  pen.width = pixelWidth < 1 ? 1 : pixelWidth;
  pen.color = OpaqueColor32(style.penColor);
  pen.style = DevicePenStyle(style);
  if (pen.style == os::PenStyle::User) pen.dashes = MaskDashes(*style.lineMask);
  // An unknown corner value falls to bevel, and an unknown cap value below to round.
  pen.join = style.cornerStyle == kMiterCorner  ? os::LineJoin::Miter
             : style.cornerStyle == kRoundCorner ? os::LineJoin::Round
                                                 : os::LineJoin::Bevel;
  pen.cap = style.lineCaps == kSquareCap ? os::LineCap::Square
            : style.lineCaps == kFlatCap ? os::LineCap::Flat
                                         : os::LineCap::Round;
  return pen;
}

os::Brush FillBrushOf(const StrokeAndFillStyle& style) {
  const os::Color32 colour = OpaqueColor32(style.fillColor);
  if (style.fillStyle >= kHorizontalFill && style.fillStyle <= kDiagCrossFill) {
    // Indexed by fill style minus kHorizontalFill, so the order must follow the FillStyle enum:
    // kStippledFill, 4, picks entry 3, the forward diagonal.
    static constexpr os::HatchStyle kHatches[] = {os::HatchStyle::Horizontal,      os::HatchStyle::Vertical,
                                                  os::HatchStyle::Cross,           os::HatchStyle::ForwardDiagonal,
                                                  os::HatchStyle::BackwardDiagonal, os::HatchStyle::DiagonalCross};
    return os::Brush::Hatched(kHatches[style.fillStyle - kHorizontalFill], colour);
  }
  if (style.fillStyle != kCustomFill || !style.fillMask) return os::Brush::Solid(colour);
  // The cell is s x s bits, s / 8 bytes a row, the lowest bit leftmost.
  const uint32_t count = style.fillMask->count;
  // 8 bytes give side 8 and one byte a row; 32 bytes give side 16 and two, of which the loop takes
  // the first. With 7 bytes the side is 7 and the brush turns solid. A side of at least 8 also
  // keeps all eight row reads inside the mask.
  const int side = int(std::sqrt(8.0 * double(count)));
  const int rowBytes = side / 8;
  if (rowBytes < 1 || side < 8) return os::Brush::Solid(colour);
  std::array<uint8_t, 8> rows{};
  for (int r = 0; r < 8; ++r) {
    const uint8_t bits = style.fillMask->Bytes()[r * rowBytes];
    // Mirrors the byte, as the mask has its leftmost pixel in the lowest bit: 0x01 becomes 0x80,
    // stored inverted as 0x7F.
    uint8_t reversed = 0;
    for (int b = 0; b < 8; ++b) reversed |= uint8_t(((bits >> b) & 1) << (7 - b));
    // The device paints 0 bits in the text colour, which the fill takes.
    rows[size_t(r)] = uint8_t(~reversed);
  }
  os::Brush brush = os::Brush::Pattern(rows);
  brush.color = colour;
  return brush;
}

bool FillPatternCovers(const StrokeAndFillStyle& style, int x, int y, int hatchSpacing) {
  // At least 2, which rules out a modulo by zero and a spacing of 1 that would cover every pixel.
  const int s = hatchSpacing < 2 ? 2 : hatchSpacing;
  const auto on = [s](int v) { return ((v % s) + s) % s == 0; };
  switch (style.fillStyle) {
    case kHorizontalFill:
      return on(y);
    case kVerticalFill:
      return on(x);
    case kCrossFill:
      return on(x) || on(y);
    case kStippledFill:
      return on(x + y);
    case kBackStippledFill:
      return on(y - x);
    case kDiagCrossFill:
      return on(x + y) || on(y - x);
    case kCustomFill: {
      const Bit8ArrayVal* mask = style.fillMask;
      // The count test also keeps `side` above zero for the modulo below. Unlike FillBrushOf,
      // which falls back to solid, a missing cell paints nothing here.
      if (!mask || mask->count <= 1 || x < 0 || y < 0) return false;
      const int side = int(std::sqrt(8.0 * double(mask->count)));
      const int column = x % side, row = y % side;
      // With 32 bytes (side 16), pixel (19, 17) wraps to column 3, row 1, and so reads bit 3 of
      // byte 2.
      const uint64_t index = uint64_t(row) * uint64_t(side / 8) + uint64_t(column / 8);
      return index < mask->count && (mask->Bytes()[index] >> (column % 8) & 1);
    }
    default:
      return true;
  }
}

LineStipple StippleOf(const StrokeAndFillStyle& style) {
  switch (style.lineStyle) {
    case kOnOffDashLine:
      return {true, 1, 0x00FF};
    case kDoubleDashLine:
      // Same pattern at twice the factor: 16 pixels on and 16 off instead of 8 and 8. The device
      // pen draws both styles as Dash.
      return {true, 2, 0x00FF};
    case kDotLine:
      return {true, 1, 0x0707};
    case kDashDotLine:
      return {true, 2, 0x3939};
    case kDashDotDotLine:
      return {true, 2, 0x7F24};
    case kCustomLine: {
      const Bit8ArrayVal* mask = style.lineMask;
      if (!mask || mask->count == 0) return {};
      const uint8_t first = mask->Bytes()[0];
      // A one-byte mask is repeated to fill the 16 bits, so 0xF0 gives 0xF0F0; bytes after the
      // second are not used.
      const uint8_t second = mask->count >= 2 ? mask->Bytes()[1] : first;
      return {true, 1, uint16_t(first << 8 | second)};
    }
    default:
      return {};
  }
}
