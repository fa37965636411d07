/*
 * Paints colour swatches, gradients and pictures into boxes on the current paint device, and can
 * save and restore the pixels under a box. The blended painters convert the box to device pixels
 * with SwatchBoxPixels, fill a small surface and let AlphaBlendPixels stretch it over the target.
 * Opaque colours go straight to a rectangle fill. Without a paint device nothing is drawn.
 */
#include "engine/ui/controls/paint/colour_boxes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/os/canvas.h"
#include "engine/os/raster_op.h"
#include "engine/os/surface.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

// The widest row of gradient pixels made; wider boxes stretch it.
constexpr int kMaxGradientPixels = 4096;
// The most rows of a shaded block; taller boxes stretch it.
constexpr int kMaxShadedRows = 1024;

struct GradientStop {
  float position;  // in -1..1 across the box
  RGBA colour;
};

uint8_t ScaledAlpha(uint8_t alpha, float factor) {
  // Clamped before the cast, so a factor above 1 saturates: alpha 200 at factor 2 gives 255, not a
  // wrapped value.
  return uint8_t(std::lround(std::clamp(float(alpha) * factor, 0.0f, 255.0f)));
}

// Needs at least one colour, since the closing stop copies the last one; DrawColorSpectrumBox
// returns early on an empty list. A width is a share of the whole box and is doubled because
// positions span -1 to 1. Widths 0.25 and 0.25 put the stops at -1 and -0.5, and the last colour
// is repeated at 1 to fill the rest.
std::vector<GradientStop> GradientStops(std::span<const RGBA> colours, std::span<const float> widths, float alpha) {
  const int n = int(colours.size());
  const int widthCount = int(widths.size());
  std::vector<GradientStop> stops;
  stops.reserve(size_t(n) + 1);
  float a = -1;
  for (int i = 0; i < n; ++i) {
    RGBA c = colours[size_t(i)];
    c.alpha = ScaledAlpha(c.alpha, alpha);
    stops.push_back({a, c});
    a += i < widthCount ? 2 * widths[size_t(i)] : 1.0f / float(n);
  }
  if (a < 1) stops.push_back({1, stops.back().colour});
  return stops;
}

uint8_t GradientMix(uint8_t from, uint8_t to, float t) {
  return uint8_t(std::lround(float(from) + (float(to) - float(from)) * t));
}

// Finds the first pair of stops around t and mixes between them. With stops at -1 and -0.5, t =
// -0.75 is halfway, so red 0 and 200 give 100.
RGBA GradientColourAt(const std::vector<GradientStop>& stops, float t) {
  if (t <= stops.front().position) return stops.front().colour;
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    const GradientStop& from = stops[i];
    const GradientStop& to = stops[i + 1];
    if (t < from.position || t > to.position) continue;
    const float span = to.position - from.position;
    // Two stops at the same position would divide by zero; the earlier colour is taken instead.
    const float f = span > 0 ? (t - from.position) / span : 0;
    return RGBA{GradientMix(from.colour.red, to.colour.red, f), GradientMix(from.colour.green, to.colour.green, f),
                GradientMix(from.colour.blue, to.colour.blue, f), GradientMix(from.colour.alpha, to.colour.alpha, f)};
  }
  return stops.back().colour;
}

os::Color32 StraightAlphaPixel(RGBA c) { return os::Color32::FromRGB(c.red, c.green, c.blue, c.alpha); }

// The device pixels the box covers; empty when it covers none.
os::IRect SwatchBoxPixels(DrawDeviceInterface& device, const XY& at, const WH& size) {
  const os::IPoint a = device.PipelinePixel(at);
  const os::IPoint b = device.PipelinePixel(XY{at.x + size.w, at.y + size.h});
  // Sorting the corners keeps the rectangle in order even when a size is negative or an axis runs
  // the other way on the device.
  return os::IRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

template <class Stream>
std::span<const typename Stream::ElementType> StreamElements(const Stream* s) {
  return {s ? s->Elements() : nullptr, size_t(ElementCount(s))};
}

RGBA MixColour(RGBA from, RGBA to, float t) {
  return RGBA{GradientMix(from.red, to.red, t), GradientMix(from.green, to.green, t),
              GradientMix(from.blue, to.blue, t), GradientMix(from.alpha, to.alpha, t)};
}

}  // namespace

void DrawColorSpectrumBox(const XY& at, const WH& size, const ColorStream* colours, const FloatStream* widths,
                          float alpha) {
  DrawColorSpectrumBox(at, size, StreamElements(colours), StreamElements(widths), alpha);
}

void DrawColorSpectrumBox(const XY& at, const WH& size, std::span<const RGBA> colours, std::span<const float> widths,
                          float alpha) {
  DrawDeviceInterface* device = CurrentPaintDevice();
  if (!device || colours.empty()) return;
  const os::IRect target = SwatchBoxPixels(*device, at, size);
  if (target.IsEmpty()) return;
  // One surface column per device pixel up to the limit. One row is enough, because the colour
  // changes only from left to right.
  const int columns = std::min(target.right - target.left, kMaxGradientPixels);
  std::unique_ptr<os::Surface> row = os::Surface::Create(columns, 1);
  if (!row) return;
  const std::vector<GradientStop> stops = GradientStops(colours, widths, alpha);
  for (int c = 0; c < columns; ++c) {
    // Samples at pixel centres: four columns give -0.75, -0.25, 0.25 and 0.75.
    const float t = -1 + 2 * (float(c) + 0.5f) / float(columns);
    row->SetPixel(c, 0, StraightAlphaPixel(GradientColourAt(stops, t)));
  }
  device->AlphaBlendPixels(target, *row, row->Bounds());
}

