/*
 * Turns native pixels of several bit counts into 24-bit rows or RGBA, applies a colour key, and
 * copies blocks between pictures. The RGBA path first picks a row layout, then maps each output
 * pixel to its nearest source pixel and decodes that one; the unscaled conversion is the same path
 * with equal sizes. Block copies between pictures first fetch either RGBA or 24-bit pixels from
 * each side, and that pair decides how a pixel is written. The converters measure their buffers
 * before their loops, because the pixel helpers take bare row pointers and check no bounds.
 */
#include "engine/pixels/pixel_conversion.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "engine/pixels/row_bytes.h"
#include "engine/pixels/pixel_buffer.h"

namespace {

// A short or empty table is no error: index 200 in a table of 16 entries gives a default entry
// instead of a read past the end.
RgbQuad Entry(std::span<const RgbQuad> table, int index) {
  return index >= 0 && size_t(index) < table.size() ? table[size_t(index)] : RgbQuad{};
}

// Even columns sit in the high half of the byte: 0x3A holds 3 at column 0 and 10 at column 1.
int Nibble(const uint8_t* row, int x) { return x & 1 ? row[x / 2] & 0xF : row[x / 2] >> 4; }

// The leftmost pixel is the top bit: column 10 tests mask 0x20 of byte 1.
bool Bit(const uint8_t* row, int x) { return row[x >> 3] & (0x80 >> (x & 7)); }

// The weights 5, 6 and 5 add up to 16, so the shift by 4 maps white to exactly 255. The first and
// third bytes weigh the same, so red-first and blue-first pixels give the same result.
uint8_t Luminance(const uint8_t* p) { return uint8_t(((p[0] + p[2]) * 5 + p[1] * 6) >> 4); }

// The product is truncated, not rounded: 0.5 gives 127.
uint8_t AlphaByte(float alpha) { return uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255); }

// How the rows of a native source are laid out for the RGBA converters.
struct SourceLayout {
  // Bytes from the start of one stored row to the next, padding included.
  int64_t stride = 0;
  bool bottomFirst = false;  // the last stored row is the bottom row of the output
};

// 16-bit sources are read as 24-bit rows; 1-bit masks in device form have
// rows padded to 2 bytes and run top-down.
bool LayoutOf(int width, int bits, bool alphaOnly, bool flag, SourceLayout& layout) {
  switch (bits) {
    case 1:
      layout.stride = RowBytes(width, 1, alphaOnly && !flag ? 2 : 4);
      layout.bottomFirst = alphaOnly && !flag;
      return true;
    case 4:
      layout.stride = RowBytes(width, 4, 4);
      return true;
    case 8:
    case 16:
    case 24:
      layout.stride = RowBytes(width, bits == 8 ? 8 : 24, 4);
      // The flag acts the other way round than for 1 bit: here the rows are reversed when it is
      // set. Without alphaOnly neither case reverses them.
      layout.bottomFirst = alphaOnly && flag;
      return true;
    case 32:
    case 34:
      layout.stride = int64_t(width) * 4;
      return true;
    default:
      return false;
  }
}

// Converts the pixel at column x of a source row into `out`.
void ConvertPixel(int bits, std::span<const RgbQuad> table, const uint8_t* row, int x, RGBA& out, bool alphaOnly,
                  float alpha, uint8_t alphaByte) {
  // Indexed pixels take only their colour from the table; the alpha is the same byte for the whole
  // picture.
  auto fromEntry = [&](int index) {
    const RgbQuad e = Entry(table, index);
    out = RGBA{e.red, e.green, e.blue, alphaByte};
  };
  switch (bits) {
    case 1:
      if (alphaOnly) {
        // Only the alpha is assigned, so the colours already in the destination survive. A set bit
        // means visible, a clear one fully transparent.
        out.alpha = Bit(row, x) ? alphaByte : 0;
      } else {
        fromEntry(Bit(row, x) ? 1 : 0);
      }
      break;
    case 4:
      fromEntry(Nibble(row, x));
      break;
    case 8:
      if (alphaOnly) {
        // The gray value itself becomes the alpha, scaled by the factor: gray 200 at 0.5 gives
        // 100.
        out.alpha = uint8_t(row[x] * std::clamp(alpha, 0.0f, 1.0f));
      } else {
        fromEntry(row[x]);
      }
      break;
    case 16:
    case 24: {
      const uint8_t* p = row + 3 * x;
      if (alphaOnly) {
        out.alpha = Luminance(p);
      } else {
        out = RGBA{p[2], p[1], p[0], alphaByte};
      }
      break;
    }
    case 32: {
      const uint8_t* p = row + 4 * x;
      // This format brings its own alpha, which is scaled rather than replaced: 128 at 0.5 gives
      // 64.
      out = RGBA{p[0], p[1], p[2], uint8_t(p[3] * std::clamp(alpha, 0.0f, 1.0f))};
      break;
    }
    case 34: {
      const uint8_t* p = row + 4 * x;
      out = RGBA{p[1], p[2], p[3], alphaByte};
      break;
    }
    default:
      break;
  }
}

