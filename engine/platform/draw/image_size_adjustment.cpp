#include "engine/platform/draw/image_size_adjustment.h"

#include <algorithm>
#include <atomic>

#include "engine/platform/draw/v3d_pixels.h"

namespace {

int PowerOfTwoAtLeast(int v, int limit) {
  int p = 1;
  while (p < v && p < limit) p *= 2;
  return std::min(p, limit);
}

int PowerOfTwoLimit() {
  const int limit = std::max(TextureSizeLimit(), 1);
  int p = 1;
  while (p * 2 <= limit) p *= 2;
  return p;
}

// Written on the main thread, read also by threads that fit pictures.
std::atomic<int> g_driverMaxTextureSize{0};

}  // namespace

int& MaxTextureSize() {
  static int size = 2048;
  return size;
}

void SetDriverMaxTextureSize(int size) { g_driverMaxTextureSize = std::max(size, 0); }

int DriverMaxTextureSize() { return g_driverMaxTextureSize; }

int TextureSizeLimit() {
  const int driver = g_driverMaxTextureSize;
  return driver > 0 ? std::min(MaxTextureSize(), driver) : MaxTextureSize();
}

bool ImageSizeAdjustment(int w, int h, std::vector<uint8_t>& pixels, int& newW, int& newH, int bits) {
  newW = w;
  newH = h;
  if (w <= 0 || h <= 0 || (bits != 24 && bits != 32)) return false;
  const int n = bits / 8;
  const size_t inRow = size_t(RowBytes(w, bits, 4));
  if (pixels.size() < inRow * size_t(h)) return false;
  const int limit = PowerOfTwoLimit();
  const int tw = PowerOfTwoAtLeast(w, limit);
  const int th = PowerOfTwoAtLeast(h, limit);
  if (tw == w && th == h) return false;
  const size_t outRow = size_t(RowBytes(tw, bits, 4));
  std::vector<uint8_t> out(outRow * size_t(th));
  // Nearest pixel: the pixel whose area holds the target pixel's centre.
  for (int y = 0; y < th; ++y) {
    const size_t sy = std::min(size_t((y + 0.5) * h / th), size_t(h - 1));
    const uint8_t* source = pixels.data() + inRow * sy;
    uint8_t* target = out.data() + outRow * size_t(y);
    for (int x = 0; x < tw; ++x) {
      const size_t sx = std::min(size_t((x + 0.5) * w / tw), size_t(w - 1));
      std::copy_n(source + sx * size_t(n), n, target + size_t(x) * size_t(n));
    }
  }
  pixels = std::move(out);
  newW = tw;
  newH = th;
  return true;
}
