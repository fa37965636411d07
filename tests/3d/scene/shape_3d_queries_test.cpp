// A world loaded from a script file answers through its shapes' surfaces:
// the height below a point follows the floor the script moved, and a pick
// on the wall reports the shape, the point in its own coordinates and the
// picked cell.
#include <gtest/gtest.h>

#include <string>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/files/files_module.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "tests/support/fake_timer_queue.h"

namespace shape_queries_test {
namespace {

// Loads a scene from a fixture script under a fresh root object, finds its world, floor and wall
// by name, and questions the two shapes directly through GetHeight and Pick. GetHeight answers in
// its return value and an out argument, while Pick also writes the cell it hit to the context's
// pickInfo.
constexpr EngineModule kQueryTestModules[] = {kDrawingModule, kFilesModule, k3DModule};

const std::string kFixtures = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/fixtures";

class ShapeQueries : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kQueryTestModules); }
  ShapeQueries() {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  // Scripts go while the objects they work on still exist, appModel is cleared before its target
  // is freed, and the delete queue is drained last so that it covers whatever the earlier steps
  // put there.
  ~ShapeQueries() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }
  // The child of that name.
  static NamedObject* Child(NamedObject* parent, const std::string& name) {
    // Searches direct children only and returns the first match. The null test on Name() must come
    // before the comparison, since comparing a std::string with a null pointer is undefined.
    for (TreeNode* node : ChildrenOf(parent))
      if (auto* child = dynamic_cast<NamedObject*>(node); child && child->Name() && name == child->Name()) return child;
    return nullptr;
  }

  testing_support::FakeTimerQueue<AppContext> context_;
  NamedObject* root_ = nullptr;
};

TEST_F(ShapeQueries, HeightsAndPicksOfAScriptedWorldUseTheShapesSurfaces) {
  NamedObject* scene =
      LoadObjFromSpec((kFixtures + "/surface_pick/scene.yobj").c_str(), root_, 0, nullptr, kLoadInitialize);
  ASSERT_NE(scene, nullptr);
  NamedObject* world = Child(scene, "world");
  ASSERT_NE(world, nullptr);
  Shape3D* floor = AsShape3D(Child(world, "floor"));
  Shape3D* wall = AsShape3D(Child(world, "wall"));
  ASSERT_NE(floor, nullptr);
  ASSERT_NE(wall, nullptr);

  float height = 0;
  // The y of the query point matters: from 5 the floor at 3 is found, while from 2.5 at the same x
  // and z there is nothing below.
  ASSERT_TRUE(floor->GetHeight(XYZ{0.45f, 5, 0.45f}, height));
  EXPECT_NEAR(height, 3, 1e-4) << "the floor the script raised";
  EXPECT_FALSE(floor->GetHeight(XYZ{0.45f, 2.5f, 0.45f}, height)) << "below the floor";
  EXPECT_FALSE(floor->GetHeight(XYZ{2, 5, 0.45f}, height)) << "beside the floor";

  float value = kNoPick;
  XYZ hit{}, normal{};
  XY texcoord{};
  EXPECT_EQ(wall->Pick(XY{0.45f, 0.35f}, nullptr, 0, value, hit, normal, texcoord, true), wall);
  EXPECT_NEAR(value, 0, 1e-5);
  EXPECT_NEAR(hit.x, 0.45f, 1e-5);
  EXPECT_NEAR(hit.y, 0.35f, 1e-5);
  EXPECT_NEAR(texcoord.x, 0.5f, 1e-5) << "the arc-length coordinate halfway along the row";
  // The cell comes back through the shared pickInfo, so it is read before the next Pick runs.
  EXPECT_EQ(context_.pickInfo.row, 4);
  EXPECT_EQ(context_.pickInfo.column, 5);
  EXPECT_EQ(wall->Pick(XY{3, 3}, nullptr, 0, value, hit, normal, texcoord, true), nullptr);
}

}  // namespace
}  // namespace shape_queries_test
