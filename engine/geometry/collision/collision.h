// The record of one collision query and its answer, and the 3D entry points:
// a mover, a sphere of `radius` whose centre runs along the segment from
// `from` to `to`, is tested against 3D obstacles before it moves.
//
// A caller fills from, to and radius (and the fields its tests read), calls
// Collision3D or CollisionTest for each candidate obstacle until one reports
// contact, then answers with a response (collision_response.h) or reads
// `contact`. A record serves one step; after a contact it describes the
// shortened step.
#pragma once

#include <cstdint>

#include "engine/geometry/collision/collision_objects.h"
#include "engine/core/geo_types.h"

struct CollisionStruct {
  XYZ from = zeroPoint3;   // the mover's centre before the step
  XYZ to = zeroPoint3;     // after the step; on a 3D contact, the centre at contact
  XYZ axis = zeroVector3;  // the mover's orientation at the end of the step
  double angle = 0;
  XYZWHD box = zeroBox3;  // the mover's bound box, for callers that keep it
  uint8_t flags = 0;      // kCollisionInside
  float radius = 0;
  XYZ normal = zeroVector3;  // at the contact, facing the side the mover comes from
  float back_off = 0;        // distance the bounce moves back towards `from`
  XYZ contact = zeroPoint3;
  XYZ direction = zeroVector3;
  float speed = 0;
  float factor = 1;     // applied by the caller to its own speed after the step
  Matrix4 matrix = {};  // from the mover's own frame to the frame of the tests
  uint8_t matrix_valid = 0;
  uint8_t bounce = 1;       // the bounce response also computes a direction
  uint8_t box_contact = 0;  // set by the tests of a box-shaped mover
  float tex_u = 0;
  float tex_v = 0;
};

// Bit of `flags`: the mover moves inside the outline it is tested against.
constexpr uint8_t kCollisionInside = 4;

// The step's ends and radius are finite numbers.
bool IsFiniteStep(const CollisionStruct& record);

// The radius that stands for the object in collision tests; 0.5 for null.
float Get3DRange(Object3DInterface* object);
// The quick bound-box rejection: 0 when both ends of the step lie beyond the
// same face of the obstacle's bound box grown by the radius.
uint8_t EstimateCollision(CollisionStruct& record, Object3DInterface* obstacle, Object3DInterface* mover);
// Particle systems get the particle test (with `quick` in screen projection,
// reporting the particle hit); other obstacles the estimate, which alone
// answers when `quick` is set, then CollisionTest.
uint8_t Collision3D(CollisionStruct& record, Object3DInterface* obstacle, uint8_t quick,
                    const ParticleState*& hit_particle, Object3DInterface* mover);
// The full test, following proxies and modified copies and dispatching on
// the obstacle's geometry. `mover` is the moving object's own geometry when a
// box or a group of boxes meets a plane, else null. A chain of proxies that
// comes back to an object already on the way reports no contact.
//
// Every test reports no contact for a step whose ends or radius are not
// finite numbers.
uint8_t CollisionTest(CollisionStruct& record, Object3DInterface* obstacle, Object3DInterface* mover);
