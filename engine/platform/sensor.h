// The pointer sensors: objects that a drawable names in its "sensor"
// attribute and tells of the pointer events on it. "Sensor" plays its four
// sounds and hands the event to the sensors of its named group;
// "SensorGroup" hands it to its child sensors; "SensorTouch" reports where
// and when the pointer touches the target through script events and
// routes. An inactive sensor lets every event pass untouched.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

class NamedDrawingObject;
class WinEventStruct;

// Engine event codes a sensor hears.
enum SensorEventCode : int {
  kSensorPress = 1034,
  kSensorRelease = 1035,
  kSensorEnter = 1054,
  kSensorLeave = 1055,
  kSensorDrag = 1058,
  kSensorMove = 1059,
};

class Sensor : public NamedObject {
 public:
  // A new sensor is active, without sounds or group.
  Sensor(unsigned long classID, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return 7; }
  // Joins the sensor's group and its parent's control nodes.
  void Initialize() override;
  void Clearance() override;
  // Stops the four sounds; the script fields let them go.
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // The old group is left before "group" changes.
  bool AllowAttrChange(void* member, TaggedValue& value) override;
  // A new group is joined; clearing "active" stops the sensor.
  void WhenAttributeChanged(void* member) override;

  // The engine event `code` on `target`: the sounds, then the sensors of
  // the group. 0 while the sensor is not active, else 1.
  virtual int WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event);
  // Ends a motion under way.
  virtual void StopSensor() {}

  uint16_t active = 1;                    // script "active"
  char* group = nullptr;                  // script "group", owned
  NamedObject* grab_sound = nullptr;      // referenced
  NamedObject* lose_sound = nullptr;      // referenced
  NamedObject* press_sound = nullptr;     // referenced
  NamedObject* release_sound = nullptr;   // referenced

 private:
  void PlaySounds(int code);
  void TellGroup(NamedDrawingObject* target, int code, WinEventStruct* event);
  void JoinGroup();
  void LeaveGroup();
};

// Hands every event to its child sensors, then to the base.
class SensorGroup : public Sensor {
 public:
  using Sensor::Sensor;
  int WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) override;
  void StopSensor() override;
};

// Reports the touches of the pointer: the hit point, normal and texture
// coordinate on 3D targets, the times and the press and hover states, each
// routed under its own name, and the script events "OnPress", "OnRelease",
// "OnEnter", "OnLeave" and "OnDrag".
class SensorTouch : public Sensor {
 public:
  using Sensor::Sensor;
  int WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) override;

  XYZ position{0, 0, 0};   // script "position"
  XYZ normal{0, 0, 0};     // script "normal"
  XY tex_coord{0, 0};      // script "tex_coord"
  uint32_t touch_time = 0;  // script "touch_time"
  uint32_t enter_time = 0;  // script "enter_time"
  uint16_t is_over = 0;     // script "is_over"
  uint16_t in_touch = 0;    // script "in_touch"

 private:
  // The route "position" that leads to a drawable itself (no attribute
  // named): that drawable follows the touch. True when one moved.
  bool MoveFollower(NamedDrawingObject* target, WinEventStruct* event, bool hit3D, XYZ hit);
  void RouteTouch(NamedDrawingObject* target, WinEventStruct* event);
  void RouteState(int code);
};

// The milliseconds the sensors measure touches and throws with.
uint32_t SensorClockMs();
// Tests drive the clock: a non-null function replaces the system's.
void SetSensorClock(uint32_t (*clock)());
