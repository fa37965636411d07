// Emission of an emitter (from a point, along an outline, over a surface or
// from the pixels of a picture), the completion of a new particle, the
// emitter's and the explosion's steps and the breaking of 3D objects into
// fragments. Random draws follow a fixed order: results depend on it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_modified.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/media/sound/sound_object.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/type_matrix.h"
#include "engine/script/types/value_blocks.h"

namespace {

// The braces fix the order of the draws as x, y, z. Parentheses would leave it to the compiler and
// could change the results.
XYZ ShiftedTriple(const XYZ& shift, const XYZ& value) {
  return XYZ{NormalDistribution(shift.x, value.x), NormalDistribution(shift.y, value.y),
             NormalDistribution(shift.z, value.z)};
}

// Each coordinate drawn around the value only where its shift is above 0.
XYZ ShiftedWherePositive(const XYZ& shift, const XYZ& value) {
  // A coordinate whose shift is 0 or less keeps its value exactly and makes no call to
  // NormalDistribution.
  return XYZ{shift.x > 0 ? NormalDistribution(shift.x, value.x) : value.x,
             shift.y > 0 ? NormalDistribution(shift.y, value.y) : value.y,
             shift.z > 0 ? NormalDistribution(shift.z, value.z) : value.z};
}

// Plays a sound object; looping follows the sound's own style unless
// `once` asks for a single play.
void PlaySoundOf(NamedObject* sound, bool once) {
  // Objects that are not sounds, null included, are ignored, so callers pass their sound field
  // unchecked.
  if (auto* player = dynamic_cast<SoundObject*>(sound)) player->Play(nullptr, !once && player->loop != 0);
}

// A sound that plays once is left to run out; a looping one has no end of its own and must be
// stopped here.
void StopLoopingSound(NamedObject* sound) {
  if (auto* player = dynamic_cast<SoundObject*>(sound); player && player->loop) player->Stop();
}

// A time drawn as a float, truncated and kept within what an int holds.
int32_t TruncatedTime(float t) {
  // The negated test also catches NaN, which becomes 0. Converting a float outside the range of
  // int32_t is undefined in C++, hence the limits on both sides: 3.0e9 gives 2000000000.
  if (!(t > -2.0e9f)) return t != t ? 0 : int32_t(-2000000000);
  return t < 2.0e9f ? int32_t(t) : int32_t(2000000000);
}

// Turns a random factor into a usable one: s at or below `low` becomes 0.0001 and the upper end is
// 10, so -0.3 gives 0.0001, 1.5 stays and 12 gives 10.
float LimitedFactor(float s, float low) { return s <= low ? 0.0001f : std::min(s, 10.0f); }

// Reads four bytes from `pixel` in the order red, green, blue, alpha.
RGBA PixelColour(const uint8_t* pixel) { return RGBA{pixel[0], pixel[1], pixel[2], pixel[3]}; }

// Borrows the picture's own pixels when it has them, otherwise renders the picture into `owned`
// and points `data` there. Borrowed pixels belong to the picture, so use the result only while the
// picture is unchanged. On failure the result is empty, which EmitParticles recognises by its null
// `data`.
ParticlePixels ReadParticlePixels(NamedDrawingObject* picture) {
  ParticlePixels pixels;
  int w = 0, h = 0;
  if (const uint8_t* cached = picture->GetOriginalRGBAPixels(w, h, false); cached && w > 0 && h > 0) {
    pixels.data = cached;
  } else {
    AntialiasData antialias{};
    pixels.owned = picture->GetObjectRGBAPixels(w, h, antialias, false, false);
    // Four bytes per pixel must really be there, as later reads go by rows and columns alone. The
    // max with 0 keeps a negative size from turning into a huge size_t.
    if (pixels.owned.size() < size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 4 || w <= 0 || h <= 0) return {};
    pixels.data = pixels.owned.data();
  }
  pixels.rows = h;
  pixels.columns = w;
  return pixels;
}

}  // namespace

// ---- Emitter

void ParticleEmitter::Initialize() {
  next_emit_interval = emit_interval;
  // The script's colour stream is copied once; a table that is already filled is kept. The copy is
  // cut at kMaxParticlesPerEmission entries.
  if (colors && color_table.empty()) {
    const StreamView view = ViewStream(KernelType(kKernelColorStream), colors);
    if (view.data && view.count > 0) {
      const size_t count = std::min<size_t>(view.count, kMaxParticlesPerEmission);
      color_table.resize(count);
      std::memcpy(color_table.data(), view.data, count * sizeof(RGBA));
    }
  }
  InitializeSystem();
  if (auto* hidden = dynamic_cast<NamedDrawingObject*>(split_particle)) hidden->draw_style |= kDrawStyleHidden;
}

