// The constructors of pictures: raw pixels, a colour, a 1-bit pattern, a
// bitmap, a re-encoding for files, and a picture shared by name.
#include "engine/platform/image/image_create.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "engine/pixels/row_bytes.h"
#include "engine/os/surface.h"
#include "engine/pixels/pixel_buffer.h"
#include "engine/pixels/pixel_conversion.h"
#include "engine/script/objects/data_pool.h"
#include "engine/script/types/kernel_types.h"

namespace {

// Set whenever RGBA pixels with meaningful alpha are installed.
constexpr uint32_t kAlphaInstalled = kImageAlphaAltered | kImageUseAlpha;

// Only the size is set; the caller still has to install a header, pixels or both. The cast relies
// on CreateEmptyImage making a DibImageStruct.
DibImageStruct* NewDibImage(int width, int height) {
  auto* image = static_cast<DibImageStruct*>(CreateEmptyImage());
  image->width = width;
  image->height = height;
  return image;
}

// Rows are padded to 4 bytes: 5 x 3 pixels take 16 bytes a row (15 rounded up), 48 in all. The
// factors are widened before the product so that it is not computed in int.
size_t Native24Bytes(int width, int height) { return size_t(RowBytes(width, 24, 4)) * size_t(height); }

// A header of width x height and `bits` bits; its image size is the pixel
// bytes for 24 and 32 bits, 0 otherwise.
std::unique_ptr<DibInfo> HeaderOf(int width, int height, int bits, int colorCount = 0) {
  std::unique_ptr<DibInfo> info = DibInfo::Make(width, height, bits, colorCount);
  if (bits == 24) info->header.imageSize = uint32_t(Native24Bytes(width, height));
  if (bits == 32) info->header.imageSize = uint32_t(size_t(width) * size_t(height) * 4);
  return info;
}

// The alpha is dropped; the fourth byte of a quad is reserved and stays 0.
RgbQuad QuadOf(RGBA colour) { return RgbQuad{colour.blue, colour.green, colour.red, 0}; }

// ---- Pattern pictures -------------------------------------------------------

// The mask of a pattern whose background is clear: a 1 bit (foreground)
// is opaque; rows top-down and padded to 2 bytes, as masks in device form
// are kept, so the pattern's bottom row goes last.
void AttachPatternMask(DibImageStruct& image, std::span<const uint8_t> pattern, int width, int height) {
  // Pattern rows are unpadded while mask rows are padded: a width of 8 gives 1 byte in and 2 out,
  // a width of 24 gives 3 and 4. The block is cleared first because the row copies leave the
  // padding byte untouched.
  const size_t rowIn = size_t(width) / 8;
  const size_t rowOut = size_t(RowBytes(width, 1, 2));
  PixelBlock mask = NewPixelBlock(rowOut * size_t(height));
  if (!mask) return;
  std::memset(mask.get(), 0, rowOut * size_t(height));
  for (int row = 0; row < height; ++row)
    std::memcpy(mask.get() + size_t(height - 1 - row) * rowOut, pattern.data() + size_t(row) * rowIn, rowIn);
  image.maskInfo = DibInfo::Make(width, height, 1, 2);
  image.maskInfo->header.colorsUsed = 2;
  image.maskInfo->header.colorsImportant = 2;
  image.maskInfo->colors[1] = RgbQuad{255, 255, 255, 0};
  image.maskBits = std::move(mask);
  image.control.a |= kImageMaskDeviceForm;
}

// An opaque foreground over an opaque or clear background: 24-bit native
// pixels through a two-colour table (entry 0 the foreground, 1 the
// background or, when clear, white) from the inverted pattern.
ImageStruct* NativePatternImage(std::span<const uint8_t> pattern, int width, int height, RGBA foreground,
                                RGBA background) {
  const size_t rowIn = size_t(width) / 8;
  const size_t rowPadded = size_t(RowBytes(width, 1, 2));
  // A set pattern bit means the foreground, which is entry 0 of the table, so the bits are
  // flipped: 0xF0 becomes 0x0F, and its first four pixels pick entry 0. A padding byte stays 0 and
  // lies beyond the width.
  std::vector<uint8_t> inverted(rowPadded * size_t(height), 0);
  for (int row = 0; row < height; ++row) {
    const uint8_t* in = pattern.data() + size_t(row) * rowIn;
    uint8_t* out = inverted.data() + size_t(row) * rowPadded;
    for (size_t k = 0; k < rowIn; ++k) out[k] = uint8_t(~in[k]);
  }
  const bool clearBackground = background.alpha == 0;
  const std::array<RgbQuad, 2> table = {QuadOf(foreground),
                                        clearBackground ? RgbQuad{255, 255, 255, 0} : QuadOf(background)};
  PixelBlock bits = ConvertRGB(width, height, 1, table, inverted, true);
  if (!bits) return nullptr;
  std::unique_ptr<DibImageStruct> image(NewDibImage(width, height));
  image->info = HeaderOf(width, height, 24);
  image->info->header.colorsUsed = 2;
  image->info->header.colorsImportant = 2;
  image->nativePixels = std::move(bits);
  // The mask is made from the pattern as given, not from the inverted copy, since a 1 bit of the
  // mask is opaque.
  if (clearBackground) AttachPatternMask(*image, pattern, width, height);
  return image.release();
}

// Any other colours: RGBA pixels, a 1 bit the foreground, a 0 bit the
// background; their alpha counts.
ImageStruct* RGBAPatternImage(std::span<const uint8_t> pattern, int width, int height, RGBA foreground,
                              RGBA background) {
  PixelBlock pixels = NewPixelBlock(size_t(width) * size_t(height) * 4);
  if (!pixels) return nullptr;
  RGBA* out = reinterpret_cast<RGBA*>(pixels.get());
  const size_t rowIn = size_t(width) / 8;
  for (int row = 0; row < height; ++row) {
    const uint8_t* in = pattern.data() + size_t(row) * rowIn;
    // The leftmost pixel of a byte is its highest bit: column 10 tests 0x20 of byte 1.
    for (int column = 0; column < width; ++column)
      *out++ = (in[column / 8] & (0x80 >> (column % 8))) ? foreground : background;
  }
  ImageStruct* image = NewDibImage(width, height);
  image->rgbaPixels = std::move(pixels);
  image->control.a |= kAlphaInstalled;
  return image;
}

// ---- Indexed re-encoding ----------------------------------------------------

// The 16 colours of the standard 4-bit palette.
constexpr std::array<RgbQuad, 16> kStandard16 = {{
    {0, 0, 0, 0},
    {0, 0, 128, 0},
    {0, 128, 0, 0},
    {0, 128, 128, 0},
    {128, 0, 0, 0},
    {128, 0, 128, 0},
    {128, 128, 0, 0},
    {192, 192, 192, 0},
    {128, 128, 128, 0},
    {0, 0, 255, 0},
    {0, 255, 0, 0},
    {0, 255, 255, 0},
    {255, 0, 0, 0},
    {255, 0, 255, 0},
    {255, 255, 0, 0},
    {255, 255, 255, 0},
}};

// The 8-bit palette: a cube of 6 levels a channel (index 36 r + 6 g + b),
// then 40 greys between its levels.
constexpr int kCubeLevels = 6;
// Five steps of 51 reach exactly 255, so the cube holds pure black and pure white.
constexpr int kCubeStep = 51;
constexpr int kCubeEntries = kCubeLevels * kCubeLevels * kCubeLevels;
constexpr int kGreyEntries = 256 - kCubeEntries;

std::vector<RgbQuad> Palette256() {
  std::vector<RgbQuad> table;
  table.reserve(256);
  // Red is the outermost loop and blue the innermost; NearestEntry computes its index from this
  // order, so the two must change together.
  for (int r = 0; r < kCubeLevels; ++r)
    for (int g = 0; g < kCubeLevels; ++g)
      for (int b = 0; b < kCubeLevels; ++b)
        table.push_back(RgbQuad{uint8_t(b * kCubeStep), uint8_t(g * kCubeStep), uint8_t(r * kCubeStep), 0});
  // The greys divide 0 to 255 into 41 parts and leave out both ends, which the cube already has:
  // the first is 255 / 41 = 6, the last 40 * 255 / 41 = 248.
  for (int k = 1; k <= kGreyEntries; ++k) {
    const auto level = uint8_t(k * 255 / (kGreyEntries + 1));
    table.push_back(RgbQuad{level, level, level, 0});
  }
  return table;
}

// Bit counts other than 1 and 4 get the 256-entry table; the switch in CreateImage lets only 1, 4
// and 8 come this far.
std::vector<RgbQuad> PaletteFor(int bits) {
  if (bits == 1) return {RgbQuad{0, 0, 0, 0}, RgbQuad{255, 255, 255, 0}};
  if (bits == 4) return std::vector<RgbQuad>(kStandard16.begin(), kStandard16.end());
  return Palette256();
}

// The squared distance, with the three channels weighted alike. It is enough for comparing, and
// its maximum of 3 * 255 * 255 = 195075 fits an int.
int Distance(const RgbQuad& entry, const uint8_t* bgr) {
  const int db = int(entry.blue) - bgr[0];
  const int dg = int(entry.green) - bgr[1];
  const int dr = int(entry.red) - bgr[2];
  return db * db + dg * dg + dr * dr;
}

// The entry nearest to the pixel (blue, green, red).
int NearestEntry(const std::vector<RgbQuad>& table, const uint8_t* bgr) {
  // Among the tables of PaletteFor only the 8-bit one has 256 entries, so the size identifies it,
  // and its regular layout lets the entry be computed instead of searched for.
  if (table.size() == 256) {
    // The nearest cube colour, or the nearest grey when that is closer.
    const auto level = [](uint8_t v) { return (v + kCubeStep / 2) / kCubeStep; };
    // Each channel is rounded to the nearest of the six levels; 255 gives (255 + 25) / 51 = 5.
    // Blue 200, green 100, red 30 give levels 4, 2 and 1, hence entry 1 * 36 + 2 * 6 + 4 = 52.
    const int cube = level(bgr[2]) * 36 + level(bgr[1]) * 6 + level(bgr[0]);
    const int mean = (bgr[0] + bgr[1] + bgr[2]) / 3;
    // The mean is rounded to one of the 41 parts: 128 gives (128 * 41 + 127) / 255 = 21, hence
    // entry 216 + 21 - 1 = 236, a grey of 130. The clamp keeps means near 0 or 255 within the 40
    // greys.
    const int grey = kCubeEntries + std::clamp((mean * (kGreyEntries + 1) + 127) / 255, 1, kGreyEntries) - 1;
    // On a tie the cube colour is taken.
    return Distance(table[size_t(grey)], bgr) < Distance(table[size_t(cube)], bgr) ? grey : cube;
  }
  // The short tables are searched in full; among equally near entries the first one stays.
  int best = 0;
  for (size_t k = 1; k < table.size(); ++k)
    if (Distance(table[k], bgr) < Distance(table[size_t(best)], bgr)) best = int(k);
  return best;
}

// 24-bit native pixels as indices of `bits` bits into the table, rows
// padded to 4, in the same row order.
PixelBlock IndexPixels(const uint8_t* native, int width, int height, int bits, const std::vector<RgbQuad>& table) {
  const size_t rowIn = size_t(RowBytes(width, 24, 4));
  const size_t rowOut = size_t(RowBytes(width, bits, 4));
  PixelBlock out = NewPixelBlock(rowOut * size_t(height));
  if (!out) return nullptr;
  // The indices are ORed in below, several to a byte for 1 and 4 bits, so the bytes must start at
  // 0. This also clears the row padding.
  std::memset(out.get(), 0, rowOut * size_t(height));
  const int perByte = 8 / bits;
  for (int row = 0; row < height; ++row) {
    const uint8_t* in = native + size_t(row) * rowIn;
    uint8_t* dst = out.get() + size_t(row) * rowOut;
    for (int column = 0; column < width; ++column) {
      const int index = NearestEntry(table, in + size_t(column) * 3);
      // The first pixel of a byte takes its highest bits. With 4 bits, column 0 shifts by 4 and
      // column 1 by 0; with 1 bit, column 0 shifts by 7; with 8 bits the shift is 0 throughout.
      const int shift = 8 - bits * (column % perByte + 1);
      dst[column / perByte] |= uint8_t(index << shift);
    }
  }
  return out;
}

// A copy of the picture with 24-bit native pixels.
ImagePtr Native24Copy(ImageStruct* source) {
  // The conversion runs on a clone, so the source keeps its own pixels. The result is null unless
  // native pixels and a 24-bit header are both there, which lets the callers use them without
  // checking again.
  ImagePtr copy(source->Clone());
  if (!copy) return nullptr;
  copy->ConvertToRGB24();
  if (!copy->nativePixels || !copy->BitmapInfo() || copy->BitmapInfo()->header.bitCount != 24) return nullptr;
  return copy;
}

ImageStruct* Reencode32(ImageStruct* source) {
  ImagePtr copy(source->Clone());
  if (!copy || !copy->RGBABuffer()) return nullptr;
  const int width = copy->Width();
  const int height = copy->Height();
  RGBA* pixels = copy->Rgba();
  // Red and blue change places within the copy's own RGBA block, giving the blue-first byte order
  // of a 32-bit bitmap. The copy's RGBA pixels are therefore no longer in the order their type
  // names.
  for (size_t k = 0, n = size_t(width) * size_t(height); k < n; ++k) std::swap(pixels[k].red, pixels[k].blue);
  // The 24-bit native pixels no longer fit the header.
  copy->nativePixels.reset();
  auto* dib = static_cast<DibImageStruct*>(copy.get());
  // The compression has to be read before the next statement replaces the header that holds it.
  const uint32_t compression = dib->info ? dib->info->header.compression : 0;
  dib->info = HeaderOf(width, height, 32);
  dib->info->header.compression = compression;
  return copy.release();
}

ImageStruct* Reencode24(ImageStruct* source) {
  ImagePtr copy = Native24Copy(source);
  if (!copy) return nullptr;
  DibHeader& header = copy->BitmapInfo()->header;
  header.imageSize = uint32_t(Native24Bytes(copy->Width(), copy->Height()));
  // 24-bit pixels have no colour table, so counts carried over from the source, such as the 2 of a
  // pattern picture, are cleared.
  header.colorsUsed = 0;
  header.colorsImportant = 0;
  return copy.release();
}

ImageStruct* ReencodeIndexed(int bits, ImageStruct* source) {
  ImagePtr copy = Native24Copy(source);
  if (!copy) return nullptr;
  const int width = copy->Width();
  const int height = copy->Height();
  const std::vector<RgbQuad> table = PaletteFor(bits);
  PixelBlock indices = IndexPixels(copy->nativePixels.get(), width, height, bits, table);
  if (!indices) return nullptr;
  std::unique_ptr<DibInfo> info = DibInfo::Make(width, height, bits, int(table.size()));
  info->colors = table;
  // The header was made without HeaderOf, which leaves the image size of indexed pixels at 0, so
  // the size is filled in here: 10 x 2 pixels of 4 bits take 8 bytes a row, 16 in all.
  info->header.imageSize = uint32_t(size_t(RowBytes(width, bits, 4)) * size_t(height));
  DibImageStruct* image = NewDibImage(width, height);
  image->SetImage(std::move(info), std::move(indices));
  return image;
}

}  // namespace

