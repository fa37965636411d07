// A chart drawn off screen: its bars stand on the floor where the build
// placed them, in their line's colour.
#include <gtest/gtest.h>

#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/core/memory.h"
#include "engine/platform/data_sheet.h"
#include "engine/platform/outline.h"
#include "engine/vector/vector_module.h"
#include "tests/3d/scene/world_frame_support.h"

namespace {

using world_frame_test::kFrameSide;

class Graph3DDrawTest : public world_frame_test::OffscreenWorldFrame {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule modules[] = {kDrawingModule, kVectorModule, k3DModule};
    RegisterModules(modules);
  }
  Graph3D* BarChart(std::vector<float> values) {
    auto* light = dynamic_cast<DirectionalLight*>(context_.GetObjectClass("DirectionalLight")->NewObject("sun", world_));
    light->direction = XYZ{0, 0, -1};
    light->Initialize();
    auto* sheet = dynamic_cast<DataSheet*>(context_.GetObjectClass("DataSheet")->NewObject("sheet", world_));
    auto* line = dynamic_cast<DataLine*>(context_.GetObjectClass("DataLine")->NewObject("l", sheet));
    line->data = NewFloatsBlock(values);
    line->color = 0x0000FFu;
    line->Initialize();
    sheet->Initialize();
    auto* chart = dynamic_cast<Graph3D*>(context_.GetObjectClass("Graph3D")->NewObject("chart", world_));
    chart->data_sheet = sheet;
    sheet->AddRefObject(chart);
    chart->Initialize();
    return chart;
  }
  bool Painted(int x, int y) {
    const os::Color32 c = At(x, y);
    return !(c.r > 200 && c.g > 200 && c.b > 200);
  }
  // The painted pixels of the columns [from, to) in the rows [top, bottom).
  int PaintedIn(int from, int to, int top, int bottom) {
    int n = 0;
    for (int x = from; x < to; ++x)
      for (int y = top; y < bottom; ++y) n += Painted(x, y);
    return n;
  }
};

TEST_F(Graph3DDrawTest, EveryBarStandsAboveTheFloorAtItsPlace) {
  BarChart({3, 5});
  DrawFrame();
  const int half = kFrameSide / 2;
  // Two bars, one each side of the middle, both above y = 0 (the middle
  // row, seen from straight ahead).
  EXPECT_GT(PaintedIn(0, half - 4, 0, half - 2), 50);
  EXPECT_GT(PaintedIn(half + 4, kFrameSide, 0, half - 2), 50);
  EXPECT_EQ(PaintedIn(0, kFrameSide, half + 4, kFrameSide), 0);
}

}  // namespace
