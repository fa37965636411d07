/*
 * Tests the step of a moving sphere against a 3D obstacle by finding the geometry behind the
 * object and handing it to the matching test. Collision3D refuses non-finite steps, sends particle
 * systems to their own test and puts the bound-box estimate before CollisionTest. From there
 * TestOn follows proxies and modified copies until it reaches a shape, a face set or a group, and
 * groups call it again for their children. One Path runs through that recursion and stops cycles.
 * Get3DRange makes a similar walk, through clones and particle shapes as well, to find an object's
 * radius.
 */
#include "engine/geometry/collision/collision.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/geometry/collision/box_contact.h"
#include "engine/geometry/collision/collision_frame.h"
#include "engine/geometry/collision/mesh_intersection.h"
#include "engine/geometry/collision/plane_intersection.h"
#include "engine/geometry/collision/sphere_intersection.h"
#include "engine/geometry/matrix.h"

using namespace collision_detail;

namespace {

// The objects on the way to the one being tested (proxies, modified copies,
// clone sources and enclosing groups); an object met again ends the walk.
class Path {
 public:
  bool Enter(Object3DInterface* object) {
    if (std::find(objects_.begin(), objects_.end(), object) != objects_.end()) return false;
    objects_.push_back(object);
    return true;
  }
  size_t Depth() const { return objects_.size(); }
  // Cuts the walk back to a depth noted earlier, which must be taken from Depth() before the
  // objects to be forgotten were entered.
  void Leave(size_t depth) { objects_.resize(depth); }

