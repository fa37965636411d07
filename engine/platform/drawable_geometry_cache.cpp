// The resolved geometry of drawables kept between changes. Resolving a
// position walks the ancestors (their positions, client origins, relative
// sizes and matrices) on every call; the region tests of erasing and picking
// ask it of every sibling in the area. A drawable keeps what it resolved
// with the epoch it was resolved in and the key it was resolved from: a
// change of the object or an ancestor marks the subtree, wider changes start
// a new epoch, and a stored position or size written directly shows in the
// key.
#include <atomic>

#include "engine/core/core_context.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/modifier.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/named_drawing_object.h"

namespace {

// 0 marks an empty record; epochs start at 1.
uint64_t geometryEpoch = 1;
int suspensions = 0;

constexpr unsigned long kGeometryStateBits =
    kDrawStateCapturing | kDrawStateCapturingChildren | kDrawStateNoAncestorTransform;
constexpr unsigned long kGeometryStyleBits = kDrawStyleNonClient | kDrawStyleHidden;

// While a window draws under a matrix pushed on the device, positions
// resolve through that matrix instead of the ancestors'.
bool DeviceMatrixActive() {
  if (!g_coreContext || !(g_coreContext->StateFlags.load(std::memory_order_relaxed) & kStateDrawing)) return false;
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  return device && device->GetTransformMatrix();
}

GeometryKey KeyOf(NamedDrawingObject* object) {
  return GeometryKey{object->x,
                     object->y,
                     object->MySize(),
                     object->parent,
                     object->state & kGeometryStateBits,
                     object->draw_style & kGeometryStyleBits};
}

bool HasSpaceModifier(NamedDrawingObject* object) {
  Dictionary* nodes = object->controlNodes;
  if (!nodes) return false;
  for (TreeNode* node : ChildrenOf(nodes)) {
    NamedObject* control = NamedObjectOf(node);
    if (control && (control->ObjTag() & kTagModifier) && dynamic_cast<ModifierBase*>(control)) return true;
  }
  return false;
}

// Geometry that a matrix or a space modifier bends is resolved on every
// call: either may change without the object hearing of it.
bool KeepsGeometry(NamedDrawingObject* object) {
  Matrix3 m;
  if (object->GetTransformMatrix(m)) return false;
  for (NamedDrawingObject* a = DrawableOf(object->parent); a; a = DrawableOf(a->parent))
    if (HasSpaceModifier(a)) return false;
  return true;
}

// The children move with the object: their kept boxes are gone too.
void ForgetSubtree(NamedDrawingObject* object) {
  object->resolvedGeometry.epoch = 0;
  object->resolvedGeometry.localEpoch = 0;
  if (object->childGrid) object->childGrid->Forget();
  for (TreeNode* node : ChildrenOf(object))
    if (NamedDrawingObject* child = DrawableOf(node)) ForgetSubtree(child);
}

void RefileInParent(NamedDrawingObject* object) {
  NamedDrawingObject* p = DrawableOf(object->parent);
  if (p && p->childGrid) p->childGrid->Refile(object);
}

}  // namespace

const ResolvedGeometry* NamedDrawingObject::Geometry() {
  if (!DrawableGeometryKept()) return nullptr;
  ResolvedGeometry& g = resolvedGeometry;
  const GeometryKey key = KeyOf(this);
  const uint64_t metrics = ScreenMetricsGeneration();
  if (g.epoch == geometryEpoch && g.metrics == metrics && g.key == key) return &g;
  // A box resolved afresh (also after a position written straight into the
  // object) is filed again in the parent's grid.
  RefileInParent(this);
  g.key = key;
  g.metrics = metrics;
  g.drawOrigin = DrawPositionBeforeTransform(nullptr);
  g.size = SizeBeforeTransform();
  ChildBoundRect(g.boundPosition, g.boundSize, nullptr, nullptr);
  // The rectangle as the region tests take it: right and bottom outside.
  const float px = drawable_clip::PixelLength(1);
  const RECT r = MakeRECT(g.boundPosition.x, g.boundPosition.y, g.boundSize.w + px, g.boundSize.h + px);
  g.hitRect = os::IRect{r.left, r.top, r.right, r.bottom};
  g.epoch = KeepsGeometry(this) ? geometryEpoch : 0;
  return &g;
}

void NamedDrawingObject::LocalBox(XY& position, WH& size) {
  if (suspensions != 0) {
    BoundRectBeforeTransform(position, size);
    return;
  }
  ResolvedGeometry& g = resolvedGeometry;
  const GeometryKey key = KeyOf(this);
  const uint64_t metrics = ScreenMetricsGeneration();
  if (g.localEpoch != geometryEpoch || g.localMetrics != metrics || !(g.localKey == key)) {
    BoundRectBeforeTransform(g.localPosition, g.localSize);
    g.localKey = key;
    g.localMetrics = metrics;
    g.localEpoch = geometryEpoch;
  }
  position = g.localPosition;
  size = g.localSize;
}

void NamedDrawingObject::InvalidateGeometry() {
  ForgetSubtree(this);
  RefileInParent(this);
  for (NamedDrawingObject* a = DrawableOf(parent); a; a = DrawableOf(a->parent)) {
    a->resolvedGeometry.epoch = 0;
    a->resolvedGeometry.localEpoch = 0;
    RefileInParent(a);
  }
}

bool NamedDrawingObject::ChildrenMeeting(const os::IRect& box, NamedDrawingObject* after,
                                         std::vector<NamedDrawingObject*>& out) {
  if (!childGrid) childGrid = std::make_unique<ChildGrid>();
  return childGrid->ChildrenMeeting(this, box, after, out);
}

// The grid follows the ring; the object's own entry in its parent's grid
// notes whether it has children.
void NamedDrawingObject::WhenChildRingChanged() {
  if (childGrid) childGrid->Forget();
  RefileInParent(this);
}

void InvalidateAllDrawableGeometry() { ++geometryEpoch; }

uint64_t DrawableGeometryEpoch() { return geometryEpoch; }

bool DrawableGeometryKept() { return suspensions == 0 && !DeviceMatrixActive(); }

GeometryCacheSuspension::GeometryCacheSuspension() { ++suspensions; }

GeometryCacheSuspension::~GeometryCacheSuspension() {
  if (--suspensions == 0) InvalidateAllDrawableGeometry();
}
