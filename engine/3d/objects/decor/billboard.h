// BillBoard (script class "BillBoard"): a group whose children always face
// the viewer. It draws them under a screen-aligned model-view matrix and
// places them for geometry queries by the turn toward its world's eye. A
// billboard keeps only the move to its centre as its own matrix; its scale
// and its turn about z act inside the facing matrix.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/3d/scene/group_3d.h"
#include "engine/core/list.h"

// The set "BillBoardStyle".
enum BillBoardStyleBit : uint32_t { kBillBoardKeepUpVector = 0x1 };

// The kind word of the facing groups: a group with the facing bit.
constexpr uint32_t kTag3DFacingGroup = kTag3DGroupNode | kTag3DBillboard;

class BillBoard : public Group3D {
 public:
  BillBoard(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Scene node
  uint32_t ObjTag3D() override { return kTag3DFacingGroup; }
  using NamedDrawingObject::DrawSelf;
  // Draws the children not marked hidden under the facing matrix.
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  // Its own picture (a poster's plane), then the child hit deepest; the
  // billboard itself answers for a hit unless the picking asks for the
  // leaves inside groups.
  NamedDrawingObject* Pick(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                           XY& texcoord, bool flag) override;
  // The move to the centre (null at the origin); the scale (x and y only)
  // and the turn by `angle` about z through the scaled pivot are rebuilt
  // beside it.
  Matrix4* GetSelfMatrix() override;
  bool GetFacingPlacement(Matrix4& out) override;
  // A billboard does not turn itself: its 3D children turn instead.
  void RotateSimple(double turn, XYZ about, XYZ point, bool keepPivot) override;
  using Object3D::Rotate;
  void Rotate(XYZ from, XYZ to, unsigned long mode, XYZ centre, bool keepPivot) override;

  // Moves every object of the list under the billboard, in list order;
  // false when the list is empty or its first item is null.
  bool ReparentList(List<NamedObject*>& objects);

  bool KeepsUp() const { return billboard_style & kBillBoardKeepUpVector; }

  // Script field.
  uint32_t billboard_style = 0;  // BillBoardStyleBit

 protected:
  // Picks one child and keeps it when it is the first hit or lies deeper
  // than the one kept so far.
  static void PickChild(Object3D* child, XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit,
                        XYZ& normal, XY& texcoord, bool flag, NamedDrawingObject*& found);
  // The billboard for a hit unless the picking asks for the leaves.
  NamedDrawingObject* PickAnswer(NamedDrawingObject* found);
};

BillBoard* AsBillBoard(TreeNode* node);
// The refusals of a node's picking: false for a node marked unpickable, or
// not cursor-sensitive when the pick asks for such nodes; for one that is,
// that request is cleared from `mode`.
bool PassesPickRefusals(const Object3D& node, unsigned long& mode);
// The set "BillBoardStyle" and the class "BillBoard" (on "Group3D").
void RegisterBillBoardStyle();
void RegisterBillBoardClass();
