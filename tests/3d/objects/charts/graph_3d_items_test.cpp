// Stepping through a chart's items: shown one by one with the keys, by
// typed number and by a page control's request; the showing level; the
// pointer focus; the script events.
#include <gtest/gtest.h>

#include "engine/3d/objects/charts/graph_3d.h"
#include "engine/3d/objects/extrusions/extrusion.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/vector/primitives/outline_circle.h"
#include "engine/3d/scene/material.h"
#include "engine/animation/keyframe/kp_animation.h"
#include "engine/platform/win_constants.h"
#include "engine/script/types/key_code.h"
#include "tests/3d/objects/charts/chart_test_support.h"

namespace {

using namespace chart_test;

// Steps, focuses and partly shows built charts, then checks which items are hidden and how they
// are scaled, offset, swept or lit. The bar charts have two levels: the chart's items are
// clusters, which the keys step through, and a cluster's items are the bars, which the pointer
// focuses. Bars passes the style in before building, so the items start in the state that style
// asks for. Fields changed afterwards are assigned directly and then announced through
// WhenAttributeChanged.
class Graph3DItemsTest : public ChartFixture {
 protected:
  // A bar chart of `clusters` columns of two lines.
  Graph3D* Bars(int clusters, uint32_t style) {
    // Both lines get the same values: Bars(3, ...) gives 1, 2, 3 twice, so three clusters of two
    // bars.
    std::vector<float> values;
    for (int j = 0; j < clusters; ++j) values.push_back(float(j + 1));
    DataSheet* sheet = Sheet({}, {}, {{"a", 0xFF0000u, values}, {"b", 0x0000FFu, values}});
    Graph3D* chart = Chart(sheet, kGraphBar, style);
    chart->BuildGraph();
    return chart;
  }
  // The indices of the items shown.
  std::vector<int> Shown(Graph3D* chart) {
    // Indices count the chart's items, not all its children, and only the item's own hidden flag
    // is looked at, not those of the bars inside.
    std::vector<int> shown;
    const std::vector<Object3D*> items = Items(chart);
    for (size_t k = 0; k < items.size(); ++k)
      if (!Hidden(items[k])) shown.push_back(int(k));
    return shown;
  }
  // Every key sent through here is also expected to return false from WhenKey, even the ones the
  // chart acts on.
  static void Type(Graph3D* chart, std::initializer_list<unsigned> keys) {
    for (unsigned key : keys) EXPECT_FALSE(chart->WhenKey(key, nullptr));
  }
};

TEST_F(Graph3DItemsTest, OneByOneStartsHiddenAndRightShowsEachInTurnThenWraps) {
  Graph3D* chart = Bars(3, kGraphShowOneByOne | kGraphShowCurrentOnly);
  EXPECT_TRUE(Shown(chart).empty());
  // A hidden item must not be picked by the pointer either.
  for (Object3D* item : Items(chart)) EXPECT_TRUE(item->draw_style & kDrawStylePickDisable);
  const std::vector<std::vector<int>> expected{{0}, {1}, {2}, {0}};
  for (const std::vector<int>& after : expected) {
    Type(chart, {kKeyRight});
    EXPECT_EQ(Shown(chart), after);
    EXPECT_EQ(Graph3D::ItemIndex(chart->CurrentItem()), after.front());
  }
  // The fourth Right wrapped round to item 0, so Left wraps the other way, to item 2.
  Type(chart, {kKeyLeft});
  EXPECT_EQ(Shown(chart), std::vector<int>{2});
}

TEST_F(Graph3DItemsTest, WithoutShowCurrentOnlyTheShownItemsStay) {
  Graph3D* chart = Bars(3, kGraphShowOneByOne);
  Type(chart, {kKeyRight, kKeyRight});
  EXPECT_EQ(Shown(chart), (std::vector<int>{0, 1}));
  // The bars inside a shown cluster show with it.
  for (Object3D* bar : Items(chart->CurrentItem())) EXPECT_FALSE(Hidden(bar));
}

TEST_F(Graph3DItemsTest, TypedDigitsThenEnterChooseThatItem) {
  Graph3D* chart = Bars(13, kGraphShowOneByOne);
  // The digits form 12, and typed numbers count from 1, so the index is 11.
  Type(chart, {'1', '2', kKeyEnter});
  EXPECT_EQ(Graph3D::ItemIndex(chart->CurrentItem()), 11);
  // Another key between the digits discards them: Enter steps on.
  Type(chart, {'1', 'x', '3', kKeyEnter});
  // Only the 3 typed after the x counts, giving index 2; had the 1 been kept, 13 would have chosen
  // index 12.
  EXPECT_EQ(Graph3D::ItemIndex(chart->CurrentItem()), 2);
  // A number beyond the items changes nothing.
  Type(chart, {'9', '9', kKeyEnter});
  EXPECT_EQ(Graph3D::ItemIndex(chart->CurrentItem()), 2);
}

TEST_F(Graph3DItemsTest, APageControlAdvancesOnlyAChartShownOneByOne) {
  Graph3D* stepping = Bars(2, kGraphShowOneByOne);
  EXPECT_EQ(stepping->ActionNotify(nullptr, kActionAdvanceItem, nullptr), 1);
  EXPECT_EQ(stepping->ActionNotify(nullptr, kActionAdvanceItem, nullptr), 1);
  // Two items allow two steps. Unlike the Right key, the request does not wrap, and 0 tells the
  // caller that nothing was advanced.
  EXPECT_EQ(stepping->ActionNotify(nullptr, kActionAdvanceItem, nullptr), 0);
  Graph3D* plain = Bars(2, 0);
  EXPECT_EQ(plain->ActionNotify(nullptr, kActionAdvanceItem, nullptr), 0);
}

TEST_F(Graph3DItemsTest, HalfTheShowingLevelHalvesTheHeightAndTheOffset) {
  Graph3D* chart = Bars(2, kGraphShowByHeight | kGraphShowByOffset);
  chart->show_offset = XYZ{0, 10, 0};
  chart->show_level = 0.5f;
  chart->WhenAttributeChanged(&chart->show_level);
  for (Object3D* cluster : Items(chart)) {
    // The height is applied to the cluster and the offset to each bar inside it: 1 * 0.5 and 10 *
    // 0.5.
    EXPECT_FLOAT_EQ(cluster->scale.y, 0.5f);
    for (Object3D* bar : Items(cluster)) EXPECT_FLOAT_EQ(bar->offset.y, 5);
  }
}

TEST_F(Graph3DItemsTest, SweepingShowsTheSlicesAndLinesUpToTheLevel) {
  DataSheet* sheet = Sheet({}, {}, {{"pie", 0, {1, 3}}});
  Graph3D* pie = Chart(sheet, kGraphPie, kGraphClusterByLine | kGraphShowBySweep);
  pie->BuildGraph();
  // Clustering by line makes the single line the only item of the chart, with its slices one level
  // down.
  const std::vector<Object3D*> slices = Items(Items(pie).at(0));
  ASSERT_EQ(slices.size(), 2u);
  auto sweepOf = [](Object3D* slice) {
    return dynamic_cast<OutlineCircle*>(AsExtrusion(slice)->record.cross_section)->sweepAngle;
  };
  // Values 1 and 3 take a quarter and three quarters of the turn. At level 0.5 the first slice
  // uses 0.25, leaving a quarter turn for the second. At 0.2 the sweep ends inside the first, so
  // the second is hidden, and its angle is back at the full three quarters instead of the quarter
  // left by the case before. The cases share one pie, so their order matters.
  struct Case {
    float level;
    bool secondShown;
    double secondSweep;
  } cases[] = {{0.5f, true, kGraphTurn / 4}, {0.2f, false, kGraphTurn * 3 / 4}, {1.0f, true, kGraphTurn * 3 / 4}};
  for (const Case& c : cases) {
    pie->show_level = c.level;
    pie->WhenAttributeChanged(&pie->show_level);
    EXPECT_FALSE(Hidden(slices[0])) << c.level;
    EXPECT_EQ(!Hidden(slices[1]), c.secondShown) << c.level;
    EXPECT_NEAR(sweepOf(slices[1]), c.secondSweep, 1e-5) << c.level;
  }
  DataSheet* lines = Sheet({}, {}, {{"a", 0, {1, 2}}});
  Graph3D* chart = Chart(lines, kGraphLine, kGraphShowBySweep);
  chart->BuildGraph();
  chart->show_level = 0.25f;
  chart->WhenAttributeChanged(&chart->show_level);
  // A line has no slices to share out, so the level becomes the end of the drawn part directly.
  EXPECT_FLOAT_EQ(dynamic_cast<Outline3D*>(Items(chart).at(0))->draw_end, 0.25f);
}

TEST_F(Graph3DItemsTest, EmissionByGroupLightsTheWholeClusterUnderThePointer) {
  Graph3D* chart = Bars(2, kGraphFocusByEmission | kGraphFocusByGroup);
  Object3D* cluster = Items(chart).at(1);
  Object3D* bar = Items(cluster).at(0);
  chart->SetPointerFocus(bar, true);
  for (Object3D* lit : Items(cluster)) {
    Material* paint = AsMaterial(dynamic_cast<Geometry3D*>(lit)->material);
    ASSERT_NE(paint, nullptr);
    // Each bar glows in its own diffuse colour, so the two bars of the cluster light up
    // differently although only one is under the pointer.
    EXPECT_EQ(paint->emission.red, paint->diffuse.red);
    EXPECT_EQ(paint->emission.blue, paint->diffuse.blue);
  }
  // The group ends at the cluster: a bar of the neighbouring one stays dark.
  Material* other = AsMaterial(dynamic_cast<Geometry3D*>(Items(Items(chart).at(0)).at(0))->material);
  EXPECT_EQ(other->emission.red, 0);
  chart->SetPointerFocus(bar, false);
  // The material is fetched again, so the check holds whether the chart edits the material or
  // replaces it. Unlit means opaque black, with alpha 255.
  Material* off = AsMaterial(dynamic_cast<Geometry3D*>(bar)->material);
  EXPECT_EQ(off->emission.red, 0);
  EXPECT_EQ(off->emission.alpha, 255);
}

TEST_F(Graph3DItemsTest, AHideAnimationDelaysTheStepUntilItStops) {
  Graph3D* chart = Bars(3, kGraphShowOneByOne | kGraphShowCurrentOnly);
  // The chart is not handed the animation; it is only made as the chart's child under this name.
  auto* hide = NewOf<KPAnimation>("KPAnimation", "hide_animation", chart);
  ASSERT_NE(hide, nullptr);
  hide->Initialize();
  Type(chart, {kKeyRight});
  // With no current item to hide, the first step happens at once despite the animation.
  ASSERT_EQ(Graph3D::ItemIndex(chart->CurrentItem()), 0);
  // The key starts the animation and nothing else changes yet.
  Type(chart, {kKeyLeft});
  EXPECT_EQ(Graph3D::ItemIndex(chart->CurrentItem()), 0);
  EXPECT_EQ(Shown(chart), std::vector<int>{0});
  // When it stops, the item after the old one shows, whatever the key was.
  chart->KPAnimationStop(hide);
  // Without the animation, Left from item 0 would have wrapped to item 2; the delayed step goes
  // forward, to 1.
  EXPECT_EQ(Graph3D::ItemIndex(chart->CurrentItem()), 1);
  EXPECT_EQ(Shown(chart), std::vector<int>{1});
}

TEST_F(Graph3DItemsTest, ClearingForgetsTheCurrentItem) {
  Graph3D* chart = Bars(2, kGraphShowOneByOne);
  Type(chart, {kKeyRight});
  // Makes sure that the null below comes from ClearGraph and not from a step that failed.
  ASSERT_NE(chart->CurrentItem(), nullptr);
  chart->ClearGraph();
  EXPECT_EQ(chart->CurrentItem(), nullptr);
  EXPECT_TRUE(Items(chart).empty());
  chart->BuildGraph();
  // The sheet survives the clearing, so the same two clusters can be built again.
  EXPECT_EQ(Items(chart).size(), 2u);
}

}  // namespace
