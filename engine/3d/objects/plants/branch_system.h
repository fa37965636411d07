// BranchSystem (script class "BranchSystem"): a procedural plant. Its
// branches and leaves are not stored in the application but grown from the
// plant's kinds (BranchSpec and LeafSpec control nodes) the first
// time the plant is drawn or measured, with the engine's random generator;
// the grown tree is kept, so every later draw shows the same plant until a
// field that shapes it changes or "Regenerate" is called. "age" and
// "top_age" draw the kept plant younger without growing it again.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/3d/objects/plants/branch_node.h"
#include "engine/3d/scene/group_3d.h"

struct SurfaceRenderStruct;
class Material;

class BranchSystem : public Group3D {
 public:
  BranchSystem(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  unsigned long ObjTag2() override { return kTagBranchSystem; }
  int ActionNotify(NamedObject* sender, unsigned short code, void* data) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void ClearDeviceHandle() override;
  void ClearDrawList() override;
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  // Configures as every drawable does, then counts as configured.
  bool ConfigureChildren(void* unused) override;

  // ---- Scene node (branch_system_draw.cpp)
  void BoundBoxBeforeTransform(XYZWHD& box, int flag) override;
  using Object3D::BoundBox;
  void BoundBox(XYZWHD& box, int flag) override;
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle style, ModifierStack3D* stack) override;
  bool IsTransparentMaterial() override;
  // The world sorts the plant among its transparent nodes by its kinds.
  bool HasTransparentMaterial() override { return IsTransparentMaterial(); }
  NamedDrawingObject* PickSelf(XY point, Matrix4* matrix, unsigned long mode, float& value, XYZ& hit, XYZ& normal,
                               XY& texcoord, bool flag) override;

  // Grows the tree when there is none or the regrow bit is set.
  void ProcessBranches();
  // With flags -1 frees the whole tree. Otherwise frees every node's render
  // list and, with bit 0 of flags, the grown geometry of the nodes of
  // `level`, and asks for regrowth.
  void ClearResult(int32_t flags, int level);
  // Frees the tree; the next draw grows a new plant with new draws.
  void Regenerate() { ClearResult(-1, 0); }
  // The kinds of the trunks: the kind control nodes, in order.
  std::vector<BranchNodeSpec*> TrunkSpecs();

  TreeNode* Tree() const { return tree_.get(); }
  // A new node under `parent`; null once the plant holds kMaxPlantNodes.
  BranchNode* NewBranchNode(TreeNode* parent);
  // A new grid of rows x columns points; null once the plant's grids would
  // hold more than kMaxPlantPoints.
  XYZMatrix* NewBranchGrid(int rows, int columns);
  // Counts a grid made elsewhere against that bound: false, with the grid
  // freed, when it does not fit.
  bool AdmitBranchGrid(XYZMatrix*& grid);

  // Drawing of one level: the children of `node` and their subtrees.
  void DrawBranch(Model3D* world, TreeNode* node, ModifierStack3D* stack, bool wire, DrawStyle style,
                  const SurfaceRenderStruct* parentRecord);
  ColorMatrix* GetBranchColorMatrix(BranchNode& node);
  XYZMatrix* GetBranchNormals(BranchNode& node);
  XYMatrix* GetBranchTexCoord(BranchNode& node, Material* material);
  // The row drawn last of a trunk at the plant's age; -1 for every row.
  int LastDrawnRow(const BranchNode& node) const;
  // The growth scale of a node at the plant's age (1: none), `limit` being
  // the last row drawn of its parent (-1 for all).
  float GrowthScale(const BranchNode& node, int limit) const;

  // Script fields.
  NamedObject* branch_spec = nullptr;  // referenced "BranchNodeSpec"
  float attraction = 1.0f;
  XYZ attraction_dir{0, -1, 0};
  XYZ attraction_pos{kPlantUnset, kPlantUnset, kPlantUnset};
  XYZ root_pos{0, 0, 0};
  XYZ root_pos_shift{0, 0, 0};
  XYZ trunk_dir{0, 1, 0};
  XYZ trunk_dir_shift{0, 0, 0};
  int32_t trunk_number = 1;
  float age = 1.0f;
  float top_age = 0.8f;

  // Bit 0: the kept tree must be regrown.
  uint32_t growFlags = 0;

 private:
  // False once the plant can hold no more nodes.
  bool GrowTrunk(BranchGrowState& state, const std::vector<BranchNodeSpec*>& kinds, int index, BranchNode*& cur);
  void FreeBranchDrawLists(TreeNode* node);
  void AccumulateBranchBounds(TreeNode* node, XYZ& min, XYZ& max, bool& any);
  // Draws one child of a level (its own grid), answering false when the
  // level must end there.
  bool DrawBranchGrid(Model3D* world, BranchNode& child, SurfaceRenderStruct& record, bool wire,
                      const SurfaceRenderStruct* parentRecord);
  // The grid of the record, turned toward the viewer for a billboard kind.
  void DrawRecord(BranchNode& child, SurfaceRenderStruct& record, bool textured);

  std::unique_ptr<TreeNode, NodeFree> tree_;
  // The generated textures' matrix and the colour modifier's placement of
  // the drawing under way.
  Matrix4 reflectMatrix_{};
  Matrix4 geometryMatrix_{};
  int nodeCount_ = 0;
  int64_t pointCount_ = 0;
};

BranchSystem* AsBranchSystem(TreeNode* node);

// The set "BranchStyle" and the classes "BranchNodeSpec", "BranchSpec",
// "LeafSpec" and "BranchSystem" with its method "Regenerate".
void InitializeBranchSystemClasses();
