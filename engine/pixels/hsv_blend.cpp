/*
 * Turns each source pixel into HSV, shifts and scales it there, and writes it back as RGBA at the
 * same index. An `out` block passed in is used at its present size, so it must already hold width
 * x height pixels.
 */
#include "engine/pixels/hsv_blend.h"

#include <algorithm>
#include <cmath>

#include "engine/pixels/color_hsv.h"

bool BlendHSV(int width, int height, float alpha, float hue, float saturation, float value, PixelBlock& out,
              std::span<const RGBA> src) {
  const int64_t count = ImagePixelCount(width, height);
  if (count == 0 || src.size() < size_t(count)) return false;
  if (!out) out = NewPixelBlock(size_t(count) * sizeof(RGBA));
  if (!out) return false;
  RGBA* target = reinterpret_cast<RGBA*>(out.get());
  const float alpha255 = std::clamp(alpha, 0.0f, 1.0f) * 255.0f;
  constexpr float kInverse = 1.0f / 255.0f;
  const int shift = int(std::lround(double(hue) * 360));
  for (int64_t k = 0; k < count; ++k) {
    const RGBA s = src[size_t(k)];
    int hsv[3];
    ConvertRGBToHSV(hsv, s);
    RGBA turned{};
    ConvertHSVToRGB(double((hsv[0] + shift) % 361), hsv[1] * double(saturation) * 0.01,
                    hsv[2] * double(value) * 0.01, turned);
    // Alpha 200 with factor 0.5 gives 200 * 127.5 / 255 = 100. The cap catches float rounding
    // above 255 before the cast.
    turned.alpha = uint8_t(std::min(255.0f, float(s.alpha) * alpha255 * kInverse));
    target[k] = turned;
  }
  return true;
}