 private:
  std::vector<Object3DInterface*> objects_;
};

float BoundRange(Object3DInterface& object) {
  XYZWHD box = object.BoundBox();
  // Half the mean edge of the bound box: 2 by 4 by 6 gives 12 / 6 = 2.
  return (box.w + box.h + box.d) * 0.16666667f;
}

SurfaceInterface* SurfaceOf(Object3DInterface& object) {
  Shape3DInterface* shape = object.AsShape3DInterface();
  return shape ? shape->GetSurface() : nullptr;
}

float RangeOn(Object3DInterface* object, Path& path) {
  // A chain that loops back ends with the same 0.5 as null, so the recursion below is sure to
  // stop.
  if (!object || !path.Enter(object)) return 0.5f;
  uint32_t tag = object->ObjTag3D();
  if (tag & kTag3DShape) {
    SurfaceInterface* surface = SurfaceOf(*object);
    return surface && (surface->SurfaceType() & kSurfaceSphere) ? surface->Radius() : BoundRange(*object);
  }
  if (tag & kTag3DFaceSet) {
    FaceSetInterface* faces = object->AsFaceSetInterface();
    bool sphere = faces && (faces->IndexedType() & kIndexedKindMask) == kIndexedGeoSphere;
    return sphere ? faces->SphereRadius() : BoundRange(*object);
  }
  if (tag & kTag3DClone) return RangeOn(object->CloneSource(), path);
  if (tag & kTag3DModified) return RangeOn(object->GetModified(), path);
  if (tag & kTag3DParticles) {
    ParticleSystemInterface* particles = object->AsParticleSystemInterface();
    Object3DInterface* shape = particles ? particles->ParticleShape3D() : nullptr;
    return shape ? RangeOn(shape, path) : 0.5f;
  }
  return BoundRange(*object);
}

// The object or one of its 3D ancestors is scaled.
bool ScaledOnTheWayUp(Object3DInterface& object) {
  std::vector<Object3DInterface*> seen;
  // The list of visited objects ends the climb if the parent links form a ring.
  for (Object3DInterface* o = &object; o && std::find(seen.begin(), seen.end(), o) == seen.end(); o = o->Parent3D()) {
    if (o->IsScaled()) return true;
    seen.push_back(o);
  }
  return false;
}

// The grid mesh test on the surface's draw points, placed in the world.
uint8_t CollisionPlacedGrid(CollisionStruct& record, const XYZMatrix* grid, const Matrix4* placement,
                            const XYMatrix* texture) {
  if (!grid || grid->PointCount() == 0) return 0;
  if (!placement) return CollisionGrid(record, grid, texture);
  size_t bytes = sizeof(XYZMatrix) + sizeof(XYZ) * size_t(grid->PointCount());
  // The surface's own points must stay as they are, so the placement is applied to a copy: the
  // matrix header followed by one XYZ per point. If the allocation fails, the obstacle reports no
  // contact.
  OwnedBlock<XYZMatrix> copy(static_cast<XYZMatrix*>(MemAlloc(bytes)));
  if (!copy) return 0;
  std::copy_n(reinterpret_cast<const unsigned char*>(grid), bytes, reinterpret_cast<unsigned char*>(copy.get()));
  Transform(*placement, copy.get());
  return CollisionGrid(record, copy.get(), texture);
}

using BoxOnPlane = int (*)(CollisionStruct&, Object3DInterface*, Object3DInterface*);
using GroupOnPlane = uint8_t (*)(CollisionStruct&, Object3DInterface*, Object3DInterface*, bool&);

// A box mover, or a group of boxes, lands on the plane instead of meeting it
// as a sphere. False when the mover is neither or the group also holds other
// objects and made no contact: the sphere test then decides.
bool LandOnPlane(CollisionStruct& record, Object3DInterface& plane, Object3DInterface* mover, BoxOnPlane box,
                 GroupOnPlane group, uint8_t& result) {
  if (!mover) return false;
  if (IsBoxMover(*mover)) {
    result = box(record, &plane, mover) != 0;
    // A box mover is settled here even when it missed; the sphere test must not get a second say.
    return true;
  }
  if (!(mover->ObjTag3D() & kTag3DGroup)) return false;
  bool othersFound = false;
  result = group(record, &plane, mover, othersFound);
  // A group that missed is settled as well if it held nothing but boxes. The caller may read
  // result only after true, since a null mover leaves it unset.
  return result || !othersFound;
}

uint8_t CollisionShape3D(CollisionStruct& record, Object3DInterface& obstacle, Object3DInterface* mover) {
  Shape3DInterface* shape = obstacle.AsShape3DInterface();
  SurfaceInterface* surface = shape ? shape->GetSurface() : nullptr;
  if (!surface) return 0;
  Matrix4 placement;
  bool placed = obstacle.GetGeometryMatrix(placement);
  const XYMatrix* texture = shape->GetInternalTexCoord();
  uint32_t type = surface->SurfaceType();
  // The radius handed on is the surface's own and carries no scale, so a scaled sphere falls
  // through and is normally tested by its placed draw points.
  if ((type & kSurfaceSphere) && !ScaledOnTheWayUp(obstacle)) {
    XYZ centre = zeroPoint3;
    if (placed) Transform(placement, centre);
    return CollisionSphere(record, centre, surface->Radius());
  }
  if (type & kSurfacePlane) {
    uint8_t landed;
    if (LandOnPlane(record, obstacle, mover, CollisionPlaneBox, CollisionPlaneGroup, landed)) return landed;
    int code = CollisionPlane(record, &obstacle, texture);
    // Just the codes 1 and 2 count as contact; any other value is a miss.
    return code == 1 || code == 2;
  }
  if (type & kSurfaceBox) return CollisionBox(record, &obstacle);
  return CollisionPlacedGrid(record, surface->GetDrawPoints(), placed ? &placement : nullptr, texture);
}

uint8_t CollisionFaceSetKind(CollisionStruct& record, Object3DInterface& obstacle, Object3DInterface* mover) {
  FaceSetInterface* faces = obstacle.AsFaceSetInterface();
  if (!faces) return 0;
  uint32_t kind = faces->IndexedType();
  // The sphere kind is a value inside a masked field and needs an equality test, while the plane
  // is a single bit.
  if ((kind & kIndexedKindMask) == kIndexedGeoSphere)
    return CollisionSphere(record, faces->SphereCenter(), faces->SphereRadius());
  if (kind & kIndexedGeoPlane) {
    uint8_t landed;
    if (LandOnPlane(record, obstacle, mover, CollisionGeoPlaneBox, CollisionGeoPlaneGroup, landed)) return landed;
    return CollisionGeoPlane(record, &obstacle) > 0;
  }
  return CollisionFaceSet(record, &obstacle);
}

// Declared ahead because TestOn and CollisionGroup call each other.
uint8_t TestOn(CollisionStruct& record, Object3DInterface* obstacle, Object3DInterface* mover, Path& path);

uint8_t CollisionGroup(CollisionStruct& record, Object3DInterface& group, Object3DInterface* mover, Path& path) {
  size_t depth = path.Depth();
  for (Object3DInterface* child = group.NextChild3D(nullptr); child; child = group.NextChild3D(child)) {
    // The first child that reports contact ends the search, so the record describes the first hit
    // in child order, which need not be the nearest.
    uint8_t hit = TestOn(record, child, mover, path);
    // Forgets what this child's walk entered but keeps the group itself. Two children whose
    // proxies lead to the same object are thus both tested, while a child that leads back to the
    // group is still stopped.
    path.Leave(depth);
    if (hit) return 1;
  }
  return 0;
}

uint8_t TestOn(CollisionStruct& record, Object3DInterface* obstacle, Object3DInterface* mover, Path& path) {
  while (obstacle && path.Enter(obstacle)) {
    uint32_t tag = obstacle->ObjTag3D();
    Object3DInterface* proxy = obstacle->Proxy();
    // A proxy takes precedence over the object's own kind, and goes through Enter on the next
    // turn. An object that is its own proxy is tested directly instead of being taken for a cycle.
    if (proxy && proxy != obstacle) {
      obstacle = proxy;
      continue;
    }
    if (tag & kTag3DShape) return CollisionShape3D(record, *obstacle, mover);
    if (tag & kTag3DFaceSet) return CollisionFaceSetKind(record, *obstacle, mover);
    if (tag & kTag3DGroup) return CollisionGroup(record, *obstacle, mover, path);
    if (!(tag & kTag3DModified)) return 0;
    obstacle = obstacle->ModifiedCopy();
  }
  return 0;
}

}  // namespace

