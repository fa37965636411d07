/*
 * Maps points from a straight axis or a spine onto a curve: a point's place along the axis picks a
 * length on the curve, and its offset is set off again from the point found there. Outlines pass
 * through BendSingle and BendPoints, while streams and grids use PlaceOnCurve. The curve is either
 * given or built from the object on first use. Spine, fractions, bounds, origin and length are
 * kept between calls, so a later call measures against the first shape until they are reset.
 */
#include "engine/animation/deformers/bend.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/matrix.h"
#include "engine/core/memory.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/transform_2d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/outline_conversion.h"

namespace {

// The first point seeds both extremes, so coordinates of any sign work; no points give a zero
// rectangle.
XYWH BoundsOf(std::span<const XY> points) {
  if (points.empty()) return XYWH{0, 0, 0, 0};
  float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
  for (const XY& p : points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return XYWH{x0, y0, x1 - x0, y1 - y0};
}

void TurnAll(std::span<XY> points, float angle, const XY& centre) {
  Matrix3 m;
  rotation_2d(angle, centre, m);
  for (XY& p : points) ::Transform(m, p);
}

// The turn about c that brings `from` onto the tangent t; false for none.
bool TurnOnto(const XYZ& from, const XYZ& t, const XYZ& c, Matrix4& m) {
  // For equal directions m is not written, so the caller must use it only when the result is true.
  const float a = VectorAngle(from, t);
  if (a == 0) return false;
  XYZ axis{0, 0, 0};
  // Opposite directions have a zero cross product and so name no axis. Any axis at right angles to
  // t will do: y when t lies along x, x itself when t is square to it, otherwise the cross product
  // of the two.
  if (a > 3.141f && a < 3.142f) {
    const XYZ x{1, 0, 0};
    const float toX = VectorAngle(x, t);
    if (ParallelTest(x, t, 0))
      axis = XYZ{0, 1, 0};
    else if (toX == 1.5707963f)
      axis = x;
    else
      CrossProduct(x, t, axis);
    rotation_arbitrary(3.1415925f, axis, c, m);
    return true;
  }
  CrossProduct(from, t, axis);
  rotation_arbitrary(a, axis, c, m);
  return true;
}

// The point and tangent of the curve at a length.
void PointAt(Outline& curve, float at, XYZ& point, XYZ& tangent) {
  // The results are preset, so a curve that writes nothing still leaves defined values: the zero
  // point and a tangent along +x.
  point = XYZ{0, 0, 0};
  tangent = XYZ{1, 0, 0};
  curve.CalculatePointAtLength(at, point, tangent);
}

// Moves a point from its spine point s onto the curve at c, turned from
// the spine's direction onto the tangent unless simple.
void PlaceOnCurve(XYZ& p, const XYZ& s, const XYZ& c, const XYZ& from, const XYZ& tangent, bool simple) {
  // The shift comes first and puts the spine point exactly on c, so the turn about c swings only
  // the offset. With s (0, 2, 0), p (1, 2, 0), c (5, 0, 0), direction (0, 1, 0) and tangent (1, 0,
  // 0), p shifts to (6, 0, 0) and turns to (5, -1, 0).
  p = SumOf(p, DifferenceOf(c, s));
  Matrix4 m;
  if (!simple && TurnOnto(from, tangent, c, m)) ::Transform(m, p);
}

}  // namespace

// Bits of the general modifier style are carried over into bendStyle. They are only added, so bits
// set directly in bendStyle stay.
void Bend::Initialize() {
  const std::pair<uint32_t, uint32_t> legacy[] = {{kModifierSimple, kBendSimple},
                                                  {kModifierFitObject, kBendFitObject},
                                                  {kModifierStraightSpine, kBendStraight},
                                                  {kModifierAlongSpine, kBendAlongSpine},
                                                  {kModifierSpinebone, kBendAutoSpine}};
  for (const auto& [old, now] : legacy)
    if (style & old) bendStyle |= now;
  Modifier::Initialize();
}

void Bend::Clearance() {
  ClearTempSettings();
  Modifier::Clearance();
}

// A curve made by the Bend is also its child. The reference is given back before the children go,
// while the curve still exists.
void Bend::BeforeChildClearance() {
  if (bendCurve) {
    bendCurve->SubRefObject(this);
    bendCurve = nullptr;
  }
  Modifier::BeforeChildClearance();
}

// Answers with the address of the field that held the object. The count is not lowered, because
// the object itself is going.
void* Bend::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == bendCurve) {
    bendCurve = nullptr;
    return &bendCurve;
  }
  return Modifier::RefObjectDeleted(gone);
}

