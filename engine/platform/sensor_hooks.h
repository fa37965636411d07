// What the pointer sensors need of the 3D module: they tell 3D nodes and
// worlds from plain drawables, read the pick of the pointer event, and move
// and turn nodes and worlds. The 3D module installs its hooks when it
// registers its classes; without them every target counts as plain.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

class NamedDrawingObject;
class NamedObject;
class WinEventStruct;

enum class SensorTargetKind { kPlain, kNode, kWorld };

// What the pointer hit on a 3D target.
struct SensorPick {
  XYZ point{0, 0, 0};
  XYZ normal{0, 0, 0};
  XY texCoord{0, 0};
  // The grid element picked (row negative: none), kept from the press for
  // the moves that follow.
  int row = -1;
  int column = -1;
};

class SensorHooks3D {
 public:
  virtual ~SensorHooks3D() = default;
  virtual SensorTargetKind Kind(NamedObject* object) = 0;
  // The world the node lies in; null for none.
  virtual NamedDrawingObject* WorldOf(NamedDrawingObject* node) = 0;
  // The hit of the pointer event on a 3D target; false without one.
  virtual bool Pick(NamedDrawingObject* target, WinEventStruct* event, SensorPick& pick) = 0;
  // A window point as a point of the world's model space at depth 20.
  virtual XYZ PointerToModel(NamedDrawingObject* world, XY point) = 0;
  // Moves the node by a world vector, the picked element handed over.
  virtual void Translate(NamedDrawingObject* node, XYZ by, const SensorPick& picked) = 0;
  // Turns the node by `angle` about `axis` through `centre`.
  virtual void Rotate(NamedDrawingObject* node, double angle, XYZ axis, XYZ centre) = 0;
  // Turns the node by the pointer move (window points; axis code 4 X, 5 Y,
  // 6 Z, other free).
  virtual void RotateByPointer(NamedDrawingObject* node, XY from, XY to, uint16_t axis) = 0;
  // The node's rotation: its angle, and putting the angle back.
  virtual double Angle(NamedDrawingObject* node) = 0;
  virtual XYZ Axis(NamedDrawingObject* node) = 0;
  virtual void SetAngle(NamedDrawingObject* node, double angle) = 0;
  // The world's view: moved or turned by a pointer move, turned by an angle.
  virtual void MoveWorld(NamedDrawingObject* world, XY from, XY to, uint16_t limit) = 0;
  virtual void RotateWorld(NamedDrawingObject* world, XY to, XY from, uint16_t limit) = 0;
  virtual void TurnWorld(NamedDrawingObject* world, double angle, XYZ axis, XYZ centre) = 0;
  // The world's view point (its camera's position, else its centre point)
  // and eye.
  virtual XYZ ViewPoint(NamedDrawingObject* world) = 0;
  virtual XYZ EyePosition(NamedDrawingObject* world) = 0;
  // The node's rectangle on the screen.
  virtual XYWH ScreenRect(NamedDrawingObject* node) = 0;
  // What the last collision left in the pick record: the hit point and the
  // push it computed.
  virtual void CollisionPush(XYZ& hit, XYZ& movement) = 0;
};

// The installed hooks (null: none); the 3D module installs its own.
SensorHooks3D* InstalledSensorHooks3D();
void InstallSensorHooks3D(SensorHooks3D* hooks);
