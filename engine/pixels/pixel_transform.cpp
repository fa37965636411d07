/*
 * Turns, shears, crops, scales and flips whole pixel buffers. ImageTransform chains these steps
 * through a WorkPicture: scale and flips first, then the x shear, the y shear, the rotation and
 * the crop, each step reading the picture and size the one before left. The corner points start on
 * the scaled picture, are updated by the shears and turns, and their bounding box decides the
 * crop. The single operations pass their input through Checked before reading it, and those that
 * make a new buffer write the caller's sizes only once it is filled.
 */
#include "engine/pixels/pixel_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/pixels/image_resize.h"

namespace {

int KindBytes(int kind) {
  switch (kind) {
    case 8: return 1;
    case 24: return 3;
    case 32: return 4;
    default: return 0;
  }
}

// The layout of a buffer of that kind when it is supported and `data` holds
// it; bytesPerPixel 0 otherwise.
PixelLayout Checked(int width, int height, int kind, std::span<const uint8_t> data, bool aligned) {
  PixelLayout layout{width, height, KindBytes(kind), aligned};
  const int64_t bytes = layout.Bytes();
  // A bytesPerPixel of 0 is the one sign of refusal the callers test. A buffer longer than needed
  // passes, and its surplus is ignored.
  if (bytes == 0 || int64_t(data.size()) < bytes) layout.bytesPerPixel = 0;
  return layout;
}

// A zeroed buffer of that layout; null beyond the limits.
PixelBlock NewZeroed(const PixelLayout& layout) {
  const int64_t bytes = layout.Bytes();
  if (bytes == 0) return nullptr;
  PixelBlock block = NewPixelBlock(size_t(bytes));
  // The zeros stay visible: shears leave pixels uncovered, and the row copies do not write the
  // padding of aligned rows.
  if (block) std::memset(block.get(), 0, size_t(bytes));
  return block;
}

const uint8_t* PixelAt(std::span<const uint8_t> data, const PixelLayout& layout, int row, int column) {
  return data.data() + layout.Stride() * row + int64_t(column) * layout.bytesPerPixel;
}

// Result (row i, column j) from the source pixel that `from` names.
template <typename From>
PixelBlock Remap(int& width, int& height, std::span<const uint8_t> data, const PixelLayout& in, int newWidth,
                 int newHeight, From from) {
  const PixelLayout out{newWidth, newHeight, in.bytesPerPixel, in.aligned};
  PixelBlock block = NewZeroed(out);
  if (!block) return nullptr;
  const size_t n = size_t(in.bytesPerPixel);
  for (int i = 0; i < newHeight; ++i) {
    uint8_t* target = block.get() + out.Stride() * i;
    for (int j = 0; j < newWidth; ++j, target += n) {
      // `from` must name a pixel inside the source, as the position is used unchecked.
      const PixelPoint p = from(i, j);
      std::memcpy(target, PixelAt(data, in, p.y, p.x), n);
    }
  }
  width = newWidth;
  height = newHeight;
  return block;
}

// Halves go up for both signs: 2.5 gives 3 and -2.5 gives -2, unlike RoundAway.
int RoundHalfUp(double v) { return int(std::floor(v + 0.5)); }

// The offset of line k of n lines in a shear of m.
int ShearOffset(int k, int n, int m) {
  if (n <= 1) return 0;
  return std::min(m, RoundHalfUp(double(k) * m / (n - 1)));
}

// Widening comes before abs, since the lowest int has no positive counterpart in int.
bool ShearFits(int side, int shift) { return std::abs(int64_t(shift)) + side <= kMaxImageSide; }

PixelBlock Copy(std::span<const uint8_t> data, const PixelLayout& layout) {
  PixelBlock block = NewPixelBlock(size_t(layout.Bytes()));
  if (block) std::memcpy(block.get(), data.data(), size_t(layout.Bytes()));
  return block;
}

// Bytes of a buffer of that kind and size.
size_t BufferBytes(int width, int height, int kind, bool aligned) {
  return size_t(PixelLayout{width, height, KindBytes(kind), aligned}.Bytes());
}

// The working buffer of ImageTransform: the caller's data until a step made
// a buffer of its own.
struct WorkPicture {
  int width;
  int height;
  int kind;
  bool aligned;
  // Covers the bytes of the current picture, in the caller's data or in `owned`.
  std::span<const uint8_t> view;
  // Null as long as no step has made a buffer, which ImageTransform reads as "nothing changed".
  PixelBlock owned;

