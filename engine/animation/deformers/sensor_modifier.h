// SensorModifier drives an interactive deformer from the pointer: named as a
// drawing object's sensor, it finds where the pointer is on that object
// (relative to the object: (0, 0) its origin corner, (1, 1) the opposite
// one), stores it in the application's pick record, where the deformers
// read it, and hands the event to its modifier. On a 3D node it runs the
// node's own ray pick in its world, for every event it picks on: a drag
// handed to a node that keeps the mouse brings no pick of the world's.
#pragma once

#include "engine/core/geo_types.h"
#include "engine/platform/sensor.h"

class Modifier;
struct PickStruct;

// The ray pick of a 3D node at a window point, in the view of the node's
// world: true on a hit, with the record's point and normal (in the node's
// own coordinates) and texture coordinates set. The 3D scene installs it;
// until then a 3D node picks nothing.
using SensorRayPick = bool (*)(NamedDrawingObject* node, XY point, PickStruct& record);
void InstallSensorRayPick(SensorRayPick pick);

class SensorModifier : public Sensor {
 public:
  using Sensor::Sensor;

  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // 0 when not active or without a modifier; else the modifier's answer.
  int WhenEvent(NamedDrawingObject* drawing, int code, WinEventStruct* event) override;
  // Action 66 is a press on the modifier.
  int ActionNotify(NamedObject* source, unsigned short action, void* data) override;
  // The modifier is rewound.
  void StopSensor() override;

  NamedObject* modifier = nullptr;  // script "modifier", counted

 private:
  // The pick of the event on the drawing object, into the record; texture
  // coordinates kept only for a modifier driven in texture space.
  static void ComputeSensorPick(PickStruct& record, NamedDrawingObject* drawing, WinEventStruct* event,
                                Modifier* target);
  Modifier* Target() const;
};
