// Clone3D (script class "Clone3D") draws another 3D node, its source, at
// its own place without copying it. CloneGroup (script class "CloneGroup")
// scatters `number` copies of one geometry over a ground surface, along a
// path or around its origin, each with random deviations of position,
// scale, turn and colour drawn from the engine's generator. Neither copies
// its source: the source is drawn under the node's placement.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/scene/group_3d.h"

class Outline;
class Surface;

// Kind words of a clone: the clone bit, with drawable geometry when its
// source has it.
constexpr uint32_t kTag3DCloneOfDrawable = kTag3DClone | kTag3DDrawableGeometry;

// Marks a node busy for the length of a call that reaches its source: a
// source that leads back to the node (itself, an ancestor, a clone of it)
// finds it busy and the call stops there instead of recursing forever.
class SourceVisit {
 public:
  explicit SourceVisit(bool& busy) : busy_(busy), entered_(!busy) { busy_ = true; }
  ~SourceVisit() {
    if (entered_) busy_ = false;
  }
  SourceVisit(const SourceVisit&) = delete;
  SourceVisit& operator=(const SourceVisit&) = delete;
  bool Entered() const { return entered_; }

 private:
  bool& busy_;
  bool entered_;
};

class Clone3D : public Object3D {
 public:
  Clone3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  unsigned long ObjTag() override { return kTagObject3D | kTagClone; }
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  // ---- Scene node
  uint32_t ObjTag3D() override;
  // The source's box, else the empty box.
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  bool IsAttribute(Object3D* object) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  NamedObject* GetMaterial() override;
  NamedObject* GetTexture() override;
  bool IsTransparentMaterial() override;
  bool HasTransparentMaterial() override;
  // The source picks under the clone's placement; a hit reports the clone.
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                               XYZ& normal, XY& texcoord, bool flag) override;
  Object3DInterface* CloneSource() override { return source; }

  Object3D* source = nullptr;  // referenced

 private:
  bool visiting_ = false;
};

// Bits of a clone group's `style` (the set CloneGroupStyle).
enum CloneGroupStyleBit : uint32_t {
  kCloneKeepRatio = 0x2,
  kCloneGroundSpread = 0x4,
  kCloneWaterSpread = 0x8,
};

class CloneGroup : public Group3D {
 public:
  CloneGroup(unsigned long classId, const char* name, NamedObject* parent);

  // The most clones a script may ask for: each one draws the source again.
  static constexpr int32_t kMaxNumber = 100000;

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  // A new source or number drops the clones; the shifts and the style take
  // effect when they are next made.
  void WhenAttributeChanged(void* member) override;

  // ---- Scene node
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  bool IsAttribute(Object3D* object) override;
  using NamedDrawingObject::DrawSelf;
  // The source once per clone, moved, scaled, turned and tinted as the
  // clone's deviations say; the clones are made on the first draw.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  NamedObject* GetMaterial() override;
  NamedObject* GetTexture() override;
  bool IsTransparentMaterial() override;
  bool HasTransparentMaterial() override;
  // The source picks under the group's placement; a hit reports the group
  // (the clones themselves are not picked).
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                               XYZ& normal, XY& texcoord, bool flag) override;

  // ---- The clones
  // Draws the deviations of every clone; nothing for a number of 0 or less.
  void MakeClones();
  void FreeClones();
  bool HasClones() const { return !positions.empty(); }

  // Script fields.
  Geometry3D* source = nullptr;  // referenced
  XYZ pos_shift{0, 0, 0};
  uint32_t clone_style = 0;  // CloneGroupStyleBit
  Surface* ground = nullptr;  // referenced
  Outline* path = nullptr;    // referenced
  int32_t number = 20;
  XYZ scale_shift{0, 0, 0};
  float angle_shift = 0;
  float red_shift = 0;
  float green_shift = 0;
  float blue_shift = 0;
  float alpha_shift = 0;

  // The source's centre when `source` was last set (the origin without one).
  XYZ referenceCentre{0, 0, 0};
  // The clones: a position each, and a scale, a turn and four colour
  // factors (red, green, blue, alpha) each when the matching shift is set.
  std::vector<XYZ> positions;
  std::vector<XYZ> scales;
  std::vector<double> angles;
  std::vector<float> intensities;

 private:
  void MakeScales();
  void MakeAngles();
  void MakeIntensities();
  void MakePositions();
  // Positions picked at random over the ground's draw grid; false when the
  // ground has no draw grid.
  bool SpreadOverGround();
  // Positions at equal steps along the path; false without a path length.
  bool SpreadAlongPath();
  // With GroundSpread (or WaterSpread) in a walk-through world, every
  // position is raised by the height of the world's ground (or water)
  // under it.
  void LiftOntoScenery();

  bool visiting_ = false;
};

// Logs that a script's size for the attribute was above the most the
// class takes.
void LogRefusedSize(NamedObject& object, const char* attribute, double value, double most);

// The node as a clone or clone group, or null.
Clone3D* AsClone3D(TreeNode* node);
CloneGroup* AsCloneGroup(TreeNode* node);

// "Clone3D" (on "Object3D").
void RegisterClone3DClass();
// The set "CloneGroupStyle" and the class "CloneGroup" (on "Group3D").
void RegisterCloneGroupClass();