  // Takes a step's buffer (a null one keeps the current picture).
  void Take(PixelBlock next) {
    if (!next) return;
    // This frees the buffer `view` may point into, so `view` is set again at once. Its length
    // comes from width and height, which must already be those of the new picture.
    owned = std::move(next);
    view = {owned.get(), BufferBytes(width, height, kind, aligned)};
  }
  std::span<uint8_t> Writable() {
    // The first write makes a private copy, so the in-place flips never touch the caller's data.
    // An empty span tells that the copy could not be made.
    if (!owned) {
      const PixelLayout layout{width, height, KindBytes(kind), aligned};
      owned = Copy(view, layout);
      if (!owned) return {};
      view = {owned.get(), view.size()};
    }
    return {owned.get(), view.size()};
  }
};

// Brings an angle into (-π, π].
double Normalised(double angle) {
  // remainder answers from -π to π, both ends included; the lower end is then moved to π, so a
  // half turn has one form. An angle of 3π/2 becomes -π/2.
  angle = std::remainder(angle, 2 * std::numbers::pi);
  return angle <= -std::numbers::pi ? angle + 2 * std::numbers::pi : angle;
}

bool Near(double angle, double target) { return std::abs(angle - target) < 0.001; }

// Symmetric about zero, so opposite angles give opposite shears: 2.5 gives 3 and -2.5 gives -3.
int RoundAway(double v) { return int(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5)); }

// Rotation of the working picture with the corners following.
bool Rotate(WorkPicture& work, PixelCorners& corners, double angle) {
  constexpr double pi = std::numbers::pi;
  angle = Normalised(angle);
  if (Near(angle, 0)) return true;
  // `turn` writes the new size into `work` before Take measures the buffer and before `corner`
  // runs; the corner functions hold `work` by reference and so see the size after the turn.
  auto quarter = [&](auto turn, auto corner) {
    PixelBlock next = turn(work.width, work.height, work.kind, work.view, work.aligned);
    if (!next) return false;
    work.Take(std::move(next));
    for (PixelPoint& p : corners) p = corner(p);
    return true;
  };
  auto half = [&] {
    // Corners lie on pixel edges, from 0 to the full width, and so mirror as width - x, while the
    // pixels themselves go to width - 1 - x.
    return quarter(ImageRotate180, [&](PixelPoint p) { return PixelPoint{work.width - p.x, work.height - p.y}; });
  };
  if (Near(angle, pi / 2)) {
    return quarter(ImageRotate270, [&](PixelPoint p) { return PixelPoint{p.y, work.height - p.x}; });
  }
  if (Near(std::abs(angle), pi)) return half();
  if (Near(angle, -pi / 2)) {
    return quarter(ImageRotate90, [&](PixelPoint p) { return PixelPoint{work.width - p.y, p.x}; });
  }
  // A half turn first leaves at most a quarter turn for the shears, which keeps tan(angle / 2)
  // within -1 to 1. An angle of 2.5 becomes a half turn and about -0.64.
  if (std::abs(angle) > pi / 2) {
    if (!half()) return false;
    angle += angle > 0 ? -pi : pi;
  }
  if (std::abs(angle) <= 0.001) return true;
  const double t = std::tan(angle / 2);
  const double s = std::sin(angle);
  // Each shift uses the size the previous shear left. For 100 x 100 and an angle of 0.5, the first
  // shift is 26 (width 126), the second round(126 x 0.479) = 60 (height 160) and the third
  // round(160 x 0.255) = 41 (width 167).
  int shift = RoundAway(work.height * t);
  // Tested here because XShearImage answers null both for a shift too large and for a shift of 0,
  // and Take skips a null: right for 0, but a missing shear otherwise.
  if (!ShearFits(work.width, shift)) return false;
  work.Take(XShearImage(work.width, work.height, work.kind, work.view, shift, &corners, work.aligned));
  shift = RoundAway(work.width * s);
  if (!ShearFits(work.height, shift)) return false;
  work.Take(YShearImage(work.width, work.height, work.kind, work.view, shift, &corners, work.aligned));
  shift = RoundAway(work.height * t);
  if (!ShearFits(work.width, shift)) return false;
  work.Take(XShearImage(work.width, work.height, work.kind, work.view, shift, &corners, work.aligned));
  return true;
}

