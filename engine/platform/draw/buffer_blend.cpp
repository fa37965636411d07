#include "engine/platform/draw/buffer_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/os/canvas.h"
#include "engine/os/raster_op.h"
#include "engine/os/surface.h"
#include "engine/pixels/image_filters.h"
#include "engine/platform/draw/win_draw_gc.h"

namespace {

struct Weights {
  double own;
  double neighbours;
};
// By the number of counted neighbours, 1 to 4.
constexpr Weights kWeights[5] = {{1, 0}, {0.7, 0.3}, {0.6, 0.2}, {0.52, 0.16}, {0.4, 0.15}};

// Edge smoothing of RGBA pictures: passes of colour radiation, and the
// level handed on for the 32-bit blend.
constexpr int kRadiatePasses = 2;
constexpr uint8_t kEdgeLevel = 128;

// A 24-bit picture in the device-independent layout.
struct Dib24 {
  uint8_t* data;
  int width;
  int height;
  size_t rowBytes;
  // By row in memory (the bottom row first).
  uint8_t* At(int x, int row) { return data + size_t(row) * rowBytes + size_t(x) * 3; }
  // By row of the picture (the top row first).
  uint8_t* Px(int x, int y) { return At(x, height - 1 - y); }
  bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

bool SameBytes(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

void MixInto(uint8_t* out, const uint8_t* own, const int sum[3], int counted) {
  const Weights& weight = kWeights[counted];
  for (int c = 0; c < 3; ++c) out[c] = uint8_t(std::trunc(weight.own * own[c] + weight.neighbours * sum[c]));
}

constexpr int kNeighbourDx[4] = {-1, 0, 1, 0};
constexpr int kNeighbourDy[4] = {0, -1, 0, 1};

// The old picture in the new picture's geometry, read from the device
// before the new picture goes in: for each row of r, the pixels from
// column r.left land at column sx of row sy + (y - r.top).
std::vector<uint8_t> OldPictureFrom(Dib24& d, const Dib24& n, const os::IRect& r, int sx, int sy) {
  std::vector<uint8_t> old(n.rowBytes * size_t(n.height), 0);
  Dib24 o{old.data(), n.width, n.height, n.rowBytes};
  const int count = std::min(n.width - sx, r.Width());
  for (int y = r.top; y < r.bottom; ++y) {
    const int v = sy + y - r.top;
    for (int i = 0; i < count; ++i) {
      const int x = r.left + i;
      const int u = sx + i;
      if (d.Holds(x, y) && o.Holds(u, v)) std::memcpy(o.Px(u, v), d.Px(x, y), 3);
    }
  }
  return old;
}

// Puts the new picture into the device inside r: drawn pixels (new differs
// from old) as they are, undrawn ones mixed with their drawn neighbours in
// r, so that the edges of what was drawn are smoothed.
void BufferEdgeFilter(Dib24& d, Dib24& n, Dib24* o, const os::IRect& r, int sx, int sy) {
  std::vector<uint8_t> made;
  Dib24 madeOld{nullptr, n.width, n.height, n.rowBytes};
  if (!o) {
    made = OldPictureFrom(d, n, r, sx, sy);
    madeOld.data = made.data();
    o = &madeOld;
  }
  auto drawn = [&](int u, int v) { return !SameBytes(n.Px(u, v), o->Px(u, v)); };
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const int u = sx + x - r.left;
      const int v = sy + y - r.top;
      if (!d.Holds(x, y) || !n.Holds(u, v)) continue;
      const uint8_t* fresh = n.Px(u, v);
      if (drawn(u, v)) {
        std::memcpy(d.Px(x, y), fresh, 3);
        continue;
      }
      int counted = 0;
      int sum[3] = {0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const int nx = x + kNeighbourDx[k];
        const int ny = y + kNeighbourDy[k];
        const int nu = u + kNeighbourDx[k];
        const int nv = v + kNeighbourDy[k];
        if (nx < r.left || ny < r.top || nx >= r.right || ny >= r.bottom || !n.Holds(nu, nv)) continue;
        if (!drawn(nu, nv)) continue;
        ++counted;
        for (int c = 0; c < 3; ++c) sum[c] += n.Px(nu, nv)[c];
      }
      if (counted == 0) {
        std::memcpy(d.Px(x, y), fresh, 3);
      } else {
        MixInto(d.Px(x, y), fresh, sum, counted);
      }
    }
  }
}

void KeyColorEdgeBlend(uint8_t* pixels, int w, int h, RGB key) {
  const size_t rowBytes = os::Surface::Dib24RowBytes(w);
  std::vector<uint8_t> copy(pixels, pixels + rowBytes * size_t(h));
  Dib24 before{copy.data(), w, h, rowBytes};
  Dib24 after{pixels, w, h, rowBytes};
  const uint8_t keyBytes[3] = {key.red, key.green, key.blue};
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      if (!SameBytes(before.At(x, row), keyBytes)) continue;
      int counted = 0;
      int sum[3] = {0, 0, 0};
      for (int n = 0; n < 4; ++n) {
        const int nx = x + kNeighbourDx[n];
        const int ny = row + kNeighbourDy[n];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const uint8_t* neighbour = before.At(nx, ny);
        if (SameBytes(neighbour, keyBytes)) continue;
        ++counted;
        for (int c = 0; c < 3; ++c) sum[c] += neighbour[c];
      }
      if (counted > 0) MixInto(after.At(x, row), before.At(x, row), sum, counted);
    }
  }
}

