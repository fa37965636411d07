// The device's regions, clipping, paths, pixel access and copies.
#include <algorithm>
#include <cstring>

#include "engine/geometry/matrix.h"
#include "engine/os/shaded_patches.h"
#include "engine/os/textured_patches.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_device_internal.h"

namespace {

// The ternary code (index) of a Windows raster-operation word.
uint8_t Rop3Of(uint32_t rop) { return uint8_t(rop >> 16); }

// The Windows answer for a clip region: 1 empty, 2 one rectangle, 3 more.
int RegionKindCode(const os::Region* region) {
  // A null region means that nothing clips, which is answered like a single rectangle.
  if (!region) return 2;
  // The cast relies on the order of the region kinds: the kind numbered 0 becomes code 1 (empty),
  // 1 becomes 2 and 2 becomes 3. Reordering that enum would change the answers of
  // SelectClipRegion.
  return int(region->Kind()) + 1;
}

// Finds the pixels a copy reads from. A null source and a source device without a canvas both give
// null, so callers need only one test. The pointer refers to the target of the source's canvas and
// is not owned by the caller.
const os::Surface* SourceSurface(DrawDeviceInterface* source) {
  os::Canvas* canvas = source ? source->GetDrawDevice() : nullptr;
  return canvas ? &canvas->Target() : nullptr;
}

}  // namespace

// ---- Regions and clipping ----------------------------------------------------

void WinDrawDevice::FillRegion(const os::Region& region) {
  if (dc_) dc_->FillRegion(region, dc_->GetBrush());
  // The call is passed on whether or not this device has a canvas, so a device that only forwards
  // still works.
  Forward([&](auto& next) { next.FillRegion(region); });
}

// Style fills (hatches, patterns and images of a stroke-and-fill style)
// belong to the vector-graphics layer; here the region takes the brush
// the device holds.
void WinDrawDevice::FillRegion(const os::Region& region, const StrokeAndFillStyle* style) {
  if (dc_) dc_->FillRegion(region, dc_->GetBrush());
  Forward([&](auto& next) { next.FillRegion(region, style); });
}

void WinDrawDevice::FillRegion(const os::Region& region, uint32_t colour) {
  if (dc_) {
    // SetBrush below is a device call of its own and must not reach the next device separately.
    // The guard ends with this block, before the Forward call that hands on the whole operation
    // with its colour.
    ForwardSuppressor quiet(*this);
    // The brush goes through the device rather than straight to the canvas, and nothing here puts
    // the former one back after the fill.
    SetBrush(0, nullptr, colour);
    dc_->FillRegion(region, dc_->GetBrush());
  }
  Forward([&](auto& next) { next.FillRegion(region, colour); });
}

// There is no clipper object to hand out: the answer is null on every path, and what the next
// device returns is dropped.
void* WinDrawDevice::GetClipper() {
  Forward([&](auto& next) { next.GetClipper(); });
  return nullptr;
}

void WinDrawDevice::SetClipRegion(const os::Region* region) {
  if (dc_) {
    if (region) {
      dc_->SetClipRegion(*region);
    } else {
      dc_->RemoveClipRegion();
    }
  }
  Forward([&](auto& next) { next.SetClipRegion(region); });
}

// Does the work of SetClipRegion and also reports the kind of the resulting clip. Forwarding comes
// first because the early return for a missing canvas, with answer 0, would otherwise skip it.
int WinDrawDevice::SelectClipRegion(const os::Region* region) {
  Forward([&](auto& next) { next.SelectClipRegion(region); });
  if (!dc_) return 0;
  if (region) {
    dc_->SetClipRegion(*region);
  } else {
    dc_->RemoveClipRegion();
  }
  // The code describes the clip the canvas now holds, not the region passed in.
  return RegionKindCode(dc_->ClipRegionView());
}

std::optional<os::Region> WinDrawDevice::GetClipRegion() {
  if (!dc_) return std::nullopt;
  return dc_->GetClipRegion();
}

// Unlike the setters above, a push needs a canvas: without one it returns false and forwards
// nothing. The next device gets a plain selection instead of a push, so it keeps no stack entry
// for this call.
bool WinDrawDevice::PushClipRegion(os::Region& region) {
  if (!dc_) return false;
  dc_->PushClip(region);
  Forward([&](auto& next) { next.SelectClipRegion(&region); });
  return true;
}

