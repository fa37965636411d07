/*
 * Turns 3D points about an axis and 2D points about a centre, by an angle read from an
 * AngleEvolvement. Twist's stream, grid and outline overloads first fit origin and length to the
 * whole set when either is unset, then pass the points singly to Modify(XYZ&); without the fit
 * there would be no axis to read along. A grid with kTwistUseSpine goes another way: each row
 * turns about its own centre. VTwist fits no length and measures against 1 for a lone point or
 * against the farthest box corner for an outline. Both classes share the angle helpers.
 */
#include "engine/animation/deformers/twist.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"

namespace {

constexpr double kTwistPi = 3.141592653589793;

struct TwistStreamFree {
  void operator()(XYZStream* s) const { MemFree(s); }
};

std::span<const XYZ> GridPoints(const XYZMatrix* grid) {
  return grid ? std::span<const XYZ>(grid->Points(), size_t(grid->PointCount())) : std::span<const XYZ>();
}

}  // namespace

void SetDefaultTwistAngle(AngleEvolvement& angle) {
  angle.base.ClearPoints();
  angle.base.style = 0;
  angle.constValue = 0;
  angle.maxValue = kTwistPi;
  angle.minValue = -kTwistPi;
}

// Must mirror SetDefaultTwistAngle: both IsDefaultAttrValue overrides answer from it, so a default
// changed in one place alone would make an untouched angle count as set.
bool IsDefaultTwistAngle(AngleEvolvement& angle) {
  return !angle.base.curvePoints && !angle.base.values && angle.base.style == 0 && angle.constValue == 0 &&
         angle.maxValue == kTwistPi && angle.minValue == -kTwistPi;
}

void BlendTwistAngles(AngleEvolvement& a, AngleEvolvement& b, AngleEvolvement& out) {
  if (!a.base.curvePoints && !b.base.curvePoints) {
    out.constValue = (a.constValue + b.constValue) / 2;
    return;
  }
  // The inputs themselves may gain sampled values here, which is why a and b are not const.
  if (!a.base.values) a.base.SetEvolvePoints();
  if (!b.base.values) b.base.SetEvolvePoints();
  const int n = std::max(ElementCount(a.base.values), ElementCount(b.base.values));
  // With fewer than two samples the division by n - 1 below would fail, so the result is a
  // constant read at the start of both angles.
  if (n < 2) {
    out.constValue = (a.base.GetEvolveValue(0, 1) + b.base.GetEvolveValue(0, 1)) / 2;
    return;
  }
  // Flat pairs of place and mean angle, at the finer of the two sample counts: n = 5 gives the
  // places 0, 0.25, 0.5, 0.75 and 1.
  std::vector<float> points;
  points.reserve(size_t(n) * 2);
  for (int i = 0; i < n; ++i) {
    points.push_back(float(i) / float(n - 1));
    points.push_back(float((a.base.GetEvolveValue(i, n) + b.base.GetEvolveValue(i, n)) / 2));
  }
  out.base.SetEvolvePoints(points, out.maxValue, out.minValue, false);
}

// ---- Twist ------------------------------------------------------------------------------------

Twist::Twist(unsigned long classID, const char* name, NamedObject* parent) : Deformer(classID, name, parent) {
  SetDefaultTwistAngle(angleEvolve);
}

void Twist::Initialize() {
  // The grid overload tests twistStyle alone, so the general along-spine style has to be carried
  // over into it.
  if (style & kModifierAlongSpine) twistStyle |= kTwistUseSpine;
  Modifier::Initialize();
}

void Twist::Clearance() {
  angleEvolve.base.ClearPoints();
  spine.clear();
  Modifier::Clearance();
}

void Twist::WhenAttributeChanged(void* field) {
  // The angle is recognised by the address of base.style, here and in IsDefaultAttrValue; a change
  // reported under the address of another of its members refreshes nothing.
  if (field == &angleEvolve.base.style || field == &direction || field == &style) {
    RefreshModified3D(this);
    for (TreeNode* node : ChildrenOf(this))
      if (NamedObject* child = NamedObjectOf(node); child && child->IsObjectOf("Circle3D")) child->MarkDestroy();
  }
  Modifier::WhenAttributeChanged(field);
}

