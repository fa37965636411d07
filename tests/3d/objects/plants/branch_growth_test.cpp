// Growth of a plant: step positions, forks, the bounded fork-kind pick,
// leaves and how age draws the kept plant younger.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/random.h"
#include "engine/geometry/hit_test.h"
#include "engine/geometry/vector_geometry.h"
#include "tests/3d/objects/decor/decor_test_support.h"
#include "tests/3d/objects/plants/plant_test_support.h"

namespace plant_test {
namespace {

using decor_test::ExpectPointNear;

using BranchGrowth = PlantFixture;

// Switches off the forks along a branch and at its top, which leaves a bare trunk. Tests that want
// a single top leaf write top_num = 1 after this text, and the later assignment wins, so the order
// of the two matters.
constexpr const char* kNoForks = "fork_min_num = 0; fork_max_num = 0; top_num = 0;";

// Steps are 0.3 apart: for a length of 4.0 the last one is 3.9, as 4.2 would pass the end. A
// length of 0.25 is shorter than one step, so the second step is put at 0.95 of the length,
// 0.2375, and the branch still has two rows to span a surface.
TEST_F(BranchGrowth, StepsRunAlongTheLengthBelowItsEnd) {
  struct StepCase {
    const char* length;
    std::vector<float> steps;
  };
  const StepCase cases[] = {
      {"4.0", {0, 0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f, 2.1f, 2.4f, 2.7f, 3.0f, 3.3f, 3.6f, 3.9f}},
      {"0.25", {0, 0.2375f}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.length);
    BranchSystem* plant = Plant(std::string("object trunk : BranchSpec { length = ") + c.length + "; " + kNoForks +
                                " " + kSquareRing + " cross_section = ring; };");
    ASSERT_NE(plant, nullptr);
    // Compiling does not grow the plant; the nodes that Trunk and Nodes look up exist after this
    // call.
    plant->ProcessBranches();
    BranchNode* trunk = Trunk(*plant);
    ASSERT_NE(trunk, nullptr);
    ASSERT_EQ(trunk->steps.size(), c.steps.size());
    for (size_t i = 0; i < c.steps.size(); ++i) EXPECT_NEAR(trunk->steps[i], c.steps[i], 1e-4f) << i;
    ASSERT_NE(trunk->points, nullptr);
    EXPECT_EQ(trunk->points->rows, int(c.steps.size()));
    EXPECT_EQ(trunk->points->columns, 8);
    // An upright trunk climbs straight up from the root.
    EXPECT_NEAR(Point(*trunk->points, trunk->points->rows - 1, 0).y, c.steps.back(), 1e-3f);
    // Both cases build their plant under the same default name in one root, so the first is taken
    // out of the tree and freed before the next is made.
    plant->RemoveForDelete();
    TreeNode::Free(plant);
  }
}

// The trunk's first point stays at the root, and the path takes over from the next step: step 1,
// at 0.3 along the line, lies at (0.3, 5, 0). No length is given, and the 14 steps match those of
// the length 4.0 case above.
TEST_F(BranchGrowth, ABranchWithASpineFollowsItFromTheSecondStepOn) {
  BranchSystem* plant = Plant(std::string("object trunk : BranchSpec { ") + kNoForks +
                              " object path : Line3D { points = (0, 5, 0, 10, 5, 0); }; spine = path; };");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  BranchNode* trunk = Trunk(*plant);
  ASSERT_NE(trunk, nullptr);
  ASSERT_EQ(trunk->spine.size(), 14u);
  ExpectPointNear(trunk->spine[0], XYZ{0, 0, 0});
  for (size_t i = 1; i < trunk->spine.size(); ++i) ExpectPointNear(trunk->spine[i], XYZ{trunk->steps[i], 5, 0});
}

// The expected angle of 1.0471975 is pi / 3, or 60 degrees. Attraction is set to 0 so that nothing
// bends the twigs away from the direction the fork gave them.
TEST_F(BranchGrowth, ConeForksLeaveAtTheForkAngleSpreadEvenlyAroundTheParent) {
  BranchSystem* plant = Plant(
      "object trunk : BranchSpec { fork_min_num = 2; fork_max_num = 2; top_num = 0;"
      " object twig : BranchSpec { length = 1; fork_min_num = 0; fork_max_num = 0; top_num = 0; }; };"
      " attraction = 0;");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  const auto twigs = Nodes(*plant, [](const BranchNode& n) { return n.level == 1; });
  ASSERT_GE(twigs.size(), 2u);
  const XYZ up{0, 1, 0};
  for (BranchNode* twig : twigs) EXPECT_NEAR(VectorAngle(twig->direction, up), 1.0471975f, 1e-4f);
  // The two forks of a group lie half a turn apart around the trunk.
  const XYZ a = twigs[0]->direction, b = twigs[1]->direction;
  // Dropping y leaves the heading around the trunk. In space two opposite twigs, each 60 degrees
  // from the vertical, are just 120 degrees apart, so the half turn shows in the horizontal part
  // alone.
  EXPECT_NEAR(VectorAngle(XYZ{a.x, 0, a.z}, XYZ{b.x, 0, b.z}), 3.1415926f, 1e-3f);
}

TEST_F(BranchGrowth, AFanDrawsItsAxisOnceIntoTheKind) {
  BranchSystem* plant = Plant(
      "object trunk : BranchSpec { fork_min_num = 3; fork_max_num = 3; top_num = 0;"
      " object twig : BranchSpec { style = (FanGrow); length = 1; fork_min_num = 0; fork_max_num = 0; top_num = 0; };"
      " };");
  ASSERT_NE(plant, nullptr);
  // The fan is the forks' kind's: the twigs spread as a fan.
  auto& fan = *dynamic_cast<BranchSpec&>(*plant->branch_spec).ChildSpecs().at(0);
  // The axis must be unset before growth, or the check after it would not show that growing drew
  // it.
  ASSERT_TRUE(IsUnsetPoint(fan.fan_face));
  plant->ProcessBranches();
  ASSERT_FALSE(IsUnsetPoint(fan.fan_face));
  // Taken by value: the field is read again after the second growth, and a reference would be
  // compared with itself.
  const XYZ axis = fan.fan_face;
  // The forks of a fan turn about its axis: each keeps the trunk's angle to it.
  const float trunkToAxis = VectorAngle(XYZ{0, 1, 0}, axis);
  const auto twigs = Nodes(*plant, [](const BranchNode& n) { return n.level == 1; });
  ASSERT_GE(twigs.size(), 3u);
  // Turning about an axis keeps a direction's angle to that axis, so the test can measure the
  // trunk's angle instead of needing to know which axis was drawn.
  for (BranchNode* twig : twigs) EXPECT_NEAR(VectorAngle(twig->direction, axis), trunkToAxis, 1e-3f);
  plant->Regenerate();
  plant->ProcessBranches();
  // The tolerance is 0 because the stored axis is reused as it is; a new draw, even a close one,
  // would fail.
  ExpectPointNear(fan.fan_face, axis, 0);
}

TEST_F(BranchGrowth, AKeptPlantIsRedrawnWithoutNewDraws) {
  BranchSystem* plant = Plant("object trunk : BranchSpec { object twig : BranchSpec { length = 1; }; };");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  const size_t grown = Nodes(*plant, [](const BranchNode&) { return true; }).size();
  // Without forks the second pass would have little to draw at random, and the check below would
  // prove nothing.
  EXPECT_GT(grown, 1u);
  EngineSRand(7);
  plant->ProcessBranches();
  // EngineRand must give the first number of a fresh generator with the same seed. One random draw
  // during the second ProcessBranches would have moved the sequence on and broken the match.
  EXPECT_EQ(EngineRand(), EngineRandom(7).Next());
  EXPECT_EQ(Nodes(*plant, [](const BranchNode&) { return true; }).size(), grown);
}

// The configured mark lets the world hand cursor moves over the plant to
// its handler.
TEST_F(BranchGrowth, AConfiguredPlantCarriesTheConfiguredMark) {
  BranchSystem* plant = Plant("object trunk : BranchSpec { };");
  ASSERT_NE(plant, nullptr);
  // The mark is cleared first, so finding it set afterwards is the work of ConfigureChildren. The
  // cast comes before the complement so that the mask is built at the full width of unsigned long.
  plant->flags &= ~static_cast<unsigned long>(kObjStatementRun);
  plant->ConfigureChildren(nullptr);
  EXPECT_NE(plant->flags & kObjStatementRun, 0u);
}

// A copy takes the plant's settings and grows a tree of its own.
TEST_F(BranchGrowth, ACopiedPlantKeepsItsSettingsAndGrowsItsOwnTree) {
  BranchSystem* plant = Plant("object trunk : BranchSpec { object twig : BranchSpec { length = 1; }; };");
  ASSERT_NE(plant, nullptr);
  // Set before growth and before the copy, so both the settings and a grown tree are there for
  // Copy to deal with.
  plant->age = 0.5f;
  plant->trunk_number = 2;
  plant->ProcessBranches();
  const auto all = [](const BranchNode&) { return true; };
  const size_t grown = Nodes(*plant, all).size();
  ASSERT_GT(grown, 1u);
  Object* made = plant->Copy(root_, "copy", 0, 0);
  auto* copy = made ? AsBranchSystem(made->AsNamedObject()) : nullptr;
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->branch_spec, nullptr);
  EXPECT_STREQ(copy->branch_spec->Name(), "trunk");
  EXPECT_EQ(copy->age, 0.5f);
  EXPECT_EQ(copy->trunk_number, 2);
  EXPECT_TRUE(Nodes(*copy, all).empty()) << "the source's tree is not shared";
  copy->ProcessBranches();
  const std::vector<BranchNode*> own = Nodes(*copy, all);
  EXPECT_GT(own.size(), 1u);
  const std::vector<BranchNode*> source = Nodes(*plant, all);
  // Nodes are compared by address, which catches a shared node even when both trees have the same
  // shape. The node counts are not compared with each other.
  for (BranchNode* node : own) EXPECT_EQ(std::find(source.begin(), source.end(), node), source.end());
}

// Clearing takes the points from the level 1 nodes but leaves the nodes linked in the tree. The
// next ProcessBranches fills them again, so the node count stays the same and the trunk, at level
// 0, keeps its shape.
TEST_F(BranchGrowth, ClearingALevelRegrowsItsNodesInTheKeptTree) {
  BranchSystem* plant =
      Plant("object trunk : BranchSpec { " + kSquareRing +
            " cross_section = ring;"
            " object twig : BranchSpec { length = 1; cross_section = ring; fork_min_num = 0; fork_max_num = 0; }; };");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  const auto all = [](const BranchNode&) { return true; };
  const auto twigs = [](const BranchNode& n) { return n.level == 1; };
  const size_t grown = Nodes(*plant, all).size();
  const size_t twigCount = Nodes(*plant, twigs).size();
  // With no twigs the loops below would pass without checking anything.
  ASSERT_GT(twigCount, 0u);
  // A copy of the point, since the spine is read again once the plant has been processed a second
  // time.
  const XYZ trunkTop = Trunk(*plant)->spine.back();
  plant->ClearResult(1, 1);
  for (BranchNode* twig : Nodes(*plant, twigs)) EXPECT_EQ(twig->points, nullptr);
  plant->ProcessBranches();
  EXPECT_EQ(Nodes(*plant, all).size(), grown);
  for (BranchNode* twig : Nodes(*plant, twigs)) {
    ASSERT_NE(twig->points, nullptr);
    EXPECT_GT(twig->length, 0);
  }
  ExpectPointNear(Trunk(*plant)->spine.back(), trunkTop);
}

// Two kinds with weights 0 and 0 add up to nothing to pick from, so the three forks asked for are
// dropped and the pick has to end without a kind.
TEST_F(BranchGrowth, AForkSpectrumWithoutAPositiveWeightGrowsNoFork) {
  BranchSystem* plant = Plant(
      "object trunk : BranchSpec { fork_spectrum = (0, 0); fork_min_num = 3; fork_max_num = 3;"
      " object a : BranchSpec { length = 1; }; object b : BranchSpec { length = 1; }; };");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  ASSERT_NE(Trunk(*plant), nullptr);
  EXPECT_EQ(Trunk(*plant)->firstChild, nullptr);
  EXPECT_FALSE(plant->growFlags & 1);
}

// With the side forks off, the top fork alone repeats the kind, which makes a chain of one node
// per level. Levels count from 0, so the deepest allowed is kMaxPlantLevels - 1 and holds exactly
// one node; without the bound the growth would never end.
TEST_F(BranchGrowth, AKindThatForksIntoItselfStopsAtTheLevelBound) {
  BranchSystem* plant = Plant("object trunk : BranchSpec { length = 1; fork_min_num = 0; fork_max_num = 0; };");
  ASSERT_NE(plant, nullptr);
  auto& trunk = dynamic_cast<BranchSpec&>(*plant->branch_spec);
  trunk.top_branch = &trunk;
  // Assigning the pointer takes no reference, so the test adds the one that belongs to it.
  trunk.AddRefObject(&trunk);
  plant->ProcessBranches();
  const auto deepest = Nodes(*plant, [](const BranchNode& n) { return n.level == kMaxPlantLevels - 1; });
  EXPECT_EQ(deepest.size(), 1u);
  EXPECT_TRUE(Nodes(*plant, [](const BranchNode& n) { return n.level >= kMaxPlantLevels; }).empty());
}

TEST_F(BranchGrowth, ADefaultLeafIsAUnitGridOfThirteenRowsByEightColumns) {
  BranchSystem* plant = Plant(std::string("object trunk : BranchSpec { ") + kNoForks +
                              " top_num = 1; object leaf : LeafSpec { }; top_branch = leaf; };");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  const auto leaves = Nodes(*plant, [](const BranchNode& n) { return n.HasFlag(kBranchLeaf); });
  ASSERT_EQ(leaves.size(), 1u);
  const XYZMatrix& grid = *leaves[0]->points;
  ASSERT_EQ(grid.rows, 13);
  ASSERT_EQ(grid.columns, 8);
  EXPECT_TRUE(leaves[0]->HasFlag(kBranchTop));
  // The top leaf points up along the trunk: its base middle lies on the
  // trunk's last axis point, its rows climb one unit, its columns span one.
  const XYZ axis = Trunk(*plant)->spine.back();
  // Rows run from 0 at the base to 12 at the tip and columns from 0 to 7 across, so these are the
  // two base corners and the upper end of the first edge.
  const XYZ left = Point(grid, 0, 0), right = Point(grid, 0, 7), tip = Point(grid, 12, 0);
  EXPECT_NEAR((left.x + right.x) / 2, axis.x, 1e-4f);
  EXPECT_NEAR(left.y, axis.y, 1e-4f);
  // Width is measured in x and z together, because the leaf may face any way around the upright
  // trunk.
  EXPECT_NEAR(std::hypot(right.x - left.x, right.z - left.z), 1.0f, 1e-4f);
  EXPECT_NEAR(tip.y - left.y, 1.0f, 1e-4f);
}

// The trunk runs along +z and the leaf's stem axis points along -z. Opposite vectors have a zero
// cross product and so give no axis to turn about, which is why the face axis is used. The corner
// that would lie at (-0.5, 0, 1) from the trunk's end comes out at (0.5, 0, -1).
TEST_F(BranchGrowth, ALeafOppositeItsStemAxisTurnsHalfAboutItsFace) {
  BranchSystem* plant =
      Plant(std::string("object trunk : BranchSpec { ") + kNoForks +
            " top_num = 1; object leaf : LeafSpec { stem_orientation = (0, 0, -1); }; top_branch = leaf; };"
            " trunk_dir = (0, 0, 1); attraction = 0;");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  const auto leaves = Nodes(*plant, [](const BranchNode& n) { return n.HasFlag(kBranchLeaf); });
  ASSERT_EQ(leaves.size(), 1u);
  const XYZMatrix& grid = *leaves[0]->points;
  const XYZ axis = Trunk(*plant)->spine.back();
  // Half a turn about the face axis (+y) takes +z to -z and -x to +x.
  const XYZ tip = Point(grid, 12, 0);
  EXPECT_NEAR(tip.z - axis.z, -1.0f, 1e-3f);
  EXPECT_NEAR(tip.x - axis.x, 0.5f, 1e-3f);
  EXPECT_NEAR(tip.y - axis.y, 0.0f, 1e-3f);
}

TEST_F(BranchGrowth, ALeafWithAProfileIsSweptAlongItsHeightAndOneWithASurfaceCopiesItsPoints) {
  // The blade runs from -0.5 to 0.5 in x, which gives the width of 1 checked below; the height
  // comes from the sweep.
  BranchSystem* plant = Plant(std::string("object trunk : BranchSpec { ") + kNoForks +
                              " top_num = 1; object leaf : LeafSpec { object blade : Line3D { points = (-0.5, 0, 0,"
                              " 0.5, 0, 0); }; cross_section = blade; spine_step = 4; }; top_branch = leaf; };");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  auto leaves = Nodes(*plant, [](const BranchNode& n) { return n.HasFlag(kBranchLeaf); });
  ASSERT_EQ(leaves.size(), 1u);
  ASSERT_NE(leaves[0]->points, nullptr);
  XYZ low{0, 0, 0}, high{0, 0, 0};
  GetMax(leaves[0]->points.get(), low, high);
  // Swept one leaf height along the trunk's upward direction.
  EXPECT_NEAR(high.y - low.y, 1.0f, 1e-3f);
  EXPECT_NEAR(high.x - low.x, 1.0f, 1e-3f);

  // The first plant is still in the root, so this one gets another name.
  auto* shaped = Plant(std::string("object trunk : BranchSpec { ") + kNoForks +
                           " top_num = 1; object leaf : LeafSpec { object grid : Plane { x_size = 2; y_size = 2; };"
                           " surface = grid; }; top_branch = leaf; };",
                       "shaped");
  ASSERT_NE(shaped, nullptr);
  shaped->ProcessBranches();
  leaves = Nodes(*shaped, [](const BranchNode& n) { return n.HasFlag(kBranchLeaf); });
  ASSERT_EQ(leaves.size(), 1u);
  ASSERT_NE(leaves[0]->points, nullptr);
  EXPECT_GE(leaves[0]->colorIndex, -1);
  GetMax(leaves[0]->points.get(), low, high);
  // The longest of the three sides is taken, so the test does not depend on the plane the leaf
  // ends up in; 1.9 leaves a little room below the grid's size of 2.
  EXPECT_GT(std::max({high.x - low.x, high.y - low.y, high.z - low.z}), 1.9f);
}

// Age acts on drawing, not on growth: the trunk keeps its 14 rows, while LastDrawnRow and
// GrowthScale tell how much of it and of its forks is shown. The tree is grown once here, and the
// later ages are asked of the same nodes.
TEST_F(BranchGrowth, AgeCutsTheTrunkAndShrinksTheForksNearTheCut) {
  BranchSystem* plant = Plant(
      "object trunk : BranchSpec { fork_min_num = 1; fork_max_num = 1; start_fork_length = 0.5;"
      " " +
      kSquareRing + " cross_section = ring; object twig : BranchSpec { length = 1; " + kNoForks +
      " }; }; age = 0.5; top_age = 0.8;");
  ASSERT_NE(plant, nullptr);
  // One group of forks after the start only.
  dynamic_cast<BranchSpec&>(*plant->branch_spec).fork_length.constValue = 100;
  plant->ProcessBranches();
  BranchNode* trunk = Trunk(*plant);
  ASSERT_NE(trunk, nullptr);
  ASSERT_EQ(trunk->points->rows, 14);
  EXPECT_EQ(plant->LastDrawnRow(*trunk), 7);
  // The trunk has no parent that could be cut, so -1 stands in for the parent's last drawn row.
  EXPECT_FLOAT_EQ(plant->GrowthScale(*trunk, -1), 0.5f);
  const auto forks = Nodes(*plant, [](const BranchNode& n) { return n.level == 1 && !n.HasFlag(kBranchTop); });
  ASSERT_EQ(forks.size(), 1u);
  // Forks start at length 0.5, and the first step not below it is step 2, at 0.6.
  EXPECT_EQ(forks[0]->forkStep, 2);
  EXPECT_NEAR(plant->GrowthScale(*forks[0], 7), 0.3f, 1e-5f);
  const auto tops = Nodes(*plant, [](const BranchNode& n) { return n.HasFlag(kBranchTop); });
  ASSERT_EQ(tops.size(), 1u);
  // The top fork sits on the last of the 14 rows, index 13, which lies beyond the cut at row 7.
  EXPECT_EQ(tops[0]->forkStep, 13);
  // At age 0.9 the top fork shows at its own half size.
  SetNumber(plant, "age", 0.9, kKernelFloat);
  EXPECT_EQ(plant->LastDrawnRow(*trunk), 12);
  // An age of 0.9 is halfway from top_age 0.8 to the full age of 1, hence the scale of 0.5.
  EXPECT_NEAR(plant->GrowthScale(*tops[0], 12), 0.5f, 1e-5f);
  SetNumber(plant, "age", 1.0, kKernelFloat);
  // At full age -1 means that no row is cut off, and passing it on gives the fork its full scale.
  EXPECT_EQ(plant->LastDrawnRow(*trunk), -1);
  EXPECT_FLOAT_EQ(plant->GrowthScale(*tops[0], -1), 1.0f);
}

// Shifts of 500 are wider than the whole 0 to 255 range of a channel, so nearly every vertex
// should differ from the base colour if the jitter were drawn again.
TEST_F(BranchGrowth, JitteredColoursAreDrawnOnceAndKept) {
  BranchSystem* plant =
      Plant("object trunk : BranchSpec { " + std::string(kNoForks) + " " + kSquareRing + " cross_section = ring;" +
            " color_variation = ((200, 100, 50, 255)); red_shift = 500; alpha_shift = 500; };");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  BranchNode* trunk = Trunk(*plant);
  ASSERT_NE(trunk, nullptr);
  ColorMatrix* first = plant->GetBranchColorMatrix(*trunk);
  ASSERT_NE(first, nullptr);
  // Copied out because the second call returns the same matrix, and comparing that with itself
  // would show nothing. The product is formed in 64 bits so that a large grid cannot overflow int.
  const std::vector<RGBA> kept(first->Colors(), first->Colors() + int64_t(first->rows) * first->columns);
  ColorMatrix* second = plant->GetBranchColorMatrix(*trunk);
  ASSERT_EQ(second, first);
  for (size_t v = 0; v < kept.size(); ++v) {
    EXPECT_EQ(second->Colors()[v].red, kept[v].red);
    EXPECT_EQ(second->Colors()[v].alpha, kept[v].alpha);
  }
  // Shows that jitter was applied at all; unshifted colours would pass the loop above too.
  EXPECT_TRUE(std::any_of(kept.begin(), kept.end(), [](RGBA c) { return c.red != 200; }));
}

// The four trunks share one colour but not one length, so a matrix kept per colour alone would
// have the wrong number of rows for some of them.
TEST_F(BranchGrowth, BranchesOfOneColourGetColoursOfTheirOwnGridSize) {
  BranchSystem* plant =
      Plant(std::string("object trunk : BranchSpec { ") + kNoForks + " length_shift = 100; " + kSquareRing +
            " cross_section = ring; color_variation = ((10, 20, 30, 255)); };" + " trunk_number = 4;");
  ASSERT_NE(plant, nullptr);
  plant->ProcessBranches();
  const auto trunks = Nodes(*plant, [](const BranchNode& n) { return n.level == 0; });
  ASSERT_EQ(trunks.size(), 4u);
  std::set<int> sizes;
  for (BranchNode* trunk : trunks) {
    ColorMatrix* colours = plant->GetBranchColorMatrix(*trunk);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->rows, trunk->points->rows);
    EXPECT_EQ(colours->columns, trunk->points->columns);
    EXPECT_EQ(colours->Colors()[0].green, 20);
    sizes.insert(trunk->points->rows);
  }
  // Makes sure the random lengths did give different grids, without which the size checks would
  // prove little.
  EXPECT_GT(sizes.size(), 1u);
}

