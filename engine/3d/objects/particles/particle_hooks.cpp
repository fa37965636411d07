// What a particle system does when objects it refers to go away or are
// replaced, when its attributes change, and what it tells about its own
// attributes, colour and hit state.
#include <algorithm>
#include <cstring>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/geometry/distribution.h"
#include "engine/platform/outline.h"
#include "engine/platform/platform_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

// Object flags of ConfigureChildren: the templates are being placed, and
// were.
constexpr unsigned long kObjPlacingTemplates = 0x400;
constexpr unsigned long kObjTemplatesPlaced = 0x800;
// The hit distance of an object that is never hit.
constexpr float kNeverHit = 100000.0f;
constexpr double kEvolvePi = 3.141592653589793;

// The system's own references that a deletion or a replacement must reach.
template <typename Visit>
void ForEachSystemReference(ParticleSystem& s, Visit visit) {
  // The reinterpret_cast makes no pointer adjustment, so these fields rely on the NamedObject part
  // lying at the very start of the outline and surface objects. Visitors get the address of the
  // field, which lets them clear or swap the reference in place.
  visit(reinterpret_cast<NamedObject**>(&s.shield_outline));
  visit(reinterpret_cast<NamedObject**>(&s.attraction_line));
  visit(reinterpret_cast<NamedObject**>(&s.attraction_face));
  for (NamedObject** held : {&s.shield, &s.dead_keeper, &s.frame_animation, &s.scollision_sound, &s.pcollision_sound})
    visit(held);
}

template <typename Visit>
void ForEachEmitterReference(ParticleEmitter& e, Visit visit) {
  visit(reinterpret_cast<NamedObject**>(&e.emit_outline));
  visit(reinterpret_cast<NamedObject**>(&e.emit_surface));
  visit(reinterpret_cast<NamedObject**>(&e.track));
  for (NamedObject** held : {&e.trail_mat, &e.split_sound, &e.emit_sound}) visit(held);
}

// Takes the pointer by reference and hands it on to DeleteSubstitute. The callers use it for
// copies derived from a template, which must go whenever that template changes.
void DeleteCopy(NamedObject*& copy) { DeleteSubstitute(copy); }

// An evolvement with curve points never counts as a default, whatever its numbers say. The floats
// are compared exactly, which suits values that were assigned from the same constants and not
// computed.
bool SameEvolve(FloatEvolvement& e, uint32_t style, float constant, float max, float min) {
  return !e.base.curvePoints && e.base.style == style && e.constValue == constant && e.maxValue == max &&
         e.minValue == min;
}

}  // namespace

// ---- References

void* ParticleSystem::RefObjectDeleted(NamedObject* gone) {
  // A null argument must not reach the comparisons below, because it would match every empty field
  // and report one of them as cleared.
  if (!gone) return Group3D::RefObjectDeleted(gone);
  void* cleared = nullptr;
  // Clears at most one field per call, the first that matches, and returns that field's address so
  // that the caller can tell which attribute lost its object.
  ForEachSystemReference(*this, [&](NamedObject** held) {
    if (!cleared && *held == gone) {
      *held = nullptr;
      cleared = held;
    }
  });
  for (NamedObject** held : {&particle, &trail, &trail_mat})
    if (!cleared && *held == gone) {
      *held = nullptr;
      cleared = held;
      // The prototype list is built from the particle template, so it is rebuilt once the field is
      // already null. Losing a trail or its material needs no rebuild here.
      if (held == &particle) RebuildProtoList();
    }
  if (cleared) {
    // The cached attraction points were sampled from this line or face, so they go with it. The
    // next particle that needs a point then has them built from what is left.
    if (cleared == &attraction_line || cleared == &attraction_face) ForgetAttractionPoints();
    return cleared;
  }
  return Group3D::RefObjectDeleted(gone);
}

void ParticleSystem::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old) {
    ForEachSystemReference(*this, [&](NamedObject** held) {
      if (*held == old) *held = now;
    });
    // The test comes after the swap and so compares with the new object: if it now serves as the
    // attraction line or face, points sampled from the old one no longer fit.
    if (attraction_line == static_cast<void*>(now) || attraction_face == static_cast<void*>(now))
      ForgetAttractionPoints();
  }
  Group3D::RefObjectChanged(old, now);
}

