// Particle systems: a 3D group (script class "ParticleSystem") that owns a
// ring of light-weight particle records and moves them one step per timer
// tick. "ParticleEmitter" emits particles at points, along outlines, over
// surfaces or from the pixels of a picture; "ParticleExplosion" breaks a 3D
// object into quad fragments that fly apart. Placed outside any 3D world a
// system is a 2D system (style Particle2D): positions are then fractions of
// its own width and height and it draws into its 2D parent.
//
// "Particle" is the short-lived script object through which handlers read
// and change one particle: its fields are an image of ParticleFields.
//
// Main thread only: the step runs from timer events, drawing from the
// world's or the window's draw.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/3d/objects/particles/particle_pair_grid.h"
#include "engine/3d/scene/group_3d.h"
#include "engine/os/region.h"
#include "engine/script/types/evolvement.h"

struct ColorMatrix;
class Dictionary;
class DrawDeviceInterface;
class FaceSet;
class ImageWrapper;
class Model3D;
class ObjectModified;
class Outline;
class Outline3D;
class OutlineCurveLine;
class Shape3D;
class Surface;

// ---- Tags
// The class tag bit of every particle system (added to Object3D's).
constexpr unsigned long kTagParticleSystem = 0x1000000;
// The 3D mark of ObjTag, dropped while a system is 2D.
constexpr unsigned long kTag3DMark = 0x800000;
// 3D tag bits by which emitters and explosions are known.
constexpr uint32_t kTag3DParticleEmitter = 0x1000000;
constexpr uint32_t kTag3DParticleExplosion = 0x2000000;
constexpr uint32_t kTag3DParticleSystems = kTag3DParticleEmitter | kTag3DParticleExplosion;
constexpr uint32_t kTag3DParticleGroup = 0x2101;

// ---- ParticleStyle bits (field "style")
enum : uint32_t {
  kParticleInfinite = 1u << 0,
  kParticleNonProportional = 1u << 1,
  kParticleReverseStep = 1u << 2,
  kParticleCollapse = 1u << 3,
  kParticleFlashing = 1u << 4,
  kParticleCollision = 1u << 5,
  kParticleSplit = 1u << 6,
  kParticleExplosiveSplit = 1u << 7,
  kParticleHSBColor = 1u << 8,
  kParticleTrail = 1u << 9,
  kParticleRepaintLocal = 1u << 10,
  kParticleSimpleTranslate = 1u << 11,
  kParticleHeterParticles = 1u << 12,
  kParticleReverseOrientation = 1u << 13,
  kParticleInTurn = 1u << 14,
  kParticleNoUpdate = 1u << 15,
  kParticleRandomAttraction = 1u << 16,
  kParticleKeepDead = 1u << 17,
  kParticleDisableLoop = 1u << 18,
  kParticleRandomFrame = 1u << 19,
  kParticleEvolveCallback = 1u << 20,
  kParticleDrawCallback = 1u << 21,
  kParticleMotionBlur = 1u << 22,
  kParticleCollision2D = 1u << 23,
  kParticlePixelIn = 1u << 24,
  kParticlePixelOut = 1u << 25,
  kParticleDragonMove = 1u << 26,
  kParticleAutoStart = 1u << 27,
  kParticleCopyParticle = 1u << 28,
  kParticleClearOnStop = 1u << 29,
  kParticleAdditive = 1u << 30,
  kParticle2D = 1u << 31,
};

// ---- ExParticleStyle bits (field "ex_style")
enum : uint32_t {
  kExDirectional = 1u << 0,
  kExXStrip = 1u << 1,
  kExYStrip = 1u << 2,
  kExCollapse = 1u << 3,
  kExZStrip = 1u << 4,
  kExRandom = 1u << 8,
};

// ---- ParticleStatus bits (particle field "status")
enum : int32_t { kParticleInTrack = 1 << 0, kParticleBeforeTrack = 1 << 1 };

// ---- Particle `flags`
enum : uint8_t { kParticleAsleep = 1u << 1, kParticleBornOnShield = 1u << 2 };

// ---- `run_state` bits
enum : uint32_t {
  kRunRunning = 1u << 0,
  kRunAsleep = 1u << 1,
  kRunSpeedReset = 1u << 2,
  kRunDeadImageChanged = 1u << 3,
  kRunWoken = 1u << 4,
};

// Timer codes of a system.
constexpr uint32_t kParticleStepTimer = 8;
constexpr uint32_t kParticleStartTimer = 11;
constexpr uint32_t kHeldStartRetry = 500;
// Every timer event of an object.
constexpr uint32_t kEveryParticleTimer = 0xFFFFFFFFu;

