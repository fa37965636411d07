// ObjectGroup (script class "Group"): a collection of drawables that is no
// box of its own. It has no position, border or background; its place,
// size, clip region and outline are those of its children, and a hit test
// always passes on to them. The transformed, flowing and animated groups
// build on it.
#pragma once

#include "engine/platform/named_drawing_object.h"

// The size-hint bit of groups: geometry looks through them to the nearest
// drawing ancestor that is not a group.
constexpr unsigned long kSizeHintGroup = 0x20;

// The object kind (ObjTag2) of groups.
constexpr unsigned long kKindObjectGroup = 39;

class ObjectGroup : public NamedDrawingObject {
 public:
  ObjectGroup(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return kKindObjectGroup; }
  unsigned long SizeHint() override { return NamedDrawingObject::SizeHint() | kSizeHintGroup; }
  unsigned long GetRenderCap() override { return kRenderCapDraw; }
  bool RestrainChild() override { return false; }
  bool GetChildrenClipRegion(const XY* /*pos*/, os::Region& /*out*/) override { return false; }
  XY PositionBeforeTransform() override { return zeroPoint; }

  // The client size of the nearest drawing ancestor that is not a group
  // (of its window object when it has one); (0, 0) without one.
  WH MySize() override;
  XY DrawPositionBeforeTransform(const XY* base) override;
  // Moves every drawing child by (dx, dy) from its own position.
  bool PositionConfigure(float dx, float dy, unsigned char flag) override;
  // The union of the children's regions; false without children.
  bool GetThisClipRegion(bool margin, os::Region& out) override;
  using NamedDrawingObject::GetThisClipRegion;
  void DrawOutline(unsigned long flags, unsigned long colour) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  void ChildBoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) override;
  void SelfBoundRect(XYWH& rect) override;
  bool ConfigureChildren(void* unused) override;

 protected:
  // The nearest drawing ancestor that is not a group, or null.
  NamedDrawingObject* SizingAncestor();
  // The drawable children, in child order.
  std::vector<NamedDrawingObject*> DrawingChildren();
};
