// Blits: every destination pixel is the ternary raster operation of the
// brush pattern (anchored at the origin), a source pixel and itself.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/os/canvas.h"
#include "engine/os/canvas_paint.h"

namespace os {
namespace {

// A rectangle given by position and a size that may exceed int.
IRect RectOf(int64_t x, int64_t y, int64_t w, int64_t h) { return ClampedRect(x, y, x + w, y + h); }

// A private copy of the part of a surface that a blit reads, so that a blit
// from a surface onto itself reads the pixels as they were before it.
struct SourceView {
  // The caller's surface, not owned; null when the operation reads no source, and then At must not
  // be called.
  const Surface* surface = nullptr;
  // Made only when source and target are the same surface. Callers take that case without a copy
  // as a reason to draw nothing.
  std::unique_ptr<Surface> copy;
  int ox = 0, oy = 0;  // position of the copy in the original

  // Rows are read by raw pointer, so `area` has to lie inside the source's bounds; callers cut it
  // down first.
  SourceView(const Surface* src, const Surface* target, const IRect& area) : surface(src) {
    if (src != target || area.IsEmpty()) return;
    copy = Surface::Create(area.Width(), area.Height());
    if (!copy) return;
    for (int y = 0; y < area.Height(); ++y) {
      std::copy(src->Row(area.top + y) + area.left, src->Row(area.top + y) + area.right, copy->Row(y));
    }
    ox = area.left;
    oy = area.top;
  }
  // Takes coordinates of the original surface whether or not a copy exists. With a copy of an area
  // starting at (10, 5), At(12, 7) reads column 2 of row 2 in the copy.
  uint32_t At(int x, int y) const {
    if (copy) return copy->Row(y - oy)[x - ox];
    return surface->Row(y)[x];
  }
};

}  // namespace

// A ternary operation needs a pattern value at every pixel, so where the pattern's At returns
// false its first colour stands in.
uint32_t Canvas::PatternAt(const PaintSource& pattern, int x, int y) const {
  uint32_t c = 0;
  if (!pattern.At(x, y, c)) c = pattern.colors[0];
  return c;
}

// The plain copy of the source rectangle whose offset from the destination
// is (ox, oy), row by row. A copy within this surface reads every pixel
// before it is overwritten: rows are copied from the side away from the
// source, and a row copied within itself is taken aside first.
void Canvas::CopyOpaque(const IRect& dest, const Surface& source, int ox, int oy) {
  const bool self = &source == surface_;
  // With oy = -1, row 6 reads row 5. Going down, row 5 would already be overwritten by then; going
  // up from the bottom, each row is read before it is written.
  const bool bottomFirst = self && oy < 0;
  // With oy other than 0 the row read and the row written differ, so overlap inside a row needs
  // care only here.
  const bool withinRow = self && oy == 0 && ox != 0;
  const int width = dest.Width();
  if (withinRow) rowAside_.resize(size_t(width));
  for (int i = 0; i < dest.Height(); ++i) {
    const int py = bottomFirst ? dest.bottom - 1 - i : dest.top + i;
    // Points at the source pixel for dest.left, which is why the clipped runs below index it by a
    // - dest.left.
    const uint32_t* from = source.Row(py + oy) + (dest.left + ox);
    if (withinRow) {
      // The whole width is saved before any run is written: the clip may split the row into
      // several runs, and writing one could change pixels that a later one still has to read.
      std::copy(from, from + width, rowAside_.begin());
      from = rowAside_.data();
    }
    uint32_t* row = surface_->Row(py);
    ForClipped(py, dest.left, dest.right, [&](int a, int b) { CopyOpaqueRun(row + a, from + (a - dest.left), b - a); });
  }
}

void Canvas::BitBlt(int x, int y, int w, int h, const Surface* source, int sx, int sy, uint8_t rop) {
  if (w <= 0 || h <= 0) return;
  const bool usesSource = Rop3UsesSource(rop);
  if (usesSource && !source) return;
  // Cutting to the clip's box bounds the loops early; ForClipped then applies the exact clip to
  // each row.
  IRect dest = Intersect(RectOf(x, y, w, h), clipBox_);
  // Held in 64 bits because the difference of two int coordinates can exceed int.
  const int64_t ox = int64_t(sx) - x, oy = int64_t(sy) - y;  // source = dest + offset
  if (usesSource) {
    const IRect srcBounds = source->Bounds();
    // The source's bounds are moved into destination coordinates, so pixels with no source pixel
    // stay untouched. With x = 100, sx = -10, w = 30 and a source 50 wide, ox is -110, the source
    // covers 110 to 160, and columns 110 to 129 are drawn.
    dest = Intersect(dest, RectOf(srcBounds.left - ox, srcBounds.top - oy, srcBounds.Width(), srcBounds.Height()));
  }
  if (dest.IsEmpty()) return;
  // The plain copy goes before the SourceView is made, since CopyOpaque deals with overlap itself
  // and needs at most one row set aside.
  if (rop == rop3::kSrcCopy) {
    CopyOpaque(dest, *source, int(ox), int(oy));
    return;
  }
  const IRect readArea = RectOf(dest.left + ox, dest.top + oy, dest.Width(), dest.Height());
  const SourceView src(usesSource ? source : nullptr, surface_, readArea);
  // The copy of this surface could not be made. Reading the live pixels instead would mix in
  // results already written, so nothing is drawn.
  if (usesSource && src.surface == surface_ && !src.copy) return;
  const PaintSource pattern = BrushSource(brush_);
  const bool usesPattern = Rop3UsesPattern(rop);
  for (int py = dest.top; py < dest.bottom; ++py) {
    uint32_t* row = surface_->Row(py);
    ForClipped(py, dest.left, dest.right, [&](int a, int b) {
      for (int px = a; px < b; ++px) {
        // An operand the operation does not use is passed as 0, which also keeps At from being
        // called on a null source.
        const uint32_t s = usesSource ? src.At(int(px + ox), int(py + oy)) : 0;
        const uint32_t p = usesPattern ? PatternAt(pattern, px, py) : 0;
        row[px] = ApplyRop3(rop, p, s, row[px]);
      }
    });
  }
}

void Canvas::StretchBlt(int x, int y, int w, int h, const Surface* source, int sx, int sy, int sw, int sh,
                        uint8_t rop) {
  // Equal positive sizes need no scaling. Equal negative sizes go on below, where the two
  // mirrorings cancel out.
  if (w == sw && h == sh && w > 0 && h > 0) {
    BitBlt(x, y, w, h, source, sx, sy, rop);
    return;
  }
  const bool usesSource = Rop3UsesSource(rop);
  if (usesSource && !source) return;
  int64_t dx = x, dy = y, dw = w, dh = h, ssx = sx, ssy = sy, ssw = sw, ssh = sh;
  bool mirrorX = false, mirrorY = false;
  // A negative size moves the origin and flips the direction: x = 10 with w = -4 becomes columns 6
  // to 9, mirrored. A negative source size flips it again, so two negatives give an unmirrored
  // result.
  if (dw < 0) dx += dw, dw = -dw, mirrorX = !mirrorX;
  if (dh < 0) dy += dh, dh = -dh, mirrorY = !mirrorY;
  if (ssw < 0) ssx += ssw, ssw = -ssw, mirrorX = !mirrorX;
  if (ssh < 0) ssy += ssh, ssh = -ssh, mirrorY = !mirrorY;
  // An empty source matters only if it is read; an operation on pattern and destination alone
  // still goes ahead.
  if (dw == 0 || dh == 0 || (usesSource && (ssw == 0 || ssh == 0))) return;
  const IRect dest = Intersect(RectOf(dx, dy, dw, dh), clipBox_);
  if (dest.IsEmpty()) return;
  IRect readArea;
  // Only the area that may be read is cut to the source's bounds. The scale below still uses the
  // full ssw and ssh, so a source rectangle partly outside does not shift or stretch the rest.
  if (usesSource) readArea = Intersect(RectOf(ssx, ssy, ssw, ssh), source->Bounds());
  const SourceView src(usesSource ? source : nullptr, surface_, readArea);
  if (usesSource && src.surface == surface_ && !src.copy) return;
  const PaintSource pattern = BrushSource(brush_);
  const bool usesPattern = Rop3UsesPattern(rop);
  // Nearest neighbour: the source pixel under the destination pixel's centre.
  auto sourceIndex = [](int64_t d, int64_t origin, int64_t size, int64_t srcSize, bool mirror) {
    // Doubling both sides keeps the half-pixel centre in integers. Shrinking 6 columns to 2 gives
    // 1 * 6 / 4 = 1 and 3 * 6 / 4 = 4; mirrored, these become 4 and 1. The product can pass 64
    // bits for extreme sizes, hence __int128.
    int64_t i = int64_t((__int128(d - origin) * 2 + 1) * srcSize / (__int128(size) * 2));
    i = std::clamp<int64_t>(i, 0, srcSize - 1);
    return mirror ? srcSize - 1 - i : i;
  };
  // The source column of each destination column, worked out once for all
  // rows; a column outside the source is left alone.
  constexpr int kNoColumn = -1;
  stretchColumns_.resize(size_t(dest.Width()));
  for (int px = dest.left; px < dest.right; ++px) {
    // Without a source the column stays 0 rather than kNoColumn, so the drawing loop does not skip
    // the pixel.
    int column = 0;
    if (usesSource) {
      const int64_t srcX = ssx + sourceIndex(px, dx, dw, ssw, mirrorX);
      column = srcX < readArea.left || srcX >= readArea.right ? kNoColumn : int(srcX);
    }
    stretchColumns_[size_t(px - dest.left)] = column;
  }
  const bool copies = rop == rop3::kSrcCopy;
  for (int py = dest.top; py < dest.bottom; ++py) {
    // When the source is not read ssh may be 0, and the clamp in sourceIndex would then get an
    // upper bound of -1, below its lower one. The minimum of 1 keeps its range valid.
    const int64_t srcY = ssy + sourceIndex(py, dy, dh, std::max<int64_t>(ssh, 1), mirrorY);
    if (usesSource && (srcY < readArea.top || srcY >= readArea.bottom)) continue;
    uint32_t* row = surface_->Row(py);
    ForClipped(py, dest.left, dest.right, [&](int a, int b) {
      for (int px = a; px < b; ++px) {
        const int column = stretchColumns_[size_t(px - dest.left)];
        if (column == kNoColumn) continue;
        const uint32_t s = usesSource ? src.At(column, int(srcY)) : 0;
        if (copies) {
          row[px] = s | kOpaqueByte;
          continue;
        }
        const uint32_t p = usesPattern ? PatternAt(pattern, px, py) : 0;
        row[px] = ApplyRop3(rop, p, s, row[px]);
      }
    });
  }
}

void Canvas::MaskBlt(int x, int y, int w, int h, const Surface* source, int sx, int sy, const Mask1& mask, int mx,
                     int my, uint8_t foreRop, uint8_t backRop) {
  if (w <= 0 || h <= 0) return;
  // One of the two operations reading the source is enough to require it. The destination is then
  // cut to the source's bounds for both, even where the chosen operation would not read it.
  const bool usesSource = Rop3UsesSource(foreRop) || Rop3UsesSource(backRop);
  if (usesSource && !source) return;
  IRect dest = Intersect(RectOf(x, y, w, h), clipBox_);
  const int64_t ox = int64_t(sx) - x, oy = int64_t(sy) - y;
  if (usesSource) {
    const IRect b = source->Bounds();
    dest = Intersect(dest, RectOf(b.left - ox, b.top - oy, b.Width(), b.Height()));
  }
  if (dest.IsEmpty()) return;
  const SourceView src(usesSource ? source : nullptr, surface_,
                       RectOf(dest.left + ox, dest.top + oy, dest.Width(), dest.Height()));
  if (usesSource && src.surface == surface_ && !src.copy) return;
  const PaintSource pattern = BrushSource(brush_);
  for (int py = dest.top; py < dest.bottom; ++py) {
    uint32_t* row = surface_->Row(py);
    ForClipped(py, dest.left, dest.right, [&](int a, int b) {
      for (int px = a; px < b; ++px) {
        // The mask position is counted from the requested x and y, not from the clipped dest, so
        // clipping does not slide the mask.
        const bool on = mask.Get(int(int64_t(mx) + px - x), int(int64_t(my) + py - y));
        const uint8_t rop = on ? foreRop : backRop;
        const uint32_t s = usesSource ? src.At(int(px + ox), int(py + oy)) : 0;
        row[px] = ApplyRop3(rop, PatternAt(pattern, px, py), s, row[px]);
      }
    });
  }
}

// Walks the destination pixels whose centres fall in the parallelogram
// (upper-left, upper-right and lower-left corners) through the clip, each
// with the source pixel (sx + u, sy + v) mapped onto it.
template <class Each>
void Canvas::ForParallelogram(const IPoint corners[3], const Surface& source, int sx, int sy, int w, int h,
                              Each each) {
  if (!corners || w <= 0 || h <= 0) return;
  // The corners are converted to double before subtracting, since their differences may not fit an
  // int.
  const double ax = corners[1].x - double(corners[0].x), ay = corners[1].y - double(corners[0].y);  // along u
  const double bx = corners[2].x - double(corners[0].x), by = corners[2].y - double(corners[0].y);  // along v
  // The signed area spanned by the two edges. At zero the corners lie on one line and the mapping
  // below cannot be inverted; a negative value is fine and means the other orientation.
  const double det = ax * by - ay * bx;
  if (det == 0) return;
  // The fourth corner is not given; it is the upper-right corner plus the edge along v.
  const double xs[4] = {double(corners[0].x), double(corners[1].x), double(corners[2].x), corners[1].x + bx};
  const double ys[4] = {double(corners[0].y), double(corners[1].y), double(corners[2].y), corners[1].y + by};
  // The limits are cut to the clip box while still double, because the derived fourth corner may
  // lie beyond the range of int.
  const IRect bound{int(std::max(double(clipBox_.left), std::floor(*std::min_element(xs, xs + 4)))),
                    int(std::max(double(clipBox_.top), std::floor(*std::min_element(ys, ys + 4)))),
                    int(std::min(double(clipBox_.right), std::ceil(*std::max_element(xs, xs + 4)))),
                    int(std::min(double(clipBox_.bottom), std::ceil(*std::max_element(ys, ys + 4))))};
  if (bound.IsEmpty()) return;
  const IRect readArea = Intersect(RectOf(sx, sy, w, h), source.Bounds());
  const SourceView src(&source, surface_, readArea);
  // This also returns when the source rectangle misses the surface, as no copy is made of an empty
  // area and there is nothing to draw.
  if (&source == surface_ && !src.copy) return;
  for (int py = bound.top; py < bound.bottom; ++py) {
    uint32_t* row = surface_->Row(py);
    ForClipped(py, bound.left, bound.right, [&](int a, int b) {
      for (int px = a; px < b; ++px) {
        // Solve centre = corner0 + (u / w) * A + (v / h) * B for u and v.
        const double qx = px + 0.5 - corners[0].x, qy = py + 0.5 - corners[0].y;
        // Cramer's rule, scaled to source pixels. For corners (0, 0), (4, 0), (0, 4) and w = h =
        // 2, det is 16; pixel (3, 1) has its centre at (3.5, 1.5), giving u = 1.75 and v = 0.75,
        // so source pixel (1, 0).
        const double u = (qx * by - qy * bx) / det * w;
        const double v = (ax * qy - ay * qx) / det * h;
        // Tested before the conversion to int, which would round -0.5 to 0 and let in pixels just
        // outside. The upper limits are exclusive, as u = w would be one column too far.
        if (!(u >= 0 && u < w && v >= 0 && v < h)) continue;
        const int iu = int(u), iv = int(v);
        const int64_t srcX = int64_t(sx) + iu, srcY = int64_t(sy) + iv;
        if (srcX < readArea.left || srcX >= readArea.right || srcY < readArea.top || srcY >= readArea.bottom) continue;
        // The callback gets the destination pixel by reference and may leave it unchanged; iu and
        // iv count from the source rectangle's corner.
        each(row[px], src.At(int(srcX), int(srcY)), iu, iv);
      }
    });
  }
}

void Canvas::PlgBlt(const IPoint corners[3], const Surface& source, int sx, int sy, int w, int h, const Mask1* mask,
                    int mx, int my) {
  ForParallelogram(corners, source, sx, sy, w, h, [&](uint32_t& pixel, uint32_t from, int iu, int iv) {
    // The mask is looked up by source offset, so it is slanted and scaled together with the image.
    if (mask && !mask->Get(int(int64_t(mx) + iu), int(int64_t(my) + iv))) return;
    pixel = from | kOpaqueByte;
  });
}

void Canvas::PlgAlphaBlend(const IPoint corners[3], const Surface& source, int sx, int sy, int w, int h) {
  ForParallelogram(corners, source, sx, sy, w, h, [](uint32_t& pixel, uint32_t from, int, int) {
    const uint32_t alpha = from >> 24;
    if (alpha == 0) return;
    uint32_t out = kOpaqueByte;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t sc = from >> shift & 0xFF, dc = pixel >> shift & 0xFF;
      // Adding 127 rounds the division to nearest. Source 200 over 100 at alpha 128 gives (25600 +
      // 12700 + 127) / 255 = 150, and alpha 255 gives back the source value exactly.
      out |= ((sc * alpha + dc * (255 - alpha) + 127) / 255) << shift;
    }
    pixel = out;
  });
}