// An unset attraction point has this x.
constexpr float kNoAttraction = 100000.0f;
// `track_gap` of a new particle.
constexpr float kFarFromTrack = 10000.0f;
// A full turn, the range `spin_angle` is kept in.
constexpr float kParticleFullTurn = 6.2831852f;
// The engine's random fraction: rand() / 32670, from 0 to slightly above 1.
float ParticleRandomFraction();

// Largest counts a script may ask for: particles of a system, particles of
// one emission and trail records of one particle. Larger values are
// limited to these before anything is allocated.
constexpr int kMaxParticleCount = 1000000;
constexpr int kMaxParticlesPerEmission = 100000;
constexpr int kMaxTrailLength = 1000;
// Largest side of the grid of attraction points taken from a surface.
constexpr int kMaxAttractionGridSide = 300;
// Largest side of the crack grid of an exploding picture.
constexpr int kMaxCrackSide = 256;

// One trail record: five 32-bit words.
struct TrailRecord {
  float x = 0;
  float y = 0;
  float z = 0;
  RGBA color{0, 0, 0, 0};
  float width = 0;
};

// The fields a "Particle" script object shows, in their binding order and
// widths; both the record and the script object hold them as one block, so
// handing a particle to a script is one copy each way.
struct ParticleFields {
  XYZ xyz{0, 0, 0};
  XYZ dir{0, 0, 0};
  int32_t age = 0;
  int32_t life = 0;
  XYZ start{0, 0, 0};
  float v = 0;
  float track_dist = 0;
  int32_t level = 0;
  XYZ attraction_dir{0, 0, 0};
  XYZ attraction_pos{kNoAttraction, 0, 0};
  float attraction = 0;
  RGBA color{0, 0, 0, 0};
  int32_t status = 0;
  // The particle's own object (a copy of the template or a sub-system), a
  // tree node inside the system that the particle deletes; null when the
  // particle is drawn from a shared template.
  NamedObject* obj = nullptr;
};

// One particle of a system; the particles of a system form a ring.
// What one step reads once (particle_step.cpp).
struct ParticleStepFrame;

class ParticleNode : public RingNode, public ParticleFields {
 public:
  // Deletes `obj` (taken out of the tree first) and drops the trail.
  void Clearance() override;
  bool HasAttraction() const { return attraction_pos.x != kNoAttraction; }
  bool Asleep() const { return (flags & kParticleAsleep) != 0; }
  ParticleNode* Next() { return static_cast<ParticleNode*>(next); }

  XYZ axis{0, 1, 0};
  XYZ scale{1, 1, 1};
  XYZ base_scale{1, 1, 1};
  // `trail_points` records, the newest first; made at birth.
  std::vector<TrailRecord> trail;
  float trail_start_size = 1;
  float trail_end_size = 1;
  int32_t trail_points = 0;
  int32_t split_age = 0;
  int32_t split_count = 0;
  uint8_t flags = 0;
  float size = 0;
  float angle = 0;
  float base_angle = 0;
  float turbulence_phase = 0;
  RGBA base_color{0, 0, 0, 0};
  int32_t frame = 0;
  int32_t proto_index = 0;
  float track_gap = kFarFromTrack;
  XYZ spin_axis{0, 1, 0};
  float spin_angle = 0;
  float spin_rate = 0;
};

// Fragment kinds: which corner data a fragment carries.
enum : uint16_t { kFragmentColors = 11, kFragmentTexCoords = 12, kFragmentColorsAndTexCoords = 13 };

// A particle carrying one quad of an exploded object.
class ParticleFragment : public ParticleNode {
 public:
  XYZ corners[4]{};
  XYZ center{0, 0, 0};
  XY tex_coords[4]{};
  RGBA corner_colors[4]{};
  uint16_t fragment_kind = 0;
};

// The picture of a 2D template: rows and columns of RGBA pixels, bottom
// row first; `owned` holds them when the picture had to be drawn.
struct ParticlePixels {
  std::vector<uint8_t> owned;
  const uint8_t* data = nullptr;
  int rows = 0;
  int columns = 0;
  const uint8_t* At(int row, int column) const { return data + (size_t(row) * size_t(columns) + size_t(column)) * 4; }
};

// Start points and directions of one emission.
struct EmissionLists {
  std::vector<XYZ> points;
  std::vector<XYZ> directions;
};

// The script object "Particle": a copy of one particle's fields handed to a
// script handler.
class Particle : public NamedObject {
 public:
  Particle(unsigned long classId, const char* name, NamedObject* parent);
  // A new "Particle" object (parentless) holding a copy of p's fields; null
  // when the class is not registered.
  static Particle* FromParticle(const ParticleNode& p);
  void CopyInto(ParticleNode& p) const { static_cast<ParticleFields&>(p) = fields; }

  ParticleFields fields;
};

class ParticleSystem : public Group3D {
 public:
  ParticleSystem(unsigned long classId, const char* name, NamedObject* parent);
  // A system of the registered class "ParticleSystem".
  ParticleSystem(const char* name, NamedObject* parent);

