// The chart's build: bars, stacks, depth stacks, lines, pies, surfaces and
// areas from a data sheet; the baseline of bars; many lines; data that is
// too large; the texts and the legend.
#include "engine/3d/objects/charts/graph_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/3d/geometry/surface.h"
#include "engine/3d/objects/extrusions/extrusion.h"
#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/platform/outline_curves.h"
#include "engine/vector/primitives/outline_circle.h"
#include "tests/3d/objects/charts/chart_test_support.h"

namespace {

using namespace chart_test;

// Builds small charts from literal data sheets and reads the generated objects back to check their
// count, type, size, place and colour. The usual path is Sheet, then Chart with a kind and style
// flags, then BuildGraph, after which Items lists what was made: clusters that hold bars or
// slices, or lines and surfaces directly. Some tests leave out BuildGraph and expect an attribute
// notification or a query to lead to the build. Expected numbers rest on the default extent of 60
// centred on x = 0, so x starts at -30 and the greatest positive value reaches y = 60.
constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kGreen{0, 255, 0, 255};
constexpr RGBA kBlue{0, 0, 255, 255};
constexpr RGBA kGrey{128, 128, 128, 255};

// An object that is no geometry or has no material gives a colour with alpha 0, which cannot equal
// one of the opaque colours above, so a missing material fails the comparison instead of crashing.
RGBA Diffuse(Object3D* object) {
  auto* geometry = dynamic_cast<Geometry3D*>(object);
  Material* paint = geometry ? AsMaterial(geometry->material) : nullptr;
  return paint ? paint->diffuse : RGBA{0, 0, 0, 0};
}

bool Same(RGBA a, RGBA b) { return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha; }

// Passes null on for a missing object; EXPECT_STREQ then reports a mismatch with the expected text
// instead of reading through null.
const char* TextOf(Object3D* object) { return object ? object->GetText() : nullptr; }

using Graph3DBuildTest = ChartFixture;

// Pins the defaults that the expected numbers of the later tests are computed from, above all
// spacing 0.1 and size 60. A chart without a sheet must accept a build and simply stay empty.
TEST_F(Graph3DBuildTest, ANewChartStartsWithTheDeclaredValues) {
  Graph3D* chart = Chart(nullptr, kGraphBar, 0);
  EXPECT_FLOAT_EQ(chart->spacing, 0.1f);
  EXPECT_FLOAT_EQ(chart->size.x, 60);
  EXPECT_FLOAT_EQ(chart->show_level, 1.0f);
  EXPECT_FLOAT_EQ(chart->focus_scale.y, 1);
  EXPECT_EQ(chart->ObjTag2(), kKindGraph3D);
  chart->BuildGraph();
  EXPECT_TRUE(Items(chart).empty());
}

TEST_F(Graph3DBuildTest, BarsClusteredByLineStandSideBySideInColumnColours) {
  // The lines carry colour 0 here, so the colours expected below can only come from the column
  // list.
  DataSheet* sheet = Sheet({"a", "b", "c", "d"}, {kRed, kGreen, kBlue, kGrey},
                           {{"x", 0, {1, 2, 3, 4}}, {"y", 0, {4, 3, 2, 1}}, {"z", 0, {2, 2, 2, 2}}});
  Graph3D* chart = Chart(sheet, kGraphBar, kGraphClusterByLine);
  chart->BuildGraph();
  const std::vector<Object3D*> clusters = Items(chart);
  ASSERT_EQ(clusters.size(), 3u);
  // Each of the three lines gets a slot of 60 / 3 = 20. Its four bars share that slot less the
  // spacing: 20 / 4 x 0.9 = 4.5 each, so 18 units are filled and 2 stay free before the next
  // cluster.
  const float r = 60.0f / 3;
  const float width = r / 4 * (1 - 0.1f);
  const RGBA colours[] = {kRed, kGreen, kBlue, kGrey};
  for (size_t k = 0; k < clusters.size(); ++k) {
    const std::vector<Object3D*> bars = Items(clusters[k]);
    ASSERT_EQ(bars.size(), 4u) << "cluster " << k;
    for (size_t b = 0; b < bars.size(); ++b) {
      EXPECT_NEAR(ScaledSize(bars[b]).x, width, 1e-4);
      // Bars touch inside a cluster, so the step is the bare width. Bar 2 of cluster 1 is centred
      // at -30 + 2.25 + 20 + 9 = 1.25.
      EXPECT_NEAR(bars[b]->center.x, -30 + width / 2 + float(k) * r + float(b) * width, 1e-4);
      EXPECT_TRUE(Same(Diffuse(bars[b]), colours[b])) << "bar " << b;
      EXPECT_FALSE(Hidden(bars[b]));
    }
  }
  // The tallest value fills the chart's height; every bar stands on y = 0.
  Object3D* tallest = Items(clusters[0])[3];
  // Line x holds the sheet's greatest value, 4, in its last column, so that bar takes the whole
  // 60.
  EXPECT_NEAR(ScaledSize(tallest).y, 60, 1e-3);
  EXPECT_NEAR(tallest->center.y - ScaledSize(tallest).y / 2, 0, 1e-4);
}

// Without clustering by line the two values land in separate clusters, so the bars are gathered
// across the clusters before they are counted.
TEST_F(Graph3DBuildTest, AMarkerIsCopiedForEveryBar) {
  DataSheet* sheet = Sheet({}, {}, {{"a", 0, {1, 2}}});
  Graph3D* chart = Chart(sheet, kGraphBar, 0);
  auto* marker = NewOf<Object3D>("GeoSphere", "marker", world_);
  ASSERT_NE(marker, nullptr);
  // The template is hidden so that the check on the copies means something: a copy that merely
  // took over the draw style would be hidden too.
  marker->draw_style |= kDrawStyleHidden;
  marker->Initialize();
  chart->data_marker = marker;
  // The field is set directly, so the chart is entered by hand as a user of the marker.
  marker->AddRefObject(chart);
  // There is no BuildGraph call in this test; the notification has to be enough for the bars read
  // next to exist.
  chart->WhenAttributeChanged(&chart->data_marker);
  std::vector<Object3D*> bars;
  for (Object3D* cluster : Items(chart))
    for (Object3D* bar : Items(cluster)) bars.push_back(bar);
  ASSERT_EQ(bars.size(), 2u);
  for (Object3D* bar : bars) {
    EXPECT_TRUE(bar->IsObjectOf("GeoSphere"));
    EXPECT_FALSE(Hidden(bar));
  }
  // Value 2 is the greatest, so a copied marker is stretched to the full 60 just as a default bar
  // is.
  EXPECT_NEAR(ScaledSize(bars[1]).y, 60, 1e-3);
}

TEST_F(Graph3DBuildTest, AShapeMarkerKeepsASurfaceOfItsOwnInEveryCopy) {
  DataSheet* sheet = Sheet({}, {}, {{"a", 0, {1, 2}}});
  Graph3D* chart = Chart(sheet, kGraphBar, 0);
  auto* shape = NewOf<Shape3D>("Shape3D", "marker", world_);
  auto* surface = dynamic_cast<Surface*>(context_.GetObjectClass("Sphere")->NewObject("surface", shape));
  ASSERT_TRUE(shape && surface);
  // The surface hangs under the shape as a child and is also set as its surface, so a copy has to
  // carry over both the child and the pointer to it.
  shape->SetSurface(surface);
  surface->Initialize();
  shape->Initialize();
  chart->data_marker = shape;
  shape->AddRefObject(chart);
  chart->WhenAttributeChanged(&chart->data_marker);
  int bars = 0;
  for (Object3D* cluster : Items(chart))
    for (Object3D* bar : Items(cluster)) {
      auto* copy = dynamic_cast<Shape3D*>(bar);
      ASSERT_TRUE(copy && copy->surface);
      // A copy still pointing at the template's surface would pass the null check above, hence the
      // comparison of the pointers.
      EXPECT_NE(copy->surface, surface);
      // The copy's surface answers to the copy (its holder is reachable).
      copy->ClearInternalPoints();
      // The internal points have just been cleared, so a positive height shows that the copy can
      // work out its extent again from its own surface.
      EXPECT_GT(ScaledSize(copy).y, 0);
      ++bars;
    }
  // A chart with no bars would skip the loops and their checks; the count rules that out.
  EXPECT_EQ(bars, 2);
}

TEST_F(Graph3DBuildTest, StackedValuesRiseAndHangFromZero) {
  DataSheet* sheet = Sheet({}, {}, {{"up", 0, {3}}, {"down", 0, {-2}}});
  Graph3D* chart = Chart(sheet, kGraphStackBar, 0);
  chart->BuildGraph();
  const std::vector<Object3D*> bars = Items(Items(chart).at(0));
  ASSERT_EQ(bars.size(), 2u);
  const float up = ScaledSize(bars[0]).y, down = ScaledSize(bars[1]).y;
  // The ratio 3 / 2 holds whatever scale the chart picks for the range, so the test does not
  // depend on that scale.
  EXPECT_NEAR(up / down, 1.5, 1e-4);
  // The positive bar has its foot on 0 and the negative one its top; a stack that added the values
  // up would put the second bar's edge at the height of 3.
  EXPECT_NEAR(bars[0]->center.y - up / 2, 0, 1e-4);
  EXPECT_NEAR(bars[1]->center.y + down / 2, 0, 1e-4);
  // Equal x tells a stack from bars standing side by side.
  EXPECT_FLOAT_EQ(bars[0]->center.x, bars[1]->center.x);
}

TEST_F(Graph3DBuildTest, DepthStackedBarsStepBackByTheBoxDepth) {
  DataSheet* sheet = Sheet({}, {}, {{"a", 0, {1, 2}}, {"b", 0, {3, 4}}, {"c", 0, {5, 6}}});
  Graph3D* chart = Chart(sheet, kGraphZStackBar, 0);
  chart->BuildGraph();
  // Depth 0: the default box is 2 deep, so E = trunc(1.1 x 2) = 2.
  for (Object3D* cluster : Items(chart)) {
    const std::vector<Object3D*> bars = Items(cluster);
    ASSERT_EQ(bars.size(), 3u);
    // With a step of 2 the lines stand at z = 3, 1 and -1, the first one in front toward +z.
    for (size_t b = 0; b < bars.size(); ++b) EXPECT_FLOAT_EQ(bars[b]->center.z, 3.0f - 2.0f * float(b));
  }
}

// Covers the ranges where a scale is easily lost: in the all 0 case the greatest and the least
// value are both 0, so dividing by either or by their difference would give infinity or NaN.
TEST_F(Graph3DBuildTest, BarsStayFiniteWhateverTheLeastAndGreatestValue) {
  struct Case {
    const char* what;
    std::vector<float> values;
  } cases[] = {{"least 0", {0, 5, 10}}, {"all below 1", {0.25f, 0.5f}}, {"all 0", {0, 0}}, {"negative", {-4, -1}}};
  for (const Case& c : cases) {
    DataSheet* sheet = Sheet({}, {}, {{"l", 0, c.values}});
    Graph3D* chart = Chart(sheet, kGraphBar, 0);
    chart->BuildGraph();
    for (Object3D* cluster : Items(chart))
      for (Object3D* bar : Items(cluster)) {
        // A bar may stand on 0 or hang from it, so the nearer of its two ends is measured: a bar
        // centred at -10 with height 20 has its upper end at 0 and passes.
        const XYZ size = ScaledSize(bar);
        EXPECT_TRUE(std::isfinite(bar->center.y) && std::isfinite(size.y)) << c.what;
        EXPECT_LE(size.y, 60 + 1e-3) << c.what;
        // Standing on 0, or hanging from it.
        EXPECT_NEAR(std::min(std::fabs(bar->center.y - size.y / 2), std::fabs(bar->center.y + size.y / 2)), 0, 1e-4)
            << c.what;
      }
    // Each case gets its own chart and sheet. The chart goes first, so that no chart is left
    // referring to a sheet that has been freed.
    chart->RemoveForDelete();
    TreeNode::Free(chart);
    sheet->RemoveForDelete();
    TreeNode::Free(sheet);
  }
}

TEST_F(Graph3DBuildTest, TwoThousandLinesAreAllBuilt) {
  std::vector<LineData> lines;
  for (int i = 0; i < 2000; ++i) lines.push_back({nullptr, 0, {float(i % 7), float(i % 5)}});
  DataSheet* sheet = Sheet({}, {}, lines);
  Graph3D* chart = Chart(sheet, kGraphLine, 0);
  chart->BuildGraph();
  const std::vector<Object3D*> items = Items(chart);
  ASSERT_EQ(items.size(), 2000u);
  // The last line is the one a limit on the count would drop first, so its type and its outline
  // are looked at.
  auto* last = dynamic_cast<Outline3D*>(items.back());
  ASSERT_NE(last, nullptr);
  EXPECT_NE(last->outline, nullptr);
}

// The refusal is complete: a sheet over the limit leaves no items at all, not the first part of
// the pies.
TEST_F(Graph3DBuildTest, TooManyValuesBuildNothing) {
  std::vector<LineData> lines(300, LineData{nullptr, 0, std::vector<float>(kMaxDataColumns, 1.0f)});
  DataSheet* sheet = Sheet({}, {}, lines);
  Graph3D* chart = Chart(sheet, kGraphPie, 0);
  chart->BuildGraph();
  EXPECT_TRUE(Items(chart).empty());
}

TEST_F(Graph3DBuildTest, ALineWithFewerValuesLeavesItsLastPointsAtTheOrigin) {
  DataSheet* sheet = Sheet({}, {}, {{"full", 0, {1, 2, 3}}, {"short", 0, {2}}});
  Graph3D* chart = Chart(sheet, kGraphLine, 0);
  // Depth is set before the build because the lines' z positions are derived from it.
  chart->depth = 4;
  chart->BuildGraph();
  auto* line = dynamic_cast<Outline3D*>(Items(chart).at(1));
  ASSERT_NE(line, nullptr);
  auto* path = dynamic_cast<OutlineCurveLine*>(line->outline);
  ASSERT_NE(path, nullptr);
  // The points are stored as x, y, z triples, so three columns make 9 floats even though this line
  // has a single value.
  const std::span<float> points = FloatsOfBlock(path->points);
  ASSERT_EQ(points.size(), 9u);
  // One line takes the depth 4 plus the spacing 0.1. The second line lies one such step behind g /
  // 2, at 2.05 - 4.1 = -2.05; its value 2 out of the greatest 3 gives y = 40.
  const float g = 4 + 0.1f;
  EXPECT_FLOAT_EQ(points[0], -30);
  EXPECT_FLOAT_EQ(points[1], 2.0f / 3 * 60);
  EXPECT_FLOAT_EQ(points[2], g / 2 - g);
  for (size_t k = 3; k < 9; ++k) EXPECT_EQ(points[k], 0) << k;
}

TEST_F(Graph3DBuildTest, ASurfaceHasARowPerLineAndRepeatsTheLast) {
  DataSheet* sheet = Sheet({}, {kRed, kGreen}, {{"a", 0, {1, 2, 3}}, {"b", 0, {3, 2, 1}}});
  Graph3D* chart = Chart(sheet, kGraphCube, 0);
  chart->BuildGraph();
  // The grid, the sheet tinted by the column colours and the closing block.
  ASSERT_EQ(Items(chart).size(), 3u);
  auto* tinted = dynamic_cast<Shape3D*>(Items(chart)[1]);
  ASSERT_TRUE(tinted && tinted->colors && tinted->surface && tinted->surface->points);
  // Three values need four columns of points, since the last one is repeated to close the final
  // cell.
  EXPECT_EQ(tinted->colors->columns, 4);
  EXPECT_EQ(tinted->colors->Colors()[1].green, 255);
  // Only two column colours are given. Index 3 lies past them, in the repeated column, and still
  // has to hold a tint, with alpha 100 and not the 255 of the sheet's colours.
  EXPECT_EQ(tinted->colors->Colors()[3].alpha, 100);
  auto* block = dynamic_cast<Shape3D*>(Items(chart)[2]);
  ASSERT_TRUE(block && block->surface && block->surface->points);
  // This gives 11: the 10 points on the border of a grid of 4 by 3 points, and one more.
  EXPECT_EQ(block->surface->points->columns, 2 * 3 + 2 * 2 + 1);
  auto* shape = dynamic_cast<Shape3D*>(Items(chart).at(0));
  ASSERT_TRUE(shape && shape->surface && shape->surface->points);
  XYZMatrix* grid = shape->surface->points;
  ASSERT_EQ(grid->rows, 3);
  ASSERT_EQ(grid->columns, 4);
  // Points are stored row by row, 4 to a row, so row 2 starts at index 8; it must repeat the
  // heights of row 1, the last line.
  for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(grid->Points()[2 * 4 + j].y, grid->Points()[1 * 4 + j].y) << j;
  // The column past the last value repeats the row's last height.
  EXPECT_FLOAT_EQ(grid->Points()[3].y, 60);
  // The tinted sheet lies 0.1 above the grid, so the two do not coincide.
  EXPECT_FLOAT_EQ(tinted->surface->points->Points()[3].y, 60.1f);
}

// The values add up to 4, so the slices take a quarter and three quarters of the turn. The 0 in
// the middle gets no slice, which makes slice numbers and column numbers differ.
TEST_F(Graph3DBuildTest, APieSharesItsTurnAmongItsPositiveValues) {
  DataSheet* sheet = Sheet({"one", "none", "three"}, {}, {{"pie", 0, {1, 0, 3}}});
  Graph3D* chart = Chart(sheet, kGraphPie, kGraphClusterByLine | kGraphDefaColText);
  chart->BuildGraph();
  const std::vector<Object3D*> pies = Items(chart);
  ASSERT_EQ(pies.size(), 1u);
  const std::vector<Object3D*> slices = Items(pies[0]);
  ASSERT_EQ(slices.size(), 2u);
  double start = 0, sweep = 0;
  ASSERT_TRUE(chart->SliceAngles(0, 0, start, sweep));
  EXPECT_NEAR(sweep, kGraphTurn / 4, 1e-6);
  // Slice 1 is the third column, since the empty one is not counted; asking for slice 2 therefore
  // fails below.
  ASSERT_TRUE(chart->SliceAngles(0, 1, start, sweep));
  EXPECT_NEAR(start, kGraphTurn / 4, 1e-6);
  EXPECT_NEAR(sweep, kGraphTurn * 3 / 4, 1e-6);
  EXPECT_FALSE(chart->SliceAngles(0, 2, start, sweep));
  auto* slice = AsExtrusion(slices[1]);
  ASSERT_NE(slice, nullptr);
  auto* circle = dynamic_cast<OutlineCircle*>(slice->record.cross_section);
  ASSERT_NE(circle, nullptr);
  // The radius is half the chart's size of 60.
  EXPECT_FLOAT_EQ(circle->r, 30);
  EXPECT_STREQ(TextOf(chart->FindText("head", 1)), "one 25%");
  // The heads are numbered by column from 1, so the number 2 of the empty value is skipped and not
  // reused.
  EXPECT_STREQ(TextOf(chart->FindText("head", 3)), "three 75%");
}

TEST_F(Graph3DBuildTest, AnAreaIsAClosedProfileSweptAlongItsRibbon) {
  DataSheet* sheet = Sheet({}, {}, {{"a", 0, {1, 2}}});
  Graph3D* chart = Chart(sheet, kGraphArea, 0);
  chart->BuildGraph();
  Extrusion* ribbon = AsExtrusion(Items(chart).at(0));
  ASSERT_NE(ribbon, nullptr);
  auto* section = dynamic_cast<OutlineCurveLine*>(ribbon->record.cross_section);
  ASSERT_NE(section, nullptr);
  EXPECT_TRUE(section->style & kOutlineClosePath);
  // Two values give 2 + 3 = 5 points of two floats each: the profile is flat, and depth comes from
  // the spine.
  EXPECT_EQ(FloatsOfBlock(section->points).size(), size_t(2 * (2 + 3)));
  EXPECT_NE(ribbon->record.spine, nullptr);
}

TEST_F(Graph3DBuildTest, PercentTextsCutTheTitleAndRound) {
  // 12.5 rounds up to 13, where rounding halves to even would give 12.
  EXPECT_EQ(FormatPercentText("abc", 0.125), "abc 13%");
  EXPECT_EQ(FormatPercentText(nullptr, 1), " 100%");
  // The title is cut to 32 characters before the percentage is added, so a long title cannot push
  // the number out.
  EXPECT_EQ(FormatPercentText(std::string(40, 'x').c_str(), 0.5), std::string(32, 'x').append(" 50%"));
}

TEST_F(Graph3DBuildTest, TheLegendListsTheLinesInTheirColours) {
  DataSheet* sheet = Sheet({}, {}, {{"first", 0xFF0000u, {1}}, {"second", 0x00FF00u, {2}}});
  Graph3D* chart = Chart(sheet, kGraphBar, kGraphAutoLegend);
  // No pointer to the legend is handed to the chart; being its child named "legend" has to be
  // enough for the build to fill it.
  auto* legend = NewOf<Group3D>("Group3D", "legend", chart);
  legend->Initialize();
  chart->BuildGraph();
  std::vector<Object3D*> entries;
  for (TreeNode* node : ChildrenOf(legend)) entries.push_back(AsObject3D(node));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_STREQ(TextOf(AsObject3D(entries[1]->MyChild("text"))), "second");
  Object3D* first = AsObject3D(entries[0]->MyChild("marker"));
  Object3D* second = AsObject3D(entries[1]->MyChild("marker"));
  ASSERT_TRUE(first && second);
  EXPECT_GT(first->center.y, second->center.y);
  // Clearing drops the generated entries with the rest.
  chart->ClearGraph();
  // Only the entries go: the legend itself must outlive the clearing, as it is still read here.
  EXPECT_EQ(ChildrenOf(legend).size(), 0u);
}

// The automatic legend is asked for and a child of the right name exists, but it is an Outline3D,
// so the build must leave it without children.
TEST_F(Graph3DBuildTest, ALegendThatIsNoGroupGetsNoEntries) {
  DataSheet* sheet = Sheet({}, {}, {{"first", 0, {1}}});
  Graph3D* chart = Chart(sheet, kGraphBar, kGraphAutoLegend);
  auto* legend = NewOf<NamedObject>("Outline3D", "legend", chart);
  chart->BuildGraph();
  EXPECT_EQ(ChildrenOf(legend).size(), 0u);
}

TEST_F(Graph3DBuildTest, TheWorldsQuestionBeforeDrawingBuildsTheChart) {
  DataSheet* sheet = Sheet({}, {}, {{"a", 0xFF0000u, {1, 2}}});
  Graph3D* chart = Chart(sheet, kGraphBar, 0);
  ASSERT_FALSE(chart->IsBuilt());
  // The question cannot be answered before the bars and their materials exist, so asking it has to
  // build the chart first.
  EXPECT_FALSE(chart->HasTransparentMaterial());
  EXPECT_TRUE(chart->IsBuilt());
  // One line with two values gives two items, because without clustering by line there is one
  // cluster per column.
  EXPECT_EQ(Items(chart).size(), 2u);
}

TEST_F(Graph3DBuildTest, ChangingTheKindRebuilds) {
  DataSheet* sheet = Sheet({}, {}, {{"a", 0, {1, 2}}, {"b", 0, {2, 1}}});
  Graph3D* chart = Chart(sheet, kGraphBar, 0);
  chart->BuildGraph();
  ASSERT_EQ(Items(chart).size(), 2u);
  chart->graph_type = kGraphLine;
  chart->WhenAttributeChanged(&chart->graph_type);
  // Items of the old kind may still wait in the delete queue; emptying it keeps them out of the
  // count.
  context_.DeleteObjectInQueue();
  const std::vector<Object3D*> items = Items(chart);
  ASSERT_EQ(items.size(), 2u);
  // Two columns of bars and two lines both count 2, so only the type shows that the chart was
  // rebuilt.
  EXPECT_NE(dynamic_cast<Outline3D*>(items[0]), nullptr);
}

}  // namespace
