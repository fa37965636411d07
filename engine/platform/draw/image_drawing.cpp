/*
 * Draws images into the current drawing context's device, choosing between a blend of RGBA pixels,
 * a 24-bit draw by the rendering context and a plain copy of device pixels. SourceOf first holds
 * the source rectangle inside the picture; then AlphaDraw, the rendering context or OpaqueDraw
 * does the drawing, while turned or distorted pictures go by their corners. Positions stay in
 * logical units until PixelRect or BlendTurned converts them to device pixels. The public
 * functions that take an image call TakeBackPooledPixels before they look at its pixels.
 */
#include "engine/platform/draw/image_drawing.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/geometry/matrix.h"
#include "engine/os/canvas.h"
#include "engine/os/mask1.h"
#include "engine/os/region.h"
#include "engine/os/surface.h"
#include "engine/pixels/image_environment.h"
#include "engine/pixels/image_struct.h"
#include "engine/pixels/row_bytes.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/image_device.h"

namespace {

constexpr uint32_t kSourceCopy = 0xCC0020;
// The transform's terms beyond this count as turning or mirroring.
constexpr float kRotationSlack = 0.0001f;
// Destination sides beyond this are not drawn.
constexpr int kMaxPixelSide = 1 << 15;

float PictureScale() { return ImageHooks().displayScale ? ImageHooks().displayScale() : 1.0f; }

DrawDeviceInterface* CurrentDevice() { return CurrentDrawGC().GetDrawDevice(); }

// A length of picture pixels at the display scale, in logical units.
float LogicalX(float pixels) {
  const DrawGC& gc = CurrentDrawGC();
  // At a picture scale of 2, with a pitch of 1 and a display scale of 2, 100 pixels come to 100
  // units. When the divisor is zero or less the length is returned as it was.
  const float perUnit = gc.logicalPitchX * gc.displayScaleX;
  return perUnit > 0 ? pixels * PictureScale() / perUnit : pixels;
}
float LogicalY(float pixels) {
  const DrawGC& gc = CurrentDrawGC();
  const float perUnit = gc.logicalPitchY * gc.displayScaleY;
  return perUnit > 0 ? pixels * PictureScale() / perUnit : pixels;
}

// The source rectangle of a drawing, held inside the picture.
struct SourceRect {
  int x, y, w, h;
};
std::optional<SourceRect> SourceOf(ImageStruct& image, int sx, int sy, int sw, int sh) {
  const int width = image.Width(), height = image.Height();
  if (ImagePixelCount(width, height) == 0) return std::nullopt;
  // A size below 1 asks for the whole side, cut by the origin below: in a picture 100 wide, sx 30
  // with sw 0 gives 70 columns. A negative origin moves to 0 without shortening the size, and an
  // origin at or past the far edge leaves nothing to draw.
  if (sw < 1) sw = width;
  if (sh < 1) sh = height;
  sx = std::clamp(sx, 0, width);
  sy = std::clamp(sy, 0, height);
  sw = std::min(sw, width - sx);
  sh = std::min(sh, height - sy);
  if (sw < 1 || sh < 1) return std::nullopt;
  return SourceRect{sx, sy, sw, sh};
}

// The destination in device pixels.
std::optional<os::IRect> PixelRect(float x, float y, float dw, float dh) {
  const DrawGC& gc = CurrentDrawGC();
  const long left = gc.PixelX(x), top = gc.PixelY(y);
  // The sides are converted on their own, not as right minus left, so rounding cannot make a
  // picture's pixel size change with its position.
  const long w = gc.PixelX(dw), h = gc.PixelY(dh);
  if (w < 1 || h < 1 || w > kMaxPixelSide || h > kMaxPixelSide || std::labs(left) > kMaxPixelSide ||
      std::labs(top) > kMaxPixelSide)
    return std::nullopt;
  return os::IRect{int(left), int(top), int(left + w), int(top + h)};
}

bool TakesAlphaPath(ImageStruct& image) {
  const auto* dib = dynamic_cast<DibImageStruct*>(&image);
  return dib && dib->TakesAlphaPath();
}

int SoftEdgeOf(ImageStruct& image) {
  const auto* dib = dynamic_cast<DibImageStruct*>(&image);
  return dib ? dib->softEdgePercent : 0;
}

// RGBA pixels (bottom-up) as a surface with straight alpha, top-down.
std::unique_ptr<os::Surface> SurfaceFromRGBA(const RGBA* pixels, int width, int height) {
  std::unique_ptr<os::Surface> surface = os::Surface::Create(width, height);
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    // Source row 0 is the bottom one. Each pixel is packed with blue lowest and alpha highest: red
    // 0x11, green 0x22, blue 0x33 and alpha 0xFF become 0xFF112233.
    const RGBA* from = pixels + size_t(height - 1 - y) * size_t(width);
    uint32_t* to = surface->Row(y);
    for (int x = 0; x < width; ++x)
      to[x] = uint32_t(from[x].blue) | uint32_t(from[x].green) << 8 | uint32_t(from[x].red) << 16 |
              uint32_t(from[x].alpha) << 24;
  }
  return surface;
}

