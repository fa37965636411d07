/*
 * Packs pictures or raw pixels into clipboard bitmap blocks (header, colour table, rows) and reads
 * such blocks back. MakeBlock builds the blocks and puts a mark in the header; ParseBlock checks
 * an incoming block before its pixels are used. The mark decides what the fourth byte of a 32-bit
 * pixel means: alpha when the mark is there, otherwise a byte to drop. Parsed rows point into the
 * caller's block, so both readers copy or convert them before returning.
 */
#include "engine/pixels/files/clipboard_dib.h"

#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/byte_reader.h"
#include "engine/pixels/files/bmp_file.h"
#include "engine/pixels/pixel_conversion.h"
#include "engine/pixels/row_bytes.h"

namespace {

constexpr uint32_t kDibHeaderBytes = 40;

bool KnownBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// A block of the header (with the mark), table and rows; 32-bit rows are
// swapped from red, green, blue, alpha to blue, green, red, alpha.
std::vector<uint8_t> MakeBlock(int width, int height, int bits, std::span<const RgbQuad> table,
                               std::span<const uint8_t> rows) {
  DibHeader header;
  header.width = width;
  header.height = height;
  header.bitCount = uint16_t(bits);
  header.imageSize = uint32_t(rows.size());
  header.colorsUsed = uint32_t(table.size());
  // The count of important colours carries the mark, which ParseBlock compares to tell marked
  // blocks from foreign ones.
  header.colorsImportant = kEngineClipboardMark;
  ByteWriter out;
  WriteInfoHeader(out, header);
  // Written straight from memory, so RgbQuad must stay four bytes in the order the block stores
  // them.
  for (const RgbQuad& q : table) out.Bytes(std::span(reinterpret_cast<const uint8_t*>(&q), 4));
  const size_t start = out.Size();
  out.Bytes(rows);
  std::vector<uint8_t> block = out.Data();
  if (bits == 32) {
    for (size_t i = start; i + 3 < block.size(); i += 4) std::swap(block[i], block[i + 2]);
  }
  return block;
}

struct ParsedBlock {
  DibHeader header;
  std::vector<RgbQuad> table;
  std::span<const uint8_t> rows;  // exactly the rows the size needs
  bool marked;
};

// The parts of a block, checked: a known uncompressed format within the
// limits, and the header, table, every row and the claimed image size
// inside the block.
std::optional<ParsedBlock> ParseBlock(std::span<const uint8_t> block) {
  ByteReader in(block);
  ParsedBlock parsed{DibHeader{}, {}, {}, false};
  parsed.header.size = in.U32();
  ReadInfoFields(in, parsed.header);
  const DibHeader& h = parsed.header;
  // Seeking to h.size skips the further fields of a longer header, so the table is read from its
  // true start. Negative heights (rows stored top-down) are refused.
  if (in.Failed() || h.size < kDibHeaderBytes || h.compression != 0 || !KnownBitCount(h.bitCount) || h.height < 0 ||
      ImagePixelCount(h.width, h.height) == 0 || !in.Seek(h.size)) {
    return std::nullopt;
  }
  const int entries = FileTableEntries(h);
  if (entries < 0) return std::nullopt;
  for (int i = 0; i < entries; ++i) {
    const std::span<const uint8_t> q = in.Bytes(4);
    if (q.empty()) return std::nullopt;
    parsed.table.push_back(RgbQuad{q[0], q[1], q[2], q[3]});
  }
  // Worked out from the dimensions, not from the header's claim: 3 by 2 pixels at 24 bits need 12
  // * 2 = 24 bytes.
  const int64_t rowsSize = RowBytes(h.width, h.bitCount, 4) * int64_t(h.height);
  // A block that holds less than the image size its header claims is cut.
  if (!in.Contains(in.Position(), h.imageSize)) return std::nullopt;
  parsed.rows = in.Bytes(size_t(rowsSize));
  if (parsed.rows.empty()) return std::nullopt;
  parsed.marked = h.colorsImportant == kEngineClipboardMark;
  return parsed;
}

// 24-bit rows (padded to 4) of 16- or 32-bit rows; a 32-bit source's
// fourth byte is dropped.
PixelBlock Rows24(const ParsedBlock& parsed) {
  const DibHeader& h = parsed.header;
  if (h.bitCount == 16) return ConvertRGB(h.width, h.height, 16, {}, parsed.rows, false);
  const int64_t target = RowBytes(h.width, 24, 4), source = RowBytes(h.width, 32, 4);
  PixelBlock rows = NewPixelBlock(size_t(target * h.height));
  if (!rows) return nullptr;
  for (int y = 0; y < h.height; ++y) {
    uint8_t* out = rows.get() + target * y;
    const uint8_t* in = parsed.rows.data() + source * y;
    for (int x = 0; x < h.width; ++x) std::memcpy(out + 3 * x, in + 4 * x, 3);
    // Clears the row's padding: a width of 5 has 15 pixel bytes in a 16-byte row, leaving one zero
    // byte.
    std::memset(out + 3 * int64_t(h.width), 0, size_t(target - 3 * int64_t(h.width)));
  }
  return rows;
}

PixelBlock CopyOf(std::span<const uint8_t> bytes) {
  PixelBlock copy = NewPixelBlock(bytes.size());
  if (copy) std::memcpy(copy.get(), bytes.data(), bytes.size());
  return copy;
}

// Without the mark the fourth byte is not taken as alpha, so such pixels are handed on as 24 bits.
bool ForeignWide(const ParsedBlock& parsed) { return parsed.header.bitCount == 32 && !parsed.marked; }

}  // namespace