// Scales (mode 2) and flips the working picture; false when refused.
bool ScaleAndFlip(WorkPicture& work, XY scale) {
  const bool flipX = scale.x < 0;
  const bool flipY = scale.y < 0;
  const double sx = std::abs(scale.x);
  const double sy = std::abs(scale.y);
  if (sx != 1 || sy != 1) {
    const double w = std::floor(sx * work.width + 0.5);
    const double h = std::floor(sy * work.height + 0.5);
    // Compared as doubles before the conversion to int, and written as a negation so that a NaN
    // scale is refused too.
    if (!(w >= 1 && h >= 1 && w <= kMaxImageSide && h <= kMaxImageSide)) return false;
    int newWidth = int(w);
    int newHeight = int(h);
    bool resized = false;
    PixelBlock next = ImageResize(work.width, work.height, work.kind, work.view, newWidth, newHeight, resized, 2,
                                  work.aligned);
    // Without a new buffer, a newWidth of 0 counts as refusal; any other value goes on with the
    // picture unscaled.
    if (resized) {
      // The sizes are set first because Take computes the length of `view` from them.
      work.width = newWidth;
      work.height = newHeight;
      work.Take(std::move(next));
    } else if (newWidth == 0) {
      return false;
    }
  }
  const int bits = work.kind;
  if (flipY) {
    const std::span<uint8_t> pixels = work.Writable();
    if (pixels.empty()) return false;
    UpSideDownImage(pixels, work.width, work.height, bits, work.aligned);
  }
  if (flipX) {
    const std::span<uint8_t> pixels = work.Writable();
    if (pixels.empty()) return false;
    MirrorImage(pixels, work.width, work.height, bits, work.aligned);
  }
  return true;
}

}  // namespace

PixelBlock ImageRotate90(int& width, int& height, int kind, std::span<const uint8_t> data, bool aligned) {
  const PixelLayout in = Checked(width, height, kind, data, aligned);
  if (in.bytesPerPixel == 0) return nullptr;
  const int w = width;
  // The sizes go in swapped. A picture 3 wide and 2 high becomes 2 wide and 3 high; its top row is
  // source column 2, and source pixel (0, 0) ends at the bottom left.
  return Remap(width, height, data, in, height, width, [&](int i, int j) { return PixelPoint{w - 1 - i, j}; });
}

PixelBlock ImageRotate180(int& width, int& height, int kind, std::span<const uint8_t> data, bool aligned) {
  const PixelLayout in = Checked(width, height, kind, data, aligned);
  if (in.bytesPerPixel == 0) return nullptr;
  const int w = width, h = height;
  return Remap(width, height, data, in, w, h, [&](int i, int j) { return PixelPoint{w - 1 - j, h - 1 - i}; });
}

PixelBlock ImageRotate270(int& width, int& height, int kind, std::span<const uint8_t> data, bool aligned) {
  const PixelLayout in = Checked(width, height, kind, data, aligned);
  if (in.bytesPerPixel == 0) return nullptr;
  const int h = height;
  // The inverse of ImageRotate90: source pixel (0, 0) goes to the last column of row 0.
  return Remap(width, height, data, in, height, width, [&](int i, int j) { return PixelPoint{i, h - 1 - j}; });
}

