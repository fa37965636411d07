#include "engine/platform/draw/buffer_blend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/os/canvas.h"
#include "engine/os/surface.h"
#include "engine/platform/draw/win_draw_gc.h"

namespace {

struct Weights {
  double own;
  double neighbours;
};
// By the number of counted neighbours, 1 to 4.
constexpr Weights kWeights[5] = {{1, 0}, {0.7, 0.3}, {0.6, 0.2}, {0.52, 0.16}, {0.4, 0.15}};

// A 24-bit picture in the device-independent layout.
struct Dib24 {
  uint8_t* data;
  int width;
  int height;
  size_t rowBytes;
  uint8_t* At(int x, int row) { return data + size_t(row) * rowBytes + size_t(x) * 3; }
};

bool SameBytes(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

void KeyColorEdgeBlend(uint8_t* pixels, int w, int h, RGB key) {
  const size_t rowBytes = os::Surface::Dib24RowBytes(w);
  std::vector<uint8_t> copy(pixels, pixels + rowBytes * size_t(h));
  Dib24 before{copy.data(), w, h, rowBytes};
  Dib24 after{pixels, w, h, rowBytes};
  const uint8_t keyBytes[3] = {key.red, key.green, key.blue};
  const int dx[4] = {-1, 0, 1, 0};
  const int dy[4] = {0, -1, 0, 1};
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      if (!SameBytes(before.At(x, row), keyBytes)) continue;
      int counted = 0;
      int sum[3] = {0, 0, 0};
      for (int n = 0; n < 4; ++n) {
        const int nx = x + dx[n];
        const int ny = row + dy[n];
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const uint8_t* neighbour = before.At(nx, ny);
        if (SameBytes(neighbour, keyBytes)) continue;
        ++counted;
        for (int c = 0; c < 3; ++c) sum[c] += neighbour[c];
      }
      if (counted == 0) continue;
      const Weights& weight = kWeights[counted];
      uint8_t* out = after.At(x, row);
      const uint8_t* own = before.At(x, row);
      for (int c = 0; c < 3; ++c) out[c] = uint8_t(std::trunc(weight.own * own[c] + weight.neighbours * sum[c]));
    }
  }
}

os::Surface* DeviceSurface(WinDrawDevice* device) {
  if (!device) return nullptr;
  if (os::Surface* own = device->DeviceBitmap()) return own;
  return device->GetDrawDevice() ? &device->GetDrawDevice()->Target() : nullptr;
}

}  // namespace

void AntialiasingBlend(uint8_t* pixels, int w, int h, int bits, RGB key, int /*blur*/) {
  if (!pixels || w <= 0 || h <= 0) return;
  if (bits == 24) KeyColorEdgeBlend(pixels, w, h, key);
}

void BlendBuffer(WinDrawGC& gc, const XYWH* rect, const uint8_t* alpha, int ax, int ay, int w, int h, uint8_t* done,
                 uint8_t* pixels, const XYWH* source) {
  os::Surface* device = DeviceSurface(gc.Device());
  os::Surface* finished = DeviceSurface(gc.FinishedBuffer().GetDrawDevice());
  if (!device || !rect || !alpha || w <= 0 || h <= 0) return;
  const int srcW = source ? int(gc.PixelX(source->w)) : w;
  const int srcH = source ? int(gc.PixelY(source->h)) : h;
  std::vector<uint8_t> own;
  if (!pixels) {
    own = device->ToDib24();
    if (device->Width() != w || device->Height() != h) return;
    pixels = own.data();
  }
  Dib24 d{pixels, w, h, os::Surface::Dib24RowBytes(w)};
  if (finished) {
    std::vector<uint8_t> newPicture = finished->ToDib24();
    Dib24 n{newPicture.data(), finished->Width(), finished->Height(), os::Surface::Dib24RowBytes(finished->Width())};
    // The rectangle in device pixels (right and bottom exclusive) within
    // the picture.
    const int left = std::max(0, int(gc.PixelX(rect->x)));
    const int top = std::max(0, int(gc.PixelY(rect->y)));
    const int right = std::min(w, int(gc.PixelX(rect->x + rect->w)));
    const int bottom = std::min(h, int(gc.PixelY(rect->y + rect->h)));
    const int sx = source ? int(gc.PixelX(rect->x - source->x)) : left;
    const int sy = source ? int(gc.PixelY(rect->y - source->y)) : top;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (x - ax < 0 || x - ax >= w || y - ay < 0 || y - ay >= h) continue;
        const int u = sx + x - left;
        const int v = sy + y - top;
        if (u < 0 || v < 0 || u >= std::min(srcW, n.width) || v >= std::min(srcH, n.height)) continue;
        const size_t i = size_t(x - ax) + size_t(w) * size_t(h - 1 - (y - ay));
        if (done && done[i]) continue;
        const int level = alpha[i];
        if (level == 0) continue;
        uint8_t* old = d.At(x, h - 1 - y);
        const uint8_t* fresh = n.At(u, n.height - 1 - v);
        bool changed = false;
        for (int c = 0; c < 3; ++c) {
          if (fresh[c] == old[c]) continue;
          old[c] = uint8_t(old[c] * (255 - level) / 255 + fresh[c] * level / 255);
          changed = true;
        }
        if (changed && level != 255 && done) done[i] = 1;
      }
    }
  }
  device->FromDib24(pixels, d.rowBytes * size_t(h));
}
