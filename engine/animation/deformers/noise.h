// Noise shakes points by normally distributed random amounts (along a
// direction, along a grid's surface normals, or in every coordinate), drawn
// anew on every call. Turbulence moves 2D points through a smooth,
// repeatable field: octaves of bilinearly read random values from a square
// table, sampled at the point and at the animation time, so that outlines
// ripple like a flag and the same frame always gives the same shape.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/deformers/deformer.h"

// The enumeration "NoiseStyle".
enum NoiseStyle : int16_t { kNoiseRandom = 0, kNoiseGaussian = 1 };

class Noise : public Deformer {
 public:
  using Deformer::Deformer;

  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(XYZStream* points) override;
  void Modify(XYZMatrix* grid) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  int16_t noiseStyle = kNoiseRandom;  // script "noise_style"
  XYZ direction{0, 0, 0};             // script "direction"
  float strength = 0.001f;            // script "strength"

 private:
  float Amount() const;
  // One amount along the (normalised) direction, or one per coordinate
  // without a direction.
  void Shake(XYZ& point, bool directed);
  void ShakeFlat(float& x, float& y, const XY& along, bool directed);
};

// The largest table side a script may ask of Turbulence (a table holds
// side × side values).
constexpr int kTurbulenceMaxSide = 1024;

class Turbulence : public Deformer {
 public:
  using Deformer::Deformer;

  void Clearance() override;
  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  float scatter = 20.0f;   // script "scatter": the table's side
  float intensity = 4.0f;  // script "intensity": the first octave's size
  float cutoff = 0;        // the smallest octave, intensity / 8
  float xfactor = 1.0f;    // script "xfactor"
  float yfactor = 1.0f;    // script "yfactor"
  std::vector<float> table;

 private:
  // Builds the table when missing; false when scatter asks for a table
  // larger than kTurbulenceMaxSide a side (refused with a logged error).
  bool EnsureTable();
  float Sum(float a, float b) const;
  float TimeFraction() const;
  bool refusedLogged_ = false;
};