bool Twist::IsDefaultAttrValue(void* member, void*, unsigned char& answer) {
  if (member != &angleEvolve.base.style) return false;
  answer = IsDefaultTwistAngle(angleEvolve) ? 1 : 0;
  return true;
}

// The test below also catches the unfitted length of -1, so a lone point given to Modify before
// any fit stays where it is.
float Twist::AngleAt(float place, float range) {
  // An axis without length has no place along it.
  if (!(range > 0)) return 0;
  return float(angleEvolve.base.GetEvolveValue(place, range)) * EffectFactor(*this);
}

void Twist::Modify(XYZ& point) {
  // The place along the axis is where the point's perpendicular meets it: with origin (0, 0, 0),
  // direction (0, 1, 0) and length 10, the point (3, 5, 0) reads the angle at 5 of 10. Distance
  // has no sign, so points equally far on either side of the origin turn alike.
  const XYZ foot = GetFoot(point, origin, direction);
  const float angle = AngleAt(Distance(origin, foot), length);
  if (angle == 0) return;
  Matrix4 m;
  rotation_arbitrary(angle, direction, foot, m);
  ::Transform(m, point);
}

void Twist::Modify(XY& point) {
  XYZ p{point.x, point.y, 0};
  Modify(p);
  point = XY{p.x, p.y};
}

void Twist::Fit(std::span<const XYZ> points) {
  // Once origin and length are set, later point sets are measured along the same axis. An origin
  // set by script still leads to a fit while length is not positive.
  if (FitNeeded()) FitAlongDirection(points, direction, origin, length);
}

void Twist::SetPara(XYZStream* points) {
  if (points) Fit(std::span<const XYZ>(points->Elements(), size_t(ElementCount(points))));
}

void Twist::Modify(XYZStream* points) {
  if (ElementCount(points) == 0) return;
  SetPara(points);
  if (!angleEvolve.base.values) angleEvolve.base.SetEvolvePoints();
  if (!angleEvolve.base.values && angleEvolve.constValue == 0) return;
  // Still unset after the fit: there is no axis to turn about, so the points are left alone.
  if (length < 0 || HasUnset(origin)) return;
  for (int i = 0; i < points->count; ++i) Modify((*points)[i]);
}

void Twist::TwistGridAlongSpine(XYZMatrix* grid) {
  // Built from the first grid and reused until Clearance empties it; a later grid with a different
  // number of rows is left unchanged by the next test.
  if (spine.empty()) spine = MatrixRowCenters(grid);
  if (spine.size() != size_t(grid->rows)) return;
  const std::vector<float> run = PolylineLengths(spine);
  length = run.back();
  std::unique_ptr<XYZStream, TwistStreamFree> stream(NewXYZStream(int(spine.size())));
  if (!stream) return;
  std::copy(spine.begin(), spine.end(), stream->Elements());
  for (int r = 0; r < grid->rows; ++r) {
    const float angle = AngleAt(run[size_t(r)], length);
    if (angle == 0) continue;
    Matrix4 m;
    rotation_arbitrary(angle, GetDirection(r, stream.get()), spine[size_t(r)], m);
    // Rows lie one after another: with 4 columns, row 2 starts at point 8.
    XYZ* row = grid->Points() + size_t(r) * size_t(grid->columns);
    for (int c = 0; c < grid->columns; ++c) ::Transform(m, row[c]);
  }
}

void Twist::Modify(XYZMatrix* grid) {
  if (!grid || grid->PointCount() == 0) return;
  if (twistStyle & kTwistUseSpine) return TwistGridAlongSpine(grid);
  Fit(GridPoints(grid));
  for (int64_t i = 0; i < grid->PointCount(); ++i) Modify(grid->Points()[i]);
}

