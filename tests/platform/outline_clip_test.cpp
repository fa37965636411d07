// Outlines as clip shapes and hit areas on a device of one pixel per unit:
// regions of outlines and groups, area hit tests, clips set once, at random
// and tiled, and real outlines in the 2D collision test.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/geometry/collision/collision.h"
#include "engine/geometry/collision/collision_2d.h"
#include "engine/geometry/hit_settings.h"
#include "engine/geometry/hit_test.h"
#include "engine/platform/blank.h"
#include "tests/platform/outline_device_fixture.h"
#include "tests/platform/outline_fixture.h"

namespace {

using testing_support::OutlineTest;

// Five points for four sides: the first is repeated so that the path closes itself. With left 5,
// top 5 and side 10 it runs (5,5), (15,5), (15,15), (5,15), (5,5).
std::vector<XYZ> SquarePath(float left, float top, float side) {
  return {{left, top, 0},
          {left + side, top, 0},
          {left + side, top + side, 0},
          {left, top + side, 0},
          {left, top, 0}};
}

class OutlineClipTest : public OutlineTest {
 protected:
  OutlineCurveLine* Square(float left, float top, float side, NamedObject* parent = nullptr) {
    return Make<OutlineCurveLine>(SquarePath(left, top, side), parent);
  }
  // A group of separate strokes: a 20-unit square with a 10-unit one inside.
  OutlineGroup* NestedSquares(uint32_t extraStyle) {
    auto* group = new OutlineGroup(nullptr, holder);
    // The bit is added to the style the group was built with, so passing 0 gives an ordinary
    // group.
    group->style |= extraStyle;
    Square(0, 0, 20, group);
    Square(5, 5, 10, group);
    return group;
  }
  // No value means that the device has no clip at all, which is different from a clip whose region
  // is empty.
  std::optional<os::Region> Clip() { return gc.device.GetClipRegion(); }

  testing_support::UnitPixelDeviceGC gc;
};

TEST_F(OutlineClipTest, AnXorRegionGroupOfNestedSquaresIsAFrame) {
  const std::optional<os::Region> frame = NestedSquares(kOutlineXorRegion)->GetClipRegion(0, 0, WH{1, 1});
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Box(), (os::IRect{0, 0, 20, 20}));
  struct Probe {
    int x, y;
    bool inFrame;
  };
  // Right and bottom edges are exclusive. The outer square covers pixels 0 to 19 and the hole 5 to
  // 14, so (14, 14) is still in the hole, (17, 10) is in the frame and (20, 10) is just outside.
  for (const Probe& p : {Probe{2, 2, true}, Probe{17, 10, true}, Probe{10, 17, true}, Probe{5, 5, false},
                         Probe{10, 10, false}, Probe{14, 14, false}, Probe{20, 10, false}})
    EXPECT_EQ(frame->Contains(p.x, p.y), p.inFrame) << p.x << "," << p.y;
  const std::optional<os::Region> united = NestedSquares(0)->GetClipRegion(0, 0, WH{1, 1});
  ASSERT_TRUE(united);
  EXPECT_EQ(*united, os::Region(os::IRect{0, 0, 20, 20})) << "without XorRegion the members unite";
}

TEST_F(OutlineClipTest, ARegionIsPlacedAndScaledAndNeedsAScaleAndPoints) {
  OutlineCurveLine* square = Square(0, 0, 10);
  // The outline is scaled first and then moved: the square of 10 becomes 20 by 10, and the offset
  // gives 3 + 20 = 23 and 4 + 10 = 14. Moving first would put the left edge at 6.
  const std::optional<os::Region> placed = square->GetClipRegion(3, 4, WH{2, 1});
  ASSERT_TRUE(placed);
  EXPECT_EQ(*placed, os::Region(os::IRect{3, 4, 23, 14}));
  EXPECT_FALSE(square->GetClipRegion(0, 0, WH{0, 1}));
  EXPECT_FALSE(square->GetClipRegion(0, 0, WH{1, -1}));
  EXPECT_FALSE((new OutlineGroup(nullptr, holder))->GetClipRegion(0, 0, WH{1, 1})) << "no members";
  SetCurrentDrawGC(nullptr);
  EXPECT_FALSE(square->GetClipRegion(0, 0, WH{1, 1})) << "no device";
  // Makes the fixture's device current again, since the null set above would otherwise outlast
  // this check.
  SetCurrentDrawGC(&gc);
}