// Both blocks are taken over, and freed when the size is refused. Given `bits` are kept as they
// are; they are derived from `rgba`, which must hold width * height * 4 bytes, only when missing
// and `makeNative` is set. The 24-bit header is installed even if there are no native pixels.
ImageStruct* CreateImage(PixelBlock rgba, PixelBlock bits, int width, int height, bool makeNative) {
  if (ImagePixelCount(width, height) == 0) return nullptr;
  if (!bits && rgba && makeNative) {
    const std::span<const uint8_t> source(rgba.get(), size_t(width) * size_t(height) * 4);
    bits = ConvertRGB(width, height, 32, {}, source, false);
  }
  DibImageStruct* image = NewDibImage(width, height);
  image->info = HeaderOf(width, height, 24);
  image->nativePixels = std::move(bits);
  if (rgba) {
    image->rgbaPixels = std::move(rgba);
    image->control.a |= kAlphaInstalled;
  }
  return image;
}

// What `pixels` must hold depends on `alpha`: with it, width * height RGBA values; without it,
// rows of blue, green, red padded to 4 bytes. Null pixels ask for a block filled from `colour`.
// `makeNative` matters only with `alpha`, as the other form is native already.
ImageStruct* CreateImage(PixelBlock pixels, int width, int height, bool alpha, RGBA colour, bool makeNative) {
  const int64_t count = ImagePixelCount(width, height);
  if (count == 0) return nullptr;
  std::unique_ptr<DibImageStruct> image(NewDibImage(width, height));
  if (alpha) {
    if (!pixels) {
      pixels = NewPixelBlock(size_t(count) * 4);
      if (!pixels) return nullptr;
      std::fill_n(reinterpret_cast<RGBA*>(pixels.get()), count, colour);
    }
    if (makeNative) {
      int rowBytes = 0;
      // The conversion has to come before `pixels` is moved into the picture, which leaves the
      // variable empty.
      image->nativePixels =
          ConvertToNativePixels({reinterpret_cast<const RGBA*>(pixels.get()), size_t(count)}, rowBytes, width, height);
      image->info = HeaderOf(width, height, 24);
    }
    image->rgbaPixels = std::move(pixels);
    image->control.a |= kAlphaInstalled;
    return image.release();
  }
  image->info = HeaderOf(width, height, 24);
  if (!pixels) {
    const size_t rowBytes = size_t(RowBytes(width, 24, 4));
    pixels = NewPixelBlock(rowBytes * size_t(height));
    if (!pixels) return nullptr;
    // Unfilled pixels start black rather than with whatever the memory held.
    std::memset(pixels.get(), 0, rowBytes * size_t(height));
    // A colour of alpha 0 leaves the picture black. Any other alpha fills in the full colour,
    // since 24-bit pixels cannot hold a partial one.
    if (colour.alpha != 0) {
      for (int row = 0; row < height; ++row) {
        uint8_t* out = pixels.get() + size_t(row) * rowBytes;
        for (int column = 0; column < width; ++column, out += 3) {
          out[0] = colour.blue;
          out[1] = colour.green;
          out[2] = colour.red;
        }
      }
    }
  }
  image->nativePixels = std::move(pixels);
  return image.release();
}

