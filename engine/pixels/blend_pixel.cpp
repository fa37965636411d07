/*
 * Mixes a layer's colours into a base by a blend mode and an amount, for one pixel or a row.
 * BlendPixel and BlendPixelRow both lead to BlendRowByMode, which picks the mode once per call and
 * then runs a loop made for it: BlendRow for modes that go straight to BlendChannels,
 * BlendHSVParts for those that trade hue, saturation or value. Only a row of four-byte pixels
 * added at full amount leaves this path, for AddRowFull. Dissolve draws from EngineRand, so its
 * result depends on the draws made before it.
 */
#include "engine/pixels/blend_pixel.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/core/geo_types.h"
#include "engine/core/random.h"
#include "engine/pixels/color_hsv.h"

namespace {

// Above this share of the generator's range a dissolved pixel takes the
// layer.
constexpr float kRandomScale = 1.0f / 32670.0f;

using blend_detail::BlendChannels;

// Hue, saturation or value of the result taken from the base or the layer.
void BlendHSVParts(uint8_t* out, const uint8_t* base, const uint8_t* layer, float a, float rest, unsigned short mode) {
  int b[3], l[3];
  ConvertRGBToHSV(b, RGBA{base[0], base[1], base[2], 255});
  ConvertRGBToHSV(l, RGBA{layer[0], layer[1], layer[2], 255});
  // Hue takes one part from the layer, Color takes hue and saturation, and Luminosity takes the
  // value alone; whatever is not taken comes from the base.
  const bool hueOfLayer = mode == kBlendHue || mode == kBlendColor;
  const bool saturationOfLayer = mode == kBlendSaturation || mode == kBlendColor;
  const bool valueOfLayer = mode == kBlendLuminosity;
  RGBA target{};
  // The factor 0.01 turns saturation and value from hundredths into the fractions this conversion
  // is given; hue is passed as it is.
  ConvertHSVToRGB(hueOfLayer ? l[0] : b[0], (saturationOfLayer ? l[1] : b[1]) * 0.01,
                  (valueOfLayer ? l[2] : b[2]) * 0.01, target);
  const int t[3] = {target.red, target.green, target.blue};
  // Base 200 and target 100 at an amount of 0.25 give 200 * 0.75 + 0.25 * 100 = 175. Each base
  // byte is read before the same byte of out is written, so out may be the base itself.
  for (int i = 0; i < 3; ++i) out[i] = uint8_t(blend_detail::Clamp255(int(float(base[i]) * rest + a * float(t[i]))));
}

// The mode is a template argument, so each mode gets its own loop and no choice is made per pixel.
// `step` is the pixel size in bytes and moves all three pointers together.
template <unsigned short Mode>
void BlendRow(uint8_t* out, const uint8_t* base, const uint8_t* layer, size_t count, int step, float a, float rest) {
  for (size_t i = 0; i < count; ++i, out += step, base += step, layer += step)
    BlendChannels<Mode>(out, base, layer, a, rest);
}

}  // namespace

constinit const int32_t kSoftLightLighten[256] = {
    0,  3,  6,  9,  11, 14, 16, 19, 21, 23, 26, 28, 30, 32, 33, 35, 37, 39, 40, 42, 43, 45, 46, 47, 48, 49,
    51, 52, 53, 53, 54, 55, 56, 57, 57, 58, 58, 59, 60, 61, 62, 63, 63, 63, 63, 64, 64, 64, 64, 64, 64, 64,
    64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 63, 63, 63, 63, 63, 63,
    63, 63, 63, 62, 62, 62, 62, 62, 62, 62, 62, 61, 61, 61, 61, 61, 61, 61, 60, 60, 60, 60, 60, 59, 59, 59,
    59, 59, 58, 58, 58, 58, 57, 57, 57, 57, 56, 56, 56, 56, 55, 55, 55, 55, 54, 54, 54, 54, 53, 53, 53, 52,
    52, 52, 51, 51, 51, 51, 50, 50, 50, 49, 49, 49, 48, 48, 48, 47, 47, 47, 46, 46, 46, 45, 45, 45, 44, 44,
    43, 43, 43, 42, 42, 42, 41, 41, 41, 40, 40, 40, 39, 39, 38, 38, 37, 37, 37, 36, 36, 35, 35, 35, 34, 34,
    33, 33, 33, 32, 32, 31, 31, 31, 30, 30, 29, 29, 28, 28, 28, 27, 27, 26, 26, 25, 25, 25, 24, 24, 23, 23,
    22, 22, 21, 21, 21, 20, 20, 19, 19, 18, 18, 17, 17, 16, 16, 15, 15, 15, 14, 14, 13, 13, 12, 12, 11, 11,
    10, 10, 9,  9,  8,  8,  7,  7,  6,  6,  5,  5,  4,  4,  3,  3,  2,  2,  1,  1,  0,  0};

// round(c x (255 - c) / 255)
constinit const int32_t kSoftLightDarken[256] = {
#define WYM_D(c) (2 * (c) * (255 - (c)) + 255) / 510
#define WYM_D4(c) WYM_D(c), WYM_D(c + 1), WYM_D(c + 2), WYM_D(c + 3)
#define WYM_D16(c) WYM_D4(c), WYM_D4(c + 4), WYM_D4(c + 8), WYM_D4(c + 12)
    WYM_D16(0),   WYM_D16(16),  WYM_D16(32),  WYM_D16(48),  WYM_D16(64),  WYM_D16(80),  WYM_D16(96),  WYM_D16(112),
    WYM_D16(128), WYM_D16(144), WYM_D16(160), WYM_D16(176), WYM_D16(192), WYM_D16(208), WYM_D16(224), WYM_D16(240),
#undef WYM_D16
#undef WYM_D4
#undef WYM_D
};

