// Blank: a sizable area that draws nothing of its own and takes hits inside
// its box, or inside its clip outline when it has one (script class
// "Blank"). Eraser: a Blank that erases the area it covers on request
// (script class "Eraser").
#pragma once

#include "engine/platform/sizable.h"

class Blank : public Sizable {
 public:
  Blank(unsigned long classId, const char* name, NamedObject* parent);

  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // A hit (0, state bit 1) inside the box, or inside the clip outline when
  // there is one; kHitMissDistance otherwise.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;

  NamedObject* clip = nullptr;  // referenced outline
};

class Eraser : public Blank {
 public:
  using Blank::Blank;
  // Erases the area (in the region, when given) unless the eraser is
  // blocked from erasing.
  virtual void EraseInClip(XYWH* area, bool keepSelf, const os::Region* region);
};
