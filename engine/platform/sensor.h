// The pointer sensor ("Sensor"): an object that a drawable names in its
// "sensor" attribute and tells of the pointer events on it. An inactive
// sensor lets every event pass untouched.
#pragma once

#include <cstdint>

#include "engine/script/objects/named_object.h"

class NamedDrawingObject;
class WinEventStruct;

class Sensor : public NamedObject {
 public:
  // A new sensor is active.
  Sensor(unsigned long classID, const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return 7; }
  // The engine event `code` on `target`: 0 while the sensor is not active,
  // else 1.
  virtual int WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event);

  uint16_t active = 1;  // script "active"
};
