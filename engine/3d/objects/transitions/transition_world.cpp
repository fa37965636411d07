/*
 * Holds two references to shapes and hands them out as Shape3D pointers. The reference hooks
 * clear, redirect or give back those references, then pass the call on so that Perspective can
 * treat its own.
 */
#include "engine/3d/objects/transitions/transition_world.h"

#include "engine/3d/scene/shape_3d.h"

TransitionWorld::TransitionWorld(unsigned long classId, const char* name, NamedObject* parent)
    : Perspective(classId, name, parent) {}

void* TransitionWorld::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** held : {&shapeIn, &shapeOut}) {
    if (gone && *held == gone) {
      *held = nullptr;
      return held;
    }
  }
  return Perspective::RefObjectDeleted(gone);
}

void TransitionWorld::RefObjectChanged(NamedObject* old, NamedObject* now) {
  for (NamedObject** held : {&shapeIn, &shapeOut})
    if (old && *held == old) *held = now;
  Perspective::RefObjectChanged(old, now);
}

void TransitionWorld::BeforeChildClearance() {
  NamedObject* held[] = {shapeIn, shapeOut};
  // The fields are emptied before the references are given back, so code reached through
  // SubRefObject already finds them null.
  shapeIn = shapeOut = nullptr;
  for (NamedObject* object : held)
    if (object) object->SubRefObject(this);
  Perspective::BeforeChildClearance();
}

Shape3D* TransitionWorld::ShapeIn() const { return AsShape3D(shapeIn); }

Shape3D* TransitionWorld::ShapeOut() const { return AsShape3D(shapeOut); }
