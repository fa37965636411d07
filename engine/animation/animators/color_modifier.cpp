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
  float r = x - float(int(x * (1 / kTurn))) * kTurn;
  r = r > kPi ? r - kTurn : r;
  r = r < -kPi ? r + kTurn : r;
  r = r > kHalfPi ? kPi - r : r;
  r = r < -kHalfPi ? -kPi - r : r;
  const float r2 = r * r;
  return r * (1 + r2 * (-1.0f / 6 + r2 * (1.0f / 120 + r2 * (-1.0f / 5040 + r2 * (1.0f / 362880)))));
}

// The weight of a point a wave leaves alone (beyond a periodic front).
constexpr float kLeftAlone = -1;

// Weighs a row in pieces on the stack (weigh(first, weights) fills the
// weights of the points from `first` on), then blends each point by its
// weight.
template <typename Weigh>
void BlendRow(std::span<RGBA> colours, uint32_t style, const RGBA& blend, Weigh&& weigh) {
  constexpr size_t kPiece = 256;
  float weights[kPiece];
  for (size_t from = 0; from < colours.size(); from += kPiece) {
    const size_t n = std::min(kPiece, colours.size() - from);
    weigh(from, std::span<float>(weights, n));
    for (size_t i = 0; i < n; ++i)
      if (weights[i] >= 0) BlendPixel(colours[from + i], weights[i], style, blend);
  }
}

float WeightOfHeight(float v) { return std::clamp(v, 0.0f, 2.0f) / 2; }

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

void ColorWave::Modify(XY& point, RGBA& colour) { ModifyRow(point.x, point.y, 0, std::span<RGBA>(&colour, 1)); }

void ColorWave::ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) {
  const ColorWaveFrame f = Frame();
  const float cs = float(std::cos(direction));
  const float sn = float(std::sin(direction));
  const float across = (y - start) * cs;
  const float k = frequency * kDeformerTwoPi;
  const float fall = std::max(attenuation, 0.0f);
  BlendRow(colours, blendStyle, blendColor, [&](size_t from, std::span<float> weights) {
    for (size_t i = 0; i < weights.size(); ++i) {
      const float d = std::fabs((x0 + float(from + i) * dx - start) * sn - across);
      const float w = WeightOfHeight(f.amplitude / (fall * d * (d + 1) + 1) * (RowSine(k * d - f.phase) + 1));
      weights[i] = f.periodic && d >= f.front ? kLeftAlone : w;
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

void ColorRipple::Modify(XY& point, RGBA& colour) { ModifyRow(point.x, point.y, 0, std::span<RGBA>(&colour, 1)); }

void ColorRipple::ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) {
  const ColorWaveFrame f = Frame();
  const float dy = y - center.y;
  BlendRow(colours, blendStyle, blendColor, [&](size_t from, std::span<float> weights) {
    for (size_t i = 0; i < weights.size(); ++i) {
      const float ddx = x0 + float(from + i) * dx - center.x;
      const float d = std::sqrt(ddx * ddx + dy * dy);
      const float w = Weight(f, d);
      weights[i] = f.periodic && d >= f.front ? kLeftAlone : w;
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
