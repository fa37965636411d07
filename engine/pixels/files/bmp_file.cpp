#include "engine/pixels/files/bmp_file.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/byte_reader.h"
#include "engine/core/files.h"
#include "engine/pixels/files/bmp_bitfields.h"
#include "engine/pixels/files/image_file_bytes.h"
#include "engine/pixels/row_bytes.h"

// The colour-table entries of a file: 2, 16 or 256 for 1, 4 and 8 bits, or
// the header's count of colours used; -1 past 256 entries.
int FileTableEntries(const DibHeader& header) {
  int64_t entries = header.bitCount == 1 ? 2 : header.bitCount == 4 ? 16 : header.bitCount == 8 ? 256 : 0;
  if (header.colorsUsed != 0 && header.bitCount != 24) entries = header.colorsUsed;
  return entries <= 256 ? int(entries) : -1;
}

// The fields of the 40-byte header after its size.
void ReadInfoFields(ByteReader& in, DibHeader& header) {
  header.width = in.I32();
  header.height = in.I32();
  header.planes = in.U16();
  header.bitCount = in.U16();
  header.compression = in.U32();
  header.imageSize = in.U32();
  header.xPelsPerMeter = in.I32();
  header.yPelsPerMeter = in.I32();
  header.colorsUsed = in.U32();
  header.colorsImportant = in.U32();
}

void WriteInfoHeader(ByteWriter& out, const DibHeader& header) {
  out.U32(header.size);
  out.I32(header.width);
  out.I32(header.height);
  out.U16(header.planes);
  out.U16(header.bitCount);
  out.U32(header.compression);
  out.U32(header.imageSize);
  out.I32(header.xPelsPerMeter);
  out.I32(header.yPelsPerMeter);
  out.U32(header.colorsUsed);
  out.U32(header.colorsImportant);
}