// A running emitter emits at once, outside its interval and without refilling emissions_left; one
// that is not running goes through a full start.
void ParticleEmitter::Emit() {
  if (Running())
    EmitParticles();
  else
    StartParticles(1);
}

// Refills the emission count and draws a new interval in either case. A running emitter then only
// emits, because StartCommon is for a system that is not yet running.
void ParticleEmitter::StartParticles(int rearm) {
  emissions_left = emit_number;
  next_emit_interval = TruncatedTime(NormalDistribution(emit_shift, float(emit_interval)));
  if (Running()) {
    EmitParticles();
    return;
  }
  StartCommon(rearm);
}

bool ParticleEmitter::StepParticles(bool rearm, bool onlyNew) {
  // Taken before anything moves, so that the redraw requested below can also cover the places the
  // particles leave.
  std::optional<os::Region> before = RegionBeforeStep();
  // An emit_age of 0 emits without waiting for the interval. Under kParticleInfinite
  // emissions_left no longer holds emission back and may run on below 0, so "OnLastEmit" tests for
  // exactly 0.
  if ((emit_age >= next_emit_interval || emit_age == 0) && (emissions_left > 0 || (style & kParticleInfinite))) {
    EmitParticles();
    if (emissions_left == 0) Raise("OnLastEmit");
  }
  // Set after the emission above: EmitParticles asks Running() in pixel-in mode and would
  // otherwise see a first step as already running.
  run_state |= kRunRunning;
  EvolveParticles(onlyNew);
  RequestStepRedraw(std::move(before));
  ParticleSystem::StepParticles(rearm, onlyNew);
  // The ring may be empty between two emissions as well; the next emission starts emit_sound
  // again.
  if (!particles) {
    StopLoopingSound(emit_sound);
    StopLoopingSound(split_sound);
  }
  // The end needs both an empty ring and no emission to come, so particles still alive after the
  // last emission are played out first. Returning here leaves the step unarmed.
  if (!particles && emissions_left < 1 && !(style & kParticleInfinite)) {
    run_state &= ~kRunRunning;
    Raise("OnEmitEnd");
    return false;
  }
  if (rearm) ArmStep();
  return particles || emissions_left > 0 || (style & kParticleInfinite);
}

// One emission: settles the mode (pixels out, pixels in, or outline, surface and point), draws the
// number of particles, creates them and then draws the next interval. The early returns leave
// next_emit_interval as it was, and emissions_left too unless sleeping particles were woken.
void ParticleEmitter::EmitParticles() {
  if (!WithinLimit()) return;
  emit_age = 0;
  const WH area = SizeBeforeTransform();
  auto* picture = Is2D() ? dynamic_cast<NamedDrawingObject*>(particle) : nullptr;
  if (picture && dynamic_cast<Object3D*>(picture)) picture = nullptr;
  const bool pixelIn = picture && (style & kParticlePixelIn);
  // With pixel-in emission, sleeping particles are woken instead of new ones being made, and the
  // waking uses up one emission. While the system runs no second set is added.
  if (pixelIn) {
    if (run_state & kRunAsleep) {
      --emissions_left;
      WakeParticles(1.0f, 0, false);
    }
    if (Running()) return;
  }
  Raise("OnEmit");
  ParticlePixels pixels;
  XY step{0, 0}, origin{0, 0};
  // Particle positions in 2D are fractions of the emitter's area, so one pixel and the picture's
  // position are divided by it. With GEO_SCALAR_X(1) at 1 and a width of 200, step.x is 0.005. An
  // area without width or height has no such fractions and gets no pixel mode.
  if (picture && (style & (kParticlePixelIn | kParticlePixelOut)) && area.w > 0 && area.h > 0) {
    pixels = ReadParticlePixels(picture);
    const XY at = picture->Position();
    step = XY{GEO_SCALAR_X(1) / area.w, GEO_SCALAR_Y(1) / area.h};
    origin = XY{at.x / area.w, at.y / area.h};
  }
  const bool pixelMode = pixels.data != nullptr;
  // Rounds to the nearest whole number between min_gen and max_gen: with 2, 5 and u = 0.5, 3.5 +
  // 0.5 gives 4. The draw is made in the pixel modes too, which do not use it; skipping it there
  // would shift the random numbers that follow.
  const float u = ParticleRandomFraction();
  const float drawn = std::floor(float(min_gen) + u * (float(max_gen) - float(min_gen)) + 0.5f);
  const int generation = int(std::clamp(drawn, 1.0f, float(kMaxParticlesPerEmission)));
  if (pixelMode && (style & kParticlePixelOut)) {
    EmitPixelsOut(pixels, origin, step);
  } else {
    // Multiplied in 64 bits, as rows times columns of a large picture can exceed an int before the
    // clamp.
    const int64_t count = pixelMode ? int64_t(pixels.rows) * pixels.columns : generation;
    EmitFromLists(pixelMode && pixelIn ? &pixels : nullptr, origin, step, generation,
                  int(std::clamp<int64_t>(count, 1, kMaxParticleCount)));
  }
  --emissions_left;
  next_emit_interval = TruncatedTime(NormalDistribution(emit_shift, float(emit_interval)));
  PlaySoundOf(emit_sound, false);
}

