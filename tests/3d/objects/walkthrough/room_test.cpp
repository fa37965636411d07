// Rooms of the walk-through world: walls, floor and ceiling built along the
// footline, the parts an author made kept and fitted, materials by point
// index, rebuilding, and steps that cross the footline.
#include "engine/3d/objects/walkthrough/room.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/architecture/stair.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/script/types/kernel_types.h"
#include "tests/3d/objects/walkthrough/walkthrough_test_support.h"

namespace {

using walkthrough_test::WalkthroughFixture;

// The angles built from this are compared with a tolerance of 1e-5, so the digits cut off here do
// not matter.
constexpr float kRoomHalfTurn = 3.1415926f;

// An author's part with a box `width` wide, standing at height 7.
class AuthorPart : public Object3D {
 public:
  AuthorPart(unsigned long classId, const char* name, NamedObject* parent, float width)
      : Object3D(classId, name, parent), width_(width) {
    // A made wall 108 high is centred at y 54, so a part still at 7 after the build shows that the
    // room placed it in x and z only.
    center.y = 7;
  }
  // The box is centred on x. Its width is what fitting works from: a part 50 wide on a side 100
  // long is scaled by 2 in x.
  void BoundBoxBeforeTransform(XYZWHD& out, int) override { out = XYZWHD{-width_ / 2, 0, 0, width_, 10, 1}; }
  using NamedDrawingObject::DrawSelf;
  // Records the call instead of drawing and uses none of its arguments, so a test can pass a null
  // model.
  void DrawSelf(Model3D*, DrawStyle, ModifierStack3D*) override {
    if (drawn) drawn->push_back(Name());
  }

  // Not owned. It stays null unless a test wants the drawing order, and the vector must then
  // outlive the last draw.
  std::vector<std::string>* drawn = nullptr;

 private:
  float width_;
};

// Five points for four sides: the last repeats the first, and that is what closes the outline. The
// y of these flat points becomes z in the room.
std::vector<XYZ> ClosedSquare() { return {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}}; }

// Copies the index list so that it can be compared as a whole. A -1 ends each face.
std::vector<int> IndexOf(FaceSet* faces) {
  std::vector<int> out;
  for (int k = 0; k < ElementCount(faces->index); ++k) out.push_back((*faces->index)[k]);
  return out;
}

class Rooms : public WalkthroughFixture {
 protected:
  // The room is returned before it is initialised, so that a test can still add its own parts and
  // materials. The caller must call Initialize().
  Room* NewRoom(const std::vector<XYZ>& footline, bool threeD, uint32_t style = 0) {
    auto* room = NewOf<Room>("Room", "room", world_);
    room->room_style = style;
    Refer<NamedObject>(room, room->footline, Line(room, footline, threeD));
    return room;
  }
  // AuthorPart has no registered class of its own, so it borrows the class id of Object3D. Passing
  // the room as parent makes it the room's child.
  AuthorPart* NewPart(Room* room, const char* name, float width) {
    return new AuthorPart(context_.GetObjectClass("Object3D")->ClassID(), name, room, width);
  }
  // The internal flag tells the parts the room made from those an author gave it.
  static std::vector<Object3D*> Built(Room* room) {
    std::vector<Object3D*> made;
    for (TreeNode* child : ChildrenOf(room))
      if (Object3D* node = AsObject3D(child); node && (node->flags & kObjInternal)) made.push_back(node);
    return made;
  }
  // Made walls are shapes, not face sets, so this leaves the floor and the ceiling. They come in
  // child order, and the tests count on the floor being first when both exist.
  static std::vector<FaceSet*> Faces(Room* room) {
    std::vector<FaceSet*> faces;
    for (Object3D* node : Built(room))
      if (auto* set = dynamic_cast<FaceSet*>(node)) faces.push_back(set);
    return faces;
  }
};