  // ---- Object model
  unsigned long ObjTag() override;
  void Initialize() override;
  void Clearance() override;
  void BeforeChildClearance() override;
  void WhenTimerEvent(unsigned int code, void* data) override;
  using NamedObject::ExecuteAnimation;
  int ExecuteAnimation(unsigned short code) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;
  bool IsDefaultAttrValue(void* field, void* value, unsigned char& isDefault) override;
  bool IsAttribute(Object3D* object) override;
  bool IsTransparentMaterial() override;
  bool HasTransparentMaterial() override { return IsTransparentMaterial(); }
  // A system is never hit by the pointer.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // The animation framework drives a system as it drives animations.
  NamedObject* IsAnimateObj(List<NamedObject*>& out) override;
  // Colours go to the templates and come from the particle template.
  void SetFillColor(const RGBA& colour, bool changeAlpha) override;
  void SetRGBAIntensity(float* rgba) override;
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void ClearDeviceHandle() override;
  NamedObject* SplitTemplate();
  // 2D: the client size of the nearest drawing ancestor that places its
  // children, else the display's size; never 0 before the transform.
  WH MySize() override;
  WH SizeBeforeTransform() override;
  using NamedDrawingObject::GetThisClipRegion;
  // 2D: the region the particles cover (the region the step left for a
  // NoUpdate notification, once); none for a 3D template.
  bool GetThisClipRegion(bool margin, os::Region& out) override;
  bool GetChildrenClipRegion(const XY* /*pos*/, os::Region& /*out*/) override { return false; }
  // The templates take their geometry once the children are placed.
  bool ConfigureChildren(void* unused) override;

  using NamedDrawingObject::DrawSelf;
  // ---- Scene node: a plain system draws nothing itself.
  void DrawSelf(Model3D* /*world*/, DrawStyle /*style*/, ModifierStack3D* /*stack*/) override {}

  // ---- The system's operations (virtual, in slot order)
  virtual void StopParticles();
  virtual void SplitParticle(ParticleNode* /*p*/, bool& /*dies*/) {}
  virtual void StartParticles(int rearm);
  virtual bool StepParticles(bool rearm, bool onlyNew);

  // ---- Script methods
  // Starts at once, or, while a preload still holds the object's timer
  // events back, asks again every kHeldStartRetry milliseconds.
  void Start();
  bool HeldByPreload();
  void Stop();
  void Clear() { ClearParticles(); }
  void Sleep();
  void Recover(bool update);
  void WakeParticles(float percentage, int minNumber, bool random);
  void SetSpeed(float newSpeed, float newShift);
  void SplitAllParticles();
  // "attraction_pos" becomes n points along the outline, or the n x m grid
  // points of the surface.
  void SetAttractionOutline(NamedObject* outline, int n);
  void SetAttractionSurface(NamedObject* surface, int n, int m);

  // ---- Particle life (launch, attraction, evolution, trails)
  void LaunchParticle(ParticleNode* p);
  int AimAttraction(ParticleNode* p);
  void EvolveParticleScale(ParticleNode* p);
  void EvolveParticleAngle(ParticleNode* p);
  void EvolveParticleColor(ParticleNode* p);
  void ApplyTurbulence(ParticleNode* p);
  RGBA ShiftColor(RGBA colour, float red, float green, float blue, float alpha, bool hsb);
  void InitTrail(ParticleNode* p);
  void FadeTrail(ParticleNode* p, RGBA colour);
  void AdvanceTrail(ParticleNode* p);
  // Frees both rings, clears the running bit, no particle is counted.
  void ClearParticles();
  // The cached attraction points from the line, the face or the stream.
  void BuildAttractionPoints();
  // The trail colour of the template's trail, else fallback.
  RGBA TrailHeadColour(RGBA fallback) const;

  // ---- Collisions
  bool CollideParticle(ParticleNode* p, float r);
  // Whether CollideParticle has anything to do: a shield, a group, or a
  // penetration chance that takes a random draw. Without, it answers
  // false at once.
  bool MayMeetSomething() const {
    return (penetration_rate != 0 && penetration_rate != 1) || collision || collector || shield || shield_outline;
  }
  void CollideParticles(ParticleNode* p, float r);
  bool BounceParticles(ParticleNode* a, ParticleNode* b, float r);
  bool Contact3D(CollisionStruct& record, ParticleNode* p, Object3D* target, bool screen);
  bool Contact2D(CollisionStruct& record, ParticleNode* p, NamedObject* target);
  bool ContactInGroup(const char* groupName, CollisionStruct& record, ParticleNode* p, bool collector,
                      NamedObject*& hit, bool& hit3D);
  // Whether the texel of a collector's texture at the contact is opaque.
  static bool TexelSolid(NamedObject* object, const CollisionStruct& record);
  // Paints the collected particle's picture into the collector's texture
  // at the contact; nothing without a texture of RGBA pixels or a picture.
  void PaintIntoTexture(NamedObject* object, ParticleNode* p, const CollisionStruct& record);
  // The object, "proto_list" entry or template a collected particle shows.
  NamedObject* CollectedSource(const ParticleNode* p);
  void TakeBounce(CollisionStruct& record, ParticleNode* p, bool flat, bool onOutline, NamedObject* hit);
  void BackOutOfWorld(NamedObject* hit, XYZ& position, XYZ& direction);
  // Both answer false when the handler cleared the particles.
  bool HitShield(ParticleNode* p, float softness);
  bool HitObject(ParticleNode* p, NamedObject* hit, float softness);
  void NotifyReceiver(NamedObject* hit, const CollisionStruct& record);