namespace {

constexpr uint16_t kBmpType = 0x4D42;  // "BM"
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kCoreHeaderBytes = 12;  // OS/2 and Windows 2
constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kV4HeaderBytes = 108;
constexpr uint32_t kV5HeaderBytes = 124;
constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitfields = 3;
constexpr uint32_t kSrgbColorSpace = 0x73524742;  // "sRGB"
// A run covers at most 255 pixels for two bytes of data; line ends and
// moves leave more blank, but no encoder leaves this much a byte. A larger
// picture is refused before its pixels are reserved.
constexpr int64_t kMaxRlePixelsPerDataByte = 16384;

// What the headers of a file say: the fields of the 40-byte header (the
// other headers mapped onto it), the channel masks of 16- and 32-bit
// pixels and the size of a colour-table entry.
struct BmpForm {
  DibHeader header;
  BmpMasks masks;
  size_t tableEntryBytes = 4;
};

BmpMasks ReadMasks(ByteReader& in, bool withAlpha) {
  BmpMasks masks;
  masks.red = in.U32();
  masks.green = in.U32();
  masks.blue = in.U32();
  if (withAlpha) masks.alpha = in.U32();
  return masks;
}

// The masks that apply to 16- and 32-bit pixels: those of a BITFIELDS
// file, else the implied ones; a version 4 or 5 header may add alpha to
// plain 32-bit pixels. False for masks that cannot be read.
bool ChooseMasks(BmpForm& form, const BmpMasks& fileMasks) {
  const int bits = form.header.bitCount;
  if (bits != 16 && bits != 32) return form.header.compression != kBitfields;
  if (form.header.compression == kBitfields) {
    form.masks = fileMasks;
    return ValidBmpMasks(form.masks, bits);
  }
  form.masks = DefaultBmpMasks(bits);
  if (bits == 32) {
    form.masks.alpha = fileMasks.alpha;
    if (!ValidBmpMasks(form.masks, bits)) form.masks.alpha = 0;
  }
  return true;
}

// Reads the header of any size the reader takes (12, 40, 108, 124 bytes)
// and the BITFIELDS masks that follow a 40-byte one. False for another
// size, a cut header or masks that cannot be read.
bool ReadHeaders(ByteReader& in, BmpForm& form) {
  DibHeader& header = form.header;
  const uint32_t size = in.U32();
  BmpMasks fileMasks;
  if (size == kCoreHeaderBytes) {
    header.width = in.U16();
    header.height = in.U16();
    header.planes = in.U16();
    header.bitCount = in.U16();
    form.tableEntryBytes = 3;
  } else if (size == kInfoHeaderBytes) {
    ReadInfoFields(in, header);
    if (header.compression == kBitfields) fileMasks = ReadMasks(in, false);
  } else if (size == kV4HeaderBytes || size == kV5HeaderBytes) {
    ReadInfoFields(in, header);
    fileMasks = ReadMasks(in, true);
    // Colour space, end points, gamma and (version 5) profile fields.
    in.Skip(size - kInfoHeaderBytes - 16);
  } else {
    return false;
  }
  header.size = kInfoHeaderBytes;
  return !in.Failed() && ChooseMasks(form, fileMasks);
}

bool ReadColorTable(ByteReader& in, const BmpForm& form, std::vector<RgbQuad>& colors) {
  const int entries = FileTableEntries(form.header);
  if (entries < 0) return false;
  colors.resize(size_t(entries));
  for (RgbQuad& color : colors) {
    color.blue = in.U8();
    color.green = in.U8();
    color.red = in.U8();
    color.reserved = form.tableEntryBytes == 4 ? in.U8() : 0;
  }
  return !in.Failed();
}

// The rest of a version 4 header after its 40 bytes: the masks of the
// written 32-bit pixels (blue, green, red, alpha bytes), the sRGB colour
// space, no end points and no gamma.
void WriteV4Fields(ByteWriter& out) {
  out.U32(0x00FF0000);
  out.U32(0x0000FF00);
  out.U32(0x000000FF);
  out.U32(0xFF000000);
  out.U32(kSrgbColorSpace);
  for (int i = 0; i < 12; ++i) out.U32(0);
}

// The output of a run-length decoder: 8- or 4-bit pixels addressed by row
// and column, rows of rowBytes in a bottom-up buffer. Writes past the end
// of a row go on into the next one; nothing is written past the buffer.
class RlePixels {
 public:
  RlePixels(std::span<uint8_t> buffer, size_t rowBytes, int bits) : buffer_(buffer), rowBytes_(rowBytes), bits_(bits) {}

  bool Full() const { return Offset(0) >= buffer_.size(); }
  void Put(uint8_t value) {
    const size_t at = Offset(column_);
    if (at < buffer_.size()) {
      if (bits_ == 8) {
        buffer_[at] = value;
      } else if (column_ % 2 == 0) {
        buffer_[at] = uint8_t((buffer_[at] & 0x0F) | (value << 4));
      } else {
        buffer_[at] = uint8_t((buffer_[at] & 0xF0) | (value & 0x0F));
      }
    }
    ++column_;
  }
  void EndLine() {
    ++row_;
    column_ = 0;
  }
  void Move(uint8_t right, uint8_t down) {
    column_ += right;
    row_ += down;
  }

 private:
  size_t Offset(uint64_t column) const {
    const uint64_t byte = bits_ == 8 ? column : column / 2;
    return size_t(std::min<uint64_t>(row_ * rowBytes_ + byte, buffer_.size()));
  }

