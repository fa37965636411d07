// A fixture for tests of vector kinds: the drawing and vector modules
// registered, an application context, a root to hang graphs on, and makers
// of graphs and of shapes along a line of points.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/module_registry.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"
#include "engine/vector/vector_module.h"

inline constexpr EngineModule kVectorKindsModules[] = {kDrawingModule, kVectorModule};

// A graph of that size under `parent`, initialised.
inline VGraph* MakeGraph(NamedObject* parent, float w, float h) {
  auto* graph = new VGraph(nullptr, parent);
  graph->width = w;
  graph->height = h;
  graph->Initialize();
  return graph;
}

class VectorKindsFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kVectorKindsModules); }

  VectorKindsFixture() : root_(new NamedDrawingObject(0, "root", nullptr)) {}
  ~VectorKindsFixture() override { TreeNode::Free(root_); }

  VGraph* Graph(NamedObject* parent, float w, float h) { return MakeGraph(parent, w, h); }
  // A shape keeping no ratio, with no pen line, along the points given.
  VShape* Shape(NamedObject* parent, std::vector<XYZ> points) {
    auto* shape = new VShape(nullptr, parent);
    shape->style = kVShapeDontKeepRatio;
    shape->pen.penColor.alpha = 0;
    auto* line = new OutlineCurveLine(nullptr, shape);
    line->SetControlPoints(points);
    line->Initialize();
    shape->SetOutline(line);
    shape->Initialize();
    return shape;
  }

  AppContext context_;
  NamedDrawingObject* root_;
};
