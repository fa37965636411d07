/*
 * Turns a decoded video surface of 16, 24 or 32 bits a pixel into rows of three or four bytes a
 * pixel. CopySurfaceToPixels checks the surface's size, pitch and byte count first, since the
 * conversion loops behind it do no bounds checks of their own. It then obtains the output block,
 * zeroes the row padding and hands everything to a Conversion, which picks row order and byte
 * order from the masks and the flip. The commonest 32-bit layout takes a faster path that uses a
 * byte shuffle on processors that have it and a plain loop for the remaining pixels.
 */
#include "engine/media/movie/surface_pixels.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// One colour's bit mask, split into its position and width. A red mask of 0xF800 gives shift 11
// and 5 bits, so a full red of 31 becomes 31 << 3 = 248, not 255. Channels wider than eight bits
// keep their top eight. An empty mask reads as 0.
struct Channel {
  uint32_t mask;
  int shift;
  int bits;
  explicit Channel(uint32_t m) : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m)) {}
  uint8_t From(uint32_t pixel) const {
    if (!mask) return 0;
    const uint32_t value = (pixel & mask) >> shift;
    return uint8_t(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
  }
};

// Builds the value from the lowest byte up, so it depends neither on alignment nor on the
// processor's byte order, and a 24-bit pixel never reads a fourth byte.
uint32_t ReadPixel(const uint8_t* at, int bytes) {
  uint32_t pixel = 0;
  for (int i = 0; i < bytes; ++i) pixel |= uint32_t(at[i]) << (8 * i);
  return pixel;
}

// Pixels from..to of a row of blue, green, red, unused bytes as red,
// green, blue, alpha.
void SwapRedAndBlue(const uint8_t* __restrict in, uint8_t* __restrict to, int from, int end, uint32_t alphaByte) {
  for (int x = from; x < end; ++x) {
    uint32_t pixel;
    std::memcpy(&pixel, in + 4 * x, 4);
    // Green stays put while the outer bytes cross over. With alphaByte 0xFF000000, the pixel
    // 0x00112233 becomes 0xFF332211: the bytes 33 22 11 00 turn into 11 22 33 FF.
    const uint32_t rgba = (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16) | alphaByte;
    std::memcpy(to + 4 * x, &rgba, 4);
  }
}

// The same, four pixels a step with one byte shuffle where the processor
// has it; answers how many pixels it did.
#if defined(__x86_64__)
__attribute__((target("ssse3"))) int SwapRedAndBlueShuffled(const uint8_t* in, uint8_t* to, int width,
                                                             uint32_t alphaByte) {
  // An index of -1 makes the shuffle write a zero byte, which leaves each fourth byte clear for
  // the alpha to be OR-ed in.
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
  const __m128i alphas = _mm_set1_epi32(int(alphaByte));
  int x = 0;
  // Stops before a group that would run past the row: a width of 10 answers 8, and the caller
  // converts the last two pixels.
  for (; x + 4 <= width; x += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x), _mm_or_si128(_mm_shuffle_epi8(pixels, order), alphas));
  }
  return x;
}

int SwapRedAndBlueWide(const uint8_t* in, uint8_t* to, int width, uint32_t alphaByte) {
  // The processor is asked once. Answering 0 pixels done leaves the whole row to the plain loop,
  // as the version for other processors below does.
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  return shuffles ? SwapRedAndBlueShuffled(in, to, width, alphaByte) : 0;
}
#else
int SwapRedAndBlueWide(const uint8_t*, uint8_t*, int, uint32_t) { return 0; }
#endif

// The settings of one conversion. It owns neither the surface nor `out`, and relies on its maker
// having checked that the surface covers width x height and that `out` holds height x rowBytes
// bytes.
struct Conversion {
  const os::VideoSurface& surface;
  int width;
  int height;
  bool withAlpha;
  uint8_t alpha;
  size_t rowBytes;
  uint8_t* out;

  // Bottom-up puts the surface's first row last: with a height of 3, row 0 lands in output row 2.
  uint8_t* OutRow(int row, bool bottomUp) const { return out + size_t(bottomUp ? height - 1 - row : row) * rowBytes; }

