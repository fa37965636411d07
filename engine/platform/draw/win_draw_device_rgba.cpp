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

struct PixelImage {
  const uint8_t* pixels;
  int skipX;
  int skipY;
  int sourceWidth;
  int sourceHeight;
  int imageWidth;
  int imageHeight;
  bool isRGBA;

  std::span<const uint8_t> Bytes() const {
    const int64_t stride = RowBytes(imageWidth, isRGBA ? 32 : 24, 4);
    return {pixels, size_t(stride * imageHeight)};
  }
};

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

bool ValidImage(const PixelImage& image, XYWH destination) {
  const auto length = [](float v) { return v > 0 && v < kMaxDestination; };
  const auto position = [](float v) { return v > -kMaxDestination && v < kMaxDestination; };
  return image.pixels && image.sourceWidth > 0 && image.sourceHeight > 0 && image.imageWidth > 0 &&
         image.imageHeight > 0 && image.imageWidth <= kMaxImageSide && image.imageHeight <= kMaxImageSide &&
         length(destination.w) && length(destination.h) && position(destination.x) && position(destination.y);
}

// The image on the current rendering context, which is the device's.
void DrawOnContext(DrawDeviceInterface& device, int deviceHeight, const PixelImage& source, XYWH destination,
                   int blendMode) {
  PixelImage image = source;
  const float sx = destination.w / GEO_SCALAR_X(image.sourceWidth);
  const float sy = destination.h / GEO_SCALAR_Y(image.sourceHeight);
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx <= 0 || sy <= 0) return;

  const DrawGC& gc = CurrentDrawGC();
  const int left = int(gc.PixelX(destination.x));
  const int top = int(gc.PixelY(destination.y));
  const os::IRect rect{left, top, left + int(gc.PixelX(destination.w)), top + int(gc.PixelY(destination.h))};
  DrawDeviceInterface* current = V3dCurrentDevice();
  const std::optional<os::Region> clip = (current ? current : &device)->GetClipRegion();
  const os::IRect box = clip ? os::Intersect(rect, clip->Box()) : rect;
  if (box.IsEmpty()) return;

  os::IRect area = rect;
  XY zoom{sx, sy};
  if (!(sx < 0.99f && sy < 0.99f)) {
    const Span1D h = CutToBox(rect.left, rect.Width(), box.left, box.Width(), sx, image.skipX, image.sourceWidth,
                              image.imageWidth, false);
    const Span1D v = CutToBox(rect.top, rect.Height(), box.top, box.Height(), sy, image.skipY, image.sourceHeight,
                              image.imageHeight, true);
    area = os::IRect{h.start, v.start, h.start + h.length, v.start + v.length};
    image.skipX = h.skip;
    image.skipY = v.skip;
    image.sourceWidth = h.source;
    image.sourceHeight = v.source;
    if (image.sourceWidth <= 0 || image.sourceHeight <= 0) return;
    zoom = image.isRGBA
               ? XY{sx * 1.001f, sy * 1.001f}
               : XY{float(area.Width()) / float(image.sourceWidth), float(area.Height()) / float(image.sourceHeight)};
  }
  V3dImageArea where{area, box, deviceHeight, zoom};
  where.skipX = image.skipX;
  where.skipY = image.skipY;
  where.sourceWidth = image.sourceWidth;
  where.sourceHeight = image.sourceHeight;
  where.imageWidth = image.imageWidth;
  where.imageHeight = image.imageHeight;
  V3dDrawImageArea(where, image.Bytes(), image.isRGBA, blendMode);
}

// Whether the device's rendering context is the current one.
bool DrawsOnGL(WinDrawDevice& device) {
  return device.Is3DAvailable() && device.GLContext()->Context() == os::GLContext::Current();
}

}  // namespace

void WinDrawDevice::DrawRGBAPixels(const uint8_t* pixels, float x, float y, int skipX, int skipY, float width,
                                   float height, int sourceWidth, int sourceHeight, int imageWidth, int imageHeight,
                                   uint32_t unused, int blendMode) {
  const PixelImage image{pixels, skipX, skipY, sourceWidth, sourceHeight, imageWidth, imageHeight, true};
  const XYWH destination{x, y, width, height};
  if (!ValidImage(image, destination)) return;
  if (DrawsOnGL(*this)) DrawOnContext(*this, dc_->Target().Height(), image, destination, blendMode);
  if (DrawDeviceInterface* next = Next()) {
    next->BeginDraw3D();
    next->DrawRGBAPixels(pixels, x, y, skipX, skipY, width, height, sourceWidth, sourceHeight, imageWidth, imageHeight,
                         unused, 0);
    next->EndDraw3D();
  }
}

void WinDrawDevice::DrawRGBPixels(const uint8_t* pixels, float x, float y, int skipX, int skipY, float width,
                                  float height, int sourceWidth, int sourceHeight, int imageWidth, int imageHeight,
                                  uint32_t unused, int blendMode) {
  const PixelImage image{pixels, skipX, skipY, sourceWidth, sourceHeight, imageWidth, imageHeight, false};
  const XYWH destination{x, y, width, height};
  if (!ValidImage(image, destination)) return;
  if (DrawsOnGL(*this)) DrawOnContext(*this, dc_->Target().Height(), image, destination, blendMode);
  if (DrawDeviceInterface* next = Next()) {
    next->BeginDraw3D();
    next->DrawRGBPixels(pixels, x, y, skipX, skipY, width, height, sourceWidth, sourceHeight, imageWidth, imageHeight,
                        unused, 0);
    next->EndDraw3D();
  }
}