  // Releases a template that is the system itself or one of its ancestors.
  void DropEnclosingTemplate(NamedObject*& held);

  // ---- Splitting
  bool BelowSplitLevel(const ParticleNode* p) const;
  // "OnSplit" with a copy of the particle.
  void RaiseSplit(const ParticleNode* p);
  // The particle's next split age, one split interval on.
  void ShiftSplitAge(ParticleNode* p);
  // The launch speed of a child or a sub-fragment.
  float SplitSpeed();
  // The attraction of a child or a sub-fragment.
  void AimChild(ParticleNode* child);

  // ---- Birth, fragments and the step
  void InitParticle(ParticleNode* p, RGBA colour);
  void InitFragment(ParticleFragment* quad);
  void FragmentObject(NamedObject* object, const Matrix4* matrix);
  void AddMeshFragments(FaceSet* geometry, const Matrix4* matrix);
  void AddQuadFragment(int row, int column, const XYZMatrix& grid, const XYMatrix* texCoords,
                       const ColorMatrix* colours, uint16_t kind);
  // The launch direction of a fragment cut at (row, column); row -1 for a
  // mesh face, the face number as column.
  XYZ FragmentDirection(ParticleFragment* quad, int row, int column);
  void EvolveParticles(bool onlyNew);
  float TemplateRadius(int index, NamedObject* object);

  // The colour a particle is drawn in: its own, or random with Flashing.
  RGBA DrawnColour(const ParticleNode* p);
  // The ring a draw shows: the removed particles while they are painted
  // into "dead_keeper", else the live ones.
  ParticleNode* DrawnRing() const { return painting_dead_ ? dead_particles : particles; }
  bool PaintingDead() const { return painting_dead_; }
  // Draws the removed particles into "dead_keeper" (the system, or its
  // world, drawn with the dead ring) and marks the dead image changed.
  void PaintDeadParticles();
  // 2D: the device rectangle a particle covers.
  void AddParticleRegion(const ParticleNode* p, NamedDrawingObject* shown, XY origin, WH area, os::Region& out);

  // ---- State
  bool Is2D() const { return (style & kParticle2D) != 0; }
  bool Running() const { return (run_state & kRunRunning) != 0; }
  // Whether one more particle may be made: `particle_count` does not exceed
  // a non-zero "max_num".
  bool WithinLimit() const { return max_num == 0 || particle_count <= max_num; }
  // Appends p at the end of the ring (it becomes the ring when empty).
  void AppendParticle(ParticleNode* p);
  // The template, "split_particle" or "proto_list" entry p is drawn from.
  // Defined inline below: the step asks once per particle.
  NamedObject* TemplateOf(const ParticleNode* p);
  // The 2D template a particle is drawn from; null for none or a 3D one.
  NamedDrawingObject* Template2DOf(const ParticleNode* p);
  // The frames of an object (1 when it has none).
  static int FrameCount(NamedObject* object);
  // Shows frame `frame` of the object a particle is drawn from and moves
  // "frame_animation" to the same frame.
  void ShowParticleFrame(NamedObject* shown, int frame);

