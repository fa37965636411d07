// The number of live particles of a system: the length of its ring.
#pragma once

#include "engine/3d/objects/particles/particle_system.h"

inline int LiveParticles(ParticleSystem* system) {
  int n = 0;
  if (ParticleNode* p = system->particles) do {
      ++n;
      p = p->Next();
    } while (p != system->particles);
  return n;
}
