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

uint8_t Channel(float v) { return uint8_t(std::clamp(std::trunc(v), 0.0f, 255.0f)); }

uint8_t AlphaOf(float w, bool reverse) {
  const float a = std::clamp(std::trunc(w * 255), 0.0f, 255.0f);
  return uint8_t(reverse ? 255 - a : a);
}

uint8_t Tint(uint8_t own, uint8_t blend, float w, bool reverse) {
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

float Attenuated(float amplitude, float attenuation, float d) {
  return attenuation > 0 ? amplitude / (attenuation * d * (d + 1) + 1) : amplitude;
}

float WeightOfHeight(float v) { return std::clamp(v, 0.0f, 2.0f) / 2; }

void Restart(Modifier& m, int code) {
  if (code == kDeformerPress) m.frame = 0;
  if (!m.running) m.ExecuteAnimation(kAnimatePlay);
}

}  // namespace

void BlendByWeight(RGBA& colour, float w, uint32_t blendStyle, const RGBA& blend) {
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
  for (size_t i = 0; i < colours.size(); ++i) {
    const float x = x0 + float(i) * dx;
    const float d = std::fabs((x - start) * sn - (y - start) * cs);
    if (f.periodic && d >= f.front) continue;
    const float a = Attenuated(f.amplitude, attenuation, d);
    BlendByWeight(colours[i], WeightOfHeight(a * (std::sin(frequency * d * kDeformerTwoPi - f.phase) + 1)), blendStyle,
                  blendColor);
  }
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
  const float a = Attenuated(f.amplitude, attenuation, d);
  return WeightOfHeight(a * (std::sin(f.phase + frequency * d * kDeformerTwoPi) + 1));
}

void ColorRipple::Modify(XY& point, RGBA& colour) { ModifyRow(point.x, point.y, 0, std::span<RGBA>(&colour, 1)); }

void ColorRipple::ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) {
  const ColorWaveFrame f = Frame();
  const float dy = y - center.y;
  for (size_t i = 0; i < colours.size(); ++i) {
    const float ddx = x0 + float(i) * dx - center.x;
    const float d = std::sqrt(ddx * ddx + dy * dy);
    if (f.periodic && d >= f.front) continue;
    BlendByWeight(colours[i], Weight(f, d), blendStyle, blendColor);
  }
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
    BlendByWeight(colours[i], Weight(XYZ{x0 + float(i) * dx, y, 0}, false), blendStyle, blendColor);
}

int ColorFading::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  const DeformationPick& pick = *take.pick;
  center = pick.texture ? XYZ{pick.texture->x, pick.texture->y, center.z} : pick.point;
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}
