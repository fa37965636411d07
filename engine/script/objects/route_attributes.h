// Typed forms of RouteAttribute: a time, a flag, an angle, a 3D point or a
// 2D point is wrapped in a script value of its type ("Time", "Bool",
// "Angle", "XYZScale", "XYScale") and handed along the object's route of
// that name. Each answers whether a route took it; an object that is not
// initialised or has no such route is left alone and answers false.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

class NamedObject;

bool RouteTimeAttribute(NamedObject* object, const char* name, uint32_t time);
bool RouteBooleanAttribute(NamedObject* object, const char* name, uint16_t flag);
bool RouteAngleAttribute(NamedObject* object, const char* name, double angle);
bool RouteXYZAttribute(NamedObject* object, const char* name, const XYZ& point);
bool RouteXYAttribute(NamedObject* object, const char* name, const XY& point);

// The object that the route of that name leads to (the "motion" or
// "rotate" object a sensor drives); null when the object is not
// initialised or has no such route.
NamedObject* GetObjectByMemberName(NamedObject* object, const char* name);
