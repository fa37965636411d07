/*
 * Displaces points by sine waves and leans them under a wind. WaveValue turns a distance from the
 * source into a displacement; VWave applies it as a shift along its direction, VRipple as a turn
 * about the centre, and SpatialWave as a shift along its normal, with Wave and Ripple supplying
 * the distance. VRadialWave has its own formula, a cosine around the centre. The 2D classes take
 * outlines through DeformOutline, the 3D ones through ModifyEachPoint. Wind carries gust state
 * from one point to the next, so its result depends on the order of the points.
 */
#include "engine/animation/deformers/wave_deformer.h"

#include <cmath>

#include "engine/geometry/distribution.h"
#include "engine/geometry/vector_geometry.h"

namespace {

constexpr double kInverseTwoPi = 0.15915494580678602;

// Truncation is toward zero, so the sign stays: 1.25 gives 0.25 and -1.25 gives -0.25. The whole
// turns are dropped in double, before the narrowing to float can cost precision.
float FractionOf(double x) { return float(x - std::trunc(x)); }

float LengthOf(const XYZ& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The distance of p from the line through c along the unit vector d.
float DistanceFromLine(const XY& p, const XY& c, const XY& d) {
  // The length of a cross product, a true distance only while d has length 1: for c = (0, 0), d =
  // (1, 0) and p = (5, 3) it is 3.
  return std::fabs((p.x - c.x) * d.y - (p.y - c.y) * d.x);
}

void UnitOrDefault(XY& v, XY fallback) {
  const float n = std::sqrt(v.x * v.x + v.y * v.y);
  // A zero vector has no direction and would divide by zero, so the fallback stands in for it.
  v = n > 0 ? XY{v.x / n, v.y / n} : fallback;
}

void UnitOrDefault(XYZ& v, XYZ fallback) {
  const float n = LengthOf(v);
  v = n > 0 ? XYZ{v.x / n, v.y / n, v.z / n} : fallback;
}

WaveShape BlendWave(const WaveShape& a, const WaveShape& b, float t) {
  // Blends all five values. A caller that wants to keep one saves it first and puts it back
  // afterwards: VWave the initial phase, VRadialWave the frequency, SpatialWave the speed.
  return WaveShape{BlendValue(a.amplitude, b.amplitude, t), BlendValue(a.frequency, b.frequency, t),
                   BlendValue(a.initialPhase, b.initialPhase, t), BlendValue(a.attenuation, b.attenuation, t),
                   BlendValue(a.speed, b.speed, t)};
}

bool IsWaveField(const WaveShape& w, void* field) {
  return field == &w.amplitude || field == &w.frequency || field == &w.initialPhase || field == &w.attenuation ||
         field == &w.speed;
}

// Runs a 2D deformer's rule over an outline's draw points about its centre.
template <typename Deformer>
void DeformOutline(Deformer& deformer, Outline* outline, void (Deformer::*rule)(XY&, const XY&) const) {
  if (!outline || ModifyOutlineMembers(deformer, outline)) return;
  if (!ChangeableDrawPoints(outline)) return;
  // The centre is fixed before it is read, and read once before any point moves, so the whole
  // outline is deformed about the same place.
  deformer.FixCentre(outline);
  const XY centre = deformer.center;
  ForEachDrawPoint(outline, [&](float& x, float& y, float&) {
    XY p{x, y};
    (deformer.*rule)(p, centre);
    x = p.x;
    y = p.y;
  });
}

}  // namespace

float WaveValue(const Modifier& m, const WaveShape& wave, float a) {
  float amplitude = wave.amplitude;
  float phase = wave.initialPhase;
  if (m.aniStyle & kAnimateEvolving) {
    const float t = m.EvolutionFraction();
    const bool periodic = m.aniStyle & kAnimatePeriodic;
    // A periodic wave fades out as it evolves, reaching zero amplitude at t = 1.
    if (periodic) amplitude *= 1 - t;
    // How far the wave has travelled from its source. At t = 0.5 with speed 2 the front is at
    // about 6.28, so in a periodic wave a point at distance 10 has not been reached and stays
    // still.
    const float front = t * wave.speed * kDeformerTwoPi;
    if (periodic && a >= front) return 0;
    // Replaces the initial phase while evolving. The product comes to t * speed * frequency turns,
    // of which the fraction is kept: 0.5 * 1 * 3 = 1.5 turns becomes 0.5, a phase of π. Subtracted
    // in the sine below, a growing phase moves the crests away from the source.
    phase = kDeformerTwoPi * FractionOf(double(front) * wave.frequency * kInverseTwoPi);
  }
  // The divisor is 1 at the source and grows with distance, so it cannot reach zero for a distance
  // of 0 or more: an attenuation of 1 leaves a third of the amplitude at distance 1.
  if (wave.attenuation > 0) amplitude /= wave.attenuation * a * (a + 1) + 1;
  return amplitude * std::sin(kDeformerTwoPi * wave.frequency * a - phase);
}

// ---- VWave ------------------------------------------------------------------------------------

void VWave::Initialize() {
  UnitOrDefault(direction, XY{1, 0});
  VCenteredModifier::Initialize();
}

void VWave::WhenAttributeChanged(void* field) {
  if (field == &center || field == &direction || IsWaveField(wave, field)) {
    // A script may store a direction of any length, and DistanceFromLine needs a unit vector, so
    // this comes before the refresh.
    UnitOrDefault(direction, XY{1, 0});
    RefreshModifiedVector(this);
  }
  VCenteredModifier::WhenAttributeChanged(field);
}

void VWave::Deform(XY& p, const XY& centre) const {
  const float w = WaveValue(*this, wave, DistanceFromLine(p, centre, direction));
  if (w != 0) p = XY{p.x + w * direction.x, p.y + w * direction.y};
}

void VWave::Modify(XY& point) { Deform(point, PointCentre()); }

void VWave::Modify(XYZ& point) {
  XY p{point.x, point.y};
  Deform(p, PointCentre());
  point.x = p.x;
  point.y = p.y;
}

void VWave::Modify(Outline*& outline, unsigned char) { DeformOutline(*this, outline, &VWave::Deform); }

Modifier* VWave::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  VWave* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  const auto* to = static_cast<VWave*>(other);
  blend->center = BlendPoint(center, to->center, t, false);
  blend->direction = BlendPoint(direction, to->direction, t, false);
  const float phase = blend->wave.initialPhase;
  blend->wave = BlendWave(wave, to->wave, t);
  blend->wave.initialPhase = phase;
  return blend;
}

