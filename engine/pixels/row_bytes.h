// Row sizes of the engine's pixel layouts: 1, 2, 4 and 8 bits (indexed), 16,
// 24 and 25 (three bytes), 32 to 35 (four bytes).
#pragma once

#include <cstdint>

// Bytes of one row of `width` pixels of `bits` bits each, padded to a
// multiple of `alignment` (<= 0: 4). Depths 32 and 33 are never padded;
// unknown depths and widths <= 0 give 0.
int64_t RowBytes(int width, int bits, int alignment);
// The same, also giving the bytes before padding and the bytes added.
int64_t RowBytes(int width, int bits, int alignment, int64_t& unpadded, int64_t& added);
// Only the bytes added by the padding.
int64_t RowAlignBytes(int width, int bits, int alignment);
