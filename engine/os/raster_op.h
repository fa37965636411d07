// Bitwise raster operations of the drawing layer.
//
// A binary operation (Rop2) combines a pen or brush colour P with the
// destination D; a ternary operation (an 8-bit code) combines a pattern P, a
// source S and the destination D. Both work bit by bit on the 24 colour bits
// of a pixel; the fourth byte of every pixel written is 255.
#pragma once

#include <cstdint>

namespace os {

// The sixteen binary operations, numbered 1 to 16 so that (value - 1) is the
// truth table: bit (2 * P + D) of it is the result for pen bit P and
// destination bit D.
enum class Rop2 : uint8_t {
  Black = 1,
  NotMergePen,
  MaskNotPen,
  NotCopyPen,
  MaskPenNot,
  Not,
  XorPen,
  NotMaskPen,
  MaskPen,
  NotXorPen,
  Nop,
  MergeNotPen,
  CopyPen,
  MergePenNot,
  MergePen,
  White,
};

// Common ternary codes: bit (4 * P + 2 * S + D) of the code is the result.
namespace rop3 {
constexpr uint8_t kBlackness = 0x00;
constexpr uint8_t kNotSrcErase = 0x11;  // ~(S | D)
constexpr uint8_t kNotSrcCopy = 0x33;   // ~S
constexpr uint8_t kSrcErase = 0x44;     // S & ~D
constexpr uint8_t kDstInvert = 0x55;    // ~D
constexpr uint8_t kPatInvert = 0x5A;    // P ^ D
constexpr uint8_t kSrcInvert = 0x66;    // S ^ D
constexpr uint8_t kSrcAnd = 0x88;       // S & D
constexpr uint8_t kMergePaint = 0xBB;   // ~S | D
constexpr uint8_t kMergeCopy = 0xC0;    // P & S
constexpr uint8_t kSrcCopy = 0xCC;      // S
constexpr uint8_t kSrcPaint = 0xEE;     // S | D
constexpr uint8_t kPatCopy = 0xF0;      // P
constexpr uint8_t kPatPaint = 0xFB;     // P | ~S | D
constexpr uint8_t kWhiteness = 0xFF;
}  // namespace rop3

constexpr uint32_t kColorBits = 0x00FFFFFFu;
constexpr uint32_t kOpaqueByte = 0xFF000000u;

// Masks of all ones or all zeros, one per minterm of a truth table.
constexpr uint32_t MintermMask(unsigned table, unsigned bit) { return (table >> bit & 1u) ? ~0u : 0u; }

inline uint32_t ApplyRop2(Rop2 op, uint32_t p, uint32_t d) {
  const unsigned t = unsigned(op) - 1u;
  const uint32_t r = (MintermMask(t, 0) & ~p & ~d) | (MintermMask(t, 1) & ~p & d) |
                     (MintermMask(t, 2) & p & ~d) | (MintermMask(t, 3) & p & d);
  return (r & kColorBits) | kOpaqueByte;
}

inline uint32_t ApplyRop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i) {
    if (!(code >> i & 1u)) continue;
    r |= ((i & 4u) ? p : ~p) & ((i & 2u) ? s : ~s) & ((i & 1u) ? d : ~d);
  }
  return (r & kColorBits) | kOpaqueByte;
}

// Whether a ternary code reads the pattern, the source or the destination.
constexpr bool Rop3UsesPattern(uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }
constexpr bool Rop3UsesSource(uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
constexpr bool Rop3UsesDest(uint8_t code) { return ((code >> 1) & 0x55) != (code & 0x55); }

}  // namespace os