// Makes one particle for each pixel that is not fully transparent, placed where the pixel stands
// in the picture. Reaching a limit ends the emission with the remaining pixels left out.
void ParticleEmitter::EmitPixelsOut(const ParticlePixels& pixels, XY origin, XY step) {
  for (int i = 0; i < pixels.rows; ++i)
    for (int j = 0; j < pixels.columns; ++j) {
      // Rows are read from the last to the first while y grows from the origin: with 3 rows, i = 0
      // reads row 2 at origin.y and i = 2 reads row 0 two steps further.
      const uint8_t* pixel = pixels.At(pixels.rows - 1 - i, j);
      if (pixel[3] == 0) continue;
      if (!WithinLimit() || particle_count >= kMaxParticleCount) return;
      auto* p = new ParticleNode;
      p->xyz = p->start = XYZ{origin.x + float(j) * step.x, origin.y + float(i) * step.y, 0};
      p->track_gap = kFarFromTrack;
      p->dir = ShiftedTriple(direction_shift, direction);
      Normalization(p->dir);
      p->split_count = 0;
      // Marks the particle as having no attraction point. It is written before AimNewParticle so
      // that it cannot overwrite a target set there.
      p->attraction_pos.x = kNoAttraction;
      ++particle_count;
      AimNewParticle(p, false);
      InitParticle(p, PixelColour(pixel));
    }
}

// Returns points with matching directions, or empty lists when there is no outline or usable
// surface; EmitFromLists then falls back to emit_pos and direction. An outline takes precedence
// over a surface.
EmissionLists ParticleEmitter::EmissionPoints(int count, const WH& area) {
  EmissionLists lists;
  if (emit_outline) {
    const float length = emit_outline->CurveLength();
    std::vector<float> lengths(static_cast<size_t>(count));
    // Even spacing from the start, without the end point: length 100 and count 4 give 0, 25, 50
    // and 75. On a closed outline the start is thus not used twice.
    for (int k = 0; k < count; ++k) lengths[size_t(k)] = length * float(k) / float(count);
    // kNoAttraction in x serves here as the mark of a point that the outline did not fill in.
    lists.points.assign(size_t(count), XYZ{kNoAttraction, 0, 0});
    lists.directions.assign(size_t(count), XYZ{0, 0, 0});
    emit_outline->CalculatePointsAtLength(count, 0, lengths.data(), lists.points.data(), lists.directions.data(),
                                          false);
    // Gaps are filled from the valid points in turn, and `valid` only moves forward. A, gap, B,
    // gap becomes A, A, B, A, since the first filled gap counts as valid for the second. With no
    // valid point at all the marks stay.
    size_t valid = 0;
    for (XYZ& point : lists.points) {
      if (point.x == kNoAttraction) {
        while (valid < lists.points.size() && lists.points[valid].x == kNoAttraction) ++valid;
        if (valid >= lists.points.size()) break;
        point = lists.points[valid++];
      }
    }
    for (XYZ& point : lists.points) {
      // A point still marked must keep its exact mark, so it is neither scaled nor moved.
      if (point.x == kNoAttraction) continue;
      // Outline points become fractions of the area in 2D, and are offsets from emit_pos in 3D.
      if (Is2D()) {
        if (area.w > 0) point.x /= area.w;
        if (area.h > 0) point.y /= area.h;
      } else {
        point = XYZ{point.x + emit_pos.x, point.y + emit_pos.y, point.z + emit_pos.z};
      }
    }
    return lists;
  }
  if (emit_surface) {
    const XYZMatrix* grid = emit_surface->GetDrawPoints();
    const XYZMatrix* normals = emit_surface->GetNormals();
    const int64_t n = grid ? grid->PointCount() : 0;
    if (n < 1) return lists;
    // Normals are read with the index of the point, so they are used only if there are enough of
    // them; otherwise each point gets the emitter's own direction.
    const bool withNormals = normals && normals->PointCount() >= n;
    for (int k = 0; k < count; ++k) {
      // Points are picked independently and may repeat. The cap covers a random fraction of 1,
      // which for n = 50 would give 50, one past the end.
      const int64_t at = std::min<int64_t>(int64_t(ParticleRandomFraction() * float(n)), n - 1);
      const XYZ point = grid->Points()[at];
      lists.points.push_back(XYZ{point.x + emit_pos.x, point.y + emit_pos.y, point.z + emit_pos.z});
      lists.directions.push_back(withNormals ? normals->Points()[at] : direction);
    }
  }
  return lists;
}