namespace {

// Add at the full amount over four-byte pixels: a saturating add of every
// colour byte, four pixels at a time where the processor has SSE2; the
// fourth byte of out keeps its value.
void AddRowFull(uint8_t* out, const uint8_t* base, const uint8_t* layer, size_t count) {
  size_t i = 0;
#ifdef __SSE2__
  // SSE2 processors are little-endian, so the top byte of each 32-bit lane is the pixel's fourth
  // byte in memory.
  const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
  // Runs only while four whole pixels remain, since each load and store covers 16 bytes. Of 10
  // pixels it takes 8 and leaves 2 to the loop below.
  for (; i + 4 <= count; i += 4) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i * 4));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layer + i * 4));
    // Blending in place, the base holds the fourth bytes to keep.
    const __m128i o = out == base ? b : _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i * 4));
    // Adds the fourth bytes as well; the mask in the next step throws those sums away.
    const __m128i sum = _mm_adds_epu8(b, l);
    const __m128i kept = _mm_or_si128(_mm_andnot_si128(alpha, sum), _mm_and_si128(alpha, o));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), kept);
  }
#endif
  // Finishes the last one to three pixels, or the whole row without SSE2. The sum is formed as
  // int, so 200 + 100 is 300 and is capped to 255 before it is narrowed to a byte.
  for (; i < count; ++i)
    for (size_t c = i * 4; c < i * 4 + 3; ++c) out[c] = uint8_t(std::min(base[c] + layer[c], 255));
}

void BlendRowByMode(uint8_t* out, const uint8_t* base, const uint8_t* layer, size_t count, int bytesPerPixel,
                    float amount, unsigned short mode) {
  // The two weights add up to 1, and the amount is not clamped here.
  const float a = amount, rest = 1.0f - amount;
  const int step = bytesPerPixel;
  switch (mode) {
    case kBlendAdd: return BlendRow<kBlendAdd>(out, base, layer, count, step, a, rest);
    case kBlendSubtract: return BlendRow<kBlendSubtract>(out, base, layer, count, step, a, rest);
    case kBlendDifference: return BlendRow<kBlendDifference>(out, base, layer, count, step, a, rest);
    case kBlendMultiply: return BlendRow<kBlendMultiply>(out, base, layer, count, step, a, rest);
    case kBlendScreen: return BlendRow<kBlendScreen>(out, base, layer, count, step, a, rest);
    case kBlendOverlay: return BlendRow<kBlendOverlay>(out, base, layer, count, step, a, rest);
    case kBlendExclusion: return BlendRow<kBlendExclusion>(out, base, layer, count, step, a, rest);
    case kBlendDarken: return BlendRow<kBlendDarken>(out, base, layer, count, step, a, rest);
    case kBlendLighten: return BlendRow<kBlendLighten>(out, base, layer, count, step, a, rest);
    case kBlendColorDodge: return BlendRow<kBlendColorDodge>(out, base, layer, count, step, a, rest);
    case kBlendColorBurn: return BlendRow<kBlendColorBurn>(out, base, layer, count, step, a, rest);
    case kBlendSoftLight: return BlendRow<kBlendSoftLight>(out, base, layer, count, step, a, rest);
    case kBlendHardLight: return BlendRow<kBlendHardLight>(out, base, layer, count, step, a, rest);
    case kBlendHue:
    case kBlendSaturation:
    case kBlendColor:
    case kBlendLuminosity:
      // These four share one loop and pass the mode on at run time, because BlendHSVParts chooses
      // the parts for each pixel.
      for (size_t i = 0; i < count; ++i, out += step, base += step, layer += step)
        BlendHSVParts(out, base, layer, a, rest, mode);
      return;
    case kBlendDissolve:
      // Takes one draw per pixel, and draws above 16335 (half of 32670) take the layer. The other
      // pixels are not written at all: out keeps what it held, which is the base only when
      // blending in place or after a copy.
      for (size_t i = 0; i < count; ++i, out += step, base += step, layer += step)
        if (float(EngineRand()) * kRandomScale > 0.5f) BlendChannels<kBlendNormal>(out, base, layer, a, rest);
      return;
    // Normal ends up here, and so does any mode number without a case of its own.
    default: return BlendRow<kBlendNormal>(out, base, layer, count, step, a, rest);
  }
}

}  // namespace

void BlendPixel(uint8_t* out, const uint8_t* base, const uint8_t* layer, float amount, unsigned short mode) {
  // With a single pixel the step of 4 only moves the pointers after the work is done, so it has no
  // effect on the result.
  BlendRowByMode(out, base, layer, 1, 4, amount, mode);
}

void BlendPixelRow(uint8_t* out, const uint8_t* base, const uint8_t* layer, size_t count, int bytesPerPixel,
                   float amount, unsigned short mode) {
  // The amount must be exactly 1, as AddRowFull applies no weights, and the pixels must have four
  // bytes, as its mask spares every fourth byte and would hit colours in three-byte pixels.
  if (mode == kBlendAdd && amount == 1.0f && bytesPerPixel == 4) return AddRowFull(out, base, layer, count);
  BlendRowByMode(out, base, layer, count, bytesPerPixel, amount, mode);
}