// ---- VRipple ----------------------------------------------------------------------------------

VRipple::VRipple(unsigned long classID, const char* name, NamedObject* parent)
    : VCenteredModifier(classID, name, parent) {
  wave.frequency = 100.0f;
}

void VRipple::WhenAttributeChanged(void* field) {
  if (field == &wave.amplitude || field == &wave.frequency) RefreshModifiedVector(this);
  VCenteredModifier::WhenAttributeChanged(field);
}

void VRipple::Deform(XY& p, const XY& centre) const {
  const float w = WaveValue(*this, wave, Distance(centre, p));
  // The wave value serves as an angle here, so a point keeps its distance from the centre and
  // swings to and fro around it.
  if (w != 0) TurnAbout(p, centre, w);
}

void VRipple::Modify(XY& point) { Deform(point, PointCentre()); }

void VRipple::Modify(XYZ& point) {
  XY p{point.x, point.y};
  Deform(p, PointCentre());
  point.x = p.x;
  point.y = p.y;
}

void VRipple::Modify(Outline*& outline, unsigned char) { DeformOutline(*this, outline, &VRipple::Deform); }

Modifier* VRipple::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  VRipple* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  const auto* to = static_cast<VRipple*>(other);
  blend->center = BlendPoint(center, to->center, t, true);
  blend->wave.amplitude = BlendValue(wave.amplitude, to->wave.amplitude, t);
  blend->wave.frequency = BlendValue(wave.frequency, to->wave.frequency, t);
  blend->wave.initialPhase = BlendValue(wave.initialPhase, to->wave.initialPhase, t);
  return blend;
}

// ---- VRadialWave ------------------------------------------------------------------------------

void VRadialWave::WhenAttributeChanged(void* field) {
  if (field == &waveNum || IsWaveField(wave, field)) RefreshModifiedVector(this);
  VCenteredModifier::WhenAttributeChanged(field);
}

