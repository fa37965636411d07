/*
 * Decides how large a texture side may be and resamples pixel buffers to the sides chosen within
 * that limit. The limit combines the application's setting with what the driver reported.
 */
#include "engine/platform/draw/image_size_adjustment.h"

#include <algorithm>
#include <atomic>

#include "engine/pixels/image_resize.h"

namespace {

constexpr int kLargestTextureSide = 4096;

// Written on the main thread, read also by threads that fit pictures.
std::atomic<int> g_driverMaxTextureSize{0};

}  // namespace

// Returned by reference, so callers change the setting by assigning to the result.
int& MaxTextureSize() {
  static int size = 2048;
  return size;
}

void SetDriverMaxTextureSize(int size) { g_driverMaxTextureSize = std::max(size, 0); }

int DriverMaxTextureSize() { return g_driverMaxTextureSize; }

int TextureSizeLimit() {
  const int driver = g_driverMaxTextureSize;
  // With the setting at 2048, a driver limit of 1024 gives 1024 and one of 4096 gives 2048.
  return driver > 0 ? std::min(MaxTextureSize(), driver) : MaxTextureSize();
}

bool ImageSizeAdjustment(int w, int h, std::vector<uint8_t>& pixels, int& newW, int& newH, int bits, int mode) {
  return ImageSizeAdjustment(w, h, pixels, newW, newH, bits, mode, TextureSizeLimit());
}

bool ImageSizeAdjustment(int w, int h, std::vector<uint8_t>& pixels, int& newW, int& newH, int bits, int mode,
                         int limit) {
  newW = w;
  newH = h;
  if (bits != 24 && bits != 32) return false;
  const PixelLayout from{w, h, bits / 8, bits == 24};
  const int64_t inBytes = from.Bytes();
  // Shorter buffers are refused before the resizer reads them; longer ones pass.
  if (inBytes == 0 || int64_t(pixels.size()) < inBytes) return false;
  int tw = w;
  int th = h;
  TextureSides(w, h, mode, limit, tw, th);
  if (tw == w && th == h) return false;
  const int64_t outBytes = PixelLayout{tw, th, from.bytesPerPixel, from.aligned}.Bytes();
  if (outBytes == 0) return false;
  // Resampling into a separate buffer keeps the caller's pixels and sizes intact if it fails.
  std::vector<uint8_t> out(static_cast<size_t>(outBytes));
  const ResizeFilter filter = mode == 1 ? ResizeFilter::kSpan : ResizeFilter::kNearest;
  if (!ResizePixelsInto(pixels, from, tw, th, filter, out)) return false;
  pixels = std::move(out);
  newW = tw;
  newH = th;
  return true;
}

int RoundDownToPowerOfTwo(int size) {
  if (size <= 0) return 0;
  // Starting at 2 makes size 1 give 2. Size 100 doubles up to 64 and stops because 128 is too
  // large; size 5000 stops at 4096.
  int power = 2;
  while (power * 2 <= size && power < kLargestTextureSide) power *= 2;
  return power;
}
