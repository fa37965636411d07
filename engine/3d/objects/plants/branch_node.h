// The grown tree of a plant: one BranchNode per branch or leaf, owning its
// grid of points (rows: steps, columns: ring points), its spine and what
// drawing derives from the grid once (normals, texture coordinates, jittered
// colours, the recorded render list). BranchGrowState carries one branch's
// growth through the routines of branch_growth.cpp and leaf_growth.cpp.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/3d/objects/plants/branch_node_spec.h"
#include "engine/core/node.h"
#include "engine/geometry/geo_stream.h"
#include "engine/platform/draw/render_list.h"

class BranchSystem;

// BranchNode flag bits.
enum BranchNodeFlag : uint32_t {
  kBranchGrown = 1u << 0,
  kBranchLeaf = 1u << 1,
  kBranchTop = 1u << 2,   // grown at the parent's last step
  kBranchRoot = 1u << 3,  // grown at the parent's first step
};

using XYZMatrixPtr = std::unique_ptr<XYZMatrix, MatrixBlockFree>;
using XYMatrixPtr = std::unique_ptr<XYMatrix, MatrixBlockFree>;

class BranchNode : public TreeNode {
 public:
  BranchNode() = default;
  explicit BranchNode(TreeNode* parent) : TreeNode(parent) {}

  // Frees what growth and drawing derived from the grid (all but the
  // stored length, directions and fork counts).
  void ClearDerived();

  BranchNode* FirstBranch() const { return static_cast<BranchNode*>(firstChild); }
  bool HasFlag(uint32_t bit) const { return flags & bit; }

  BranchNodeSpec* spec = nullptr;
  std::vector<XYZ> spine;  // the step points of a forking branch
  XYZMatrixPtr points;
  XYZMatrixPtr normals;
  XYMatrixPtr texCoords;
  int colorIndex = -1;
  ColorMatrixPtr colors;  // jittered per-vertex colours
  uint8_t hasAlpha = 0;
  float turnAngle = 0;
  float forkAngle = 0;
  std::unique_ptr<VDrawList> drawList;
  int level = 0;
  int forkStep = 0;
  uint32_t flags = 0;  // BranchNodeFlag
  std::vector<float> steps;
  std::vector<int> forkCounts;
  float length = -1;
  XYZ direction{kPlantUnset, kPlantUnset, kPlantUnset};
  XYZ root{kPlantUnset, kPlantUnset, kPlantUnset};
  float displacement = kPlantUnset;
};

struct BranchGrowState {
  BranchGrowState() = default;
  BranchGrowState(const BranchGrowState&) = delete;
  BranchGrowState& operator=(const BranchGrowState&) = delete;

  int stepIndex = 0;
  BranchSystem* system = nullptr;
  BranchNode* node = nullptr;
  BranchNode* nextChild = nullptr;
  float length = 0;
  float t = 0;
  float step = 0;
  float firstFork = 0;
  int level = 0;
  int patternCursor = 0;
  float leafWidth = 0;
  float leafHeight = 0;
  double turn = kPlantUnset;
  XYZ offset{0, 0, 0};
  XYZ position{0, 0, 0};
  XYZ direction{0, 1, 0};
  XYZ parentDirection{0, 1, 0};
  XYZ thickness{1, 1, 1};
  XYZ sweepScale{1, 1, 1};
  XYZ layerScale{1, 1, 1};
  XYZ inheritedScale{1, 1, 1};
  float twistValue = 0;
  float contourValue = 1;
  float scaleValue = 1;
  bool atTop = false;
  bool atRoot = false;
  AngleEvolvement twist;
  FloatEvolvement curveAmp;
  FloatEvolvement curveLength;
  XYZ axisOffset{0, 0, 0};
  BranchGrowState* parent = nullptr;
};

// Every node of the subtree gets the grown bit.
void MarkBranchNodesGrown(TreeNode* root);