void* ParticleEmitter::RefObjectDeleted(NamedObject* gone) {
  // Covers the two templates that the prototype copies depend on. The copies are dropped first,
  // then the field is cleared, and only then is the list rebuilt, so the rebuild cannot pick up
  // the deleted template. ParticleSystem is not asked in this case.
  if (gone && (gone == particle || gone == trail)) {
    DeleteCopy(proto_copy);
    FreeProtoCopies();
    // When one object serves as both particle and trail, the particle field is the one cleared and
    // reported.
    NamedObject** held = gone == particle ? &particle : &trail;
    *held = nullptr;
    if (held == &particle) RebuildProtoList();
    return held;
  }
  // The split template has a copy of its own, so its loss leaves the prototype copies and the
  // prototype list untouched.
  if (gone && gone == split_particle) {
    DeleteCopy(split_copy);
    split_particle = nullptr;
    return &split_particle;
  }
  void* cleared = nullptr;
  ForEachEmitterReference(*this, [&](NamedObject** held) {
    if (gone && !cleared && *held == gone) {
      *held = nullptr;
      cleared = held;
    }
  });
  // Only an object that none of the emitter's own fields hold is passed on to the fields of the
  // system and its group.
  return cleared ? cleared : ParticleSystem::RefObjectDeleted(gone);
}

void ParticleEmitter::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && (old == particle || old == trail || old == split_particle)) {
    // The split template is tested first and returns at once: its change affects only split_copy,
    // which is derived from it, and not the prototype copies.
    if (old == split_particle) {
      DeleteCopy(split_copy);
      split_particle = now;
      return;
    }
    DeleteCopy(proto_copy);
    FreeProtoCopies();
    (old == particle ? particle : trail) = now;
    return;
  }
  // Without this test a null old value would match each empty field and fill it with the new
  // object.
  if (old)
    ForEachEmitterReference(*this, [&](NamedObject** held) {
      if (*held == old) *held = now;
    });
  ParticleSystem::RefObjectChanged(old, now);
}

void* ParticleExplosion::RefObjectDeleted(NamedObject* gone) {
  // Only the derived copy goes here. The particle field still holds the object, so that
  // ParticleSystem::RefObjectDeleted at the end finds it, clears it, rebuilds the prototype list
  // and returns the field's address.
  if (gone && gone == particle) DeleteCopy(fragment_copy);
  for (NamedObject** held : {&explode_image, &explode_sound})
    if (gone && *held == gone) {
      *held = nullptr;
      return held;
    }
  return ParticleSystem::RefObjectDeleted(gone);
}

void ParticleExplosion::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == particle) {
    // ForEachSystemReference does not visit the particle field, so the swap is made here, after
    // the fragment copy taken from the old template is gone.
    DeleteCopy(fragment_copy);
    particle = now;
  }
  for (NamedObject** held : {&explode_image, &explode_sound})
    if (old && *held == old) *held = now;
  ParticleSystem::RefObjectChanged(old, now);
}

// ---- Attributes

bool ParticleSystem::AllowAttrChange(void* member, TaggedValue& newValue) {
  // Templates are accepted without asking Group3D. An unsuitable one is sorted out after the
  // assignment, when WhenAttributeChanged calls DropEnclosingTemplate.
  if (member == &particle || member == &trail) return true;
  if (member == &trail_start_alpha || member == &trail_end_alpha) {
    // Alpha is a fraction and may come as a float or an integer. A value of another kind turns
    // into -1 and so fails the range test: 0.5 and the integer 1 pass, while 1.5 or a string is
    // refused.
    const float alpha = newValue.Kind() == kValueFloat ? newValue.value.f
                        : newValue.Kind() == kValueInt ? float(newValue.value.i)
                                                       : -1.0f;
    return alpha >= 0 && alpha <= 1;
  }
  // When the points are not owned, attraction_points is only an alias of the attraction_pos block,
  // which the assignment may replace. The alias is dropped beforehand so that nothing uses it
  // afterwards. An owned block stays until WhenAttributeChanged calls ForgetAttractionPoints.
  if (member == &attraction_pos || member == &attraction_line || member == &attraction_face ||
      member == &attraction_num)
    if (!attraction_points_owned) attraction_points = nullptr;
  return Group3D::AllowAttrChange(member, newValue);
}