void Bend::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == bendCurve) bendCurve = now;
  Modifier::RefObjectChanged(old, now);
}

// The field holds a general object, so something other than an outline counts as no curve, and the
// Modify methods then leave the points alone.
Outline* Bend::Curve() const { return dynamic_cast<Outline*>(bendCurve); }

void Bend::SetCurve(Outline* curve) {
  if (bendCurve) bendCurve->SubRefObject(this);
  bendCurve = curve;
  if (curve) curve->AddRefObject(this);
}

void Bend::DropCurve() {
  // SetCurve(nullptr) clears the field, so the pointer is put aside first for the ownership test
  // below.
  NamedObject* curve = bendCurve;
  SetCurve(nullptr);
  // Only a curve of the Bend's own goes; a curve the script gave stays.
  if (curve && curve->ParentObject() == this) curve->MarkDestroy();
}

void Bend::WhenAttributeChanged(void* field) {
  // A built curve and the cached feet both derive from origin and direction, so both go and the
  // next 3D call makes them again. A curve from the script is let go of here as well, but not
  // destroyed.
  if (field == &origin || field == &direction) {
    DropCurve();
    ClearTempSettings();
    RefreshModified3D(this);
  } else if (field == &style || field == &bendCurve) {
    RefreshModified3D(this);
  }
  Modifier::WhenAttributeChanged(field);
}

// Emptying is enough: the 3D methods compare the vector sizes with the number of points or rows
// and refill them when they differ. Bounds, origin and length stay.
void Bend::ClearTempSettings() {
  spine.clear();
  spinePositions.clear();
}

// ---- 2D ---------------------------------------------------------------------------------------

void Bend::BendPoints(std::span<XY> points, const XYWH& r, Outline& curve) {
  const GeoStream* drawn = curve.GetDrawPoints();
  const int cd = curve.Dimension();
  if (PointCount(drawn, cd) == 0) return;
  const bool group = style & kModifierOnGroup;
  // The zero point of the bend is the middle of the rectangle's left edge, or the curve's first
  // drawn point for a group. Distance in x from it becomes length along the curve, distance in y
  // the offset.
  const XY o = group ? XY{(*drawn)[0], (*drawn)[1]} : XY{r.x, r.y + r.h / 2};
  // Curve length per unit of object width. A curve of 200 and a width of 100 give 2, so a point 50
  // to the right lands at length 100 and an offset of 10 becomes 20. It stays 1 for groups and
  // when the curve is fitted to the object.
  float k = 1;
  if (bendStyle & kBendFitObject) {
    const float l = curve.CurveLength();
    if (cd == 2 && l > 0) {
      Matrix3 m;
      // Scales the curve's own draw points about o: a length of 200 for a width of 100 gives the
      // factor 0.5.
      scale_2d(r.w / l, r.w / l, o, m);
      curve.TransformDrawPoints(m);
    }
  } else if (!group) {
    // A width of zero would divide by zero, so the points stay as they are.
    if (r.w <= 0) return;
    k = curve.CurveLength() / r.w;
  }
  const bool simple = bendStyle & kBendSimple;
  for (XY& p : points) {
    XYZ c;
    XYZ t;
    PointAt(curve, k * (p.x - o.x), c, t);
    const float e = p.y - o.y;
    if (simple) {
      p = XY{c.x, c.y + k * e};
      continue;
    }
    XY unit{t.x, t.y};
    Normalization(unit);
    // (-y, x) is the tangent turned by a quarter. A tangent of (1, 0) puts the offset on y as
    // before, and (0, 1) puts it on negative x.
    p = XY{c.x - k * unit.y * e, c.y + k * unit.x * e};
  }
}

