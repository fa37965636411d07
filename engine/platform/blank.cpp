/*
 * Limits the hits and the erasing of a plain area to an optional outline held in clip. The
 * reference callbacks keep that pointer current when the outline is deleted or replaced. Both
 * users of clip cast it at each call, so an object of another class counts as no outline.
 */
#include "engine/platform/blank.h"

#include "engine/geometry/collision/collision_objects.h"
#include "engine/geometry/hit_test.h"
#include "engine/platform/outline.h"

namespace {

// The object flag that keeps an eraser from erasing.
constexpr unsigned long kEraserBlocked = 0x400;

}  // namespace

Blank::Blank(unsigned long classId, const char* name, NamedObject* parent) : Sizable(classId, name, parent) {}

void Blank::BeforeChildClearance() {
  if (clip) clip->SubRefObject(this);
  Sizable::BeforeChildClearance();
}

void* Blank::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == clip) {
    clip = nullptr;
    // The caller gets the address of the slot that was emptied; other objects are left to the base
    // class.
    return &clip;
  }
  return Sizable::RefObjectDeleted(gone);
}

void Blank::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == clip) clip = now;
  Sizable::RefObjectChanged(old, now);
}

float Blank::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                           unsigned char /*boxOnly*/) {
  code = 0;
  child = nullptr;
  XY point{0, 0};
  if (!HitBox(x, y, &point, true)) return kHitMissDistance;
  if (local) *local = point;
  code |= kHitCodeHit;
  auto* outline = dynamic_cast<OutlineInterface*>(clip);
  if (!outline) return 0;
  // The clip outline lies in the object's untransformed box.
  if (outline->HitTest(point.x, point.y, 1) == 0) {
    // The box test has already set the hit bit, so a miss of the outline has to clear it again;
    // local stays filled in.
    code = 0;
    return kHitMissDistance;
  }
  return 0;
}

void Eraser::EraseInClip(XYWH* area, bool keepSelf, const os::Region* region) {
  if (flags & kEraserBlocked) return;
  auto* outline = dynamic_cast<Outline*>(clip);
  if (!outline) {
    Erase(area, keepSelf, region, nullptr);
    return;
  }
  // The clip outline's area where the eraser stands, cut by the region.
  const XY at = ActualDrawPositionBeforeTransform();
  // An outline that gives no shape leaves the caller's region as the only limit.
  std::optional<os::Region> shape = outline->GetClipRegion(at.x, at.y, SizeBeforeTransform());
  if (shape && region) shape->Combine(*shape, *region, os::RegionOp::And);
  Erase(area, keepSelf, shape ? &*shape : region, nullptr);
}