os::Surface* DeviceSurface(WinDrawDevice* device) {
  if (!device) return nullptr;
  if (os::Surface* own = device->DeviceBitmap()) return own;
  return device->GetDrawDevice() ? &device->GetDrawDevice()->Target() : nullptr;
}

}  // namespace

void EdgeAntiliasing(RGBA* pixels, int w, int h, uint8_t /*unused*/, int blur) {
  if (!pixels || w <= 0 || h <= 0) return;
  // The transparent pixels at the edge first take their opaque neighbours'
  // colour, so that the graded edge shows that colour and not black.
  RadiateEdgeColor(pixels, w, h, kRadiatePasses);
  const RECT box{0, 0, w - 1, h - 1};
  AntialiasMaskEdges(reinterpret_cast<uint8_t*>(pixels), w, h, &box, 4, 0);
  if (blur != 0) GaussBlur(reinterpret_cast<uint8_t*>(pixels), w, h, blur, 4, true, nullptr);
}

void AntialiasingBlend(uint8_t* pixels, int w, int h, int bits, RGB key, int blur) {
  if (!pixels || w <= 0 || h <= 0) return;
  if (bits == 24) KeyColorEdgeBlend(pixels, w, h, key);
  if (bits == 32) EdgeAntiliasing(reinterpret_cast<RGBA*>(pixels), w, h, kEdgeLevel, blur);
}