TEST_F(OutlineClipTest, HitTestAnswersTheEdgeOrTheFilledArea) {
  // The settings are shared beyond this test, so they are saved here and put back at the end.
  const HitSettings saved = GetHitSettings();
  SetHitSettings(HitSettings{0.5f, 1});
  OutlineCurveLine* square = Square(0, 0, 20);
  struct Case {
    float x, y;
    float distance;
    unsigned long status;
  };
  // With a tolerance of 0.5, x = 19.8 is 0.2 from the right side and hits the edge, while (10, 10)
  // is 10 from each side and hits only the area. A miss reports the distance 100000.
  const Case cases[] = {
      {10, 10, 0, kHitInside},        // the edge test misses, the area holds it
      {19.8f, 10, 0, kHitEdge},       // within the tolerance of the edge
      {40, 40, 100000, 0},            // outside
      {-3, 10, 100000, 0},
  };
  for (const Case& c : cases) {
    // Status and hit start with values that are wrong for a miss, so the test notices if a miss
    // leaves them unwritten.
    unsigned long status = 77;
    Outline* hit = square;
    EXPECT_FLOAT_EQ(square->HitTest(c.x, c.y, status, hit), c.distance) << c.x << "," << c.y;
    EXPECT_EQ(status, c.status) << c.x << "," << c.y;
    EXPECT_EQ(hit, c.status ? square : nullptr);
  }
  SetHitSettings(saved);
}

TEST_F(OutlineClipTest, RandomCopiesUseTheEngineGeneratorAndAtLeastOneIsPlaced) {
  // A unit square at scale 10 centred at (30, 30): copies start at (25, 25)
  // and move by up to 10 · r / 32670.
  OutlineCurveLine* square = Square(0, 0, 1);
  // Takes the generator by reference, because each copy uses up two numbers, x before y. A number
  // of 16335 is half of 32670 and moves a copy by 5, so its left edge goes from 25 to 30.
  auto expected = [](EngineRandom& g) {
    const float rx = float(g.Next()), ry = float(g.Next());
    const int left = int(RoundPixel(25 + 10 * rx / 32670.0f));
    const int top = int(RoundPixel(25 + 10 * ry / 32670.0f));
    return os::Region(os::IRect{left, top, left + 10, top + 10});
  };
  for (const int count : {0, 1, 3}) {
    gc.device.SetClipRegion(nullptr);
    // Both generators start from the same seed and so yield the same numbers. They are seeded anew
    // for each count, since the previous round used some up.
    EngineSRand(7);
    EngineRandom sequence(7);
    square->SetClipRandom(XY{30, 30}, WH{10, 10}, count);
    os::Region copies = expected(sequence);
    // The first copy was made before the loop, which therefore starts at 1: counts 0 and 1 both
    // expect one copy, and count 3 expects three.
    for (int i = 1; i < count; ++i) copies.Combine(copies, expected(sequence), os::RegionOp::Or);
    ASSERT_TRUE(Clip()) << count;
    EXPECT_EQ(*Clip(), copies) << count;
  }
}