// The first side runs from (0, 0) to (100, 0), so its wall is centred at x 50, z 0 and at half the
// height, 108 / 2 = 54. The side along -x must give plus a half turn: minus a half turn is the
// same direction but would fail the numeric comparison.
TEST_F(Rooms, AClosedSquareBuildsFourWallsAFloorAndACeiling) {
  Room* room = NewRoom(ClosedSquare(), false);
  room->Initialize();
  ASSERT_EQ(room->WallCount(), 4);
  struct Wall {
    XYZ centre;
    double angle;
  };
  // Along +x, +z, -x and -z in the floor plane.
  const Wall walls[] = {{{50, 54, 0}, 0}, {{100, 54, 50}, -kRoomHalfTurn / 2}, {{50, 54, 100}, kRoomHalfTurn}, {{0, 54, 50}, kRoomHalfTurn / 2}};
  for (int i = 0; i < 4; ++i) {
    auto* wall = dynamic_cast<Shape3D*>(room->Walls()[size_t(i)].wall);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->center, walls[i].centre) << i;
    EXPECT_EQ(room->Walls()[size_t(i)].centre, walls[i].centre) << i;
    EXPECT_NEAR(wall->angle, walls[i].angle, 1e-5) << i;
    auto* plane = dynamic_cast<Plane*>(wall->surface);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->x_size, 100);
    EXPECT_EQ(plane->y_size, 108);
    EXPECT_EQ(plane->i_num, 2);
    EXPECT_EQ(plane->j_num, 2);
    EXPECT_TRUE(plane->flags & kObjSharedReference);
  }
  const std::vector<FaceSet*> faces = Faces(room);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_STREQ(faces[0]->Name(), "floor");
  EXPECT_STRNE(faces[1]->Name(), "floor");
  // Triangles fanned out from point 0, each ended by -1. Point 4 repeats point 0, so the last
  // triangle, 0 4 3, has no area but is still listed.
  const std::vector<int> fan{0, 2, 1, -1, 0, 3, 2, -1, 0, 4, 3, -1};
  for (FaceSet* set : faces) {
    EXPECT_EQ(IndexOf(set), fan);
    ASSERT_EQ(ElementCount(set->points), 5);
    // Point 2 of the footline, (100, 100), lands at x 100, z 100, with y 0 on the floor and 108 on
    // the ceiling.
    EXPECT_EQ((*set->points)[2], (XYZ{100, set == faces[0] ? 0.0f : 108.0f, 100}));
  }
}

TEST_F(Rooms, OpenFootlinesBuildAWallForEachPairOfPoints) {
  struct Case {
    std::vector<XYZ> footline;
    uint32_t style;
    int walls;
    std::vector<int> fan;
    int points;
  };
  const Case cases[] = {
      // The same square of 4 points leaves its last side open.
      {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 0, 3, {0, 2, 1, -1, 0, 3, 2, -1}, 4},
      {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 0, 2, {0, 2, 1, -1}, 3},
      // From the centre of the bounds: one triangle more, around a point of its own.
      {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, kRoomFromCenter, 2, {0, 2, 1, -1, 0, 3, 2, -1}, 4},
      // Two points: a wall and nothing to floor.
      {{{0, 0, 0}, {100, 0, 0}}, 0, 1, {}, 0},
  };
  for (const Case& c : cases) {
    // Both forms describe the same ground plan: a flat point (x, y) and a 3D point (x, 33, y) must
    // give the same walls and fans.
    for (bool threeD : {false, true}) {
      std::vector<XYZ> footline = c.footline;
      if (threeD)
        for (XYZ& p : footline) p = XYZ{p.x, 33, p.y};
      Room* room = NewRoom(footline, threeD, c.style);
      room->Initialize();
      EXPECT_EQ(room->WallCount(), c.walls) << c.footline.size() << (threeD ? " 3D" : " 2D");
      const std::vector<FaceSet*> faces = Faces(room);
      ASSERT_EQ(faces.size(), c.fan.empty() ? 0u : 2u);
      for (FaceSet* set : faces) {
        EXPECT_EQ(IndexOf(set), c.fan);
        EXPECT_EQ(ElementCount(set->points), c.points);
      }
      // The bounds run from 0 to 100 both ways, so the added point is (50, 50) on the ground. Its
      // y is 0 even for the 3D footline at 33: the footline's own height does not lift the floor.
      if (c.style & kRoomFromCenter) {
        EXPECT_EQ((*faces[0]->points)[0], (XYZ{50, 0, 50}));
      }
      Drop(room);
    }
  }
}