void BlendBuffer(WinDrawGC& gc, const XYWH* rect, const uint8_t* alpha, int ax, int ay, int w, int h, uint8_t* done,
                 uint8_t* pixels, const XYWH* source, bool antialias) {
  os::Surface* device = DeviceSurface(gc.Device());
  os::Surface* finished = DeviceSurface(gc.FinishedBuffer().GetDrawDevice());
  if (!device || !rect || !alpha || w <= 0 || h <= 0) return;
  std::vector<uint8_t> own;
  if (!pixels) {
    if (device->Width() != w || device->Height() != h) return;
    own = device->ToDib24();
    pixels = own.data();
  }
  Dib24 d{pixels, w, h, os::Surface::Dib24RowBytes(w)};
  if (finished) {
    const int srcW = std::min(source ? int(gc.PixelX(source->w)) : w, finished->Width());
    const int srcH = std::min(source ? int(gc.PixelY(source->h)) : h, finished->Height());
    std::vector<uint8_t> newPicture = finished->ToDib24();
    Dib24 n{newPicture.data(), finished->Width(), finished->Height(), os::Surface::Dib24RowBytes(finished->Width())};
    // The rectangle in device pixels (right and bottom exclusive) within
    // the picture.
    os::IRect r{std::max(0, int(gc.PixelX(rect->x))), std::max(0, int(gc.PixelY(rect->y))),
                std::min(w, int(gc.PixelX(rect->x + rect->w))), std::min(h, int(gc.PixelY(rect->y + rect->h)))};
    if (!r.IsEmpty()) {
      const int sx = source ? int(gc.PixelX(rect->x - source->x)) : r.left;
      const int sy = source ? int(gc.PixelY(rect->y - source->y)) : r.top;
      std::vector<uint8_t> oldPicture;
      if (antialias) {
        // The rectangle takes the size of what the new picture holds from
        // (sx, sy); the device's pixels there, before the blend, are the
        // old picture the edge filter compares with.
        r.right = r.left + (srcW - sx);
        r.bottom = r.top + (srcH - sy);
        if (r.Width() > 0 && r.Height() > 0) oldPicture = OldPictureFrom(d, n, r, sx, sy);
      }
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
          if (x - ax < 0 || x - ax >= w || y - ay < 0 || y - ay >= h || !d.Holds(x, y)) continue;
          const int u = sx + x - r.left;
          const int v = sy + y - r.top;
          if (u < 0 || v < 0 || u >= srcW || v >= srcH) continue;
          const size_t i = size_t(x - ax) + size_t(w) * size_t(h - 1 - (y - ay));
          if (done && done[i]) continue;
          const int level = alpha[i];
          if (level == 0) continue;
          uint8_t* old = d.Px(x, y);
          const uint8_t* fresh = n.Px(u, v);
          bool changed = false;
          for (int c = 0; c < 3; ++c) {
            if (fresh[c] == old[c]) continue;
            old[c] = uint8_t(old[c] * (255 - level) / 255 + fresh[c] * level / 255);
            changed = true;
          }
          if (changed && level != 255 && done) done[i] = 1;
        }
        // The new picture takes the blended row, so that the edge filter
        // puts the blend back.
        if (antialias && y >= 0 && y < h) {
          const int v = sy + y - r.top;
          const int count = std::min({srcW, r.Width(), n.width - sx, w - r.left});
          if (v >= 0 && v < n.height && count > 0 && sx >= 0)
            std::memcpy(n.Px(sx, v), d.Px(r.left, y), size_t(count) * 3);
        }
      }
      if (antialias && r.Width() > 0 && r.Height() > 0) {
        Dib24 o{oldPicture.data(), n.width, n.height, n.rowBytes};
        BufferEdgeFilter(d, n, oldPicture.empty() ? nullptr : &o, r, sx, sy);
      }
    }
  }
  device->FromDib24(pixels, d.rowBytes * size_t(h));
}

void CopyBuffer(WinDrawGC& gc, const XYWH* rect, const XY* at, bool antialias) {
  WinDrawDevice* target = gc.Device();
  os::Surface* device = DeviceSurface(target);
  os::Surface* finished = DeviceSurface(gc.FinishedBuffer().GetDrawDevice());
  if (!device || !finished || !rect) return;
  const XY from = at ? *at : XY{rect->x, rect->y};
  const int sx = int(gc.PixelX(from.x));
  const int sy = int(gc.PixelY(from.y));
  if (!antialias) {
    if (os::Canvas* canvas = target->GetDrawDevice()) {
      canvas->BitBlt(int(gc.PixelX(rect->x)), int(gc.PixelY(rect->y)), int(gc.PixelX(rect->w)), int(gc.PixelY(rect->h)),
                     finished, sx, sy, os::rop3::kSrcCopy);
    }
    return;
  }
  const int srcW = std::min(int(gc.PixelX(gc.FinishedBuffer().width)), finished->Width());
  const int srcH = std::min(int(gc.PixelY(gc.FinishedBuffer().height)), finished->Height());
  if (srcW <= sx || srcH <= sy) return;
  std::vector<uint8_t> devicePicture = device->ToDib24();
  std::vector<uint8_t> newPicture = finished->ToDib24();
  Dib24 d{devicePicture.data(), device->Width(), device->Height(), os::Surface::Dib24RowBytes(device->Width())};
  Dib24 n{newPicture.data(), finished->Width(), finished->Height(), os::Surface::Dib24RowBytes(finished->Width())};
  const os::IRect r{int(gc.PixelX(rect->x)), int(gc.PixelY(rect->y)), int(gc.PixelX(rect->x + rect->w)),
                    int(gc.PixelY(rect->y + rect->h))};
  BufferEdgeFilter(d, n, nullptr, r, sx, sy);
  // Only the rectangle's rows go back.
  const int top = std::clamp(r.top, 0, d.height);
  const int bottom = std::clamp(r.bottom, 0, d.height);
  if (bottom > top) {
    device->FromDib24(d.data + size_t(d.height - bottom) * d.rowBytes, size_t(bottom - top) * d.rowBytes, top,
                      bottom - top);
  }
}
