// What a drawable needs of a transition object (object kind 34) that brings
// a new object in and takes an old one out: the animation classes of
// transitions derive from NamedObject and from this interface.
#pragma once

#include <cstdint>

class NamedDrawingObject;
class NamedObject;

class TransitionInterface {
 public:
  virtual ~TransitionInterface() = default;
  // The object coming in, the one going out (null: none) and the object
  // that holds both.
  virtual void SetObjectInTransition(NamedDrawingObject* in, NamedDrawingObject* out, NamedDrawingObject* holder) = 0;
  virtual void StartTransition(bool start) = 0;
  // Nonzero while a run is under way.
  virtual uint8_t IsInTransition() const = 0;
  // The object the transition goes back to after a run and goes with when
  // it is deleted (referenced; null: none).
  virtual void SetOwner(NamedObject* owner) = 0;
};

// The transition interface of an object of kind 34, or null.
TransitionInterface* AsTransition(NamedObject* object);