void Canvas::AlphaBlend(IRect dest, const Surface& source, IRect sourceRect) {
  if (dest.IsEmpty() || sourceRect.IsEmpty()) return;
  const IRect readArea = Intersect(sourceRect, source.Bounds());
  const IRect area = Intersect(dest, clipBox_);
  if (area.IsEmpty() || readArea.IsEmpty()) return;
  const SourceView src(&source, surface_, readArea);
  if (&source == surface_ && !src.copy) return;
  // The scale comes from the full rectangles, not the cut ones, so clipping does not change which
  // source pixel lands where.
  const int64_t dw = int64_t(dest.right) - dest.left, dh = int64_t(dest.bottom) - dest.top;
  const int64_t sw = int64_t(sourceRect.right) - sourceRect.left, sh = int64_t(sourceRect.bottom) - sourceRect.top;
  for (int py = area.top; py < area.bottom; ++py) {
    const int64_t srcY = sourceRect.top + int64_t(((__int128(py) - dest.top) * 2 + 1) * sh / (__int128(dh) * 2));
    if (srcY < readArea.top || srcY >= readArea.bottom) continue;
    uint32_t* row = surface_->Row(py);
    ForClipped(py, area.left, area.right, [&](int a, int b) {
      for (int px = a; px < b; ++px) {
        // The pixel-centre rule of StretchBlt, without mirroring. With dest.left = 10, dw = 2,
        // sourceRect.left = 20 and sw = 6, px = 11 gives 20 + 3 * 6 / 4 = 24.
        const int64_t srcX = sourceRect.left + int64_t(((__int128(px) - dest.left) * 2 + 1) * sw / (__int128(dw) * 2));
        if (srcX < readArea.left || srcX >= readArea.right) continue;
        const uint32_t s = src.At(int(srcX), int(srcY));
        const uint32_t alpha = s >> 24;
        // A fully transparent source pixel leaves the destination as it is, its fourth byte
        // included; any other makes that byte opaque.
        if (alpha == 0) continue;
        const uint32_t d = row[px];
        uint32_t out = kOpaqueByte;
        for (int shift = 0; shift < 24; shift += 8) {
          const uint32_t sc = s >> shift & 0xFF, dc = d >> shift & 0xFF;
          out |= ((sc * alpha + dc * (255 - alpha) + 127) / 255) << shift;
        }
        row[px] = out;
      }
    });
  }
}

}  // namespace os
