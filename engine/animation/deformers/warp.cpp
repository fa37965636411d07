/*
 * Bends a 2D outline so that the edges of its bounding rectangle land on four curves.
 * BuildLineSets cuts each edge at the same fractions of length as its curve and yields two
 * matching segment lists, which the line-pair warp uses to move points. Modify applies this to a
 * curve's control points or else to the draw points, GetModifierMatrix to one pair of points. The
 * curves are counted references, given back in BeforeChildClearance.
 */
#include "engine/animation/deformers/warp.h"

#include <span>

#include "engine/geometry/transform_2d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline_curves.h"
#include "engine/vector/modifiers/morphing.h"
#include "engine/vector/outline_conversion.h"

namespace {

// A curve's draw points as 2D points; empty for fewer than two.
std::vector<XY> CurvePoints(NamedObject* curve) {
  std::vector<XY> points;
  auto* outline = dynamic_cast<Outline*>(curve);
  const GeoStream* s = outline ? outline->GetDrawPoints() : nullptr;
  const int d = outline ? outline->Dimension() : 2;
  const int n = PointCount(s, d);
  if (n < 2) return points;
  points.reserve(size_t(n));
  // The stride is the curve's own dimension, so the z of a 3D curve is skipped: its point 2 is
  // read from floats 6 and 7.
  for (int i = 0; i < n; ++i) points.push_back(XY{(*s)[i * d], (*s)[i * d + 1]});
  return points;
}

void PushSegment(std::vector<float>& lines, const XY& a, const XY& b) {
  lines.insert(lines.end(), {a.x, a.y, b.x, b.y});
}

// The edge from a to b cut where the curve's running lengths fall, and the
// curve's own segments.
void AddEdge(const std::vector<XY>& curve, XY a, XY b, std::vector<float>& source, std::vector<float>& destination) {
  float total = 0;
  for (size_t i = 1; i < curve.size(); ++i) total += Distance(curve[i - 1], curve[i]);
  // Needs two points or more, which BuildLineSets checks first; an empty curve would wrap this
  // unsigned count.
  const size_t segments = curve.size() - 1;
  float run = 0;
  XY cut = a;
  for (size_t i = 1; i < curve.size(); ++i) {
    run += Distance(curve[i - 1], curve[i]);
    // Curve segments of lengths 3 and 1 cut an edge from x = 0 to 100 at 75, pairing 0 to 75 with
    // the first segment and 75 to 100 with the second. A curve whose points coincide has no
    // length, so it cuts the edge evenly instead of dividing by zero.
    const float f = total > 0 ? run / total : float(i) / float(segments);
    const XY next{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
    PushSegment(source, cut, next);
    PushSegment(destination, curve[i - 1], curve[i]);
    cut = next;
  }
}

}  // namespace

void Warp::BeforeChildClearance() {
  for (NamedObject** slot : CurveSlots())
    if (*slot) {
      (*slot)->SubRefObject(this);
      *slot = nullptr;
    }
  Modifier::BeforeChildClearance();
}

void* Warp::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** slot : CurveSlots())
    if (gone && *slot == gone) {
      *slot = nullptr;
      return slot;
    }
  return Modifier::RefObjectDeleted(gone);
}

void Warp::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // One curve may stand in several slots, so the loop goes through them all; the test of old keeps
  // empty slots from matching a null.
  for (NamedObject** slot : CurveSlots())
    if (old && *slot == old) *slot = now;
  Modifier::RefObjectChanged(old, now);
}

bool Warp::BuildLineSets(const XYWH& r, std::vector<float>& source, std::vector<float>& destination) {
  source.clear();
  destination.clear();
  const std::vector<XY> curves[4] = {CurvePoints(topCurve), CurvePoints(bottomCurve), CurvePoints(leftCurve),
                                     CurvePoints(rightCurve)};
  for (const std::vector<XY>& c : curves)
    if (c.size() < 2) return false;
  const XY topLeft{r.x, r.y};
  const XY topRight{r.x + r.w, r.y};
  const XY bottomLeft{r.x, r.y + r.h};
  const XY bottomRight{r.x + r.w, r.y + r.h};
  // Each curve's first point is paired with the edge's first corner, so top and bottom must run
  // from left to right, and left and right from r.y to r.y + r.h. A curve drawn the other way
  // reverses its edge.
  AddEdge(curves[0], topLeft, topRight, source, destination);
  AddEdge(curves[1], bottomLeft, bottomRight, source, destination);
  AddEdge(curves[2], topLeft, bottomLeft, source, destination);
  AddEdge(curves[3], topRight, bottomRight, source, destination);
  return true;
}

void Warp::Modify(Outline*& outline, unsigned char) {
  if (!outline || ModifyOutlineMembers(*this, outline)) return;
  if (!ChangeableDrawPoints(outline)) return;
  XYWH r = outline->BoundRect(0);
  AdjustRect(r, 0.002f);
  std::vector<float> source;
  std::vector<float> destination;
  if (!BuildLineSets(r, source, destination)) return;
  auto* curve = dynamic_cast<OutlineCurve*>(outline);
  // With this style the control points are warped in place of the draw points, and each keeps its
  // own z, since the warp works in 2D.
  if (curve && (style & kModifierControlPoint) && curve->PointNumber() > 0) {
    std::vector<XYZ> controls = curve->ControlPoints();
    std::vector<XY> flat;
    flat.reserve(controls.size());
    for (const XYZ& p : controls) flat.push_back(XY{p.x, p.y});
    WarpByLinePairs(source, destination, flat);
    for (size_t i = 0; i < controls.size(); ++i) controls[i] = XYZ{flat[i].x, flat[i].y, controls[i].z};
    curve->SetControlPoints(controls);
    return;
  }
  // Points are gathered in one walk and written back in a second; index i matches them because
  // both walks take the same order.
  std::vector<XY> points;
  ForEachDrawPoint(outline, [&](float& x, float& y, float&) { points.push_back(XY{x, y}); });
  WarpByLinePairs(source, destination, points);
  size_t i = 0;
  ForEachDrawPoint(outline, [&](float& x, float& y, float&) {
    x = points[i].x;
    y = points[i].y;
    ++i;
  });
}

Matrix3* Warp::GetModifierMatrix(XY* from, XY* to, XYWH* bounds) {
  if (!from || !to || !bounds) return nullptr;
  std::vector<float> source;
  std::vector<float> destination;
  if (!BuildLineSets(*bounds, source, destination)) return nullptr;
  // Warped as copies, because the matrix is made from the pair before and after.
  XY a = *from;
  XY b = *to;
  WarpPairByLinePairs(source, destination, a, b);
  return TransfigMatrix(*from, *to, a, b);
}

Modifier* Warp::MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) {
  Modifier* side = nullptr;
  Warp* blend = NewModifierInBetween(this, t, other, made, parent, side);
  if (!blend) return side;
  auto* to = static_cast<Warp*>(other);
  const std::array<NamedObject**, 4> mine = CurveSlots();
  const std::array<NamedObject**, 4> theirs = to->CurveSlots();
  const std::array<NamedObject**, 4> made4 = blend->CurveSlots();
  for (size_t i = 0; i < mine.size(); ++i) {
    auto* curve = dynamic_cast<Outline*>(*mine[i]);
    if (!curve) continue;
    Outline* between = ::MakeInBetween(*curve, dynamic_cast<Outline*>(*theirs[i]), t, blend);
    if (!between) continue;
    *made4[i] = between;
    // Pairs with the SubRefObject that BeforeChildClearance makes for each filled slot.
    between->AddRefObject(blend);
  }
  return blend;
}