TEST_F(BranchGrowth, TheBoundsCoverTheGrownGridsPickTheirBoxAndStayAsGivenWithoutAKind) {
  BranchSystem* plant =
      Plant(std::string("object trunk : BranchSpec { ") + kNoForks + " " + kSquareRing + " cross_section = ring; };");
  ASSERT_NE(plant, nullptr);
  XYZWHD box{0, 0, 0, 0, 0, 0};
  // ProcessBranches is not called in this test, so the box has to come with growth that this call
  // brings about itself.
  plant->BoundBoxBeforeTransform(box, 0);
  EXPECT_NEAR(box.x, -0.1f, 1e-3f);
  EXPECT_NEAR(box.w, 0.2f, 1e-3f);
  EXPECT_NEAR(box.y, 0.0f, 1e-3f);
  // The height is the last step of the trunk, 3.9, and not its length of 4. The width of 0.2 is
  // the ring's reach of 0.1 to either side.
  EXPECT_NEAR(box.h, 3.9f, 1e-3f);
  // Picking answers the plant for a point on its box, nothing beside it.
  float depth = 0;
  XYZ hit{0, 0, 0}, normal{0, 0, 0};
  XY texcoord{0, 0};
  // (0, 2) lies within x from -0.1 to 0.1 and y from 0 to 3.9; (5, 2) is far outside in x.
  EXPECT_EQ(plant->PickSelf(XY{0, 2}, nullptr, 0, depth, hit, normal, texcoord, false), plant);
  EXPECT_EQ(plant->PickSelf(XY{5, 2}, nullptr, 0, depth, hit, normal, texcoord, false), nullptr);
  auto* bare = MakeAs<BranchSystem>("bare", "BranchSystem { }");
  ASSERT_NE(bare, nullptr);
  // A plant without a kind has nothing to measure and must leave the caller's box alone. The six
  // values all differ, so a field that was reset or swapped would show.
  XYZWHD given{1, 2, 3, 4, 5, 6};
  bare->BoundBoxBeforeTransform(given, 0);
  EXPECT_FLOAT_EQ(given.x, 1);
  EXPECT_FLOAT_EQ(given.d, 6);
}

}  // namespace
}  // namespace plant_test