TEST_F(Rooms, AuthorsPartsAreKeptFittedAndDressedByPointIndex) {
  Room* room = NewRoom(ClosedSquare(), false);
  // The number in the name is the index of the point where the side starts: wall1 runs from point
  // 1 to point 2, along x = 100.
  AuthorPart* narrow = NewPart(room, "wall1", 50);
  AuthorPart* exact = NewPart(room, "wall2", 100);
  NewPart(room, "floor", 100);
  // A numbered material dresses the wall of that index. Wall 0 has none of its own and takes
  // wall_material.
  auto* paint = NewOf<NamedObject>("Material", "material3", room);
  auto* walls = NewOf<NamedObject>("Material", "wall_material", room);
  room->Initialize();
  ASSERT_EQ(room->WallCount(), 4);
  EXPECT_EQ(room->Walls()[1].wall, narrow);
  EXPECT_EQ(narrow->scale.x, 2);
  EXPECT_EQ(exact->scale.x, 1);
  // Placed like made walls, at their own height.
  EXPECT_EQ(narrow->center, (XYZ{100, 7, 50}));
  EXPECT_NEAR(narrow->angle, -kRoomHalfTurn / 2, 1e-5);
  EXPECT_EQ(dynamic_cast<Geometry3D*>(room->Walls()[3].wall)->material, paint);
  EXPECT_EQ(dynamic_cast<Geometry3D*>(room->Walls()[0].wall)->material, walls);
  // An own floor: only the ceiling is made.
  EXPECT_EQ(Faces(room).size(), 1u);
  // Rebuilding keeps the author's parts and makes the others again.
  const size_t children = ChildrenOf(room).size();
  // The room is told of the change by the address of the field. With height 50 a made wall is
  // centred at y 25.
  room->height = 50;
  room->WhenAttributeChanged(&room->height);
  EXPECT_EQ(ChildrenOf(room).size(), children);
  EXPECT_EQ(room->Walls()[1].wall, narrow);
  EXPECT_EQ(room->Walls()[0].wall->center.y, 25);
  // An author's wall that is deleted leaves no record.
  Drop(narrow);
  // No made wall has taken the place of the deleted one at this point.
  EXPECT_EQ(room->WallCount(), 3);
}

TEST_F(Rooms, CustomBitsLeaveThoseParts) {
  Room* room = NewRoom(ClosedSquare(), false, kRoomCustomWall | kRoomCustomCeiling);
  AuthorPart* own = NewPart(room, "wall2", 100);
  room->Initialize();
  // With the wall bit set no walls are made, but the author's is still recorded. It is wall2 by
  // name yet entry 0 here, so a position in Walls() is not always a point index.
  ASSERT_EQ(room->WallCount(), 1);
  EXPECT_EQ(room->Walls()[0].wall, own);
  ASSERT_EQ(Faces(room).size(), 1u);
  EXPECT_STREQ(Faces(room)[0]->Name(), "floor");
  // This replaces the earlier bits: three made walls join the author's one, the ceiling appears
  // and the made floor goes.
  room->room_style = kRoomCustomFloor;
  room->WhenAttributeChanged(&room->room_style);
  EXPECT_EQ(room->WallCount(), 4);
  ASSERT_EQ(Faces(room).size(), 1u);
  EXPECT_STRNE(Faces(room)[0]->Name(), "floor");
}

TEST_F(Rooms, WallsAreDrawnAfterTheOtherChildrenFarthestFirst) {
  // With all three bits set the room makes no parts, so the children drawn are the recording ones.
  Room* room = NewRoom(ClosedSquare(), false, kRoomCustomWall | kRoomCustomFloor | kRoomCustomCeiling);
  std::vector<std::string> drawn;
  // Made in an order other than the walls' own.
  for (const char* name : {"wall2", "wall0", "lamp", "wall3", "wall1"}) NewPart(room, name, 100)->drawn = &drawn;
  room->Initialize();
  ASSERT_EQ(room->WallCount(), 4);
  room->DrawSelf(nullptr, 0, nullptr);
  // By the depth of their centres, 0, 50, 100 and 50, equal depths in wall order.
  EXPECT_EQ(drawn, (std::vector<std::string>{"lamp", "wall0", "wall1", "wall3", "wall2"}));
}

