#include "engine/animation/animators/color_modifier.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/animation/deformers/deformer.h"
#include "engine/core/random.h"
#include "engine/platform/named_drawing_object.h"

namespace {

// The random weight's divisor: the generator's values reach a little
// past 1.
constexpr float kRandomWeightDivisor = 32670.0f;

// Truncated towards zero into 0 … 255 (the conversion truncates; it runs
// for every pixel, so no call to the library's trunc); not a number gives 0.
inline uint8_t Channel(float v) { return uint8_t(int(std::max(0.0f, std::min(v, 255.0f)))); }

inline uint8_t AlphaOf(float w, bool reverse) {
  const uint8_t a = Channel(w * 255);
  return reverse ? uint8_t(255 - a) : a;
}

inline uint8_t Tint(uint8_t own, uint8_t blend, float w, bool reverse) {
  return reverse ? Channel((1 - w) * float(blend) + w * float(own)) : Channel((1 - w) * float(own) + w * float(blend));
}

// The evolution fraction of the colour kinds: the framework's.
ColorWaveFrame WaveFrame(const Modifier& m, float amplitude, float initialPhase, float speed) {
  if (!(m.aniStyle & kAnimateEvolving)) return ColorWaveFrame{amplitude, initialPhase, 0, false};
  const float t = m.EvolutionFraction();
  const bool periodic = m.aniStyle & kAnimatePeriodic;
  const float r = t * speed * kDeformerTwoPi;
  return ColorWaveFrame{periodic ? (1 - t) * amplitude : amplitude, r - kDeformerTwoPi * std::trunc(r / kDeformerTwoPi), r, periodic};
}

// The blend of one point.
inline void BlendPixel(RGBA& colour, float w, uint32_t blendStyle, const RGBA& blend) {
  const bool reverse = blendStyle & kBlendReverse;
  if ((blendStyle & ~uint32_t(kBlendReverse)) == 0) {
    colour.alpha = AlphaOf(w, reverse);
    return;
  }
  if (blendStyle & kBlendAlpha) colour.alpha = AlphaOf(w, reverse);
  if (blendStyle & kBlendRedTint) colour.red = Tint(colour.red, blend.red, w, reverse);
  if (blendStyle & kBlendGreenTint) colour.green = Tint(colour.green, blend.green, w, reverse);
  if (blendStyle & kBlendBlueTint) colour.blue = Tint(colour.blue, blend.blue, w, reverse);
}

// The rows work on four points at once in SSE registers (every x86-64
// processor has SSE2): the weights of four neighbours, then the blend of
// their four pixels. The formulas below are written once for a single float
// and for four lanes, in the same order of operations, so that a row gives
// exactly what its points give one at a time.
using Lanes = __m128;

template <typename T>
T Splat(float v) {
  if constexpr (std::is_same_v<T, float>)
    return v;
  else
    return _mm_set1_ps(v);
}

inline float Truncated(float v) { return float(int(v)); }
inline Lanes Truncated(Lanes v) { return _mm_cvtepi32_ps(_mm_cvttps_epi32(v)); }
inline float Root(float v) { return std::sqrt(v); }
inline Lanes Root(Lanes v) { return _mm_sqrt_ps(v); }
inline float Magnitude(float v) { return std::fabs(v); }
inline Lanes Magnitude(Lanes v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }

// sin(x) within 4e-6, folded onto [−π/2, π/2] and summed to the ninth
// power; each step works out its other value before choosing, so that the
// choices are selections, without branches.
template <typename T>
T RowSine(T x) {
  constexpr float kPi = 3.14159265f;
  constexpr float kHalfPi = 1.57079633f;
  constexpr float kTurn = 6.28318531f;
  T r = x - Truncated(x * (1 / kTurn)) * kTurn;
  const T down = r - kTurn;
  r = r > kPi ? down : r;
  const T up = r + kTurn;
  r = r < -kPi ? up : r;
  const T mirrored = kPi - r;
  r = r > kHalfPi ? mirrored : r;
  const T mirroredBelow = -kPi - r;
  r = r < -kHalfPi ? mirroredBelow : r;
  const T r2 = r * r;
  return r * (1 + r2 * (-1.0f / 6 + r2 * (1.0f / 120 + r2 * (-1.0f / 5040 + r2 * (1.0f / 362880)))));
}

// The weight of a point a wave leaves alone (beyond a periodic front).
constexpr float kLeftAlone = -1;

// Points at this distance or beyond are left alone: the front of a
// periodic wave, else nowhere.
inline float FrontOf(const ColorWaveFrame& f) {
  return f.periodic ? f.front : std::numeric_limits<float>::infinity();
}

template <typename T>
T WeightOfHeight(T v) {
  const T zero = Splat<T>(0);
  const T two = Splat<T>(2);
  return (v < 0 ? zero : v > 2 ? two : v) * 0.5f;
}

// The weight of a wave's point at distance d whose sine runs at `angle`;
// `fall` is the attenuation, at least 0.
template <typename T>
T WaveWeight(float amplitude, float front, float fall, T d, T angle) {
  const T w = WeightOfHeight(amplitude / (fall * d * (d + 1) + 1) * (RowSine(angle) + 1));
  return d >= front ? Splat<T>(kLeftAlone) : w;
}

inline void BlendWeighed(RGBA& colour, float w, uint32_t style, const RGBA& blend) {
  if (w >= 0) BlendPixel(colour, w, style, blend);
}

// Bytes 0 … 255 from lanes: clamped first (not a number gives 0), then
// truncated.
inline __m128i Channels(Lanes v) {
  return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255)));
}