bool WinDrawDevice::PushClipRect(const os::IRect& box) {
  if (!dc_) return false;
  dc_->PushClipBox(box);
  // The canvas must push first, because what is forwarded is its resulting clip and not the box.
  Forward([&](auto& next) { next.SelectClipRegion(dc_->ClipRegionView()); });
  return true;
}

void WinDrawDevice::PopClipRegion() {
  if (!dc_) return;
  dc_->PopClip();
  // After the pop the canvas holds the earlier clip again, and that clip is sent on as a
  // selection. This undoes a push on the next device, which was itself only given a selection. A
  // null view removes the clip there.
  Forward([&](auto& next) { next.SelectClipRegion(dc_->ClipRegionView()); });
}

bool WinDrawDevice::ClipLiesWithin(const os::IRect& box) { return dc_ && dc_->ClipLiesWithin(box); }

bool WinDrawDevice::RectInRegion(const os::Region& region, XY position, WH size) {
  const DrawGC& gc = CurrentDrawGC();
  // The pixel rectangle with its last pixel inside, tested as Windows tests
  // it: right and bottom excluded.
  const os::IRect rect{int(gc.PixelX(position.x)), int(gc.PixelY(position.y)), int(gc.PixelX(position.x + size.w)) - 1,
                       int(gc.PixelY(position.y + size.h)) - 1};
  // If the edges fall on pixels 10 and 15, the rectangle gets left 10 and right 14; with the right
  // side excluded, columns 10 to 13 are tested.
  return region.Intersects(rect);
}

bool WinDrawDevice::PointInRegion(const os::Region& region, XY point) {
  // Only the scaling of the current drawing context is applied here and in RectInRegion, not the
  // device's transform, so the region has to be in device pixels.
  const DrawGC& gc = CurrentDrawGC();
  return region.Contains(int(gc.PixelX(point.x)), int(gc.PixelY(point.y)));
}

// ---- Paths -------------------------------------------------------------------

std::optional<os::Region> WinDrawDevice::PathToRegion() {
  if (!dc_) return std::nullopt;
  return dc_->PathToRegion();
}

void WinDrawDevice::BeginPath() {
  if (dc_) dc_->BeginPath();
  Forward([&](auto& next) { next.BeginPath(); });
}

void WinDrawDevice::EndPath(int pass) {
  if (dc_) dc_->EndPath();
  Forward([&](auto& next) { next.EndPath(pass); });
}

// Adds one figure to the open path. The first point is the start, and each entry of kinds then
// consumes points in order: 1 is a line with one point, 2 a quadratic curve with two, 3 a cubic
// curve with three. With kinds {1, 3}, point 0 starts, point 1 ends the line and points 2 to 4
// make the curve. The result is 0 in every case.
int WinDrawDevice::AddPath(float x, float y, const XY* points, int pointCount, const uint8_t* kinds, int n) {
  if (dc_ && points && pointCount > 0) {
    const os::IPoint first = PipelinePixel(XY{x + points[0].x, y + points[0].y});
    dc_->MoveTo(first.x, first.y);
    int used = 1;
    // Hands out the next point, moved by (x, y) and turned into a pixel, or fails once the points
    // run out. This keeps a kinds list that asks for too much from reading past the array: a curve
    // with too few points left is dropped whole, and so are the pieces after it.
    const auto take = [&](os::IPoint& out) {
      if (used >= pointCount) return false;
      out = PipelinePixel(XY{x + points[used].x, y + points[used].y});
      ++used;
      return true;
    };
    // Without kinds only the starting point is set.
    for (int i = 0; kinds && i < n; ++i) {
      os::IPoint p[3];
      if (kinds[i] == 1 && take(p[0])) {
        dc_->LineTo(p[0].x, p[0].y);
      } else if (kinds[i] == 2 && take(p[0]) && take(p[2])) {
        // The two points read are the control point in p[0] and the end point in p[2]; the canvas
        // call takes cubic pieces of three points, so the middle one has to be filled in.
        p[1] = p[0];  // a quadratic piece: the control point twice
        dc_->PolyBezierTo(p, 3);
      } else if (kinds[i] == 3 && take(p[0]) && take(p[1]) && take(p[2])) {
        dc_->PolyBezierTo(p, 3);
      }
    }
  }
  Forward([&](auto& next) { next.AddPath(x, y, points, pointCount, kinds, n); });
  return 0;
}

