// Small image files made in the tests: GIF files with a real LZW encoder
// (or codes given one by one, for damaged data), PNG files from chunks, BMP
// files from header fields, temporary files to hand to the readers, and
// pictures to write.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/byte_reader.h"
#include "engine/pixels/row_bytes.h"
#include "engine/pixels/files/gif_decoder.h"
#include "engine/pixels/image_struct.h"

namespace image_test {

// ---- GIF

// LZW codes as the GIF standard packs them: least significant bit first,
// in sub-blocks of at most 255 bytes ended by a zero-length block.
class GifCodeWriter {
 public:
  void Put(int code, int size) {
    for (int i = 0; i < size; ++i) {
      if (bit_ % 8 == 0) bytes_.push_back(0);
      if (code >> i & 1) bytes_.back() |= uint8_t(1 << (bit_ % 8));
      ++bit_;
    }
  }
  // The sub-blocks; `terminated` false leaves the zero-length block out.
  std::vector<uint8_t> Blocks(bool terminated = true) const {
    std::vector<uint8_t> out;
    for (size_t at = 0; at < bytes_.size(); at += 255) {
      const size_t n = std::min<size_t>(255, bytes_.size() - at);
      out.push_back(uint8_t(n));
      out.insert(out.end(), bytes_.begin() + long(at), bytes_.begin() + long(at + n));
    }
    if (terminated) out.push_back(0);
    return out;
  }

 private:
  std::vector<uint8_t> bytes_;
  int bit_ = 0;
};

// LZW-compresses indexes (a clear code first, the end code last).
inline std::vector<uint8_t> GifLzw(const std::vector<uint8_t>& indexes, int minimumCodeSize) {
  const int clear = 1 << minimumCodeSize, end = clear + 1;
  GifCodeWriter out;
  int size = minimumCodeSize + 1;
  int next = clear + 2;
  std::map<std::pair<int, int>, int> table;
  out.Put(clear, size);
  auto emit = [&](int code) {
    out.Put(code, size);
    if (next >= (1 << size) && size < 12) ++size;
  };
  int prefix = indexes.empty() ? -1 : indexes[0];
  for (size_t i = 1; i < indexes.size(); ++i) {
    const auto found = table.find({prefix, indexes[i]});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    emit(prefix);
    if (next >= 4095) {
      out.Put(clear, size);
      size = minimumCodeSize + 1;
      next = clear + 2;
      table.clear();
    } else {
      table[{prefix, indexes[i]}] = next++;
    }
    prefix = indexes[i];
  }
  if (prefix >= 0) emit(prefix);
  out.Put(end, size);
  return out.Blocks();
}

struct TestFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indexes;       // in the order stored (decoding order)
  std::vector<GifColor> localColors;  // 2, 4, ... 256 entries, or none
  int transparentIndex = -1;          // written in a Graphic Control Extension
  bool interlaced = false;
  int minimumCodeSize = 2;
  std::vector<uint8_t> data;  // the image data sub-blocks; empty: LZW of indexes
};

inline TestFrame Frame(int width, int height, std::vector<uint8_t> indexes = {}) {
  TestFrame frame;
  frame.width = width;
  frame.height = height;
  frame.indexes = std::move(indexes);
  return frame;
}

inline void PutColors(std::vector<uint8_t>& out, const std::vector<GifColor>& colors) {
  for (const GifColor& c : colors) out.insert(out.end(), {c.red, c.green, c.blue});
}

// The packed size field of a colour table of `count` entries (2 << field).
inline uint8_t TableSizeField(size_t count) {
  uint8_t field = 0;
  while ((size_t(2) << field) < count) ++field;
  return field;
}

// A GIF file with a global table (or none when empty), a background index
// and the frames; trailer false leaves the ';' out.
inline std::vector<uint8_t> MakeGif(const std::vector<GifColor>& global, int background,
                                    const std::vector<TestFrame>& frames, bool trailer = true,
                                    const char* version = "89a") {
  std::vector<uint8_t> out = {'G', 'I', 'F'};
  out.insert(out.end(), version, version + 3);
  const uint8_t packed = global.empty() ? 0 : uint8_t(0x80 | TableSizeField(global.size()));
  out.insert(out.end(), {16, 0, 16, 0, packed, uint8_t(background), 0});
  PutColors(out, global);
  for (const TestFrame& frame : frames) {
    if (frame.transparentIndex >= 0) out.insert(out.end(), {'!', 0xF9, 4, 1, 0, 0, uint8_t(frame.transparentIndex), 0});
    uint8_t imagePacked = frame.interlaced ? 0x40 : 0;
    if (!frame.localColors.empty()) imagePacked |= uint8_t(0x80 | TableSizeField(frame.localColors.size()));
    out.insert(out.end(), {',', 0, 0, 0, 0, uint8_t(frame.width), uint8_t(frame.width >> 8), uint8_t(frame.height),
                           uint8_t(frame.height >> 8), imagePacked});
    PutColors(out, frame.localColors);
    out.push_back(uint8_t(frame.minimumCodeSize));
    const std::vector<uint8_t> data = frame.data.empty() ? GifLzw(frame.indexes, frame.minimumCodeSize) : frame.data;
    out.insert(out.end(), data.begin(), data.end());
  }
  if (trailer) out.push_back(';');
  return out;
}