// A table shorter than the emission is spread over it as a gradient, without a random draw; a
// longer or equal one gives a random entry. Without a table the template's own colour is used and
// `afterward` receives the default colour, which the caller must set as base_color.
RGBA ParticleEmitter::EmissionColour(int i, int count, RGBA& afterward, bool& fromTemplate) {
  const int n = int(color_table.size());
  fromTemplate = false;
  if (n > 0 && n < count) {
    if (n == 1) return color_table[0];
    int index = 0;
    float fraction = 0;
    DistributionDelta(i, count, n, index, fraction);
    // The blend reads the entry after `index` as well, so index stops at n - 2.
    index = std::clamp(index, 0, n - 2);
    return RGBABetween(color_table[size_t(index)], color_table[size_t(index) + 1], fraction);
  }
  if (n > 0) {
    // The 0.01 keeps a fraction of 1 inside the table: with n = 4, 3.99 truncates to 3. Near 0 the
    // slightly negative value truncates to 0.
    const int pick = std::clamp(int(ParticleRandomFraction() * float(n) - 0.01f), 0, n - 1);
    return color_table[size_t(pick)];
  }
  const RGBA fallback = g_platformContext ? g_platformContext->defaultRGBA : RGBA{0, 0, 0, 255};
  if (auto* drawable = dynamic_cast<NamedDrawingObject*>(particle)) {
    fromTemplate = true;
    afterward = fallback;
    return drawable->GetRGBAIntensity();
  }
  return fallback;
}

// Creates the particles of one emission, either on a point of the lists or, given pixels, each
// with a pixel's place as its attraction target. In the pixel case the particles still start from
// the emitter's position and are drawn towards the picture.
void ParticleEmitter::EmitFromLists(const ParticlePixels* pixels, XY origin, XY step, int generation,
                                    int count) {
  const EmissionLists lists = pixels ? EmissionLists{} : EmissionPoints(generation, SizeBeforeTransform());
  const size_t points = lists.points.size();
  const bool randomPixels = pixels && max_num > 0 && max_num < count;
  for (int i = 0; i < count; ++i) {
    RGBA colour{0, 0, 0, 0}, afterward{0, 0, 0, 0};
    bool fromTemplate = false;
    XYZ target{kNoAttraction, 0, 0};
    if (pixels) {
      if (pixels->columns < 1) break;
      if (randomPixels && i > max_num) break;
      // In order, each pixel is visited once: with 3 columns, i = 7 is row 2, column 1. With a
      // max_num below the pixel count, row and column are drawn instead, so a pixel may come up
      // again; a transparent one uses up its try.
      int row = i / pixels->columns, column = i % pixels->columns;
      if (randomPixels) {
        row = std::min(int(ParticleRandomFraction() * float(pixels->rows)), pixels->rows - 1);
        column = std::min(int(ParticleRandomFraction() * float(pixels->columns)), pixels->columns - 1);
      }
      const uint8_t* pixel = pixels->At(row, column);
      if (pixel[3] == 0) continue;
      // The same flip as in EmitPixelsOut: row 0 of the picture lies rows - 1 steps from the
      // origin in y.
      target = XYZ{origin.x + float(column) * step.x, origin.y + float(pixels->rows - 1 - row) * step.y, 0};
      colour = PixelColour(pixel);
    } else {
      colour = EmissionColour(i, count, afterward, fromTemplate);
    }
    auto* p = new ParticleNode;
    p->track_gap = kFarFromTrack;
    p->split_count = 0;
    ++particle_count;
    // The lists can be shorter than the index runs, so they are used in a circle; with no points
    // the emitter's position and direction serve.
    const XYZ& at = points ? lists.points[size_t(i) % points] : emit_pos;
    p->xyz = ShiftedTriple(emit_pos_shift, at);
    p->start = p->xyz;
    p->dir = ShiftedTriple(direction_shift, points ? lists.directions[size_t(i) % points] : direction);
    Normalization(p->dir);
    p->attraction_pos = target;
    AimNewParticle(p, pixels != nullptr);
    InitParticle(p, colour);
    // Must follow InitParticle, which sets base_color to the starting colour. The particle starts
    // in the template's colour but has the default as its base.
    if (fromTemplate) p->base_color = afterward;
    if (!WithinLimit() || particle_count >= kMaxParticleCount) break;
  }
}

