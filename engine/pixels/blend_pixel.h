// The nineteen blend modes of pictures and modifiers: one colour (the
// layer) laid on a pixel (the base) by a mode and an amount. Colours are the
// first three bytes of each pixel; the fourth is never written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

enum BlendMode : unsigned short {
  kBlendNormal = 0,
  kBlendAdd = 1,
  kBlendSubtract = 2,
  kBlendDifference = 3,
  kBlendMultiply = 4,
  kBlendScreen = 5,
  kBlendOverlay = 6,
  kBlendExclusion = 7,
  kBlendDarken = 8,
  kBlendLighten = 9,
  kBlendColorDodge = 10,
  kBlendColorBurn = 11,
  kBlendSoftLight = 12,
  kBlendHardLight = 13,
  kBlendHue = 14,
  kBlendSaturation = 15,
  kBlendColor = 16,
  kBlendLuminosity = 17,
  kBlendDissolve = 18,
};

// The soft-light darkening and lightening of a base channel value.
extern const int32_t kSoftLightDarken[256];
extern const int32_t kSoftLightLighten[256];

// out's bytes 0 to 2 from base and layer by the mode (modes above 18 are
// Normal) and the amount, 0 to 1. out may be base. Dissolve draws from the
// engine's generator and leaves out unchanged on half of the draws.
void BlendPixel(uint8_t* out, const uint8_t* base, const uint8_t* layer, float amount, unsigned short mode);
// BlendPixel over `count` pixels of `bytesPerPixel` bytes (3 or 4) each,
// the mode chosen once for the row.
void BlendPixelRow(uint8_t* out, const uint8_t* base, const uint8_t* layer, size_t count, int bytesPerPixel,
                   float amount, unsigned short mode);

namespace blend_detail {

inline int Clamp255(int v) { return std::clamp(v, 0, 255); }

// The target of a channel mode for base B and layer C (the result for the
// modes that give it whole: Add, Subtract).
template <unsigned short Mode>
inline int ChannelResult(int B, int C, float a, float rest) {
  int T = C;
  if constexpr (Mode == kBlendAdd) {
    return Clamp255(int(a * float(C) + float(B)));
  } else if constexpr (Mode == kBlendSubtract) {
    return Clamp255(int(float(B) - a * float(C)));
  } else if constexpr (Mode == kBlendDifference) {
    T = C > B ? C - B : B - C;
    return std::min(int(a * float(T) + rest * float(B)), 255);
  } else if constexpr (Mode == kBlendMultiply) {
    T = C * B / 255;
  } else if constexpr (Mode == kBlendScreen) {
    T = (255 - B) * C / 255 + B;
  } else if constexpr (Mode == kBlendOverlay) {
    if (B > 126)
      T = B + (C - 127) * (255 - B) * 2 / 255;
    else if (C >= 128)
      T = 2 * C * B / 255;
    else
      T = B - (127 - C) * B * 2 / 255;
    T = std::min(T, 255);
  } else if constexpr (Mode == kBlendExclusion) {
    T = C + (255 - 2 * C) * B / 255;
  } else if constexpr (Mode == kBlendDarken) {
    T = std::min(B, C);
  } else if constexpr (Mode == kBlendLighten) {
    T = std::max(B, C);
  } else if constexpr (Mode == kBlendColorDodge) {
    T = C == 255 ? (B > 0 ? 255 : 0) : std::min(B * 255 / (255 - C), 255);
  } else if constexpr (Mode == kBlendColorBurn) {
    T = C == 0 ? (B == 255 ? 255 : 0) : std::max(255 + (B - 255) * 255 / C, 0);
  } else if constexpr (Mode == kBlendSoftLight) {
    T = C < 127 ? B - kSoftLightDarken[B] * (128 - C) / 128 : B + kSoftLightLighten[B] * (C - 127) / 128;
  } else if constexpr (Mode == kBlendHardLight) {
    T = std::min(C >= 128 ? (511 - 2 * C) * B / 255 + 2 * C - 256 : 2 * B * C / 255, 255);
  }
  return Clamp255(int(rest * float(B) + a * float(T)));
}

template <unsigned short Mode>
inline void BlendChannels(uint8_t* out, const uint8_t* base, const uint8_t* layer, float a, float rest) {
  const int r = ChannelResult<Mode>(base[0], layer[0], a, rest);
  const int g = ChannelResult<Mode>(base[1], layer[1], a, rest);
  const int b = ChannelResult<Mode>(base[2], layer[2], a, rest);
  out[0] = uint8_t(r);
  out[1] = uint8_t(g);
  out[2] = uint8_t(b);
}

}  // namespace blend_detail
