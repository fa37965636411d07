#include "engine/pixels/files/gif_decoder.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/byte_reader.h"
#include "engine/pixels/image_struct.h"

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kCodeTableSize = 1 << kMaxCodeBits;
constexpr size_t kOutputStackSize = 8192;
constexpr int kDataBlockBytes = 255;

// The passes of an interlaced frame: the first display row and the step.
constexpr int kPassStart[4] = {0, 4, 2, 1};
constexpr int kPassStep[4] = {8, 8, 4, 2};

int PassRows(int height, int pass) {
  const int start = kPassStart[pass];
  return height > start ? (height - start + kPassStep[pass] - 1) / kPassStep[pass] : 0;
}

int PassOfRow(int row) {
  if (row % 8 == 0) return 0;
  if (row % 8 == 4) return 1;
  if (row % 4 == 2) return 2;
  return 3;
}

// Without a global colour table: eight colour families (none, gray, red,
// green, blue, yellow, magenta, cyan) in falling levels.
void FillDefaultPalette(GifPalette& palette) {
  constexpr uint8_t kRed = 1, kGreen = 2, kBlue = 4;
  constexpr uint8_t kFamilies[8] = {0,     kRed | kGreen | kBlue, kRed,         kGreen,
                                    kBlue, kRed | kGreen,         kRed | kBlue, kGreen | kBlue};
  for (int i = 0; i < 256; ++i) {
    const uint8_t family = kFamilies[i < 248 ? i & 7 : i - 248];
    const uint8_t level = i < 248 ? uint8_t((255 - i) & 0xF8) : 4;
    palette[i] = {uint8_t(family & kRed ? level : 0), uint8_t(family & kGreen ? level : 0),
                  uint8_t(family & kBlue ? level : 0)};
  }
}

void CopyColorTable(std::span<const uint8_t> table, GifPalette& palette) {
  palette = {};
  for (size_t i = 0; i < table.size() / 3 && i < palette.size(); ++i)
    palette[i] = {table[3 * i], table[3 * i + 1], table[3 * i + 2]};
}

// One LZW code stands for at most this many pixels, and codes have at least
// two bits: a frame larger than its data could describe is refused before
// its pixels are reserved.
constexpr int64_t kMaxPixelsPerDataByte = int64_t(kCodeTableSize) * 8 / 2;

// The bytes of the data sub-blocks that follow, without reading them.
int64_t SubBlockBytes(ByteReader in) {
  int64_t total = 0;
  for (;;) {
    const uint8_t count = in.U8();
    if (in.Failed() || count == 0) return total;
    total += count;
    if (!in.Skip(count)) return total;
  }
}

// Skips data sub-blocks up to the zero-length one; false when the file
// ends first.
bool SkipSubBlocks(ByteReader& in) {
  for (;;) {
    const uint8_t count = in.U8();
    if (in.Failed()) return false;
    if (count == 0) return true;
    if (!in.Skip(count)) return false;
  }
}

// The LZW-compressed pixel data of one image, read across its data
// sub-blocks, least significant bit first.
class LzwDecoder {
 public:
  LzwDecoder(ByteReader& in, int minimumCodeSize)
      : in_(in),
        initialCodeSize_(minimumCodeSize > kMaxCodeBits ? kMaxCodeBits : minimumCodeSize),
        clearCode_(1 << initialCodeSize_),
        endCode_(clearCode_ + 1),
        prefix_(kCodeTableSize),
        suffix_(kCodeTableSize),
        stack_(kOutputStackSize) {}

  // The next palette index; -1 when the data has run out, -2 at the end
  // code (or a clear code that leaves no room for codes).
  int Next() {
    if (fresh_) {
      fresh_ = false;
      return AfterClear();
    }
    if (depth_ > 0) return stack_[--depth_];
    int code;
    while ((code = ReadCode()) >= 0) {
      if (code == clearCode_) return AfterClear();
      if (code == endCode_) {
        SkipRest();
        return -2;
      }
      if (oldCode_ < 0) return -1;
      const int incoming = code;
      if (code >= nextCode_) {
        stack_[depth_++] = uint16_t(firstChar_);
        code = oldCode_;
      }
      while (code >= clearCode_) {
        // A table that loops, or a string longer than the stack: the code
        // is answered as it came.
        if (prefix_[code] == code || depth_ >= kOutputStackSize - 1) {
          depth_ = 0;
          return incoming;
        }
        stack_[depth_++] = suffix_[code];
        code = prefix_[code];
      }
      firstChar_ = suffix_[code];
      stack_[depth_++] = uint16_t(firstChar_);
      if (nextCode_ < kCodeTableSize) {
        prefix_[nextCode_] = uint16_t(oldCode_);
        suffix_[nextCode_] = uint16_t(firstChar_);
        ++nextCode_;
        if (nextCode_ >= codeLimit_ && codeLimit_ < kCodeTableSize) {
          codeLimit_ *= 2;
          ++codeSize_;
        }
      }
      oldCode_ = incoming;
      return stack_[--depth_];
    }
    return code;
  }