bool ParticleSystem::HasAttractionSource() const { return attraction_pos || attraction_line || attraction_face; }

// `pixelTarget` means that attraction_pos already holds the target. Without a target or source the
// particle takes the system's attraction and a direction varied only in coordinates with a
// positive shift.
void ParticleSystem::AimNewParticle(ParticleNode* p, bool pixelTarget) {
  if (pixelTarget || HasAttractionSource()) {
    AimAttraction(p);
    return;
  }
  p->attraction = attraction;
  p->attraction_dir = ShiftedWherePositive(attraction_shift, attraction_dir);
}

// ---- A new particle

void ParticleSystem::InitParticle(ParticleNode* p, RGBA colour) {
  // Expects the caller to have set xyz, start, dir, track_gap, split_count and the attraction
  // fields, and to have counted the particle. It draws the remaining properties and puts the
  // particle into the ring. Systems that are not emitters have no track.
  auto* emitter = dynamic_cast<ParticleEmitter*>(this);
  Outline* track = emitter ? emitter->track : nullptr;
  p->status = 0;
  if (track) {
    const GeoStream* drawn = track->GetDrawPoints();
    // The stream holds plain floats, so one whole point needs Dimension() of them. Only an exact
    // match of start with the first track point counts as being on the track; any position shift
    // normally leaves the particle before it.
    if (drawn && drawn->count >= track->Dimension()) {
      const XYZ first{(*drawn)[0], (*drawn)[1], track->Dimension() == 3 ? (*drawn)[2] : 0.0f};
      const bool onTrack = first.x == p->start.x && first.y == p->start.y && first.z == p->start.z;
      p->status = onTrack ? kParticleInTrack : kParticleBeforeTrack;
      if (onTrack) p->track_dist = 0;
    } else {
      p->status = kParticleBeforeTrack;
    }
  }
  // From here the draws run axis, speed, split age, life, angle, then size and colour. Moving a
  // line changes every result after it.
  p->axis = ShiftedTriple(axis_shift, axis);
  // The shift is relative to the speed: a draw of 1.2 with speed 5 gives 6. split_age_shift works
  // in the same way.
  p->v = NormalDistribution(speed_shift, 1) * speed;
  p->split_age = TruncatedTime(NormalDistribution(split_age_shift, 1) * float(split_age));
  p->turbulence_phase = 0;
  p->flags = 0;
  // Spread evenly between the two limits: 1000 and 3000 with a fraction of 0.25 give 1500.
  p->life = TruncatedTime(float(min_life) + ParticleRandomFraction() * (float(max_life) - float(min_life)));
  p->scale = p->base_scale = par_scale;
  p->age = 0;
  p->obj = nullptr;
  p->angle = p->base_angle = NormalDistribution(angle_shift, 0);
  p->level = 0;
  if (Is2D() && shield_outline) {
    // Tested with a tolerance of 0, so being merely near the shield does not count. The flag is
    // added after flags was cleared above.
    const HitToleranceScope exact(0);
    if (shield_outline->HitTest(p->xyz.x, p->xyz.y, GetHitSettings().interiorTest) != 0) p->flags |= kParticleBornOnShield;
  }
  p->proto_index = 0;
  // Plain particles need only a size, kept at 1 or more: size 8 gives 12 for a factor of 1.5 and 1
  // for a negative factor. Particles with a template also get a copy or prototype, a frame and a
  // scale.
  if (!particle || (Is2D() && (style & (kParticlePixelIn | kParticlePixelOut))))
    p->size = std::max(LimitedFactor(NormalDistribution(size_shift, 1), 0.0f) * size, 1.0f);
  else
    InitTemplateParticle(p);
  // base_color keeps this shifted starting colour, while EvolveParticleColor works on the particle
  // right after.
  p->color = p->base_color = ShiftColor(colour, red_shift, green_shift, blue_shift, alpha_shift,
                                        (style & kParticleHSBColor) != 0);
  EvolveParticleColor(p);
  p->trail_points = trail_length;
  p->trail_start_size = trail_start_size;
  p->trail_end_size = trail_end_size;
  // The trail is set up once position, size and colour are known, and the particle joins the ring
  // last, when its fields are filled in.
  InitTrail(p);
  AppendParticle(p);
}