// The buffer must hold height rows padded to 4 bytes. 32-bit pixels are expected as red, green,
// blue, alpha, since MakeBlock swaps them. Refused input gives an empty block.
std::vector<uint8_t> DibBlockFromPixels(const uint8_t* pixels, int width, int height, int bits) {
  if (!pixels || !KnownBitCount(bits) || ImagePixelCount(width, height) == 0) return {};
  const size_t size = size_t(RowBytes(width, bits, 4) * height);
  return MakeBlock(width, height, bits, {}, std::span(pixels, size));
}

std::vector<uint8_t> DibBlockFromImage(ImageStruct* image) {
  if (!image) return {};
  image->TakeBackPooledPixels();
  const int width = image->Width(), height = image->Height();
  if (ImagePixelCount(width, height) == 0) return {};
  // The RGBA pixels go out when alpha is drawn and they exist; otherwise the native rows do, with
  // their own bit count and, up to 8 bits, their table.
  if (IfDrawAlpha(image) && image->RGBABuffer()) {
    return MakeBlock(width, height, 32, {},
                     std::span(reinterpret_cast<const uint8_t*>(image->RGBABuffer()), size_t(width) * height * 4));
  }
  const uint8_t* native = image->NativeBuffer();
  const DibInfo* info = image->BitmapInfo();
  const int bits = info ? info->header.bitCount : 24;
  if (!native || !KnownBitCount(bits) || (info && info->header.height < 0)) return {};
  std::span<const RgbQuad> table;
  if (bits <= 8 && info) table = std::span(info->colors.data(), size_t(info->ColorCount()));
  const size_t size = size_t(RowBytes(width, bits, 4) * height);
  return MakeBlock(width, height, bits, table, std::span(native, size));
}

ImageStruct* ImageFromDibBlock(std::span<const uint8_t> block) {
  const std::optional<ParsedBlock> parsed = ParseBlock(block);
  if (!parsed) return nullptr;
  const DibHeader& h = parsed->header;
  std::unique_ptr<DibInfo> info = DibInfo::Make(h.width, h.height, h.bitCount);
  ImageStruct* image = CreateEmptyImage();
  image->width = h.width;
  image->height = h.height;
  if (h.bitCount == 32 && parsed->marked) {
    PixelBlock rgba = CopyOf(parsed->rows);
    // The picture already exists here, so a failure must delete it before returning null.
    if (!rgba) return DeleteImageStruct(image), nullptr;
    // Undoes the swap of MakeBlock, on the copy because the block is read-only.
    for (size_t i = 0; i + 3 < parsed->rows.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    image->SetRGBAImage(std::move(info), std::move(rgba));
    image->control.a |= kImageAlphaAltered | kImageUseAlpha;
    return image;
  }
  PixelBlock rows;
  if (h.bitCount == 16 || h.bitCount == 32) {
    // The first header announced 16 or 32 bits; Rows24 returns 24-bit rows, so the header is made
    // anew to match.
    info = DibInfo::Make(h.width, h.height, 24);
    rows = Rows24(*parsed);
  } else {
    info->colors = parsed->table;
    info->header.colorsUsed = uint32_t(parsed->table.size());
    rows = CopyOf(parsed->rows);
  }
  if (!rows) return DeleteImageStruct(image), nullptr;
  image->SetImage(std::move(info), std::move(rows));
  return image;
}

// The outputs are written only once the rows are copied or converted, so on false the caller's
// values stay as they were. 16-bit pixels keep their format here, unlike in ImageFromDibBlock.
bool PixelsFromDibBlock(std::span<const uint8_t> block, PixelBlock& pixels, int& width, int& height, int& bits) {
  const std::optional<ParsedBlock> parsed = ParseBlock(block);
  if (!parsed) return false;
  PixelBlock rows = ForeignWide(*parsed) ? Rows24(*parsed) : CopyOf(parsed->rows);
  if (!rows) return false;
  width = parsed->header.width;
  height = parsed->header.height;
  bits = ForeignWide(*parsed) ? 24 : parsed->header.bitCount;
  pixels = std::move(rows);
  return true;
}