// The source index for output index i of n outputs over m sources: the
// nearest by rounding; the first for a single output.
int NearestIndex(int i, int n, int m) {
  // Computes i x (m - 1) / (n - 1) in integers, adding half the divisor to round. First and last
  // outputs meet first and last sources: 5 outputs over 3 sources read 0, 1, 1, 2, 2. With n equal
  // to m each index maps to itself, which PixelsToRGBA relies on. The early return also keeps the
  // divisor from being zero.
  if (n <= 1) return 0;
  return int((int64_t(i) * (m - 1) * 2 + (n - 1)) / (int64_t(2) * (n - 1)));
}

}  // namespace

PixelBlock ConvertRGB(int width, int height, int bits, std::span<const RgbQuad> colorTable,
                      std::span<const uint8_t> source, bool deviceRows) {
  if (ImagePixelCount(width, height) == 0) return nullptr;
  int64_t stride = 0;
  switch (bits) {
    case 1:
      stride = RowBytes(width, 1, deviceRows ? 2 : 4);
      break;
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
    case 34:
      // Here 16-bit pixels are true two-byte words, unlike in LayoutOf, which gives them three
      // bytes.
      stride = RowBytes(width, bits, 4);
      break;
    default:
      return nullptr;
  }
  if (int64_t(source.size()) < stride * height) return nullptr;
  const int64_t outStride = RowBytes(width, 24, 4);
  PixelBlock out = NewPixelBlock(size_t(outStride * height));
  if (!out) return nullptr;
  // The pixel loop never reaches the padding at the row ends, so it is zeroed here together with
  // the rest.
  std::memset(out.get(), 0, size_t(outStride * height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = source.data() + stride * y;
    uint8_t* to = out.get() + outStride * y;
    for (int x = 0; x < width; ++x, to += 3) {
      RgbQuad e;
      switch (bits) {
        case 1:
          e = Entry(colorTable, Bit(row, x) ? 1 : 0);
          break;
        case 4:
          e = Entry(colorTable, Nibble(row, x));
          break;
        case 8:
          e = Entry(colorTable, row[x]);
          break;
        case 16: {
          // The low byte comes first in memory.
          const unsigned word = row[2 * x] | row[2 * x + 1] << 8;
          // The shifts move each field to the top of its byte and leave the low bits zero, so
          // white (0xFFFF) becomes 248, 252, 248 rather than 255.
          e.blue = uint8_t((word & 0x1F) << 3);
          e.green = uint8_t(((word & 0x7E0) >> 5) << 2);
          e.red = uint8_t(((word & 0xF800) >> 11) << 3);
          break;
        }
        case 24:
          e = RgbQuad{row[3 * x], row[3 * x + 1], row[3 * x + 2], 0};
          break;
        case 32:
          // The quad is filled blue first, so the red-first source bytes are taken in reverse;
          // their alpha is dropped.
          e = RgbQuad{row[4 * x + 2], row[4 * x + 1], row[4 * x], 0};
          break;
        default:  // 34: one ignored byte, then red, green, blue
          e = RgbQuad{row[4 * x + 3], row[4 * x + 2], row[4 * x + 1], 0};
          break;
      }
      to[0] = e.blue;
      to[1] = e.green;
      to[2] = e.red;
    }
  }
  return out;
}

bool StretchedPixelsToRGBA(int width, int height, int bits, std::span<const RgbQuad> colorTable,
                           std::span<const uint8_t> source, int sourceWidth, int sourceHeight,
                           std::span<RGBA> destination, bool alphaOnly, float alpha, bool flag) {
  const int64_t count = ImagePixelCount(width, height);
  if (count == 0 || ImagePixelCount(sourceWidth, sourceHeight) == 0 || int64_t(destination.size()) < count) {
    return false;
  }
  SourceLayout layout;
  if (!LayoutOf(sourceWidth, bits, alphaOnly, flag, layout)) return false;
  // With all source rows present and NearestIndex staying within 0 to sourceHeight - 1, the row
  // pointers below stay inside the source, reversed or not.
  if (int64_t(source.size()) < layout.stride * sourceHeight) return false;
  const uint8_t alphaByte = AlphaByte(alpha);
  for (int y = 0; y < height; ++y) {
    int sy = NearestIndex(y, height, sourceHeight);
    // Reversal comes after scaling: with 4 source rows, index 0 reads stored row 3.
    if (layout.bottomFirst) sy = sourceHeight - 1 - sy;
    const uint8_t* row = source.data() + layout.stride * sy;
    RGBA* out = destination.data() + int64_t(y) * width;
    for (int x = 0; x < width; ++x) {
      ConvertPixel(bits, colorTable, row, NearestIndex(x, width, sourceWidth), out[x], alphaOnly, alpha, alphaByte);
    }
  }
  return true;
}

bool PixelsToRGBA(int width, int height, int bits, std::span<const RgbQuad> colorTable, std::span<const uint8_t> source,
                  std::span<RGBA> destination, bool alphaOnly, float alpha, bool flag) {
  return StretchedPixelsToRGBA(width, height, bits, colorTable, source, width, height, destination, alphaOnly, alpha,
                               flag);
}

void ColorToleranceAlpha(std::span<RGBA> pixels, uint32_t color, int low, int high) {
  const uint32_t key = color & kColorMarkerMask;
  const int r = key & 0xFF, g = key >> 8 & 0xFF, b = key >> 16 & 0xFF;
  for (RGBA& p : pixels) {
    // An exact match is cleared whatever low and high are, so the key works with the tolerance
    // switched off.
    if (p.red == r && p.green == g && p.blue == b) {
      p.alpha = 0;
      continue;
    }
    if (low <= 0) continue;
    // The mean is an integer division. Channel differences of 20, 25 and 15 give d = 20; with low
    // 10 and high 40 the alpha becomes 127.
    const int d = (std::abs(p.green - g) + std::abs(p.blue - b) + std::abs(p.red - r)) / 3;
    if (d < low) {
      p.alpha = 0;
    } else if (d < high) {
      // Replaces the old alpha instead of scaling it. Pixels at or beyond high keep theirs, and
      // with high not above low there is no partial band. The divisor exceeds d, which is at least
      // low, so it is positive.
      p.alpha = uint8_t(float(d) / float(high) * 255);
    }
  }
}

void BlockToRGBA(std::span<RGBA> destination, int destinationWidth, int destinationHeight, int destinationX,
                 int destinationY, std::span<const uint8_t> source, int sourceWidth, int sourceHeight, int sourceX,
                 int sourceY, int width, int height, bool alphaFromLuminance) {
  // Rows here are counted in memory order on both sides, with no flip from top to bottom, unlike
  // in CopyBlockBetween2ImageStruct. The colour pass leaves alpha alone and the luminance pass
  // leaves the colours alone, so two calls can build one picture from a colour and a mask source.
  if (int64_t(destination.size()) < ImagePixelCount(destinationWidth, destinationHeight)) return;
  const int64_t stride = RowBytes(sourceWidth, 24, 4);
  if (int64_t(source.size()) < stride * sourceHeight) return;
  for (int row = 0; row < height; ++row) {
    const int sy = sourceY + row, dy = destinationY + row;
    if (sy < 0 || sy >= sourceHeight || dy < 0 || dy >= destinationHeight) continue;
    for (int column = 0; column < width; ++column) {
      const int sx = sourceX + column, dx = destinationX + column;
      if (sx < 0 || sx >= sourceWidth || dx < 0 || dx >= destinationWidth) continue;
      const uint8_t* p = source.data() + stride * sy + 3 * sx;
      RGBA& out = destination[size_t(int64_t(dy) * destinationWidth + dx)];
      if (alphaFromLuminance) {
        out.alpha = Luminance(p);
      } else {
        out.red = p[2], out.green = p[1], out.blue = p[0];
      }
    }
  }
}

namespace {

// An image that takes the alpha drawing path or has a mask.
bool IsAlphaImage(ImageStruct* image) {
  // The cast gives null for other image types, which then count as alpha images only through their
  // mask bits. The image itself must not be null.
  auto* dib = dynamic_cast<DibImageStruct*>(image);
  return image->maskBits || (dib && dib->TakesAlphaPath());
}

// The 24-bit native pixels of an image, made on demand.
uint8_t* Native24(ImageStruct* image) {
  DibImageStruct* dib = dynamic_cast<DibImageStruct*>(image);
  if (!dib) return nullptr;
  // The conversion acts on the image itself, so asking for pixels can change its format. The bit
  // count is read again below, and a picture that is still not 24-bit is refused instead of being
  // read with the wrong stride.
  if (dib->info && dib->info->header.bitCount != 24) dib->ConvertToRGB24();
  uint8_t* pixels = dib->NativeBuffer();
  return pixels && dib->info && dib->info->header.bitCount == 24 ? pixels : nullptr;
}

// Visits the pixels of a block that lie inside both pictures, as memory
// indices (bottom-up rows) of the source and destination rows and columns.
template <typename Visit>
void ForEachOverlap(int sw, int sh, int sx, int sy, int dw, int dh, int dx, int dy, int width, int height,
                    Visit visit) {
  // Each coordinate pair is tested on its own, so negative starts and oversized blocks are simply
  // clipped. Rows count from the top but are stored bottom-up: in a picture 10 high, row 0 is
  // memory row 9.
  for (int row = 0; row < height; ++row) {
    const int fromY = sy + row, toY = dy + row;
    if (fromY < 0 || fromY >= sh || toY < 0 || toY >= dh) continue;
    for (int column = 0; column < width; ++column) {
      const int fromX = sx + column, toX = dx + column;
      if (fromX < 0 || fromX >= sw || toX < 0 || toX >= dw) continue;
      visit(sh - 1 - fromY, fromX, dh - 1 - toY, toX);
    }
  }
}

uint8_t Mix(float a, int over, int under) { return uint8_t(a * over + (1 - a) * under); }

// The pixels a block copy reads or writes: the RGBA pixels of an image
// drawn through its alpha, else its 24-bit native pixels.
struct BlockPixels {
  // After a successful GetBlockPixels exactly one of the two pointers is set, and the copy
  // branches on which. They are borrowed from the image and not freed here.
  RGBA* rgba = nullptr;
  uint8_t* native = nullptr;
  int width = 0;
  int height = 0;
  // Counts bytes of the 24-bit rows; the RGBA pixels are indexed by width instead.
  int64_t stride = 0;
};

bool GetBlockPixels(ImageStruct* image, BlockPixels& out) {
  out.width = image->Width();
  out.height = image->Height();
  out.stride = RowBytes(out.width, 24, 4);
  if (IsAlphaImage(image)) {
    out.rgba = image->RGBABuffer();
    return out.rgba != nullptr;
  }
  out.native = Native24(image);
  return out.native != nullptr;
}

}  // namespace

bool CopyBlockBetween2ImageStruct(ImageStruct* source, int sourceX, int sourceY, ImageStruct* destination,
                                  int destinationX, int destinationY, int width, int height) {
  if (!source || !destination) return false;
  BlockPixels from, to;
  // Both pictures must deliver their pixels before the first one is copied.
  if (!GetBlockPixels(source, from) || !GetBlockPixels(destination, to)) return false;
  const int sw = from.width, sh = from.height, dw = to.width, dh = to.height;
  const int64_t sourceStride = from.stride, destinationStride = to.stride;
  RGBA* sourceRgba = from.rgba;
  uint8_t* sourceNative = from.native;
  RGBA* destinationRgba = to.rgba;
  uint8_t* destinationNative = to.native;
  const uint32_t key = source->TransparentColor() & kColorMarkerMask;
  const uint8_t keyRed = key & 0xFF, keyGreen = key >> 8 & 0xFF, keyBlue = key >> 16 & 0xFF;
  ForEachOverlap(sw, sh, sourceX, sourceY, dw, dh, destinationX, destinationY, width, height,
                 [&](int fromRow, int fromX, int toRow, int toX) {
                   if (sourceNative) {
                     const uint8_t* p = sourceNative + sourceStride * fromRow + 3 * fromX;
                     if (destinationRgba) {
                       // 24-bit pixels have no alpha, so they arrive fully opaque.
                       destinationRgba[int64_t(toRow) * dw + toX] = RGBA{p[2], p[1], p[0], 255};
                     } else {
                       std::memcpy(destinationNative + destinationStride * toRow + 3 * toX, p, 3);
                     }
                     return;
                   }
                   const RGBA p = sourceRgba[int64_t(fromRow) * sw + fromX];
                   if (destinationNative) {
                     uint8_t* to = destinationNative + destinationStride * toRow + 3 * toX;
                     // A 24-bit destination gets no mixing: a pixel with any alpha above 0 is
                     // copied at full strength, and a fully transparent one is written as the
                     // source's key colour.
                     if (p.alpha != 0) {
                       to[0] = p.blue, to[1] = p.green, to[2] = p.red;
                     } else {
                       to[0] = keyBlue, to[1] = keyGreen, to[2] = keyRed;
                     }
                     return;
                   }
                   RGBA& to = destinationRgba[int64_t(toRow) * dw + toX];
                   if (p.alpha == 255) {
                     to = p;
                   } else if (p.alpha != 0 || key) {
                     const float a = p.alpha / 255.0f;
                     const RGBA under = key ? RGBA{keyRed, keyGreen, keyBlue, 0} : to;
                     to.red = Mix(a, p.red, under.red);
                     to.green = Mix(a, p.green, under.green);
                     to.blue = Mix(a, p.blue, under.blue);
                   }
                 });
  return true;
}

int CountSetBits(uint32_t word) { return std::popcount(word); }

int CountLowZeroBits(uint32_t word) { return std::countr_zero(word); }
