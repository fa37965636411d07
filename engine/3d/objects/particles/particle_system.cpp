/*
 * Sets up, starts, stops and takes down particle systems and their emitter and explosion kinds.
 * Timers, animation codes and script methods lead to the same few operations: a start zeroes the
 * counters and runs a first step, and a stop empties the ring and removes the timers. The
 * particles hang in a ring reached through one head pointer, and clearing it raises
 * ring_generation so that a walk in progress can notice. The flags in run_state tell whether the
 * system runs, sleeps or was woken. On the way down, particles are freed before the references to
 * templates, sounds and outlines are given back.
 */
#include "engine/3d/objects/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/animation/keyframe/kp_animation.h"
#include "engine/app/handler_input.h"
#include "engine/core/memory.h"
#include "engine/core/random.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/value_blocks.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Gives 0 when the type is not registered. FromParticle treats that as failure, while the
// constructors pass it on.
unsigned long ClassIdOf(const char* name) {
  ObjType* type = RegisteredType(name);
  return type ? type->ClassID() : 0;
}

// The numbers come in the order constant, maximum, minimum: 100, 200, 0 means a constant of 100 in
// a range from 0 to 200.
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
    // The pointer is cleared first, so code run by the deletion no longer finds the object through
    // this node.
    obj = nullptr;
    gone->RemoveForDelete();
    TreeNode::Free(gone);
  }
  // Swapping with an empty vector gives the memory back at once; clear() would keep the capacity.
  std::vector<TrailRecord>().swap(trail);
  RingNode::Clearance();
}

// ---- Particle

Particle::Particle(unsigned long classId, const char* name, NamedObject* parent) : NamedObject(classId, name, parent) {}

// Copies only the ParticleFields part, so the result belongs to no ring and has no parent. Null
// when the Particle type is not registered.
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
  // Assigned directly, since SetEvolve takes floats and would round kPi on the way.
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

// The head is set to null before the nodes are freed, so anything that looks at the ring meanwhile
// sees it empty.
void ParticleSystem::FreeRing(ParticleNode*& ring) {
  ParticleNode* head = ring;
  ring = nullptr;
  RingNode::FreeChain(head);
}

void ParticleSystem::ClearParticles() {
  // StepParticle compares this number before and after running handlers; a difference tells it
  // that its particle is gone. It is raised even when the ring is already empty.
  ++ring_generation;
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

// Takes p out of the ring without freeing it or lowering particle_count; both are left to the
// caller. The head moves on first, while p's links are still valid, and a node that points to
// itself was the last one.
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

// ---- Object model

void ParticleSystem::InitializeSystem() {
  Object3D::Initialize();
  Normalization(direction);
  Normalization(attraction_dir);
  // A trail that is switched on without a length gets one record; the clamp below then brings
  // negative and too large values into range.
  if ((style & kParticleTrail) && trail_length == 0) trail_length = 1;
  trail_length = std::clamp(trail_length, 0, kMaxTrailLength);
  max_num = std::clamp(max_num, 0, kMaxParticleCount);
  // Whether the system is 2D follows from where it stands, not from the style it was given: inside
  // a model it is 3D, otherwise 2D.
  if (GetOutmostModel())
    style &= ~kParticle2D;
  else
    style |= kParticle2D;
  penetration_rate = std::clamp(penetration_rate, 0.0f, 1.0f);
  RebuildProtoList();
  // The template and the trail picture are hidden as objects of their own; they serve only as
  // patterns for the particles.
  for (NamedObject* hidden : {particle, trail})
    if (auto* drawable = dynamic_cast<NamedDrawingObject*>(hidden)) drawable->draw_style |= kDrawStyleHidden;
  // A negative start_time prevents the automatic start, and 0 is replaced by a delay of 50.
  if ((style & kParticleAutoStart) && start_time >= 0 && g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kParticleStartTimer, nullptr, uint32_t(start_time == 0 ? 50 : start_time));
}

void ParticleSystem::Initialize() { InitializeSystem(); }

void ParticleSystem::Clearance() {
  for (char** text : {&collision, &collector}) {
    MemFree(*text);
    *text = nullptr;
  }
  // Pending timers are removed so that none fires on a system whose data is being freed.
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryParticleTimer);
  for (Evolvement* e : {&size_evolve.base, &xflatness_evolve.base, &yflatness_evolve.base, &zflatness_evolve.base,
                        &angle_evolve.base, &red_evolve.base, &green_evolve.base, &blue_evolve.base,
                        &alpha_evolve.base, &flash_evolve.base, &turbulence_evolve.base})
    e->Clearance();
  ForgetAttractionPoints();
  MemFree(attraction_pos);
  attraction_pos = nullptr;
  MemFree(key_steps);
  key_steps = nullptr;
  radius_cache.clear();
  proto_list.clear();
  FreeProtoCopies();
  proto_copies.clear();
  Group3D::Clearance();
}

