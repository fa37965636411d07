// The moving sphere against spheres, infinite cylinders and the live
// particles of a particle system.
#pragma once

#include <cstdint>

#include "engine/geometry/collision/collision.h"

// The first point of the segment p0 -> p1 on the sphere (centre, R); false,
// with the unset point, when the segment does not reach it (a segment
// shorter than 0.01 never does).
bool SphereEntryPoint(XYZ& out, float R, XYZ centre, XYZ p0, XYZ p1);
// The same for the infinite cylinder of radius R about the line parallel to
// y through (c, ., 0), resp. parallel to x through (., c, 0).
bool CylinderEntryPointY(XYZ& out, float R, float c, XYZ p0, XYZ p1);
bool CylinderEntryPointX(XYZ& out, float R, float c, XYZ p0, XYZ p1);

// Contact with the sphere (centre, R), met from outside or from inside; the
// step is shortened to end at the contact.
uint8_t CollisionSphere(CollisionStruct& record, XYZ centre, float R);
// Contact with the live particles of a particle system, each a sphere of the
// range of the system's 3D particle shape, or without one of its "size" in
// screen pixel units. In
// space (quick 0) like CollisionSphere at each particle's previous position;
// in screen projection (quick set) the record is not written and `particle`
// receives the particle hit.
uint8_t CollisionParticles(CollisionStruct& record, Object3DInterface* system, uint8_t quick,
                           const ParticleState*& particle);
