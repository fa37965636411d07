// Contacts of particles with the shield, with the members of the
// "collision" and "collector" groups and with each other.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/geometry_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/app/app_context.h"
#include "engine/app/library/object_groups.h"
#include "engine/geometry/collision/collision.h"
#include "engine/geometry/collision/collision_2d.h"
#include "engine/geometry/collision/collision_response.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/media/sound/sound_object.h"
#include "engine/platform/outline.h"
#include "engine/script/eval/eval_nodes.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/types/native_binding.h"
#include "engine/script/types/object_value.h"

namespace {

// The 3D mark of a drawing object's tag; a 2D drawing object carries 0x1000.
constexpr unsigned long kCollideTag3D = 0x800000;
constexpr unsigned long kCollideTagDrawing = 0x1000;
constexpr unsigned short kCollideHitAnimation = 2;

// A drawing object as the 2D contact test sees it.
class ParticleObstacle2D : public Drawable2DInterface {
 public:
  explicit ParticleObstacle2D(NamedDrawingObject* object) : object_(object) {}
  unsigned long ObjTag() override { return object_->ObjTag(); }
  OutlineInterface* GetOutline() override { return object_->GetOutline(); }
  WH SizeBeforeTransform() override { return object_->SizeBeforeTransform(); }
  WH OutlineBoundSize() override { return object_->OutlineBoundSize(nullptr); }