bool WinDrawDevice::ClipPath(int mode, const os::Region* region) {
  Forward([&](auto& next) { next.ClipPath(mode, region); });
  // The canvas clips to its own current path; the region argument is only handed on. The result is
  // false without a canvas.
  return dc_ && dc_->ClipToPath(draw_internal::RegionOpOfMode(mode));
}

// The style's own fill and pen come with the vector-graphics layer; the path
// takes the brush and pen the device holds.
void WinDrawDevice::FillPath(const StrokeAndFillStyle* style, int pass) {
  if (dc_) dc_->FillPath();
  Forward([&](auto& next) { next.FillPath(style, pass); });
}

void WinDrawDevice::StrokePath(const StrokeAndFillStyle* style, int pass) {
  if (dc_) dc_->StrokePath();
  Forward([&](auto& next) { next.StrokePath(style, pass); });
}

void WinDrawDevice::StrokeAndFillPath(const StrokeAndFillStyle* style, int pass) {
  if (dc_) dc_->StrokeAndFillPath();
  Forward([&](auto& next) { next.StrokeAndFillPath(style, pass); });
}

// ---- Pixel access ------------------------------------------------------------

std::vector<uint8_t> WinDrawDevice::GetDeviceBits(int& x, int& y, int& width, int& height, int& alignment,
                                                  int deviceWidth, int deviceHeight) {
  // The four position and size arguments are both input and output. For a 100 by 80 bitmap and
  // equal device sizes, a request at (10, 20) for 50 by 100 is cut to 50 by 60, and comes back as
  // x 0, y 20, width 100, height 60. When nothing is left the vector is empty, though the
  // arguments may already have been changed.
  if (!dc_ || !bitmap_) return {};
  // Rows are read from the device's own bitmap: never past its size.
  deviceWidth = std::min(deviceWidth, bitmap_->Width());
  deviceHeight = std::min(deviceHeight, bitmap_->Height());
  x = std::max(x, 0);
  y = std::max(y, 0);
  width = std::min(width, deviceWidth - x);
  height = std::min(height, deviceHeight - y);
  if (width <= 0 || height <= 0) return {};
  // Whole rows are returned, so the horizontal part of the request only decides whether there is
  // anything to read. The caller must use the x and width written back here to find its pixels.
  x = 0;
  width = deviceWidth;
  // Rows of 24-bit pixels are padded to a multiple of 4 bytes, which the caller needs to step from
  // row to row.
  alignment = 4;
  return bitmap_->ToDib24(y, height);
}

// Returns the whole bitmap in one of three layouts: 24-bit rows without alpha, where withMask has
// no effect; red, green, blue and mask with both flags; blue, green, red and stored alpha with
// withAlpha alone. Note that the mask flag also changes the colour order.
std::vector<uint8_t> WinDrawDevice::GetRGBPixels(int& width, int& height, bool withAlpha, bool withMask) {
  if (!dc_ || !bitmap_) return {};
  width = bitmap_->Width();
  height = bitmap_->Height();
  if (!withAlpha) return bitmap_->ToDib24();
  std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
  uint8_t* o = out.data();
  // Bottom row first, like every device-independent layout.
  for (int row = height - 1; row >= 0; --row) {
    for (int col = 0; col < width; ++col, o += 4) {
      const os::Color32 c = bitmap_->GetPixel(col, row);
      if (withMask) {
        o[0] = c.r;
        o[1] = c.g;
        o[2] = c.b;
        // The stored alpha is ignored here: a mask bit of 1 gives 255, a 0 bit gives 0, and a
        // device without a mask counts as fully opaque.
        o[3] = !mask_ || mask_->Get(col, row) ? 255 : 0;
      } else {
        o[0] = c.b;
        o[1] = c.g;
        o[2] = c.r;
        o[3] = c.a;
      }
    }
  }
  return out;
}