  std::span<uint8_t> buffer_;
  size_t rowBytes_;
  int bits_;
  uint64_t row_ = 0;
  uint64_t column_ = 0;
};

// RLE8 and RLE4: pairs of a count and a value, or an escape (0) followed by
// end of line (0), end of picture (1), a move (2, right, down) or a literal
// run; literal runs are padded to 16 bits in the file.
void DecodeRunLengths(ByteReader& in, RlePixels& out, int bits) {
  while (!out.Full()) {
    const uint8_t count = in.U8();
    const uint8_t value = in.U8();
    if (in.Failed()) return;
    if (count > 0) {
      for (int i = 0; i < count; ++i) out.Put(bits == 8 ? value : uint8_t(i % 2 == 0 ? value >> 4 : value & 0x0F));
      continue;
    }
    if (value == 0) {
      out.EndLine();
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      const uint8_t right = in.U8();
      const uint8_t down = in.U8();
      if (in.Failed()) return;
      out.Move(right, down);
    } else {
      const size_t literalBytes = bits == 8 ? value : (value + 1u) / 2;
      const std::span<const uint8_t> literal = in.Bytes(literalBytes);
      if (in.Failed()) return;
      for (int i = 0; i < value; ++i)
        out.Put(bits == 8 ? literal[i] : uint8_t(i % 2 == 0 ? literal[i / 2] >> 4 : literal[i / 2] & 0x0F));
      if (literalBytes % 2) in.Skip(1);
    }
  }
}

void ReverseRows(std::span<uint8_t> pixels, size_t rowBytes, int height) {
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + ptrdiff_t(size_t(top) * rowBytes),
                     pixels.begin() + ptrdiff_t(size_t(top + 1) * rowBytes),
                     pixels.begin() + ptrdiff_t(size_t(bottom) * rowBytes));
}

// RGBA pixels as blue, green, red, alpha bytes, or back.
void SwapRedAndBlue(std::span<uint8_t> pixels) {
  for (size_t at = 0; at + 3 < pixels.size(); at += 4) std::swap(pixels[at], pixels[at + 2]);
}

