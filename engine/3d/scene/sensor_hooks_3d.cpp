/*
 * Carries pointer sensor requests over to the 3D scene: picks, moves, turns and questions about
 * position. A request that acts on a node or world first casts the general drawing object to the
 * 3D type it needs, and an object of the wrong type gets a neutral answer or no action. The
 * adapter holds no state; pick results come from the application's pick record, so the world's
 * pick has to run first. One instance serves the whole program.
 */
#include "engine/3d/scene/sensor_hooks_3d.h"

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/app/app_context.h"
#include "engine/platform/sensor_hooks.h"

namespace {

// A dynamic_cast of null gives null, so callers test the result once for both a missing object and
// a wrong type.
Object3D* Node(NamedDrawingObject* object) { return dynamic_cast<Object3D*>(object); }
Model3D* World(NamedDrawingObject* object) { return dynamic_cast<Model3D*>(object); }

// A window point as a point of the world's rectangle, y up from its
// bottom edge.
XY RectanglePoint(Model3D* world, XY point) {
  const XY at = world->ActualDrawPosition();
  const WH size = world->SizeBeforeTransform();
  // With the rectangle's top at 50 and a height of 200, a pointer at y 80 lies 30 below the top
  // and becomes 200 - 30 = 170.
  return XY{point.x - at.x, size.h - (point.y - at.y)};
}

class SceneSensorHooks final : public SensorHooks3D {
 public:
  SensorTargetKind Kind(NamedObject* object) override {
    if (dynamic_cast<Model3D*>(object)) return SensorTargetKind::kWorld;
    if (dynamic_cast<Object3D*>(object)) return SensorTargetKind::kNode;
    return SensorTargetKind::kPlain;
  }

  NamedDrawingObject* WorldOf(NamedDrawingObject* node) override {
    Object3D* found = Node(node);
    return found ? found->GetOutmostModel() : nullptr;
  }

  // The world's pick of the pointer fills the application's pick record
  // before the event reaches the node.
  bool Pick(NamedDrawingObject*, WinEventStruct*, SensorPick& pick) override {
    if (!g_appContext) return false;
    const PickStruct& record = g_appContext->pickInfo;
    // kNone in x marks a record without a hit; pick then keeps what the caller put in it.
    if (record.point.x == PickStruct::kNone) return false;
    pick.point = record.point;
    pick.normal = record.normal;
    // A hit may come without texture coordinates, which then read as 0, 0 instead of the marker
    // value.
    pick.texCoord = record.u == PickStruct::kNone ? XY{0, 0} : XY{record.u, record.v};
    pick.row = record.row;
    pick.column = record.column;
    return true;
  }

  XYZ PointerToModel(NamedDrawingObject* world, XY point) override {
    Model3D* found = World(world);
    if (!found) return XYZ{0, 0, 0};
    const XY at = RectanglePoint(found, point);
    return found->Get3DPos(at.x, at.y, 20.0f);
  }

  void Translate(NamedDrawingObject* node, XYZ by, const SensorPick& picked) override {
    Object3D* found = Node(node);
    if (!found) return;
    // The picked cell is lent to the node for the length of the move, so that Translate can see
    // which point was picked. It goes back to -1 afterwards, or a later move would act on a stale
    // cell.
    found->pickedRow = picked.row;
    found->pickedColumn = picked.column;
    found->Translate(by.x, by.y, by.z);
    found->pickedRow = found->pickedColumn = -1;
  }

  void Rotate(NamedDrawingObject* node, double angle, XYZ axis, XYZ centre) override {
    if (Object3D* found = Node(node)) found->Rotate(angle, axis, centre);
  }

  void RotateByPointer(NamedDrawingObject* node, XY from, XY to, uint16_t axis) override {
    Object3D* found = Node(node);
    Model3D* world = found ? found->GetOutmostModel() : nullptr;
    if (!world) return;
    const XY a = RectanglePoint(world, from);
    const XY b = RectanglePoint(world, to);
    world->DragRotateObject(found, a.x, a.y, b.x, b.y, axis);
  }

  double Angle(NamedDrawingObject* node) override {
    Object3D* found = Node(node);
    return found ? found->angle : 0;
  }

  XYZ Axis(NamedDrawingObject* node) override {
    Object3D* found = Node(node);
    return found ? found->axis : XYZ{0, 1, 0};
  }

  void SetAngle(NamedDrawingObject* node, double angle) override {
    if (Object3D* found = Node(node)) {
      found->angle = angle;
      // The angle is written straight into the field, so the node has to be told that its
      // placement changed.
      found->PlacementChanged();
    }
  }

  void MoveWorld(NamedDrawingObject* world, XY from, XY to, uint16_t limit) override {
    if (Model3D* found = World(world)) found->MoveWorld(from, to, limit);
  }

  void RotateWorld(NamedDrawingObject* world, XY to, XY from, uint16_t limit) override {
    Model3D* found = World(world);
    if (!found) return;
    const XY at = found->ActualDrawPosition();
    // These points are taken relative to the world's draw position but keep y running down, unlike
    // those of RectanglePoint.
    XY first{to.x - at.x, to.y - at.y};
    XY second{from.x - at.x, from.y - at.y};
    found->RotateWorld(first, second, limit);
  }

  void TurnWorld(NamedDrawingObject* world, double angle, XYZ axis, XYZ centre) override {
    if (Model3D* found = World(world)) found->Rotate(angle, axis, centre);
  }

  XYZ ViewPoint(NamedDrawingObject* world) override {
    Model3D* found = World(world);
    if (!found) return XYZ{0, 0, 0};
    // The world's own centre stands unless the camera is a 3D object, whose centre then replaces
    // it.
    XYZ point = found->centre;
    if (auto* camera = dynamic_cast<Object3D*>(found->camera)) camera->GetCenter(point);
    return point;
  }

  XYZ EyePosition(NamedDrawingObject* world) override {
    Model3D* found = World(world);
    return found ? found->eye : XYZ{0, 0, 0};
  }

  XYWH ScreenRect(NamedDrawingObject* node) override {
    XY position{0, 0};
    WH size{0, 0};
    if (Object3D* found = Node(node)) Get2DBoundRect(nullptr, found, position, size);
    return XYWH{position.x, position.y, size.w, size.h};
  }

  void CollisionPush(XYZ& hit, XYZ& movement) override {
    // Without an application context both arguments keep the caller's values.
    if (!g_appContext) return;
    hit = g_appContext->pickInfo.point;
    movement = g_appContext->pickInfo.impact;
  }
};

}  // namespace

void InstallSceneSensorHooks() {
  // The static object is built on the first call and lasts until the program ends, so the pointer
  // handed over stays valid.
  static SceneSensorHooks hooks;
  InstallSensorHooks3D(&hooks);
}
