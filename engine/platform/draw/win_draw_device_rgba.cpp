// The device's pixel images on its OpenGL context: the destination turned
// into pixels and bounded by the clip region, then drawn over that area at
// the zoom that fills it. Magnified images cut by the clip box keep their
// magnified pixels whole.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "engine/geometry/geo_scalar.h"
#include "engine/os/display.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/win_draw_device.h"

namespace {

// The largest side of an image the device draws.
constexpr int kMaxImageSide = 32768;
// Destinations lie below the coded values of geometric scalars.
constexpr float kMaxDestination = 100000.0f;

// A float truncated to int, held within +-1e9 (NaN gives the low end).
int Truncate(float v) {
  constexpr float kLimit = 1.0e9f;
  return v > -kLimit ? (v < kLimit ? int(v) : int(kLimit)) : -int(kLimit);
}

// One axis of the area drawn on, in window pixels from the top-left, and
// the part of the image drawn there.
struct Span1D {
  int start;
  int length;
  int skip;
  int source;
};

// The axis of the destination cut to the clip box; when magnified, widened
// so that the box edge does not split a magnified pixel.
Span1D CutToBox(int rectStart, int rectLength, int boxStart, int boxLength, float scale, int skip, int source,
                int imageSize, bool vertical) {
  if (boxStart == rectStart && boxLength == rectLength) return {rectStart, rectLength, skip, source};
  const float k = 1.0f / scale;
  const int cut = boxStart - rectStart;
  Span1D s{boxStart, boxLength, Truncate(float(skip) + k * float(cut) + 0.001f), 0};
  s.source = Truncate(float(source) + k * float(boxLength - rectLength));
  if (scale > 1.9f) ++s.source;
  s.source = std::min(s.source, imageSize - s.skip);
  if (scale > 1.001f) {
    const int n = Truncate(scale + 0.001f);
    int added = cut % n;
    if (vertical && scale - float(n) > 0.4f) ++added;
    s.start -= added;
    s.length = (s.length + added + n - 1) / n * n;
    s.source = std::min(Truncate(float(s.length) * k + 0.5f), imageSize - s.skip);
  }
  return s;
}

bool ValidImage(const uint8_t* pixels, const V3dImageArea& image, XYWH destination) {
  const auto length = [](float v) { return v > 0 && v < kMaxDestination; };
  const auto position = [](float v) { return v > -kMaxDestination && v < kMaxDestination; };
  return pixels && image.sourceWidth > 0 && image.sourceHeight > 0 && image.imageWidth > 0 && image.imageHeight > 0 &&
         image.imageWidth <= kMaxImageSide && image.imageHeight <= kMaxImageSide && length(destination.w) &&
         length(destination.h) && position(destination.x) && position(destination.y);
}

// Places the image's part (given in `where`) on the destination and draws
// it on the current rendering context, which is the device's.
void DrawOnContext(DrawDeviceInterface& device, V3dImageArea where, XYWH destination, const uint8_t* pixels,
                   bool isRGBA, int blendMode) {
  const float sx = destination.w / GEO_SCALAR_X(where.sourceWidth);
  const float sy = destination.h / GEO_SCALAR_Y(where.sourceHeight);
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx <= 0 || sy <= 0) return;

  const DrawGC& gc = CurrentDrawGC();
  const int left = int(gc.PixelX(destination.x));
  const int top = int(gc.PixelY(destination.y));
  const os::IRect rect{left, top, left + int(gc.PixelX(destination.w)), top + int(gc.PixelY(destination.h))};
  DrawDeviceInterface* current = V3dCurrentDevice();
  const std::optional<os::Region> clip = (current ? current : &device)->GetClipRegion();
  where.visible = clip ? os::Intersect(rect, clip->Box()) : rect;
  if (where.visible.IsEmpty()) return;

  where.area = rect;
  where.zoom = XY{sx, sy};
  const bool reduced = sx < 0.99f && sy < 0.99f;
  if (!reduced) {
    const os::IRect& box = where.visible;
    const Span1D h = CutToBox(rect.left, rect.Width(), box.left, box.Width(), sx, where.skipX, where.sourceWidth,
                              where.imageWidth, false);
    const Span1D v = CutToBox(rect.top, rect.Height(), box.top, box.Height(), sy, where.skipY, where.sourceHeight,
                              where.imageHeight, true);
    where.area = os::IRect{h.start, v.start, h.start + h.length, v.start + v.length};
    where.skipX = h.skip;
    where.skipY = v.skip;
    where.sourceWidth = h.source;
    where.sourceHeight = v.source;
    if (where.sourceWidth <= 0 || where.sourceHeight <= 0) return;
    // RGBA images are zoomed a little more, so that rounding leaves no gap.
    where.zoom = isRGBA ? XY{sx * 1.001f, sy * 1.001f}
                        : XY{float(where.area.Width()) / float(where.sourceWidth),
                             float(where.area.Height()) / float(where.sourceHeight)};
  }
  const int64_t stride = RowBytes(where.imageWidth, isRGBA ? 32 : 24, 4);
  V3dDrawImageArea(where, std::span<const uint8_t>(pixels, size_t(stride * where.imageHeight)), isRGBA, blendMode);
}

// The image on the device when its rendering context is the current one.
void DrawOnDevice(WinDrawDevice& device, const uint8_t* pixels, XYWH destination, int skipX, int skipY, int sourceWidth,
                  int sourceHeight, int imageWidth, int imageHeight, bool isRGBA, int blendMode) {
  V3dImageArea where;
  where.skipX = skipX;
  where.skipY = skipY;
  where.sourceWidth = sourceWidth;
  where.sourceHeight = sourceHeight;
  where.imageWidth = imageWidth;
  where.imageHeight = imageHeight;
  if (!ValidImage(pixels, where, destination)) return;
  if (!device.Is3DAvailable() || device.GLContext()->Context() != os::GLContext::Current()) return;
  where.windowHeight = device.GetDrawDevice()->Target().Height();
  DrawOnContext(device, where, destination, pixels, isRGBA, blendMode);
}

}  // namespace

void WinDrawDevice::DrawRGBAPixels(const uint8_t* pixels, float x, float y, int skipX, int skipY, float width,
                                   float height, int sourceWidth, int sourceHeight, int imageWidth, int imageHeight,
                                   uint32_t unused, int blendMode) {
  DrawOnDevice(*this, pixels, XYWH{x, y, width, height}, skipX, skipY, sourceWidth, sourceHeight, imageWidth,
               imageHeight, true, blendMode);
  Forward([&](auto& next) {
    next.BeginDraw3D();
    next.DrawRGBAPixels(pixels, x, y, skipX, skipY, width, height, sourceWidth, sourceHeight, imageWidth, imageHeight,
                        unused, 0);
    next.EndDraw3D();
  });
}

void WinDrawDevice::DrawRGBPixels(const uint8_t* pixels, float x, float y, int skipX, int skipY, float width,
                                  float height, int sourceWidth, int sourceHeight, int imageWidth, int imageHeight,
                                  uint32_t unused, int blendMode) {
  DrawOnDevice(*this, pixels, XYWH{x, y, width, height}, skipX, skipY, sourceWidth, sourceHeight, imageWidth,
               imageHeight, false, blendMode);
  Forward([&](auto& next) {
    next.BeginDraw3D();
    next.DrawRGBPixels(pixels, x, y, skipX, skipY, width, height, sourceWidth, sourceHeight, imageWidth, imageHeight,
                       unused, 0);
    next.EndDraw3D();
  });
}