// Gives back one reference and clears the pointer, so a second call for the same field does
// nothing.
void ParticleSystem::ReleaseReference(NamedObject*& held) {
  if (!held) return;
  held->SubRefObject(this);
  held = nullptr;
}

void ParticleSystem::BeforeChildClearance() {
  // The particles go while their templates are still referenced; only then are the references
  // given back.
  ClearParticles();
  for (NamedObject** held : {&shield, &particle, &frame_animation, &trail, &trail_mat, &scollision_sound,
                             &pcollision_sound})
    ReleaseReference(*held);
  // The outline and surface pointers have types of their own and cannot bind to the NamedObject*&
  // of ReleaseReference, so they are released through converted copies and cleared by hand.
  for (NamedObject* held : {static_cast<NamedObject*>(shield_outline), dead_keeper,
                            static_cast<NamedObject*>(attraction_line), static_cast<NamedObject*>(attraction_face)})
    if (held) held->SubRefObject(this);
  shield_outline = nullptr;
  dead_keeper = nullptr;
  attraction_line = nullptr;
  attraction_face = nullptr;
  Group3D::BeforeChildClearance();
}

void ParticleSystem::FreeProtoCopies() {
  for (NamedObject*& copy : proto_copies) DeleteSubstitute(copy);
}

void ParticleSystem::RebuildProtoList() {
  FreeProtoCopies();
  proto_copies.clear();
  proto_list.clear();
  radius_cache.clear();
  proto_count = 0;
  if (!(style & kParticleHeterParticles) || !particle) return;
  for (TreeNode* child : ChildrenOf(particle))
    if (auto* object = dynamic_cast<NamedObject*>(child); object && object->IsObjectOf("Drawable"))
      proto_list.push_back(object);
  proto_count = int32_t(proto_list.size());
  // One drawable child or none is no choice, so the list is emptied and the template is used as a
  // whole. proto_count may then still be 1, which is why TemplateRadius tests the list before it
  // uses the count.
  if (proto_count < 2) {
    proto_list.clear();
    return;
  }
  // One empty slot per entry; SubstituteSlot uses these slots only while both vectors have the
  // same size.
  proto_copies.assign(proto_list.size(), nullptr);
}

void ParticleSystem::ForgetAttractionPoints() {
  // The points are freed only when this system owns them; otherwise the pointer is just dropped.
  if (attraction_points_owned) MemFree(attraction_points);
  attraction_points = nullptr;
  attraction_points_owned = false;
}

void ParticleSystem::WhenTimerEvent(unsigned int code, void* /*data*/) {
  if (code == kParticleStepTimer)
    StepParticles(true, false);
  else if (code == kParticleStartTimer)
    Start();
}

// Codes 1 and 2 both start the system, but 1 clears it first and passes 0 for rearm. The answer is
// -1 for every code, known or not.
int ParticleSystem::ExecuteAnimation(unsigned short code) {
  switch (code) {
    case 0:
      StopParticles();
      RequestRedraw();
      break;
    case 1:
      Clear();
      StartParticles(0);
      break;
    case 2:
      StartParticles(1);
      break;
    case 3:
      Stop();
      break;
    case 4:
    case 5:
      StepParticles(false, false);
      break;
    default:
      break;
  }
  return -1;
}

