/*
 * Holds the grown tree of a plant and decides when it is grown, regrown or emptied. Notices,
 * replaced kinds and changed fields lead to Regenerate, while ClearResult either drops the tree or
 * empties one level of it and raises bit 0 of growFlags. ProcessBranches then grows the trunks one
 * by one through GrowTrunk, which hands the building to the kind's BuildBody. The node and point
 * counters cap the size of the plant and have to be kept in step with the tree.
 */
#include "engine/3d/objects/plants/branch_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/objects/dictionary.h"

namespace {

// The notices that free the grown tree: 94 is sent when a child was added.
constexpr unsigned short kNotifyRegrowA = 4;
constexpr unsigned short kNotifyRegrowB = 5;
constexpr unsigned short kNotifyChildAdded = 94;

// `shift` is the spread and `v` the mean on each axis. The separate statements fix the order in
// which the generator is drawn.
XYZ JitteredAround(XYZ shift, XYZ v) {
  const float x = NormalDistribution(shift.x, v.x);
  const float y = NormalDistribution(shift.y, v.y);
  const float z = NormalDistribution(shift.z, v.z);
  return {x, y, z};
}

}  // namespace

// A length of -1 means not drawn yet, so GrowTrunk draws a new one. Kind, root, direction and
// displacement stay, which lets the branch regrow from the same place. The draw list is not
// touched; ClearResult resets it beforehand.
void BranchNode::ClearDerived() {
  length = -1;
  points.reset();
  normals.reset();
  texCoords.reset();
  forkCounts.clear();
  steps.clear();
  colors.reset();
  spine.clear();
}

BranchSystem* AsBranchSystem(TreeNode* node) { return dynamic_cast<BranchSystem*>(node); }

BranchSystem::BranchSystem(unsigned long classId, const char* name, NamedObject* parent)
    : Group3D(classId, name, parent) {}

void BranchSystem::Clearance() {
  tree_.reset();
  Group3D::Clearance();
}

void BranchSystem::BeforeChildClearance() {
  // The kinds are reached through controlNodes, so this runs before the base class takes its turn.
  // A kind that lives on then no longer points to this plant.
  for (BranchNodeSpec* kind : TrunkSpecs()) kind->ForgetSystem();
  if (branch_spec) branch_spec->SubRefObject(this);
  branch_spec = nullptr;
  tree_.reset();
  Group3D::BeforeChildClearance();
}

int BranchSystem::ActionNotify(NamedObject* sender, unsigned short code, void* data) {
  // These notices end here with 0 and do not reach Group3D.
  if (code == kNotifyRegrowA || code == kNotifyRegrowB || code == kNotifyChildAdded) {
    Regenerate();
    return 0;
  }
  return Group3D::ActionNotify(sender, code, data);
}

void* BranchSystem::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == branch_spec) {
    branch_spec = nullptr;
    Regenerate();
    return &branch_spec;
  }
  return Group3D::RefObjectDeleted(gone);
}

void BranchSystem::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && branch_spec == old) {
    branch_spec = now;
    Regenerate();
  }
  Group3D::RefObjectChanged(old, now);
}

void BranchSystem::ClearDeviceHandle() {
  if (auto* kind = AsBranchNodeSpec(branch_spec)) kind->ClearSpecDeviceHandle();
  if (tree_) FreeBranchDrawLists(tree_.get());
  Group3D::ClearDeviceHandle();
}

void BranchSystem::ClearDrawList() {
  if (tree_) FreeBranchDrawLists(tree_.get());
  Group3D::ClearDrawList();
}

void BranchSystem::FreeBranchDrawLists(TreeNode* node) {
  // The root of the tree is a plain TreeNode, so the cast fails for it and the walk just goes on
  // to its children.
  if (auto* branch = dynamic_cast<BranchNode*>(node)) branch->drawList.reset();
  for (TreeNode* child : ChildrenOf(node)) FreeBranchDrawLists(child);
}

void BranchSystem::Initialize() {
  Group3D::Initialize();
  // The direction (0, -1, 0) already has unit length and is left exactly as it is.
  if (!(attraction_dir.x == 0 && attraction_dir.y == -1 && attraction_dir.z == 0)) Normalization(attraction_dir);
}

bool BranchSystem::ConfigureChildren(void* unused) {
  // Calls NamedDrawingObject directly, bypassing Group3D. The flag below is set whether or not
  // configuring succeeded.
  const bool configured = NamedDrawingObject::ConfigureChildren(unused);
  flags |= kObjStatementRun;
  return configured;
}

void BranchSystem::WhenAttributeChanged(void* member) {
  const bool regrows = member == &branch_spec || member == &attraction || member == &attraction_dir ||
                       member == &attraction_pos || member == &root_pos || member == &root_pos_shift ||
                       member == &trunk_dir || member == &trunk_number;
  if ((flags & kObjInitialized) && regrows) Regenerate();
  Group3D::WhenAttributeChanged(member);
}

std::vector<BranchNodeSpec*> BranchSystem::TrunkSpecs() {
  std::vector<BranchNodeSpec*> kinds;
  if (!controlNodes) return kinds;
  for (TreeNode* node : ChildrenOf(controlNodes))
    if (BranchNodeSpec* kind = AsBranchNodeSpec(node)) kinds.push_back(kind);
  return kinds;
}