// Chooses what the particle shows: its own copy, an entry of proto_list, or the shared template
// when neither applies. Then it draws frame and size.
void ParticleSystem::InitTemplateParticle(ParticleNode* p) {
  auto* template3D = dynamic_cast<Object3D*>(particle);
  // A template containing particle systems is copied for each particle even without
  // kParticleCopyParticle, because such systems carry running state of their own. The copy is not
  // detached, and if it is itself a system it is marked kParticleNoUpdate.
  if (template3D && (template3D->ObjTag3D() & kTag3DParticleSystems)) {
    p->obj = OwnCopyOf(template3D, false);
    if (ParticleSystem* sub = AsParticleSystem(p->obj)) sub->style |= kParticleNoUpdate;
  } else if (template3D && (style & kParticleCopyParticle)) {
    p->obj = OwnCopyOf(template3D, true);
  } else if (!proto_list.empty()) {
    // In turn, the index belongs to the system and carries on across emissions: 0, 1, 2, 0 for
    // three prototypes. The max with 1 avoids a division by 0.
    if (style & kParticleInTurn) {
      p->proto_index = in_turn_index;
      in_turn_index = (in_turn_index + 1) % std::max(proto_count, 1);
    } else {
      // Rounds to the nearest index: for three prototypes a fraction of 0.6 gives 1.2 + 0.5, so
      // index 1.
      const float pick = std::floor(ParticleRandomFraction() * float(proto_count - 1) + 0.5f);
      p->proto_index = std::min(int32_t(pick), proto_count - 1);
    }
  }
  if (style & kParticleRandomFrame) {
    // The frame count is that of the object this particle shows, so proto_index must be chosen
    // before.
    NamedObject* shown = proto_list.empty() ? particle : proto_list[size_t(p->proto_index)];
    p->frame = int32_t(ParticleRandomFraction() * float(FrameCount(shown)));
  } else {
    p->frame = 0;
  }
  // One factor drives both size and scale: s = 1.5 turns size 10 into 15 and a par_scale of 2 into
  // 3. This replaces the scale InitParticle had set, and base_scale keeps it as the starting
  // value.
  const float s = LimitedFactor(NormalDistribution(size_shift, 1), 0.0001f);
  p->size = s * size;
  p->scale = p->base_scale = XYZ{s * par_scale.x, s * par_scale.y, s * par_scale.z};
  EvolveParticleScale(p);
}

// Returns null if the copy fails or is not a NamedObject. The copy is hidden from normal drawing
// and marked internal; `detach` also takes it out of its place after copying.
NamedObject* ParticleSystem::OwnCopyOf(Object3D* source, bool detach) {
  auto* copy = dynamic_cast<NamedObject*>(source->Copy(this, nullptr, 0, 1));
  if (!copy) return nullptr;
  if (auto* drawable = dynamic_cast<NamedDrawingObject*>(copy)) drawable->draw_style |= kDrawStyleHidden;
  copy->flags |= kObjInternal;
  if (detach) copy->Detach();
  return copy;
}

// ---- Explosion

void ParticleExplosion::Initialize() {
  InitializeSystem();
  // Two bits of the shared particle style are read differently by an explosion and moved into
  // ex_style, where kParticleHSBColor stands for kExRandom.
  if (style & kParticleHSBColor) ex_style |= kExRandom;
  if (style & kParticleCollapse) ex_style |= kExCollapse;
  if (auto* hidden = dynamic_cast<NamedDrawingObject*>(explode_image)) hidden->draw_style |= kDrawStyleHidden;
}

void ParticleExplosion::Explode() {
  if (!Running()) StartParticles(1);
}

// Sleeping is tested before running, so a finished explosion is stopped and can start again, while
// one in progress is left alone. With explode_age at 0 the next step can break the target at once.
void ParticleExplosion::StartParticles(int rearm) {
  if (run_state & kRunAsleep)
    StopParticles();
  else if (Running())
    return;
  explode_age = 0;
  image_step = 0;
  StartCommon(rearm);
}

// Explodes `source` in place of the current target and deletes the explosion at the end. The
// reference is moved along with `particle`: the old target loses one and the new one gains one.
void ParticleExplosion::StartExplosion(Geometry3D* source) {
  if (particle) particle->SubRefObject(this);
  particle = source;
  if (source) source->AddRefObject(this);
  delete_when_done = true;
  StartParticles(1);
}