  // Script fields: timing and life. "style" and "size" stand in for the
  // group's face style and the drawing size, which a system does not use.
  uint32_t style = 0;
  int32_t interval = 50;
  int32_t start_time = 0;
  int32_t min_life = 5000;
  int32_t max_life = 10000;
  int32_t max_num = 0;
  void* key_steps = nullptr;  // "Integers" block
  int32_t frame_cycle = 1;
  NamedObject* dead_keeper = nullptr;      // referenced (an ImageWrapper)
  NamedObject* frame_animation = nullptr;  // referenced
  // Motion and attraction.
  XYZ direction{0, 1, 0};
  XYZ direction_shift{0.1f, 0.1f, 0.1f};
  float speed = 1.0f;
  float speed_shift = 0;
  float attraction = 1.0f;
  XYZ attraction_dir{0, -1, 0};
  void* attraction_pos = nullptr;  // "XYZScaleStream" block
  Outline* attraction_line = nullptr;   // referenced
  Surface* attraction_face = nullptr;   // referenced
  int32_t attraction_num = 0;
  XYZ attraction_shift{0, 0, 0};
  float atmosphere_radius = 0.5f;
  float blackhole_radius = 0.03f;
  float resistance = 0.02f;
  FloatEvolvement turbulence_evolve;
  int32_t turbulence_step = 20;
  float turbulence_shift = 0;
  // Collisions.
  char* collision = nullptr;  // group name, a script string
  char* collector = nullptr;
  float penetration_rate = 0;
  NamedObject* shield = nullptr;         // referenced
  Outline* shield_outline = nullptr;     // referenced
  float shield_stiffness = 1.0f;
  NamedObject* scollision_sound = nullptr;  // referenced
  NamedObject* pcollision_sound = nullptr;  // referenced
  // Size, shape and rotation.
  float size = 3.0f;
  float size_shift = 0;
  FloatEvolvement size_evolve;
  XYZ par_scale{1, 1, 1};
  FloatEvolvement xflatness_evolve;
  FloatEvolvement yflatness_evolve;
  FloatEvolvement zflatness_evolve;
  float xflatness_shift = 0;
  float yflatness_shift = 0;
  float zflatness_shift = 0;
  AngleEvolvement angle_evolve;
  float angle_shift = 0;
  // "axis", the particles' rotation axis, is Object3D's `axis`.
  XYZ axis_shift{0, 0, 0};
  // Colour.
  FloatEvolvement red_evolve;
  FloatEvolvement green_evolve;
  FloatEvolvement blue_evolve;
  FloatEvolvement alpha_evolve;
  float red_shift = 0;
  float green_shift = 0;
  float blue_shift = 0;
  float alpha_shift = 0;
  IntegerEvolvement flash_evolve;
  float flash_shift = 0;
  // Splitting.
  int32_t split_age = 2000;
  float split_age_shift = 0;
  int32_t split_min_num = 1;
  int32_t split_max_num = 20;
  int32_t split_times = 1;
  int32_t split_interval = 2000;
  float split_interval_shift = 0;
  float split_speed = 0;
  float split_speed_shift = 0;
  float split_dir_shift = 20.0f;
  int32_t split_level = 0;
  float gene_age = 0.7f;
  float gene_speed = 0.7f;
  float gene_size = 0.7f;
  float gene_split_num = 0.7f;
  float gene_trail = 0.7f;
  float gene_sound = 0.7f;
  // Trails.
  NamedObject* trail = nullptr;      // referenced
  NamedObject* trail_mat = nullptr;  // referenced
  uint32_t trail_color = 0;
  int32_t trail_length = 0;
  float trail_start_size = 1.0f;
  float trail_end_size = 1.0f;
  float trail_start_alpha = 1.0f;
  float trail_end_alpha = 0;
  // The template ("particle" of an emitter, "obj" of an explosion).
  NamedObject* particle = nullptr;  // referenced

  // Members that are no script fields.
  std::vector<NamedObject*> proto_list;    // the template's Drawable children
  int32_t proto_count = 0;
  int32_t in_turn_index = 0;
  ParticleNode* particles = nullptr;       // the live ring, owned
  ParticleNode* dead_particles = nullptr;  // removed this step, owned
  std::vector<float> radius_cache;
  int32_t elapsed = 0;
  int32_t emit_age = 0;
  int32_t particle_count = 0;
  // Counts the clearings of the rings: a particle held across a script
  // handler is gone when it changed.
  uint32_t ring_generation = 0;
  // The partners of the pair walk (style ParticleCollision) during a step.
  ParticlePairGrid pair_grid;
  int32_t step_count = 0;
  int32_t key_index = 0;
  // Attraction points in use: the "attraction_pos" stream itself or a
  // stream made from the line or face (attraction_points_owned).
  void* attraction_points = nullptr;
  bool attraction_points_owned = false;
  int32_t attraction_index = 0;
  uint32_t run_state = 0;
  int32_t frame_counter = 0;
  int32_t sleep_count = 0;
  // One 3D substitute or copy per proto_list entry (tree nodes inside the
  // system), null until first drawn.
  std::vector<NamedObject*> proto_copies;
  // The region a NoUpdate step hands to its connections meanwhile.
  std::optional<os::Region> repaint_region;

