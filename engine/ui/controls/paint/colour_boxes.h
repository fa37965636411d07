// Colour swatches: a horizontal gradient of colour stops, a row of equal
// colour strips and a rectangle of a colour with alpha; and the pixels a
// swatch painted over, kept to be put back.
#pragma once

#include <memory>
#include <span>

#include "engine/core/geo_types.h"
#include "engine/geometry/geo_stream.h"
#include "engine/os/surface.h"

// The colours run from the left edge; each stop is 2 × its width of the
// box's −1..1 span further on (1/n without widths), the last colour
// repeated at the right edge when the stops end before it. Each colour's
// alpha is multiplied by `alpha`. Nothing without colours.
void DrawColorSpectrumBox(const XY& at, const WH& size, const ColorStream* colours, const FloatStream* widths,
                          float alpha);
void DrawColorSpectrumBox(const XY& at, const WH& size, std::span<const RGBA> colours, std::span<const float> widths,
                          float alpha);
// A rectangle whose colour runs bilinearly between its four corners
// (top left, top right, bottom left, bottom right), alpha included.
void DrawShadedRect(const XY& at, const WH& size, RGBA topLeft, RGBA topRight, RGBA bottomLeft, RGBA bottomRight);
// n equal vertical strips, each in its colour (alpha not used).
void DrawColorListBox(const XY& at, const WH& size, const ColorStream* colours);
// Alpha 0 draws nothing, 255 fills; other alphas blend over the pixels.
void DrawRGBARect(const XY& at, const WH& size, RGBA colour);
// A picture with one pixel per device pixel of the box on the current
// device (at most 1024 a side); null without a device or pixels.
std::unique_ptr<os::Surface> NewBoxPicture(const XY& at, const WH& size);
// The picture stretched over the box, its alpha blended.
void DrawPictureInBox(const XY& at, const WH& size, const os::Surface& picture);

// The device pixels under a box of the current device, kept while
// something is painted over them (a dragged swatch) and put back later on
// the same device.
class CoveredPixels {
 public:
  // Keeps the pixels under the box; false without a device or pixels.
  bool Keep(const XY& at, const WH& size);
  // Puts the kept pixels back on the current device and forgets them.
  void PutBack();
  bool Empty() const { return !pixels_; }

 private:
  std::unique_ptr<os::Surface> pixels_;
  os::IPoint place_{0, 0};
};