void Twist::Modify(Outline*& outline, unsigned char) {
  if (!outline || ModifyOutlineMembers(*this, outline)) return;
  if (outline->Dimension() != 3) return;
  GeoStream* points = ChangeableDrawPoints(outline);
  if (!points) return;
  const int n = PointCount(points, 3);
  // The floats can be viewed as XYZ because the dimension was checked to be 3 above.
  Fit(std::span<const XYZ>(reinterpret_cast<const XYZ*>(points->Elements()), size_t(n)));
  ForEachDrawPoint(outline, [&](float& x, float& y, float& z) {
    XYZ p{x, y, z};
    Modify(p);
    x = p.x;
    y = p.y;
    z = p.z;
  });
}

int Twist::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  // Texture coordinates take precedence, as a modifier driven in texture space works on them, with
  // z at 0. The length keeps its earlier fit.
  origin = take.pick->texture ? XYZ{take.pick->texture->x, take.pick->texture->y, 0} : take.pick->point;
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}

Modifier* Twist::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Twist* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  auto* to = static_cast<Twist*>(other);
  blend->length = BlendValue(length, to->length, t);
  blend->origin = BlendPoint(origin, to->origin, t, true);
  blend->direction = BlendPoint(direction, to->direction, t, false);
  BlendTwistAngles(angleEvolve, to->angleEvolve, blend->angleEvolve);
  return blend;
}

// ---- VTwist -----------------------------------------------------------------------------------

VTwist::VTwist(unsigned long classID, const char* name, NamedObject* parent)
    : VCenteredModifier(classID, name, parent) {
  SetDefaultTwistAngle(angleEvolve);
}

void VTwist::Clearance() {
  angleEvolve.base.ClearPoints();
  VCenteredModifier::Clearance();
}

void VTwist::WhenAttributeChanged(void* field) {
  if (field == &angleEvolve.base.style) RefreshModifiedVector(this);
  VCenteredModifier::WhenAttributeChanged(field);
}

bool VTwist::IsDefaultAttrValue(void* member, void*, unsigned char& answer) {
  if (member != &angleEvolve.base.style) return false;
  answer = IsDefaultTwistAngle(angleEvolve) ? 1 : 0;
  return true;
}

void VTwist::TurnAt(XY& p, const XY& centre, float range) {
  if (!(range > 0)) return;
  const float angle = float(angleEvolve.base.GetEvolveValue(Distance(centre, p), range)) * EffectFactor(*this);
  if (angle != 0) TurnAbout(p, centre, angle);
}

// A lone point has no outline to measure, so its distance is read against a range of 1.
void VTwist::Modify(XY& point) { TurnAt(point, PointCentre(), 1.0f); }

void VTwist::Modify(XYZ& point) {
  XY p{point.x, point.y};
  Modify(p);
  point.x = p.x;
  point.y = p.y;
}

void VTwist::Modify(Outline*& outline, unsigned char) {
  if (!outline || ModifyOutlineMembers(*this, outline)) return;
  if (outline->Dimension() != 2 || !ChangeableDrawPoints(outline)) return;
  FixCentre(outline);
  // No part of the box lies farther from the centre than its farthest corner, so that distance
  // serves as the range. All four are tried because the centre need not be in the middle: a 6 by 8
  // box at (0, 0) gives 5 for the centre (3, 4) but 10 for (0, 0).
  const XYWH box = outline->BoundRect(0);
  const XY corners[4] = {{box.x, box.y}, {box.x + box.w, box.y}, {box.x, box.y + box.h}, {box.x + box.w, box.y + box.h}};
  float reach = 0;
  for (const XY& corner : corners) reach = std::max(reach, Distance(center, corner));
  const XY centre = center;
  ForEachDrawPoint(outline, [&](float& x, float& y, float&) {
    XY p{x, y};
    TurnAt(p, centre, reach);
    x = p.x;
    y = p.y;
  });
}

Modifier* VTwist::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  VTwist* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  auto* to = static_cast<VTwist*>(other);
  blend->center = BlendPoint(center, to->center, t, true);
  BlendTwistAngles(angleEvolve, to->angleEvolve, blend->angleEvolve);
  return blend;
}