 protected:
  // The steps of Initialize every kind shares.
  void InitializeSystem();
  // The common start: counters back to 0, then one step.
  void StartCommon(int rearm);
  // The common bookkeeping at the end of a step (elapsed, emission age,
  // step count, key steps).
  void StepBookkeeping();
  void RebuildProtoList();
  // The drawing ancestor a 2D system takes its size from; null for none.
  NamedDrawingObject* PlacingAncestor();
  bool HasAttractionSource() const;
  // The attraction of a new particle: aimed at a point (a pixel target or
  // the system's attraction points), else the system's pull.
  void AimNewParticle(ParticleNode* p, bool pixelTarget);
  // Size, scale, frame and own object of a particle drawn from a template.
  void InitTemplateParticle(ParticleNode* p);
  // A hidden, built-in copy of a 3D template inside the system.
  NamedObject* OwnCopyOf(Object3D* source, bool detach);
  void FragmentShape(Shape3D* shape, const Matrix4* matrix);
  // One particle's part of the step; false when a handler cleared the ring.
  bool StepParticle(ParticleNode* p, const ParticleStepFrame& frame);
  // Along the track, or straight on with the pull.
  void MoveParticle(ParticleNode* p, const ParticleStepFrame& frame);
  // Angle, scale and frame (with a template) or the size evolution.
  void EvolveShape(ParticleNode* p, NamedObject* shown, const ParticleStepFrame& frame);
  void AdvanceSpin(ParticleNode* p);
  void RemoveDeadParticles();
  // No particle moved in a step: the system falls asleep once.
  void AllAsleep();

  // The particles one step removes, and the particle that becomes the
  // first of the ring (kept between steps so a step does not allocate).
  std::vector<ParticleNode*> removals_;
  ParticleNode* remembered_ = nullptr;
  bool painting_dead_ = false;
  // Deletes the copies and substitutes of the template entries; the slots
  // stay, one per entry of `proto_list`.
  void FreeProtoCopies();
  void ForgetAttractionPoints();
  void ReplaceAttractionPos(const std::vector<XYZ>& points);
  void ReleaseReference(NamedObject*& held);
  // Asks for a redraw of the world (3D) or of the system (2D).
  void RequestRedraw();
  // The step timer (code 8) after "interval" milliseconds.
  void ArmStep();
  // Frees a ring of particles.
  static void FreeRing(ParticleNode*& ring);
  // Takes p out of the live ring (the ring's first moves on when p is it).
  void Unlink(ParticleNode* p);
  // Raises a script event without arguments.
  void Raise(const char* handler);
};

class ParticleEmitter : public ParticleSystem {
 public:
  ParticleEmitter(unsigned long classId, const char* name, NamedObject* parent);
  ParticleEmitter(const char* name, NamedObject* parent);

  void Initialize() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void WhenAttributeChanged(void* member) override;
  bool IsAttribute(Object3D* object) override;
  void SetFillColor(const RGBA& colour, bool changeAlpha) override;
  void SetRGBAIntensity(float* rgba) override;
  // The table of colours new particles take, from "colors".
  void RenewColorTable();
  void Clearance() override;
  void BeforeChildClearance() override;
  uint32_t ObjTag3D() override { return kTag3DParticleEmitter | kTag3DParticleGroup; }
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  void DrawSelf(XY& origin, WH& size) override;
  void SplitParticle(ParticleNode* p, bool& dies) override;
  void StartParticles(int rearm) override;
  bool StepParticles(bool rearm, bool onlyNew) override;