// The image's mask as a 1-bit mask, in the form it is stored in; none when
// the image has none or draws without it.
std::optional<os::Mask1> MaskOf(ImageStruct& image) {
  auto* dib = dynamic_cast<DibImageStruct*>(&image);
  if (!dib || !dib->maskBits || !dib->maskInfo || (image.control.b & kImageOpaqueWithoutMask)) return std::nullopt;
  const int w = dib->maskInfo->header.width, h = dib->maskInfo->header.height;
  const bool deviceForm = image.control.a & kImageMaskDeviceForm;
  // The two stored forms pad their rows differently: a mask 10 pixels wide takes 2 bytes a row in
  // device form and 4 otherwise. A negative height counts as 0 below, so that the size cannot
  // wrap.
  const int align = deviceForm ? 2 : 4;
  const size_t size = os::Mask1::RowBytes(w, align) * size_t(std::max(h, 0));
  return os::Mask1::FromRows(dib->maskBits.get(), size, w, h, align, !deviceForm);
}

// The native pixels as a surface; the mask's clear pixels get alpha 0.
std::unique_ptr<os::Surface> SurfaceFromNative(ImageStruct& image, const std::optional<os::Mask1>& mask) {
  const uint8_t* bits = Native24Pixels(image);
  const int w = image.Width(), h = image.Height();
  if (!bits || ImagePixelCount(w, h) == 0) return nullptr;
  std::unique_ptr<os::Surface> surface = os::Surface::Create(w, h);
  if (!surface || !surface->FromDib24(bits, size_t(RowBytes(w, 24, 4)) * size_t(h))) return nullptr;
  if (mask) {
    for (int y = 0; y < h; ++y) {
      uint32_t* row = surface->Row(y);
      for (int x = 0; x < w; ++x)
        if (!mask->Get(x, y)) row[x] &= 0x00FFFFFF;
    }
  }
  return surface;
}

// Copies the source rectangle of the surface onto the destination through
// the device's clip: masked pixels are left out (a blend of clear and
// opaque pixels), others copied; both reach the devices attached to it.
void CopyToDevice(DrawDeviceInterface& device, const os::Surface& surface, const SourceRect& s, const os::IRect& d,
                  bool masked) {
  if (!masked) {
    device.StretchDIBits(d.left, d.top, d.Width(), d.Height(), s.x, s.y, s.w, s.h, surface, kSourceCopy);
    return;
  }
  device.AlphaBlendPixels(d, surface, os::IRect{s.x, s.y, s.x + s.w, s.y + s.h});
}

// The RGBA pixels to draw: the effect pixels, else the RGBA pixels, made
// with the alpha mask when there are neither.
const RGBA* AlphaPixels(ImageStruct& image) {
  // Effect pixels win over RGBA pixels when both exist. Only a DibImageStruct can build missing
  // ones here, so the result may be null and callers test it.
  if (!image.effectPixels && !image.rgbaPixels) {
    if (auto* dib = dynamic_cast<DibImageStruct*>(&image))
      dib->ApplyAlphaMask(dib->alphaMask, dib->alphaFactor, true, false, 0, nullptr);
  }
  return image.effectPixels ? image.EffectRgba() : image.Rgba();
}

