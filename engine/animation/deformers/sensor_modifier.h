// SensorModifier drives an interactive deformer from the pointer: named as a
// drawing object's sensor, it finds where the pointer is on that object
// (relative to the object: (0, 0) its origin corner, (1, 1) the opposite
// one), stores it in the application's pick record, where the deformers
// read it, and hands the event to its modifier. On a 3D view the scene's
// own ray pick serves.
#pragma once

#include "engine/platform/sensor.h"

class Modifier;
struct PickStruct;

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
