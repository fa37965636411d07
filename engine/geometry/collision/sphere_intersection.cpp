/*
 * Finds where a moving point meets a sphere or cylinder by solving a quadratic in the step
 * parameter t, 0 at the start and 1 at the end. For a moving sphere, CollisionSphere changes the
 * obstacle's radius by the mover's and follows only the centre. CollisionParticles repeats this
 * for the particles in space, or compares projected discs with the projected step when `quick` is
 * set.
 */
#include "engine/geometry/collision/sphere_intersection.h"

#include <cmath>

#include "engine/geometry/collision/collision_frame.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/vector_geometry.h"

using namespace collision_detail;

namespace {

// Roots of a·t² + b·t + c = 0: false when there are none or a is too small
// for a segment to count; both roots equal for a double root.
bool SolveEntry(double a, double b, double c, double& smaller, double& larger) {
  // a is a squared length, so past the check it is positive and `smaller` is the earlier root. For
  // radius 1 about the origin and x going from 3 to -1, a = 16, b = -24 and c = 8 give t = 0.5 and
  // 1, so the entry is at x = 1.
  double disc = b * b - 4 * a * c;
  if (disc < 0 || a < 0.0001) return false;
  double s = std::sqrt(disc);
  larger = -0.5 * (b - s) / a;
  smaller = -0.5 * (b + s) / a;
  return true;
}

XYZ PointAt(XYZ p0, XYZ p1, double t) {
  return XYZ{float(p0.x + t * (double(p1.x) - p0.x)), float(p0.y + t * (double(p1.y) - p0.y)),
             float(p0.z + t * (double(p1.z) - p0.z))};
}

// The cylinder's cross-section is the circle of radius R about (c, 0) in the
// plane of coordinates u and v; w of the result follows by t.
bool CylinderEntry(XYZ& out, float R, float c, XYZ p0, XYZ p1, float XYZ::*u, float XYZ::*v) {
  out = unsetPoint3;
  double du = double(p1.*u) - p0.*u, dv = double(p1.*v) - p0.*v;
  double ou = double(p0.*u) - c, ov = p0.*v;
  double smaller, larger;
  if (!SolveEntry(du * du + dv * dv, 2 * (du * ou + dv * ov), ou * ou + ov * ov - double(R) * R, smaller, larger))
    return false;
  // If only the larger root is on the segment, the start lies inside the cylinder and the exit
  // point is returned. A root of exactly 0 counts here.
  bool smallerOn = smaller >= 0 && smaller <= 1;
  bool largerOn = larger >= 0 && larger <= 1;
  if (!smallerOn && !largerOn) return false;
  out = PointAt(p0, p1, smallerOn ? smaller : larger);
  return true;
}

// Rounding can leave the root of a start on the surface slightly off 0. Once snapped, Within
// refuses it, so the start itself is not reported as a crossing.
double SnapToZero(double t) { return std::fabs(t) < 0.0001 ? 0 : t; }

bool Within(double t) { return t > 0 && t <= 1; }

}  // namespace

bool SphereEntryPoint(XYZ& out, float R, XYZ centre, XYZ p0, XYZ p1) {
  out = unsetPoint3;
  XYZ d = Minus(p1, p0);
  XYZ o = Minus(p0, centre);
  double a = Dot(d, d), b = 2 * Dot(d, o), c = Dot(o, o) - double(R) * R;
  double smaller, larger;
  if (!SolveEntry(a, b, c, smaller, larger)) return false;
  double t;
  // A grazing step has a single root, and here t = 0 is accepted.
  if (b * b - 4 * a * c == 0) {
    t = -0.5 * b / a;
    if (t < 0 || t > 1) return false;
  } else {
    larger = SnapToZero(larger);
    smaller = SnapToZero(smaller);
    if (Within(larger))
      t = Within(smaller) ? smaller : larger;
    else if (Within(smaller))
      t = smaller;
    else
      return false;
  }
  out = PointAt(p0, p1, t);
  return true;
}

bool CylinderEntryPointY(XYZ& out, float R, float c, XYZ p0, XYZ p1) {
  return CylinderEntry(out, R, c, p0, p1, &XYZ::x, &XYZ::z);
}

