/*
 * Works directly on pixel memory: finds neighbours, pads pictures, carries colour into clear edge
 * pixels, smooths mask edges and starts blurs. The colour and mask filters read a copy taken
 * beforehand and write to the caller's buffer, so no result feeds into the next pixel. GaussBlur
 * does no filtering of its own; it fills a descriptor and picks one of the two Gaussian forms by
 * radius. Areas are cut to the picture by Inside before use.
 */
#include "engine/pixels/image_filters.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/pixels/gaussian_blur.h"

namespace {

// A pixel is below the transparent limit, or above the opaque one, of the
// colour radiation.
constexpr uint8_t kClearAlpha = 16;
// Alphas from 16 to 32 fall between the limits: such pixels neither receive a colour nor lend one.
constexpr uint8_t kSolidAlpha = 32;
// Blur radii above this use the recursive blur, whose cost does not grow
// with the radius.
constexpr int kExactRadius = 5;
constexpr int kMaxRadius = 64;

// An area wholly outside the picture comes back with right <= left or bottom <= top, so callers
// must cope with an empty or reversed rectangle.
RECT Inside(const RECT* area, int w, int h) {
  const RECT whole{0, 0, w, h};
  if (!area) return whole;
  return RECT{std::max(area->left, 0), std::max(area->top, 0), std::min(area->right, w), std::min(area->bottom, h)};
}

}  // namespace

// `self` must point at pixel (x, y) of a buffer with no gaps between rows, as the row above is
// found by stepping back `width` pixels. Neighbours beyond the edge are not set here.
PixelNeighbours GetPixelNeighbours(RGBA* self, int y, int x, int width, int height) {
  PixelNeighbours n;
  if (y > 0) n.above = self - width;
  if (y < height - 1) n.below = self + width;
  if (x > 0) n.left = self - 1;
  if (x < width - 1) n.right = self + 1;
  return n;
}

void GetPixelNeighbours8(PixelNeighbours8& record, int y, int x, int width, int height) {
  RGBA* self = record.centre;
  if (!self) return;
  const PixelNeighbours n = GetPixelNeighbours(self, y, x, width, height);
  record.above = n.above;
  record.left = n.left;
  record.right = n.right;
  record.below = n.below;
  // A corner exists only if both of its sides do, so the step sideways never leaves the row.
  record.aboveLeft = n.above && n.left ? n.above - 1 : nullptr;
  record.aboveRight = n.above && n.right ? n.above + 1 : nullptr;
  record.belowLeft = n.below && n.left ? n.below - 1 : nullptr;
  record.belowRight = n.below && n.right ? n.below + 1 : nullptr;
}

PixelBlock PadImageEdges(const RGBA* rgba, int w, int h, int margin) {
  if (!rgba || margin < 0 || ImagePixelCount(w, h) == 0) return nullptr;
  // The sums are made in 64 bits and checked against kMaxImageSide before the casts to int, so a
  // huge margin cannot wrap round.
  const int64_t wide = int64_t(w) + 2 * int64_t(margin), high = int64_t(h) + 2 * int64_t(margin);
  if (wide > kMaxImageSide || high > kMaxImageSide || ImagePixelCount(int(wide), int(high)) == 0) return nullptr;
  PixelBlock padded = NewPixelBlock(size_t(wide) * size_t(high) * sizeof(RGBA));
  if (!padded) return nullptr;
  auto* out = reinterpret_cast<RGBA*>(padded.get());
  for (int64_t y = 0; y < high; ++y) {
    const int64_t sy = y - margin, from = std::clamp<int64_t>(sy, 0, h - 1);
    for (int64_t x = 0; x < wide; ++x) {
      const int64_t sx = x - margin;
      // The border repeats the nearest edge pixel's colour with alpha 0. With width 3 and margin 2
      // the row is 7 wide, and x = 0 gives sx = -2, which reads column 0.
      RGBA pixel = rgba[from * w + std::clamp<int64_t>(sx, 0, w - 1)];
      if (sx < 0 || sx >= w || sy < 0 || sy >= h) pixel.alpha = 0;
      out[y * wide + x] = pixel;
    }
  }
  return padded;
}

