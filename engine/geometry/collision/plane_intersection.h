// The moving sphere against a bounded plane (a rectangle): Plane surfaces,
// the "GeoPlane" face set and the six faces of a Box surface. The tests work
// in the plane's frame, where the rectangle [min.x, max.x] × [min.y, max.y]
// lies on z = 0 and the mover starts on the +z side.
//
// Result codes: 0 no contact, 1 contact with the face, 2 contact with an
// edge. On contact the step is shortened, `normal` is set and `contact`
// receives the shortened `to` (the centre at contact).
#pragma once

#include <cstdint>

#include "engine/geometry/collision/collision.h"

// The centre at the first contact with an edge line of the rectangle (the
// cylinders about x = max.x, x = min.x, y = max.y, y = min.y in that order)
// and the touch point on that line; false with the unset point for none.
bool RectEdgeContact(XYZ& centre, float R, XYZ min, XYZ max, XYZ from, XYZ to, XY& touch);
// Where the sphere of radius R moving from `from` to `to` first touches the
// rectangle, in the plane frame: the centre and the touch point.
int RectContact(float R, XYZ min, XYZ max, XYZ from, XYZ to, XYZ& centre, XY& touch);
// RectContact in the frame given by the inverse of the placement, then the
// rotation (each when given); n is the plane's normal in that frame.
int CollisionPlaneRect(CollisionStruct& record, const Matrix4* placement, const Matrix4* rotation, XYZ max, XYZ min,
                       XYZ n, XY& touch);
// A Shape3D whose surface is a Plane; with texture coordinates the record's
// tex_u, tex_v receive the coordinate at the touch point.
int CollisionPlane(CollisionStruct& record, Object3DInterface* shape, const XYMatrix* texture);
// A "GeoPlane" face set, which lies in its own z = 0 plane.
int CollisionGeoPlane(CollisionStruct& record, Object3DInterface* geoPlane);
// A Shape3D whose surface is a Box: its faces in the order +z, -z, +x, -x,
// +y, -y; the first face contact decides, else the last edge contact.
uint8_t CollisionBox(CollisionStruct& record, Object3DInterface* shape);
// The same test against an axis-aligned box given by its corner and size
// (no contact for a box without extent).
uint8_t CollisionFlatBox(CollisionStruct& record, const XYZWHD& box);
