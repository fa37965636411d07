// The script side of drawables: the class "Drawable" with its fields and
// native methods, the classes "Sizable", "Blank" and "Eraser", the pointer
// sensor class, and the enums and tuple the methods use ("BounceStyle",
// "PrintOption", "HTTPMethod", "HitStruct").
#pragma once

#include "engine/core/geo_types.h"
#include "engine/platform/printing.h"

class NamedDrawingObject;

// The record "HitStruct" of the collision methods: the position and the
// direction after the move and the object hit (none when nothing was hit).
struct HitStruct {
  XYZ new_pos;
  XYZ new_dir;
  NamedDrawingObject* hit;
};

// The values of "BounceStyle" and "HTTPMethod" ("PrintOption" is in printing.h).
enum BounceStyle : unsigned short { kBounceBack = 0, kBounceStick = 1, kBounceSlide = 2 };
enum HttpMethod : unsigned short { kHttpGet = 0, kHttpPost = 1 };

// Registers the set "SMotionStyle", "Sensor", "SensorGroup", the enums
// "RotationLimit" and "MoveLimit", "SensorRotate", "SensorMove" and
// "SensorTouch", in this order; a second call changes nothing.
void InitializeSensorClasses();

// Registers, in this order: "BounceStyle", "PrintOption", the sensor
// classes, "Drawable" (with "HTTPMethod" and "HitStruct"), "Sizable",
// "Blank" and "Eraser". "Drawable" and "Sizable" go into their slots of the
// kernel type table. A second call changes nothing.
void InitializeDrawableClasses();
