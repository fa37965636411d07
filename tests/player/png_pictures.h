// The window pictures of the player's tests as PNG files (libpng): 8-bit
// red, green and blue, top row first.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace png_pictures {

// Pictures are held as tightly packed RGB bytes and moved to and from PNG files. ReadPng and
// WritePng own the file, the row pointers and the libpng structs, while the calls that can fail by
// longjmp sit in the Confined functions, which report failure as false. Reading takes two steps,
// because the pixel buffer can be sized only once the header is known.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  // Three bytes per pixel without row padding: in a picture 20 wide, (3, 2) starts at (2 * 20 + 3)
  // * 3 = 129. The caller keeps x and y in range.
  uint8_t* At(int x, int y) { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
  const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

using File = std::unique_ptr<FILE, decltype(&std::fclose)>;

// The test pictures are screens: a larger one is no picture of ours.
constexpr png_uint_32 kMaxSide = 8192;

// libpng's errors jump back to each of these, which hold nothing that needs
// its destructor run.
inline bool ReadHeaderConfined(png_structp png, png_infop info, FILE* file, png_uint_32* width, png_uint_32* height) {
  // Each Confined function sets its own jump target, since one set in a function that has returned
  // must not be jumped to.
  if (setjmp(png_jmpbuf(png))) return false;
  // Set before the header is read, so an oversized picture fails there and no buffer is allocated
  // for it.
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_init_io(png, file);
  png_read_info(png, info);
  // These conversions bring palette, grey, 16-bit and alpha pictures to 8-bit RGB. They must be
  // requested before png_read_update_info, which works them into the row size.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  // The buffer gets width * 3 bytes per row; a longer row would make libpng write past it.
  return png_get_rowbytes(png, info) == size_t(*width) * 3;
}

inline bool ReadRowsConfined(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

inline bool WriteConfined(png_structp png, png_infop info, FILE* file, int width, int height, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// The pointers lead into picture.rgb and hold only until that vector is resized.
inline std::vector<png_bytep> RowsOf(Picture& picture) {
  std::vector<png_bytep> rows(size_t(picture.height));
  for (int y = 0; y < picture.height; ++y) rows[size_t(y)] = picture.At(0, y);
  return rows;
}

// On failure the picture may already have its new size and only part of its rows, so use it only
// after true.
inline bool ReadPng(const char* path, Picture& picture) {
  File file(std::fopen(path, "rb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool read = info && ReadHeaderConfined(png, info, file.get(), &width, &height);
  if (read) {
    picture.width = int(width);
    picture.height = int(height);
    // With both sides limited to 8192 this is at most 201326592 bytes.
    picture.rgb.assign(size_t(width) * size_t(height) * 3, 0);
    std::vector<png_bytep> rows = RowsOf(picture);
    read = ReadRowsConfined(png, rows.data());
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return read;
}

inline bool WritePng(const char* path, Picture& picture) {
  File file(std::fopen(path, "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows = RowsOf(picture);
  const bool written = info && WriteConfined(png, info, file.get(), picture.width, picture.height, rows.data());
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // Closing through File drops fclose's result, so the flush is what reveals a failed write, such
  // as on a full disk.
  return written && std::fflush(file.get()) == 0;
}

}  // namespace png_pictures
