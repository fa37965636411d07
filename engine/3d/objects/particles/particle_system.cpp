#include "engine/3d/objects/particles/particle_system.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr double kPi = 3.141592653589793;

unsigned long ClassIdOf(const char* name) {
  ObjType* type = RegisteredType(name);
  return type ? type->ClassID() : 0;
}

void SetEvolve(FloatEvolvement& e, uint32_t style, float constant, float max, float min) {
  e.base.style = style;
  e.constValue = constant;
  e.maxValue = max;
  e.minValue = min;
}

}  // namespace

float ParticleRandomFraction() { return float(EngineRand()) * (1.0f / 32670.0f); }

// ---- ParticleNode

void ParticleNode::Clearance() {
  if (obj) {
    NamedObject* gone = obj;
    obj = nullptr;
    gone->RemoveForDelete();
    TreeNode::Free(gone);
  }
  std::vector<TrailRecord>().swap(trail);
  RingNode::Clearance();
}

// ---- Particle

Particle::Particle(unsigned long classId, const char* name, NamedObject* parent) : NamedObject(classId, name, parent) {}

Particle* Particle::FromParticle(const ParticleNode& p) {
  const unsigned long id = ClassIdOf("Particle");
  if (!id) return nullptr;
  auto* made = new Particle(id, nullptr, nullptr);
  made->fields = static_cast<const ParticleFields&>(p);
  return made;
}

// ---- ParticleSystem

ParticleSystem::ParticleSystem(unsigned long classId, const char* name, NamedObject* parent)
    : Group3D(classId, name, parent) {
  SetEvolve(size_evolve, kEvolvePercentage, 100, 200, 0);
  for (FloatEvolvement* flat : {&xflatness_evolve, &yflatness_evolve, &zflatness_evolve})
    SetEvolve(*flat, kEvolvePercentage | kEvolveForceMax | kEvolveForceMin, 0, 100, 0);
  angle_evolve.base.style = 0;
  angle_evolve.constValue = 0;
  angle_evolve.maxValue = kPi;
  angle_evolve.minValue = -kPi;
  for (FloatEvolvement* channel : {&red_evolve, &green_evolve, &blue_evolve})
    SetEvolve(*channel, kEvolvePercentage, 100, 100, 0);
  SetEvolve(alpha_evolve, kEvolvePercentage | kEvolveForceMax | kEvolveForceMin, 100, 100, 0);
  flash_evolve.base.style = 0;
  flash_evolve.constValue = 500;
  flash_evolve.maxValue = 1000;
  flash_evolve.minValue = 0;
  SetEvolve(turbulence_evolve, 0, 1, 100, 0);
  axis = XYZ{0, 1, 0};
}

ParticleSystem::ParticleSystem(const char* name, NamedObject* parent)
    : ParticleSystem(ClassIdOf("ParticleSystem"), name, parent) {}

unsigned long ParticleSystem::ObjTag() {
  const unsigned long tag = Object3D::ObjTag() | kTagParticleSystem;
  return Is2D() ? tag & ~kTag3DMark : tag;
}

void ParticleSystem::FreeRing(ParticleNode*& ring) {
  ParticleNode* head = ring;
  ring = nullptr;
  RingNode::FreeChain(head);
}

void ParticleSystem::ClearParticles() {
  FreeRing(particles);
  FreeRing(dead_particles);
  run_state &= ~kRunRunning;
  particle_count = 0;
}

void ParticleSystem::AppendParticle(ParticleNode* p) {
  if (!particles)
    particles = p;
  else
    particles->Append(p);
}

void ParticleSystem::Unlink(ParticleNode* p) {
  if (particles == p) particles = p->next == p ? nullptr : p->Next();
  p->Remove();
}

ParticleSystem* AsParticleSystem(NamedObject* object) { return dynamic_cast<ParticleSystem*>(object); }

// ---- ParticleEmitter

ParticleEmitter::ParticleEmitter(unsigned long classId, const char* name, NamedObject* parent)
    : ParticleSystem(classId, name, parent) {}

ParticleEmitter::ParticleEmitter(const char* name, NamedObject* parent)
    : ParticleEmitter(ClassIdOf("ParticleEmitter"), name, parent) {}

// ---- ParticleExplosion

ParticleExplosion::ParticleExplosion(unsigned long classId, const char* name, NamedObject* parent)
    : ParticleSystem(classId, name, parent) {
  direction = XYZ{0, 0, 0};
  SetEvolve(image_size, kEvolvePercentage, 100, 200, 0);
}

ParticleExplosion::ParticleExplosion(const char* name, NamedObject* parent)
    : ParticleExplosion(ClassIdOf("ParticleExplosion"), name, parent) {}