  // 24 and 32 bits: red above blue goes bottom-up in the surface's byte
  // order (or as red, green, blue, alpha); otherwise top-down with the
  // first and third bytes exchanged.
  void WholeBytes(bool flip) const {
    const int bytes = surface.bitCount / 8;
    const bool redAbove = surface.redMask >= surface.blueMask;
    // The flip reverses whichever order the masks ask for: red above blue is bottom-up without it
    // and top-down with it, and red below blue is the other way round. Equal masks count as red
    // above.
    const bool bottomUp = redAbove != flip;
    if (bottomUp && withAlpha && bytes == 4 && surface.redMask == 0xFF0000 && surface.greenMask == 0xFF00 &&
        surface.blueMask == 0xFF) {
      StandardToRgba();
      return;
    }
    // Only the bottom-up case with alpha goes by the masks; the two other cases below copy bytes
    // by position.
    const Channel red(surface.redMask), green(surface.greenMask), blue(surface.blueMask);
    for (int row = 0; row < height; ++row) {
      const uint8_t* in = surface.pixels.data() + size_t(row) * size_t(surface.pitch);
      uint8_t* to = OutRow(row, bottomUp);
      for (int x = 0; x < width; ++x, in += bytes) {
        if (bottomUp && withAlpha) {
          const uint32_t pixel = ReadPixel(in, bytes);
          *to++ = red.From(pixel), *to++ = green.From(pixel), *to++ = blue.From(pixel), *to++ = alpha;
        } else if (bottomUp) {
          *to++ = in[0], *to++ = in[1], *to++ = in[2];
        } else {
          *to++ = in[2], *to++ = in[1], *to++ = in[0];
          if (withAlpha) *to++ = alpha;
        }
      }
    }
  }

  // The decoder's own layout (blue, green, red, unused bytes): the red and
  // blue bytes change places and the fourth takes the alpha.
  void StandardToRgba() const {
    const uint32_t alphaByte = uint32_t(alpha) << 24;
    for (int row = 0; row < height; ++row) {
      const uint8_t* in = surface.pixels.data() + size_t(row) * size_t(surface.pitch);
      uint8_t* to = OutRow(row, true);
      // The shuffle does the whole groups of four and the plain loop carries on from the pixel
      // where it stopped.
      const int done = SwapRedAndBlueWide(in, to, width, alphaByte);
      SwapRedAndBlue(in, to, done, width, alphaByte);
    }
  }
  // Unlike WholeBytes, the row order here follows the flip alone, whatever the masks say. The flip
  // also affects the bytes: three-byte output is blue, green, red without it and red, green, blue
  // with it, while output with alpha has red first in both cases.
  void SixteenBits(bool flip) const {
    const Channel red(surface.redMask), green(surface.greenMask), blue(surface.blueMask);
    for (int row = 0; row < height; ++row) {
      const uint8_t* in = surface.pixels.data() + size_t(row) * size_t(surface.pitch);
      uint8_t* to = OutRow(row, !flip);
      for (int x = 0; x < width; ++x, in += 2) {
        const uint32_t pixel = ReadPixel(in, 2);
        const uint8_t r = red.From(pixel), g = green.From(pixel), b = blue.From(pixel);
        if (flip || withAlpha) {
          *to++ = r, *to++ = g, *to++ = b;
          if (withAlpha) *to++ = alpha;
        } else {
          *to++ = b, *to++ = g, *to++ = r;
        }
      }
    }
  }
};

}  // namespace

// The outer remainder keeps rows that already fit from gaining four bytes: a width of 4 stays at
// 12, while a width of 3 goes from 9 to 12.
size_t SurfacePixelRowBytes(int width, bool withAlpha) {
  if (withAlpha) return size_t(width) * 4;
  const size_t bytes = size_t(width) * 3;
  return bytes + (4 - bytes % 4) % 4;
}

PixelBlock CopySurfaceToPixels(const os::VideoSurface* surface, int width, int height, bool withAlpha, bool flip,
                               float opacity, PixelBlock buffer) {
  if (!surface || width <= 0 || height <= 0) return nullptr;
  const int depth = surface->bitCount;
  // Only whole-byte depths of 16 bits and more have a conversion; an 8-bit
  // surface has no palette to read and gives nothing.
  if (depth != 16 && depth != 24 && depth != 32) return nullptr;
  const size_t pixelBytes = size_t(depth / 8);
  // The last row needs only its visible pixels, not a full pitch: 10 pixels of 32 bits with a
  // pitch of 64 and a height of 2 need 64 + 40 = 104 bytes.
  if (width > surface->width || height > surface->height || size_t(surface->pitch) < size_t(width) * pixelBytes ||
      surface->pixels.size() < size_t(surface->pitch) * size_t(height - 1) + size_t(width) * pixelBytes)
    return nullptr;
  const size_t rowBytes = SurfacePixelRowBytes(width, withAlpha);
  if (!buffer) buffer = NewPixelBlock(rowBytes * size_t(height));
  if (!buffer) return nullptr;
  // The padding of three-byte rows is written too.
  if (!withAlpha)
    for (int row = 0; row < height; ++row)
      for (size_t at = size_t(width) * 3; at < rowBytes; ++at) buffer[size_t(row) * rowBytes + at] = 0;
  // The opacity is clamped before the cast, which would be undefined for values out of a byte's
  // range, and the fraction is dropped: 0.5 gives 127.
  const Conversion conversion{
      *surface, width, height, withAlpha, uint8_t(std::clamp(opacity, 0.0f, 1.0f) * 255.0f), rowBytes, buffer.get()};
  if (depth == 16)
    conversion.SixteenBits(flip);
  else
    conversion.WholeBytes(flip);
  return buffer;
}
