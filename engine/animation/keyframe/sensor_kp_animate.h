// SensorKPAnimate: a pointer sensor that plays key-point animations when
// the pointer enters or leaves its drawable or a button is pressed or
// released on it.
#pragma once

#include "engine/platform/sensor.h"

class KPAnimation;

class SensorKPAnimate : public Sensor {
 public:
  SensorKPAnimate(unsigned long classID, const char* name, NamedObject* parent);

  int WhenEvent(NamedDrawingObject* target, int code, WinEventStruct* event) override;
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  void* RefObjectDeleted(NamedObject* deleted) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;

  // Script "grab_animation", "lose_animation", "press_animation" and
  // "release_animation", referenced.
  NamedObject* grabAnimation = nullptr;
  NamedObject* loseAnimation = nullptr;
  NamedObject* pressAnimation = nullptr;
  NamedObject* releaseAnimation = nullptr;
};
