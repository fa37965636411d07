/*
 * Keeps a picture as a table of square tiles in which a null entry means that nothing is stored
 * there yet. A tile gets its memory when a call first needs it: the saving operations fill it from
 * the caller's picture, GetPixel fills it with a constant. The picture is handed in again on each
 * call, so it must keep the size and pixel format given to the constructor. SaveTile and
 * RestoreTile move whole tiles and mirror the row number, while rectangles that cut through tiles
 * go through LimitRect and CoveredPart.
 */
#include "engine/pixels/image_in_blocks.h"

#include <algorithm>
#include <cstring>

namespace {

// Tile sides outside these bounds are brought into them, so that the tile
// table stays small and a tile's bytes stay within an int.
constexpr int kMinBlockSize = 8;
// The largest tile takes 4096 x 4096 x 4 = 67108864 bytes.
constexpr int kMaxBlockSize = 4096;

bool ValidPicture(int width, int height, int bytesPerPixel) {
  return ImagePixelCount(width, height) > 0 && bytesPerPixel >= 1 && bytesPerPixel <= 4;
}

// A rectangle limited to the picture: x, y at least 0, w, h at most what is
// left; false when nothing of it remains.
bool LimitRect(int width, int height, int& x, int& y, int& w, int& h) {
  // The part left of the picture comes off the width before x moves to 0: x = -5 with w = 20
  // becomes x = 0 with w = 15.
  if (x < 0) {
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  // A start beyond the right or lower edge gives a length of zero or less here, which the return
  // value reports as nothing left.
  w = std::min(w, width - x);
  h = std::min(h, height - y);
  return w >= 1 && h >= 1;
}

// The part [first, last) of a tile's pixels along one axis that a span
// [start, start + length) covers.
struct TileSpan {
  int first;
  int last;
};
// The tile has to meet the span, or last falls below first; the callers' loops visit just such
// tiles. With tiles of 32, tile 1 and a span from 40 of length 100 give 8 to 32.
TileSpan CoveredPart(int tile, int blockSize, int start, int length) {
  const int tileStart = tile * blockSize;
  return TileSpan{std::max(start, tileStart) - tileStart, std::min(start + length, tileStart + blockSize) - tileStart};
}

}  // namespace

ImageInBlocks::ImageInBlocks(int width, int height, int bytesPerPixel, int blockSize)
    : width_(width), height_(height), bytesPerPixel_(bytesPerPixel), blockSize_(std::clamp(blockSize, kMinBlockSize, kMaxBlockSize)) {
  // An invalid picture becomes 0 x 0 with an empty tile table, so that point lookups answer null
  // and the tile loops do not run.
  if (!ValidPicture(width, height, bytesPerPixel)) {
    width_ = height_ = 0;
    bytesPerPixel_ = std::clamp(bytesPerPixel, 1, 4);
  }
  // Rounds up: height 100 with tiles of 32 gives 99 / 32 + 1 = 4, height 96 gives 3. Height 0
  // needs its own case, because -1 / 32 + 1 would give 1.
  blocksDown_ = height_ > 0 ? (height_ - 1) / blockSize_ + 1 : 0;
  blocksAcross_ = width_ > 0 ? (width_ - 1) / blockSize_ + 1 : 0;
  tiles_.resize(size_t(blocksDown_) * size_t(blocksAcross_));
}

int ImageInBlocks::RunLength(int tx) const {
  if (tx < blocksAcross_ - 1) return blockSize_;
  // Width 100 with tiles of 32 leaves 4 pixels for the last column; width 96 leaves remainder 0,
  // which stands for a full tile.
  const int rest = width_ % blockSize_;
  return rest == 0 ? blockSize_ : rest;
}

int ImageInBlocks::RowsOfTile(int ty) const { return std::min(blockSize_, height_ - ty * blockSize_); }

size_t ImageInBlocks::TileBytes() const {
  return size_t(blockSize_) * size_t(blockSize_) * size_t(bytesPerPixel_);
}

// The table keeps its length, so tiles can be made again afterwards. The fill value and
// wholePicture stay as they are.
void ImageInBlocks::Clearance() {
  for (PixelBlock& tile : tiles_) tile.reset();
  temporarySnapshot.reset();
  temporarySnapshotBytes = 0;
}

// Assigning would drop a tile already there, so callers first check that it is missing. Edge tiles
// get the full size too, which keeps the addressing the same for all tiles.
bool ImageInBlocks::MakeTile(int tx, int ty) {
  Tile(tx, ty) = NewPixelBlock(TileBytes());
  return bool(Tile(tx, ty));
}

uint8_t* ImageInBlocks::GetPixel(int x, int y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  const int tx = x / blockSize_;
  const int ty = y / blockSize_;
  if (!Tile(tx, ty)) {
    if (!MakeTile(tx, ty)) return nullptr;
    // The caller gets one pixel of uninitialised memory, so the whole tile needs a defined value
    // before its other pixels are read.
    std::memset(Tile(tx, ty).get(), fillValue_, TileBytes());
  }
  // With tiles of 32, point (40, 70) lies in tile (1, 2) at pixel 6 x 32 + 8 = 200.
  const size_t inTile = size_t(y % blockSize_) * size_t(blockSize_) + size_t(x % blockSize_);
  return Tile(tx, ty).get() + inTile * size_t(bytesPerPixel_);
}

void ImageInBlocks::SaveTile(const uint8_t* bits, int stride, int tx, int ty) {
  uint8_t* tile = Tile(tx, ty).get();
  const size_t runBytes = size_t(RunLength(tx)) * size_t(bytesPerPixel_);
  const size_t tileRow = size_t(blockSize_) * size_t(bytesPerPixel_);
  for (int k = 0; k < RowsOfTile(ty); ++k) {
    // In a picture 100 high with tiles of 32, row 0 of tile row 1 is memory row 100 - 32 - 1 = 67.
    // RowsOfTile bounds k so that this never drops below 0.
    const int row = height_ - (ty * blockSize_ + k) - 1;
    const uint8_t* from = bits + size_t(row) * size_t(stride) + size_t(tx * blockSize_) * size_t(bytesPerPixel_);
    std::memcpy(tile + size_t(k) * tileRow, from, runBytes);
  }
}

void ImageInBlocks::RestoreTile(uint8_t* bits, int stride, int tx, int ty) const {
  const uint8_t* tile = Tile(tx, ty).get();
  const size_t runBytes = size_t(RunLength(tx)) * size_t(bytesPerPixel_);
  const size_t tileRow = size_t(blockSize_) * size_t(bytesPerPixel_);
  for (int k = 0; k < RowsOfTile(ty); ++k) {
    const int row = height_ - (ty * blockSize_ + k) - 1;
    uint8_t* to = bits + size_t(row) * size_t(stride) + size_t(tx * blockSize_) * size_t(bytesPerPixel_);
    std::memcpy(to, tile + size_t(k) * tileRow, runBytes);
  }
}

void ImageInBlocks::CopyRectToBlocks(const uint8_t* bits, int stride, int x, int y, int w, int h, bool overwrite) {
  // An empty table must leave here, since the clamps below would get an upper bound of -1, under
  // their lower bound of 0.
  if (!bits || w <= 0 || h <= 0 || tiles_.empty()) return;
  const auto column = [&](int v) { return std::clamp(v / blockSize_, 0, blocksAcross_ - 1); };
  const auto row = [&](int v) { return std::clamp(v / blockSize_, 0, blocksDown_ - 1); };
  // The end comes from y + h and is included: y = 0 and h = 32 with tiles of 32 visit tile rows 0
  // and 1. The clamp makes a rectangle past the lower edge still reach the last tile row.
  for (int ty = row(std::max(y, 0)); ty <= row(y + h); ++ty) {
    for (int tx = column(std::max(x, 0)); tx <= column(x + w); ++tx) {
      if (Tile(tx, ty) && !overwrite) continue;
      if (!Tile(tx, ty) && !MakeTile(tx, ty)) continue;
      SaveTile(bits, stride, tx, ty);
    }
  }
}

// The tiles keep their pixels, so a second call over the same rectangle writes them again and does
// not swap the two states back.
void ImageInBlocks::SwitchImageBlocks(uint8_t* bits, int stride, int x, int y, int w, int h) {
  if (!bits || !LimitRect(width_, height_, x, y, w, h)) return;
  for (int ty = y / blockSize_; ty <= (y + h - 1) / blockSize_; ++ty) {
    for (int tx = x / blockSize_; tx <= (x + w - 1) / blockSize_; ++tx) {
      if (!Tile(tx, ty)) {
        // Saved whole, even where the rectangle covers only part of it, because a non-null entry
        // counts as complete when it is restored.
        if (MakeTile(tx, ty)) SaveTile(bits, stride, tx, ty);
        continue;
      }
      const TileSpan rows = CoveredPart(ty, blockSize_, y, h);
      const TileSpan columns = CoveredPart(tx, blockSize_, x, w);
      const size_t runBytes = size_t(columns.last - columns.first) * size_t(bytesPerPixel_);
      for (int k = rows.first; k < rows.last; ++k) {
        const int memoryRow = height_ - (ty * blockSize_ + k) - 1;
        uint8_t* to = bits + size_t(memoryRow) * size_t(stride) +
                      size_t(tx * blockSize_ + columns.first) * size_t(bytesPerPixel_);
        std::memcpy(to, Tile(tx, ty).get() + (size_t(k) * size_t(blockSize_) + size_t(columns.first)) * size_t(bytesPerPixel_),
                    runBytes);
      }
    }
  }
}

PixelBlock ImageInBlocks::GetBits(const uint8_t* bits, int stride) const {
  if (!bits || tiles_.empty() || stride <= 0) return nullptr;
  // Sized by the stride, so padding bytes are copied too and the copy has the layout of the
  // picture.
  const size_t size = size_t(stride) * size_t(height_);
  PixelBlock copy = NewPixelBlock(size);
  if (!copy) return nullptr;
  std::memcpy(copy.get(), bits, size);
  for (int ty = 0; ty < blocksDown_; ++ty) {
    for (int tx = 0; tx < blocksAcross_; ++tx) {
      if (Tile(tx, ty)) RestoreTile(copy.get(), stride, tx, ty);
    }
  }
  return copy;
}

void ImageInBlocks::CopyToBlocks(const uint8_t* bits, int stride, bool create) {
  if (!bits) return;
  for (int ty = 0; ty < blocksDown_; ++ty) {
    for (int tx = 0; tx < blocksAcross_; ++tx) {
      if (!Tile(tx, ty) && !(create && MakeTile(tx, ty))) continue;
      SaveTile(bits, stride, tx, ty);
    }
  }
}

void ImageInBlocks::RestoreBlocksToBits(uint8_t* bits, int stride, bool release) {
  if (!bits) return;
  for (int ty = 0; ty < blocksDown_; ++ty) {
    for (int tx = 0; tx < blocksAcross_; ++tx) {
      if (!Tile(tx, ty)) continue;
      RestoreTile(bits, stride, tx, ty);
      // Once released the entry is null, so CopyRectToBlocks saves this tile afresh even without
      // `overwrite`.
      if (release) Tile(tx, ty).reset();
    }
  }
}

uint8_t* ImageInBlocks::GetBits(uint8_t* buffer, const uint8_t* bits, int stride, int x, int y, int w, int h,
                                bool bottomUp, int alignment) const {
  if (!buffer || !bits || !LimitRect(width_, height_, x, y, w, h)) return nullptr;
  const int pixelSize = bytesPerPixel_;
  const size_t runBytes = size_t(w) * size_t(pixelSize);
  size_t rowBytes = runBytes;
  // Three pixels of 3 bytes make 9 bytes; alignment 4 raises the row to 12. The added bytes are
  // left unwritten.
  if (alignment > 1 && rowBytes % size_t(alignment) != 0) rowBytes += size_t(alignment) - rowBytes % size_t(alignment);
  // The rectangle is first filled from the current picture; the tile loop after it then overwrites
  // the parts that have a saved state.
  for (int i = 0; i < h; ++i) {
    const int memoryRow = bottomUp ? height_ - y - i - 1 : y + i;
    std::memcpy(buffer + size_t(i) * rowBytes, bits + size_t(memoryRow) * size_t(stride) + size_t(x) * size_t(pixelSize),
                runBytes);
  }
  for (int ty = y / blockSize_; ty <= (y + h - 1) / blockSize_; ++ty) {
    for (int tx = x / blockSize_; tx <= (x + w - 1) / blockSize_; ++tx) {
      if (!Tile(tx, ty)) continue;
      const TileSpan rows = CoveredPart(ty, blockSize_, y, h);
      const TileSpan columns = CoveredPart(tx, blockSize_, x, w);
      for (int k = rows.first; k < rows.last; ++k) {
        const int pictureRow = ty * blockSize_ + k;
        const int bufferRow = bottomUp ? pictureRow - y : y + h - 1 - pictureRow;
        const int pictureColumn = tx * blockSize_ + columns.first;
        std::memcpy(buffer + size_t(bufferRow) * rowBytes + size_t(pictureColumn - x) * size_t(pixelSize),
                    Tile(tx, ty).get() + (size_t(k) * size_t(blockSize_) + size_t(columns.first)) * size_t(bytesPerPixel_),
                    size_t(columns.last - columns.first) * size_t(pixelSize));
      }
    }
  }
  return buffer;
}

// Makes no tile, unlike GetPixel, so looking up a pixel does not mark its block as saved.
uint8_t* ImageInBlocks::SavedPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  const PixelBlock& tile = Tile(x / blockSize_, y / blockSize_);
  if (!tile) return nullptr;
  const int pixelSize = bytesPerPixel_;
  return tile.get() + (size_t(y % blockSize_) * size_t(blockSize_) + size_t(x % blockSize_)) * size_t(pixelSize);
}

uint8_t* GetBlockBits(const ImageInBlocks* blocks, uint8_t* buffer, const uint8_t* bits, int stride, int x, int y,
                      int w, int h, bool bottomUp, int alignment) {
  return blocks ? blocks->GetBits(buffer, bits, stride, x, y, w, h, bottomUp, alignment) : nullptr;
}

int AddBlockCoverage(ImageInBlocks* map, int x, int y, int value) {
  uint8_t* p = map ? map->GetPixel(x, y) : nullptr;
  if (!p) return 0;
  value = std::clamp(value, 0, 255);
  // Coverage 128 with value 128 gives 256 - 16384 / 255 = 256 - 64 = 192. The clamp above keeps
  // the result within a byte.
  const int covered = value + *p - value * *p / 255;
  *p = uint8_t(covered);
  return covered;
}
