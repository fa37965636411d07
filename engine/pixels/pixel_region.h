// A picture's pixels as plain buffers for the pixel routines: a descriptor
// of the buffer and the area worked on, a cursor that reads and writes
// whole rows and columns of it (reading, when asked, from the tiles that
// hold the picture as it was), and the alpha premultiplication of runs.
// Rows are in buffer order; pixel (x, y) lies at data + y x stride +
// x x bytes per pixel.
#pragma once

#include <cstdint>

class ImageInBlocks;

// Filled by the caller.
struct PixelBufferDescriptor {
  uint8_t* data = nullptr;
  // Tiles of the picture as it was before the current pass, or null.
  const ImageInBlocks* blocks = nullptr;
  // The area: x1 <= x < x2, y1 <= y < y2.
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
  // The whole picture.
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;
  // Rows are padded to a multiple of this.
  int rowAlignment = 4;
};

// The row stride of a picture: width x bytes per pixel raised to a
// multiple of the alignment (64-bit; 0 for a size that is not positive).
int64_t PixelRowStride(int width, int bytesPerPixel, int alignment);

struct RegionCursor {
  uint8_t* first = nullptr;  // the region's first pixel
  const PixelBufferDescriptor* descriptor = nullptr;
  int bytesPerPixel = 0;
  int64_t stride = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int rowAlignment = 4;
  // Reads come from the descriptor's tiles when it has them.
  bool fromTiles = false;
};

// A cursor for the region of width x height pixels at (x, y), limited to
// the picture. Null (and the cursor left empty) when the descriptor is not
// usable or nothing of the region lies in the picture.
RegionCursor* InitImageRegion(RegionCursor* cursor, const PixelBufferDescriptor* descriptor, int x, int y, int width,
                              int height, bool useTiles);
// The descriptor's area.
void GetImageRegionBox(const PixelBufferDescriptor* descriptor, int& x1, int& y1, int& x2, int& y2);
// The descriptor describes a buffer: data, positive sizes within the
// limits, 1 to 4 bytes a pixel, an alignment from 1 to 64, and an area
// inside the picture.
bool ValidDescriptor(const PixelBufferDescriptor& descriptor);

// Copies of n pixels between a line buffer and row y from column x (runs)
// or column x from row y (columns) of a picture of the width. The caller
// keeps them inside the picture.
void ReadPixelRun(const uint8_t* buffer, uint8_t* line, int x, int y, int n, int width, int bytesPerPixel,
                  int alignment);
void CopyPixelRun(uint8_t* buffer, const uint8_t* line, int x, int y, int n, int width, int bytesPerPixel,
                  int alignment);
void ReadPixelColumn(const uint8_t* buffer, uint8_t* line, int x, int y, int n, int width, int bytesPerPixel,
                     int alignment);
void WritePixelColumn(uint8_t* buffer, const uint8_t* line, int x, int y, int n, int width, int bytesPerPixel,
                      int alignment);

// The same through a cursor (x, y in picture coordinates, buffer order);
// reads come from the tiles when the cursor allows it and there are tiles,
// writes always go to the buffer.
void GetRegionRow(const RegionCursor* cursor, uint8_t* line, int x, int y, int n);
void GetRegionColumn(const RegionCursor* cursor, uint8_t* line, int x, int y, int n);
void SetRegionRow(const RegionCursor* cursor, const uint8_t* line, int x, int y, int n);
void SetRegionColumn(const RegionCursor* cursor, const uint8_t* line, int x, int y, int n);

// Every colour byte (all but the last) of each pixel times alpha / 255,
// truncated.
void MultiplyAlpha(uint8_t* pixels, int count, int bytesPerPixel);
// The reverse for pixels whose alpha is neither 0 nor 255: every colour
// byte times 255 / alpha, truncated, at most 255.
void SeparateAlpha(uint8_t* pixels, int count, int bytesPerPixel);