inline __m128i Select(__m128i mask, __m128i chosen, __m128i other) {
  return _mm_or_si128(_mm_and_si128(mask, chosen), _mm_andnot_si128(mask, other));
}

template <int lane>
Lanes Broadcast(Lanes v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(lane, lane, lane, lane));
}

template <int lane>
__m128i Broadcast(__m128i v) {
  return _mm_shuffle_epi32(v, _MM_SHUFFLE(lane, lane, lane, lane));
}

// BlendPixel for four pixels by four weights: the blend style, read once a
// row, becomes masks over the four channels of a pixel (red, green, blue,
// alpha in memory order).
class QuadBlender {
 public:
  QuadBlender(uint32_t style, const RGBA& blend)
      : reverse_(style & kBlendReverse),
        blend_(_mm_setr_ps(blend.red, blend.green, blend.blue, blend.alpha)) {
    const bool alphaOnly = (style & ~uint32_t(kBlendReverse)) == 0;
    const auto on = [alphaOnly](bool tint) { return !alphaOnly && tint ? -1 : 0; };
    tinted_ = _mm_setr_epi32(on(style & kBlendRedTint), on(style & kBlendGreenTint), on(style & kBlendBlueTint), 0);
    alpha_ = _mm_setr_epi32(0, 0, 0, alphaOnly || (style & kBlendAlpha) ? -1 : 0);
  }

  // Points whose weight is below 0 (or not a number) are left alone.
  void Blend(RGBA* pixels, Lanes w) const {
    const __m128i zero = _mm_setzero_si128();
    const __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i low = _mm_unpacklo_epi8(packed, zero);
    const __m128i high = _mm_unpackhi_epi8(packed, zero);
    const Lanes rest = 1 - w;
    const Quad quad{
        reverse_ ? w : rest,
        reverse_ ? rest : w,
        AlphaBytes(w),
        _mm_castps_si128(_mm_cmpge_ps(w, _mm_setzero_ps())),
    };
    const __m128i first = _mm_packs_epi32(Pixel<0>(quad, _mm_unpacklo_epi16(low, zero)),
                                          Pixel<1>(quad, _mm_unpackhi_epi16(low, zero)));
    const __m128i second = _mm_packs_epi32(Pixel<2>(quad, _mm_unpacklo_epi16(high, zero)),
                                           Pixel<3>(quad, _mm_unpackhi_epi16(high, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(first, second));
  }

 private:
  // What the four weights fix for their pixels.
  struct Quad {
    Lanes ownShare;
    Lanes blendShare;
    __m128i alpha;
    __m128i blended;
  };

  __m128i AlphaBytes(Lanes w) const {
    const __m128i a = Channels(w * 255);
    return reverse_ ? _mm_sub_epi32(_mm_set1_epi32(255), a) : a;
  }

  template <int lane>
  __m128i Pixel(const Quad& q, __m128i own) const {
    const Lanes tint = Broadcast<lane>(q.ownShare) * _mm_cvtepi32_ps(own) + Broadcast<lane>(q.blendShare) * blend_;
    __m128i out = Select(tinted_, Channels(tint), own);
    out = Select(alpha_, Broadcast<lane>(q.alpha), out);
    return Select(Broadcast<lane>(q.blended), out, own);
  }

  bool reverse_;
  Lanes blend_;
  __m128i tinted_;
  __m128i alpha_;
};

// The lanes of the points first … first + 3 of a row.
inline Lanes Positions(int first) {
  return _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(first), _mm_setr_epi32(0, 1, 2, 3)));
}

