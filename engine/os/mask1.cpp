/*
 * Stores a mask as tightly packed rows of whole bytes and converts it from surfaces and to or from
 * rows with other padding and row order. In memory the top row comes first and rows have no
 * padding bytes; FromRows and ToRows do the reordering. Unused low bits of a row's last byte stay
 * 0, which the defaulted comparison relies on.
 */
#include "engine/os/mask1.h"

#include <cstring>

#include "engine/os/surface.h"

namespace os {

Mask1::Mask1(int width, int height) {
  if (width <= 0 || height <= 0) return;
  width_ = width;
  height_ = height;
  // Rounds up to whole bytes: a width of 10 takes 2 bytes.
  stride_ = (size_t(width) + 7) / 8;
  bits_.assign(stride_ * size_t(height), 0);
}

bool Mask1::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  // The leftmost pixel is the high bit: x = 10 reads byte 1 of the row, shifted right by 5.
  return bits_[size_t(y) * stride_ + size_t(x) / 8] >> (7 - x % 8) & 1;
}

void Mask1::Set(int x, int y, bool on) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t& byte = bits_[size_t(y) * stride_ + size_t(x) / 8];
  const uint8_t bit = uint8_t(0x80u >> (x % 8));
  byte = on ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

Mask1 Mask1::FromSurface(const Surface& surface, Color32 key) {
  Mask1 mask(surface.Width(), surface.Height());
  // The top byte is masked off here and in each pixel, so alpha plays no part in the match.
  const uint32_t k = key.Packed() & 0x00FFFFFFu;
  for (int y = 0; y < mask.height_; ++y) {
    const uint32_t* row = surface.Row(y);
    for (int x = 0; x < mask.width_; ++x) {
      if ((row[x] & 0x00FFFFFFu) != k) mask.Set(x, y, true);
    }
  }
  return mask;
}

size_t Mask1::RowBytes(int width, int align) {
  if (width <= 0 || align <= 0) return 0;
  const size_t bytes = (size_t(width) + 7) / 8;
  // Rounds up to a multiple of align: 10 pixels need 2 bytes, which become 4 with an align of 4.
  return (bytes + size_t(align) - 1) / size_t(align) * size_t(align);
}

std::optional<Mask1> Mask1::FromRows(const uint8_t* data, size_t size, int width, int height, int align,
                                     bool bottomUp) {
  if (width < 0 || height < 0 || align <= 0) return std::nullopt;
  Mask1 mask(width, height);
  // A zero width or height succeeds before data is looked at, so null data is accepted then; it
  // also keeps rowBytes above 0 for the division below.
  if (mask.bits_.empty()) return mask;
  const size_t rowBytes = RowBytes(width, align);
  // Dividing instead of multiplying rowBytes by height cannot overflow.
  if (!data || size / rowBytes < size_t(height)) return std::nullopt;
  for (int y = 0; y < height; ++y) {
    const int src = bottomUp ? height - 1 - y : y;
    std::memcpy(&mask.bits_[size_t(y) * mask.stride_], data + size_t(src) * rowBytes, mask.stride_);
  }
  // Bits beyond the width are padding: keep them clear so masks compare equal.
  if (width % 8) {
    // For a width of 10 the shift by 2 gives 0x3FC0, cut to 0xC0: the two high bits are kept.
    const uint8_t keep = uint8_t(0xFF00u >> (width % 8));
    for (int y = 0; y < height; ++y) mask.bits_[size_t(y) * mask.stride_ + mask.stride_ - 1] &= keep;
  }
  return mask;
}

std::vector<uint8_t> Mask1::ToRows(int align, bool bottomUp) const {
  const size_t rowBytes = RowBytes(width_, align);
  std::vector<uint8_t> out(rowBytes * size_t(height_), 0);
  for (int y = 0; y < height_; ++y) {
    const int dst = bottomUp ? height_ - 1 - y : y;
    std::memcpy(&out[size_t(dst) * rowBytes], &bits_[size_t(y) * stride_], stride_);
  }
  return out;
}

}  // namespace os
