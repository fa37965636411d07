/*
 * Turns a picture by splitting the angle: whole quarter and half turns move the pixels without
 * loss, and the rest below a quarter turn goes through RotateImageSmallAngle, which sends each
 * source pixel to its rounded place. RotateImage picks the turns and passes the result of one
 * step, with its new sides, to the next. The forms share one input check and one formula for a
 * pixel's place in the buffer.
 */
#include "engine/pixels/image_rotation.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The boundaries between the forms of RotateImage.
constexpr double kQuarter = 1.5707963;
// Each boundary lies just below the true multiple of π/2, so an angle between the two already
// takes the whole turn and leaves a rest slightly below zero, which RotateImage raises to 0.
constexpr double kHalf = 3.1415926;
constexpr double kThreeQuarters = 4.7123889;

bool Accepts(int w, int h, std::span<const uint8_t> pixels) {
  return w > 0 && h > 0 && w <= kMaxRotatedSide && h <= kMaxRotatedSide &&
         pixels.size() / 4 / size_t(w) >= size_t(h);
}

// The pixel at screen column x, row y (from the top) of a w x h picture
// stored bottom row first.
size_t ScreenIndex(int w, int h, int x, int y) { return (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4; }

// Rounds a non-negative place to its pixel: one more from a half on.
int Near(double v) {
  const double whole = std::floor(v);
  return int(whole) + (v - whole >= 0.5 ? 1 : 0);
}

}  // namespace

std::vector<uint8_t> RotateImageQuarterTurn(int w, int h, std::span<const uint8_t> pixels, int& newW, int& newH) {
  newW = newH = 0;
  if (!Accepts(w, h, pixels)) return {};
  std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
  for (int i = 0; i < h; ++i) {
    for (int j = 0; j < w; ++j) {
      // Column j, row i goes to column h - 1 - i, row j: in a 3 x 2 picture the top left pixel
      // lands at column 1, row 0, the top right.
      std::memcpy(&out[ScreenIndex(h, w, h - 1 - i, j)], &pixels[ScreenIndex(w, h, j, i)], 4);
    }
  }
  newW = h;
  newH = w;
  return out;
}

std::vector<uint8_t> RotateImageHalfTurn(int w, int h, std::span<const uint8_t> pixels, int& newW, int& newH) {
  newW = newH = 0;
  if (!Accepts(w, h, pixels)) return {};
  const size_t count = size_t(w) * size_t(h);
  std::vector<uint8_t> out(count * 4);
  for (size_t k = 0; k < count; ++k) std::memcpy(&out[(count - 1 - k) * 4], &pixels[k * 4], 4);
  newW = w;
  newH = h;
  return out;
}

std::vector<uint8_t> RotateImageSmallAngle(double angle, int w, int h, std::span<const uint8_t> pixels, int& newW,
                                           int& newH) {
  newW = newH = 0;
  if (!Accepts(w, h, pixels) || !(angle >= 0 && angle < std::numbers::pi / 2)) return {};
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double outW = std::trunc(w * c + h * s + 2);
  const double outH = std::trunc(w * s + h * c + 2);
  if (outW > kMaxRotatedSide || outH > kMaxRotatedSide) return {};
  const int tw = int(outW);
  const int th = int(outH);
  std::vector<uint8_t> out(size_t(tw) * size_t(th) * 4);
  for (size_t k = 0; k < out.size(); k += 4) {
    out[k] = out[k + 1] = out[k + 2] = 255;
    out[k + 3] = 0;
  }
  // Moves the picture right so that its bottom left corner, the leftmost point at these angles,
  // comes to column 0.
  const double offset = h * s;
  for (int i = 0; i < h; ++i) {
    const bool innerRow = i != 0 && i != h - 1;
    for (int j = 0; j < w; ++j) {
      const int x = Near(std::max(0.0, j * c - i * s + offset));
      const int y = Near(std::max(0.0, j * s + i * c));
      if (x >= tw || y >= th) continue;
      const uint8_t* from = &pixels[ScreenIndex(w, h, j, i)];
      std::memcpy(&out[ScreenIndex(tw, th, x, y)], from, 4);
      // The next pixel of the row is written later and replaces this copy where both land on the
      // same place; edge pixels are not doubled, so the outline does not grow.
      if (innerRow && j != 0 && j != w - 1 && x + 1 < tw) std::memcpy(&out[ScreenIndex(tw, th, x + 1, y)], from, 4);
    }
  }
  newW = tw;
  newH = th;
  return out;
}

std::vector<uint8_t> RotateImage(double angle, int w, int h, std::span<const uint8_t> pixels, int& newW, int& newH) {
  newW = newH = 0;
  if (!std::isfinite(angle) || !Accepts(w, h, pixels)) return {};
  angle = std::fmod(angle, 2 * std::numbers::pi);
  if (angle < 0) angle += 2 * std::numbers::pi;
  // Adding 2π to a tiny negative angle such as -1e-20 rounds to 2π itself.
  if (angle >= 2 * std::numbers::pi) angle = 0;
  if (angle < kQuarter) return RotateImageSmallAngle(angle, w, h, pixels, newW, newH);
  int tw = 0;
  int th = 0;
  std::vector<uint8_t> turned;
  double rest = 0;
  if (angle < kHalf) {
    turned = RotateImageQuarterTurn(w, h, pixels, tw, th);
    rest = angle - std::numbers::pi / 2;
  } else {
    turned = RotateImageHalfTurn(w, h, pixels, tw, th);
    rest = angle - std::numbers::pi;
    if (angle >= kThreeQuarters) {
      // The sides go in by value, so tw and th can also take the result.
      turned = RotateImageQuarterTurn(tw, th, turned, tw, th);
      rest = angle - 3 * std::numbers::pi / 2;
    }
  }
  return RotateImageSmallAngle(std::max(rest, 0.0), tw, th, turned, newW, newH);
}
