// Stairs: the treads between the two ground curves, slabs and the solid
// profile, the base of risers, the indent, rail posts, heights for walkers,
// spiral stairs, and the refusal of step counts out of range.
#include "engine/3d/objects/architecture/stair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/3d/geometry/line_set.h"
#include "engine/3d/geometry/primitive_face.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/objects/walkthrough/room.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/objects/architecture/architecture_draw_support.h"
#include "tests/3d/objects/walkthrough/walkthrough_test_support.h"

namespace {

using face_set_test::Elements;
using face_set_test::Entries;
using face_set_test::Near;
using walkthrough_test::WalkthroughFixture;

class Stairs : public WalkthroughFixture {
 protected:
  // A stair on the default curves, initialised.
  template <class T = Stair>
  T* NewStair(const char* className = "Stair", float thickness = 0, uint32_t stairStyle = 0) {
    auto* stair = NewOf<T>(className, "stair", world_);
    stair->thickness = thickness;
    stair->stair_style = stairStyle;
    stair->Initialize();
    return stair;
  }
};

TEST_F(Stairs, TheDefaultStairHasTenTreadsOneApart) {
  Stair* stair = NewStair();
  ASSERT_NE(stair->right_curve, nullptr);
  ASSERT_NE(stair->left_curve, nullptr);
  const std::vector<XYZ> p = Elements(stair->GetPoints());
  ASSERT_EQ(p.size(), 40u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(p[size_t(4 * i)].y, float(i)) << i;
    EXPECT_FLOAT_EQ(p[size_t(4 * i)].x, -3) << i;
    EXPECT_FLOAT_EQ(p[size_t(4 * i + 1)].x, 3) << i;
    EXPECT_NEAR(p[size_t(4 * i)].z - p[size_t(4 * i + 2)].z, 1.4f, 1e-4f) << i;
  }
  // Two triangles a tread, and a base of the nine risers.
  EXPECT_EQ(Entries(stair->GetIndex()).size(), 10u * 8);
  ASSERT_NE(stair->Base(), nullptr);
  EXPECT_TRUE(stair->Base()->flags & kObjInternal);
  EXPECT_EQ(Entries(stair->Base()->index).size(), 9u * 8);
  EXPECT_EQ(stair->Base()->points, nullptr) << "without an indent the base stands on the stair's points";
  EXPECT_EQ(stair->ObjTag2(), 200u);
}

TEST_F(Stairs, ASlabThickerThanAStepMakesOneSolidProfile) {
  Stair* stair = NewStair("Stair", 1.5f);
  const std::vector<int32_t> index = Entries(stair->GetIndex());
  EXPECT_EQ(ElementCount(stair->points), 40);
  EXPECT_EQ(stair->Base(), nullptr);
  // 19 tread-and-riser quads, then two side walls of 18 triangles.
  ASSERT_EQ(index.size(), 19u * 8 + 2 * 18 * 4);
  EXPECT_EQ(std::vector<int32_t>(index.begin(), index.begin() + 8), (std::vector<int32_t>{0, 1, 2, -1, 2, 1, 3, -1}));
  EXPECT_EQ(std::vector<int32_t>(index.begin() + 152, index.begin() + 156), (std::vector<int32_t>{0, 2, 4, -1}));
  // NoTop and NoBottom leave the side walls out.
  stair->style |= kFaceNoTop | kFaceNoBottom;
  stair->WhenAttributeChanged(&stair->style);
  EXPECT_EQ(Entries(stair->GetIndex()).size(), 19u * 8);
}

TEST_F(Stairs, AThinSlabAddsBottomsFrontsAndSides) {
  Stair* stair = NewStair("Stair", 0.5f);
  const std::vector<XYZ> p = Elements(stair->GetPoints());
  ASSERT_EQ(p.size(), 80u);
  EXPECT_FLOAT_EQ(p[40 + 4 * 3].y, 2.5f);
  // Treads, then a front and two sides a step.
  const std::vector<int32_t> index = Entries(stair->GetIndex());
  EXPECT_EQ(index.size(), 10u * 8 + 10 * 3 * 8);
  EXPECT_EQ(std::vector<int32_t>(index.begin() + 80, index.begin() + 88),
            (std::vector<int32_t>{0, 40, 41, -1, 0, 41, 1, -1}));
  EXPECT_NE(stair->Base(), nullptr);
}

TEST_F(Stairs, AnIndentMovesTheNearEdgeBackAndTheBaseKeepsTheRawPoints) {
  auto* stair = NewOf<Stair>("Stair", "stair", world_);
  stair->indent = 0.2f;
  stair->Initialize();
  const std::vector<XYZ> p = Elements(stair->GetPoints());
  // The curves run towards -z: the near edge moves back to +z.
  EXPECT_NEAR(p[4].z, -1.4f + 0.2f, 1e-4f);
  EXPECT_NEAR(p[6].z, -2.8f, 1e-4f);
  stair->GetIndex();
  ASSERT_NE(stair->Base(), nullptr);
  ASSERT_EQ(ElementCount(stair->Base()->points), 40);
  EXPECT_NEAR((*stair->Base()->points)[4].z, -1.4f, 1e-4f);
  // Going down, the far edge moves forward instead.
  stair->height = -10;
  stair->WhenAttributeChanged(&stair->height);
  const std::vector<XYZ> down = Elements(stair->GetPoints());
  EXPECT_NEAR(down[4].z, -1.4f, 1e-4f);
  EXPECT_NEAR(down[6].z, -2.8f - 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(down[4].y, -1);
}

TEST_F(Stairs, HeightsAreThoseOfTheTreadUnderThePoint) {
  Stair* stair = NewStair();
  stair->center = XYZ{100, 0, 0};
  stair->PlacementChanged();
  float height = -1;
  // Above the fourth tread (z between -4.2 and -5.6).
  ASSERT_TRUE(stair->GetHeight(XYZ{100, 20, -5}, height));
  EXPECT_FLOAT_EQ(height, 3);
  EXPECT_FALSE(stair->GetHeight(XYZ{100, -1, -5}, height)) << "below every tread";
  EXPECT_FALSE(stair->GetHeight(XYZ{0, 20, -5}, height)) << "beside the stair";
}

TEST_F(Stairs, AWalkerClimbsAStairThatIsItsRoomsFloor) {
  auto* room = NewOf<Room>("Room", "room", world_);
  auto* stair = NewOf<Stair>("Stair", "floor", room);
  stair->Initialize();
  EXPECT_FLOAT_EQ(FloorHeightUnder(room, XYZ{0, 20, -12}), 8);
  EXPECT_FLOAT_EQ(FloorHeightUnder(room, XYZ{0, 20, 5}), 0) << "off the stair";
}

TEST_F(Stairs, RailPostsStandBesideTheTreads) {
  Stair* stair = NewStair("Stair", 0, kStairRightRail);
  stair->GetIndex();
  ASSERT_NE(stair->rail, nullptr);
  ASSERT_NE(stair->rail_support, nullptr);
  EXPECT_TRUE(dynamic_cast<Object3D*>(stair->rail)->draw_style & kDrawStyleHidden);
  EXPECT_TRUE(stair->IsAttribute(dynamic_cast<Object3D*>(stair->rail_support)));
  const std::vector<XYZ> posts = stair->RailPosts();
  ASSERT_EQ(posts.size(), 10u);
  // Along the left curve (x = 3), guardrail_offset in from the edge,
  // raised by half a post.
  EXPECT_NEAR(posts[0].x, 2.8f, 1e-4f);
  EXPECT_NEAR(posts[0].y, 2, 1e-4f);
  EXPECT_NEAR(posts[0].z, -0.7f, 1e-4f);
  stair->stair_style |= kStairLeftRail;
  stair->WhenAttributeChanged(&stair->stair_style);
  stair->GetIndex();
  ASSERT_EQ(stair->RailPosts().size(), 20u);
  EXPECT_NEAR(stair->RailPosts()[10].x, -2.8f, 1e-4f);
}

TEST_F(Stairs, AStairChangedInARoomGivesTheRoomItsSidesAgain) {
  auto* room = NewOf<Room>("Room", "room", world_);
  auto* stair = NewOf<Stair>("Stair", "stair", room);
  Refer<NamedObject>(stair, stair->right_curve, Line(stair, {{0, 0, 0}, {0, 0, -10}}, true));
  Refer<NamedObject>(stair, stair->left_curve, Line(stair, {{4, 0, 0}, {4, 0, -10}}, true));
  room->Initialize();
  if (!(stair->flags & kObjInitialized)) stair->Initialize();
  ASSERT_NE(room->footline, nullptr);
  ASSERT_EQ(room->WallCount(), 2);
  stair->steps = 4;
  stair->WhenAttributeChanged(&stair->steps);
  ASSERT_NE(room->footline, nullptr);
  EXPECT_TRUE(room->footline->flags & kObjInternal);
  EXPECT_EQ(room->WallCount(), 2);
  EXPECT_EQ(ElementCount(stair->GetPoints()), 16);
}

TEST_F(Stairs, StepCountsOutOfRangeAreRefused) {
  Stair* stair = NewStair();
  for (int32_t steps : {0, -3, 2000000000}) {
    TaggedValue value(KernelType(kKernelInt), IntValue(steps));
    EXPECT_FALSE(stair->AllowAttrChange(&stair->steps, value)) << steps;
  }
  // A count set past the check builds nothing.
  stair->steps = 2000000000;
  stair->WhenAttributeChanged(&stair->steps);
  EXPECT_EQ(stair->GetPoints(), nullptr);
  EXPECT_FALSE(stair->GetIndex());
}

TEST_F(Stairs, UnusableCurvesLeaveTheStairEmpty) {
  auto* stair = NewOf<Stair>("Stair", "stair", world_);
  Refer<NamedObject>(stair, stair->right_curve, Line(stair, {{0, 0, 0}, {0, 0, 5}}, false));
  stair->Initialize();
  EXPECT_EQ(stair->GetPoints(), nullptr);
  float height = 0;
  EXPECT_FALSE(stair->GetHeight(XYZ{0, 10, 1}, height));
}

TEST_F(Stairs, ASpiralStairTurnsAboutItsAxis) {
  auto* spiral = NewStair<SpiralStair>("SpiralStair");
  EXPECT_EQ(spiral->ObjTag2(), kKindSpiralStair);
  const std::vector<XYZ> p = Elements(spiral->GetPoints());
  ASSERT_EQ(p.size(), 40u);
  EXPECT_TRUE(Near(p[0], XYZ{0, 0, 10}));
  EXPECT_TRUE(Near(p[1], XYZ{0, 0, 20}));
  const double a = 0.2617993833333333;
  EXPECT_TRUE(Near(p[2], XYZ{float(std::sin(a) * 10), 0, float(std::cos(a) * 10)}));
  EXPECT_TRUE(Near(p[4 * 9 + 1], XYZ{float(std::sin(9 * a) * 20), 9, float(std::cos(9 * a) * 20)}));
  spiral->GetIndex();
  ASSERT_NE(spiral->Base(), nullptr);
  EXPECT_EQ(spiral->Base()->points, nullptr);
  // An indent turns the near edge back by 2 · indent / (inner + outer).
  spiral->indent = 1.5f;
  spiral->WhenAttributeChanged(&spiral->indent);
  const std::vector<XYZ> indented = Elements(spiral->GetPoints());
  EXPECT_TRUE(Near(indented[4], XYZ{float(std::sin(a - 0.1) * 10), 1, float(std::cos(a - 0.1) * 10)}));
  spiral->GetIndex();
  ASSERT_NE(spiral->Base(), nullptr);
  EXPECT_TRUE(Near((*spiral->Base()->points)[4], p[4]));
}

}  // namespace

namespace {

// Stairs drawn on an off-screen context, one unit a pixel.
class StairDrawing : public architecture_test::ArchitectureDrawing {};

TEST_F(StairDrawing, SlabsRisersPostsAndRailAreDrawn) {
  // A shallow flight seen from the front: the red slab fronts of steps 1,
  // 5 and 8 (from y = 2i - 1 to 2i) between x = 4 and x = 28, the white
  // risers of the base between them.
  auto* stair = dynamic_cast<Stair*>(context_.GetObjectClass("Stair")->NewObject("stair", world_));
  auto line = architecture_test::Lines::Line;
  stair->right_curve = line(stair, {{4, 0, 0.9f}, {4, 0, -0.9f}}, true);
  stair->left_curve = line(stair, {{28, 0, 0.9f}, {28, 0, -0.9f}}, true);
  stair->right_curve->AddRefObject(stair);
  stair->left_curve->AddRefObject(stair);
  stair->height = 20;
  stair->thickness = 1;
  stair->stair_style = kStairRightRail;
  stair->Initialize();
  // One colour a point: the treads and their slab bottoms.
  const int points = ElementCount(stair->GetPoints());
  ASSERT_EQ(points, 80);
  stair->colors = NewColorStream(points);
  for (int k = 0; k < points; ++k) (*stair->colors)[k] = RGBA{255, 0, 0, 255};
  Wipe();
  stair->Draw(0, world_, 0, nullptr, 0);
  ASSERT_NE(stair->Base(), nullptr);
  EXPECT_EQ(stair->RailPosts().size(), 10u);
  for (int y : {1, 9, 15}) EXPECT_EQ(At(16, y), os::Color32::FromRGB(255, 0, 0)) << y;
  EXPECT_EQ(At(1, 16), kWhite);
}

}  // namespace