void ParticleSystem::RequestRedraw() {
  if (!g_platformContext) return;
  // A 3D system is shown through its outermost model, so that is what gets redrawn. A 2D system,
  // or one without a model, asks for itself.
  if (Model3D* world = Is2D() ? nullptr : GetOutmostModel())
    g_platformContext->RequestUpdate(reinterpret_cast<NamedDrawingObject*>(world), std::nullopt);
  else
    g_platformContext->RequestUpdate(this, std::nullopt);
}

// ---- Start, stop and the step's bookkeeping

void ParticleSystem::StopParticles() {
  ClearParticles();
  run_state &= ~(kRunRunning | kRunAsleep | kRunWoken);
  sleep_count = 0;
  emit_age = 0;
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryParticleTimer);
}

void ParticleSystem::StartParticles(int rearm) { StartCommon(rearm); }

// All counters must be zero before the first step, which already advances them. Particles still in
// the ring are not removed; a caller who wants an empty start clears it first.
void ParticleSystem::StartCommon(int rearm) {
  elapsed = 0;
  emit_age = 0;
  step_count = 0;
  key_index = 0;
  in_turn_index = 0;
  frame_counter = 0;
  StepParticles(rearm != 0, true);
}

// The base version keeps only the time and key steps, ignores both arguments and always gives
// true.
bool ParticleSystem::StepParticles(bool /*rearm*/, bool /*onlyNew*/) {
  StepBookkeeping();
  return true;
}

// A negative interval is raised to 0, because the conversion to unsigned would turn it into an
// enormous delay.
void ParticleSystem::ArmStep() {
  if (g_platformContext)
    g_platformContext->AddTimerEvent(0, this, kParticleStepTimer, nullptr, uint32_t(std::max(interval, 0)));
}

void ParticleSystem::StepBookkeeping() {
  elapsed += interval;
  emit_age += interval;
  ++step_count;
  if (!key_steps) return;
  const StreamView steps = ViewStream(KernelType(kKernelIntegers), key_steps);
  if (!steps.data || key_index >= int32_t(steps.count)) return;
  int32_t next = 0;
  std::memcpy(&next, steps.data + size_t(key_index) * sizeof next, sizeof next);
  // At most one key step is raised per step. With key steps 3, 3 and 5, the calls come at steps 3,
  // 4 and 5.
  if (step_count < next) return;
  // Advanced before the handler runs: if the handler restarts the system, StartCommon's reset to 0
  // must not be counted up afterwards.
  ++key_index;
  Dictionary* args = NewInputDictionary();
  AddIntInput(args, "step", step_count);
  TaggedValue result;
  CallScript("OnKeyStep", args, result);
  result.Clearance();
}

void ParticleSystem::Raise(const char* handler) {
  TaggedValue result;
  CallScript(handler, nullptr, result);
  result.Clearance();
}

// ---- Script methods

void ParticleSystem::Start() {
  // While preloading holds the system, the start is put off: the timer comes back through
  // WhenTimerEvent and asks again.
  if (HeldByPreload()) {
    if (g_platformContext) g_platformContext->AddTimerEvent(0, this, kParticleStartTimer, nullptr, kHeldStartRetry);
    return;
  }
  StartParticles(1);
}

void ParticleSystem::Stop() {
  if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryParticleTimer);
  run_state &= ~kRunRunning;
  // Without the clearing style the particles stay in the ring as they are and merely stop being
  // stepped.
  if (!(style & kParticleClearOnStop)) return;
  ClearParticles();
  run_state &= ~(kRunAsleep | kRunWoken);
  sleep_count = 0;
  RequestRedraw();
}

