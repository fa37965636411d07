// The colour field's picture: the bevelled background, the hue wheel or
// the saturation/value square (kept as a picture until it must change)
// with their side bars and marker, and the colour grids.
#include <algorithm>
#include <cmath>

#include "engine/pixels/color_hsv.h"
#include "engine/platform/draw/color.h"
#include "engine/ui/controls/colour/color_input.h"
#include "engine/ui/controls/colour/colour_models.h"
#include "engine/ui/controls/paint/button_paint.h"
#include "engine/ui/controls/paint/colour_boxes.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// Opaque white is the square's top-left colour and the upper end of the wheel's side bar.
constexpr RGBA kFieldWhite{255, 255, 255, 255};
constexpr RGBA kFieldBlack{0, 0, 0, 255};
// Red stands at both ends, so sector k can read entries k and k + 1 for k from 0 to 5 without
// wrapping round.
constexpr RGBA kRimHues[7] = {{255, 0, 0, 255}, {255, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 255, 255},
                              {0, 0, 255, 255}, {255, 0, 255, 255}, {255, 0, 0, 255}};
constexpr float kSector = 3.14159265f / 3;
constexpr float kSlice = 0.116355285f;  // a ninth of a sector
constexpr int kSlices = 9;

// Red sits in the lowest byte of the word and blue in the third; alpha is set to opaque whatever
// the word holds.
RGBA ScreenToRGBA(uint32_t word) {
  return RGBA{uint8_t(word & 0xFF), uint8_t((word >> 8) & 0xFF), uint8_t((word >> 16) & 0xFF), 255};
}

// t runs from 0 (all a) to 1 (all b), and the result is rounded: Mix(255, 0, 0.5) is 127.5 and
// gives 128. A t outside that range could leave the byte's range.
uint8_t Mix(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t)); }

RGBA MixRGB(RGBA a, RGBA b, float t) {
  return RGBA{Mix(a.red, b.red, t), Mix(a.green, b.green, t), Mix(a.blue, b.blue, t), 255};
}

// The rim colour of slice i (0..8) of a sector at its start and end: the
// ramp colours stepped by a ninth of their difference, truncated.
RGBA SliceRim(RGBA a, RGBA b, int i) {
  // The difference is taken in int because it may be negative: from 255 to 0 at i = 1 gives 255 -
  // 28 = 227. PaintWheel also asks for i = 9, the end of the last slice, which gives exactly `to`.
  auto step = [&](uint8_t from, uint8_t to) { return uint8_t(from + int((int(to) - int(from)) * i / kSlices)); };
  return RGBA{step(a.red, b.red), step(a.green, b.green), step(a.blue, b.blue), 255};
}

// The wheel at lightness `a` into the picture: the centre grey, the rim
// through the lightness ramps, silver outside the circle.
void PaintWheel(os::Surface& picture, float a) {
  RGBA ramps[7];
  for (int k = 0; k < 7; ++k) ramps[k] = ScreenToRGBA(LightnessRamp(kRimHues[k], a));
  const uint8_t grey = uint8_t(a * 255);
  const RGBA centre{grey, grey, grey, 255};
  const os::Color32 silver = os::Color32::FromRGB(192, 192, 192);
  const int w = picture.Width();
  const int h = picture.Height();
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      // Pixel centres map to -1..1 with y pointing up, so the circle touches the edges of the
      // picture and becomes an ellipse when the picture is not square.
      const float x = 2 * (float(px) + 0.5f) / float(w) - 1;
      const float y = 1 - 2 * (float(py) + 0.5f) / float(h);
      const float r = std::hypot(x, y);
      if (r > 1) {
        picture.SetPixel(px, py, silver);
        continue;
      }
      float angle = std::atan2(y, x);
      // atan2 answers from -pi to pi; the lower half is moved up so that the angle grows from 0 at
      // red and can be divided into sectors.
      if (angle < 0) angle += 2 * 3.14159265f;
      // Rounding near the full turn could give sector 6, whose upper neighbour lies past the end
      // of `ramps`. An angle of 90 degrees gives sector 1, slice 4 and f of about 0.5.
      const int sector = std::min(int(angle / kSector), 5);
      const float within = angle - float(sector) * kSector;
      const int slice = std::min(int(within / kSlice), kSlices - 1);
      const float f = std::clamp((within - float(slice) * kSlice) / kSlice, 0.0f, 1.0f);
      const RGBA from = SliceRim(ramps[sector], ramps[sector + 1], slice);
      const RGBA to = SliceRim(ramps[sector], ramps[sector + 1], slice + 1);
      const RGBA c = MixRGB(centre, MixRGB(from, to, f), r);
      picture.SetPixel(px, py, os::Color32::FromRGB(c.red, c.green, c.blue));
    }
}

// White at the top left, the hue at the top right, black along the bottom.
void PaintSquare(os::Surface& picture, RGBA hue) {
  const int w = picture.Width();
  const int h = picture.Height();
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      // The hue is mixed in across the width first, then black down the height. With a red hue the
      // exact middle would be 255, 128, 128 and then 128, 64, 64.
      const RGBA top = MixRGB(kFieldWhite, hue, (float(px) + 0.5f) / float(w));
      const RGBA c = MixRGB(top, kFieldBlack, (float(py) + 0.5f) / float(h));
      picture.SetPixel(px, py, os::Color32::FromRGB(c.red, c.green, c.blue));
    }
}

}  // namespace

