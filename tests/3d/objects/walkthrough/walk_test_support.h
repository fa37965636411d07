// Walk-through world tests: a context with the 3D classes, a scene
// compiled from script text (so that it has the handlers the text
// declares), and grids for its scenery shapes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/geometry/surface.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_matrix.h"
#include "engine/script/types/value.h"
#include "engine/vector/vector_module.h"
#include "tests/support/compile_body.h"
#include "tests/support/fake_timer_queue.h"

namespace walk_test {

inline constexpr EngineModule kWalkTestModules[] = {kDrawingModule, kVectorModule, k3DModule};

// rows x columns points spanning `extent` along x and z (a cell is extent /
// count wide) whose y tells the point: row x 100 + column.
inline XYZMatrix* NumberedGrid(int rows, int columns, float extent) {
  XYZMatrix* grid = NewXYZMatrix(rows, columns, 0, 0);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      grid->Points()[i * columns + j] =
          XYZ{extent * float(j) / float(columns - 1), float(i * 100 + j), extent * float(i) / float(rows - 1)};
  return grid;
}

class WalkFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kWalkTestModules); }
  WalkFixture() {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  ~WalkFixture() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }

  // Compiles the body into the root; the scene is its child "scene".
  Scene3D* CompileScene(const std::string& body) {
    EXPECT_EQ(CompileBodyInto(root_, body, text_), 0) << body;
    return dynamic_cast<Scene3D*>(NamedObjectOf(root_->MyChild("scene")));
  }
  NamedObject* Child(NamedObject* parent, const char* name) { return NamedObjectOf(parent->MyChild(name)); }
  // A shape under the parent whose surface draws the grid (which it takes).
  Shape3D* GridShape(NamedObject* parent, const char* name, XYZMatrix* grid) {
    auto* shape = AsShape3D(context_.GetObjectClass("Shape3D")->NewObject(name, parent));
    auto* surface = dynamic_cast<Surface*>(context_.GetObjectClass("Surface")->NewObject("grid", shape));
    EXPECT_TRUE(shape && surface);
    if (!shape || !surface) return nullptr;
    shape->SetSurface(surface);
    shape->SetNewInternalPoints(grid);
    return shape;
  }
  // A member of the root's object "log".
  int LogInt(const char* member) {
    TaggedValue value;
    NamedObject* log = Child(root_, "log");
    if (!log || !log->GetAttributeValue(member, value) || value.Kind() != kValueInt) return -999999;
    return value.value.i;
  }
  float LogFloat(const char* member) {
    TaggedValue value;
    NamedObject* log = Child(root_, "log");
    if (!log || !log->GetAttributeValue(member, value) || value.Kind() != kValueFloat) return -999999;
    return value.value.f;
  }

  testing_support::FakeTimerQueue<AppContext> context_;
  NamedObject* root_ = nullptr;
  std::string text_;
};

}  // namespace walk_test