// ---- PNG

inline void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  out.insert(out.end(), {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)});
}

inline void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBigEndian(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// A PNG file of raw rows (each without its filter byte), filter 0, with
// optional PLTE, bKGD and tRNS data.
inline std::vector<uint8_t> MakePng(int width, int height, int bitDepth, int colorType,
                                    const std::vector<std::vector<uint8_t>>& rows,
                                    const std::vector<uint8_t>& palette = {},
                                    const std::vector<uint8_t>& background = {},
                                    const std::vector<uint8_t>& transparency = {}) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, uint32_t(width));
  PutBigEndian(header, uint32_t(height));
  header.insert(header.end(), {uint8_t(bitDepth), uint8_t(colorType), 0, 0, 0});
  PutChunk(out, "IHDR", header);
  if (!palette.empty()) PutChunk(out, "PLTE", palette);
  if (!background.empty()) PutChunk(out, "bKGD", background);
  if (!transparency.empty()) PutChunk(out, "tRNS", transparency);
  std::vector<uint8_t> raw;
  for (const auto& row : rows) {
    raw.push_back(0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
  packed.resize(packedSize);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

// ---- BMP

struct BmpFields {
  int32_t width = 2;
  int32_t height = 2;
  uint16_t bits = 24;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  uint32_t colorsUsed = 0;
  uint32_t headerSize = 40;  // 12 writes the short OS/2 form
  uint16_t type = 0x4D42;
  std::vector<uint32_t> masks;  // written after the 40 bytes
};

inline BmpFields Fields(int32_t width, int32_t height, uint16_t bits = 24, uint32_t compression = 0) {
  BmpFields fields;
  fields.width = width;
  fields.height = height;
  fields.bits = bits;
  fields.compression = compression;
  return fields;
}

// A BMP file: the fields, the masks, zeros up to the header's size, the
// colour table (as given: 4 bytes an entry, 3 for the short header) and the
// pixel data as given; the pixel offset points right after the table.
inline std::vector<uint8_t> MakeBmp(const BmpFields& f, const std::vector<uint8_t>& table,
                                    const std::vector<uint8_t>& pixels) {
  ByteWriter header;
  header.U32(f.headerSize);
  if (f.headerSize == 12) {
    header.U16(uint16_t(f.width));
    header.U16(uint16_t(f.height));
    header.U16(1);
    header.U16(f.bits);
  } else {
    header.I32(f.width);
    header.I32(f.height);
    header.U16(1);
    header.U16(f.bits);
    header.U32(f.compression);
    header.U32(f.imageSize);
    header.U32(0);
    header.U32(0);
    header.U32(f.colorsUsed);
    header.U32(0);
    for (const uint32_t mask : f.masks) header.U32(mask);
    while (header.Size() < f.headerSize) header.U8(0);
  }
  ByteWriter out;
  const uint32_t offset = 14 + uint32_t(header.Size() + table.size());
  out.U16(f.type);
  out.U32(offset + uint32_t(pixels.size()));
  out.U32(0);
  out.U32(offset);
  out.Bytes(header.Data());
  out.Bytes(table);
  out.Bytes(pixels);
  return out.Data();
}

// ---- Pictures

struct ImageDelete {
  void operator()(ImageStruct* image) const { DeleteImageStruct(image); }
};
using ImagePtr = std::unique_ptr<ImageStruct, ImageDelete>;

// A picture of native pixels, rows given bottom-up and padded as stored.
inline ImagePtr NativeImage(int width, int height, int bits, const std::vector<uint8_t>& pixels,
                            const std::vector<RgbQuad>& colors = {}) {
  auto info = DibInfo::Make(width, height, bits);
  info->colors = colors;
  info->header.colorsUsed = uint32_t(colors.size());
  PixelBlock block = NewPixelBlock(pixels.size());
  std::copy(pixels.begin(), pixels.end(), block.get());
  ImagePtr image(CreateEmptyImage());
  image->SetImage(std::move(info), std::move(block));
  return image;
}

// A picture of RGBA pixels (rows bottom-up) whose alpha counts.
inline ImagePtr RgbaImage(int width, int height, const std::vector<uint8_t>& rgba) {
  PixelBlock block = NewPixelBlock(rgba.size());
  std::copy(rgba.begin(), rgba.end(), block.get());
  ImagePtr image(CreateEmptyImage());
  image->SetRGBAImage(DibInfo::Make(width, height, 32), std::move(block));
  return image;
}

// Bytes of a pixel buffer.
inline std::vector<uint8_t> Bytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  return bytes ? std::vector<uint8_t>(bytes, bytes + size) : std::vector<uint8_t>();
}

// ---- Files

// A file over the bytes, open for reading; closed by the caller.
inline FILE* OpenBytes(const std::vector<uint8_t>& bytes) {
  FILE* file = std::tmpfile();
  if (file && !bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  if (file) std::rewind(file);
  return file;
}

// A picture read by one of the readers from the bytes.
inline ImagePtr ReadImage(ImageStruct* (*reader)(FILE*), const std::vector<uint8_t>& bytes) {
  FILE* file = OpenBytes(bytes);
  ImagePtr image(reader(file));
  std::fclose(file);
  return image;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(file);
  }
  return bytes;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

}  // namespace image_test