// Builds the mask that GetRGBPixels reads, from the pixels as they are at this moment. It covers
// the area from the top left corner, cut to the bitmap's size.
void WinDrawDevice::SetTransparentColor(uint32_t colour, int width, int height) {
  if (!dc_ || !bitmap_) return;
  mask_.reset();
  width = std::clamp(width, 0, bitmap_->Width());
  height = std::clamp(height, 0, bitmap_->Height());
  os::Mask1 mask(width, height);
  // The top byte of the colour word takes no part in the comparison; red is in the lowest byte,
  // then green, then blue.
  const uint32_t key = colour & 0xFFFFFF;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const os::Color32 c = bitmap_->GetPixel(col, row);
      // A bit of 1 marks a pixel that shows. With a key of 0x0000FF, pure red pixels get 0 and all
      // others 1, whatever their alpha.
      mask.Set(col, row, (uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16) != key);
    }
  }
  mask_ = std::move(mask);
  Forward([&](auto& next) { next.SetTransparentColor(colour, width, height); });
}

// ---- Copies and images -------------------------------------------------------

void WinDrawDevice::BitBlt(int x, int y, int w, int h, DrawDeviceInterface* source, int sx, int sy, uint32_t rop) {
  // The source may be null here, since some raster operations use only the brush or the
  // destination. Of the operation word only bits 16 to 23 matter to the canvas: 0x00CC0020, a
  // plain source copy, becomes 0xCC.
  if (dc_) dc_->BitBlt(x, y, w, h, SourceSurface(source), sx, sy, Rop3Of(rop));
  Forward([&](auto& next) { next.BitBlt(x, y, w, h, source, sx, sy, rop); });
}

void WinDrawDevice::CopyRect(int x1, int y1, int x2, int y2, DrawDeviceInterface* source, int sx1, int sy1, int sx2,
                             int sy2, int kind, int pass) {
  const os::Surface* from = SourceSurface(source);
  // Unlike BitBlt, this copy is skipped on the own canvas when the source has no surface.
  if (dc_ && from) {
    // Both corners belong to the rectangle, hence the added 1: from x1 = 10 to x2 = 19 is a width
    // of 10.
    const int w = x2 - x1 + 1;
    const int h = y2 - y1 + 1;
    const int sw = sx2 - sx1 + 1;
    const int sh = sy2 - sy1 + 1;
    const uint8_t rop = Rop3Of(RasterOpCode(kind));
    // Equal sizes take the plain copy, which needs no scaling.
    if (w == sw && h == sh) {
      dc_->BitBlt(x1, y1, w, h, from, sx1, sy1, rop);
    } else {
      dc_->StretchBlt(x1, y1, w, h, from, sx1, sy1, sw, sh, rop);
    }
  }
  Forward([&](auto& next) { next.CopyRect(x1, y1, x2, y2, source, sx1, sy1, sx2, sy2, kind, pass); });
}

void WinDrawDevice::StretchBlt(int x, int y, int w, int h, DrawDeviceInterface* source, int sx, int sy, int sw, int sh,
                               uint32_t rop) {
  if (dc_) dc_->StretchBlt(x, y, w, h, SourceSurface(source), sx, sy, sw, sh, Rop3Of(rop));
  Forward([&](auto& next) { next.StretchBlt(x, y, w, h, source, sx, sy, sw, sh, rop); });
}

void WinDrawDevice::StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const os::Surface& image,
                                  uint32_t rop) {
  if (dc_) dc_->StretchBlt(x, y, w, h, &image, sx, sy, sw, sh, Rop3Of(rop));
  Forward([&](auto& next) { next.StretchDIBits(x, y, w, h, sx, sy, sw, sh, image, rop); });
}