// The alpha path: on a device with a rendering context its RGBA draw,
// otherwise a blend onto its picture.
void AlphaDraw(ImageStruct& image, float x, float y, const SourceRect& s, float dw, float dh, int option,
               uint16_t blendMode) {
  DrawDeviceInterface* device = CurrentDevice();
  if (!device) return;
  if (!(dw > 0)) dw = LogicalX(float(s.w));
  if (!(dh > 0)) dh = LogicalY(float(s.h));
  const RGBA* pixels = AlphaPixels(image);
  if (!pixels) return;
  const int w = image.Width(), h = image.Height();
  // The rendering context takes the whole buffer, logical units, the option and the blend mode.
  // The blend onto the picture works in device pixels and uses neither option nor blend mode.
  if (device->GLContext()) {
    device->DrawRGBAPixels(reinterpret_cast<const uint8_t*>(pixels), x, y, s.x, s.y, dw, dh, s.w, s.h, w, h,
                           uint32_t(option), blendMode);
    return;
  }
  const std::optional<os::IRect> d = PixelRect(x, y, dw, dh);
  std::unique_ptr<os::Surface> surface = d ? SurfaceFromRGBA(pixels, w, h) : nullptr;
  if (surface) CopyToDevice(*device, *surface, s, *d, true);
}

void OpaqueDraw(ImageStruct& image, const SourceRect& s, const os::IRect& d) {
  DrawDeviceInterface* device = CurrentDevice();
  if (!device) return;
  // Masked pictures are rebuilt from the native pixels at each draw. Unmasked ones come from the
  // device picture made on first use, so changed native pixels show only after WriteDeviceBits or
  // WriteDeviceRect.
  const std::optional<os::Mask1> mask = MaskOf(image);
  if (!mask) {
    // The image's own device keeps its picture between draws.
    if (const os::Surface* kept = ImageDevicePicture(&image)) CopyToDevice(*device, *kept, s, d, false);
    return;
  }
  std::unique_ptr<os::Surface> surface = SurfaceFromNative(image, mask);
  if (surface) CopyToDevice(*device, *surface, s, d, true);
}

// The four corners of a drawing, top-left first, clockwise.
struct Corners {
  XY p[4];
};

Corners CornersOf(float x, float y, const SourceRect& s, const DistortPoints* distort) {
  if (!distort) {
    const float w = LogicalX(float(s.w)), h = LogicalY(float(s.h));
    return Corners{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
  }
  // The eight values are x, y pairs in corner order, each an offset from the drawing's origin, not
  // from that corner's usual place.
  const float scale = PictureScale();
  Corners c;
  for (int i = 0; i < 4; ++i) {
    c.p[i] = XY{x + DecodeDistortValue(distort->values[2 * i], float(s.w) * scale, scale),
                y + DecodeDistortValue(distort->values[2 * i + 1], float(s.h) * scale, scale)};
  }
  return c;
}

// A turned picture with alpha blended onto the device's picture through
// the parallelogram of its corners, where no rendering context draws it.
void BlendTurned(DrawDeviceInterface& device, const RGBA* pixels, int w, int h, const SourceRect& s, const Corners& c) {
  std::unique_ptr<os::Surface> surface = SurfaceFromRGBA(pixels, w, h);
  if (!surface) return;
  const DrawGC& gc = CurrentDrawGC();
  auto at = [&](const XY& p) { return os::IPoint{int(gc.PixelX(p.x)), int(gc.PixelY(p.y))}; };
  const os::IPoint corners[3] = {at(c.p[0]), at(c.p[1]), at(c.p[3])};
  device.AlphaBlendQuadPixels(corners, *surface, os::IRect{s.x, s.y, s.x + s.w, s.y + s.h});
}

}  // namespace