TEST_F(Rooms, WithoutAFootlineTheWallsFollowTheStairs) {
  auto* room = NewOf<Room>("Room", "room", world_);
  for (bool spiral : {false, true}) {
    auto* stair = NewOf<Stair>(spiral ? "SpiralStair" : "Stair", spiral ? "spiral" : "stair", room);
    ASSERT_NE(stair, nullptr);
    const float x = spiral ? 500 : 0;
    // Three points on the right give two walls, and the two on the left give one.
    Refer<NamedObject>(stair, stair->right_curve, Line(stair, {{x, 0, 0}, {x, 10, 100}, {x, 20, 200}}, true));
    Refer<NamedObject>(stair, stair->left_curve, Line(stair, {{x + 40, 0, 0}, {x + 40, 20, 200}}, true));
  }
  room->Initialize();
  auto* sides = dynamic_cast<Outline*>(room->footline);
  ASSERT_NE(sides, nullptr);
  EXPECT_TRUE(sides->flags & kObjInternal);
  EXPECT_EQ(OutlineChildren(sides).size(), 2u) << "the spiral stair gives none";
  // Two walls along the right side, one along the left; the footline stays through rebuilds.
  EXPECT_EQ(room->WallCount(), 3);
  room->height = 30;
  room->WhenAttributeChanged(&room->height);
  EXPECT_EQ(room->footline, sides);
  EXPECT_EQ(room->WallCount(), 3);
  // The left side lies at x 40 and runs from z 0 to 200, so its middle is z 100. The y is half the
  // new height of 30; the stair's rise of 20 adds nothing.
  EXPECT_EQ(room->Walls()[2].wall->center, (XYZ{40, 15, 100}));
}

TEST_F(Rooms, AFootlineChangedInPlaceIsBuiltAnew) {
  Room* room = NewRoom(ClosedSquare(), false);
  room->Initialize();
  ASSERT_EQ(room->WallCount(), 4);
  dynamic_cast<OutlineCurve*>(room->footline)->SetControlPoints(std::vector<XYZ>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
  // The walls are counted only after a draw, so the rebuild may wait until then. Three open points
  // give two walls.
  room->DrawSelf(nullptr, 0, nullptr);
  EXPECT_EQ(room->WallCount(), 2);
}

TEST_F(Rooms, StepsThatCrossTheFootlineAreFound) {
  struct Case {
    XYZ from, to;
    bool crosses;
    XYZ hit;
  };
  // The wall stands at z = 100. A step to 95 ends 5 short, within the clearance, and the hit is
  // put on the wall itself; one to 80 leaves 20. From 150 to 50 the wall is met halfway, so y is
  // halfway from 10 to 30.
  const Case cases[] = {
      {{50, 10, 50}, {50, 10, 95}, true, {50, 10, 100}},   // reaches the wall with the clearance of 10
      {{50, 10, 50}, {50, 10, 80}, false, {}},             // stops short of it
      {{50, 10, 150}, {50, 30, 50}, true, {50, 20, 100}},  // from outside, y between the ends
      {{50, 10, 50}, {50, 10, 50}, false, {}},             // no step
  };
  for (bool threeD : {false, true}) {
    std::vector<XYZ> footline = ClosedSquare();
    if (threeD)
      for (XYZ& p : footline) p = XYZ{p.x, 5, p.y};
    Room* room = NewRoom(footline, threeD);
    room->Initialize();
    for (const Case& c : cases) {
      XYZ hit{-1, -1, -1};
      EXPECT_EQ(room->CrossFootline(c.from, c.to, hit, 10), c.crosses) << c.to.z;
      if (c.crosses) {
        EXPECT_NEAR(Distance(hit, c.hit), 0, 1e-3) << hit.x << " " << hit.y << " " << hit.z;
      }
    }
    // A placed room is crossed in its own coordinates.
    room->center = XYZ{1000, 0, 0};
    // The centre was assigned directly, so the room has to be told that its placement changed.
    room->PlacementChanged();
    XYZ hit{};
    // World x 1050 is 50 inside the room, and the hit comes back in world coordinates.
    ASSERT_TRUE(room->CrossFootline(XYZ{1050, 10, 50}, XYZ{1050, 10, 95}, hit, 10));
    EXPECT_NEAR(Distance(hit, XYZ{1050, 10, 100}), 0, 1e-3);
    EXPECT_FALSE(room->CrossFootline(XYZ{50, 10, 50}, XYZ{50, 10, 95}, hit, 10)) << "outside the placed room";
    Drop(room);
  }
}

}  // namespace
