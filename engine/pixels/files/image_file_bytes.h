// The reading of a whole image file into memory, where the byte reader
// parses it. Pictures made from files keep to the size limits of
// engine/pixels/image_struct.h (ImagePixelCount).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// Files above this size are not read.
inline constexpr size_t kMaxImageFileBytes = size_t(512) << 20;

// Reads the whole file, from its start, into bytes. False when the file
// cannot be read or is larger than kMaxImageFileBytes.
bool ReadImageFileBytes(FILE* file, std::vector<uint8_t>& bytes);

// A colour reference made by the colour allocator (its marker in the top
// byte), as file readers give their colour keys.
constexpr uint32_t FileColorKey(uint8_t red, uint8_t green, uint8_t blue) {
  return 0x02000000u | uint32_t(blue) << 16 | uint32_t(green) << 8 | red;
}