void Bend::BendSingle(Outline* outline, unsigned char onGroup) {
  Outline* curve = Curve();
  auto* controls = dynamic_cast<OutlineCurve*>(outline);
  // Bending control points lets the curve be formed anew from them; otherwise the finished draw
  // points are moved. The same choice decides below where the result is written.
  const bool byControls = controls && (style & kModifierControlPoint) && controls->PointNumber() > 0;
  std::vector<XYZ> spatial;
  std::vector<XY> points;
  if (byControls) {
    spatial = controls->ControlPoints();
  } else {
    ForEachDrawPoint(outline, [&](float& x, float& y, float& z) { spatial.push_back(XYZ{x, y, z}); });
  }
  // The bend works on x and y only; this list keeps each z so that it can be put back unchanged.
  if (spatial.empty() || !curve) return;
  points.reserve(spatial.size());
  for (const XYZ& p : spatial) points.push_back(XY{p.x, p.y});
  XYWH r = BoundsOf(points);
  if (onGroup) {
    // BendPoints measures along x, so points with another direction are first turned back about
    // the middle of the box. The old box no longer fits the turned points and is taken again from
    // them.
    const float angle = AngleWithX(XY{direction.x, direction.y});
    if (angle != 0) {
      TurnAll(points, -angle, XY{bounds.x + bounds.w / 2, bounds.y + bounds.h / 2});
      bounds = BoundsOf(points);
    }
    r = bounds;
  }
  BendPoints(points, r, *curve);
  for (size_t i = 0; i < points.size(); ++i) spatial[i] = XYZ{points[i].x, points[i].y, spatial[i].z};
  if (byControls) {
    controls->SetControlPoints(spatial);
    return;
  }
  // This second pass pairs points by index, so it depends on visiting them in the same order and
  // number as the pass that collected them.
  size_t i = 0;
  ForEachDrawPoint(outline, [&](float& x, float& y, float&) {
    x = spatial[i].x;
    y = spatial[i].y;
    ++i;
  });
}

void Bend::Modify(Outline*& outline, unsigned char onGroup) {
  if (!outline) return;
  // Taken from the first outline that arrives, before going down to its members; a box with a
  // positive width is kept for later calls.
  if (bounds.w <= 0) bounds = outline->BoundRect((style & kModifierControlPoint) ? 2 : 0);
  if (!Curve()) return;
  if (!outline->IsSingleStroke()) {
    for (Outline* child : OutlineChildren(outline)) {
      // Modify takes the pointer by reference and may replace it, so a local variable receives the
      // change.
      Outline* member = child;
      Modify(member, onGroup);
    }
    return;
  }
  BendSingle(outline, onGroup);
}

// Sends just two points through the bend and returns the matrix fitted to that pair, for callers
// that move a thing as a whole. Null when an argument or the curve is missing, the box has no
// width or the curve has no points.
Matrix3* Bend::GetModifierMatrix(XY* from, XY* to, XYWH* box) {
  Outline* curve = Curve();
  if (!from || !to || !box || !curve || box->w <= 0) return nullptr;
  const GeoStream* drawn = curve->GetDrawPoints();
  if (PointCount(drawn, curve->Dimension()) == 0) return nullptr;
  const float angle = AngleWithX(XY{direction.x, direction.y});
  XY corners[4] = {{box->x, box->y}, {box->x, box->y + box->h}, {box->x + box->w, box->y + box->h},
                   {box->x + box->w, box->y}};
  XY ends[2] = {*from, *to};
  // Box and points turn about the same point by the same angle, which lays the direction along x;
  // the ends are turned forward again once bent.
  TurnAll(corners, -angle, *from);
  TurnAll(ends, -angle, *from);
  const XYWH turned = BoundsOf(corners);
  const float unit = GetScreenMetrics().pixelUnit[0];
  const XY o{turned.x, turned.y + (turned.h + unit) * 0.5f};
  Matrix3 shift;
  // Brings the curve's first drawn point onto o, so that length 0 falls on the left edge of the
  // box. The curve itself is moved, not a copy.
  translation_2d(o.x - (*drawn)[0], o.y - (*drawn)[1], shift);
  curve->TransformDrawPoints(shift);
  const float k = curve->CurveLength() / box->w;
  const bool simple = bendStyle & kBendSimple;
  for (XY& p : ends) {
    XYZ c;
    XYZ t;
    PointAt(*curve, k * (p.x - o.x), c, t);
    const float e = p.y - o.y;
    XY unitT{t.x, t.y};
    Normalization(unitT);
    p = simple ? XY{c.x, c.y + k * e} : XY{c.x - k * unitT.y * e, c.y + k * unitT.x * e};
  }
  TurnAll(ends, angle, *from);
  return TransfigMatrix(*from, *to, ends[0], ends[1]);
}