bool ParticleExplosion::StepParticles(bool rearm, bool onlyNew) {
  // Breaks the target once, on the first step that is due. kRunRunning is set here as well,
  // because ExplodeTarget returns early without a target and the next step would try again.
  if (elapsed >= explode_age && !Running()) {
    ExplodeTarget();
    PlaySoundOf(explode_sound, true);
    run_state |= kRunRunning;
  }
  EvolveParticles(onlyNew);
  if (!(style & kParticleNoUpdate)) RequestRedraw();
  ParticleSystem::StepParticles(rearm, onlyNew);
  if (!particles && Running()) {
    // An explosion made by StartExplosion raises "OnExplodeEnd" on its target and then deletes
    // itself; after DeleteObject no member may be used, so the method returns directly. Any other
    // goes to sleep, raises the event on itself and raises sleep_count only after the handler has
    // run.
    if (delete_when_done) {
      if (particle) {
        TaggedValue result;
        particle->CallScript("OnExplodeEnd", nullptr, result);
        result.Clearance();
      }
      if (g_scriptContext) g_scriptContext->DeleteObject(this);
    } else {
      run_state &= ~kRunWoken;
      run_state |= kRunAsleep;
      Raise("OnExplodeEnd");
      ++sleep_count;
    }
    return false;
  }
  if (rearm) ArmStep();
  return true;
}

// Resolves the target first: a modified object is broken by its source. "OnExplode" is raised once
// the fragments have been made, so its handler can find them.
void ParticleExplosion::ExplodeTarget() {
  if (!particle) return;
  NamedObject* target = particle;
  if (auto* modified = dynamic_cast<ObjectModified*>(particle); modified && modified->source)
    target = modified->source;
  // A 2D picture breaks along the cracks of the shape that shows it.
  if (!dynamic_cast<Object3D*>(target)) target = UnbrokenShape();
  // A null target is allowed: the cast in FragmentObject then fails and nothing is broken.
  FragmentObject(target, nullptr);
  Raise("OnExplode");
  run_state |= kRunRunning;
}

// ---- Fragments

void ParticleSystem::FragmentObject(NamedObject* object, const Matrix4* matrix) {
  // A non-null `matrix` already contains the object's own matrix and replaces it; null means that
  // the object is placed by its own. Each branch relies on this, so the own matrix must not be
  // multiplied in again.
  auto* node = dynamic_cast<Object3D*>(object);
  if (!node) return;
  if (auto* shape = dynamic_cast<Shape3D*>(node)) {
    FragmentShape(shape, matrix);
  } else if (auto* group = dynamic_cast<Group3D*>(node); group && !AsParticleSystem(group)) {
    const Matrix4* own = group->GetSelfMatrix();
    for (Object3D* child : Children3D(group)) {
      // Children that are not geometry are skipped and yield no fragments.
      if (!child->IsObjectOf("Geometry")) continue;
      const Matrix4* childOwn = child->GetSelfMatrix();
      const Matrix4* outer = matrix ? matrix : own;
      Matrix4 product;
      // The product lives on this stack frame, which suffices because it is applied during the
      // call. If only one of the two matrices exists it is passed alone, and with neither the
      // child stays unplaced.
      if (outer && childOwn) {
        array_multiplication_444(*outer, *childOwn, product);
        FragmentObject(child, &product);
      } else {
        FragmentObject(child, outer ? outer : childOwn);
      }
    }
  } else if (auto* faces = dynamic_cast<FaceSet*>(node)) {
    AddMeshFragments(faces, matrix);
  } else if (auto* geometry = dynamic_cast<Geometry3D*>(node)) {
    // Extrusions and polygon faces break as their face sets.
    FaceSet* converted = geometry->ToFaceSet(false, this, nullptr);
    // The converted mesh is temporary. The fragments hold their own corners and colours, so it can
    // be removed and freed as soon as they are made.
    if (!converted) return;
    converted->flags |= kObjInternal;
    AddMeshFragments(converted, matrix);
    converted->RemoveForDelete();
    TreeNode::Free(converted);
  }
}

