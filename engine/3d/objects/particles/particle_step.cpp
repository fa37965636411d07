// The evolution step: every awake particle is moved (along the track,
// straight on, or pulled toward its attraction point), its speed and
// direction are measured from the distance it really moved, collisions,
// splitting and the evolving values act on it in a fixed order, and dead
// particles leave the ring. The step allocates nothing per particle: the
// particles to remove are gathered in a vector kept by the system.
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/app/handler_input.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/script/objects/dictionary.h"

namespace {

float DistanceOf(const XYZ& a, const XYZ& b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Tests for curve points only; an evolution given through values alone does not count as having a
// curve here, although EvolvedAt still asks GetEvolveValue for it.
bool HasCurve(const Evolvement& e) { return e.curvePoints != nullptr; }

// The value of a float evolution at step of steps; without a curve its
// constant, read in place (what its type answers for it).
double EvolvedAt(FloatEvolvement& e, int step, int steps) {
  if (e.base.values || e.base.curvePoints || !e.base.type) return e.base.GetEvolveValue(step, steps);
  return e.constValue;
}

// (to - from) / m, the three quotients in one SSE division: each lane is
// rounded as its own division would be.
XYZ StepDirection(const XYZ& to, const XYZ& from, float m) {
  // The fourth lane is only padding and is dropped on return. m must not be zero; StepParticle
  // divides only when the distance is above 0.0001.
  const __m128 moved = _mm_sub_ps(_mm_setr_ps(to.x, to.y, to.z, 0), _mm_setr_ps(from.x, from.y, from.z, 0));
  alignas(16) float q[4];
  _mm_store_ps(q, _mm_div_ps(moved, _mm_set1_ps(m)));
  return XYZ{q[0], q[1], q[2]};
}

}  // namespace

// What one step reads once: the track and whether colours evolve.
struct ParticleStepFrame {
  Outline* track = nullptr;
  float trackLength = 0;
  // The first drawn point of the track, with z at 0 for a 2D track. It stays at the origin when
  // the track has no drawn points yet.
  XYZ trackStart{0, 0, 0};
  bool advanceFrames = false;
  bool evolveColours = false;
  bool evolveAngle = false;
  bool turbulence = false;
  // The size of one screen pixel in world units.
  float onePixel = 0;
};

// Runs one step over the ring: the shared values are read once into frame, each awake particle
// goes through StepParticle, and the dead are unlinked afterwards. With onlyNew, only particles
// whose age is still 0 are stepped.
void ParticleSystem::EvolveParticles(bool onlyNew) {
  if (!particles) return;
  ParticleStepFrame frame;
  // With a frame_cycle of 3 the counter runs 1, 2, then 3, which resets it, so picture frames
  // advance on every third call. A cycle of 1 or less advances them on each call.
  if (++frame_counter >= frame_cycle) {
    frame_counter = 0;
    frame.advanceFrames = true;
  }
  frame.evolveColours = HasCurve(red_evolve.base) || HasCurve(green_evolve.base) || HasCurve(blue_evolve.base) ||
                        HasCurve(alpha_evolve.base) || HasCurve(flash_evolve.base);
  frame.evolveAngle = HasCurve(angle_evolve.base);
  frame.turbulence = HasCurve(turbulence_evolve.base);
  frame.onePixel = GEO_SCALAR_X(1);
  if (auto* emitter = dynamic_cast<ParticleEmitter*>(this); emitter && emitter->track) {
    frame.track = emitter->track;
    frame.trackLength = frame.track->CurveLength();
    if (const GeoStream* drawn = frame.track->GetDrawPoints(); drawn && ElementCount(drawn) >= frame.track->Dimension())
      frame.trackStart = XYZ{(*drawn)[0], (*drawn)[1], frame.track->Dimension() == 3 ? (*drawn)[2] : 0.0f};
  }
  removals_.clear();
  remembered_ = nullptr;
  bool moved = false;
  if (style & kParticleCollision) pair_grid.BeginStep();
  // The ring may grow while it is walked (split children are appended at
  // its end): the walk stops at the particle that was last when it began.
  // A handler that cleared the ring ends the walk; what it had gathered
  // for removal went with the ring.
  ParticleNode* last = static_cast<ParticleNode*>(particles->prev);
  // Next() is read after the particle has been stepped, so p must still be linked at that point.
  // This is why dying particles are only queued in removals_ during the walk.
  for (ParticleNode* p = particles;; p = p->Next()) {
    const bool atEnd = p == last;
    if (!p->Asleep() && (!onlyNew || p->age == 0)) {
      moved = true;
      // After false the ring is gone, so neither p nor the queued pointers may be touched again;
      // they are dropped before RemoveDeadParticles can see them.
      if (!StepParticle(p, frame)) {
        removals_.clear();
        remembered_ = nullptr;
        break;
      }
    }
    if (atEnd) break;
  }
  pair_grid.EndStep();
  // The reset request lasts for one walk. Clearing it inside the loop would give the new speed to
  // the first particle only.
  run_state &= ~kRunSpeedReset;
  RemoveDeadParticles();
  if (style & kParticleEvolveCallback) {
    Dictionary* args = NewInputDictionary();
    AddIntInput(args, "step", step_count);
    TaggedValue result;
    CallScript("OnEvolveStep", args, result);
    result.Clearance();
  }
  // A particle that falls asleep during this walk still counted as moved, so AllAsleep runs in a
  // later step at the earliest.
  if (!moved) AllAsleep();
}

// Returns false only when the ring was cleared during the call, p then being gone. A particle that
// dies still gives true, because dying only queues it.
bool ParticleSystem::StepParticle(ParticleNode* p, const ParticleStepFrame& frame) {
  // Handlers run by the carrier's start, the split and the contacts may
  // clear this system, and p with it.
  const uint32_t generation = ring_generation;
  auto* carrier = dynamic_cast<ParticleEmitter*>(p->obj);
  if (carrier && p->age == 0) {
    carrier->emit_pos = p->xyz;
    carrier->StartParticles(1);
    if (ring_generation != generation) return false;
  }
  NamedObject* shown = TemplateOf(p);
  // The age grows before the split and life tests. With an interval of 50 and a life of 100, the
  // second step reaches 100 and queues the particle, which is still moved and shaped in that step.
  p->age += interval;
  bool dies = false;
  if (style & kParticleSplit) {
    // Over the limit nothing splits, but the first particle reached is remembered.
    // RemoveDeadParticles makes it the head of the ring, so the next walk begins with it.
    if (!WithinLimit()) {
      if (!remembered_) remembered_ = p;
    } else if (p->age >= p->split_age) {
      SplitParticle(p, dies);
      if (ring_generation != generation) return false;
      if (carrier) carrier->emit_interval = 100000;
    }
  }
  MoveParticle(p, frame);
  // start still holds the place before this step, so m is the length really covered, with pull and
  // track included.
  const float m = DistanceOf(p->xyz, p->start);
  const bool pointLike = !particle || (Is2D() && (style & (kParticlePixelIn | kParticlePixelOut)));
  const float reach = pointLike ? frame.onePixel * p->size : TemplateRadius(p->proto_index, shown);
  const float r = std::max(p->scale.x, p->scale.y) * reach;
  if (m > 0.0001f) {
    p->dir = StepDirection(p->xyz, p->start, m);
    // MoveParticle covers v * 0.01 in a step, so multiplying by 100 turns the distance back into a
    // speed. A particle that moved 2 units with a resistance of 0.1 leaves with 0.9 * 2 * 100 =
    // 180.
    p->v = (run_state & kRunSpeedReset) ? NormalDistribution(speed_shift, 1) * speed : (1 - resistance) * m * 100;
  } else {
    // Below the threshold dir keeps its old value, since a quotient of such short lengths would
    // give no useful direction.
    p->v = 0;
  }
  if (style & kParticleCollision) CollideParticles(p, r);
  if (ring_generation != generation) return false;
  const bool hit = MayMeetSomething() && CollideParticle(p, r);
  if (ring_generation != generation) return false;
  // A collision takes the particle off the track; from the next step on MoveParticle treats it as
  // flying freely.
  if (hit) p->status &= ~kParticleInTrack;
  if (p->HasAttraction()) {
    const float d = DistanceOf(p->xyz, p->attraction_pos);
    // These branches exclude each other, so a particle is queued here at most once. A second entry
    // would make RemoveDeadParticles unlink it and lower particle_count twice.
    if (dies) {
      removals_.push_back(p);
    } else if (p->age < p->life && d <= blackhole_radius) {
      const bool pixelTemplate = Is2D() && particle && !dynamic_cast<Object3D*>(particle);
      if ((style & kParticleKeepDead) || (pixelTemplate && (style & kParticlePixelIn) && !(run_state & kRunWoken)))
        p->flags |= kParticleAsleep;
      else
        removals_.push_back(p);
      // The particle has arrived: it is put exactly on its point and the step ends here, without
      // evolving shape, colour or spin.
      p->xyz = p->attraction_pos;
      AdvanceTrail(p);
      return true;
    } else if (p->age >= p->life) {
      removals_.push_back(p);
    }
    // Exactly on the point there is no direction to compute, and the division would be by zero;
    // the old attraction_dir is kept.
    if (d > 0) {
      p->attraction_dir = XYZ{(p->attraction_pos.x - p->xyz.x) / d, (p->attraction_pos.y - p->xyz.y) / d,
                              (p->attraction_pos.z - p->xyz.z) / d};
      if (d < atmosphere_radius) {
        p->attraction = attraction;
        p->dir = XYZ{p->dir.x + 0.1f * attraction * p->attraction_dir.x,
                     p->dir.y + 0.1f * attraction * p->attraction_dir.y,
                     p->dir.z + 0.1f * attraction * p->attraction_dir.z};
        // Near the point the speed is braked ten times as strongly as resistance alone suggests,
        // capped at 0.98. With a resistance of 0.05, k is 0.5 and a speed of 100 becomes 0.5 * 100
        // * 0.98 = 49.
        const float k = std::min(10 * resistance, 0.98f);
        p->v = (1 - k) * p->v * 0.98f;
      } else {
        // Farther out the pull falls with the square of the distance: an attraction of 100 at
        // distance 10 leaves 1. MoveParticle uses this value in the next step.
        p->attraction = attraction / (d * d);
      }
    }
  } else if (p->age >= p->life || dies) {
    removals_.push_back(p);
  }
  EvolveShape(p, shown, frame);
  if (frame.evolveColours) EvolveParticleColor(p);
  // The atmosphere's pull has been added to dir, and MoveParticle multiplies dir by the travel
  // length, so it must be of unit length again.
  Normalization(p->dir);
  if (auto* own = dynamic_cast<Object3D*>(p->obj); own && (own->ObjTag3D() & kTag3DGeometry)) {
    // Taken before start is moved up to xyz below; afterwards the difference would be zero.
    XYZ track{p->xyz.x - p->start.x, p->xyz.y - p->start.y, p->xyz.z - p->start.z};
    if (auto* geometry = dynamic_cast<Geometry3D*>(own); geometry && (geometry->style & kFaceDragonMove))
      geometry->SetTrack(track);
    PropagateTrackToChildren(own, track);
  }
  if (frame.turbulence) {
    p->start = p->xyz;
    ApplyTurbulence(p);
    AdvanceTrail(p);
  } else {
    if (!p->trail.empty()) AdvanceTrail(p);
    p->start = p->xyz;
    AdvanceSpin(p);
  }
  if (carrier) carrier->emit_pos = p->xyz;
  return true;
}

// Brings the angle back into the range from 0 to kParticleFullTurn, both ends included, whichever
// sign the rate has.
void ParticleSystem::AdvanceSpin(ParticleNode* p) {
  if (p->spin_rate == 0) return;
  p->spin_angle += p->spin_rate;
  while (p->spin_angle > kParticleFullTurn) p->spin_angle -= kParticleFullTurn;
  while (p->spin_angle < 0) p->spin_angle += kParticleFullTurn;
}

// Computes xyz from start and leaves start alone, so that StepParticle can measure the move. A
// particle follows the track, heads for the track's beginning, or flies freely under its pull.
void ParticleSystem::MoveParticle(ParticleNode* p, const ParticleStepFrame& frame) {
  const float travel = p->v * 0.01f;
  if (frame.track && (p->status & kParticleInTrack)) {
    // The absolute value keeps a particle with negative speed moving forward along the track.
    p->track_dist += std::fabs(travel);
    if (p->track_dist > frame.trackLength) {
      // Past the end all status bits are dropped, and the particle goes straight on in its last
      // direction, without any pull in this step.
      p->status = 0;
      p->xyz = XYZ{p->start.x + p->dir.x * travel, p->start.y + p->dir.y * travel, p->start.z + p->dir.z * travel};
    } else {
      frame.track->CalculatePointAtLength(p->track_dist, p->xyz, p->dir);
    }
    return;
  }
  const bool beforeTrack = frame.track && (p->status & kParticleBeforeTrack);
  XYZ pull = p->attraction_dir;
  float a = 0.00049f * (p->HasAttraction() ? p->attraction : attraction);
  if (beforeTrack) {
    pull = XYZ{frame.trackStart.x - p->start.x, frame.trackStart.y - p->start.y, frame.trackStart.z - p->start.z};
    Normalization(pull);
    a = attraction * 0.0049f;
  }
  p->xyz = XYZ{p->start.x + p->dir.x * travel + a * pull.x, p->start.y + p->dir.y * travel + a * pull.y,
               p->start.z + p->dir.z * travel + a * pull.z};
  if (!beforeTrack) return;
  const float d = DistanceOf(p->xyz, frame.trackStart);
  // The beginning counts as reached when it is within 0.1, or when the distance grew since the
  // last step, meaning it was passed. With distances 3, 1 and then 2, the third step snaps the
  // particle onto the track.
  if (d < 0.1f || d > p->track_gap) {
    p->xyz = frame.trackStart;
    p->track_dist = 0;
    p->status = kParticleInTrack;
  }
  p->track_gap = d;
}

void ParticleSystem::EvolveShape(ParticleNode* p, NamedObject* shown, const ParticleStepFrame& frame) {
  if (!shown) {
    // The evolution gives a percentage, so 150 becomes a factor of 1.5. Without a template only
    // scale.x is set.
    p->scale.x = float(EvolvedAt(size_evolve, p->age, p->life)) * 0.01f;
    return;
  }
  if (frame.evolveAngle) EvolveParticleAngle(p);
  EvolveParticleScale(p);
  if (!frame.advanceFrames) return;
  const int frames = FrameCount(shown);
  // With four frames the number runs 0, 1, 2, 3 and then returns to 0, or stays at 3 when looping
  // is disabled. With a single frame it simply keeps counting.
  if (p->frame + 1 < frames || frames < 2)
    ++p->frame;
  else
    p->frame = (style & kParticleDisableLoop) ? frames - 1 : 0;
}

void ParticleSystem::RemoveDeadParticles() {
  const bool keep = (style & kParticleKeepDead) || dead_keeper;
  for (ParticleNode* p : removals_) {
    // The remembered particle passes its role to its neighbour before it is unlinked, as its links
    // are of no use afterwards. A ring of one has no neighbour.
    if (p == remembered_) remembered_ = p->next == p ? nullptr : p->Next();
    Unlink(p);
    --particle_count;
    if (keep) {
      if (!dead_particles)
        dead_particles = p;
      else
        dead_particles->Append(p);
    } else {
      RingNode::Free(p);
    }
  }
  removals_.clear();
  // The kept dead live only until here: they are handed over in their own ring, which is then
  // freed and emptied.
  PaintDeadParticles();
  FreeRing(dead_particles);
  if (remembered_ && particles) particles = remembered_;
  remembered_ = nullptr;
}

void ParticleSystem::AllAsleep() {
  if (run_state & kRunAsleep) {
    const bool pixelTemplate = Is2D() && particle && !dynamic_cast<Object3D*>(particle);
    if (pixelTemplate && (style & kParticlePixelIn) && (run_state & kRunWoken)) {
      ClearParticles();
      run_state &= ~(kRunRunning | kRunAsleep | kRunWoken);
      sleep_count = 0;
      if (g_platformContext) g_platformContext->DeleteTimerEvent(this, kEveryParticleTimer);
    }
    return;
  }
  ++sleep_count;
  // Set before the handler runs, so later steps return above and OnParticleSleep is raised once
  // until WakeParticles clears the flag.
  run_state |= kRunAsleep;
  run_state &= ~kRunWoken;
  Dictionary* args = NewInputDictionary();
  AddIntInput(args, "times", sleep_count);
  TaggedValue result;
  CallScript("OnParticleSleep", args, result);
  result.Clearance();
}

// Measures each template once and keeps the result by index. Zero marks an entry as not measured,
// so a template whose radius is 0 is measured on each call.
float ParticleSystem::TemplateRadius(int index, NamedObject* object) {
  const int count = !proto_list.empty() ? proto_count : particle ? 1 : 0;
  if (count == 0) return EstimateObjectRadius(object);
  if (radius_cache.size() != size_t(count)) radius_cache.assign(size_t(count), 0.0f);
  // An index outside the list falls back to the first template.
  const size_t i = index >= 0 && index < count ? size_t(index) : 0;
  if (radius_cache[i] != 0) return radius_cache[i];
  NamedObject* measured = object;
  if (!proto_list.empty()) measured = proto_copies[i] ? proto_copies[i] : proto_list[i];
  radius_cache[i] = measured ? EstimateObjectRadius(measured) : 0.0f;
  return radius_cache[i];
}