bool IsFiniteStep(const CollisionStruct& record) {
  // Comparisons with NaN are false, so without this check EstimateCollision would find such a step
  // not beyond any face and call it possible.
  auto finite = [](XYZ p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
  return finite(record.from) && finite(record.to) && std::isfinite(record.radius);
}

float Get3DRange(Object3DInterface* object) {
  Path path;
  return RangeOn(object, path);
}

uint8_t EstimateCollision(CollisionStruct& record, Object3DInterface* obstacle, Object3DInterface*) {
  if (!obstacle) return 0;
  XYZWHD box = obstacle->BoundBox();
  float r = record.radius;
  XYZ lo{box.x - r, box.y - r, box.z - r};
  XYZ hi{box.x + box.w + r, box.y + box.h + r, box.z + box.d + r};
  const XYZ& f = record.from;
  const XYZ& t = record.to;
  // Both ends must lie past the same face. With a box from x = 0 to 10 and radius 1, a step from x
  // = -3 to -2 stays below -1 and is ruled out, while one from -3 to 0 is possible. A diagonal
  // step past a corner can also pass, so 1 means "not ruled out", not a hit.
  bool beyond = (f.x < lo.x && t.x < lo.x) || (f.y < lo.y && t.y < lo.y) || (f.z < lo.z && t.z < lo.z) ||
                (f.x > hi.x && t.x > hi.x) || (f.y > hi.y && t.y > hi.y) || (f.z > hi.z && t.z > hi.z);
  return beyond ? 0 : 1;
}

uint8_t Collision3D(CollisionStruct& record, Object3DInterface* obstacle, uint8_t quick,
                    const ParticleState*& hit_particle, Object3DInterface* mover) {
  if (!obstacle || !IsFiniteStep(record)) return 0;
  // Comes before the estimate, so particle systems are not filtered by their bound box here. On
  // the other routes hit_particle stays as the caller set it.
  if (obstacle->ObjTag3D() & kTag3DParticles) return CollisionParticles(record, obstacle, quick, hit_particle);
  uint8_t possible = EstimateCollision(record, obstacle, mover);
  if (quick || !possible) return possible;
  return CollisionTest(record, obstacle, mover);
}

uint8_t CollisionTest(CollisionStruct& record, Object3DInterface* obstacle, Object3DInterface* mover) {
  if (!IsFiniteStep(record)) return 0;
  Path path;
  return TestOn(record, obstacle, mover, path);
}