 private:
  // Borrowed, not owned: the adapter lives on the stack of Contact2D for a single test.
  NamedDrawingObject* object_;
};

// The kind picks the coordinates in which TakeBounce reads the answer. The two 2D kinds share one
// branch, the outline has its own, and the 3D kinds take the last.
enum class ContactKind { kNone, kShield3D, kShield2D, kShieldOutline, kObject3D, kObject2D };

// 0 and 1 are answered without a random number. The comparison below is "<=", so a fraction of
// exactly 0 would otherwise let a probability of 0 succeed.
bool ChanceOf(float probability) {
  if (probability == 0) return false;
  if (probability == 1) return true;
  return ParticleRandomFraction() <= probability;
}

// Objects that are not drawn 3D shapes, or have no material, count as hard (0). The clamp keeps
// the factors (1 - softness) in the hit methods between 0 and 1, so a hit can slow a particle but
// not reverse or speed it up.
float MaterialSoftness(NamedObject* object) {
  auto* shape = dynamic_cast<Object3D*>(object);
  if (!shape || !(shape->ObjTag3D() & kTag3DDrawn)) return 0;
  auto* material = dynamic_cast<Material*>(shape->GetMaterial());
  return material ? std::clamp(material->softness, 0.0f, 1.0f) : 0.0f;
}

void PlayHitSound(NamedObject* sound) {
  if (auto* player = dynamic_cast<SoundObject*>(sound)) player->Play(nullptr, player->loop != 0);
}

NamedObject* NamedChild(NamedObject* object, const char* name) {
  auto* drawing = dynamic_cast<NamedDrawingObject*>(object);
  return drawing ? dynamic_cast<NamedObject*>(drawing->MyChild(name)) : nullptr;
}

void StartHitAnimation(NamedObject* object) {
  if (NamedObject* hit = NamedChild(object, "hit_animation")) hit->ExecuteAnimation(kCollideHitAnimation);
}

// The "hit_sound" child of an object, when it is a sound.
void PlayOwnHitSound(NamedObject* object) {
  if (NamedObject* sound = NamedChild(object, "hit_sound"); dynamic_cast<SoundObject*>(sound)) PlayHitSound(sound);
}

// Puts the copy under the given name into the handler's arguments. The caller keeps the pointer
// and must end it, through TakeBack or TreeNode::Free.
void AddParticleInput(Dictionary* args, const char* name, Particle* copy) {
  if (!args || !copy) return;
  TaggedValue value;
  SetObjectValue(value, copy);
  new ObjectValue(name, args, value);
}

// Writes a handler's changes back into the particle and frees the copy.
void TakeBack(Particle* copy, ParticleNode* p) {
  if (!copy) return;
  // Writes into p, so the caller must first make sure that the handler did not clear the ring p
  // belongs to.
  copy->CopyInto(*p);
  TreeNode::Free(copy);
}

XYZ Times(const XYZ& v, float k) { return XYZ{v.x * k, v.y * k, v.z * k}; }
float Length(const XYZ& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

// Unlike the particles, which are handed over as copies, the object goes in itself, so there is
// nothing to write back after the handler.
void AddObjectInput(Dictionary* args, const char* name, NamedObject* object) {
  if (!args || !object) return;
  TaggedValue value;
  SetObjectValue(value, object);
  new ObjectValue(name, args, value);
}

float EstimateObjectRadius(NamedObject* object) {
  if (!object) return 0;
  if (object->ObjTag() & kCollideTag3D) {
    auto* shape = dynamic_cast<Object3D*>(object);
    return shape ? Get3DRange(shape) : 0;
  }
  auto* drawing = dynamic_cast<NamedDrawingObject*>(object);
  if (!drawing) return 0;
  const WH size = drawing->SizeBeforeTransform();
  // Close to half the diagonal of a square: 70 by 70 gives 140 * 5 / 14 = 50, where the half
  // diagonal is about 49.5.
  return float(double(size.w + size.h) * (5.0 / 14.0));
}

// Tests the particle's path of this step, from start to xyz, against one target. The path is
// written anew on each call, so ContactInGroup can use one record for a whole walk. With screen
// set, the radius the caller put in is replaced.
bool ParticleSystem::Contact3D(CollisionStruct& record, ParticleNode* p, Object3D* target, bool screen) {
  record.from = p->start;
  record.to = p->xyz;
  Matrix4 matrix;
  // Both ends of the path go through the same matrix, and the record keeps that matrix for the
  // code that answers the contact.
  if (GetGeometryMatrix(matrix)) {
    std::memcpy(record.matrix, matrix, sizeof matrix);
    record.matrix_valid = 1;
    Transform(matrix, record.from);
    Transform(matrix, record.to);
  }
  auto* shape = dynamic_cast<Object3D*>(particle);
  if (screen) {
    if (shape) {
      // A template outside a model has no projection to measure, so it meets nothing in screen
      // mode.
      Model3D* world = shape->GetOutmostModel();
      if (!world) return false;
      XY position{0, 0};
      WH extent{0, 0};
      Get2DBoundRect(world, shape, position, extent);
      // Half the longer side of the projected rectangle: 40 by 24 gives a radius of 20.
      record.radius = std::max(extent.w, extent.h) * 0.5f;
    } else {
      record.radius = size * GetScreenMetrics().pixelUnit[0] * 0.5f;
    }
  }
  const ParticleState* hitParticle = nullptr;
  // A 3D template is tested with its own shape placed on the particle,
  // turning by the particle's spin.
  Object3D* mover = nullptr;
  auto* geometry = dynamic_cast<Geometry3D*>(shape);
  // A drawn geometry with this style is not passed as a mover, which leaves the test with the path
  // and radius in the record.
  const bool dragonMove = geometry && (geometry->ObjTag3D() & kTag3DDrawn) && (geometry->style & kFaceDragonMove);
  if (shape && !dragonMove) {
    mover = shape;
    record.angle = p->spin_rate;
    // Without spin the particle's axis has no meaning, so the template's own axis is used.
    record.axis = p->spin_rate != 0 ? p->spin_axis : shape->axis;
  }
  return Collision3D(record, target, screen ? 1 : 0, hitParticle, mover) != 0;
}

// Particle positions in 2D are fractions of the system's area, while the target is tested in its
// own frame. The path is therefore scaled to the area and shifted by the distance between the two
// objects.
bool ParticleSystem::Contact2D(CollisionStruct& record, ParticleNode* p, NamedObject* target) {
  auto* drawing = dynamic_cast<NamedDrawingObject*>(target);
  if (!drawing || !(target->ObjTag() & kCollideTagDrawing)) return false;
  const XY s = DrawPosition();
  const XY t = drawing->DrawPosition();
  const WH area = SizeBeforeTransform();
  const XY shift{s.x - t.x, s.y - t.y};
  // With the system at x 100, the target at 160 and an area 200 wide, a particle at 0.5 lies at
  // 100 - 60 = 40 in the target's frame.
  record.to = XYZ{area.w * p->xyz.x + shift.x, area.h * p->xyz.y + shift.y, 0};
  record.from = XYZ{area.w * p->start.x + shift.x, area.h * p->start.y + shift.y, 0};
  record.flags = p->flags;
  ParticleObstacle2D obstacle(drawing);
  const bool hit = Collision2D(record, &obstacle) != 0;
  // Takes the shift out again, hit or not, so the record is back in the system's frame: the 40
  // above becomes 100. TakeBounce relies on this when it divides by the area.
  for (XYZ* point : {&record.from, &record.to, &record.contact}) {
    point->x -= shift.x;
    point->y -= shift.y;
  }
  return hit;
}

// Walks a group from its first member; the first member in contact is
// returned in hit.
bool ParticleSystem::ContactInGroup(const char* groupName, CollisionStruct& record, ParticleNode* p, bool collector,
                                    NamedObject*& hit, bool& hit3D) {
  // A name without a group means no contact.
  Dictionary* group = GetObjectGroup(groupName, false);
  if (!group) return false;
  const bool screen = (style & kParticleCollision2D) != 0;
  for (TreeNode* child : ChildrenOf(group)) {
    auto* item = dynamic_cast<GroupItem*>(child);
    NamedObject* member = item ? item->object : nullptr;
    if (!member) continue;
    if (member->ObjTag() & kCollideTag3D) {
      auto* shape = dynamic_cast<Object3D*>(member);
      if (!shape) continue;
      // A proxy stands in for the member in the contact test only; the member itself is reported
      // as the hit, and its own texture is read by TexelSolid.
      auto* target = dynamic_cast<Object3D*>(shape->proxy);
      if (!target || target == shape) target = shape;
      if (!Contact3D(record, p, target, screen)) continue;
      // A collector has holes where its texture is clear. A contact there does not count, and the
      // walk goes on to the next member.
      if (collector && !TexelSolid(member, record)) continue;
      hit = member;
      hit3D = true;
      return true;
    }
    // Members without the 3D mark are accepted on contact alone, for collectors as well; no texel
    // is looked up.
    if (Contact2D(record, p, member)) {
      hit = member;
      hit3D = false;
      return true;
    }
  }
  return false;
}

// Tells whether the texture at the contact has any alpha. A missing or too short texture gives
// false, so such a 3D collector catches nothing.
bool ParticleSystem::TexelSolid(NamedObject* object, const CollisionStruct& record) {
  auto* shape = dynamic_cast<Object3D*>(object);
  if (!shape || !(shape->ObjTag3D() & kTag3DShape)) return false;
  auto* material = dynamic_cast<Material*>(shape->GetMaterial());
  auto* texture = material ? dynamic_cast<Texture*>(material->diffuse_map) : nullptr;
  if (!texture) return false;
  const std::span<const uint8_t> pixels = texture->GetImagePixels();
  const int width = texture->PixelWidth(), height = texture->PixelHeight();
  if (pixels.empty() || width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) return false;
  // u = 1 would give column 256 in a texture 256 wide; the min brings it back to 255, the last
  // one.
  const int column = std::min(int(float(width) * std::clamp(record.tex_u, 0.0f, 1.0f)), width - 1);
  const int row = std::min(int(float(height) * std::clamp(record.tex_v, 0.0f, 1.0f)), height - 1);
  // The alpha byte is the fourth of each pixel.
  return pixels[(size_t(row) * size_t(width) + size_t(column)) * 4 + 3] != 0;
}

// Handles at most one contact per call, looking at the shield first, then the "collision" group,
// then the "collector" group. True means that something was hit, not that p still exists: a
// handler may have cleared the ring.
bool ParticleSystem::CollideParticle(ParticleNode* p, float r) {
  // Drawn once per call. A rate of 0 tests the shield every time, a rate of 1 lets every particle
  // through; the groups are tested either way.
  const bool testShield = !ChanceOf(penetration_rate);
  const bool groups = (collision && g_appContext && g_appContext->groupRoot) || collector;
  // Nothing to meet: the record (a few hundred bytes) is not even prepared.
  if (!groups && !(testShield && ((Is2D() && shield_outline) || dynamic_cast<Object3D*>(shield)))) return false;
  CollisionStruct record;
  record.radius = r;
  record.bounce = 1;
  ContactKind kind = ContactKind::kNone;
  WH area{0, 0};
  if (testShield) {
    if (Is2D() && shield_outline) {
      area = SizeBeforeTransform();
      // An area without size ends the whole call, groups included, and keeps the radius below from
      // dividing by zero.
      if (area.w <= 0 || area.h <= 0) return false;
      record.from = XYZ{p->start.x, p->start.y, 0};
      record.to = XYZ{p->xyz.x, p->xyz.y, 0};
      record.flags = p->flags;
      // Brings the radius into fractions of the area, averaged over both sides: r 5 at scale 1 in
      // 200 by 100 gives 5 * (0.005 + 0.01) / 2 = 0.0375.
      record.radius = r * (p->scale.x / area.w + p->scale.y / area.h) * 0.5f;
      if (CollisionOutline(record, shield_outline)) kind = ContactKind::kShieldOutline;
    } else if (auto* wall = dynamic_cast<Object3D*>(shield)) {
      if (Contact3D(record, p, wall, (style & kParticleCollision2D) != 0))
        kind = (style & kParticleCollision2D) ? ContactKind::kShield2D : ContactKind::kShield3D;
    }
  }
  NamedObject* hit = nullptr;
  bool hit3D = false;
  bool collected = false;
  if (kind == ContactKind::kNone && collision && g_appContext && g_appContext->groupRoot) {
    // A name that leads to no group ends the call here, before the collector is looked at.
    if (!GetObjectGroup(collision, false)) return false;
    if (ContactInGroup(collision, record, p, false, hit, hit3D))
      kind = hit3D ? ContactKind::kObject3D : ContactKind::kObject2D;
  }
  if (kind == ContactKind::kNone && collector) {
    if (!GetObjectGroup(collector, false)) return false;
    if (ContactInGroup(collector, record, p, true, hit, hit3D)) {
      kind = hit3D ? ContactKind::kObject3D : ContactKind::kObject2D;
      collected = true;
    }
  }
  if (kind == ContactKind::kNone) return false;
  // Comes before the handlers, so the copy they receive already holds the position and direction
  // after the bounce, and their changes have the last word.
  TakeBounce(record, p, kind == ContactKind::kShield2D || kind == ContactKind::kObject2D, kind == ContactKind::kShieldOutline,
             hit);
  const float softness = MaterialSoftness(particle);
  // A handler that cleared the system took p with it.
  if (!(hit ? HitObject(p, hit, softness) : HitShield(p, softness))) return true;
  // Runs after the handler, so the picture is painted with the scale and angle it left. Setting
  // the age to the full life then ends the particle.
  if (collected) {
    PaintIntoTexture(hit, p, record);
    p->age = p->life;
  }
  NotifyReceiver(hit, record);
  return true;
}

// Writes the answer back in the coordinates the contact was tested in: fractions for the outline,
// pixels to be turned into fractions for the flat kinds, and space for the rest.
void ParticleSystem::TakeBounce(CollisionStruct& record, ParticleNode* p, bool flat, bool onOutline, NamedObject* hit) {
  XYZ position{0, 0, 0}, direction{0, 0, 0};
  GetNewBouncePos(record, position, direction);
  if (onOutline) {
    p->xyz = XYZ{record.to.x, record.to.y, 0};
    p->dir = direction;
  } else if (flat) {
    const WH area = SizeBeforeTransform();
    p->dir = direction;
    // The division undoes the scaling by the area; a side of 0 gives 0 in place of an infinite
    // position.
    p->xyz = XYZ{area.w != 0 ? record.to.x / area.w : 0, area.h != 0 ? record.to.y / area.h : 0, 0};
  } else {
    if (style & kParticleCollision2D) BackOutOfWorld(hit, position, direction);
    p->xyz = position;
    // Contact3D lent the spin to the record for a moving template, and here it is read back as the
    // contact left it.
    p->spin_axis = record.axis;
    p->spin_rate = float(record.angle);
    if (record.bounce) p->dir = direction;
  }
  // Applies to all three branches: dir stays a unit direction and the speed is held in v alone.
  Normalization(p->dir);
}

// Brings a bounce answered in the hit object's world back out of it.
void ParticleSystem::BackOutOfWorld(NamedObject* hit, XYZ& position, XYZ& direction) {
  // Without a hit object the contact was with the shield, so the shield's world is used.
  auto* shape = dynamic_cast<Object3D*>(hit ? hit : shield);
  Model3D* world = shape ? shape->GetOutmostModel() : nullptr;
  if (!world) return;
  Matrix4 inverse;
  // The matrix is read and then inverted in place. If there is no inverse, position and direction
  // stay as they were.
  world->GetModel3DMatrix(inverse);
  if (!GetInverseMatrix(inverse)) return;
  Transform(inverse, position);
  // The direction is transformed as a vector, apart from the position, which is transformed as a
  // point.
  TransformVector(inverse, direction);
}

bool ParticleSystem::HitShield(ParticleNode* p, float softness) {
  // Remembered before the script runs. A different value afterwards means that the ring was
  // cleared and p must not be touched again.
  const uint32_t generation = ring_generation;
  Dictionary* args = NewInputDictionary();
  Particle* copy = Particle::FromParticle(*p);
  AddParticleInput(args, "par", copy);
  TaggedValue result;
  CallScript("OnShieldCollision", args, result);
  result.Clearance();
  if (ring_generation != generation) {
    // The copy belongs to this method and not to the ring, so it still has to be freed.
    if (copy) TreeNode::Free(copy);
    return false;
  }
  TakeBack(copy, p);
  if (scollision_sound) PlayHitSound(scollision_sound);
  StartHitAnimation(shield);
  // The shield's own sound is heard only when the system has none.
  if (!scollision_sound && shield) PlayOwnHitSound(shield);
  // Applied after TakeBack, so it slows the speed the handler left. A shield softness of 0.5 and a
  // particle softness of 0.2 turn v 10 into 0.5 * 0.8 * 10 = 4.
  p->v = (1 - MaterialSoftness(shield)) * (1 - softness) * p->v;
  return true;
}

// An object contact plays no system sound, and none at all while the
// system has a shield sound.
bool ParticleSystem::HitObject(ParticleNode* p, NamedObject* hit, float softness) {
  // The same guard as in HitShield: until the generation is compared again, p may be gone.
  const uint32_t generation = ring_generation;
  Dictionary* args = NewInputDictionary();
  Particle* copy = Particle::FromParticle(*p);
  AddParticleInput(args, "par", copy);
  AddObjectInput(args, "obj", hit);
  TaggedValue result;
  CallScript("OnObjectCollision", args, result);
  result.Clearance();
  if (ring_generation != generation) {
    if (copy) TreeNode::Free(copy);
    return false;
  }
  TakeBack(copy, p);
  StartHitAnimation(hit);
  if (!scollision_sound) PlayOwnHitSound(hit);
  // Both softnesses slow the particle, and either one at 1 stops it.
  p->v = (1 - MaterialSoftness(hit)) * (1 - softness) * p->v;
  return true;
}

void ParticleSystem::NotifyReceiver(NamedObject* hit, const CollisionStruct& record) {
  auto* drawing = dynamic_cast<NamedDrawingObject*>(hit);
  // A shield contact arrives with a null hit and ends at the first test, before hit is used.
  if (!drawing || !(hit->ObjTag() & kCollideTagDrawing) || !g_appContext) return;
  NamedObject* receiver = GetReferredObject(drawing, 2);
  if (!receiver) return;
  // The pick record is shared through the app context, so it has to be filled before ActionNotify
  // for the receiver to find this contact in it.
  PickStruct& pick = g_appContext->pickInfo;
  pick.point = record.contact;
  pick.normal = record.normal;
  pick.u = record.tex_u;
  pick.v = record.tex_v;
  pick.impact = XYZ{record.to.x - record.from.x, record.to.y - record.from.y, record.to.z - record.from.z};
  receiver->ActionNotify(hit, 66, particle);
}

namespace {

// kCleared has to end the walk at once, because both particles and the ring are gone; kMet lets it
// go on.
enum class PairMeeting { kApart, kMet, kCleared };

// One pair of the walk: the contact test and response, then the event.
// Without a handler the event has no one to tell, and the copies it would
// hand over would come back unchanged: none are made.
PairMeeting MeetParticle(ParticleSystem& system, ParticleNode* p, ParticleNode* q, float r, float softness,
                         bool handled) {
  // On contact the bounce has already changed both particles, unless one was too young, so the
  // handler sees the state after it.
  if (!system.BounceParticles(p, q, r)) return PairMeeting::kApart;
  // A p still within its first interval is ended by the contact, with no sound, animation or
  // event.
  if (system.interval >= p->age) {
    p->age = p->life;
    return PairMeeting::kMet;
  }
  if (!handled) {
    if (system.pcollision_sound) PlayHitSound(system.pcollision_sound);
    StartHitAnimation(p->obj);
    if (!system.pcollision_sound) PlayOwnHitSound(p->obj);
    StartHitAnimation(q->obj);
    // Both particles share the template's material, so its softness counts twice: 0.5 leaves p a
    // quarter of its speed.
    p->v = (1 - softness) * (1 - softness) * p->v;
    return PairMeeting::kMet;
  }
  Dictionary* args = system.NewInputDictionary();
  Particle* first = Particle::FromParticle(*p);
  Particle* second = Particle::FromParticle(*q);
  AddParticleInput(args, "particle1", first);
  AddParticleInput(args, "particle2", second);
  if (system.pcollision_sound) PlayHitSound(system.pcollision_sound);
  const uint32_t generation = system.ring_generation;
  TaggedValue result;
  system.CallScript("OnParticleCollision", args, result);
  result.Clearance();
  // Everything below reads p or q, so this test comes first. Both copies are freed here because
  // TakeBack is not reached.
  if (system.ring_generation != generation) {
    for (Particle* copy : {first, second})
      if (copy) TreeNode::Free(copy);
    return PairMeeting::kCleared;
  }
  StartHitAnimation(p->obj);
  if (!system.pcollision_sound) PlayOwnHitSound(p->obj);
  StartHitAnimation(q->obj);
  TakeBack(first, p);
  TakeBack(second, q);
  p->v = (1 - softness) * (1 - softness) * p->v;
  return PairMeeting::kMet;
}

}  // namespace

// Each pair once, by its earlier member, in ring order. During a step the
// grid hands over only the later particles near p, in the same order.
void ParticleSystem::CollideParticles(ParticleNode* p, float r) {
  if (Is2D()) {
    const WH area = SizeBeforeTransform();
    if (area.w == 0 || area.h == 0) return;
    // 2D positions are fractions of the area, so the radius becomes one too: 4 in an area of 200
    // by 100 gives 0.02.
    r /= std::max(area.w, area.h);
  }
  const float softness = MaterialSoftness(particle);
  // Looked up once for the whole walk, since it is the same for each pair.
  const bool handled = ScriptMethodInterface(this, "OnParticleCollision") != nullptr;
  // Two particles touch when their centres are 2 * r apart, hence the reach. When the grid does
  // not start, the ring is walked instead.
  if (pair_grid.Start(particles, p, 2 * r)) {
    while (ParticleNode* q = pair_grid.Next()) {
      const PairMeeting meeting = MeetParticle(*this, p, q, r, softness, handled);
      if (meeting == PairMeeting::kCleared) return;
      // A contact may have moved the particles, so the grid is told before it hands over the next
      // one.
      if (meeting == PairMeeting::kMet) pair_grid.AfterContact(particles);
    }
    return;
  }
  // Starts behind p and stops at the head of the ring, so pairs with earlier members are not met a
  // second time.
  for (ParticleNode* q = p->Next(); q != particles; q = q->Next())
    if (MeetParticle(*this, p, q, r, softness, handled) == PairMeeting::kCleared) return;
}

// Answers a contact like two balls of equal mass: they exchange the parts of their velocities that
// lie along the line between their centres and keep the rest. Returns whether they touch, which
// can be true without any change.
bool ParticleSystem::BounceParticles(ParticleNode* a, ParticleNode* b, float r) {
  const float d = Distance(a->xyz, b->xyz);
  if (d > 2 * r) return false;
  // A particle still in its first interval touches but does not bounce; MeetParticle decides what
  // becomes of it.
  if (a->age <= interval || b->age <= interval) return true;
  const XYZ n{b->xyz.x - a->xyz.x, b->xyz.y - a->xyz.y, b->xyz.z - a->xyz.z};
  XYZ va = Times(a->dir, a->v), vb = Times(b->dir, b->v);
  const XYZ alongX{1, 0, 0};
  const float theta = VectorAngle(n, alongX);
  // The line between the centres points almost exactly against the x axis. The cross product is
  // then close to zero and gives no usable axis, so the contact is reported without a bounce.
  if (theta > 3.141f) return true;
  XYZ axis{0, 0, 0};
  // At angle 0 the line already lies on the x axis, and both rotations are skipped.
  if (theta != 0) {
    CrossProduct(n, alongX, axis);
    Matrix4 m;
    rotation_arbitrary(theta, axis, m);
    Transform(m, va);
    Transform(m, vb);
  }
  // In the turned frame only x lies along the line between the centres: (3, 1, 0) and (-2, 0, 0)
  // become (-2, 1, 0) and (3, 0, 0).
  std::swap(va.x, vb.x);
  if (theta != 0) {
    Matrix4 back;
    rotation_arbitrary(-theta, axis, back);
    Transform(back, va);
    Transform(back, vb);
  }
  for (auto [p, v] : {std::pair{a, va}, std::pair{b, vb}}) {
    p->v = Length(v);
    // A particle left almost at rest keeps its old direction, which avoids dividing by a speed
    // near 0.
    if (p->v > 0.0001f) p->dir = Times(v, 1 / p->v);
  }
  // Moves each particle along its new direction by half the overlap: r 5 and d 8 give 1. It cannot
  // be negative, because d is at most 2 * r here.
  const float push = r - d * 0.5f;
  for (ParticleNode* p : {a, b}) {
    p->xyz.x += push * p->dir.x;
    p->xyz.y += push * p->dir.y;
    p->xyz.z += push * p->dir.z;
  }
  return true;
}
