/*
 * Fills a vector from an open file in steps of up to 64 KiB, so the size need not be known
 * beforehand; a failure leaves it empty.
 */
#include "engine/pixels/files/image_file_bytes.h"

#include <algorithm>

bool ReadImageFileBytes(FILE* file, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!file || std::fseek(file, 0, SEEK_SET) != 0) return false;
  constexpr size_t kChunk = 64 * 1024;
  for (;;) {
    const size_t used = bytes.size();
    if (used == kMaxImageFileBytes) {
      // Only a file that ends exactly at the cap is taken.
      if (std::fgetc(file) == EOF && !std::ferror(file)) return true;
      bytes.clear();
      return false;
    }
    bytes.resize(used + std::min(kChunk, kMaxImageFileBytes - used));
    const size_t got = std::fread(bytes.data() + used, 1, bytes.size() - used, file);
    // Trims what fread left unfilled. A file of exactly 64 KiB takes a second round, which gets 0
    // bytes and ends the loop.
    bytes.resize(used + got);
    if (got == 0 || std::feof(file) || std::ferror(file)) break;
  }
  if (std::ferror(file)) {
    bytes.clear();
    return false;
  }
  return true;
}