bool WriteAll(FILE* file, std::span<const uint8_t> bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

bool ReadBmpFile(FILE* file, std::unique_ptr<DibInfo>& info, PixelBlock& pixels, bool reverseRows) {
  std::vector<uint8_t> bytes;
  if (!ReadImageFileBytes(file, bytes)) return false;
  ByteReader in(bytes);
  const uint16_t type = in.U16();
  in.Skip(8);  // file size, two reserved words
  const uint32_t pixelOffset = in.U32();
  if (in.Failed() || type != kBmpType) return false;
  info.reset();
  pixels.reset();

  auto read = std::make_unique<DibInfo>();
  BmpForm form;
  if (!ReadHeaders(in, form) || !ReadColorTable(in, form, read->colors)) return false;
  DibHeader& header = read->header;
  header = form.header;

  const int bits = header.bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  // A negative height marks rows stored top-down.
  const bool topDown = header.height < 0;
  const int64_t height64 = topDown ? -int64_t(header.height) : header.height;
  if (height64 > kMaxImageSide || ImagePixelCount(header.width, int(height64)) == 0) return false;
  const int width = header.width;
  const int height = int(height64);

  // The pixels follow the table, or start at the file's pixel offset when
  // that lies further on (a gap, or a table shorter than written).
  size_t start = in.Position();
  if (pixelOffset > start && pixelOffset < bytes.size()) start = pixelOffset;
  in.Seek(start);

  const uint32_t compression = header.compression;
  const bool runLengths = compression == kRle8 || compression == kRle4;
  if (runLengths && (topDown || bits != (compression == kRle8 ? 8 : 4))) return false;
  if (compression != kRgb && compression != kBitfields && !runLengths) return false;
  const size_t rowBytes = size_t(RowBytes(width, bits, 4));
  const size_t total = rowBytes * size_t(height);
  // Every uncompressed row must be in the file, whatever the header's image
  // size says, and compressed data must be able to describe the picture, so
  // a small file cannot ask for a large one.
  if (!runLengths && in.Remaining() < total) return false;
  if (runLengths && ImagePixelCount(width, height) > (int64_t(in.Remaining()) + 1) * kMaxRlePixelsPerDataByte)
    return false;
  PixelBlock block = NewPixelBlock(total);
  if (!block) return false;
  const std::span<uint8_t> out(block.get(), total);
  std::fill(out.begin(), out.end(), uint8_t(0));
  if (runLengths) {
    RlePixels target(out, rowBytes, bits);
    DecodeRunLengths(in, target, bits);
  } else {
    const std::span<const uint8_t> data = in.Bytes(total);
    std::copy(data.begin(), data.end(), out.begin());
    if (topDown != (reverseRows && bits == 1)) ReverseRows(out, rowBytes, height);
  }
  header.height = height;
  header.compression = kRgb;
  header.imageSize = uint32_t(total);

  if (bits == 16 || bits == 32) {
    // Masked pixels become blue, green, red bytes, or RGBA pixels when they
    // carry alpha.
    const bool withAlpha = form.masks.alpha != 0;
    const int outBits = withAlpha ? 32 : 24;
    const size_t outRowBytes = size_t(RowBytes(width, outBits, 4));
    PixelBlock unpacked = NewPixelBlock(outRowBytes * size_t(height));
    if (!unpacked) return false;
    const std::span<uint8_t> target(unpacked.get(), outRowBytes * size_t(height));
    std::fill(target.begin(), target.end(), uint8_t(0));  // the padding of the rows
    UnpackMaskedRows(out, rowBytes, width, height, bits, form.masks, target, outRowBytes, withAlpha);
    block = std::move(unpacked);
    header = DibHeader{};
    header.width = width;
    header.height = height;
    header.bitCount = uint16_t(outBits);
    read->colors.clear();
  }
  info = std::move(read);
  pixels = std::move(block);
  return true;
}

ImageStruct* LoadBmpImage(FILE* file) {
  std::unique_ptr<DibInfo> info;
  PixelBlock pixels;
  if (!ReadBmpFile(file, info, pixels, false)) return nullptr;
  ImageStruct* image = CreateEmptyImage();
  image->width = info->header.width;
  image->height = info->header.height;
  if (info->header.bitCount == 32) {
    image->SetRGBAImage(std::move(info), std::move(pixels));
  } else {
    image->SetImage(std::move(info), std::move(pixels));
  }
  return image;
}

bool SaveToBmpFile(const char* path, ImageStruct* image, bool makeFolder) {
  if (!image || !image->BitmapInfo()) return false;
  // Copied first: taking the RGBA pixels may release the native side.
  DibInfo info = *image->BitmapInfo();
  const bool alpha = IfUseAlpha(image);
  const uint8_t* pixels = alpha ? reinterpret_cast<const uint8_t*>(image->RGBABuffer()) : image->NativeBuffer();
  if (!pixels) return false;
  DibHeader header = info.header;
  if (alpha) header.bitCount = 32;
  const int bits = header.bitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  if (ImagePixelCount(header.width, header.height) == 0) return false;
  const size_t imageSize = size_t(RowBytes(header.width, bits, 4)) * size_t(header.height);
  const size_t tableEntries = bits <= 8 ? size_t(1) << bits : 0;
  // 32-bit pixels go out as blue, green, red and alpha bytes under a
  // version 4 header whose masks say so.
  header.size = bits == 32 ? kV4HeaderBytes : kInfoHeaderBytes;
  header.compression = bits == 32 ? kBitfields : kRgb;
  header.imageSize = uint32_t(imageSize);

  ByteWriter out;
  const uint32_t pixelOffset = kFileHeaderBytes + header.size + uint32_t(4 * tableEntries);
  out.U16(kBmpType);
  out.U32(pixelOffset + uint32_t(imageSize));
  out.U16(0);
  out.U16(0);
  out.U32(pixelOffset);
  WriteInfoHeader(out, header);
  if (bits == 32) WriteV4Fields(out);
  for (size_t i = 0; i < tableEntries; ++i) {
    const RgbQuad color = i < info.colors.size() ? info.colors[i] : RgbQuad{};
    out.U8(color.blue);
    out.U8(color.green);
    out.U8(color.red);
    out.U8(color.reserved);
  }
  std::vector<uint8_t> swapped;
  if (bits == 32) {
    swapped.assign(pixels, pixels + imageSize);
    SwapRedAndBlue(swapped);
    pixels = swapped.data();
  }

  FILE* file = OpenFile(path, "wb+", makeFolder);
  if (!file) return false;
  const bool written = WriteAll(file, out.Data()) && WriteAll(file, {pixels, imageSize});
  return std::fclose(file) == 0 && written;
}
