// Routes: a route forwards the changes of one object's attribute to an
// attribute of another object, optionally transformed. An object's routes
// hang under its route specification (the "route_spec" attribute of every
// object, kept in its `reference`), named after the source attributes.
#pragma once

#include <cstdint>

#include "engine/script/objects/named_object.h"

class ObjFrozenName;

// The codes of the enumeration "RouteFunc"; 1 has no name.
enum RouteFunction : uint16_t {
  kRouteAsIs = 0,
  kRouteNegative = 2,
  kRouteFactor = 3,
  kRouteReciprocal = 4,
  kRouteMaxMinus = 5,
  kRouteQuadratic = 6,
  kRouteQuadRecip = 7,
  kRouteCustomize = 8,
};

// The holder of an object's routes (script class "RouteSpec").
class RouteSpec : public NamedObject {
 public:
  RouteSpec(const char* name, NamedNode* parent);

  unsigned long ObjTag() override { return kTagObject; }
  // A singleton, and a control node of its parent.
  void Initialize() override;
};

// One route (script class "Route"): its name is the source attribute.
class Route : public NamedObject {
 public:
  Route(const char* name, NamedNode* parent);

  unsigned long ObjTag() override { return kTagObject | kTagRoute; }
  // A singleton, and a control node of its parent.
  void Initialize() override;
  void Clearance() override;
  // A destination that goes clears `dest`: the route no longer fires.
  void* RefObjectDeleted(NamedObject* o) override;
  // Stores the transformed value into the destination's member (`dest_attr`,
  // else the attribute's own name, looked up in the destination's class),
  // then fires the child routes. A route without destination or already
  // firing (a cycle) is skipped with its children. True when this route or
  // a child stored a value.
  bool FireRoute(NamedObject* source, const char* attribute, TaggedValue& value) override;

  NamedObject* dest = nullptr;
  char* dest_attr = nullptr;
  float c0 = 0.0f;
  float c1 = 1.0f;
  float c2 = 1.0f;
  uint16_t route_func = kRouteAsIs;
  unsigned char busy = 0;

 private:
  bool StoreInDestination(const char* attribute, TaggedValue& value);
  // The value after the route function; false when "Customize" failed to
  // run (the value is then left as converted).
  void Transform(TaggedValue& value);
  void CallRouteFunc(TaggedValue& value);
};

// Registers the enumeration "RouteFunc" and the classes "Route" and
// "RouteSpec" (neither offers "route_spec"), then gives the member
// "route_spec" of the kernel class "Object" the type "RouteSpec". Answers
// that member; null when "Object" does not declare it.
ObjFrozenName* InitializeRouteClasses();
