// JPEG decoding and encoding over libjpeg-turbo, in the pixel layouts of
// the engine's pictures: rows bottom-up, blue-green-red rows padded to 4
// bytes, or red-green-blue-alpha rows. A library error ends only the call
// that met it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>

#include "engine/pixels/image_struct.h"

struct JpegInfo {
  int width = 0;
  int height = 0;
  int channels = 0;  // 1 gray, 3 colour, 4 four-channel
};

// The size and channel count of the JPEG data; false when it is no JPEG.
bool ReadJpegInfo(std::span<const uint8_t> data, JpegInfo& info);

// A decoded picture: 3 channels as 24-bit rows (blue, green, red, padded to
// 4 bytes) or 4 channels as 32-bit rows (red, green, blue, alpha).
struct JpegPixels {
  int width = 0;
  int height = 0;
  int channels = 0;
  PixelBlock pixels;
};

// Decodes the data at 1/scaleDenominator of its size (1, 2, 4 or 8). Gray and
// colour pictures give 3 channels, four-channel ones 4. Fails on damaged
// data and on pictures past the engine's size caps.
bool DecodeJpeg(std::span<const uint8_t> data, int scaleDenominator, JpegInfo& full, JpegPixels& out);

// Encodes bottom-up rows as a JFIF file into an open file: 3 channels from
// 24-bit rows padded to 4 bytes, 4 channels from 32-bit rows (kept as the
// four channels of the file). quality 0..100.
bool EncodeJpeg(FILE* file, const uint8_t* pixels, int width, int height, int channels, int quality);
