// A picture, or the parts of it that were saved, held as square tiles of
// blockSize x blockSize pixels. Image modifiers keep the state of a picture
// before a pass in it, and coverage maps (one byte a pixel) accumulate in it.
//
// Tiles are blockSize² x bytesPerPixel bytes, rows packed and top-down: row
// k of tile row ty is the picture's row ty x blockSize + k from the top.
// The pictures the operations read and write have bottom-up rows of the
// given stride. Tiles of the last column or row may reach past the picture;
// those pixels are never copied.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/pixels/image_struct.h"

class ImageInBlocks {
 public:
  // Sides and pixel size must be positive; a block size below 1 counts as 1.
  ImageInBlocks(int width, int height, int bytesPerPixel, int blockSize);
  ImageInBlocks(const ImageInBlocks&) = delete;
  ImageInBlocks& operator=(const ImageInBlocks&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BytesPerPixel() const { return bytesPerPixel_; }
  int BlockSize() const { return blockSize_; }
  int BlocksAcross() const { return blocksAcross_; }
  int BlocksDown() const { return blocksDown_; }
  // The pixels a row of tile column tx copies (the last column: what is
  // left of the width) and the rows tile row ty copies.
  int RunLength(int tx) const;
  int RowsOfTile(int ty) const;
  bool HasTile(int tx, int ty) const { return bool(tiles_[size_t(tx) + size_t(ty) * size_t(blocksAcross_)]); }
  void SetFillValue(uint8_t value) { fillValue_ = value; }

  // Frees every tile and the snapshot.
  void Clearance();
  // Pixel (x, y), y from the top, inside its tile; a missing tile is made
  // and filled with the fill value first. The point must lie inside.
  uint8_t* GetPixel(int x, int y);
  // Saves the whole tiles the rectangle touches (a rectangle that ends on
  // a tile border also takes the next tile); a saved tile is copied again
  // only with `overwrite`.
  void CopyRectToBlocks(const uint8_t* bits, int stride, int x, int y, int w, int h, bool overwrite);
  // Inside the rectangle puts saved tiles back into the picture and saves
  // the blocks not saved yet.
  void SwitchImageBlocks(uint8_t* bits, int stride, int x, int y, int w, int h);
  // A copy of the whole picture (stride x height bytes) with every saved
  // tile laid over it.
  PixelBlock GetBits(const uint8_t* bits, int stride) const;
  // Refreshes every existing tile from the picture; with `create` the
  // missing ones are made too.
  void CopyToBlocks(const uint8_t* bits, int stride, bool create);
  // Copies every saved tile back into the picture; with `release` each
  // tile is then freed.
  void RestoreBlocksToBits(uint8_t* bits, int stride, bool release);
  // Fills `buffer` with the rectangle of the picture, saved tiles laid
  // over it; rows top-down with `bottomUp` (the picture's rows bottom-up),
  // each w x bytes per pixel raised to a multiple of `alignment`. Null
  // for an empty rectangle.
  uint8_t* GetBits(uint8_t* buffer, const uint8_t* bits, int stride, int x, int y, int w, int h, bool bottomUp,
                   int alignment) const;
  // Pixel (x, y), y from the top, inside its saved tile; null when that
  // tile is not saved.
  uint8_t* SavedPixel(int x, int y) const;

  // A whole copy of the picture and the area snapshot (of the bytes given),
  // kept for the owner.
  const uint8_t* wholePicture = nullptr;
  PixelBlock temporarySnapshot;
  size_t temporarySnapshotBytes = 0;

 private:
  size_t TileBytes() const;
  PixelBlock& Tile(int tx, int ty) { return tiles_[size_t(tx) + size_t(ty) * size_t(blocksAcross_)]; }
  const PixelBlock& Tile(int tx, int ty) const { return tiles_[size_t(tx) + size_t(ty) * size_t(blocksAcross_)]; }
  // Makes the tile (uninitialised); false without memory.
  bool MakeTile(int tx, int ty);
  void SaveTile(const uint8_t* bits, int stride, int tx, int ty);
  void RestoreTile(uint8_t* bits, int stride, int tx, int ty) const;

  int width_;
  int height_;
  int bytesPerPixel_;
  int blockSize_;
  int blocksDown_;
  int blocksAcross_;
  uint8_t fillValue_ = 0;
  std::vector<PixelBlock> tiles_;
};

// The nine-argument GetBits of `blocks`, for the plain pixel routines.
uint8_t* GetBlockBits(const ImageInBlocks* blocks, uint8_t* buffer, const uint8_t* bits, int stride, int x, int y,
                      int w, int h, bool bottomUp, int alignment);
// Screen-adds `value` to the coverage at (x, y): p + value - p x value / 255,
// never above 255. Answers the new coverage.
int AddBlockCoverage(ImageInBlocks* map, int x, int y, int value);