  // One child of p.
  void SplitChild(ParticleNode* parent);
  void DressSubEmitter(ParticleNode* child, ParticleEmitter* source);
  // One emission.
  void EmitParticles();
  // A sized point at p, moved by the modifiers on the stack.
  void DrawPointParticle(ParticleNode* p, ModifierStack3D* stack);
  // The template (or the particle's own object) placed at the particle.
  void DrawTemplateParticle(ParticleNode* p, Object3D* shown, Model3D* world, DrawStyle style, ModifierStack3D* stack);
  // With modifiers on the stack, the turn pushed there with p's place: its
  // angle about the system's axis and the system's own scale (no spin).
  void StackTurn(const ParticleNode* p, Matrix4& turn);
  // MotionBlur: shown drawn again at each older trail record, oldest
  // first, shrunk with the record's width and as transparent as its alpha
  // leaves it; a billboard facing the viewer.
  void DrawTrailCopies(ParticleNode* p, Object3D& shown, bool billboard, Model3D* world, DrawStyle style,
                       ModifierStack3D* stack);
  // Draws shown, its hidden mark cleared meanwhile, with `borrowed` in
  // place of its material, the borrowed material showing the texture of
  // shown's own; both are put back afterwards. Without a borrowed material
  // (or for an object that holds none) shown keeps its own. The colour
  // intensity, when given, is set while the borrowed material is in place.
  void DrawWithMaterial(Object3D& shown, NamedObject* borrowed, float* intensity, Model3D* world, DrawStyle style,
                        ModifierStack3D* stack);
  // A particle of `pattern` pixels (1 to 4) at (x, y), else a circle.
  void DrawPixelPattern(DrawDeviceInterface* device, float x, float y, float s, int pattern, float size, RGBA colour);
  void DrawTrailLines2D(DrawDeviceInterface* device, XY origin, WH area, const ParticleNode* p);
  // The 3D object p is drawn as: its own object or 3D template, else the
  // 3D substitute of its 2D template, made once and kept; null for a point.
  Object3D* ShownObject(ParticleNode* p);
  // Where the substitute of p's template is kept: `split_copy` for split
  // particles, the template entry's slot of `proto_copies`, else
  // `proto_copy`.
  NamedObject*& SubstituteSlot(const ParticleNode* p);
  // A particle without an object of its own, with DragonMove and a trail,
  // is drawn as one shared copy of "trail" (else of the template) laid
  // along its trail; false when p is not such a particle.
  bool DrawBentParticle(ParticleNode* p, Model3D* world, DrawStyle style, ModifierStack3D* stack);
  // The template (or its list entry) placed on a 2D particle and drawn;
  // false when a draw handler cleared the particles.
  bool DrawTemplate2D(DrawDeviceInterface* device, ParticleNode* p, NamedDrawingObject* shown, XY origin, WH area);
  // "OnParticleDraw" with the template and a copy of the particle, written
  // back afterwards; false when the handler cleared the particles.
  bool RaiseParticleDraw(ParticleNode* p, NamedDrawingObject* shown);
  // Whether the template is drawn whole instead of its particles (PixelOut
  // not yet running, PixelIn asleep after its first sleep).
  bool ShowsWholeTemplate();
  // The emitter is hit within 2.5 pick tolerances of "emit_pos".
  NamedDrawingObject* Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                           XY& texcoord, bool flag) override;
  // 2D RepaintLocal: the region the particles cover before a step.
  std::optional<os::Region> RegionBeforeStep();
  // Asks for the redraw that follows a step: only `before` and what the
  // particles cover now when given.
  void RequestStepRedraw(std::optional<os::Region> before);
  // One particle per opaque pixel of the template (PixelOut).
  void EmitPixelsOut(const ParticlePixels& pixels, XY origin, XY step);
  // Start points and directions from "emit_outline" or "emit_surface".
  EmissionLists EmissionPoints(int count, const WH& area);
  // The colour of the i-th of count new particles; fromTemplate tells that
  // the base colour becomes `afterward` once the particle is made.
  RGBA EmissionColour(int i, int count, RGBA& afterward, bool& fromTemplate);
  // Particles from the point lists, or flying to the pixels (PixelIn).
  void EmitFromLists(const ParticlePixels* pixels, XY origin, XY step, int generation, int count);
  // Script "Emit".
  void Emit();

  // Script fields.
  NamedObject* split_particle = nullptr;  // referenced
  XYZ emit_pos{0, 0, 0};
  Outline* emit_outline = nullptr;  // referenced
  Surface* emit_surface = nullptr;  // referenced
  XYZ emit_pos_shift{0, 0, 0};
  int32_t emit_interval = 500;
  float emit_shift = 0;
  int32_t emit_number = 100;
  Outline* track = nullptr;  // referenced
  int32_t max_gen = 20;
  int32_t min_gen = 10;
  void* colors = nullptr;  // "ColorStream" block
  NamedObject* emit_sound = nullptr;   // referenced
  NamedObject* split_sound = nullptr;  // referenced

  // Members that are no script fields.
  int32_t next_emit_interval = 0;
  int32_t emissions_left = 0;
  std::vector<RGBA> color_table;
  NamedObject* proto_copy = nullptr;  // tree nodes inside the emitter
  NamedObject* split_copy = nullptr;
};

class ParticleExplosion : public ParticleSystem, public ExplosionEffect {
 public:
  ParticleExplosion(unsigned long classId, const char* name, NamedObject* parent);
  ParticleExplosion(const char* name, NamedObject* parent);

  void Initialize() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool IsDefaultAttrValue(void* field, void* value, unsigned char& isDefault) override;
  bool IsAttribute(Object3D* object) override;
  bool IsTransparentMaterial() override;
  void BeforeChildClearance() override;
  using NamedObject::ExecuteAnimation;
  int ExecuteAnimation(unsigned short code) override;
  uint32_t ObjTag3D() override { return kTag3DParticleExplosion | kTag3DParticleGroup; }
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  void StopParticles() override;
  void SplitParticle(ParticleNode* p, bool& dies) override;
  void StartParticles(int rearm) override;
  bool StepParticles(bool rearm, bool onlyNew) override;
  virtual void DrawFragmentTrail(Model3D* world, ParticleFragment* fragment, DrawStyle style, ModifierStack3D* stack);

