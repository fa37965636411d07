// Test support of the outline model: a script context with the kernel
// value types (the control points are script blocks of floats) and a holder
// object for the outlines a test makes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"

namespace testing_support {

class OutlineTest : public ::testing::Test {
 protected:
  OutlineTest() {
    RegisterKernelValueTypes();
    holder = new Dictionary("holder", nullptr);
  }
  ~OutlineTest() override { TreeNode::Free(holder); }

  // A curve of kind T under `parent` (the holder when null) through 2D points.
  template <typename T>
  T* Make(std::vector<XYZ> points, NamedObject* parent = nullptr) {
    auto* curve = new T(nullptr, parent ? parent : holder);
    curve->SetControlPoints(points);
    curve->Initialize();
    return curve;
  }

  static std::vector<XYZ> InterPoints(Outline* outline) {
    std::vector<XYZ> out;
    const GeoStream* points = outline->GetInterPoints();
    for (int i = 0; i < PointCount(points, outline->Dimension()); ++i)
      out.push_back(PathPoint(points, outline->Dimension(), i));
    return out;
  }
  static std::vector<XYZ> DrawPoints(Outline* outline) {
    std::vector<XYZ> out;
    const GeoStream* points = outline->GetDrawPoints();
    for (int i = 0; i < PointCount(points, outline->Dimension()); ++i)
      out.push_back(PathPoint(points, outline->Dimension(), i));
    return out;
  }

  ScriptContext context;
  Dictionary* holder = nullptr;
};

}  // namespace testing_support