// Blends a row four points at a time; weigh(first) gives the weights of the
// points first … first + 3, also past the row's end (those are not drawn).
template <typename Weigh>
void BlendRow(std::span<RGBA> colours, uint32_t style, const RGBA& blend, Weigh&& weigh) {
  const QuadBlender blender(style, blend);
  const size_t whole = colours.size() / 4 * 4;
  for (size_t i = 0; i < whole; i += 4) blender.Blend(colours.data() + i, weigh(int(i)));
  if (whole == colours.size()) return;
  RGBA last[4] = {};
  const std::span<RGBA> tail = colours.subspan(whole);
  std::copy(tail.begin(), tail.end(), last);
  blender.Blend(last, weigh(int(whole)));
  std::copy(last, last + tail.size(), tail.begin());
}

void Restart(Modifier& m, int code) {
  if (code == kDeformerPress) m.frame = 0;
  if (!m.running) m.ExecuteAnimation(kAnimatePlay);
}

}  // namespace

void BlendByWeight(RGBA& colour, float w, uint32_t blendStyle, const RGBA& blend) {
  BlendPixel(colour, w, blendStyle, blend);
}

// ---- ColorModifier ----------------------------------------------------------------------------

unsigned long ColorModifier::ObjTag() { return kTagObject | kTagAnimatedObject | kTagColorModifier; }

void ColorModifier::BlendColor(RGBA& colour, float weight) { BlendByWeight(colour, weight, blendStyle, blendColor); }

void ColorModifier::Modify(XY&, RGBA& colour) { BlendColor(colour, float(EngineRand()) / kRandomWeightDivisor); }

void ColorModifier::Modify(XYZ& point, RGBA& colour) {
  XY p{point.x, point.y};
  Modify(p, colour);
}

void ColorModifier::ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) {
  for (size_t i = 0; i < colours.size(); ++i) {
    XY p{x0 + float(i) * dx, y};
    Modify(p, colours[i]);
  }
}

// ---- ColorWave --------------------------------------------------------------------------------

ColorWaveFrame ColorWave::Frame() const { return WaveFrame(*this, amplitude, initialPhase, speed); }

// The distance of (x, y) from the wave's line is |(x − start) sin − (y − start) cos|.
void ColorWave::Modify(XY& point, RGBA& colour) {
  const ColorWaveFrame f = Frame();
  const float d = std::fabs((point.x - start) * float(std::sin(direction)) - (point.y - start) * float(std::cos(direction)));
  const float k = frequency * kDeformerTwoPi;
  BlendWeighed(colour, WaveWeight(f.amplitude, FrontOf(f), std::max(attenuation, 0.0f), d, k * d - f.phase), blendStyle,
               blendColor);
}

void ColorWave::ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) {
  const ColorWaveFrame f = Frame();
  const float cs = float(std::cos(direction));
  const float sn = float(std::sin(direction));
  const float across = (y - start) * cs;
  const float k = frequency * kDeformerTwoPi;
  const float fall = std::max(attenuation, 0.0f);
  const float front = FrontOf(f);
  BlendRow(colours, blendStyle, blendColor, [&](int first) {
    const Lanes d = Magnitude((x0 + Positions(first) * dx - start) * sn - across);
    return WaveWeight(f.amplitude, front, fall, d, k * d - f.phase);
  });
}

