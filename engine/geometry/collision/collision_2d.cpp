/*
 * Tests a mover's step in the plane against an outline and, on contact, writes the crossing point
 * and normal into the record. PassesBounds first drops steps that stay clear of the outline's
 * rectangle; hit tests then classify the ends of the step, and Ray looks for the edge between
 * them, from which Contact fills the record. CollisionOutline works directly in the outline's
 * coordinates, while Collision2D first brings the step into the outline's own size, or builds a
 * rectangle when the drawable has no outline.
 */
#include "engine/geometry/collision/collision_2d.h"

#include <algorithm>
#include <memory>

#include "engine/geometry/collision/collision_frame.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/vector_geometry.h"

using namespace collision_detail;

namespace {

using OwnedGeoStream = OwnedBlock<GeoStream>;

XY Plane(XYZ p) { return XY{p.x, p.y}; }

bool StrictlyInside(XY p, const XYWH& r) { return p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h; }

// Only a step that ends near the outline's bounds, or one that enters or
// leaves them, can touch the outline.
bool PassesBounds(const CollisionStruct& record, OutlineInterface& outline) {
  XYWH r = outline.BoundRect();
  float g = record.radius;
  XY to = Plane(record.to);
  if (to.x >= r.x - g && to.x <= r.x + r.w + g && to.y >= r.y - g && to.y <= r.y + r.h + g) return true;
  return StrictlyInside(to, r) != StrictlyInside(Plane(record.from), r);
}

// The outline's drawn points as 2D points.
const GeoStream* PlanePoints(OutlineInterface& outline, OwnedGeoStream& copy) {
  const GeoStream* points = outline.GetDrawPoints();
  int step = outline.DrawPointStep();
  // Points already stored as x, y pairs are used in place. With a step of 3, the floats at 3i and
  // 3i + 1 go into copy, which the caller owns and must keep alive as long as it uses the result.
  if (step == 2 || !points) return points;
  int n = PointCount(points, step);
  if (step < 2 || n == 0) return nullptr;
  copy.reset(NewGeoStream(2 * n));
  if (!copy) return nullptr;
  for (int i = 0; i < n; ++i) {
    (*copy)[2 * i] = (*points)[step * i];
    (*copy)[2 * i + 1] = (*points)[step * i + 1];
  }
  return copy.get();
}

struct Crossing {
  XY point;
  XY edge;
};

// The first edge in point order that the ray from a through b crosses.
Crossing Ray(OutlineInterface& outline, XY a, XY b) {
  OwnedGeoStream copy;
  // The unset start is what Found later reads as "no crossing", also when there are no points.
  Crossing c{unsetPoint, unsetPoint};
  if (const GeoStream* points = PlanePoints(outline, copy)) c.point = IntersectionPointEx(points, a, b, c.edge);
  return c;
}

bool Found(const Crossing& c) { return c.point.x != kUnsetValue && c.point.y != kUnsetValue; }

// The end of the step pushed on by `extra` beyond `to`.
XY PushedEnd(const CollisionStruct& record, float extra) {
  XY from = Plane(record.from), to = Plane(record.to);
  XY d{to.x - from.x, to.y - from.y};
  // Measured before Normalization shortens d. From (0, 0) to (3, 4) with extra 5 the length is 5,
  // the direction (0.6, 0.8) and the result (6, 8).
  float length = float(Distance(d));
  Normalization(d);
  return XY{from.x + d.x * (length + extra), from.y + d.y * (length + extra)};
}

uint8_t Contact(CollisionStruct& record, const Crossing& c, XY end) {
  if (!Found(c)) return 0;
  Matrix3 quarter;
  XY point = c.point, n = c.edge;
  // The edge turned a quarter turn about the crossing gives the normal; its sign is then settled
  // by the motion towards end, which may lie beyond record.to.
  rotation_2d(float(kEngineHalfPi), c.point, quarter);
  TransformVector(quarter, point, n);
  XY motion{end.x - record.from.x, end.y - record.from.y};
  if (DirectionTest(n, motion)) n = XY{-n.x, -n.y};
  record.contact = XYZ{c.point.x, c.point.y, 0};
  record.normal = XYZ{n.x, n.y, 0};
  record.back_off = 0;
  return 1;
}

uint32_t HitAt(OutlineInterface& outline, XY p) { return outline.HitTest(p.x, p.y, GetHitSettings().interiorTest); }

bool OnBoundary(uint32_t code) { return (code & (kHitEdge | kHitVertex)) != 0; }

// A 2D drawable's outline test, in the outline's coordinates.
uint8_t CoreTest(CollisionStruct& record, OutlineInterface& outline) {
  if (!PassesBounds(record, outline)) return 0;
  XY from = Plane(record.from), to = Plane(record.to);
  uint32_t a, b;
  {
    // The tolerance of half the radius is meant for these two hit tests, so the scope closes
    // before the rays are cast.
    HitToleranceScope tolerance(0.5f * record.radius);
    a = HitAt(outline, from);
    b = HitAt(outline, to);
  }
  if (a == 0 && b == 0) return 0;
  if (a == kHitInside) {
    if (b == kHitInside) return 0;
    Crossing c = Ray(outline, from, to);
    // Leaving the outline has to yield an edge, so a ray that finds none is tried once more from
    // the other end.
    if (!Found(c)) c = Ray(outline, to, from);
    return Contact(record, c, to);
  }
  // A mover that starts on the boundary and ends inside or still on it makes no new contact; only
  // a step to the outside goes on.
  if (OnBoundary(a) && b != 0) return 0;
  XY end = record.radius > 0 ? PushedEnd(record, record.radius) : to;
  // The ray runs back from the end, which is pushed on by the full radius, towards the start.
  return Contact(record, Ray(outline, end, from), end);
}

}  // namespace