  // The fragment for cell (i, j) of an n x m cut of parent.
  void SubFragment(int i, int j, int n, int m, ParticleFragment* parent);
  // The side x side points, row by row, of the cracks of an exploding
  // picture, spaced by "size" in the unit square centred on the origin.
  std::vector<XYZ> CrackGrid(int& side);
  // Moves a fragment's corners to its place, turn and scale.
  void PlaceFragment(ParticleFragment* quad);
  void DrawFragment(ParticleFragment* quad, ModifierStack3D* stack);
  // Breaks "obj" into fragments.
  void ExplodeTarget();
  // The flash: "explode_image" as a billboard facing the viewer at the
  // explosion's origin, one frame more each drawing until "image_frame".
  void DrawExplodeImage(Model3D* world, DrawStyle style, ModifierStack3D* stack);
  // `fragment_copy` when missing: a hidden shape over the crack grid that
  // shows a 2D "obj" before it explodes.
  void BuildFragmentShape();
  // What shows "obj" before it explodes: a 3D "obj" itself, else
  // `fragment_copy`; null without "obj".
  Object3D* UnbrokenShape();
  // A copy made by Geometry3D::Explode: breaks `source`, then deletes
  // itself when done.
  void StartExplosion(Geometry3D* source) override;
  // Script "Explode".
  void Explode();

  // Script fields ("obj" is the base's `particle`).
  uint32_t ex_style = 0;
  int32_t explode_age = 500;
  NamedObject* explode_sound = nullptr;  // referenced
  NamedObject* explode_image = nullptr;  // referenced
  FloatEvolvement image_size;
  int32_t image_frame = 6;

  // Members that are no script fields.
  NamedObject* fragment_copy = nullptr;  // a tree node inside the explosion
  int32_t image_step = 0;
  // Whether this drawing's first pass showed the flash.
  bool flash_shown = false;
  bool delete_when_done = false;
};

inline NamedObject* ParticleSystem::TemplateOf(const ParticleNode* p) {
  if (p->level >= 1)
    if (auto* emitter = dynamic_cast<ParticleEmitter*>(this); emitter && emitter->split_particle)
      return emitter->split_particle;
  if (!proto_list.empty()) {
    const size_t i = p->proto_index >= 0 && p->proto_index < proto_count ? size_t(p->proto_index) : 0;
    return proto_copies[i] ? proto_copies[i] : proto_list[i];
  }
  return particle;
}

ParticleSystem* AsParticleSystem(NamedObject* object);
// A built-in group inside the system that shows a 2D template as a
// textured plane facing along its orientation, 20 units per pixel times
// scale; its material is white, as transparent as the image.
Object3D* BillboardFor(ParticleSystem* system, NamedDrawingObject* image, XY scale);
// A built-in line inside the system that draws a particle's trail with a
// 2D template as its texture: "par_scale".x x 20 units per pixel of the
// template wide, narrowing from "trail_start_size" to "trail_end_size" and
// fading from "trail_start_alpha" to "trail_end_alpha" of "trail_color".
Outline3D* TrailLineFor(ParticleSystem* system, NamedDrawingObject* image);
// A built-in modified copy of source inside owner, bent along a 3D line of
// its own (empty until TrailCurve fills it).
ObjectModified* BentCopyFor(NamedObject* owner, Object3D* source);
// The line through p's trail positions, newest first: `curve` when it is a
// 3D line, else a new built-in one inside owner (a curve inside owner of
// another kind is deleted). Null without trail.
OutlineCurveLine* TrailCurve(NamedObject* curve, NamedObject* owner, const ParticleNode* p);
// Draws a 2D template once per trail record, oldest first, centred on the
// record inside the rectangle (x0, y0, width, height), shrinking with the
// record's width and tinted with its colour.
void DrawTrail2D(ParticleSystem* system, float x0, float y0, float width, float height, const ParticleNode* p,
                 NamedDrawingObject* image);
// Takes a copy or substitute of a template out of its system and frees it
// once the current deletions are told; `copy` becomes null.
void DeleteSubstitute(NamedObject*& copy);
// The colour intensity (each channel a fraction of 255) of a colour.
void ColourIntensity(RGBA colour, float (&intensity)[4]);
// Multiplies the current GL matrix by a turn of `angle` radians about
// `axis`; nothing for 0.
void RotateGL(float angle, XYZ axis);
// The radius a template object is taken to have: 0 for none; a 3D object's
// range; else (width + height) x 5/14 of its size before transform.
float EstimateObjectRadius(NamedObject* object);

// Adds the object to a handler's "$input" under the name (nothing for none).
void AddObjectInput(Dictionary* args, const char* name, NamedObject* object);

// The normal of a fragment quad (not normalised); a corner repeating
// corner 0 is replaced by corner 2.
XYZ FragmentNormal(const XYZ (&corners)[4]);


// Registers the sets "ParticleStatus", "ParticleStyle", "ExParticleStyle"
// and the classes "Particle", "ParticleSystem", "ParticleEmitter" and
// "ParticleExplosion" (the class unit "InitializeParticleClasses").
void InitializeParticleClasses();