void ParticleSystem::Sleep() {
  if (run_state & kRunAsleep) return;
  // Only the PixelIn style records the sleep in the flags and the count; the particles are removed
  // in either case.
  if (style & kParticlePixelIn) {
    run_state |= kRunAsleep;
    ++sleep_count;
  }
  ClearParticles();
}

void ParticleSystem::Recover(bool update) {
  StopParticles();
  if (update) RequestRedraw();
}

// Relaunches part of the particles. In random mode each one is drawn with the given probability,
// and a shortfall against minNumber is then made up from sleeping ones; otherwise a run from the
// head of the ring is taken.
void ParticleSystem::WakeParticles(float percentage, int minNumber, bool random) {
  if (!particles) return;
  if (run_state & kRunAsleep) {
    run_state &= ~kRunAsleep;
    run_state |= kRunWoken;
  }
  if (random) {
    int launched = 0;
    ParticleNode* p = particles;
    do {
      ParticleNode* next = p->Next();
      // A percentage of 1 launches every particle without depending on the random number.
      if (percentage == 1.0f || ParticleRandomFraction() <= percentage) {
        LaunchParticle(p);
        ++launched;
      }
      p = next;
    } while (p != particles);
    if (launched >= minNumber || percentage >= 1.0f) return;
    p = particles;
    do {
      if (p->Asleep()) {
        LaunchParticle(p);
        ++launched;
      }
      // Ends after one full turn even when too few particles were asleep to reach minNumber.
      p = p->Next();
    } while (launched < minNumber && p != particles);
    return;
  }
  int count = int(float(particle_count) * percentage);
  // With 200 particles, a percentage of 0.25 and a minNumber of 80, the 50 computed above becomes
  // 80.
  if (minNumber > 0 && minNumber > count) count = minNumber;
  count = std::min(count, kMaxParticleCount);
  ParticleNode* p = particles;
  for (int i = 0; i < count; ++i, p = p->Next()) LaunchParticle(p);
}

void ParticleSystem::SetSpeed(float newSpeed, float newShift) {
  speed = newSpeed;
  speed_shift = newShift;
  // Particles already flying take the new speed in the next evolution step, where StepParticle
  // draws it per particle; EvolveParticles then clears the flag.
  run_state |= kRunSpeedReset;
}

void ParticleSystem::SplitAllParticles() {
  if (!particles) return;
  ParticleNode* p = particles;
  do {
    // The age only grows, so the test against split_age succeeds in the next step, provided the
    // system splits at all and is within its limit.
    p->split_age = p->age;
    p = p->Next();
  } while (p != particles);
}

void ParticleSystem::ReplaceAttractionPos(const std::vector<XYZ>& points) {
  // The old points go even when the new list is empty, which leaves the system without attraction
  // positions.
  ForgetAttractionPoints();
  MemFree(attraction_pos);
  attraction_pos = nullptr;
  ObjType* stream = KernelType(kKernelXYZScaleStream);
  if (!stream || points.empty()) return;
  void* block = NewStreamBlock(stream->ElementType(), false, uint32_t(points.size()));
  if (!block) return;
  std::memcpy(ViewStream(stream, block).data, points.data(), points.size() * sizeof(XYZ));
  attraction_pos = block;
}

void ParticleSystem::SetAttractionOutline(NamedObject* object, int n) {
  auto* outline = dynamic_cast<Outline*>(object);
  if (!outline) return;
  ReplaceAttractionPos(outline->GetEvenPoints(std::clamp(n, 0, kMaxParticlesPerEmission)));
}

void ParticleSystem::SetAttractionSurface(NamedObject* object, int n, int m) {
  auto* surface = dynamic_cast<Surface*>(object);
  // The product is formed in 64 bits: 100000 by 100000 would overflow an int and could slip past
  // the limit. Too many points are refused here, whereas SetAttractionOutline reduces the number.
  if (!surface || n < 1 || m < 1 || int64_t(n) * m > kMaxParticlesPerEmission) return;
  const XYZMatrix* grid = surface->GetPoints(n, m);
  if (!grid) return;
  const XYZ* points = grid->Points();
  ReplaceAttractionPos(std::vector<XYZ>(points, points + grid->PointCount()));
}