ImageStruct* CreateImage(std::span<const uint8_t> pattern, int width, int height, RGBA foreground, RGBA background) {
  // Pattern rows have no padding, so the width must fill whole bytes. Empty sizes are turned away
  // here, before the next check divides by the height.
  if (width <= 0 || width % 8 != 0 || ImagePixelCount(width, height) == 0) return nullptr;
  // Compares whole bytes available per row with those needed: a 24 x 10 pattern needs 30 bytes,
  // and with 29 the quotient 2 is below 3.
  if (pattern.size() / size_t(height) < size_t(width) / 8) return nullptr;
  // Only alphas of 0 and 255 can be expressed by 24-bit pixels with a 1-bit mask. A foreground
  // alpha of 128, or a clear foreground, goes to the RGBA form.
  if (foreground.alpha == 255 && (background.alpha == 0 || background.alpha == 255))
    return NativePatternImage(pattern, width, height, foreground, background);
  return RGBAPatternImage(pattern, width, height, foreground, background);
}

ImageStruct* CreateImage(const os::Surface* bitmap) {
  if (!bitmap) return nullptr;
  const int width = bitmap->Width();
  const int height = bitmap->Height();
  if (ImagePixelCount(width, height) == 0) return nullptr;
  // The rows come as a vector, while the picture owns its pixels as a PixelBlock, hence the copy.
  const std::vector<uint8_t> rows = bitmap->ToDib24();
  PixelBlock bits = NewPixelBlock(rows.size());
  if (!bits) return nullptr;
  std::memcpy(bits.get(), rows.data(), rows.size());
  DibImageStruct* image = NewDibImage(width, height);
  image->SetImage(HeaderOf(width, height, 24), std::move(bits));
  return image;
}