PixelBlock XShearImage(int& width, int& height, int kind, std::span<const uint8_t> data, int shift,
                       PixelCorners* corners, bool aligned) {
  const PixelLayout in = Checked(width, height, kind, data, aligned);
  if (in.bytesPerPixel == 0 || shift == 0 || !ShearFits(width, shift)) return nullptr;
  const int m = std::abs(shift);
  const PixelLayout out{width + m, height, in.bytesPerPixel, aligned};
  PixelBlock block = NewZeroed(out);
  if (!block) return nullptr;
  auto offset = [&](int row) {
    const int o = ShearOffset(row, height, m);
    // For height 5, a shift of 2 moves the rows by 2, 1, 1, 0, 0 and a shift of -2 by 0, 1, 1, 2,
    // 2. Offsets are never negative, so the picture stays inside the widened rows.
    return shift > 0 ? m - o : o;
  };
  for (int i = 0; i < height; ++i) {
    std::memcpy(block.get() + out.Stride() * i + int64_t(offset(i)) * in.bytesPerPixel, PixelAt(data, in, i, 0),
                size_t(width) * size_t(in.bytesPerPixel));
  }
  if (corners) {
    // A lower corner has y equal to height, one past the last row, and takes that row's offset
    // through the clamp.
    for (PixelPoint& p : *corners) p.x += offset(std::clamp(p.y, 0, height - 1));
  }
  // Set last, as the row copies above still need the old width.
  width = out.width;
  return block;
}

PixelBlock YShearImage(int& width, int& height, int kind, std::span<const uint8_t> data, int shift,
                       PixelCorners* corners, bool aligned) {
  const PixelLayout in = Checked(width, height, kind, data, aligned);
  if (in.bytesPerPixel == 0 || shift == 0 || !ShearFits(height, shift)) return nullptr;
  const int m = std::abs(shift);
  const PixelLayout out{width, height + m, in.bytesPerPixel, aligned};
  PixelBlock block = NewZeroed(out);
  if (!block) return nullptr;
  auto offset = [&](int column) {
    const int o = ShearOffset(column, width, m);
    // The sign rule is the reverse of XShearImage: a positive shift keeps column 0 and moves the
    // last column furthest. This lets Rotate pass shifts of the same sign for all three shears of
    // one angle.
    return shift < 0 ? m - o : o;
  };
  const size_t n = size_t(in.bytesPerPixel);
  for (int j = 0; j < width; ++j) {
    const int o = offset(j);
    for (int i = 0; i < height; ++i) {
      std::memcpy(block.get() + out.Stride() * (i + o) + int64_t(j) * int64_t(n), PixelAt(data, in, i, j), n);
    }
  }
  if (corners) {
    for (PixelPoint& p : *corners) p.y += offset(std::clamp(p.x, 0, width - 1));
  }
  height = out.height;
  return block;
}

PixelBlock CropToRect(int& width, int& height, int kind, std::span<const uint8_t> data, PixelPoint from,
                      PixelPoint to, bool aligned) {
  const PixelLayout in = Checked(width, height, kind, data, aligned);
  if (in.bytesPerPixel == 0) return nullptr;
  // Limited to width, not width - 1: a start beyond the edge leaves a newWidth of 0 or less and is
  // answered with null below.
  from.x = std::clamp(from.x, 0, width);
  from.y = std::clamp(from.y, 0, height);
  const int newWidth = std::min(to.x, width) - from.x;
  const int newHeight = std::min(to.y, height) - from.y;
  if (newWidth <= 0 || newHeight <= 0 || (newWidth == width && newHeight == height)) return nullptr;
  const PixelLayout out{newWidth, newHeight, in.bytesPerPixel, aligned};
  PixelBlock block = NewZeroed(out);
  if (!block) return nullptr;
  for (int i = 0; i < newHeight; ++i) {
    std::memcpy(block.get() + out.Stride() * i, PixelAt(data, in, from.y + i, from.x),
                size_t(newWidth) * size_t(in.bytesPerPixel));
  }
  width = newWidth;
  height = newHeight;
  return block;
}

PixelBlock CropImage(int& width, int& height, int kind, std::span<const uint8_t> data, const PixelCorners& corners,
                     bool aligned) {
  // Seeding both ends with a real corner keeps the box right when all corners are negative or
  // beyond the picture.
  PixelPoint low{corners[0]}, high{corners[0]};
  for (const PixelPoint& p : corners) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  return CropToRect(width, height, kind, data, {std::max(low.x, 0), std::max(low.y, 0)},
                    {std::min(high.x, width), std::min(high.y, height)}, aligned);
}

