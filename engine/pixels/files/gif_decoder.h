// The GIF decoder: walks the blocks of a GIF87a or GIF89a file and decodes
// the LZW data of every frame into rows of palette indexes, counting how
// often each index occurs. The converters of gif_file.h make pictures of
// the frames. Each call keeps its own state, so files may be decoded on
// several threads at once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct GifColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};
using GifPalette = std::array<GifColor, 256>;

// The logical screen of a file: its colours, and its background index
// (only reported; the background colour makes nothing transparent).
struct GifScreen {
  GifPalette globalColors{};  // the file's table, or the default palette
  bool hasGlobalColors = false;
  int colorCount = 0;        // 2 << (packed & 7), also without a table
  int backgroundIndex = -1;  // only with a global table
};

// One decoded frame.
struct GifFrame {
  GifPalette colors{};                // local table, else the global one
  std::array<uint32_t, 256> usage{};  // pixels of each index
  int width = 0;
  int height = 0;
  int transparentIndex = -1;  // from the frame's Graphic Control Extension
  bool interlaced = false;
  std::vector<uint8_t> indexes;  // width x height, rows in decoding order
};

// Frames beyond this count are not read; nor are frames once the frames
// read so far hold kMaxGifDecodedBytes indexes.
inline constexpr int kMaxGifFrames = 4096;
inline constexpr int64_t kMaxGifDecodedBytes = int64_t(1) << 28;

// Decodes a whole GIF file. Answers the number of frames decoded (appended
// to frames), or -1 when the header, the screen descriptor or the global
// colour table cannot be read.
int DecodeGif(std::span<const uint8_t> file, GifScreen& screen, std::vector<GifFrame>& frames);

// For an interlaced frame of the given height: the decoding position of a
// display row, and the display row of a decoding position.
int GifInterlacedRow(int height, int row);
int GifDisplayRow(int height, int decoded);