// The range of a value selects its reading, so the tests must stay in rising order. Below 100000
// it stands as it is, below 110000 it gives 0, below 200000 it is a scaled offset around 120000,
// and from there on it counts ten-thousandths of the extent around 600000. At scale 2, 120050
// gives 100 and 119990 gives -20; with an extent of 200, 605000 gives 100.
float DecodeDistortValue(float value, float extent, float displayScale) {
  if (value < 100000) return value;
  if (value < 110000) return 0;
  if (value < 200000) return (value - 120000) * displayScale;
  return (value - 600000) * extent * 0.0001f;
}

// Off-diagonal terms catch turns and skews; the diagonal tests catch mirroring and a half turn,
// whose off-diagonal terms are 0. A plain enlargement answers false.
bool IsRotatedTransform(const Matrix3& t) {
  return std::fabs(t[0][1]) > kRotationSlack || std::fabs(t[1][0]) > kRotationSlack || t[0][0] < -kRotationSlack ||
         t[1][1] < -kRotationSlack;
}

void DrawImage(ImageStruct* image, float x, float y) {
  if (!image) return;
  image->TakeBackPooledPixels();
  if (image->rgbaPixels || image->effectPixels) {
    if (const std::optional<SourceRect> s = SourceOf(*image, 0, 0, 0, 0)) AlphaDraw(*image, x, y, *s, 0, 0, 0, 0);
    return;
  }
  if (image->BitmapInfo()) DrawImageOpaque(image, x, y, 0, 0, 0, 0, 0, 0, false, 0, 0);
}

void DrawImageOpaque(ImageStruct* image, float x, float y, int sx, int sy, float dw, float dh, int sw, int sh,
                     bool smoothing, int option, uint16_t blendMode) {
  if (!image) return;
  image->TakeBackPooledPixels();
  const std::optional<SourceRect> s = SourceOf(*image, sx, sy, sw, sh);
  if (!s) return;
  if (!(dw > 0)) dw = LogicalX(float(s->w));
  if (!(dh > 0)) dh = LogicalY(float(s->h));
  // The alpha path is settled before PixelRect is asked, so the pixel size limits do not apply to
  // an alpha draw by the rendering context.
  if (TakesAlphaPath(*image) || (image->TransparentColor() && smoothing)) {
    AlphaDraw(*image, x, y, *s, dw, dh, option, blendMode);
    return;
  }
  const std::optional<os::IRect> d = PixelRect(x, y, dw, dh);
  if (!d) return;
  const bool scaled = d->Width() != s->w || d->Height() != s->h;
  DrawDeviceInterface* device = CurrentDevice();
  // Without smoothing, this draw serves only a blend mode combined with a change of size, such as
  // 100 by 50 onto 200 by 100; the rest is copied by OpaqueDraw. The blend mode only helps to
  // choose the branch, and missing bits draw nothing rather than fall through.
  if (device && device->GLContext() && (smoothing || (blendMode != 0 && scaled))) {
    // The 24-bit pixel draw of the rendering context.
    if (const uint8_t* bits = Native24Pixels(*image))
      device->DrawRGBPixels(bits, x, y, s->x, s->y, dw, dh, s->w, s->h, image->Width(), image->Height(),
                            uint32_t(option), 0);
    return;
  }
  OpaqueDraw(*image, *s, *d);
}