TEST_F(OutlineClipTest, TiledCopiesCoverTheAreaOncePerTile) {
  // A square of a quarter of the area, tiles of half the area: four copies.
  OutlineCurveLine* square = Square(0, 0, 0.25f);
  square->SetClipTile(XY{0, 0}, WH{40, 40}, XY{kUnsetCoordinate, kUnsetCoordinate}, WH{0.5f, 0.5f});
  os::Region centred;
  // A tile is 0.5 · 40 = 20 wide and a copy 0.25 · 40 = 10. Half of the remaining 10 lies on each
  // side, so copies start at 5 and at 20 + 5 = 25.
  for (const int left : {5, 25})
    for (const int top : {5, 25}) centred.Combine(centred, os::Region(os::IRect{left, top, left + 10, top + 10}), os::RegionOp::Or);
  ASSERT_TRUE(Clip());
  EXPECT_EQ(*Clip(), centred) << "unset offsets centre each copy in its tile";
  gc.device.SetClipRegion(nullptr);
  square->SetClipTile(XY{0, 0}, WH{40, 40}, XY{0, 0}, WH{0.5f, 0.5f});
  ASSERT_TRUE(Clip());
  EXPECT_TRUE(Clip()->Contains(0, 0));
  // With offset 0 the copy sits in the corner of its tile and covers 0 to 9. Pixel 10 is in the
  // gap before the next tile at 20.
  EXPECT_FALSE(Clip()->Contains(10, 10));
  gc.device.SetClipRegion(nullptr);
  // Tiles of 1e-7 would mean about ten million copies along each axis. The clip was cleared just
  // before, so finding none shows that nothing was set.
  square->SetClipTile(XY{0, 0}, WH{40, 40}, XY{0, 0}, WH{1e-7f, 1e-7f});
  EXPECT_FALSE(Clip()) << "too many copies: no clip change";
}

TEST_F(OutlineClipTest, AGroupClipUnitesItsMembersAndCombinesWithTheClipBefore) {
  auto* pair = new OutlineGroup(nullptr, holder);
  Square(0, 0, 10, pair);
  Square(20, 0, 10, pair);
  const os::Region both = [] {
    os::Region r(os::IRect{0, 0, 10, 10});
    r.Combine(r, os::Region(os::IRect{20, 0, 30, 10}), os::RegionOp::Or);
    return r;
  }();
  struct Case {
    int mode;
    os::RegionOp op;
  };
  const os::Region before(os::IRect{0, 0, 25, 64});
  for (const Case& c : {Case{1, os::RegionOp::And}, Case{2, os::RegionOp::Or}, Case{4, os::RegionOp::Diff}}) {
    // Set again in each round, because SetClip replaces the clip it combines with.
    gc.device.SetClipRegion(&before);
    ASSERT_TRUE(pair->SetClip(0, 0, WH{1, 1}, c.mode));
    os::Region expected;
    // The earlier clip is the first operand, which matters for Diff: the members are cut out of
    // it, not the reverse. As it ends at x = 25, And keeps the first square and only 20 to 24 of
    // the second.
    expected.Combine(before, both, c.op);
    EXPECT_EQ(*Clip(), expected) << c.mode;
  }
  gc.device.SetClipRegion(nullptr);
  // A missing clip counts as no limit. Were it taken as an empty region, this intersection would
  // leave nothing.
  ASSERT_TRUE(pair->SetClip(0, 0, WH{1, 1}, 1));
  EXPECT_EQ(*Clip(), both) << "without a clip before, the members' area is the clip";
  EXPECT_FALSE((new OutlineGroup(nullptr, holder))->SetClip(0, 0, WH{1, 1}, 1));
  EXPECT_EQ(*Clip(), both) << "a group without members leaves the clip";
}

