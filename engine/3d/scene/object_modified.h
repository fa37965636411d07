// ObjectModified (script class "ObjectModified"): a node that shows another
// 3D object, its source, as a modifier changes it, without touching the
// source. The source builds a modified copy of itself, which the node keeps
// as a generated child and draws, picks and bounds through until the
// source, the modifier or what they depend on changes. The source is
// usually a hidden child of the node; a modified copy may itself be the
// source of another, whose copy then composes both placements.
//
// GroupModified (script class "GroupModified") shows the in-between of two
// shapes made by an "InBetween" modifier at its delta.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/scene/geometry_3d.h"

class Modifier;

// Kind words: geometry, modified copy, drawable geometry; the group form
// adds the two-source bit.
constexpr uint32_t kTag3DTwoSources = 0x80;
constexpr uint32_t kTag3DObjectModified = kTag3DGeometry | kTag3DModifiedCopy | kTag3DDrawableGeometry;
constexpr uint32_t kTag3DGroupModified = kTag3DObjectModified | kTag3DTwoSources;

class ObjectModified : public Geometry3D {
 public:
  ObjectModified(unsigned long classId, const char* name, NamedObject* parent);
  // A node of the registered class "ObjectModified".
  ObjectModified(const char* name, NamedObject* parent);

  // ---- Object model
  // With no source set, the first 3D child becomes the source.
  void Initialize() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  // A 3D child added while there is no source becomes the source.
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  // The modifier steps first (an evolving one drops the copy), then the
  // source.
  void SetFrame(int frame, bool loop) override;

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DObjectModified; }
  // The copy's centre, else the source's, else the origin.
  void GetCenter(XYZ& centre) override;
  void SetCenter(XYZ centre) override;
  // The copy's box under its own placement, else the source's; cached.
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  bool IsAttribute(Object3D* object) override;
  bool GetHeight(XYZ point, float& height) override;
  using NamedDrawingObject::DrawSelf;
  // Draws the copy; the source itself when no copy can be built.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // The own material, else the target material, else the world's.
  NamedObject* GetMaterial() override;
  bool GetRayHitPosition(Matrix4* matrix, XYZ& hit, XYZ& normal, XY& texcoord, float& distance) override;
  // A hit on the copy reports the node.
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                               XYZ& normal, XY& texcoord, bool flag) override;
  void Flip(unsigned short axis, float position) override;
  void ClearTexCoord() override;
  // A copy of the cached copy made with `modifier`, placed by this node's
  // centre and scale (and turn, when the copy is not turned itself).
  Object3D* CreateModified(Modifier* with, Object3D* owner) override;
  // The cached copy's face set placed by this node, the node's other
  // children folded in.
  FaceSet* ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix) override;

  // ---- Collision view
  Object3DInterface* ModifiedCopy() override { return modified; }

  // ---- The node's own operations
  // The cached copy, built on first use; null without source or when the
  // source builds none.
  Object3D* GetModified() override;
  // `object`'s modified copy (its children's below it) made with the
  // node's modifier under `owner`; null without object or when the object
  // makes none. The node takes the copy's face style and drawing style.
  Object3D* GetModified(Object3D* object, Object3D* owner);
  // Deletes the cached copy and empties the cached boxes.
  void ClearModified() override;
  void Reset() { ClearModified(); }
  // The material the copy shows: the own, else down the chain of sources
  // the first geometry's.
  NamedObject* GetTargetMat();

  // Script fields.
  Object3D* source = nullptr;    // referenced
  Modifier* modifier = nullptr;  // referenced
  // The cached copy: a generated child.
  Object3D* modified = nullptr;

 protected:
  bool Realized() const { return flags & kObjInitialized; }
  // Builds and stores the copy when missing (nothing when the source gives
  // none); `marks` clears Hidden and sets the generated mark on it.
  Object3D* BuildModified(bool marks);
  // A source below the node is hidden so that only the copy shows.
  void HideBelow(Object3D* object);
  void TakeSource(Object3D* object);
  void ResetCachedBoxes();
  // Mirrors the 3D children other than the sources and the copy about 0.
  void FlipOtherChildren(unsigned short axis);
};

class GroupModified : public ObjectModified {
 public:
  GroupModified(unsigned long classId, const char* name, NamedObject* parent);
  // A node of the registered class "GroupModified".
  GroupModified(const char* name, NamedObject* parent);

  // The base's initialisation; a `source1` below the node gets Hidden as
  // `source` does.
  void Initialize() override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void SetFrame(int frame, bool loop) override;

  uint32_t ObjTag3D() override { return kTag3DGroupModified; }
  // The in-between's box, else the union of both sources' boxes; cached.
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  bool IsAttribute(Object3D* object) override;
  using NamedDrawingObject::DrawSelf;
  // Draws the in-between; both sources when none can be made.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                               XYZ& normal, XY& texcoord, bool flag) override;
  void Flip(unsigned short axis, float position) override;
  Object3D* GetModified() override;
  using ObjectModified::GetModified;
  using ObjectModified::CreateModified;

  // The cached in-between, else a new generated shape between `source`
  // (t = 0) and `source1` (t = 1) at the "InBetween" modifier's delta,
  // which the caller stores; null without both shapes and such a modifier.
  Object3D* CreateModified();

  Object3D* source1 = nullptr;  // referenced

 private:
  // The in-between built and stored when missing.
  Object3D* BuildInBetween();
};

ObjectModified* AsObjectModified(TreeNode* node);

// The script classes "ObjectModified" (on "Geometry") and "GroupModified".
void RegisterObjectModifiedClasses();