// Returns null once the plant has kMaxPlantNodes nodes, so callers must be ready to stop growing.
BranchNode* BranchSystem::NewBranchNode(TreeNode* parent) {
  if (nodeCount_ >= kMaxPlantNodes) return nullptr;
  ++nodeCount_;
  return new BranchNode(parent);
}

XYZMatrix* BranchSystem::NewBranchGrid(int rows, int columns) {
  // Widening to 64 bits before the multiplication prevents an overflow. A grid of 4096 rows by 8
  // columns counts 32768 points, so 128 of them fill the limit of 4194304 exactly and the next one
  // is refused.
  const int64_t count = int64_t(std::max(rows, 0)) * std::max(columns, 0);
  if (pointCount_ + count > kMaxPlantPoints) return nullptr;
  XYZMatrix* grid = NewXYZMatrix(rows, columns, 0, 0);
  if (grid) pointCount_ += count;
  return grid;
}

// Charges a grid that was built elsewhere to the plant's point budget. On refusal the grid is
// freed and the caller's pointer set to null, so it must not be freed again.
bool BranchSystem::AdmitBranchGrid(XYZMatrix*& grid) {
  if (!grid) return false;
  if (pointCount_ + grid->PointCount() > kMaxPlantPoints) {
    MemFree(grid);
    grid = nullptr;
    return false;
  }
  pointCount_ += grid->PointCount();
  return true;
}

void BranchSystem::ClearResult(int32_t clearFlags, int level) {
  // -1 has every bit set, so it is handled before the test of bit 0 below.
  if (clearFlags == -1) {
    tree_.reset();
    nodeCount_ = 0;
    pointCount_ = 0;
    return;
  }
  if (!tree_) return;
  const auto clear = [&](auto& self, TreeNode* node) -> void {
    if (auto* branch = dynamic_cast<BranchNode*>(node)) {
      branch->drawList.reset();
      if (branch->level == level && (clearFlags & 1)) {
        // The points are given back to the budget while the grid still exists, since ClearDerived
        // frees it. nodeCount_ stays, because the nodes do.
        if (branch->points) pointCount_ -= branch->points->PointCount();
        branch->ClearDerived();
      }
    }
    for (TreeNode* child : ChildrenOf(node)) self(self, child);
  };
  clear(clear, tree_.get());
  // Without this bit ProcessBranches would return early, as the tree still exists.
  growFlags |= 1;
}

// With a null `cur` a new trunk is made; otherwise the existing node is regrown and `cur` moves on
// to its sibling. False means only that the node limit was reached.
bool BranchSystem::GrowTrunk(BranchGrowState& state, const std::vector<BranchNodeSpec*>& kinds, int index,
                             BranchNode*& cur) {
  BranchNode* node = cur;
  const bool made = node == nullptr;
  if (made) {
    node = NewBranchNode(tree_.get());
    if (!node) return false;
    // With two kinds, draws below 0.6 pick the first, since (0.6 - 0.1) * 2 = 1. A single kind is
    // taken without a draw. The choice stays on the node for later regrowths.
    node->spec = kinds.size() == 1 ? kinds[0] : kinds[size_t(UniformPick(0.1f, int(kinds.size())))];
    node->forkStep = index;
  } else {
    // The siblings form a ring, so the first child coming up again means the end; null makes the
    // next call create a node.
    cur = static_cast<BranchNode*>(node->Next() == tree_->firstChild ? nullptr : node->Next());
    if (!node->spec) return true;
  }
  BranchNodeSpec& kind = *node->spec;
  if (node->length < 0) node->length = NormalDistribution(kind.length_shift, kind.length);
  state.stepIndex = index;
  state.node = node;
  state.length = node->length;
  state.t = 0;
  state.step = kind.step_length;
  state.firstFork = kind.start_fork_length;
  // Tested once, before the root is written, because the direction depends on the same answer.
  const bool placed = !IsUnsetPoint(node->root);
  if (!placed) node->root = JitteredAround(root_pos_shift, root_pos);
  state.position = node->root;
  if (!placed) node->direction = JitteredAround(trunk_dir_shift, trunk_dir);
  state.direction = node->direction;
  state.parentDirection = state.direction;
  kind.CopyTwistEvolve(state);
  kind.CopyCurveEvolves(state);
  kind.BuildBody(state);
  if (made) MarkBranchNodesGrown(node);
  return true;
}

void BranchSystem::ProcessBranches() {
  if (!branch_spec || (tree_ && !(growFlags & 1)) || !controlNodes) return;
  const std::vector<BranchNodeSpec*> kinds = TrunkSpecs();
  if (kinds.empty()) return;
  if (!tree_) {
    tree_.reset(new TreeNode());
    nodeCount_ = 0;
    pointCount_ = 0;
  }
  BranchNode* cur = static_cast<BranchNode*>(tree_->firstChild);
  for (int i = 0; i < trunk_number; ++i) {
    // Each trunk starts from a fresh state, so nothing carries over from the one before.
    BranchGrowState state;
    state.system = this;
    // At the node limit the trunks grown so far are kept.
    if (!GrowTrunk(state, kinds, i, cur)) break;
  }
  growFlags &= ~1u;
}