TEST_F(OutlineClipTest, ASingleStrokeGroupClipsToItsPathWhetherOrNotAClipWasSet) {
  auto* path = new OutlineGroup(nullptr, holder);
  path->style |= kOutlineSingleStroke;
  // Neither member encloses the square alone: the first runs along two sides, and the second only
  // from (0, 10) back to the start. Joined into one path, with the step from (10, 10) to (0, 10)
  // between them, they outline all of it.
  Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, path);
  Make<OutlineCurveLine>({{0, 10, 0}, {0, 0, 0}}, path);
  ASSERT_TRUE(path->SetClip(0, 0, WH{1, 1}, 2));
  EXPECT_EQ(*Clip(), os::Region(os::IRect{0, 0, 10, 10}));
  const os::Region before(os::IRect{5, 0, 64, 64});
  gc.device.SetClipRegion(&before);
  // Mode 2 united the areas for the ordinary group in the test before, but here the result is the
  // part common to both, x 5 to 9.
  ASSERT_TRUE(path->SetClip(0, 0, WH{1, 1}, 2));
  EXPECT_EQ(*Clip(), os::Region(os::IRect{5, 0, 10, 10})) << "cut by the clip before";
}

TEST_F(OutlineClipTest, RealOutlinesMeetTheCollisionTest) {
  // A triangle: its bounding box is hit where the triangle is not.
  auto* triangle = Make<OutlineCurveLine>({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}});
  const HitSettings saved = GetHitSettings();
  SetHitSettings(HitSettings{0.1f, 1});
  // The move ends at (8, 8), inside the 10 by 10 box but beyond the slanted side, where x + y
  // exceeds 10. The result goes by this end point.
  CollisionStruct past;
  past.from = XYZ{-5, 8, 0};
  past.to = XYZ{8, 8, 0};
  EXPECT_EQ(CollisionOutline(past, triangle), 0);
  // This move ends inside the triangle. The contact is the point where it came in, on the left
  // side at (0, 2), not its end at (2, 2).
  CollisionStruct into;
  into.from = XYZ{-5, 2, 0};
  into.to = XYZ{2, 2, 0};
  ASSERT_EQ(CollisionOutline(into, triangle), 1);
  EXPECT_NEAR(into.contact.x, 0, 1e-4);
  EXPECT_NEAR(into.contact.y, 2, 1e-4);
  SetHitSettings(saved);
}

// An eraser that notes the region it was asked to erase in.
class NotingEraser : public Eraser {
 public:
  using Eraser::Eraser;
  // The region is copied, because the pointer need not stay valid after the call. A null limit is
  // noted as no value, meaning that the whole area is erased.
  void Erase(XYWH*, bool, const os::Region* limit, const os::Region*) override {
    erased = limit ? std::optional<os::Region>(*limit) : std::nullopt;
  }
  std::optional<os::Region> erased;
};

TEST_F(OutlineClipTest, AnEraserErasesWithinItsClipOutlineWhereItStands) {
  auto* eraser = new NotingEraser(KernelType(kKernelObject)->ClassID(), "eraser", holder);
  eraser->x = 10;
  eraser->y = 20;
  eraser->width = 30;
  eraser->height = 10;
  XYWH area{0, 0, 64, 64};
  eraser->EraseInClip(&area, false, nullptr);
  EXPECT_FALSE(eraser->erased) << "no clip outline: the whole area";
  // A unit square: the clip is the eraser's own box.
  eraser->clip = Square(0, 0, 1);
  eraser->EraseInClip(&area, false, nullptr);
  ASSERT_TRUE(eraser->erased);
  // The outline is scaled by the eraser's size and moved to its position: 10 + 1 · 30 = 40 and 20
  // + 1 · 10 = 30.
  EXPECT_EQ(*eraser->erased, os::Region(os::IRect{10, 20, 40, 30}));
  const os::Region limit(os::IRect{0, 0, 20, 64});
  eraser->EraseInClip(&area, false, &limit);
  ASSERT_TRUE(eraser->erased);
  EXPECT_EQ(*eraser->erased, os::Region(os::IRect{10, 20, 20, 30})) << "cut by the region asked for";
  // Detached before the test ends, so that the eraser holds no pointer to the square, whichever of
  // the two goes first.
  eraser->clip = nullptr;
}

}  // namespace
