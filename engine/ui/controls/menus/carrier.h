// Carrier (script class "Carrier"): a drawable that stands in for another
// object. It draws the carried drawable (or its outline, or its icon and
// name) at its own place and passes hit tests to it, reporting itself as
// the object hit.
#pragma once

#include <cstdint>

#include "engine/platform/named_drawing_object.h"

// How a carrier shows its object.
enum CarrierMode : uint8_t { kCarryDrawable = 0, kCarryIcon = 1, kCarryOutline = 2 };

class Carrier : public NamedDrawingObject {
 public:
  Carrier(unsigned long classId, const char* name, NamedObject* parent);

  // Releases the old object, keeps the new one and takes a reference on it.
  virtual void SetCarriedObject(NamedObject* object);

  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  WH MySize() override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(XY& at, WH& size) override;
  // The carried drawable's outline at the carrier's place; the carrier's
  // own in the icon mode or without a drawable.
  void DrawOutline(unsigned long flags, unsigned long colour) override;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;

  NamedObject* obj = nullptr;  // referenced
  uint8_t mode = kCarryDrawable;

 private:
  NamedDrawingObject* CarriedDrawable();
  // The size of the carried object's small icon.
  WH IconOfCarriedSize();
  void DrawIconAndName(const XY& at);
};

// The size of a carrier without an object.
extern WH g_emptyCarrierSize;