// The word holds two ternary codes: the low one where the mask has a 1 bit,
// the top byte where it has a 0 (0 there: the destination stays).
void WinDrawDevice::MaskBlt(int x, int y, int w, int h, DrawDeviceInterface* source, int sx, int sy,
                            const os::Mask1* mask, int mx, int my, uint32_t rop) {
  if (dc_) {
    const uint8_t fore = Rop3Of(rop);
    // A top byte of 0 cannot be told from an operation that names no background code, so it is
    // replaced by 0xAA, the ternary code that leaves the destination alone. For example,
    // 0xAACC0020 and 0x00CC0020 both copy the source where the mask is 1 and keep the destination
    // elsewhere.
    const uint8_t back = uint8_t(rop >> 24) ? uint8_t(rop >> 24) : 0xAA;
    if (mask) {
      dc_->MaskBlt(x, y, w, h, SourceSurface(source), sx, sy, *mask, mx, my, fore, back);
    } else {
      // Without a mask the foreground code applies to the whole rectangle.
      dc_->BitBlt(x, y, w, h, SourceSurface(source), sx, sy, fore);
    }
  }
  Forward([&](auto& next) { next.MaskBlt(x, y, w, h, source, sx, sy, mask, mx, my, rop); });
}

void WinDrawDevice::AlphaBlendPixels(const os::IRect& target, const os::Surface& image, const os::IRect& source) {
  if (dc_) dc_->AlphaBlend(target, image, source);
  Forward([&](auto& next) { next.AlphaBlendPixels(target, image, source); });
}

bool WinDrawDevice::FillShadedQuads(std::span<const ShadedQuad> quads) {
  bool painted = false;
  // An empty batch or one above the limit is not painted at all, rather than in part, and the
  // result stays false so that the caller can tell.
  if (dc_ && !quads.empty() && quads.size() <= os::kMostShadedPatches) {
    const DrawGC& gc = CurrentDrawGC();
    // Pixels per logical unit. The products stay in double and are not rounded to whole pixels, so
    // neighbouring quads keep their exact shared edges: with a pitch of 2 and a display scale of
    // 1.5, x = 1.25 lands at 3.75.
    const double sx = double(gc.logicalPitchX) * gc.displayScaleX, sy = double(gc.logicalPitchY) * gc.displayScaleY;
    std::vector<os::ShadedPatch> patches(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
      for (int k = 0; k < 4; ++k) {
        // The device transform works on logical coordinates, so it has to come before the scaling
        // to pixels.
        const XY p = TransformPoint(quads[i].corners[k]);
        const RGBA c = quads[i].colours[k];
        patches[i].corners[k] = os::PatchPoint{p.x * sx, p.y * sy};
        patches[i].colours[k] = os::Color32::FromRGB(c.red, c.green, c.blue, c.alpha);
      }
    }
    painted = os::FillShadedPatches(*dc_, patches);
  }
  Forward([&](auto& next) { next.FillShadedQuads(quads); });
  // Reports only what this device painted; the next device's answer is not looked at.
  return painted;
}

bool WinDrawDevice::FillTexturedQuads(std::span<const TexturedQuad> quads, const os::Surface& texture, bool mirrored) {
  bool painted = false;
  if (dc_ && !quads.empty() && quads.size() <= os::kMostTexturedPatches) {
    const DrawGC& gc = CurrentDrawGC();
    const double sx = double(gc.logicalPitchX) * gc.displayScaleX, sy = double(gc.logicalPitchY) * gc.displayScaleY;
    std::vector<os::TexturedPatch> patches(quads.size());
    for (size_t i = 0; i < quads.size(); ++i) {
      for (int k = 0; k < 4; ++k) {
        const XY p = TransformPoint(quads[i].corners[k]);
        const RGBA c = quads[i].colours[k];
        patches[i].corners[k] = os::PatchPoint{p.x * sx, p.y * sy};
        // Texture positions pass through unchanged: the transform and the pixel scale apply to the
        // corners alone.
        patches[i].texels[k] = os::PatchPoint{quads[i].texels[k].x, quads[i].texels[k].y};
        patches[i].colours[k] = os::Color32::FromRGB(c.red, c.green, c.blue, c.alpha);
      }
    }
    painted = os::FillTexturedPatches(*dc_, patches, texture, mirrored);
  }
  Forward([&](auto& next) { next.FillTexturedQuads(quads, texture, mirrored); });
  return painted;
}