// Places the marker only while it is unset, so a spot the user picked is kept. The position is
// relative to the picture's area, and DrawMarker adds the origin.
void ColorInput::EnsureMarker(const WH& area) {
  if (marker.x != kMarkerUnset && marker.y != kMarkerUnset) return;
  if (mode == kInputHLV) {
    const auto hls = RGBToHLS(color);
    // A colour without saturation has no hue direction, so the marker stays unset and DrawMarker
    // shows none.
    if (hls[2] <= 0) return;
    const float r = float(hls[0]) * 0.017453292222222222f;
    const float s = float(hls[2]);
    // Saturation is a percentage, and 100 reaches the rim. Hue 90 with saturation 50 lands at half
    // the width and a quarter of the height.
    marker = XY{(s * std::cos(r) * 0.005f + 0.5f) * area.w, (0.5f - s * std::sin(r) * 0.005f) * area.h};
  } else if (mode == kInputHSV) {
    int hsv[3];
    ConvertRGBToHSV(hsv, color);
    marker = XY{float(hsv[1]) / 100 * area.w, (1 - float(hsv[2]) / 100) * area.h};
  }
}

void ColorInput::DrawSelf(XY& position, WH& size) {
  PaintButtonRect(position, size, PaintSilver(), PaintSilver(), 0);
  switch (mode) {
    case kInputHLV:
      DrawWheel(position, size);
      break;
    case kInputHSV:
      DrawSquare(position, size);
      break;
    case kInputUniform:
    case kInputUniform2:
    case kInputBlend:
      DrawGrid(position, size);
      break;
    default:
      break;  // the bars are children and draw themselves
  }
}

void ColorInput::DrawCachedPicture(const XY& origin, const WH& area) {
  if (picture) DrawPictureInBox(origin, area, *picture);
}

void ColorInput::DrawMarker(const XY& origin) {
  if (marker.x == kMarkerUnset || marker.y == kMarkerUnset) return;
  const XY at{origin.x + marker.x, origin.y + marker.y};
  // A white frame inside a black one, both centred on the marker, stays visible on light and dark
  // colours alike.
  DrawDeviceRectFrame(at.x - Pixels(2), at.y - Pixels(2), Pixels(4), Pixels(4), PaintWhite());
  DrawDeviceRectFrame(at.x - Pixels(3), at.y - Pixels(3), Pixels(6), Pixels(6), PaintBlack());
}

void ColorInput::DrawWheel(const XY& at, const WH& size) {
  XY origin;
  WH area;
  MainArea(at, size, origin, area);
  // The picture is painted only when there is none, so whatever changes the scale's value must
  // drop it, or the old lightness stays on screen.
  if (!picture) {
    picture = NewBoxPicture(origin, area);
    // Lightness runs against the scale: a scale value of 0.25 paints the wheel at 0.75.
    if (picture) PaintWheel(*picture, 1 - ScaleValue());
  }
  DrawCachedPicture(origin, area);
  XY barOrigin;
  WH bar;
  BarArea(at, size, barOrigin, bar);
  DrawShadedRect(barOrigin, bar, kFieldWhite, kFieldWhite, kFieldBlack, kFieldBlack);
  EnsureMarker(area);
  DrawMarker(origin);
}

void ColorInput::DrawSquare(const XY& at, const WH& size) {
  XY origin;
  WH area;
  MainArea(at, size, origin, area);
  if (!picture) {
    picture = NewBoxPicture(origin, area);
    if (picture) PaintSquare(*picture, HueAtPosition(ScaleValue()));
  }
  DrawCachedPicture(origin, area);
  // The hue bar: red at the bottom through yellow, green, cyan, blue and
  // magenta back to red at the top.
  XY barOrigin;
  WH bar;
  BarArea(at, size, barOrigin, bar);
  // One band's height, a sixth of the bar. At a bar height of 120, band 0 starts 100 below the top
  // and band 5 at the top.
  const float third = bar.h / 6;
  for (int k = 0; k < 6; ++k) {
    const float top = barOrigin.y + bar.h - third * float(k + 1);
    DrawShadedRect(XY{barOrigin.x, top}, WH{bar.w, third}, kRimHues[k + 1], kRimHues[k + 1], kRimHues[k], kRimHues[k]);
  }
  EnsureMarker(area);
  DrawMarker(origin);
}

void ColorInput::DrawGrid(const XY& at, const WH& size) {
  XY origin;
  WH area;
  GridArea(at, size, origin, area);
  const WH cell{area.w / 16, area.h / 16};
  const bool plain = mode == kInputBlend || IsSmall();
  for (int row = 0; row < 16; ++row)
    for (int column = 0; column < 16; ++column) {
      const RGBA c = CellColour(row, column);
      const uint32_t word = AllocColor(c.red, c.green, c.blue);
      const XY corner{origin.x + cell.w * float(column), origin.y + cell.h * float(row)};
      const bool selected = row == selected_row && column == selected_column;
      // A plain cell is drawn one pixel too large to close gaps left by fractional cell sizes; the
      // cells to its right and below are painted later and cover the excess.
      if (plain && !selected)
        FillCurrentDeviceRect(corner.x, corner.y, cell.w + Pixels(1), cell.h + Pixels(1), word);
      else
        PaintButtonRect(corner, cell, PaintSilver(), word, selected ? unsigned(kPaintPressed) : 0u);
    }
}