// ---- 3D ---------------------------------------------------------------------------------------

void Bend::BuildCurve(const XYZ& a, const XYZ& b, const XYZ& c) {
  // The curve is made by class name. If that yields no OutlineCurve, the Bend stays without one
  // and its callers stop. Making it with this Bend as parent is what marks it as the Bend's own
  // for DropCurve.
  ObjType* kind = RegisteredType("Curve");
  auto* curve = kind ? dynamic_cast<OutlineCurve*>(kind->NewObject(nullptr, this)) : nullptr;
  if (!curve) return;
  curve->flags |= kObjInternal | kObjSharedReference;
  curve->style |= kOutline3D;
  const XYZ controls[3] = {a, b, c};
  curve->SetControlPoints(controls);
  curve->Initialize();
  SetCurve(curve);
}

void Bend::Modify(XYZStream* points) {
  const int n = ElementCount(points);
  if (n == 0) return;
  const std::span<XYZ> all(points->Elements(), size_t(n));
  // Fills in only what is still unset, so an origin from the script survives while the length is
  // measured.
  if (length < 0 || HasUnset(origin)) FitAlongDirection(all, direction, origin, length);
  // The built curve is a straight line: origin (0, 0, 0), direction (0, 1, 0) and length 10 give
  // the points y = 0, 5 and 10. It spans the object exactly only if direction has length 1.
  if (!Curve()) BuildCurve(origin, SumOf(origin, ScaledBy(direction, length / 2)), SumOf(origin, ScaledBy(direction, length)));
  Outline* curve = Curve();
  if (!curve) return;
  // The feet come from the points as first seen. Another stream of equal size would reuse them, so
  // ClearTempSettings must be called before a different shape is bent.
  if (spine.size() != size_t(n)) {
    spine.clear();
    for (const XYZ& p : all) spine.push_back(GetFoot(p, origin, direction));
  }
  if (spinePositions.size() != size_t(n)) {
    XYZ low = spine[0];
    XYZ high = spine[0];
    for (const XYZ& s : spine) {
      low = XYZ{std::min(low.x, s.x), std::min(low.y, s.y), std::min(low.z, s.z)};
      high = XYZ{std::max(high.x, s.x), std::max(high.y, s.y), std::max(high.z, s.z)};
    }
    // Fractions are relative to the farther corner of the box around the feet. With the origin at
    // y = 0 and feet up to y = 10, a foot at 4 gets 0.4, which is length 8 on a curve of 20. With
    // no reach at all, each gets 0.
    const float reach = std::max(Distance(origin, low), Distance(origin, high));
    spinePositions.clear();
    for (const XYZ& s : spine) spinePositions.push_back(reach > 0 ? Distance(s, origin) / reach : 0);
  }
  const float lc = curve->CurveLength();
  const bool simple = bendStyle & kBendSimple;
  for (int i = 0; i < n; ++i) {
    XYZ c;
    XYZ t;
    PointAt(*curve, spinePositions[size_t(i)] * lc, c, t);
    PlaceOnCurve(all[size_t(i)], spine[size_t(i)], c, direction, t, simple);
  }
}