void WinDrawDevice::AlphaBlendQuadPixels(const os::IPoint (&corners)[3], const os::Surface& image,
                                         const os::IRect& source) {
  // Three corners are enough, because the fourth of a parallelogram follows from them.
  if (dc_) dc_->PlgAlphaBlend(corners, image, source.left, source.top, source.Width(), source.Height());
  Forward([&](auto& next) { next.AlphaBlendQuadPixels(corners, image, source); });
}

// An icon is an image with straight alpha, scaled like the matrix scales.
void WinDrawDevice::DrawIcon(float x, float y, float w, float h, const os::Surface* icon) {
  if (dc_ && icon) {
    XY at{x, y};
    if (const Matrix3* m = TransformEnabled() ? GetTransformMatrix() : nullptr) {
      // The position goes through the whole matrix but the size only through its scale factor, so
      // a rotation moves the icon without turning it.
      Transform(*m, at);
      const float scale = GetScaleFactor();
      // Adding 0.5 before the cast rounds to the nearest pixel: 15 at a scale of 1.25 is 18.75 and
      // becomes 19.
      w = float(int(w * scale + 0.5f));
      h = float(int(h * scale + 0.5f));
    }
    const DrawGC& gc = CurrentDrawGC();
    const int px = int(gc.PixelX(at.x));
    const int py = int(gc.PixelY(at.y));
    dc_->AlphaBlend(os::IRect{px, py, px + int(w), py + int(h)}, *icon, icon->Bounds());
  }
  Forward([&](auto& next) { next.DrawIcon(x, y, w, h, icon); });
}

// 1-bit pixmaps through palette indices come with the image layer.
void WinDrawDevice::DrawPixmap(float x, float y, float w, float h, const void* bits) {
  Forward([&](auto& next) { next.DrawPixmap(x, y, w, h, bits); });
}

void WinDrawDevice::DrawPixmap(float x, float y, float w, float h, const void* bits, uint32_t foreground,
                               uint32_t background) {
  {
    // Both calls in this block forward by themselves. Without the guard the next device would get
    // them as well as the coloured call below, and would draw the pixmap twice.
    ForwardSuppressor quiet(*this);
    SetPixmapBrush(foreground, background);
    DrawPixmap(x, y, w, h, bits);
  }
  Forward([&](auto& next) { next.DrawPixmap(x, y, w, h, bits, foreground, background); });
}

// Drawn through an OpenGL buffer of the graphics context, which brings it.
void WinDrawDevice::DrawQuadPixels(const RGBA* pixels, const XY* p0, const XY* p1, const XY* p2, const XY* p3, int sx,
                                   int sy, int w, int h, int rowLength, int rowCount, int pass) {
  Forward([&](auto& next) { next.DrawQuadPixels(pixels, p0, p1, p2, p3, sx, sy, w, h, rowLength, rowCount, pass); });
}

void WinDrawDevice::DrawParallelogramPixels(const uint8_t* bgr, const XY* p0, const XY* p1, int pass, const XY* p2,
                                            int sx, int sy, int w, int h, int imageWidth, int imageHeight, int pass2) {
  if (dc_ && bgr && p0 && p1 && p2 && imageWidth > 0 && imageHeight > 0) {
    // If the temporary image cannot be made, this device draws nothing but the call is still
    // forwarded.
    if (auto image = os::Surface::Create(imageWidth, imageHeight)) {
      // The caller's buffer must hold this many bytes, with each row padded: 5 pixels are 15 bytes
      // and take 16.
      image->FromDib24(bgr, os::Surface::Dib24RowBytes(imageWidth) * size_t(imageHeight));
      BeginDraw2D();
      const DrawGC& gc = CurrentDrawGC();
      const os::IPoint corners[3] = {{int(gc.PixelX(p0->x)), int(gc.PixelY(p0->y))},
                                     {int(gc.PixelX(p1->x)), int(gc.PixelY(p1->y))},
                                     {int(gc.PixelX(p2->x)), int(gc.PixelY(p2->y))}};
      // The null mask means that the whole source rectangle is copied.
      dc_->PlgBlt(corners, *image, sx, sy, w, h, nullptr, 0, 0);
    }
  }
  Forward([&](auto& next) {
    next.DrawParallelogramPixels(bgr, p0, p1, pass, p2, sx, sy, w, h, imageWidth, imageHeight, pass2);
  });
}
