#include "engine/pixels/files/gif_file.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/pixels/row_bytes.h"
#include "engine/pixels/files/gif_decoder.h"
#include "engine/pixels/files/image_file_bytes.h"

namespace {

// Decodes the whole file; false when it is no GIF or no frame decodes.
bool DecodeGifFile(FILE* file, GifScreen& screen, std::vector<GifFrame>& frames) {
  std::vector<uint8_t> bytes;
  return ReadImageFileBytes(file, bytes) && DecodeGif(bytes, screen, frames) > 0;
}

// Packs compact indexes into a row of 1, 4 or 8 bits, most significant
// bits first; in 1 bit only compact index 1 sets a bit.
void PackRow(const uint8_t* indexes, const std::array<uint8_t, 256>& compact, int width, int bits, uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    const uint8_t index = compact[indexes[x]];
    if (bits == 8) {
      out[x] = index;
    } else if (bits == 4) {
      out[x / 2] |= uint8_t(x % 2 == 0 ? index << 4 : index);
    } else if (index == 1) {
      out[x / 8] |= uint8_t(0x80 >> (x % 8));
    }
  }
}

// The colour key: the frame's transparent colour when a pixel uses it; 0
// for none. The screen's background colour keys nothing: its pixels show.
uint32_t FrameColorKey(const GifFrame& frame) {
  if (frame.transparentIndex < 0 || frame.usage[size_t(frame.transparentIndex)] == 0) return 0;
  const GifColor& color = frame.colors[size_t(frame.transparentIndex)];
  return FileColorKey(color.red, color.green, color.blue);
}

ImageStruct* MakeFramePicture(const GifFrame& frame) {
  // The used indexes in ascending order get compact indexes 0, 1, 2, ...;
  // every other index maps to 0.
  std::array<uint8_t, 256> compact{};
  std::vector<RgbQuad> colors;
  for (size_t index = 0; index < 256; ++index) {
    if (frame.usage[index] == 0) continue;
    compact[index] = uint8_t(colors.size());
    const GifColor& color = frame.colors[index];
    colors.push_back({color.blue, color.green, color.red, 0});
  }
  if (colors.empty()) colors.push_back({frame.colors[0].blue, frame.colors[0].green, frame.colors[0].red, 0});
  const int used = int(colors.size());
  const int bits = used <= 2 ? 1 : used <= 16 ? 4 : 8;

  const int width = frame.width, height = frame.height;
  const size_t rowBytes = size_t(RowBytes(width, bits, 4));
  PixelBlock pixels = NewPixelBlock(rowBytes * size_t(height));
  if (!pixels) return nullptr;
  std::fill_n(pixels.get(), rowBytes * size_t(height), uint8_t(0));
  for (int row = 0; row < height; ++row) {
    const int decoded = frame.interlaced ? GifInterlacedRow(height, row) : row;
    PackRow(&frame.indexes[size_t(decoded) * size_t(width)], compact, width, bits,
            pixels.get() + size_t(height - 1 - row) * rowBytes);
  }

  auto info = std::make_unique<DibInfo>();
  info->header.width = width;
  info->header.height = height;
  info->header.bitCount = uint16_t(bits);
  info->header.colorsUsed = uint32_t(used);
  info->header.colorsImportant = uint32_t(used);
  info->colors = std::move(colors);

  ImageStruct* image = CreateEmptyImage();
  image->width = width;
  image->height = height;
  image->SetImage(std::move(info), std::move(pixels));
  if (frame.interlaced) image->control.a |= kImageInterlaced;
  if (const uint32_t key = FrameColorKey(frame)) image->SetTransparentColor(key, 0, 0, true);
  return image;
}

}  // namespace

bool ReadGifFrames(FILE* file, List<ImageStruct*>& list) {
  GifScreen screen;
  std::vector<GifFrame> frames;
  if (!DecodeGifFile(file, screen, frames)) return false;
  bool appended = false;
  for (const GifFrame& frame : frames) {
    if (ImageStruct* image = MakeFramePicture(frame)) {
      list.Append(image);
      appended = true;
    }
  }
  return appended;
}

ImageStruct* LoadGifFirstFrame(FILE* file) {
  GifScreen screen;
  std::vector<GifFrame> frames;
  if (!DecodeGifFile(file, screen, frames)) return nullptr;
  return MakeFramePicture(frames.front());
}
