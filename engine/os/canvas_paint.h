// Internal to the canvas: what a span of pixels is painted with, and the
// dash pattern of a one-pixel pen.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/os/canvas.h"

namespace os {

// One colour, or an 8 x 8 two-colour pattern anchored at the origin whose
// pixels of one bit value may be left alone (the gaps of a transparent hatch).
struct Canvas::PaintSource {
  bool solid = true;
  uint32_t color = 0;
  uint32_t colors[2] = {0, 0};  // pattern: for bit 0, for bit 1
  std::array<uint8_t, 8> rows{};
  int skipBit = -1;  // -1: paint every pixel

  // The colour at (x, y), or false when the pixel is left alone.
  bool At(int x, int y, uint32_t& out) const {
    if (solid) {
      out = color;
      return true;
    }
    const int bit = rows[unsigned(y) & 7u] >> (7 - (unsigned(x) & 7u)) & 1;
    if (bit == skipBit) return false;
    out = colors[bit];
    return true;
  }
};

// Runs of pixels four at a time in 16-byte words (one SSE2 register on
// x86-64), the rest one by one.
using PixelQuad = uint32_t __attribute__((vector_size(16)));

inline void FillRun(uint32_t* p, int n, uint32_t value) {
  const PixelQuad quad = {value, value, value, value};
  int i = 0;
  for (; i + 4 <= n; i += 4) std::memcpy(p + i, &quad, sizeof quad);
  for (; i < n; ++i) p[i] = value;
}

// Copies a run of pixels with their fourth bytes set to 255. The runs do
// not overlap, or are the same run.
inline void CopyOpaqueRun(uint32_t* to, const uint32_t* from, int n) {
  const PixelQuad opaque = {kOpaqueByte, kOpaqueByte, kOpaqueByte, kOpaqueByte};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    PixelQuad q;
    std::memcpy(&q, from + i, sizeof q);
    q |= opaque;
    std::memcpy(to + i, &q, sizeof q);
  }
  for (; i < n; ++i) to[i] = from[i] | kOpaqueByte;
}

// Each pixel d of the run becomes low ^ (flip & d).
inline void RopRun(uint32_t* p, int n, uint32_t low, uint32_t flip) {
  const PixelQuad low4 = {low, low, low, low}, flip4 = {flip, flip, flip, flip};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    PixelQuad d;
    std::memcpy(&d, p + i, sizeof d);
    d = low4 ^ (flip4 & d);
    std::memcpy(p + i, &d, sizeof d);
  }
  for (; i < n; ++i) p[i] = low ^ (flip & p[i]);
}

// Writes runs of one row: the paint source through the binary raster
// operation, worked out once per call rather than once per pixel. A pixel
// with destination d becomes low ^ (flip & d): low is the result where d's
// bit is 0, flip the bits where the result follows d. Operations that do not
// read the destination (flip 0) become plain stores.
struct Canvas::SpanWriter {
  struct Rop {
    uint32_t low = 0;
    uint32_t flip = 0;
  };
  static Rop MakeRop(Rop2 op, uint32_t p) {
    const unsigned t = unsigned(op) - 1u;
    const uint32_t whereZero = (MintermMask(t, 0) & ~p) | (MintermMask(t, 2) & p);
    const uint32_t whereOne = (MintermMask(t, 1) & ~p) | (MintermMask(t, 3) & p);
    return Rop{(whereZero & kColorBits) | kOpaqueByte, (whereZero ^ whereOne) & kColorBits};
  }

  SpanWriter(const PaintSource& source, Rop2 op) : solid(source.solid), rows(source.rows), skipBit(source.skipBit) {
    if (solid) {
      rops[0] = rops[1] = MakeRop(op, source.color);
    } else {
      rops[0] = MakeRop(op, source.colors[0]);
      rops[1] = MakeRop(op, source.colors[1]);
    }
  }