void Bend::Modify(XYZMatrix* grid) {
  if (!grid || grid->PointCount() == 0) return;
  const std::vector<XYZ> centres = MatrixRowCenters(grid);
  if (!Curve() && !(bendStyle & kBendAutoSpine)) {
    const XYZ a = centres.front();
    const XYZ b = centres.back();
    BuildCurve(a, ScaledBy(SumOf(a, b), 0.5f), b);
  }
  Outline* curve = Curve();
  if (!curve) return;
  if (spine.size() != centres.size()) {
    spine = centres;
    if (bendStyle & kBendStraight) {
      // Counts columns as MatrixRowCenters does, so the origin becomes the centre of the first
      // row.
      const int used = grid->closedColumns && grid->columns > 1 ? grid->columns - 1 : grid->columns;
      XYZ sum{0, 0, 0};
      for (int c = 0; c < used; ++c) sum = SumOf(sum, grid->Points()[c]);
      origin = ScaledBy(sum, 1.0f / float(used));
      for (XYZ& s : spine) s = GetFoot(s, origin, direction);
    }
  }
  if (spinePositions.size() != centres.size()) {
    // Measured along the row centres even when the spine was straightened. Running lengths of 0, 3
    // and 10 become 0, 0.3 and 1; a grid whose centres coincide gets zeros.
    spinePositions = PolylineLengths(centres);
    const float total = spinePositions.back();
    for (float& u : spinePositions) u = total > 0 ? u / total : 0;
  }
  // GetDirection reads the spine as a stream, so a temporary one is filled here and released after
  // the last row.
  XYZStream* stream = NewXYZStream(int(spine.size()));
  if (!stream) return;
  std::copy(spine.begin(), spine.end(), stream->Elements());
  const float lc = curve->CurveLength();
  const bool simple = bendStyle & kBendSimple;
  for (int r = 0; r < grid->rows; ++r) {
    // One curve point, tangent and spine direction serve the whole row, so a cross-section keeps
    // its shape as it moves.
    XYZ c;
    XYZ t;
    PointAt(*curve, spinePositions[size_t(r)] * lc, c, t);
    const XYZ from = GetDirection(r, stream);
    XYZ* row = grid->Points() + size_t(r) * size_t(grid->columns);
    for (int k = 0; k < grid->columns; ++k) PlaceOnCurve(row[k], spine[size_t(r)], c, from, t, simple);
  }
  MemFree(stream);
}

// ---- Placement and the pointer ----------------------------------------------------------------

void Bend::Transform(Matrix3* m) {
  if (!m) return;
  if (Outline* curve = Curve()) curve->Transform(*m);
  XY at{0, 0};
  // The planar matrix acts on x and y of the direction; z is left as it was.
  XY way{direction.x, direction.y};
  TransformVector(*m, at, way);
  direction.x = way.x;
  direction.y = way.y;
}

void Bend::HFlip(float axis) {
  if (Outline* curve = Curve()) curve->HFlip(axis);
}

void Bend::VFlip(float axis) {
  if (Outline* curve = Curve()) curve->VFlip(axis);
}

// The picked position is not used: a hit merely restarts the animation or redraws.
int Bend::WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) {
  const PointerTake take = TakePointer(drawing, code, event);
  if (!take.pick) return take.answer;
  RestartOrRedraw(*this, drawing, code, false);
  return 1;
}

Modifier* Bend::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Bend* blend = NewModifierInBetween(this, t, other, made, parent, side);
  // Without a blend, the answer is whatever was put into side.
  if (!blend) return side;
  auto* to = static_cast<Bend*>(other);
  if (Outline* curve = Curve()) blend->SetCurve(::MakeInBetween(*curve, to->Curve(), t, blend));
  blend->length = BlendValue(length, to->length, t);
  // An unset origin on either side stays unset, so the blend fits its own to the points. The
  // direction has a real default and is always blended.
  blend->origin = BlendPoint(origin, to->origin, t, true);
  blend->direction = BlendPoint(direction, to->direction, t, false);
  return blend;
}

bool BendAlongPolyline(Outline& outline, std::span<const XYZ> path) {
  ObjType* kind = RegisteredType("Bend");
  if (!kind || path.size() < 2) return false;
  // The curve is a child of this temporary Bend, and freeing the Bend at the end is the only
  // release made. A path of fewer than two points has no length to bend along and is refused
  // above.
  auto* bend = new Bend(kind->ClassID(), nullptr, nullptr);
  auto* curve = new OutlineCurveLine(nullptr, bend);
  curve->SetControlPoints(path);
  curve->Initialize();
  bend->SetCurve(curve);
  Outline* bent = &outline;
  bend->Modify(bent, static_cast<unsigned char>(0));
  TreeNode::Free(bend);
  return true;
}