void VRadialWave::Deform(XY& p, const XY& centre) const {
  const XY v{p.x - centre.x, p.y - centre.y};
  const float r = std::sqrt(v.x * v.x + v.y * v.y);
  // The centre itself has no angle, and the last line divides by r.
  if (r == 0) return;
  float amplitude = wave.amplitude;
  float phase = wave.initialPhase;
  if (aniStyle & kAnimateEvolving) {
    const float t = EvolutionFraction();
    const bool periodic = aniStyle & kAnimatePeriodic;
    if (periodic) amplitude *= 1 - t;
    if (periodic && r >= t * wave.speed * kDeformerTwoPi) return;
    // The phase runs through speed whole turns as t goes from 0 to 1, without the frequency: t =
    // 0.75 and speed 2 make 1.5 turns, kept as 0.5, a phase of π.
    phase = kDeformerTwoPi * FractionOf(double(t) * wave.speed);
  }
  if (wave.attenuation > 0) amplitude /= wave.attenuation * r * (r + 1) + 1;
  // The radius swells and shrinks waveNum times around the centre. With waveNum 4, amplitude 2,
  // phase 0 and no attenuation, a point at radius 10 moves to 12 at 0 and 90 degrees and to 8 at
  // 45. A whole waveNum makes the shape join up after a full turn.
  const float radius = r + amplitude * std::cos(float(waveNum) * AngleWithX(v) - phase);
  p = XY{centre.x + radius * v.x / r, centre.y + radius * v.y / r};
}

void VRadialWave::Modify(XY& point) { Deform(point, PointCentre()); }

void VRadialWave::Modify(XYZ& point) {
  XY p{point.x, point.y};
  Deform(p, PointCentre());
  point.x = p.x;
  point.y = p.y;
}

void VRadialWave::Modify(Outline*& outline, unsigned char) { DeformOutline(*this, outline, &VRadialWave::Deform); }

Modifier* VRadialWave::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  VRadialWave* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  const auto* to = static_cast<VRadialWave*>(other);
  blend->center = BlendPoint(center, to->center, t, true);
  // Blended as a float, then cut back to a whole number: halfway between 4 and 7 is 5.5, which
  // gives 5.
  blend->waveNum = int32_t(BlendValue(float(waveNum), float(to->waveNum), t));
  const float frequency = blend->wave.frequency;
  blend->wave = BlendWave(wave, to->wave, t);
  blend->wave.frequency = frequency;
  return blend;
}

// ---- Wave and Ripple --------------------------------------------------------------------------

SpatialWave::SpatialWave(unsigned long classID, const char* name, NamedObject* parent)
    : Deformer(classID, name, parent) {
  wave.speed = 1.0f;
}

void SpatialWave::Initialize() {
  UnitOrDefault(normal, XYZ{0, 1, 0});
  Modifier::Initialize();
}

void SpatialWave::WhenAttributeChanged(void* field) {
  // WaveValue reads the speed only while evolving, so a new speed alone asks for no refresh; a
  // change to another field does.
  if (field != &wave.speed) {
    UnitOrDefault(normal, XYZ{0, 1, 0});
    RefreshModified3D(this);
  }
  Modifier::WhenAttributeChanged(field);
}

void SpatialWave::Modify(XYZ& point) {
  const float w = WaveValue(*this, wave, SourceDistance(point));
  if (w != 0) point = XYZ{point.x + w * normal.x, point.y + w * normal.y, point.z + w * normal.z};
}

void SpatialWave::Modify(XY& point) { ModifyEachPoint(point); }
void SpatialWave::Modify(XYZStream* points) { ModifyEachPoint(points); }
void SpatialWave::Modify(XYZMatrix* grid) { ModifyEachPoint(grid); }
void SpatialWave::Modify(Outline*& outline, unsigned char) { ModifyEachPoint(outline); }

int SpatialWave::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  // A texture pick moves the centre and leaves the normal as it was; otherwise the normal at the
  // picked point becomes the direction of displacement.
  if (take.pick->texture) {
    center = XYZ{take.pick->texture->x, take.pick->texture->y, 0};
  } else {
    center = take.pick->point;
    normal = take.pick->normal;
  }
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}

void SpatialWave::BlendInto(SpatialWave& blend, const SpatialWave& to, float t) const {
  blend.center = BlendPoint(center, to.center, t, false);
  blend.normal = BlendPoint(normal, to.normal, t, false);
  blend.direction = BlendPoint(direction, to.direction, t, false);
  const float speed = blend.wave.speed;
  blend.wave = BlendWave(wave, to.wave, t);
  blend.wave.speed = speed;
}

