/*
 * Tests points and steps of the walker against a region's outline in the floor plane. Both tests
 * first move into the zone's own coordinates and then read the outline that FloorOutline gives, a
 * 2D one directly and a 3D one through a cached line. That line depends on the outline, so a write
 * to the field, a deletion or a replacement drops it. The list asks its children in order and
 * keeps the region it found in `current`.
 */
#include "engine/3d/objects/walkthrough/region_3d.h"

#include "engine/3d/objects/walkthrough/floor_line.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/outline.h"
#include "engine/script/types/obj_type.h"

namespace {

// The fewest floats of a 2D polygon: three points.
constexpr int kLeastPolygonFloats = 5;

// Width and depth only decide whether the zone counts at all; the tests do not clip to them.
bool UsablePlacement(const ZonePlacement& placement) { return placement.width > 0 && placement.depth > 0; }

}  // namespace

Region3D::Region3D(unsigned long classId, const char* name, NamedObject* parent) : NamedObject(classId, name, parent) {
  flags |= kObjSingleton;
}

Region3D* AsRegion3D(TreeNode* node) { return dynamic_cast<Region3D*>(node); }

void Region3D::BeforeChildClearance() {
  if (outline) outline->SubRefObject(this);
  outline = nullptr;
  NamedObject::BeforeChildClearance();
}

void Region3D::WhenAttributeChanged(void* member) {
  if (member == &outline) ForgetLineOutline();
  NamedObject::WhenAttributeChanged(member);
}

void* Region3D::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == outline) {
    outline = nullptr;
    ForgetLineOutline();
    return &outline;
  }
  return NamedObject::RefObjectDeleted(gone);
}

void Region3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == outline) {
    outline = now;
    ForgetLineOutline();
  }
  NamedObject::RefObjectChanged(old, now);
}

void Region3D::ForgetLineOutline() { lineOutline_.Forget(); }

Outline* Region3D::FloorOutline() {
  auto* shape = dynamic_cast<Outline*>(outline);
  if (!shape) return nullptr;
  if (shape->Dimension() == 2) return shape;
  return lineOutline_.For(shape, this, false);
}

// The height is ignored. With a zone origin of x 100, z 50 the point (130, y, 70) is tested as
// (30, 20).
unsigned long Region3D::ContainsPoint(const XYZ& point, const ZonePlacement& placement) {
  if (!UsablePlacement(placement)) return 0;
  Outline* floor = FloorOutline();
  const GeoStream* points = floor ? floor->GetDrawPoints() : nullptr;
  // Two 2D points make 4 floats and are refused; three make 6 and pass.
  if (ElementCount(points) < kLeastPolygonFloats) return 0;
  uint32_t hit = 0;
  int index = -1;
  CommonHitTest(points, point.x - placement.x, point.z - placement.z, hit, 1, 0, index);
  return hit;
}

bool Region3D::CrossingPoint(const XYZ& from, const XYZ& to, XYZ& hit, XYZ& edge, const ZonePlacement& placement) {
  if (!UsablePlacement(placement)) return false;
  Outline* floor = FloorOutline();
  if (!floor || ElementCount(floor->GetDrawPoints()) < kLeastPolygonFloats) return false;
  XY crossing{0, 0};
  XY direction{0, 0};
  const XY start{from.x - placement.x, from.z - placement.z};
  const XY end{to.x - placement.x, to.z - placement.z};
  if (!FirstCrossing(floor, start, end, crossing, direction)) return false;
  // The crossing is moved back by the zone's origin, while the edge is a direction and stays
  // unshifted.
  hit = XYZ{crossing.x + placement.x, 0, crossing.y + placement.z};
  edge = XYZ{direction.x, 0, direction.y};
  return true;
}

// ---- Region3DList

Region3DList::Region3DList(unsigned long classId, const char* name, NamedObject* parent)
    : NamedObject(classId, name, parent) {
  flags |= kObjSingleton;
  if (parent) parent->AddControlNode(this);
}

Region3DList* AsRegion3DList(TreeNode* node) { return dynamic_cast<Region3DList*>(node); }

void Region3DList::ClearChildRecord(NamedObject* child) {
  // Done as the child leaves, so `current` does not keep pointing at it; a child of another class
  // casts to null, which Forget ignores.
  Forget(AsRegion3D(child));
  NamedObject::ClearChildRecord(child);
}

void Region3DList::Forget(Region3D* region) {
  if (region && region == current) current = nullptr;
}

Region3D* Region3DList::FindRegion(const XYZ& point, const ZonePlacement& placement) {
  // Cleared first, so a search without a find does not leave the earlier region standing. Where
  // regions overlap, the earlier child wins.
  current = nullptr;
  for (TreeNode* child : ChildrenOf(this)) {
    Region3D* region = AsRegion3D(child);
    if (region && region->ContainsPoint(point, placement)) {
      current = region;
      break;
    }
  }
  return current;
}