bool ParticleEmitter::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &split_particle) return true;
  return ParticleSystem::AllowAttrChange(member, newValue);
}

// A template that is the system itself or one of its ancestors would draw
// the system inside itself: it is dropped.
void ParticleSystem::DropEnclosingTemplate(NamedObject*& held) {
  if (!held) return;
  // The field is passed by reference so that ReleaseReference works on the member itself and not
  // on a local copy of the pointer.
  if (held == this || held->IsAncestorOf(this, nullptr)) ReleaseReference(held);
}

void ParticleSystem::WhenAttributeChanged(void* member) {
  if (member == &particle || member == &trail) {
    // The check must precede RebuildProtoList, or the list would be built from a template that is
    // about to be dropped.
    DropEnclosingTemplate(member == &particle ? particle : trail);
    if (member == &particle) RebuildProtoList();
  } else if (member == &style) {
    RebuildProtoList();
  } else if (member == &attraction_pos || member == &attraction_line || member == &attraction_face ||
             member == &attraction_num) {
    ForgetAttractionPoints();
  }
  Group3D::WhenAttributeChanged(member);
}

void ParticleEmitter::WhenAttributeChanged(void* member) {
  // color_table is a copy of the colour stream, so it has to be taken again whenever the stream is
  // assigned.
  if (member == &colors) {
    RenewColorTable();
  } else if (member == &emit_number) {
    // Assigning emit_number restarts the countdown, even when the new number equals the old one.
    emissions_left = emit_number;
  } else if (member == &split_particle) {
    DropEnclosingTemplate(split_particle);
    DeleteCopy(split_copy);
  }
  // Each of these attributes goes into the prototype copies, so a change to one makes the copies
  // stale. They are freed before the base method runs, since that may rebuild the prototype list.
  if (member == &particle || member == &style || member == &trail || member == &par_scale ||
      member == &trail_start_size || member == &trail_end_size || member == &trail_start_alpha ||
      member == &trail_end_alpha || member == &trail_color) {
    DeleteCopy(proto_copy);
    FreeProtoCopies();
  }
  ParticleSystem::WhenAttributeChanged(member);
}

// Answers for the evolvement members, whose defaults are compound values. A return of true means
// that isDefault has been set here; other fields go to Group3D. The current member is examined,
// not the value argument.
bool ParticleSystem::IsDefaultAttrValue(void* field, void* value, unsigned char& isDefault) {
  const uint32_t flat = kEvolvePercentage | kEvolveForceMax | kEvolveForceMin;
  const struct {
    FloatEvolvement* e;
    uint32_t style;
    float constant, max, min;
  } defaults[] = {
      {&size_evolve, kEvolvePercentage, 100, 200, 0},   {&xflatness_evolve, flat, 0, 100, 0},
      {&yflatness_evolve, flat, 0, 100, 0},             {&zflatness_evolve, flat, 0, 100, 0},
      {&red_evolve, kEvolvePercentage, 100, 100, 0},    {&green_evolve, kEvolvePercentage, 100, 100, 0},
      {&blue_evolve, kEvolvePercentage, 100, 100, 0},   {&alpha_evolve, flat, 100, 100, 0},
      {&turbulence_evolve, 0, 1, 100, 0},
  };
  // A field may be named by the address of the whole evolvement or of its style, and both lead to
  // the same comparison. For example, size_evolve is at its default with the percentage style,
  // constant 100, maximum 200, minimum 0 and no curve points.
  for (const auto& d : defaults)
    if (field == &d.e->base.style || field == d.e) {
      isDefault = SameEvolve(*d.e, d.style, d.constant, d.max, d.min);
      return true;
    }
  // The limits are narrowed to float on both sides, because pi held as a float and pi held as a
  // double would not compare equal.
  if (field == &angle_evolve.base.style || field == &angle_evolve) {
    isDefault = !angle_evolve.base.curvePoints && angle_evolve.base.style == 0 && angle_evolve.constValue == 0 &&
                float(angle_evolve.maxValue) == float(kEvolvePi) &&
                float(angle_evolve.minValue) == -float(kEvolvePi);
    return true;
  }
  if (field == &flash_evolve.base.style || field == &flash_evolve) {
    isDefault = !flash_evolve.base.curvePoints && flash_evolve.base.style == 0 && flash_evolve.constValue == 500 &&
                flash_evolve.maxValue == 1000 && flash_evolve.minValue == 0;
    return true;
  }
  return Group3D::IsDefaultAttrValue(field, value, isDefault);
}