PixelBlock ImageTransform(int& width, int& height, int kind, std::span<const uint8_t> data, XY& scale, XY& shear,
                          double angle, bool& changed, bool aligned) {
  changed = false;
  // remainder turns an infinite angle into NaN, which would fail every comparison in Rotate and
  // reach the shears.
  if (Checked(width, height, kind, data, aligned).bytesPerPixel == 0 || !std::isfinite(angle)) return nullptr;
  const int callerWidth = width;
  // The view is cut to the picture's own bytes, because Writable takes its size over for the copy.
  WorkPicture work{width, height, kind, aligned, data.first(BufferBytes(width, height, kind, aligned)), nullptr};
  if (!ScaleAndFlip(work, scale)) return nullptr;
  // Taken after scaling, so the corners fit the picture that is sheared and turned. Width and
  // height are exclusive edges, matching the `to` of CropToRect.
  PixelCorners corners{PixelPoint{0, 0}, {work.width, 0}, {work.width, work.height}, {0, work.height}};
  // Both factors use the scaled size before a shear enlarges it: 0.5 on a 200 x 100 picture
  // becomes 0.25. The caller sees the new values even if a later step refuses.
  shear.x = shear.x * float(work.height) / float(work.width);
  shear.y = shear.y * float(work.width) / float(work.height);
  if (std::abs(shear.x) > 0.001f) {
    const double shift = std::floor(double(shear.x) * callerWidth + 0.5);
    if (!(std::abs(shift) <= kMaxImageSide)) return nullptr;
    work.Take(XShearImage(work.width, work.height, kind, work.view, int(shift), &corners, aligned));
  }
  if (std::abs(shear.y) > 0.001f) {
    const double shift = std::floor(double(shear.y) * callerWidth + 0.5);
    if (!(std::abs(shift) <= kMaxImageSide)) return nullptr;
    work.Take(YShearImage(work.width, work.height, kind, work.view, int(shift), &corners, aligned));
  }
  if (!Rotate(work, corners, angle)) return nullptr;
  work.Take(CropImage(work.width, work.height, kind, work.view, corners, aligned));
  // No step made a buffer, so the caller keeps its data, with `changed` still false and the sizes
  // as they were.
  if (!work.owned) return nullptr;
  width = work.width;
  height = work.height;
  changed = true;
  return std::move(work.owned);
}

void UpSideDownImage(std::span<uint8_t> data, int width, int height, int bitsPerPixel, bool aligned) {
  if (height < 2 || width <= 0 || bitsPerPixel <= 0) return;
  // Counted in bits, so kinds other than 8, 24 and 32 work as well; a remainder below a whole byte
  // is dropped.
  const int64_t length = int64_t(width) * bitsPerPixel / 8;
  if (length <= 0) return;
  const int64_t stride = aligned ? (length + 3) / 4 * 4 : length;
  // Dividing the size avoids a product of stride and height that could overflow.
  if (int64_t(data.size()) / stride < height) return;
  std::vector<uint8_t> swap(static_cast<size_t>(length));
  // Half the height is enough, as each pass moves two rows; the middle row of an odd height stays,
  // and padding is not exchanged.
  for (int i = 0; i < height / 2; ++i) {
    uint8_t* a = data.data() + stride * i;
    uint8_t* b = data.data() + stride * (height - 1 - i);
    std::memcpy(swap.data(), a, size_t(length));
    std::memcpy(a, b, size_t(length));
    std::memcpy(b, swap.data(), size_t(length));
  }
}

void MirrorImage(std::span<uint8_t> data, int width, int height, int bitsPerPixel, bool aligned) {
  const int n = KindBytes(bitsPerPixel);
  if (n == 0 || width < 2 || height <= 0) return;
  const PixelLayout layout{width, height, n, aligned};
  const int64_t bytes = layout.Bytes();
  if (bytes == 0 || int64_t(data.size()) < bytes) return;
  for (int i = 0; i < height; ++i) {
    uint8_t* row = data.data() + layout.Stride() * i;
    for (int j = 0; j < width / 2; ++j) {
      // Exchanges whole pixels, keeping their byte order. In a row of 5, pixels 0 and 4 and then 1
      // and 3 change places.
      std::swap_ranges(row + j * n, row + j * n + n, row + (width - 1 - j) * n);
    }
  }
}
