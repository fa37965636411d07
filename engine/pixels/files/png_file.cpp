#include "engine/pixels/files/png_file.h"

// clang-format off
#include <png.h>
// clang-format on

#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/byte_reader.h"
#include "engine/pixels/row_bytes.h"
#include "engine/pixels/files/image_file_bytes.h"

namespace {

constexpr size_t kSignatureBytes = 8;
// Deflate writes at least one bit for every 258 bytes it restores: no
// stream unpacks to more than this many bytes a byte.
constexpr uint64_t kMaxInflatedBytesPerByte = 1032;
// Ancillary chunks (text, profiles) are not read past this size.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(8) << 20;

// libpng reports errors through the error function, which must not return:
// it jumps back into the one confined function that made the call. Those
// functions hold no object with a destructor, so nothing is skipped.
extern "C" void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
extern "C" void PngWarning(png_structp, png_const_charp) {}

extern "C" void PngReadBytes(png_structp png, png_bytep out, size_t length) {
  auto* in = static_cast<ByteReader*>(png_get_io_ptr(png));
  const std::span<const uint8_t> bytes = in->Bytes(length);
  if (bytes.size() != length) png_error(png, "the file ends early");
  std::memcpy(out, bytes.data(), length);
}

extern "C" void PngWriteBytes(png_structp png, png_bytep data, size_t length) {
  if (std::fwrite(data, 1, length, static_cast<FILE*>(png_get_io_ptr(png))) != length)
    png_error(png, "the file cannot be written");
}

extern "C" void PngFlush(png_structp png) { std::fflush(static_cast<FILE*>(png_get_io_ptr(png))); }

// The picture layout chosen for a file: bits per pixel and palette entries.
struct PngLayout {
  png_uint_32 width;
  png_uint_32 height;
  int bitDepth;
  int colorType;
  int bits;
  int paletteEntries;
  bool transparency;  // a tRNS chunk: the pixels become RGBA
};

// Bits per pixel and palette entries of the result, by colour type and bit
// depth; false for combinations the reader does not take.
bool ChooseLayout(PngLayout& layout) {
  const int depth = layout.bitDepth;
  switch (layout.colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      if (depth == 16 && layout.colorType == PNG_COLOR_TYPE_GRAY) {
        layout.bits = 8;
        layout.paletteEntries = 256;
        return true;
      }
      if (depth != 1 && depth != 2 && depth != 4 && depth != 8) return false;
      layout.bits = depth == 2 ? 8 : depth;  // 2-bit samples unpacked to bytes
      layout.paletteEntries = 1 << depth;
      return true;
    case PNG_COLOR_TYPE_RGB:
      layout.bits = 24;
      layout.paletteEntries = 0;
      return depth == 8 || depth == 16;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
      layout.bits = 32;
      layout.paletteEntries = 0;
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// The bytes of the file's IDAT chunks, walking its chunks after the
// signature.
uint64_t ImageDataBytes(std::span<const uint8_t> file) {
  ByteReader in(file);
  in.Skip(kSignatureBytes);
  uint64_t total = 0;
  while (!in.Failed() && in.Remaining() >= 12) {
    const std::span<const uint8_t> head = in.Bytes(8);
    const uint32_t length = uint32_t(head[0]) << 24 | uint32_t(head[1]) << 16 | uint32_t(head[2]) << 8 | head[3];
    if (std::memcmp(head.data() + 4, "IDAT", 4) == 0) total += length;
    if (!in.Skip(size_t(length) + 4)) break;
  }
  return total;
}

// Whether the file's compressed data can hold the picture's samples:
// a file of a few bytes that asks for a huge picture is refused before
// its pixels are reserved.
bool DataCanDescribe(std::span<const uint8_t> file, const PngLayout& layout) {
  const int channels = layout.colorType == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                       : layout.colorType == PNG_COLOR_TYPE_RGB      ? 3
                       : layout.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
  const uint64_t sampleBits = uint64_t(layout.width) * layout.height * uint64_t(channels * layout.bitDepth);
  return sampleBits / 8 <= (ImageDataBytes(file) + 1) * kMaxInflatedBytesPerByte;
}

// ---- Confined library calls: each sets its own return point.

bool ReadHeaderConfined(png_structp png, png_infop info, PngLayout* layout) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_sig_bytes(png, int(kSignatureBytes));
  png_read_info(png, info);
  int interlace = 0;
  png_get_IHDR(png, info, &layout->width, &layout->height, &layout->bitDepth, &layout->colorType, &interlace, nullptr,
               nullptr);
  if (!ChooseLayout(*layout)) return false;
  const bool gray = layout->colorType == PNG_COLOR_TYPE_GRAY || layout->colorType == PNG_COLOR_TYPE_GRAY_ALPHA;
  layout->transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (layout->transparency) {
    // Palette entries or the one transparent colour give alpha; every
    // sample is expanded to 8 bits of red, green and blue.
    layout->bits = 32;
    layout->paletteEntries = 0;
    png_set_expand(png);
    if (gray) png_set_gray_to_rgb(png);
  } else {
    if (layout->bitDepth == 2) png_set_packing(png);
    if (layout->colorType == PNG_COLOR_TYPE_RGB) png_set_bgr(png);
    if (layout->colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  }
  if (layout->bitDepth == 16) png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool ReadRowsConfined(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  return true;
}

// The chunks after the pixels; a file that ends without them keeps its
// picture.
void ReadEndConfined(png_structp png) {
  if (setjmp(png_jmpbuf(png))) return;
  png_read_end(png, nullptr);
}

struct PngWriteSettings {
  int width;
  int height;
  int bitDepth;
  int colorType;
  bool interlace;
  bool blueFirst;
  const png_color* palette;
  int paletteEntries;
};

bool WriteConfined(png_structp png, png_infop info, FILE* file, const PngWriteSettings* settings, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, file, PngWriteBytes, PngFlush);
  png_set_IHDR(png, info, png_uint_32(settings->width), png_uint_32(settings->height), settings->bitDepth,
               settings->colorType, settings->interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (settings->paletteEntries > 0) png_set_PLTE(png, info, settings->palette, settings->paletteEntries);
  png_write_info(png, info);
  if (settings->blueFirst) png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

// Row pointers of a bottom-up buffer, top row first.
std::vector<png_bytep> TopDownRows(uint8_t* pixels, int height, size_t rowBytes) {
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[size_t(y)] = pixels + size_t(height - 1 - y) * rowBytes;
  return rows;
}

// The palette of the result: a gray ramp for gray files, the file's PLTE
// (at most `entries`) for palette files.
std::vector<RgbQuad> PaletteOf(png_structp png, png_infop info, const PngLayout& layout) {
  std::vector<RgbQuad> colors;
  if (layout.colorType == PNG_COLOR_TYPE_GRAY) {
    const float step = 255.0f / float(layout.paletteEntries - 1);
    for (int i = 0; i < layout.paletteEntries; ++i) {
      const auto level = uint8_t(float(i) * step);
      colors.push_back({level, level, level, 0});
    }
  } else if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &palette, &count) == PNG_INFO_PLTE) {
      for (int i = 0; i < count && i < layout.paletteEntries; ++i)
        colors.push_back({palette[i].blue, palette[i].green, palette[i].red, 0});
    }
  }
  return colors;
}

// The file's background colour (bKGD) as a colour key, each sample scaled
// from the file's bit depth to 8 bits (palette files give 8-bit colours);
// 0 without one.
uint32_t BackgroundKey(png_structp png, png_infop info, const PngLayout& layout) {
  png_color_16p background = nullptr;
  if (png_get_bKGD(png, info, &background) != PNG_INFO_bKGD || !background) return 0;
  const uint32_t top = layout.colorType == PNG_COLOR_TYPE_PALETTE ? 255 : (1u << layout.bitDepth) - 1;
  auto scale = [top](png_uint_16 sample) { return uint8_t(std::min<uint32_t>(sample, top) * 255 / top); };
  return FileColorKey(scale(background->red), scale(background->green), scale(background->blue));
}

// One read structure with its information, destroyed on every path.
class PngReader {
 public:
  PngReader() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (png_) {
      png_set_user_limits(png_, kMaxImageSide, kMaxImageSide);
      png_set_chunk_malloc_max(png_, kMaxChunkBytes);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
      // Fuzzed inputs reach the pixels without valid check sums.
      png_set_crc_action(png_, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    }
  }
  ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

class PngWriter {
 public:
  PngWriter() {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngWriter() { png_destroy_write_struct(&png_, info_ ? &info_ : nullptr); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

}  // namespace

ImageStruct* ReadPNGImage(FILE* file) {
  std::vector<uint8_t> bytes;
  if (!ReadImageFileBytes(file, bytes)) return nullptr;
  if (bytes.size() < kSignatureBytes || png_sig_cmp(bytes.data(), 0, kSignatureBytes) != 0) return nullptr;
  PngReader reader;
  if (!reader.png_ || !reader.info_) return nullptr;
  ByteReader in(bytes);
  in.Skip(kSignatureBytes);
  png_set_read_fn(reader.png_, &in, PngReadBytes);

  PngLayout layout{};
  if (!ReadHeaderConfined(reader.png_, reader.info_, &layout)) return nullptr;
  const int width = int(layout.width), height = int(layout.height);
  if (ImagePixelCount(width, height) == 0 || !DataCanDescribe(bytes, layout)) return nullptr;
  const size_t rowBytes = size_t(RowBytes(width, layout.bits, 4));
  if (png_get_rowbytes(reader.png_, reader.info_) > rowBytes) return nullptr;
  PixelBlock pixels = NewPixelBlock(rowBytes * size_t(height));
  if (!pixels) return nullptr;
  std::memset(pixels.get(), 0, rowBytes * size_t(height));
  std::vector<png_bytep> rows = TopDownRows(pixels.get(), height, rowBytes);
  if (!ReadRowsConfined(reader.png_, rows.data())) return nullptr;
  ReadEndConfined(reader.png_);

  auto info = std::make_unique<DibInfo>();
  info->header.width = width;
  info->header.height = height;
  info->header.bitCount = uint16_t(layout.bits);
  if (layout.bits != 32) info->colors = PaletteOf(reader.png_, reader.info_, layout);
  info->header.colorsUsed = uint32_t(layout.paletteEntries);
  info->header.colorsImportant = uint32_t(layout.paletteEntries);
  // A table shorter than the pixels may index is filled with black.
  if (info->colors.size() < size_t(layout.paletteEntries)) info->colors.resize(size_t(layout.paletteEntries));
  // The background colour keys only pictures without alpha of their own.
  const uint32_t key = layout.bits == 32 ? 0 : BackgroundKey(reader.png_, reader.info_, layout);

  ImageStruct* image = CreateEmptyImage();
  image->width = width;
  image->height = height;
  if (layout.bits == 32) {
    image->SetRGBAImage(std::move(info), std::move(pixels));
  } else {
    image->SetImage(std::move(info), std::move(pixels));
  }
  if (key) image->SetTransparentColor(key, 0, 0, true);
  return image;
}

bool WritePNGImage(FILE* file, ImageStruct* image, bool interlace, uint16_t kind) {
  if (!file || !image) return false;
  int width = 0, height = 0, bits = 0, colorCount = 0;
  const RgbQuad* table = nullptr;
  image->GetFormat(width, height, bits, table, colorCount);
  if (ImagePixelCount(width, height) == 0) return false;
  const int writtenBits = kind == 16 ? 24 : kind;
  if (writtenBits != 1 && writtenBits != 4 && writtenBits != 8 && writtenBits != 24 && writtenBits != 32) return false;

  // Other native pixels are written as 24 bits from a converted copy;
  // palette pixels only with the bit count they have.
  ImageStruct* source = image;
  if (writtenBits == 24 && (bits != 24 || !image->BitmapInfo())) {
    source = image->Clone();
    source->ConvertToRGB24();
  } else if (writtenBits <= 8 && (bits != writtenBits || !image->BitmapInfo())) {
    return false;
  }
  const uint8_t* pixels =
      writtenBits == 32 ? reinterpret_cast<const uint8_t*>(source->RGBABuffer()) : source->NativeBuffer();
  std::vector<png_color> palette;
  if (writtenBits <= 8 && source->BitmapInfo()) {
    const DibInfo& info = *source->BitmapInfo();
    const int entries = std::min<int>(info.ColorCount(), 1 << writtenBits);
    for (int i = 0; i < entries; ++i)
      palette.push_back({info.colors[i].red, info.colors[i].green, info.colors[i].blue});
  }

  bool written = false;
  if (pixels && (writtenBits > 8 || !palette.empty())) {
    PngWriter writer;
    if (writer.png_ && writer.info_) {
      const size_t rowBytes = size_t(RowBytes(width, writtenBits, 4));
      std::vector<png_bytep> rows = TopDownRows(const_cast<uint8_t*>(pixels), height, rowBytes);
      const PngWriteSettings settings{width,
                                      height,
                                      writtenBits <= 8 ? writtenBits : 8,
                                      writtenBits == 32   ? PNG_COLOR_TYPE_RGB_ALPHA
                                      : writtenBits == 24 ? PNG_COLOR_TYPE_RGB
                                                          : PNG_COLOR_TYPE_PALETTE,
                                      interlace,
                                      writtenBits == 24,
                                      palette.data(),
                                      int(palette.size())};
      written = WriteConfined(writer.png_, writer.info_, file, &settings, rows.data());
    }
  }
  if (source != image) DeleteImageStruct(source);
  return written;
}
