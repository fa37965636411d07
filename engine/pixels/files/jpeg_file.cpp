/*
 * Turns JPEG data into pictures, at a reduced scale when a small size is requested, and writes
 * pictures back as JPEG files. Loading reads the file into memory, picks a denominator from the
 * size in the JPEG header and decodes; the picture keeps the undivided size beside its own. The
 * thumbnail loader tries the EXIF thumbnail of a landscape file first and falls back to the file
 * itself. Saving encodes and closes the file, then reopens it by path to patch the resolution, so
 * that order must stand.
 */
#include "engine/pixels/files/jpeg_file.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/files.h"
#include "engine/pixels/files/image_file_bytes.h"
#include "engine/pixels/files/jpeg_codec.h"

namespace {

// JFIF files carry "JFIF" at offset 6 and the horizontal and vertical
// densities as big-endian words at offsets 14 and 16.
constexpr long kJfifOffset = 6;
constexpr size_t kJfifBytes = 20;
// Equals 8, because the block starts at file offset 6: the horizontal density takes block bytes 8
// and 9, the vertical one 10 and 11.
constexpr size_t kDensityAt = 14 - kJfifOffset;

bool ReadFileBytes(const char* path, std::vector<uint8_t>& bytes) {
  FILE* file = OpenFile(path, "rb", false);
  if (!file) return false;
  const bool read = ReadImageFileBytes(file, bytes);
  std::fclose(file);
  return read;
}

DibHeader HeaderOf(int width, int height, int bits) {
  DibHeader header;
  header.width = width;
  header.height = height;
  header.bitCount = uint16_t(bits);
  return header;
}

// The header is parsed once ahead of the decoding because the denominator depends on the full
// size. When decoding then fails, fullWidth and fullHeight are already set but header is
// untouched.
PixelBlock DecodeBlock(std::span<const uint8_t> block, DibHeader& header, int requestedSize, float scale,
                       int& fullWidth, int& fullHeight) {
  JpegInfo full;
  if (!ReadJpegInfo(block, full)) return nullptr;
  fullWidth = full.width;
  fullHeight = full.height;
  JpegPixels decoded;
  if (!DecodeJpeg(block, JpegScaleDenominator(full.width, full.height, requestedSize, scale), full, decoded))
    return nullptr;
  header = HeaderOf(decoded.width, decoded.height, decoded.channels * 8);
  return std::move(decoded.pixels);
}

bool WriteJpeg(const char* path, ImageStruct* image, const uint8_t* pixels, int channels, int quality) {
  FILE* file = OpenFile(path, "wb", false);
  if (!file) return false;
  const bool encoded = EncodeJpeg(file, pixels, image->Width(), image->Height(), channels, quality);
  // Closing flushes buffered bytes, so a failed write may show only here. It also has to come
  // before WriteJPG_DPI, which opens the same path again.
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !closed) return false;
  WriteJPG_DPI(path, image->dotsPerInch);
  return true;
}

// The thumbnail of an EXIF block is decoded at a smaller scale: a thumbnail
// may be shown somewhat larger than its pixels.
constexpr float kThumbnailScale = 1.5f;

// A new picture of decoded JPEG pixels with the given full size and a
// resolution of 72; null without pixels.
ImageStruct* JpegPicture(PixelBlock pixels, const DibHeader& header, int fullWidth, int fullHeight) {
  if (!pixels) return nullptr;
  ImageStruct* image = CreateEmptyImage();
  image->width = header.width;
  image->height = header.height;
  auto info = std::make_unique<DibInfo>();
  info->header = header;
  // Decoded rows have 24 bits in blue, green, red order or 32 bits in red, green, blue, alpha
  // order, hence the two setters.
  if (header.bitCount == 32) {
    image->SetRGBAImage(std::move(info), std::move(pixels));
  } else {
    image->SetImage(std::move(info), std::move(pixels));
  }
  image->fullWidth = fullWidth;
  image->fullHeight = fullHeight;
  image->dotsPerInch = 72;
  return image;
}

}  // namespace

bool GetJPGFileInfo(const char* path, DibHeader* header) {
  std::vector<uint8_t> bytes;
  JpegInfo info;
  if (!header || !ReadFileBytes(path, bytes) || !ReadJpegInfo(bytes, info)) return false;
  *header = HeaderOf(info.width, info.height, info.channels * 8);
  return true;
}

