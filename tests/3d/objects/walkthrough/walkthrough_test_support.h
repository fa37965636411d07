// Test support for the navigation objects of the walk-through world: an
// application context with the drawing, vector and 3D modules, a world to put
// objects in, and straight 2D or 3D lines as outlines.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/vector_module.h"

namespace walkthrough_test {

inline constexpr EngineModule kWalkthroughTestModules[] = {kDrawingModule, kVectorModule, k3DModule};

class WalkthroughFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kWalkthroughTestModules); }
  void SetUp() override {
    world_ = NewOf<NamedObject>("World3D", "world", nullptr);
    ASSERT_NE(world_, nullptr);
  }
  void TearDown() override {
    TreeNode::Free(world_);
    context_.DeleteObjectInQueue();
  }

  // A new object of the registered class.
  template <class T>
  T* NewOf(const char* className, const char* name, NamedObject* parent) {
    ObjType* cls = context_.GetObjectClass(className);
    return cls ? dynamic_cast<T*>(cls->NewObject(name, parent)) : nullptr;
  }

  // A straight line through the points, one segment between each two, of
  // the class "Line3D" when `threeD`, else "Line"; initialised.
  static OutlineCurveLine* Line(NamedObject* parent, const std::vector<XYZ>& points, bool threeD) {
    ObjType* cls = RegisteredType(threeD ? "Line3D" : "Line");
    auto* line = dynamic_cast<OutlineCurveLine*>(cls->NewObject(nullptr, parent));
    line->step = 1;
    if (threeD) line->style |= kOutline3D;
    line->SetControlPoints(points);
    line->Initialize();
    return line;
  }

  // Takes the object out of its tree and frees it.
  static void Drop(NamedObject* object) {
    object->RemoveForDelete();
    TreeNode::Free(object);
  }

  // Makes `holder` refer to `object` through `field`.
  template <class Field>
  static void Refer(NamedObject* holder, Field*& field, Field* object) {
    field = object;
    if (object) object->AddRefObject(holder);
  }

  AppContext context_;
  NamedObject* world_ = nullptr;
};

}  // namespace walkthrough_test
