// The wave deformers: points moved by a periodic function of a distance.
// VWave shifts 2D points along a direction by a sine of their distance from
// a line, VRipple turns them about a centre by a sine of their distance from
// it, VRadialWave pushes them from a centre by a cosine of their polar angle
// (a circle becomes a star); Wave and Ripple lift 3D points along a normal,
// and Wind leans 3D points away from a base plane in gusts.
#pragma once

#include "engine/animation/deformers/deformer.h"

// The parameters of a sine wave over a distance.
struct WaveShape {
  float amplitude = 0.1f;
  float frequency = 10.0f;
  float initialPhase = 0;
  float attenuation = 0;
  float speed = 10.0f;
};

// The wave's height at distance a: with "Evolving" the phase runs with the
// frames (and with "Periodic" the front travels out while the amplitude
// dies), attenuation flattens it far out.
float WaveValue(const Modifier& m, const WaveShape& wave, float a);

class VWave : public VCenteredModifier {
 public:
  using VCenteredModifier::VCenteredModifier;

  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  // A moved VWave keeps its centre and direction.
  void Transform(Matrix3* /*m*/) override {}
  using Modifier::Modify;
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  XY direction{1, 0};  // script "direction", kept of unit length
  WaveShape wave;

 private:
  void Deform(XY& p, const XY& centre) const;
};

class VRipple : public VCenteredModifier {
 public:
  VRipple(unsigned long classID, const char* name, NamedObject* parent);

  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  WaveShape wave;

 private:
  void Deform(XY& p, const XY& centre) const;
};

class VRadialWave : public VCenteredModifier {
 public:
  using VCenteredModifier::VCenteredModifier;

  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  int32_t waveNum = 18;  // script "wave_num"
  WaveShape wave;        // its frequency plays no part

 private:
  void Deform(XY& p, const XY& centre) const;
};

// Wave and Ripple: 3D points lifted along the normal by the wave at their
// distance from the source.
class SpatialWave : public Deformer {
 public:
  SpatialWave(unsigned long classID, const char* name, NamedObject* parent);

  void Initialize() override;
  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(XYZStream* points) override;
  void Modify(XYZMatrix* grid) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;

  // The distance of a point from the wave's source.
  virtual float SourceDistance(const XYZ& p) const = 0;

  XYZ center{0, 0, 0};     // script "center"
  XYZ normal{0, 1, 0};     // script "normal", kept of unit length
  XYZ direction{1, 0, 0};  // script "direction" (Wave)
  WaveShape wave;

 protected:
  void BlendInto(SpatialWave& blend, const SpatialWave& to, float t) const;
};

class Wave : public SpatialWave {
 public:
  using SpatialWave::SpatialWave;
  // From the line through center along direction.
  float SourceDistance(const XYZ& p) const override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;
};

class Ripple : public SpatialWave {
 public:
  using SpatialWave::SpatialWave;
  // From center.
  float SourceDistance(const XYZ& p) const override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;
};

class Wind : public Deformer {
 public:
  using Deformer::Deformer;

  void WhenAttributeChanged(void* field) override;
  using Modifier::Modify;
  void Modify(XY& point) override;
  void Modify(XYZ& point) override;
  void Modify(XYZStream* points) override;
  void Modify(XYZMatrix* grid) override;
  void Modify(Outline*& outline, unsigned char onGroup) override;
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  // The force on the next point, in units (the fields are hundredths); with
  // a gust it moves the gust on by one point.
  float NextForce();

  XYZ center{0, 0, 0};     // script "center"; only its height is used
  XYZ direction{1, 0, 0};  // script "direction": the mean lean
  XYZ dirShift{0, 0, 0};   // script "dir_shift": the spread of the lean
  float force = 0.05f;     // the force on the last point
  float maxForce = 10.0f;  // script "max_force"
  float minForce = 0;      // script "min_force"
  float gustState = 0;
  bool gustFalling = false;
  float gust = 0;  // script "gust"
};