float Wave::SourceDistance(const XYZ& p) const {
  const XYZ v = DifferenceOf(p, center);
  XYZ across{0, 0, 0};
  CrossProduct(v, direction, across);
  // Distance from the line through the centre along direction, which need not be a unit vector
  // because its length is divided out: v = (3, 4, 0) and direction (0, 2, 0) give 6 / 2 = 3. A
  // zero direction defines no line, so the distance from the centre is used, as in Ripple.
  const float d = LengthOf(direction);
  return d > 0 ? LengthOf(across) / d : LengthOf(v);
}

Modifier* Wave::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Wave* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (blend) BlendInto(*blend, *static_cast<Wave*>(other), t);
  return blend ? blend : side;
}

float Ripple::SourceDistance(const XYZ& p) const { return LengthOf(DifferenceOf(p, center)); }

Modifier* Ripple::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Ripple* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (blend) BlendInto(*blend, *static_cast<Ripple*>(other), t);
  return blend ? blend : side;
}

// ---- Wind -------------------------------------------------------------------------------------

void Wind::WhenAttributeChanged(void* field) {
  if (field == &center || field == &direction || field == &maxForce || field == &minForce) RefreshModified3D(this);
  Modifier::WhenAttributeChanged(field);
}

float Wind::NextForce() {
  // Without evolution the force is the middle of the range, in hundredths: 2 and 6 give 0.04. With
  // it, the force grows from the minimum at t = 0 to the maximum at t = 1.
  if (!(aniStyle & kAnimateEvolving)) return (minForce + (maxForce - minForce) * 0.5f) * 0.01f;
  const float base = minForce * 0.01f;
  const float grown = base + EvolutionFraction() * (maxForce - minForce) * 0.01f;
  if (gust <= 0) return grown;
  // Each call moves the gust on, and Modify calls once a point. With base 0.02, grown 0.04, gust
  // 0.6 and gustState 0 while rising, this returns 0.04 and leaves gustState at 0.024, above base,
  // so the next call falls: it returns 0.064, and gustState drops to -0.0144, which turns it to
  // rising again.
  const float now = grown + gustState;
  const float change = gust * now;
  if (gustFalling) {
    gustState -= change;
    if (gustState < 0) gustFalling = false;
  } else {
    gustState += change;
    if (gustState > base) gustFalling = true;
  }
  return now;
}

void Wind::Modify(XYZ& point) {
  force = NextForce();
  const float rise = point.y - center.y;
  const float h = std::fabs(rise);
  // The lean grows with the square of the height, so points far from the centre's level bend more
  // than those near it.
  const float lean = force * h * h;
  XYZ u{lean * NormalDistribution(dirShift.x, direction.x), rise + lean * NormalDistribution(dirShift.y, direction.y),
        lean * NormalDistribution(dirShift.z, direction.z)};
  Normalization(u);
  // The point swings about the spot at the centre's level straight below or above it, keeping its
  // distance h. With force 0.04, h = 10 and an unscattered direction (1, 0, 0), u is (4, 10, 0)
  // before normalising, so a point above moves about 3.71 in x and ends about 9.28 above the
  // centre.
  point = XYZ{point.x + h * u.x, center.y + h * u.y, point.z + h * u.z};
}

void Wind::Modify(XY& point) { ModifyEachPoint(point); }
void Wind::Modify(XYZStream* points) { ModifyEachPoint(points); }
void Wind::Modify(XYZMatrix* grid) { ModifyEachPoint(grid); }
void Wind::Modify(Outline*& outline, unsigned char) { ModifyEachPoint(outline); }

int Wind::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  center = take.pick->texture ? XYZ{take.pick->texture->x, take.pick->texture->y, 0} : take.pick->point;
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}

Modifier* Wind::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Wind* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  const auto* to = static_cast<Wind*>(other);
  blend->center = BlendPoint(center, to->center, t, false);
  blend->direction = BlendPoint(direction, to->direction, t, false);
  blend->maxForce = BlendValue(maxForce, to->maxForce, t);
  blend->minForce = BlendValue(minForce, to->minForce, t);
  return blend;
}