// ---- Templates

void ParticleSystem::ShowParticleFrame(NamedObject* shown, int frame) {
  if (auto* drawing = dynamic_cast<NamedDrawingObject*>(shown)) drawing->SetFrame(frame, false);
  if (auto* keys = dynamic_cast<KPAnimation*>(frame_animation)) keys->SetFrame(frame, false);
}

// Never less than 1, also for null or an object that cannot be drawn, so frames - 1 is a usable
// last frame in EvolveShape.
int ParticleSystem::FrameCount(NamedObject* object) {
  auto* drawable = dynamic_cast<NamedDrawingObject*>(object);
  return drawable ? std::max(1, int(drawable->FrameNumber())) : 1;
}

// ---- Emitter and explosion clean-up and commands

void ParticleEmitter::Clearance() {
  MemFree(colors);
  colors = nullptr;
  color_table.clear();
  ParticleSystem::Clearance();
}

void ParticleEmitter::BeforeChildClearance() {
  // Done before the split template is released. The base class clears again later and then finds
  // an empty ring.
  ClearParticles();
  for (NamedObject** held : {&split_particle, &emit_sound, &split_sound}) ReleaseReference(*held);
  for (NamedObject* held : {static_cast<NamedObject*>(emit_outline), static_cast<NamedObject*>(emit_surface),
                            static_cast<NamedObject*>(track)})
    if (held) held->SubRefObject(this);
  emit_outline = nullptr;
  emit_surface = nullptr;
  track = nullptr;
  for (NamedObject** copy : {&proto_copy, &split_copy})
    if (*copy) {
      (*copy)->RemoveForDelete();
      TreeNode::Free(*copy);
      *copy = nullptr;
    }
  ParticleSystem::BeforeChildClearance();
}

void ParticleExplosion::BeforeChildClearance() {
  ClearParticles();
  for (NamedObject** held : {&explode_image, &explode_sound}) ReleaseReference(*held);
  if (fragment_copy) {
    fragment_copy->RemoveForDelete();
    TreeNode::Free(fragment_copy);
    fragment_copy = nullptr;
  }
  image_size.base.Clearance();
  ParticleSystem::BeforeChildClearance();
}

void ParticleExplosion::StopParticles() {
  ParticleSystem::StopParticles();
  // DrawExplodeImage counts this up with each first pass; at 0 the flash plays again from its
  // first frame.
  image_step = 0;
}

int ParticleExplosion::ExecuteAnimation(unsigned short code) {
  // For an explosion, code 1 only clears and redraws; it does not start, unlike in the base class.
  if (code != 1) return ParticleSystem::ExecuteAnimation(code);
  Clear();
  RequestRedraw();
  return -1;
}

// ---- 2D placement

NamedDrawingObject* ParticleSystem::PlacingAncestor() {
  for (TreeNode* up = parent; up; up = static_cast<TreeNode*>(up)->parent) {
    auto* drawing = dynamic_cast<NamedDrawingObject*>(up);
    if (!drawing) return nullptr;
    // Ancestors whose hint has this bit are passed over, and the search goes on above them. An
    // ancestor that is not a drawing object ends it with null.
    if (!(drawing->SizeHint() & 0x20)) return drawing;
  }
  return nullptr;
}

WH ParticleSystem::MySize() {
  if (NamedDrawingObject* host = PlacingAncestor()) return host->ClientSize();
  return WH{DisplayWidth(), DisplayHeight()};
}

// Each side that is not positive is replaced on its own: a host of 0 by 300 on a display of 800 by
// 600 gives 800 by 300.
WH ParticleSystem::SizeBeforeTransform() {
  WH area = MySize();
  if (area.w <= 0) area.w = DisplayWidth();
  if (area.h <= 0) area.h = DisplayHeight();
  return area;
}
