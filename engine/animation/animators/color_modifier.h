// The colour modifiers: each point drawn gets a weight between 0 and 1 and
// its colour is mixed with the blend colour (or its alpha set) by that
// weight. ColorModifier weighs at random, ColorWave by a plane wave,
// ColorRipple by a circular wave and ColorFading by the fall-off with the
// distance from a centre. The waves and fadings grow over the frames with
// "Evolving".
//
// They run once per drawn pixel or vertex: ModifyRow takes a whole row of
// pixels through one virtual call, working out what the frame fixes once
// and looping without allocation.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/geo_types.h"
#include "engine/vector/modifiers/modifier.h"

// The set "BlendStyle".
enum BlendStyleBit : uint32_t {
  kBlendAlpha = 0x1,
  kBlendRedTint = 0x2,
  kBlendGreenTint = 0x4,
  kBlendBlueTint = 0x8,
  kBlendReverse = 0x10,
};

// The enumeration "FadingStyle".
enum FadingStyle : uint16_t {
  kFadeRadial = 0,
  kFadeHorizontal = 1,
  kFadeVertical = 2,
  kFadeSquare = 3,
  kFadeOverall = 4,
  kFadeDepth = 5,
};

// Mixes the colour with `blend` by the weight w, or sets its alpha, as the
// blend style says.
void BlendByWeight(RGBA& colour, float w, uint32_t blendStyle, const RGBA& blend);

class ColorModifier : public Modifier {
 public:
  using Modifier::Modifier;

  unsigned long ObjTag() override;
  unsigned long ModifierType() override { return kModifierChangesColours; }
  using Modifier::Modify;
  void Modify(XY& point, RGBA& colour) override;
  void Modify(XYZ& point, RGBA& colour) override;
  virtual void BlendColor(RGBA& colour, float weight);
  // The colours of a row of points (x0 + i dx, y), changed in place.
  virtual void ModifyRow(float x0, float y, float dx, std::span<RGBA> colours);

  uint32_t blendStyle = 0;     // script "blend_style", a BlendStyle set
  RGBA blendColor{0, 0, 0, 0};  // script "blend_color"
};

// What a wave's frame fixes for all its points.
struct ColorWaveFrame {
  float amplitude;
  float phase;
  float front;  // points at this distance or beyond are left alone ("Periodic")
  bool periodic;
};

class ColorWave : public ColorModifier {
 public:
  using ColorModifier::ColorModifier;

  using ColorModifier::Modify;
  void Modify(XY& point, RGBA& colour) override;
  void ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) override;
  // A press starts the wave again from frame 0.
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;
  ColorWaveFrame Frame() const;

  float start = 0.5f;      // script "start": the line passes (start, start)
  float amplitude = 1.0f;  // script "amplitude"
  float frequency = 1.0f;  // script "frequency"
  float initialPhase = 0;  // script "initial_phase"
  double direction = 0;    // script "direction": the line's angle
  float attenuation = 0;   // script "attenuation"
  float speed = 1.0f;      // script "speed"
};

class ColorRipple : public ColorModifier {
 public:
  using ColorModifier::ColorModifier;

  using ColorModifier::Modify;
  void Modify(XY& point, RGBA& colour) override;
  void ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) override;
  // The centre follows the pick.
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;
  // The weight at a distance from the centre, for this frame.
  float Weight(const ColorWaveFrame& frame, float d) const;
  ColorWaveFrame Frame() const;

  XY center{0.5f, 0.5f};   // script "center"
  float amplitude = 1.0f;  // script "amplitude"
  float frequency = 1.0f;  // script "frequency"
  float initialPhase = 0;  // script "initial_phase"
  float attenuation = 0;   // script "attenuation"
  float speed = 1.0f;      // script "speed"
};

class ColorFading : public ColorModifier {
 public:
  using ColorModifier::ColorModifier;

  void Modify(XY& point, RGBA& colour) override;
  using ColorModifier::Modify;
  void Modify(XYZ& point, RGBA& colour) override;
  void ModifyRow(float x0, float y, float dx, std::span<RGBA> colours) override;
  // The centre follows the pick.
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;
  // The weight of a point (z 0 for a 2D point; "Depth" then measures y).
  float Weight(const XYZ& p, bool spatial) const;

  uint16_t fadeStyle = kFadeRadial;  // script "fade_style"
  XYZ center{0, 0, 0};               // script "center"
  float cutOff = 0;                  // script "cut_off"
  float attenuation = 1.0f;          // script "attenuation"
};