void DrawShadedRect(const XY& at, const WH& size, RGBA topLeft, RGBA topRight, RGBA bottomLeft, RGBA bottomRight) {
  DrawDeviceInterface* device = CurrentPaintDevice();
  if (!device) return;
  const os::IRect target = SwatchBoxPixels(*device, at, size);
  if (target.IsEmpty()) return;
  const int columns = std::min(target.right - target.left, kMaxGradientPixels);
  const int rows = std::min(target.bottom - target.top, kMaxShadedRows);
  std::unique_ptr<os::Surface> block = os::Surface::Create(columns, rows);
  if (!block) return;
  for (int r = 0; r < rows; ++r) {
    const float v = (float(r) + 0.5f) / float(rows);
    // The left and right edge colours are mixed once per row, and the inner loop then only mixes
    // across. With two rows v is 0.25 and 0.75, so the corner colours themselves are never quite
    // reached.
    const RGBA left = MixColour(topLeft, bottomLeft, v);
    const RGBA right = MixColour(topRight, bottomRight, v);
    for (int c = 0; c < columns; ++c)
      block->SetPixel(c, r, StraightAlphaPixel(MixColour(left, right, (float(c) + 0.5f) / float(columns))));
  }
  device->AlphaBlendPixels(target, *block, block->Bounds());
}

void DrawColorListBox(const XY& at, const WH& size, const ColorStream* colours) {
  const int n = ElementCount(colours);
  // Returns before the division by n and before the stream is dereferenced.
  if (n == 0) return;
  const float strip = size.w / float(n);
  for (int i = 0; i < n; ++i) {
    const RGBA c = (*colours)[i];
    // The strips are opaque, as the alpha of the colour is not used. Three colours in a box 90
    // wide give strips at 0, 30 and 60.
    FillCurrentDeviceRect(at.x + strip * float(i), at.y, strip, size.h, AllocColor(c.red, c.green, c.blue));
  }
}

void DrawRGBARect(const XY& at, const WH& size, RGBA colour) {
  if (colour.alpha == 0) return;
  // An opaque colour needs no blending and skips the surface; anything between 0 and 255 is
  // blended from a single stretched pixel.
  if (colour.alpha == 255) {
    FillCurrentDeviceRect(at.x, at.y, size.w, size.h, AllocColor(colour.red, colour.green, colour.blue));
    return;
  }
  DrawDeviceInterface* device = CurrentPaintDevice();
  if (!device) return;
  const os::IRect target = SwatchBoxPixels(*device, at, size);
  std::unique_ptr<os::Surface> pixel = os::Surface::Create(1, 1);
  if (target.IsEmpty() || !pixel) return;
  pixel->SetPixel(0, 0, StraightAlphaPixel(colour));
  device->AlphaBlendPixels(target, *pixel, pixel->Bounds());
}

// Makes a surface sized to the box for the caller to fill and own, or null when there is no device
// or the box covers no pixels. The sides are capped separately, so 2000 by 500 becomes 1024 by
// 500, and DrawPictureInBox stretches it back over the box.
std::unique_ptr<os::Surface> NewBoxPicture(const XY& at, const WH& size) {
  constexpr int kMaxPictureSide = 1024;
  DrawDeviceInterface* device = CurrentPaintDevice();
  if (!device) return nullptr;
  const os::IRect target = SwatchBoxPixels(*device, at, size);
  if (target.IsEmpty()) return nullptr;
  return os::Surface::Create(std::min(target.right - target.left, kMaxPictureSide),
                             std::min(target.bottom - target.top, kMaxPictureSide));
}

void DrawPictureInBox(const XY& at, const WH& size, const os::Surface& picture) {
  DrawDeviceInterface* device = CurrentPaintDevice();
  if (!device) return;
  const os::IRect target = SwatchBoxPixels(*device, at, size);
  if (!target.IsEmpty()) device->AlphaBlendPixels(target, picture, picture.Bounds());
}

// Copies the pixels under the box so that PutBack can restore them. Any earlier copy is dropped
// first, so after a false result PutBack draws nothing.
bool CoveredPixels::Keep(const XY& at, const WH& size) {
  pixels_.reset();
  DrawDeviceInterface* device = CurrentPaintDevice();
  os::Canvas* canvas = device ? device->GetDrawDevice() : nullptr;
  if (!canvas) return false;
  const os::Surface& target = canvas->Target();
  os::IRect box = SwatchBoxPixels(*device, at, size);
  // Clipped to the canvas because rows are read directly from its memory. A box from -5 to 20
  // keeps columns 0 to 19.
  box.left = std::max(box.left, 0);
  box.top = std::max(box.top, 0);
  box.right = std::min(box.right, target.Width());
  box.bottom = std::min(box.bottom, target.Height());
  if (box.right <= box.left || box.bottom <= box.top) return false;
  pixels_ = os::Surface::Create(box.right - box.left, box.bottom - box.top);
  if (!pixels_) return false;
  for (int y = 0; y < pixels_->Height(); ++y)
    std::copy_n(target.Row(box.top + y) + box.left, pixels_->Width(), pixels_->Row(y));
  // The clipped corner is stored, not the requested one, so the copy returns to where it was read.
  place_ = os::IPoint{box.left, box.top};
  return true;
}

// Writes to the canvas that is current now, so the same one must be selected as during Keep. The
// copy is released even when there is no canvas, and a second call does nothing.
void CoveredPixels::PutBack() {
  DrawDeviceInterface* device = CurrentPaintDevice();
  os::Canvas* canvas = device ? device->GetDrawDevice() : nullptr;
  if (canvas && pixels_)
    canvas->BitBlt(place_.x, place_.y, pixels_->Width(), pixels_->Height(), pixels_.get(), 0, 0, os::rop3::kSrcCopy);
  pixels_.reset();
}