bool CylinderEntryPointX(XYZ& out, float R, float c, XYZ p0, XYZ p1) {
  return CylinderEntry(out, R, c, p0, p1, &XYZ::y, &XYZ::z);
}

uint8_t CollisionSphere(CollisionStruct& record, XYZ centre, float R) {
  // From outside the radii add, from inside they subtract: R = 5 and a mover of radius 1 give 6 or
  // 4 for the path of the centre.
  bool outside = Distance(record.from, centre) > R;
  XYZ entry;
  if (!SphereEntryPoint(entry, outside ? R + record.radius : R - record.radius, centre, record.from, record.to))
    return 0;
  // Points to the side the mover is on and is not scaled to length 1.
  record.normal = outside ? Minus(entry, centre) : Minus(centre, entry);
  record.contact = entry;
  float back = Distance(entry, record.to);
  // Taken before record.from changes, since both ends must move back in the same direction. The
  // step keeps its length and ends at the entry.
  XYZ backwards = Minus(record.from, record.to);
  record.from = MovedAlong(record.from, backwards, back);
  record.to = MovedAlong(record.to, backwards, back);
  return 1;
}

namespace {

float ParticleRadius(ParticleSystemInterface& system) {
  if (Object3DInterface* shape = system.ParticleShape3D()) return Get3DRange(shape);
  return system.ParticleSize() * GetScreenMetrics().pixelUnit[0];
}

XY Projected(const Matrix4& view, XYZ p) {
  Transform(view, p);
  return XY{p.x, p.y};
}

// The particle's projected disc meets the projected step F-T.
bool ProjectedHit(XY q, XY edge, float radius, XY f, XY t) {
  // The disc's projected radius plus the mover's radius. Being near the line is not enough: if the
  // foot falls off the step, one of its ends must be within reach. Exact touching is no hit.
  float r2 = Distance(q, edge) + radius;
  XY foot;
  float dist;
  bool onSegment = DistanceToLine(q, f, t, foot, dist) != 0;
  if (dist >= r2) return false;
  return onSegment || Distance(f, q) < r2 || Distance(t, q) < r2;
}

uint8_t ProjectedParticles(CollisionStruct& record, Object3DInterface& object, ParticleSystemInterface& system, float R,
                           const ParticleState*& particle) {
  ParticleWorldView world;
  if (!system.GetWorldView(world)) return 0;
  XY t = Projected(world.view, record.to);
  XY f = Projected(world.view, record.from);
  Matrix4 placement;
  bool placed = object.GetGeometryMatrix(placement);
  auto inWorld = [&](XYZ p) {
    if (placed) Transform(placement, p);
    return p;
  };
  float nearZ = world.eyeZ - world.nearDistance;
  for (const ParticleState* p = system.NextParticle(nullptr); p; p = system.NextParticle(p)) {
    XYZ position = inWorld(p->position);
    // Skips particles not beyond the near distance: with eyeZ = 10 and nearDistance = 1, those at
    // z = 9 or more.
    if (!(position.z < nearZ)) continue;
    // The offset is added before the placement is applied, so the placement's scale and turn also
    // affect the projected disc.
    XYZ rim = inWorld(Plus(p->position, XYZ{R * p->scale.x, R * p->scale.y, R * p->scale.z}));
    if (ProjectedHit(Projected(world.view, position), Projected(world.view, rim), record.radius, f, t)) {
      particle = p;
      return 1;
    }
  }
  return 0;
}

}  // namespace

uint8_t CollisionParticles(CollisionStruct& record, Object3DInterface* system, uint8_t quick,
                           const ParticleState*& particle) {
  ParticleSystemInterface* particles = system ? system->AsParticleSystemInterface() : nullptr;
  if (!particles) return 0;
  float R = ParticleRadius(*particles);
  if (quick) return ProjectedParticles(record, *system, *particles, R, particle);
  // The first particle hit in the system's order ends the search, even if another is nearer.
  // `particle` is not written on this path.
  for (const ParticleState* p = particles->NextParticle(nullptr); p; p = particles->NextParticle(p))
    if (CollisionSphere(record, p->previous, R)) return 1;
  return 0;
}