// Picks the largest denominator whose reduced smaller side, times scale, still reaches
// requestedSize. For 4000 x 3000 at scale 1, a request of 300 gives 8 (3000 / 8 = 375), while 400
// gives 4 (750). A request of zero or less means full size.
int JpegScaleDenominator(int width, int height, int requestedSize, float scale) {
  if (requestedSize <= 0) return 1;
  const int smaller = width < height ? width : height;
  if (float(smaller / 8) * scale >= float(requestedSize)) return 8;
  if (float(requestedSize) <= scale * float(smaller / 4)) return 4;
  if (float(requestedSize) <= scale * float(smaller / 2)) return 2;
  return 1;
}

PixelBlock DecodeJPGFile(const char* path, DibHeader& header, int requestedSize, float scale, int& fullWidth,
                         int& fullHeight) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) return nullptr;
  return DecodeBlock(bytes, header, requestedSize, scale, fullWidth, fullHeight);
}

PixelBlock IJL_DecodeJPGBuffer(std::span<const uint8_t> block, DibHeader& header, int requestedSize, float scale) {
  int fullWidth = 0, fullHeight = 0;
  return DecodeBlock(block, header, requestedSize, scale, fullWidth, fullHeight);
}

ImageStruct* LoadJPGImage(const char* path, const char* /*password*/, int requestedSize, float scale) {
  DibHeader header;
  int fullWidth = 0, fullHeight = 0;
  PixelBlock pixels = DecodeJPGFile(path, header, requestedSize, scale, fullWidth, fullHeight);
  return JpegPicture(std::move(pixels), header, fullWidth, fullHeight);
}

ImageStruct* LoadJPGThumbImage(const char* path, int requestedSize, int& width, int& height, ExifBlock& exif) {
  DibHeader fileHeader;
  if (!GetJPGFileInfo(path, &fileHeader)) return nullptr;
  width = fileHeader.width;
  height = fileHeader.height;
  DibHeader header;
  PixelBlock pixels;
  // Only a picture wider than it is high tries the EXIF thumbnail; for others exif keeps what the
  // caller passed in. A missing or undecodable thumbnail leaves pixels null, which leads to the
  // full file below.
  if (height < width) {
    exif = ReadExifBlockFromFile(path);
    const std::span<const uint8_t> thumbnail = ExifThumbnailBytes(exif.get());
    if (!thumbnail.empty()) pixels = IJL_DecodeJPGBuffer(thumbnail, header, requestedSize, kThumbnailScale);
  }
  int fullWidth = 0, fullHeight = 0;
  if (!pixels) pixels = DecodeJPGFile(path, header, requestedSize, 1.0f, fullWidth, fullHeight);
  // Passes the file's own size, so a picture made from the thumbnail still reports the dimensions
  // of the whole photo.
  return JpegPicture(std::move(pixels), header, width, height);
}

bool SaveJPEGFile(const char* path, ImageStruct* image, int quality) {
  if (!image) return false;
  const uint8_t* pixels = image->NativeBuffer();
  const DibInfo* info = image->BitmapInfo();
  // The encoder is told 3 channels and reads three bytes per pixel, so other bit depths must stop
  // here.
  if (!pixels || !info || info->header.bitCount != 24) return false;
  return WriteJpeg(path, image, pixels, 3, quality);
}

bool SaveRGBAJPEGFile(const char* path, ImageStruct* image, int quality) {
  if (!image) return false;
  const auto* pixels = reinterpret_cast<const uint8_t*>(image->RGBABuffer());
  if (!pixels) return false;
  return WriteJpeg(path, image, pixels, 4, quality);
}

void WriteJPG_DPI(const char* path, int dpi) {
  FILE* file = OpenFile(path, "rb+", false);
  if (!file) return;
  std::array<uint8_t, kJfifBytes> block{};
  // A file too short for the whole block, or without the tag, stays as it is.
  if (std::fseek(file, kJfifOffset, SEEK_SET) == 0 && std::fread(block.data(), 1, block.size(), file) == block.size() &&
      std::memcmp(block.data(), "JFIF", 4) == 0) {
    for (size_t field = 0; field < 2; ++field) {
      // High byte first: 300 dpi is stored as 1 and 44, the same in both fields.
      block[kDensityAt + 2 * field] = uint8_t(dpi / 256);
      block[kDensityAt + 2 * field + 1] = uint8_t(dpi % 256);
    }
    // The seek returns to the block's start, and C also requires it between reading and writing
    // one stream.
    if (std::fseek(file, kJfifOffset, SEEK_SET) == 0) std::fwrite(block.data(), 1, block.size(), file);
  }
  std::fclose(file);
}