void DrawImagePart(ImageStruct* image, float x, float y, int sx, int sy, int sw, int sh, bool smoothing, int option,
                   const DistortPoints* distort, uint16_t blendMode) {
  DrawDeviceInterface* device = CurrentDevice();
  if (!image || !device) return;
  image->TakeBackPooledPixels();
  // The transform counts only while the device has it enabled. Without it and without distortion,
  // DrawImageOpaque does all the work.
  const Matrix3* t = device->TransformEnabled() ? device->GetTransformMatrix() : nullptr;
  if (!t && !distort) {
    DrawImageOpaque(image, x, y, sx, sy, 0, 0, sw, sh, smoothing, option, blendMode);
    return;
  }
  const std::optional<SourceRect> s = SourceOf(*image, sx, sy, sw, sh);
  if (!s) return;
  Corners c = CornersOf(x, y, *s, distort);
  if (t)
    for (XY& p : c.p) Transform(*t, p);
  const int w = image->Width(), h = image->Height();
  if (distort) {
    if (const RGBA* pixels = AlphaPixels(*image))
      device->DrawQuadPixels(pixels, &c.p[0], &c.p[1], &c.p[2], &c.p[3], s->x, s->y, s->w, s->h, w, h, 0);
    return;
  }
  const bool rotated = IsRotatedTransform(*t);
  // Measured after the transform, so an unturned picture carries its scaling in these two lengths:
  // a width of 100 under a factor of 1.5 gives 150.
  const float tw = c.p[1].x - c.p[0].x, th = c.p[3].y - c.p[0].y;
  // The 24-bit pixels carry no alpha, so this branch serves only pictures with no alpha path, no
  // specific blend and no soft edge.
  if (!TakesAlphaPath(*image) && !IsSpecificBlend() && SoftEdgeOf(*image) == 0) {
    if (!rotated) {
      DrawImageOpaque(image, c.p[0].x, c.p[0].y, s->x, s->y, tw, th, s->w, s->h, smoothing, 0, 0);
    } else if (const uint8_t* bits = Native24Pixels(*image)) {
      device->DrawParallelogramPixels(bits, &c.p[0], &c.p[1], 0, &c.p[3], s->x, s->y, s->w, s->h, w, h, 0);
    }
    return;
  }
  if (!rotated) {
    AlphaDraw(*image, c.p[0].x, c.p[0].y, *s, tw, th, 0, blendMode);
  } else if (const RGBA* pixels = AlphaPixels(*image)) {
    if (device->GLContext())
      device->DrawQuadPixels(pixels, &c.p[0], &c.p[1], &c.p[2], &c.p[3], s->x, s->y, s->w, s->h, w, h, blendMode);
    else
      BlendTurned(*device, pixels, w, h, *s, c);
  }
}

void DrawImageTiled(ImageStruct* image) {
  DrawDeviceInterface* device = CurrentDevice();
  if (!image || !device) return;
  image->TakeBackPooledPixels();
  const std::optional<os::Region> clip = device->GetClipRegion();
  const std::optional<SourceRect> s = SourceOf(*image, 0, 0, 0, 0);
  if (!clip || clip->IsEmpty() || !s) return;
  const std::optional<os::Mask1> mask = MaskOf(*image);
  std::unique_ptr<os::Surface> surface = SurfaceFromNative(*image, mask);
  if (!surface) return;
  const os::IRect box = clip->Box();
  // Tiles start at the top-left of the clip's box and keep the picture's pixel size: a box from 10
  // to 250 with a picture 100 wide gets tiles at 10, 110 and 210. SourceOf never answers a side
  // below 1, so both loops advance.
  for (int top = box.top; top < box.bottom; top += s->h) {
    for (int left = box.left; left < box.right; left += s->w) {
      const os::IRect tile{left, top, left + s->w, top + s->h};
      if (clip->Intersects(tile)) CopyToDevice(*device, *surface, *s, tile, mask.has_value());
    }
  }
}

// Draws raw pixels on the 3D device, and only when that device has a rendering context. pixelWidth
// and pixelHeight give the size of the source part, bufferWidth and bufferHeight that of the whole
// buffer.
void StreachCopyRGBAPixels(const uint8_t* pixels, float x, float y, int sx, int sy, float width, float height,
                           int pixelWidth, int pixelHeight, int bufferWidth, int bufferHeight, bool rgba) {
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice3D();
  if (!pixels || !device || !device->GLContext()) return;
  if (rgba)
    device->DrawRGBAPixels(pixels, x, y, sx, sy, width, height, pixelWidth, pixelHeight, bufferWidth, bufferHeight, 0, 0);
  else
    device->DrawRGBPixels(pixels, x, y, sx, sy, width, height, pixelWidth, pixelHeight, bufferWidth, bufferHeight, 0, 0);
}
