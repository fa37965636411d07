// Regions of the walk-through world: points of the floor inside and outside
// 2D and 3D outlines placed in their zone, the first border crossed by a
// step, and the region list's search and current region.
#include "engine/3d/objects/walkthrough/region_3d.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/3d/objects/walkthrough/walkthrough_test_support.h"

namespace {

using walkthrough_test::WalkthroughFixture;

constexpr ZonePlacement kZone{100, 200, 500, 500};

// A closed square from (low, low) to (high, high) in the floor plane: a 2D
// outline's (x, y), or a 3D outline's (x, z) with every y at 1000.
std::vector<XYZ> Square(float low, float high, bool threeD) {
  std::vector<XYZ> corners{{low, low, 0}, {high, low, 0}, {high, high, 0}, {low, high, 0}, {low, low, 0}};
  if (threeD)
    for (XYZ& p : corners) p = XYZ{p.x, 1000, p.y};
  return corners;
}

class Regions : public WalkthroughFixture {
 protected:
  void SetUp() override {
    WalkthroughFixture::SetUp();
    list_ = NewOf<Region3DList>("Region3DList", "regions", world_);
    ASSERT_NE(list_, nullptr);
  }
  Region3D* NewRegion(const char* name, const std::vector<XYZ>& outline, bool threeD) {
    auto* region = NewOf<Region3D>("Region3D", name, list_);
    Refer<NamedObject>(region, region->outline, Line(region, outline, threeD));
    region->Initialize();
    return region;
  }

  Region3DList* list_ = nullptr;
};

TEST_F(Regions, FloorPointsAreTestedAgainstTheOutlineInItsZone) {
  struct Case {
    bool threeD;
    XYZ point;
    ZonePlacement zone;
    bool inside;
  };
  const Case cases[] = {
      {false, {105, -50, 205}, kZone, true},   // (x, y) of a 2D outline against the walker's (x, z)
      {true, {105, -50, 205}, kZone, true},    // (x, z) of a 3D outline; its y of 1000 is not read
      {false, {95, 0, 205}, kZone, false},     // left of the square
      {true, {105, 0, 215}, kZone, false},     // beyond it in z
      {false, {5, 0, 5}, {0, 0, 500, 500}, true},
      {false, {105, 0, 205}, {100, 200, 0, 500}, false},   // a zone without width
      {true, {105, 0, 205}, {100, 200, 500, -1}, false},   // nor depth
  };
  for (const Case& c : cases) {
    Region3D* region = NewRegion("region", Square(0, 10, c.threeD), c.threeD);
    EXPECT_EQ(region->ContainsPoint(c.point, c.zone) != 0, c.inside)
        << (c.threeD ? "3D " : "2D ") << c.point.x << ", " << c.point.z;
    Drop(region);
  }
}

TEST_F(Regions, TooFewPointsOrNoOutlineHoldNothing) {
  Region3D* pair = NewRegion("pair", {{0, 0, 0}, {10, 0, 10}}, true);
  Region3D* segment = NewRegion("segment", {{0, 0, 0}, {10, 10, 0}}, false);
  auto* bare = NewOf<Region3D>("Region3D", "bare", list_);
  for (Region3D* region : {pair, segment, bare}) {
    EXPECT_EQ(region->ContainsPoint(XYZ{105, 0, 205}, kZone), 0u) << region->Name();
    XYZ hit{}, edge{};
    EXPECT_FALSE(region->CrossingPoint(XYZ{90, 0, 205}, XYZ{120, 0, 205}, hit, edge, kZone)) << region->Name();
  }
}

TEST_F(Regions, ACrossingGivesThePointAndTheEdgeCrossed) {
  for (bool threeD : {false, true}) {
    Region3D* region = NewRegion("region", Square(0, 10, threeD), threeD);
    XYZ hit{}, edge{};
    // Into the square through its last edge, (0, 10) to (0, 0).
    ASSERT_TRUE(region->CrossingPoint(XYZ{95, 7, 205}, XYZ{105, 7, 205}, hit, edge, kZone));
    EXPECT_EQ(hit, (XYZ{100, 0, 205}));
    EXPECT_EQ(edge, (XYZ{0, 0, -10}));
    // Across two edges: the first in point order, (0, 0) to (10, 0), not the nearer one.
    ASSERT_TRUE(region->CrossingPoint(XYZ{105, 0, 215}, XYZ{105, 0, 195}, hit, edge, kZone));
    EXPECT_EQ(hit, (XYZ{105, 0, 200}));
    EXPECT_EQ(edge, (XYZ{10, 0, 0}));
    EXPECT_FALSE(region->CrossingPoint(XYZ{102, 0, 202}, XYZ{108, 0, 208}, hit, edge, kZone)) << "inside";
    Drop(region);
  }
}

TEST_F(Regions, TheListFindsTheFirstRegionHoldingThePoint) {
  Region3D* near = NewRegion("near", Square(0, 10, false), false);
  Region3D* far = NewRegion("far", Square(5, 15, true), true);
  far->style = kRegionProhibit;
  struct Case {
    XYZ point;
    Region3D* found;
  };
  const Case cases[] = {{{107, 0, 207}, near}, {{112, 0, 212}, far}, {{130, 0, 230}, nullptr}, {{103, 0, 203}, near}};
  for (const Case& c : cases) {
    EXPECT_EQ(list_->FindRegion(c.point, kZone), c.found) << c.point.x;
    EXPECT_EQ(list_->current, c.found);
  }
  // The current region that goes is forgotten.
  Drop(near);
  EXPECT_EQ(list_->current, nullptr);
  EXPECT_EQ(list_->FindRegion(XYZ{107, 0, 207}, kZone), far);
  Drop(far);
  EXPECT_EQ(list_->current, nullptr);
}

TEST_F(Regions, AChangedOutlineIsReadAnew) {
  Region3D* region = NewRegion("region", Square(0, 10, true), true);
  EXPECT_NE(region->ContainsPoint(XYZ{105, 0, 205}, kZone), 0u);
  auto* outline = dynamic_cast<OutlineCurve*>(region->outline);
  outline->SetControlPoints(Square(20, 30, true));
  EXPECT_EQ(region->ContainsPoint(XYZ{105, 0, 205}, kZone), 0u);
  EXPECT_NE(region->ContainsPoint(XYZ{125, 0, 225}, kZone), 0u);
  // Another outline, given through the field.
  auto* other = Line(region, Square(40, 50, true), true);
  region->outline->SubRefObject(region);
  Refer<NamedObject>(region, region->outline, other);
  region->WhenAttributeChanged(&region->outline);
  EXPECT_NE(region->ContainsPoint(XYZ{145, 0, 245}, kZone), 0u);
  // A deleted outline leaves the region empty.
  Drop(other);
  EXPECT_EQ(region->outline, nullptr);
  EXPECT_EQ(region->ContainsPoint(XYZ{145, 0, 245}, kZone), 0u);
}

}  // namespace