// The result may be `source` itself, when its header already has the bit count and compression
// asked for. Otherwise it is a new picture, and `source` is neither deleted nor taken over. A
// caller must compare the two pointers before deleting both.
ImageStruct* CreateImage(uint16_t compression, int bits, ImageStruct* source) {
  if (!source) return nullptr;
  // NativeBuffer is called for its effect on the picture, not for its result: the header is looked
  // up again right after.
  if (!source->BitmapInfo()) source->NativeBuffer();
  if (const DibInfo* info = source->BitmapInfo();
      info && info->header.bitCount == bits && info->header.compression == compression)
    return source;
  switch (bits) {
    case 32:
      return Reencode32(source);
    case 24:
      return Reencode24(source);
    case 1:
    case 4:
    case 8:
      // Run-length encoding of indices is left to the file writers.
      return compression == 0 ? ReencodeIndexed(bits, source) : nullptr;
    default:
      return nullptr;
  }
}

DataShared* CreateSharedImage(DataPool& pool, const char* name, PixelBlock pixels, int width, int height, bool alpha,
                              RGBA colour) {
  ObjType* type = KernelType(kKernelImageStruct);
  if (!type) return nullptr;
  ImagePtr image(CreateImage(std::move(pixels), width, height, alpha, colour, true));
  if (!image) return nullptr;
  // The picture stays owned here until the pool has returned an entry, so a failed registration
  // deletes it. After success it must be released, or the entry would be left with a deleted
  // picture.
  DataShared* shared = pool.RegisterData(name, image.get(), type, nullptr);
  if (shared) image.release();
  return shared;
}
