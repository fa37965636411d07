// A box-shaped mover (a Shape3D with a Box surface, or a "GeoBox") or a group
// of them meeting a plane: the box lands on a corner, an edge or a face, may
// tip over an edge and comes to rest. Instead of bouncing like a ball it has
// its step shortened and its motion fields `direction`, `speed` and `factor`
// updated; every test sets `box_contact` so that the caller knows.
//
// Results: 0 no contact, 1 a landing, 2 an overhang at the rectangle's
// border. Box corners, about the box's centre (hx, hy, hz the half size):
//   0 (-hx, +hy, +hz)  1 (-hx, -hy, +hz)  2 (+hx, -hy, +hz)  3 (+hx, +hy, +hz)
//   4 (-hx, +hy, -hz)  5 (-hx, -hy, -hz)  6 (+hx, -hy, -hz)  7 (+hx, +hy, -hz)
#pragma once

#include <cstdint>

#include "engine/geometry/collision/box_crossing.h"
#include "engine/geometry/collision/collision.h"

// A Shape3D whose surface type is exactly Box, or a "GeoBox".
bool IsBoxMover(Object3DInterface& object);
// The half size and the corners of the box mover about its centre.
void GetBoxCorners(XYZ& halfSize, BoxCorners& corners, Object3DInterface& box);

// The box mover against a Shape3D with a Plane surface, resp. a "GeoPlane".
int CollisionPlaneBox(CollisionStruct& record, Object3DInterface* plane, Object3DInterface* box);
int CollisionGeoPlaneBox(CollisionStruct& record, Object3DInterface* geoPlane, Object3DInterface* box);
// A group mover: its box children in child order (groups in it recursively);
// othersFound is set when it holds 3D objects that are neither. The plane
// test stops at the first child that lands (result 1), the "GeoPlane" test at
// the first with any contact.
uint8_t CollisionPlaneGroup(CollisionStruct& record, Object3DInterface* plane, Object3DInterface* group,
                            bool& othersFound);
uint8_t CollisionGeoPlaneGroup(CollisionStruct& record, Object3DInterface* geoPlane, Object3DInterface* group,
                               bool& othersFound);

// Combines a landing's new motion (direction d, speed s, factor f) with the
// record's current one.
void UpdateBounceMotion(CollisionStruct& record, XYZ d, float s, float f);