  // Skips the image's remaining data sub-blocks (none once a zero-length
  // one was read).
  void SkipRest() {
    if (ended_) return;
    ended_ = true;
    if (!SkipSubBlocks(in_)) in_.Seek(in_.Size());
  }

 private:
  int AfterClear() {
    if (clearCode_ >= kCodeTableSize) return -2;
    for (int i = 0; i < kCodeTableSize; ++i) {
      prefix_[i] = 0;
      suffix_[i] = uint16_t(i < clearCode_ ? i : 0);
    }
    codeSize_ = initialCodeSize_ + 1;
    codeLimit_ = 2 * clearCode_;
    nextCode_ = clearCode_ + 2;
    depth_ = 0;
    int code;
    do {
      code = ReadCode();
    } while (code == clearCode_);
    firstChar_ = oldCode_ = code;
    return code;
  }

  // One code of codeSize_ bits; -1 when the data has ended. Two bytes of
  // the previous sub-block are kept, so a code may straddle sub-blocks.
  int ReadCode() {
    if (bit_ + codeSize_ >= lastBit_) {
      if (ended_) {
        if (bit_ >= lastBit_) std::fputs("ran off the end of my bits\n", stderr);
        return -1;
      }
      buffer_[0] = buffer_[lastByte_ - 2];
      buffer_[1] = buffer_[lastByte_ - 1];
      const int count = ReadDataBlock();
      lastByte_ = 2 + count;
      bit_ = bit_ - lastBit_ + 16;
      lastBit_ = lastByte_ * 8;
    }
    int code = 0;
    for (int j = 0; j < codeSize_; ++j) {
      const int bit = bit_ + j;
      if (size_t(bit / 8) < buffer_.size()) code |= ((buffer_[bit / 8] >> (bit % 8)) & 1) << j;
    }
    bit_ += codeSize_;
    return code;
  }

  // Reads one sub-block behind the two kept bytes; its length, 0 at the
  // zero-length block. A block cut short by the end of the file gives the
  // bytes that are there and ends the data.
  int ReadDataBlock() {
    const uint8_t count = in_.U8();
    if (in_.Failed() || count == 0) {
      ended_ = true;
      return 0;
    }
    const size_t available = count <= in_.Remaining() ? count : in_.Remaining();
    const std::span<const uint8_t> bytes = in_.Bytes(available);
    std::memcpy(&buffer_[2], bytes.data(), bytes.size());
    if (available < count) ended_ = true;
    return int(available);
  }

  ByteReader& in_;
  const int initialCodeSize_;
  const int clearCode_;
  const int endCode_;
  int codeSize_ = 0;
  int codeLimit_ = 0;
  int nextCode_ = 0;
  int firstChar_ = 0;
  int oldCode_ = -1;
  bool fresh_ = true;
  std::vector<uint16_t> prefix_;
  std::vector<uint16_t> suffix_;
  std::vector<uint16_t> stack_;
  size_t depth_ = 0;
  std::array<uint8_t, 2 + kDataBlockBytes + 3> buffer_{};
  int bit_ = 0;
  int lastBit_ = 0;
  int lastByte_ = 2;
  bool ended_ = false;  // the zero-length sub-block, or the file's end, was reached
};

// After a bad code at pixel `column` of decoding row `row`: an interlaced
// frame repeats, for the rows of the later passes, the nearest row above
// that has been decoded; everything else stays index 0.
void FillAfterBadCode(GifFrame& frame, int row, int column) {
  if (!frame.interlaced) return;
  const int width = frame.width, height = frame.height;
  std::vector<bool> decoded(height, false);
  for (int k = 0; k < row; ++k) decoded[GifDisplayRow(height, k)] = true;
  for (int k = row; k < height; ++k) {
    const int display = GifDisplayRow(height, k);
    if (display % 8 != 0) {
      int above = display - 1;
      while (!decoded[above]) --above;
      const uint8_t* source = &frame.indexes[size_t(GifInterlacedRow(height, above)) * width];
      const int start = k == row ? column : 0;
      std::memcpy(&frame.indexes[size_t(k) * width + start], source + start, size_t(width - start));
    }
    decoded[display] = true;
  }
}