// Breaks a grid of points into its cells: 5 rows by 4 columns give 4 * 3 = 12 quads. Fewer than
// two rows or columns form no cell.
void ParticleSystem::FragmentShape(Shape3D* shape, const Matrix4* matrix) {
  const XYZMatrix* drawn = shape->GetDrawPoints();
  if (!drawn || drawn->rows < 2 || drawn->columns < 2) return;
  // Works on a copy, since Transform changes the points in place and the shape is still drawn from
  // its own.
  OwnedBlock<XYZMatrix> grid(NewXYZMatrix(drawn));
  if (!grid) return;
  const Matrix4* placement = matrix ? matrix : shape->GetSelfMatrix();
  if (placement) Transform(*placement, grid.get());
  const ColorMatrix* colours = shape->GetInternalColors();
  // Colours and texture coordinates are read with the point's index, so a set with fewer entries
  // than points is dropped as a whole.
  if (colours && int64_t(colours->rows) * colours->columns < grid->PointCount()) colours = nullptr;
  const XYMatrix* texCoords = shape->GetInternalTexCoord();
  if (texCoords && texCoords->PointCount() < grid->PointCount()) texCoords = nullptr;
  const uint16_t kind = colours && texCoords ? kFragmentColorsAndTexCoords
                        : colours            ? kFragmentColors
                        : texCoords          ? kFragmentTexCoords
                                             : 0;
  for (int row = 0; row + 1 < grid->rows; ++row)
    for (int column = 0; column + 1 < grid->columns; ++column)
      AddQuadFragment(row, column, *grid, texCoords, colours, kind);
}

void ParticleSystem::AddQuadFragment(int row, int column, const XYZMatrix& grid, const XYMatrix* texCoords,
                                     const ColorMatrix* colours, uint16_t kind) {
  // At a limit the remaining cells are left out one by one, and the fragments already made stay.
  if (!WithinLimit() || particle_count >= kMaxParticleCount) return;
  ++particle_count;
  auto* quad = new ParticleFragment;
  quad->fragment_kind = kind;
  // The corners go round the cell, so that each is a neighbour of the next and the quad does not
  // cross itself.
  const int at[4][2] = {{row, column}, {row, column + 1}, {row + 1, column + 1}, {row + 1, column}};
  XYZ sum{0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    // Points lie row by row: row 2, column 3 in a grid of 5 columns is index 13.
    const size_t index = size_t(at[k][0]) * size_t(grid.columns) + size_t(at[k][1]);
    quad->corners[k] = grid.Points()[index];
    sum = XYZ{sum.x + quad->corners[k].x, sum.y + quad->corners[k].y, sum.z + quad->corners[k].z};
    if (texCoords) quad->tex_coords[k] = texCoords->Points()[index];
    if (colours) quad->corner_colors[k] = const_cast<ColorMatrix*>(colours)->Colors()[index];
  }
  quad->xyz = quad->center = XYZ{sum.x / 4, sum.y / 4, sum.z / 4};
  // Corners and centre are filled before InitFragment and FragmentDirection receive the quad.
  InitFragment(quad);
  quad->dir = FragmentDirection(quad, row, column);
}

// Makes one quad for each face of the mesh. Points are copied before the matrix is applied, so the
// mesh keeps its own; a mesh without points or index gives nothing.
void ParticleSystem::AddMeshFragments(FaceSet* geometry, const Matrix4* matrix) {
  const XYZStream* source = geometry->GetPoints();
  const IntegerStream* index = geometry->GetIndex();
  const int32_t pointCount = ElementCount(source);
  if (!pointCount || !ElementCount(index)) return;
  std::vector<XYZ> points(&(*source)[0], &(*source)[0] + pointCount);
  if (const Matrix4* placement = matrix ? matrix : geometry->GetSelfMatrix())
    for (XYZ& point : points) Transform(*placement, point);
  const int32_t colourCount = ElementCount(geometry->DrawColors());
  const uint16_t kind = colourCount ? kFragmentColors : 0;
  ForEachFace(index, pointCount, [&](int32_t face, int32_t first, int32_t end) {
    // Returning leaves only this face out; ForEachFace still calls for the others, which then fail
    // the same test while the limit holds.
    if (end <= first || !WithinLimit() || particle_count >= kMaxParticleCount) return;
    ++particle_count;
    auto* quad = new ParticleFragment;
    quad->fragment_kind = kind;
    XYZ sum{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      // `end` is exclusive, and the last entry is repeated for faces with fewer than four points:
      // first = 10 and end = 13 read 10, 11, 12, 12. Of a larger face only the first four points
      // are used.
      const int32_t entry = (*index)[std::min(first + k, end - 1)];
      quad->corners[k] = points[size_t(entry)];
      if (colourCount) quad->corner_colors[k] = geometry->GetColor(entry, pointCount);
      sum = XYZ{sum.x + quad->corners[k].x, sum.y + quad->corners[k].y, sum.z + quad->corners[k].z};
    }
    quad->xyz = quad->center = XYZ{sum.x / 4, sum.y / 4, sum.z / 4};
    InitFragment(quad);
    // A mesh has no grid row, so -1 is passed in its place along with the face number.
    quad->dir = FragmentDirection(quad, -1, face);
  });
}