bool ParticleExplosion::IsDefaultAttrValue(void* field, void* value, unsigned char& isDefault) {
  if (field == &image_size.base.style || field == &image_size) {
    isDefault = SameEvolve(image_size, kEvolvePercentage, 100, 200, 0);
    return true;
  }
  return ParticleSystem::IsDefaultAttrValue(field, value, isDefault);
}

// ---- What the system tells about itself

bool ParticleSystem::IsAttribute(Object3D* object) {
  // The null test matters: without it an empty particle or shield field would make a null object
  // count as an attribute.
  if (object && (object == particle || object == shield)) return true;
  return Object3D::IsAttribute(object);
}

bool ParticleEmitter::IsAttribute(Object3D* object) {
  if (object && object == split_particle) return true;
  return ParticleSystem::IsAttribute(object);
}

bool ParticleExplosion::IsAttribute(Object3D* object) {
  if (object && object == explode_image) return true;
  return ParticleSystem::IsAttribute(object);
}

bool ParticleSystem::IsTransparentMaterial() {
  // A template that is missing or is not an Object3D makes the system opaque, as dynamic_cast
  // gives null in both cases.
  auto* shape = dynamic_cast<Object3D*>(particle);
  return shape && shape->IsTransparentMaterial();
}

bool ParticleExplosion::IsTransparentMaterial() {
  // Without a particle the explosion counts as opaque even if it has an image, so the order of
  // these two tests decides the result.
  if (!particle) return false;
  if (explode_image) return true;
  return ParticleSystem::IsTransparentMaterial();
}

// The system cannot be hit: the outputs are reset, so that no stale child or code remains with the
// caller, and the distance returned is the one for a miss.
float ParticleSystem::CheckHitState(float /*x*/, float /*y*/, unsigned long& code, NamedDrawingObject*& child,
                                    XY* /*local*/, unsigned char /*boxOnly*/) {
  code = 0;
  child = nullptr;
  return kNeverHit;
}

// The system enters itself in the list unconditionally, whether or not particles are alive at the
// moment.
NamedObject* ParticleSystem::IsAnimateObj(List<NamedObject*>& out) {
  out.Append(this);
  return this;
}

// ---- Colour: the templates carry the system's colour

void ParticleSystem::SetFillColor(const RGBA& colour, bool changeAlpha) {
  // SplitTemplate gives null for anything but an emitter, and dynamic_cast turns null into null,
  // so absent templates and those that cannot be drawn are skipped.
  for (NamedObject* part : {particle, trail, SplitTemplate()})
    if (auto* drawing = dynamic_cast<NamedDrawingObject*>(part)) drawing->SetFillColor(colour, changeAlpha);
}

void ParticleSystem::SetRGBAIntensity(float* rgba) {
  for (NamedObject* part : {particle, trail, SplitTemplate()})
    if (auto* drawing = dynamic_cast<NamedDrawingObject*>(part)) drawing->SetRGBAIntensity(rgba);
}

RGBA ParticleSystem::GetRGBA() {
  if (auto* drawing = dynamic_cast<NamedDrawingObject*>(particle)) return drawing->GetRGBA();
  // Without a drawable template the answer is the platform's first default colour, or white when
  // there is no platform context, fully opaque either way.
  return ColorToRGBA(g_platformContext ? g_platformContext->defaultColors[0] : 0xFFFFFF, 255);
}

RGBA ParticleSystem::GetRGBAIntensity() {
  if (auto* drawing = dynamic_cast<NamedDrawingObject*>(particle)) return drawing->GetRGBAIntensity();
  return ColorToRGBA(g_platformContext ? g_platformContext->defaultColors[0] : 0xFFFFFF, 255);
}

NamedObject* ParticleSystem::SplitTemplate() {
  // The cast of this lets the shared loops in the base class reach the emitter's split template
  // without a virtual method.
  auto* emitter = dynamic_cast<ParticleEmitter*>(this);
  return emitter ? emitter->split_particle : nullptr;
}

