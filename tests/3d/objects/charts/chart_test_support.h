// Test support for the 3D charts: an application context with the drawing,
// vector and 3D modules, a world, and data sheets filled from tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/animation/animation_module.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/core/memory.h"
#include "engine/platform/data_sheet.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/outline.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/value_blocks.h"
#include "engine/vector/vector_module.h"

namespace chart_test {

// Gives a chart test its own world in its own application context, and builds the data sheet and
// the chart that shows it. A test calls Sheet, then Chart, then BuildGraph on the result; Chart
// stops after Initialize so that fields can still be set before the build. Items, Hidden and
// ScaledSize then read the built tree back. Modules are registered once per suite, before the
// first context_ is constructed.
inline constexpr EngineModule kChartTestModules[] = {kDrawingModule, kVectorModule, kAnimationModule, k3DModule};

struct LineData {
  const char* text;
  uint32_t color;
  std::vector<float> values;
};

class ChartFixture : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kChartTestModules); }
  void SetUp() override {
    world_ = NewOf<NamedObject>("World3D", "world", nullptr);
    ASSERT_NE(world_, nullptr);
  }
  // The world is freed while context_ still exists, since members are destroyed only after
  // TearDown. The queue is emptied last, to take in whatever was queued up to then.
  void TearDown() override {
    TreeNode::Free(world_);
    context_.DeleteObjectInQueue();
  }

  template <class T>
  T* NewOf(const char* className, const char* name, NamedObject* parent) {
    // The result is null both for an unknown class name and for an object that is not a T.
    ObjType* cls = context_.GetObjectClass(className);
    return cls ? dynamic_cast<T*>(cls->NewObject(name, parent)) : nullptr;
  }

  // A sheet under the world with the titles, colours and lines given.
  DataSheet* Sheet(const std::vector<const char*>& titles, const std::vector<RGBA>& colours,
                   const std::vector<LineData>& lines) {
    auto* sheet = NewOf<DataSheet>("DataSheet", "sheet", world_);
    // An empty list leaves the field unset, which is not the same as a stream of blank titles.
    if (!titles.empty()) {
      sheet->table_head = NewStringStream(int(titles.size()));
      for (size_t i = 0; i < titles.size(); ++i) sheet->table_head->Texts()[i] = NewString(titles[i]);
    }
    if (!colours.empty()) {
      ObjType* stream = KernelType(kKernelColorStream);
      sheet->head_color = NewStreamBlock(stream->ElementType(), false, uint32_t(colours.size()));
      auto* at = reinterpret_cast<RGBA*>(ViewStream(stream, sheet->head_color).data);
      for (size_t i = 0; i < colours.size(); ++i) at[i] = colours[i];
    }
    int n = 0;
    for (const LineData& given : lines) {
      auto* line = NewOf<DataLine>("DataLine", ("l" + std::to_string(++n)).c_str(), sheet);
      line->text = given.text ? NewString(given.text) : nullptr;
      line->color = given.color;
      line->data = NewFloatsBlock(given.values);
      // Each line is initialised once its fields are filled, and the sheet only after all its
      // lines.
      line->Initialize();
    }
    sheet->Initialize();
    return sheet;
  }

  // A chart of the kind and style showing the sheet, initialised (not built).
  Graph3D* Chart(DataSheet* sheet, uint16_t type, uint32_t style) {
    auto* chart = NewOf<Graph3D>("Graph3D", "chart", world_);
    chart->graph_type = type;
    chart->graph_style = style;
    chart->data_sheet = sheet;
    // The field is assigned directly, so the chart is registered with the sheet by hand; a null
    // sheet is allowed.
    if (sheet) sheet->AddRefObject(chart);
    chart->Initialize();
    return chart;
  }

  // Direct children only, in tree order: the bars of the first cluster are
  // Items(Items(chart).at(0)).
  static std::vector<Object3D*> Items(Object3D* holder) {
    std::vector<Object3D*> items;
    for (TreeNode* node : ChildrenOf(holder))
      if (IsGraphItem(node)) items.push_back(AsObject3D(node));
    return items;
  }

  static bool Hidden(Object3D* object) { return object->draw_style & kDrawStyleHidden; }

  // The object's box before transform, scaled.
  static XYZ ScaledSize(Object3D* object) {
    // Only the object's own scale counts, not its parent's: a width of 2 at scale.x 3 gives 6.
    XYZWHD box{0, 0, 0, 0, 0, 0};
    object->BoundBoxBeforeTransform(box, 0);
    return XYZ{box.w * object->scale.x, box.h * object->scale.y, box.d * object->scale.z};
  }

  AppContext context_;
  NamedObject* world_ = nullptr;
};

}  // namespace chart_test