  void Write(uint32_t* row, int y, int a, int b) const {
    if (solid) {
      const Rop r = rops[0];
      if (r.flip == 0) {
        FillRun(row + a, b - a, r.low);
      } else {
        RopRun(row + a, b - a, r.low, r.flip);
      }
      return;
    }
    const unsigned bits = rows[unsigned(y) & 7u];
    for (int x = a; x < b; ++x) {
      const int bit = int(bits >> (7 - (unsigned(x) & 7u)) & 1u);
      if (bit == skipBit) continue;
      const Rop& r = rops[bit];
      row[x] = r.low ^ (r.flip & row[x]);
    }
  }

  bool solid;
  std::array<uint8_t, 8> rows;
  int skipBit;
  Rop rops[2];
};

// Where a one-pixel pen is in its dash pattern; pixels count along the
// major axis of each line.
struct Canvas::DashState {
  std::vector<int> pattern;  // empty: solid
  int total = 0;
  int index = 0;
  int left = 0;

  explicit DashState(std::vector<int> lengths) : pattern(std::move(lengths)) {
    for (int& v : pattern) v = std::clamp(v, 1, 1 << 20);
    // An odd pattern repeats with dashes and gaps exchanged: spell it out twice.
    if (pattern.size() % 2) {
      const std::vector<int> once = pattern;
      pattern.insert(pattern.end(), once.begin(), once.end());
    }
    for (int v : pattern) total += v;
    if (!pattern.empty()) left = pattern[0];
  }
  bool Solid() const { return pattern.empty(); }
  bool On() const { return pattern.empty() || index % 2 == 0; }
  void Advance(int64_t steps) {
    if (pattern.empty() || steps <= 0) return;
    if (steps >= left) {
      steps -= left;
      index = (index + 1) % int(pattern.size());
      left = pattern[size_t(index)];
      steps %= total;  // a whole cycle returns to the same place
      while (steps >= left) {
        steps -= left;
        index = (index + 1) % int(pattern.size());
        left = pattern[size_t(index)];
      }
    }
    left -= int(steps);
  }
};

// Calls f(a, b) for each part [a, b) of row y's pixels x0 <= x < x1 inside
// the clip region.
template <class F>
void Canvas::ForClipped(int y, int x0, int x1, F&& f) const {
  if (clipIsBox_) {
    if (y < clipBox_.top || y >= clipBox_.bottom) return;
    const int a = std::max(x0, clipBox_.left);
    const int b = std::min(x1, clipBox_.right);
    if (a < b) f(a, b);
    return;
  }
  auto it = std::partition_point(clipRects_.begin(), clipRects_.end(), [y](const IRect& r) { return r.bottom <= y; });
  for (; it != clipRects_.end() && it->top <= y; ++it) {
    const int a = std::max(x0, it->left);
    const int b = std::min(x1, it->right);
    if (a < b) f(a, b);
  }
}

// The dash pattern of a one-pixel pen, in pixels; empty when solid.
inline std::vector<int> ThinDashes(const Pen& pen) {
  switch (pen.style) {
    case PenStyle::Dash:
      return {18, 6};
    case PenStyle::Dot:
      return {3, 3};
    case PenStyle::DashDot:
      return {9, 6, 3, 6};
    case PenStyle::DashDotDot:
      return {9, 3, 3, 3, 3, 3};
    case PenStyle::User:
      return pen.dashes;
    default:
      return {};
  }
}

// A rectangle from edges that may lie beyond int, cut to int's range.
inline IRect ClampedRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  auto clamp = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return IRect{clamp(left), clamp(top), clamp(right), clamp(bottom)};
}

inline IRect Intersect(const IRect& a, const IRect& b) {
  return IRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

// Packs a colour for writing: colour bytes as given, fourth byte 255.
inline uint32_t Opaque(Color32 c) { return (c.Packed() & kColorBits) | kOpaqueByte; }

}  // namespace os