PolylineOutline::PolylineOutline(std::span<const XY> points) : points_(NewGeoStream(int(2 * points.size()))) {
  // With no points or no memory, bounds_ keeps its default value.
  if (!points_ || points.empty()) return;
  float* f = points_->Elements();
  XY low = points[0], high = points[0];
  for (size_t i = 0; i < points.size(); ++i) {
    f[2 * i] = points[i].x;
    f[2 * i + 1] = points[i].y;
    low = XY{std::min(low.x, points[i].x), std::min(low.y, points[i].y)};
    high = XY{std::max(high.x, points[i].x), std::max(high.y, points[i].y)};
  }
  bounds_ = XYWH{low.x, low.y, high.x - low.x, high.y - low.y};
}

uint32_t PolylineOutline::HitTest(float x, float y, uint32_t interior) {
  uint32_t hit = 0;
  int index = 0;
  // The tolerance is read at each call, so a setting in force around the call applies; the index
  // is not passed on.
  CommonHitTest(points_.get(), x, y, hit, interior, GetHitSettings().hitTolerance, index);
  return hit;
}

uint8_t CollisionOutline(CollisionStruct& record, OutlineInterface* outline) {
  if (!outline || !IsFiniteStep(record) || !PassesBounds(record, *outline)) return 0;
  XY from = Plane(record.from);
  // Only this end is hit-tested, pushed on by half the radius, so a mover stopping just short of
  // the edge can already touch it.
  XY end = record.radius > 0 ? PushedEnd(record, 0.5f * record.radius) : Plane(record.to);
  uint32_t code = HitAt(*outline, end);
  if (record.flags & kCollisionInside) {
    // For a mover kept inside, anything but a plain interior hit, the boundary included, means it
    // has reached the outline.
    if (code == kHitInside) return 0;
    Crossing c = Ray(*outline, from, end);
    if (!Found(c)) c = Ray(*outline, end, from);
    return Contact(record, c, end);
  }
  if (code == 0) return 0;
  return Contact(record, Ray(*outline, end, from), end);
}

uint8_t Collision2D(CollisionStruct& record, Drawable2DInterface* obstacle) {
  if (!obstacle || !(obstacle->ObjTag() & kTagDrawable2D) || !IsFiniteStep(record)) return 0;
  OutlineInterface* outline = obstacle->GetOutline();
  if (!outline) {
    // A drawable without an outline collides as its untransformed rectangle.
    const WH size = obstacle->SizeBeforeTransform();
    // The first corner is repeated to close the rectangle.
    const XY corners[5] = {{0, 0}, {size.w, 0}, {size.w, size.h}, {0, size.h}, {0, 0}};
    PolylineOutline rect(corners);
    return CoreTest(record, rect);
  }
  WH scale = obstacle->OutlineBoundSize();
  // Guards the divisions in shrink.
  if (scale.w == 0 || scale.h == 0) return 0;
  if (scale.w == 1 && scale.h == 1) return CoreTest(record, *outline);
  // The test runs in the outline's own size; the step is put back as it was
  // and only a contact found there is scaled back.
  XYZ from = record.from, to = record.to, contact = record.contact;
  // With a scale of 200 by 100, the point (50, 50) becomes (0.25, 0.5).
  auto shrink = [&](XYZ& p) { p = XYZ{p.x / scale.w, p.y / scale.h, p.z}; };
  shrink(record.from);
  shrink(record.to);
  shrink(record.contact);
  uint8_t hit = CoreTest(record, *outline);
  record.from = from;
  record.to = to;
  // On a miss the earlier contact comes back from its saved copy, which avoids the rounding of a
  // division and multiplication.
  record.contact = hit ? XYZ{record.contact.x * scale.w, record.contact.y * scale.h, record.contact.z} : contact;
  return hit;
}
