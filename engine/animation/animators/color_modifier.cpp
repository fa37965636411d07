#include "engine/animation/animators/color_modifier.h"

#include <algorithm>
#include <cmath>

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

// The blend of one point, inlined into the rows' loops.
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

// sin(x) within 4e-6, folded onto [−π/2, π/2] and summed to the ninth
// power without branches, so that a row's loop stays a plain loop.
inline float RowSine(float x) {
  constexpr float kPi = 3.14159265f;
  constexpr float kHalfPi = 1.57079633f;
  constexpr float kTurn = 6.28318531f;
  // Each step works out its other value before choosing, so that the
  // choices are selections the vector code makes without branches.
  float r = x - float(int(x * (1 / kTurn))) * kTurn;
  const float down = r - kTurn;
  r = r > kPi ? down : r;
  const float up = r + kTurn;
  r = r < -kPi ? up : r;
  const float mirrored = kPi - r;
  r = r > kHalfPi ? mirrored : r;
  const float mirroredBelow = -kPi - r;
  r = r < -kHalfPi ? mirroredBelow : r;
  const float r2 = r * r;
  return r * (1 + r2 * (-1.0f / 6 + r2 * (1.0f / 120 + r2 * (-1.0f / 5040 + r2 * (1.0f / 362880)))));
}

// The weight of a point a wave leaves alone (beyond a periodic front).
constexpr float kLeftAlone = -1;

// Written with plain comparisons, which vector code has.
inline float WeightOfHeight(float v) { return (v < 0 ? 0 : v > 2 ? 2 : v) * 0.5f; }

// The weight of a wave's point at distance d whose sine runs at `angle`;
// `fall` is the attenuation, at least 0.
inline float WaveWeight(const ColorWaveFrame& f, float fall, float d, float angle) {
  const float w = WeightOfHeight(f.amplitude / (fall * d * (d + 1) + 1) * (RowSine(angle) + 1));
  // Both tests evaluated, no branch: the row loops stay vector code.
  return f.periodic & (d >= f.front) ? kLeftAlone : w;
}

inline void BlendWeighed(RGBA& colour, float w, uint32_t style, const RGBA& blend) {
  if (w >= 0) BlendPixel(colour, w, style, blend);
}

// Weighs a row in pieces on the stack, then blends each point by its
// weight. weigh(first, weights) fills all kPiece weights of the points from
// `first` on, also past the row's end: a loop of a fixed count is one the
// compiler turns into vector code.
constexpr int kPiece = 256;

template <typename Weigh>
void BlendRow(std::span<RGBA> colours, uint32_t style, const RGBA& blend, Weigh&& weigh) {
  float weights[kPiece];
  for (size_t from = 0; from < colours.size(); from += kPiece) {
    const size_t n = std::min(size_t(kPiece), colours.size() - from);
    weigh(int(from), weights);
    for (size_t i = 0; i < n; ++i) BlendWeighed(colours[from + i], weights[i], style, blend);
  }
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
  BlendWeighed(colour, WaveWeight(f, std::max(attenuation, 0.0f), d, k * d - f.phase), blendStyle, blendColor);
}

void ColorWave::ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) {
  const ColorWaveFrame f = Frame();
  const float cs = float(std::cos(direction));
  const float sn = float(std::sin(direction));
  const float across = (y - start) * cs;
  const float k = frequency * kDeformerTwoPi;
  const float fall = std::max(attenuation, 0.0f);
  BlendRow(colours, blendStyle, blendColor, [&](int from, float* weights) {
    for (int i = 0; i < kPiece; ++i) {
      const float d = std::fabs((x0 + float(from + i) * dx - start) * sn - across);
      weights[i] = WaveWeight(f, fall, d, k * d - f.phase);
    }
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
  BlendWeighed(colour, WaveWeight(f, std::max(attenuation, 0.0f), d, angle), blendStyle, blendColor);
}

void ColorRipple::ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) {
  const ColorWaveFrame f = Frame();
  const float dy2 = (y - center.y) * (y - center.y);
  const float k = frequency * kDeformerTwoPi;
  const float fall = std::max(attenuation, 0.0f);
  BlendRow(colours, blendStyle, blendColor, [&](int from, float* weights) {
    for (int i = 0; i < kPiece; ++i) {
      const float ddx = x0 + float(from + i) * dx - center.x;
      const float d = std::sqrt(ddx * ddx + dy2);
      weights[i] = WaveWeight(f, fall, d, f.phase + k * d);
    }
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
