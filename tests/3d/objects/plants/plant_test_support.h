// Test support for the procedural plants: plants made from script text, the
// grown nodes found by level and flag, and the scale of a grid.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/3d/objects/plants/branch_system.h"
#include "engine/vector/vector_module.h"
#include "tests/3d/objects/decor/decor_test_support.h"

namespace plant_test {

// A square ring profile of side 0.2 in the x-z plane.
inline const std::string kSquareRing =
    "object ring : Line3D { points = (-0.1, 0, -0.1, 0.1, 0, -0.1, 0.1, 0, 0.1, -0.1, 0, 0.1, -0.1, 0, -0.1); };";

// The modules of the texture tests and the outline classes that give the
// rings their profiles.
inline constexpr EngineModule kPlantTestModules[] = {kDrawingModule, kFilesModule, kVectorModule, k3DModule};

class PlantFixture : public decor_test::DecorFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kPlantTestModules); }

  // A plant whose body is `inside` (its kinds and fields); the kind named
  // "trunk" is its branch_spec.
  BranchSystem* Plant(const std::string& inside, const char* name = "plant") {
    return MakeAs<BranchSystem>(name, "BranchSystem { " + inside + " branch_spec = trunk; }");
  }

  static std::vector<BranchNode*> Nodes(BranchSystem& plant, const std::function<bool(const BranchNode&)>& keep) {
    std::vector<BranchNode*> found;
    const std::function<void(TreeNode*)> walk = [&](TreeNode* node) {
      if (auto* branch = dynamic_cast<BranchNode*>(node); branch && keep(*branch)) found.push_back(branch);
      for (TreeNode* child : ChildrenOf(node)) walk(child);
    };
    if (plant.Tree()) walk(plant.Tree());
    return found;
  }
  static BranchNode* Trunk(BranchSystem& plant) {
    return plant.Tree() ? static_cast<BranchNode*>(plant.Tree()->firstChild) : nullptr;
  }
  static XYZ Point(const XYZMatrix& grid, int row, int column) {
    return grid.Points()[int64_t(row) * grid.columns + column];
  }
};

}  // namespace plant_test