// The emitter's own colours follow: a fill colour replaces their red,
// green and blue; an intensity scales the table made from them.
void ParticleEmitter::SetFillColor(const RGBA& colour, bool changeAlpha) {
  ObjType* streamType = KernelType(kKernelColorStream);
  // An emitter without colours gets a stream of one entry. That entry has no earlier alpha to
  // keep, so it is made opaque, while existing entries keep theirs. The changeAlpha argument
  // affects only the templates.
  const bool made = !colors && streamType;
  if (made) colors = NewStreamBlock(streamType->ElementType(), false, 1);
  const StreamView view = ViewStream(streamType, colors);
  for (uint32_t i = 0; view.data && i < view.count; ++i) {
    RGBA entry;
    // Entries are copied out and back with memcpy because the stream is raw bytes. The write goes
    // into the stream block itself, so the table has to be renewed after the loop.
    std::memcpy(&entry, view.data + size_t(i) * sizeof entry, sizeof entry);
    entry = RGBA{colour.red, colour.green, colour.blue, made ? uint8_t(255) : entry.alpha};
    std::memcpy(view.data + size_t(i) * sizeof entry, &entry, sizeof entry);
  }
  RenewColorTable();
  ParticleSystem::SetFillColor(colour, changeAlpha);
}

void ParticleEmitter::RenewColorTable() {
  // The table is emptied first, so an emitter without a colour stream ends with an empty table and
  // not with old colours.
  color_table.clear();
  const StreamView view = ViewStream(KernelType(kKernelColorStream), colors);
  if (!view.data) return;
  color_table.resize(std::min<size_t>(view.count, kMaxParticlesPerEmission));
  std::memcpy(color_table.data(), view.data, color_table.size() * sizeof(RGBA));
}

void ParticleEmitter::SetRGBAIntensity(float* rgba) {
  const StreamView view = ViewStream(KernelType(kKernelColorStream), colors);
  // The two lengths can differ, as the table is capped when it is made. The smaller one keeps the
  // loop inside both.
  const size_t count = std::min<size_t>(view.data ? view.count : 0, color_table.size());
  for (size_t i = 0; i < count; ++i) {
    RGBA entry;
    std::memcpy(&entry, view.data + i * sizeof entry, sizeof entry);
    // Scaling starts from the stream and not from the table, so repeated calls do not add up: a
    // red of 200 with factor 0.5 gives 100 each time.
    color_table[i] = RGBA{uint8_t(float(entry.red) * rgba[0]), uint8_t(float(entry.green) * rgba[1]),
                          uint8_t(float(entry.blue) * rgba[2]), uint8_t(float(entry.alpha) * rgba[3])};
  }
  ParticleSystem::SetRGBAIntensity(rgba);
}

// ---- Placement of the templates

// The templates are hidden members of the system: once its children are
// placed they take their own default geometry.
bool ParticleSystem::ConfigureChildren(void* unused) {
  const bool configured = Group3D::ConfigureChildren(unused);
  // The flag is raised only around the SetGeometric calls, so code reached from them can tell that
  // templates are being placed. The second flag stays set afterwards.
  flags |= kObjPlacingTemplates;
  for (NamedObject* part : {particle, SplitTemplate(), trail})
    if (auto* drawing = dynamic_cast<NamedDrawingObject*>(part)) drawing->SetGeometric(0, 0);
  flags &= ~kObjPlacingTemplates;
  flags |= kObjTemplatesPlaced;
  return configured;
}

// ---- Device handles of the particles' own objects

void ParticleSystem::ClearDeviceHandle() {
  // Dead particles are visited too, since their nodes can still hold objects with device handles.
  for (ParticleNode* ring : {particles, dead_particles}) {
    if (!ring) continue;
    ParticleNode* p = ring;
    // Each list is a ring without a null end. The body runs before the test so that a ring of one
    // node is handled, and the walk stops on returning to its first node.
    do {
      if (auto* own = dynamic_cast<Object3D*>(p->obj)) own->ClearDeviceHandle();
      p = p->Next();
    } while (p != ring);
  }
  Group3D::ClearDeviceHandle();
}
