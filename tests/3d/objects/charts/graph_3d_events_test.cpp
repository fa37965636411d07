// The script events of a chart compiled from script text: "OnItemShow" when
// an item becomes current, "OnItemFocus" and "OnItemLoseFocus" when the
// pointer focus moves, each told the item's line and column.
#include <gtest/gtest.h>

#include <string>

#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/animation/animation_module.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/key_code.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/vector/vector_module.h"
#include "tests/support/compile_body.h"

namespace {

// Compiles a chart and its sheet from script text, drives the chart from C++ and checks what its
// event handlers were told. The handlers write into a plain script object named log, and LogInt
// reads those fields back by name. BuildGraph comes before the keys and the focus calls, so that
// there are items to step to.
constexpr EngineModule kModules[] = {kDrawingModule, kVectorModule, kAnimationModule, k3DModule};

class Graph3DEventsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kModules); }
  Graph3DEventsTest() {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  ~Graph3DEventsTest() override {
    // Scripts are cleared and appModel is reset before the root is freed, so the context does not
    // keep a pointer to a deleted model.
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }
  Graph3D* CompileChart(const std::string& body) {
    EXPECT_EQ(CompileBodyInto(root_, body, text_), 0) << body;
    return AsGraph3D(root_->MyChild("chart"));
  }
  int LogInt(const char* member) {
    TaggedValue value;
    NamedObject* log = NamedObjectOf(root_->MyChild("log"));
    // A missing log, a missing member and a value that is not an integer all give -999999, which
    // differs from the starting 0 and -5 and so cannot pass for an untouched field.
    if (!log || !log->GetAttributeValue(member, value) || value.Kind() != kValueInt) return -999999;
    return value.value.i;
  }

  AppContext context_;
  NamedObject* root_ = nullptr;
  std::string text_;
};

TEST_F(Graph3DEventsTest, ShowingAndFocusingTellTheScriptTheItemsLineAndColumn) {
  // line and col start at -5 because -1 is a value the chart really reports; an event that never
  // came stays distinguishable.
  Graph3D* chart = CompileChart(R"yobj(
    object log : Object { shown : Int = 0; line : Int = -5; col : Int = -5; focus : Int = 0; lost : Int = 0; };
    object sheet : DataSheet
    {
      object a : DataLine { data = (1, 2); };
      object b : DataLine { data = (3, 4); };
    };
    object chart : Graph3D
    {
      data_sheet = sheet;
      graph_style = (ShowOneByOne, FocusByScale);
      focus_scale = (2, 3, 1);
      func OnItemShow(line : Int, col : Int) { log.shown = log.shown + 1; log.line = line; log.col = col; }
      func OnItemFocus(line : Int, col : Int) { log.focus = log.focus + 1; log.line = line; log.col = col; }
      func OnItemLoseFocus() { log.lost = log.lost + 1; }
    };
  )yobj");
  ASSERT_NE(chart, nullptr);
  chart->BuildGraph();
  chart->WhenKey(kKeyRight, nullptr);
  chart->WhenKey(kKeyRight, nullptr);
  EXPECT_EQ(LogInt("shown"), 2);
  EXPECT_EQ(LogInt("line"), 1);
  // The item shown is a whole cluster, so there is an index for line but -1 for col.
  EXPECT_EQ(LogInt("col"), -1);
  Object3D* bar = nullptr;
  // There is no break, so bar ends as the last item of the current cluster, which is why col is 1
  // below.
  for (TreeNode* node : ChildrenOf(chart->CurrentItem()))
    if (IsGraphItem(node)) bar = AsObject3D(node);
  ASSERT_NE(bar, nullptr);
  // Taken before the focus, since the build may give a bar a scale other than 1; the checks below
  // are relative to it.
  const XYZ own = bar->scale;
  chart->SetPointerFocus(bar, true);
  EXPECT_EQ(LogInt("focus"), 1);
  EXPECT_EQ(LogInt("line"), 1);
  EXPECT_EQ(LogInt("col"), 1);
  // The focus scale multiplies the bar's own scale, which comes back.
  EXPECT_FLOAT_EQ(bar->scale.x, own.x * 2);
  EXPECT_FLOAT_EQ(bar->scale.y, own.y * 3);
  chart->SetPointerFocus(bar, false);
  EXPECT_EQ(LogInt("lost"), 1);
  EXPECT_FLOAT_EQ(bar->scale.x, own.x);
  EXPECT_FLOAT_EQ(bar->scale.y, own.y);
}

}  // namespace