// Decodes the data of one image into frame (its size, table and flags set).
// False when the frame fails: a bad first code, a size past the caps, past
// the budget left for the file or past what its data could describe.
bool DecodeImage(ByteReader& in, GifFrame& frame, int colorCount, int64_t budget) {
  const uint8_t minimumCodeSize = in.U8();
  if (in.Failed()) return false;
  const int64_t dataBytes = SubBlockBytes(in);
  LzwDecoder lzw(in, minimumCodeSize);
  const int64_t pixels = ImagePixelCount(frame.width, frame.height);
  if (pixels == 0 || pixels > budget || pixels > (dataBytes + 1) * kMaxPixelsPerDataByte) {
    lzw.SkipRest();
    return false;
  }
  frame.indexes.assign(size_t(pixels), 0);
  for (int row = 0; row < frame.height; ++row) {
    uint8_t* out = &frame.indexes[size_t(row) * frame.width];
    for (int x = 0; x < frame.width; ++x) {
      const int index = lzw.Next();
      if (index < 0 || index >= colorCount) {
        const bool atFirstPixel = row == 0 && x == 0;
        if (!atFirstPixel) FillAfterBadCode(frame, row, x);
        lzw.SkipRest();
        return !atFirstPixel;
      }
      out[x] = uint8_t(index);
      ++frame.usage[index];
    }
  }
  // Codes past the last pixel are dropped.
  lzw.SkipRest();
  return true;
}

// Reads one extension after its introducer. The transparent index of a
// Graphic Control Extension reaches the next image; its disposal, delay and
// user-input values are not used. Extensions of other labels are skipped.
// False when the reading of the file ends: a truncated extension.
bool ReadExtension(ByteReader& in, int& transparentIndex) {
  const uint8_t label = in.U8();
  if (in.Failed()) return false;
  switch (label) {
    case 0xF9: {
      const uint8_t count = in.U8();
      if (in.Failed()) return false;
      if (count == 0) return true;
      const std::span<const uint8_t> block = in.Bytes(count);
      if (in.Failed()) return false;
      if (block.size() >= 4 && (block[0] & 1)) transparentIndex = block[3];
      return SkipSubBlocks(in);
    }
    case 0x01:
      transparentIndex = -1;
      return SkipSubBlocks(in);
    default:
      return SkipSubBlocks(in);
  }
}

}  // namespace

int GifInterlacedRow(int height, int row) {
  const int pass = PassOfRow(row);
  int position = 0;
  for (int p = 0; p < pass; ++p) position += PassRows(height, p);
  return position + (row - kPassStart[pass]) / kPassStep[pass];
}

int GifDisplayRow(int height, int decoded) {
  for (int pass = 0; pass < 4; ++pass) {
    const int rows = PassRows(height, pass);
    if (decoded < rows) return kPassStart[pass] + decoded * kPassStep[pass];
    decoded -= rows;
  }
  return -1;
}

int DecodeGif(std::span<const uint8_t> file, GifScreen& screen, std::vector<GifFrame>& frames) {
  ByteReader in(file);
  const std::span<const uint8_t> signature = in.Bytes(6);
  if (in.Failed() || std::memcmp(signature.data(), "GIF", 3) != 0) return -1;
  const std::span<const uint8_t> descriptor = in.Bytes(7);
  if (in.Failed()) return -1;
  const uint8_t packed = descriptor[4];
  screen.hasGlobalColors = (packed & 0x80) != 0;
  screen.colorCount = 2 << (packed & 7);
  screen.backgroundIndex = screen.hasGlobalColors ? descriptor[5] : -1;
  if (screen.hasGlobalColors) {
    const std::span<const uint8_t> table = in.Bytes(size_t(screen.colorCount) * 3);
    if (in.Failed()) return -1;
    CopyColorTable(table, screen.globalColors);
  } else {
    FillDefaultPalette(screen.globalColors);
  }

  int decodedFrames = 0;
  int64_t budget = kMaxGifDecodedBytes;
  int transparentIndex = -1;
  while (decodedFrames < kMaxGifFrames) {
    const uint8_t introducer = in.U8();
    if (in.Failed() || introducer == ';') break;
    if (introducer == '!') {
      if (!ReadExtension(in, transparentIndex)) break;
      continue;
    }
    if (introducer != ',') break;
    const std::span<const uint8_t> image = in.Bytes(9);
    if (in.Failed()) break;
    GifFrame frame;
    frame.width = image[4] | image[5] << 8;
    frame.height = image[6] | image[7] << 8;
    frame.interlaced = (image[8] & 0x40) != 0;
    frame.transparentIndex = transparentIndex;
    int colorCount = screen.colorCount;
    if (image[8] & 0x80) {
      colorCount = 1 << ((image[8] & 7) + 1);
      const std::span<const uint8_t> table = in.Bytes(size_t(colorCount) * 3);
      if (in.Failed()) break;
      CopyColorTable(table, frame.colors);
    } else {
      frame.colors = screen.globalColors;
    }
    if (DecodeImage(in, frame, colorCount, budget)) {
      budget -= int64_t(frame.indexes.size());
      frames.push_back(std::move(frame));
      ++decodedFrames;
    }
    transparentIndex = -1;
  }
  return decodedFrames;
}