void RadiateEdgeColor(RGBA* pixels, int w, int h, int passes) {
  if (!pixels || w <= 0 || h <= 0) return;
  const size_t count = size_t(w) * size_t(h);
  std::vector<RGBA> before(count);
  for (int pass = 0; pass < passes; ++pass) {
    // Reading from a fresh copy keeps a colour set in this pass from influencing pixels visited
    // later.
    std::memcpy(before.data(), pixels, count * sizeof(RGBA));
    bool changed = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        if (before[i].alpha >= kClearAlpha) continue;
        const PixelNeighbours n = GetPixelNeighbours(&before[i], y, x, w, h);
        // The first solid neighbour in this order wins. Only the colour is taken; the pixel's own
        // alpha stays.
        for (const RGBA* neighbour : {n.above, n.left, n.right, n.below}) {
          if (!neighbour || neighbour->alpha <= kSolidAlpha) continue;
          RGBA& pixel = pixels[i];
          changed |= pixel.red != neighbour->red || pixel.green != neighbour->green || pixel.blue != neighbour->blue;
          pixel.red = neighbour->red;
          pixel.green = neighbour->green;
          pixel.blue = neighbour->blue;
          break;
        }
      }
    }
    // A pass that changed nothing would only repeat itself, so the remaining ones are skipped.
    if (!changed) return;
  }
}

// Smooths the last byte of each pixel, which for 1-byte masks is the mask itself, and returns how
// many pixels changed.
int AntialiasMaskEdges(uint8_t* pixels, int w, int h, const RECT* box, int bytesPerPixel, int rowExtra) {
  if (!pixels || w < 2 || h < 2 || bytesPerPixel < 1 || rowExtra < 0) return 0;
  const size_t rowBytes = size_t(w) * size_t(bytesPerPixel) + size_t(rowExtra);
  // The channel as it was, one byte a pixel.
  std::vector<uint8_t> channel(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      channel[size_t(y) * size_t(w) + size_t(x)] =
          pixels[size_t(y) * rowBytes + size_t(x) * size_t(bytesPerPixel) + size_t(bytesPerPixel - 1)];
  }
  auto at = [&](int x, int y) {
    return int(channel[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))]);
  };
  // The box's right and bottom belong to it, while Inside and the loops use exclusive ends, hence
  // the + 1.
  const RECT inclusive = box ? RECT{box->left, box->top, box->right + 1, box->bottom + 1} : RECT{0, 0, w, h};
  const RECT r = Inside(&inclusive, w, h);
  int changed = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const int own = at(x, y);
      const bool edge = at(x - 1, y) != own || at(x + 1, y) != own || at(x, y - 1) != own || at(x, y + 1) != own;
      if (!edge) continue;
      // The 3 × 3 neighbourhood weighted 4 at the centre, 2 at the sides
      // and 1 at the corners.
      const int sum = 4 * own + 2 * (at(x - 1, y) + at(x + 1, y) + at(x, y - 1) + at(x, y + 1)) + at(x - 1, y - 1) +
                      at(x + 1, y - 1) + at(x - 1, y + 1) + at(x + 1, y + 1);
      // The weights add up to 16 and the 8 rounds. At a straight upright edge the 255 side becomes
      // (3060 + 8) / 16 = 191 and the 0 side (1020 + 8) / 16 = 64.
      const uint8_t graded = uint8_t((sum + 8) / 16);
      uint8_t& out = pixels[size_t(y) * rowBytes + size_t(x) * size_t(bytesPerPixel) + size_t(bytesPerPixel - 1)];
      if (out != graded) ++changed;
      out = graded;
    }
  }
  return changed;
}

void GaussBlur(uint8_t* pixels, int w, int h, int radius, int bytesPerPixel, bool withLastByte, const RECT* area,
               const ImageInBlocks* savedCopy, int rowAlignment) {
  if (!pixels || w <= 0 || h <= 0 || radius < 1 || bytesPerPixel < 1) return;
  const RECT r = Inside(area, w, h);
  if (r.right <= r.left || r.bottom <= r.top) return;
  radius = std::min(radius, kMaxRadius);
  PixelBufferDescriptor d;
  d.data = pixels;
  d.x1 = r.left;
  d.y1 = r.top;
  d.x2 = r.right;
  d.y2 = r.bottom;
  d.width = w;
  d.height = h;
  d.bytesPerPixel = bytesPerPixel;
  d.rowAlignment = rowAlignment;
  d.blocks = savedCopy;
  // For 1-byte pixels without the last byte this is 0, and the blur returns without touching
  // anything.
  const int channels = withLastByte ? bytesPerPixel : bytesPerPixel - 1;
  // Radii 1 ... 5 take the run sums, 6 ... 64 the recursive filter.
  if (radius <= kExactRadius)
    GaussianBlurRuns(d, radius, radius, channels);
  else
    GaussianBlurRecursive(d, radius, radius, channels);
}
