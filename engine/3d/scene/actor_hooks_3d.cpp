/*
 * Lets animations read, place, turn and redraw 3D nodes through one hook object that holds no
 * state of its own. Each call resolves its actor afresh with a cast, and a null or non-3D actor
 * yields a neutral answer or no action. World points pass through the inverse of the parent's
 * placement before they are compared with or stored as a node's centre, because centres are kept
 * in the parent's frame.
 */
#include "engine/3d/scene/actor_hooks_3d.h"

#include <optional>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/geometry_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/animation/motion/actor_3d_hooks.h"
#include "engine/geometry/collision/collision_objects.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/platform_context.h"

namespace {

Object3D* Node(NamedDrawingObject* object) { return dynamic_cast<Object3D*>(object); }

bool DragsItsTrack(NamedDrawingObject* object) {
  Geometry3D* geometry = AsGeometry3D(object);
  return geometry && (geometry->style & kFaceDragonMove);
}

// A world point in the node's parent's frame; unchanged without a parent
// placement that can be inverted.
XYZ InParentFrame(Object3D& node, XYZ point) {
  // GetInverseMatrix turns `parent` into its own inverse, so the mapping below runs from world to
  // parent.
  Matrix4 parent;
  if (node.GetParentMatrix(parent) && GetInverseMatrix(parent)) return Mapped(parent, point);
  return point;
}

class SceneActorHooks final : public Actor3DHooks {
 public:
  Actor3DPose Pose(NamedDrawingObject* actor) override {
    Object3D* node = Node(actor);
    return node ? Actor3DPose{node->center, node->axis, node->angle} : Actor3DPose{};
  }

  void SetPose(NamedDrawingObject* actor, const Actor3DPose& pose) override {
    Object3D* node = Node(actor);
    if (!node) return;
    node->center = pose.centre;
    node->axis = pose.axis;
    node->angle = pose.angle;
    // Comes after all three fields are written, so that whatever it refreshes sees the complete
    // pose.
    node->PlacementChanged();
  }

  XYZ ToParentFrame(NamedDrawingObject* actor, XYZ point) override {
    Object3D* node = Node(actor);
    return node ? InParentFrame(*node, point) : point;
  }

  NamedDrawingObject* MovingHolder(NamedDrawingObject* actor) override {
    // The actor itself takes precedence over its parent; no ancestor further up is tried.
    if (DragsItsTrack(actor)) return actor;
    auto* parent = dynamic_cast<NamedDrawingObject*>(actor ? actor->ParentObject() : nullptr);
    return DragsItsTrack(parent) ? parent : nullptr;
  }

  void MoveHolderTo(NamedDrawingObject* holder, XYZ point) override {
    Geometry3D* geometry = AsGeometry3D(holder);
    if (!geometry) return;
    const XYZ now = InParentFrame(*geometry, point);
    // The step must be taken before the centre is overwritten, since FollowTrack needs the
    // difference: from centre (1,0,0) to (4,0,0) it is (3,0,0).
    const XYZ step{now.x - geometry->center.x, now.y - geometry->center.y, now.z - geometry->center.z};
    if (step.x == 0 && step.y == 0 && step.z == 0) return;
    geometry->center = now;
    FollowTrack(geometry, step);
    geometry->PlacementChanged();
  }

  bool FacesItsWay(NamedDrawingObject* actor) override {
    Object3D* node = Node(actor);
    return node && (node->ObjTag3D() & kTag3DGroup);
  }

  void Face(NamedDrawingObject* actor, XYZ direction) override {
    if (Object3D* node = Node(actor)) node->SetOrientation(direction);
  }

  void Spin(NamedDrawingObject* actor, double angle, XYZ axis) override {
    Object3D* node = Node(actor);
    // Turning about the node's own centre spins it on the spot.
    if (node) node->Rotate(angle, axis, node->center);
  }

  void Redraw(NamedDrawingObject* actor) override {
    Object3D* node = Node(actor);
    Model3D* world = node ? node->GetOutmostModel() : nullptr;
    if (world && g_platformContext) g_platformContext->RequestUpdate(world, std::nullopt);
  }

  XYWH ScreenRect(NamedDrawingObject* node) override {
    Object3D* found = Node(node);
    Model3D* world = found ? found->GetOutmostModel() : nullptr;
    if (!world) return XYWH{0, 0, 0, 0};
    XY position{0, 0};
    WH size{0, 0};
    Get2DBoundRect(world, found, position, size);
    // The bounding rectangle is relative to the world's drawing area, so the world's own draw
    // position is added to it.
    const XY origin = world->ActualDrawPosition();
    return XYWH{position.x + origin.x, position.y + origin.y, size.w, size.h};
  }

  bool HasGeometry(NamedDrawingObject* node) override { return AsGeometry3D(node) != nullptr; }
};

}  // namespace

void InstallSceneActorHooks() {
  // A function-local static outlives the call, so the installed pointer stays valid, and a
  // repeated call passes the same address.
  static SceneActorHooks hooks;
  InstallActor3DHooks(&hooks);
}
