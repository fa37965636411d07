/*
 * Works out how many bytes a row of pixels takes, first bare and then padded. The two shorter
 * entry points run through the five-argument one, so that size and padding agree.
 */
#include "engine/pixels/row_bytes.h"

namespace {

int64_t UnpaddedRowBytes(int64_t width, int bits) {
  switch (bits) {
    case 1:
      return (width - 1) / 8 + 1;
    case 2:
      return (width - 1) / 4 + 1;
    case 4:
      return (width - 1) / 2 + 1;
    case 8:
      return width;
    case 16:
      return 2 * width;
    case 24:
    case 25:
      return 3 * width;
    case 32:
    case 33:
    case 34:
    case 35:
      return 4 * width;
    default:
      return 0;
  }
}

}  // namespace

int64_t RowBytes(int width, int bits, int alignment, int64_t& unpadded, int64_t& added) {
  unpadded = width > 0 ? UnpaddedRowBytes(width, bits) : 0;
  added = 0;
  if (unpadded > 0 && bits != 32 && bits != 33) {
    const int64_t align = alignment > 0 ? alignment : 4;
    // The outer % keeps an exact fit at 0. Ten pixels of 24 bits take 30 bytes; 30 % 4 is 2, so 2
    // are added.
    added = (align - unpadded % align) % align;
  }
  return unpadded + added;
}

int64_t RowBytes(int width, int bits, int alignment) {
  int64_t unpadded = 0, added = 0;
  return RowBytes(width, bits, alignment, unpadded, added);
}

int64_t RowAlignBytes(int width, int bits, int alignment) {
  int64_t unpadded = 0, added = 0;
  RowBytes(width, bits, alignment, unpadded, added);
  return added;
}