int ColorWave::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  Restart(*this, code);
  return 1;
}

// ---- ColorRipple ------------------------------------------------------------------------------

ColorWaveFrame ColorRipple::Frame() const { return WaveFrame(*this, amplitude, initialPhase, speed); }

float ColorRipple::Weight(const ColorWaveFrame& f, float d) const {
  const float fall = std::max(attenuation, 0.0f);
  return WeightOfHeight(f.amplitude / (fall * d * (d + 1) + 1) *
                        (RowSine(f.phase + frequency * kDeformerTwoPi * d) + 1));
}

void ColorRipple::Modify(XY& point, RGBA& colour) {
  const ColorWaveFrame f = Frame();
  const float ddx = point.x - center.x;
  const float dy = point.y - center.y;
  const float d = std::sqrt(ddx * ddx + dy * dy);
  const float angle = f.phase + frequency * kDeformerTwoPi * d;
  BlendWeighed(colour, WaveWeight(f.amplitude, FrontOf(f), std::max(attenuation, 0.0f), d, angle), blendStyle,
               blendColor);
}

void ColorRipple::ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) {
  const ColorWaveFrame f = Frame();
  const float dy2 = (y - center.y) * (y - center.y);
  const float k = frequency * kDeformerTwoPi;
  const float fall = std::max(attenuation, 0.0f);
  const float front = FrontOf(f);
  BlendRow(colours, blendStyle, blendColor, [&](int first) {
    const Lanes ddx = x0 + Positions(first) * dx - center.x;
    const Lanes d = Root(ddx * ddx + dy2);
    return WaveWeight(f.amplitude, front, fall, d, f.phase + k * d);
  });
}

int ColorRipple::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  const DeformationPick& pick = *take.pick;
  center = pick.texture ? *pick.texture : XY{pick.point.x, pick.point.y};
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}

// ---- ColorFading ------------------------------------------------------------------------------

float ColorFading::Weight(const XYZ& p, bool spatial) const {
  if (fadeStyle == kFadeOverall) return std::clamp(attenuation, 0.0f, 1.0f);
  const float ax = std::fabs(p.x - center.x);
  const float ay = std::fabs(p.y - center.y);
  const float az = std::fabs(p.z - center.z);
  float d = 0;
  switch (fadeStyle) {
    case kFadeRadial:
      d = std::sqrt(ax * ax + ay * ay + (spatial ? az * az : 0));
      break;
    case kFadeHorizontal:
      d = ax;
      break;
    case kFadeVertical:
      d = ay;
      break;
    case kFadeSquare:
      d = std::max(ax, ay);
      break;
    case kFadeDepth:
      d = spatial ? az : ay;
      break;
    default:
      break;
  }
  if (d <= cutOff) return 1;
  const float e = d - cutOff;
  const float w = (aniStyle & kAnimateEvolving)
                      ? EvolutionFraction() / (attenuation * e * (e + 1) * (1 - EvolutionFraction()) + 1)
                      : 1 / (attenuation * e * (e + 1) + 1);
  return std::clamp(w, 0.0f, 1.0f);
}

void ColorFading::Modify(XY& point, RGBA& colour) {
  BlendColor(colour, Weight(XYZ{point.x, point.y, 0}, false));
}

void ColorFading::Modify(XYZ& point, RGBA& colour) { BlendColor(colour, Weight(point, true)); }

void ColorFading::ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) {
  for (size_t i = 0; i < colours.size(); ++i)
    BlendPixel(colours[i], Weight(XYZ{x0 + float(i) * dx, y, 0}, false), blendStyle, blendColor);
}

int ColorFading::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  const DeformationPick& pick = *take.pick;
  center = pick.texture ? XYZ{pick.texture->x, pick.texture->y, center.z} : pick.point;
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}
