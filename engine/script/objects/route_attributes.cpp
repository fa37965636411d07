/*
 * Wraps plain C++ values in tagged script values and hands them to RouteAttribute. Values that fit
 * into a Value itself go through RouteWord, while points go through RouteFloats, which manages a
 * heap block for them. GetObjectByMemberName instead reads the destination of a route without
 * firing it.
 */
#include "engine/script/objects/route_attributes.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/objects/route.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/type_tag.h"

namespace {

bool RouteWord(NamedObject* object, const char* name, int slot, Value v) {
  TaggedValue value(KernelTag(slot), v);
  // A zero tag means the kernel type is not available, and nothing is routed.
  return value.tag && RouteAttribute(object, name, value);
}

// A point type holds its floats in a block of its own, freed after the call.
bool RouteFloats(NamedObject* object, const char* name, int slot, const float* floats, size_t count) {
  // Tested before allocating, so that an object not yet initialised costs no block.
  if (!object || !(object->flags & kObjInitialized)) return false;
  Value v = ZeroValue();
  v.p = MemAlloc(count * sizeof(float));
  if (!v.p) return false;
  std::memcpy(v.p, floats, count * sizeof(float));
  TaggedValue value(KernelTag(slot), v);
  // Without a type the value cannot release its block, so it is freed by hand.
  if (!value.tag) {
    MemFree(v.p);
    return false;
  }
  const bool routed = RouteAttribute(object, name, value);
  value.Clearance();
  return routed;
}

}  // namespace

bool RouteTimeAttribute(NamedObject* object, const char* name, uint32_t time) {
  Value v = ZeroValue();
  // The bits are kept: times above 2147483647 appear as negative integers.
  v.i = static_cast<int32_t>(time);
  return RouteWord(object, name, kKernelTime, v);
}

bool RouteBooleanAttribute(NamedObject* object, const char* name, uint16_t flag) {
  Value v = ZeroValue();
  v.w = flag;
  return RouteWord(object, name, kKernelBool, v);
}

bool RouteAngleAttribute(NamedObject* object, const char* name, double angle) {
  Value v = ZeroValue();
  v.d = angle;
  return RouteWord(object, name, kKernelAngle, v);
}

bool RouteXYZAttribute(NamedObject* object, const char* name, const XYZ& point) {
  const float floats[3] = {point.x, point.y, point.z};
  return RouteFloats(object, name, kKernelXYZScale, floats, 3);
}

bool RouteXYAttribute(NamedObject* object, const char* name, const XY& point) {
  const float floats[2] = {point.x, point.y};
  return RouteFloats(object, name, kKernelXYScale, floats, 2);
}

NamedObject* GetObjectByMemberName(NamedObject* object, const char* name) {
  if (!object || !name || !(object->flags & kObjInitialized) || !object->reference) return nullptr;
  // The cast yields null for a missing child as well as for one that is not a Route; a route
  // without destination also answers null.
  auto* route = dynamic_cast<Route*>(NamedObjectOf(object->reference->MyChild(name)));
  return route ? route->dest : nullptr;
}
