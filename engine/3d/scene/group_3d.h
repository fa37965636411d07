// Group3D (script class "Group3D"): 3D nodes gathered into one placed unit.
// The group's placement applies to all its children, its box is the union
// of theirs, it draws them itself and may catch picks on them for itself.
// It can turn toward a direction while keeping an up vector, and with the
// face style "DragonMove" its children follow a track like the segments of
// a snake.
//
// Main thread only.
#pragma once

#include <vector>

#include "engine/3d/scene/geometry_3d.h"

// The kind word of a group: geometry, group and drawable geometry.
constexpr uint32_t kTag3DGroupNode = kTag3DGeometry | kTag3DGroup | kTag3DDrawableGeometry;

class Group3D : public Geometry3D {
 public:
  Group3D(unsigned long classId, const char* name, NamedObject* parent);
  // A group of the registered class "Group3D".
  Group3D(const char* name, NamedObject* parent);

  // ---- Object model
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;
  void WhenAttributeChanged(void* member) override;
  // Turns the group's reference direction onto `direction`, the up vector
  // turning with it.
  void SetOrientation(const XYZ& direction) override;
  void SetOrientation(KPSectionInterface* section, const XYZ& direction) override;

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DGroupNode; }
  // The union of the 3D children's boxes; the empty box without children.
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  using Object3D::BoundBox;
  // The union of the children's world boxes, cached while its width is
  // above 0; the empty box without children.
  void BoundBox(XYZWHD& box, int flag) override;
  // Places the 3D children along the track (see SetTrack in group_3d.cpp).
  void SetTrack(XYZ& track) override;
  // The highest height below the point among the children's answers.
  bool GetHeight(XYZ point, float& height) override;
  using NamedDrawingObject::DrawSelf;
  // Draws every 3D child that is not hidden.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  bool HasTransparentMaterial() override;
  // Picks the subtree and remembers the node found; answers the group
  // itself when it catches picks ("GrabMouse", or "Group" unless the
  // application lets picks through groups).
  NamedDrawingObject* Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                           XY& texcoord, bool flag) override;
  // The placement of Object3D preceded by the turn from `orientation` to
  // the current orientation and the turn of the up vector.
  Matrix4* GetSelfMatrix() override;
  void Flip(unsigned short axis, float position) override;
  void ClearTexCoord() override;
  // A new generated group under `owner` holding the children's modified
  // copies; null without a modifier.
  Object3D* CreateModified(Modifier* modifier, Object3D* owner) override;
  // The children's face sets joined into one under `owner` (the encloser
  // when null), placed as the group; null when no child gives one.
  FaceSet* ToFaceSet(bool retarget, NamedObject* owner, Matrix4* matrix) override;

  // Script fields.
  XYZ orientation{0, 0, 1};
  XYZ up_vector{0, 1, 0};
  float spacing = 0;

  XYZ currentOrientation{0, 0, 1};
  XYZ currentUp{0, 1, 0};
  // The node last picked through the group; referenced.
  NamedDrawingObject* pickedChild = nullptr;

 private:
  // Drops the cached world boxes of the group and every 3D node below it,
  // which all depend on the group's placement.
  void DropWorldBoxes();
  // Puts the turns toward the current orientation and up before the
  // (fresh) placement.
  void TurnToOrientation();
  void SetPickedChild(NamedDrawingObject* child);
};

Group3D* AsGroup3D(TreeNode* node);
// The node's 3D children in child order.
std::vector<Object3D*> Children3D(Object3D* node);
