// Groups: the union of their children's boxes under the group's placement,
// heights, the turn toward a direction with its up vector, tracks of
// "DragonMove" groups, mirroring, and picks caught by the group.
#include "engine/3d/scene/group_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/pick_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/v3d_context.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

constexpr EngineModule kGroupTestModules[] = {kDrawingModule, k3DModule};
// A cube of side 1 about the member's centre, given as its lowest corner and its size.
constexpr XYZWHD kUnitBox{-0.5f, -0.5f, -0.5f, 1, 1, 1};

// For results that went through a rotation or a matrix, where exact equality would fail on
// rounding.
void ExpectNear(const XYZ& got, const XYZ& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);
  EXPECT_NEAR(got.z, want.z, 1e-4);
}

// A member with a unit box, a fixed height and pick value, noting flips.
class GroupMember : public Object3D {
 public:
  GroupMember(unsigned long classId, NamedObject* parent, XYZ at) : Object3D(classId, "member", parent) {
    center = at;
  }
  // The members are created with the class id of Object3D, so this override is what makes them
  // report themselves as geometry.
  uint32_t ObjTag3D() override { return kTag3DGeometry; }
  // The box leaves out the member's own centre; whoever merges it has to apply the placement.
  void BoundBoxBeforeTransform(XYZWHD& out, int) override { out = kUnitBox; }
  // Ignores the point asked about, so leaving out heights above that point has to happen outside
  // this class. A height of kNoPick means no answer.
  bool GetHeight(XYZ, float& h) override {
    h = height;
    return height != kNoPick;
  }
  // Answers wherever the pointer is, so only the values decide between members; kNoPick makes the
  // member a miss.
  NamedDrawingObject* PickSelf(XY, Matrix4*, unsigned long, float& value, XYZ&, XYZ&, XY&, bool) override {
    if (pickValue == kNoPick) return nullptr;
    value = pickValue;
    return this;
  }
  void Flip(unsigned short axis, float position) override { flips.push_back(XY{float(axis), position}); }
  using NamedDrawingObject::DrawSelf;
  // The using line above keeps the other DrawSelf overloads visible, which this declaration would
  // otherwise hide.
  void DrawSelf(Model3D*, DrawStyle, ModifierStack3D*) override { ++draws; }

  float height = kNoPick;
  float pickValue = kNoPick;
  std::vector<XY> flips;
  int draws = 0;
};

class Groups : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kGroupTestModules); }
  void SetUp() override {
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
  }
  void TearDown() override {
    // This state does not belong to the fixture, so a flag set by one test would still be there
    // for the next. Clearing it here works even when a test stops at a failed assertion.
    CurrentV3dState().flags &= ~uint32_t(kV3dPickInsideGroups);
    TreeNode::Free(world_);
  }

  Group3D* NewGroup(NamedObject* parent) {
    return dynamic_cast<Group3D*>(context_.GetObjectClass("Group3D")->NewObject("group", parent));
  }
  GroupMember* Member(NamedObject* parent, XYZ at) {
    // The test never deletes the member; it hangs in the tree below the world that TearDown frees.
    return new GroupMember(context_.GetObjectClass("Object3D")->ClassID(), parent, at);
  }
  static XYZ Placed(Object3D* node, XYZ p) {
    Matrix4 m;
    // The matrix includes the groups above the node, as the flip test relies on. When there is
    // none, the point is returned as it came.
    return node->GetGeometryMatrix(m) ? Mapped(m, p) : p;
  }
  static NamedDrawingObject* PickAt(Group3D* group, unsigned long mode = 0) {
    // Starts as "nothing hit yet". Only the object picked is returned; hit point, normal and
    // texture coordinates are dropped.
    float value = kNoPick;
    XYZ hit{};
    XYZ normal{};
    XY texcoord{};
    return group->Pick(XY{0, 0}, nullptr, mode, value, hit, normal, texcoord, false);
  }

  AppContext context_;
  Model3D* world_ = nullptr;
};

TEST_F(Groups, RegisteredWithItsDefaults) {
  Group3D* group = NewGroup(world_);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ObjTag3D(), 0x2101u);
  EXPECT_EQ(group->orientation, (XYZ{0, 0, 1}));
  EXPECT_EQ(group->up_vector, (XYZ{0, 1, 0}));
  EXPECT_EQ(group->spacing, 0);
  // Without a turn away from the reference direction there is no matrix at all, so callers have to
  // expect null.
  EXPECT_EQ(group->GetSelfMatrix(), nullptr);
}

TEST_F(Groups, AnEmptyGroupHasNoBoxAndNoHeight) {
  Group3D* group = NewGroup(world_);
  // Starts with ones, so the zeros expected below must have been written by the group.
  XYZWHD box{1, 1, 1, 1, 1, 1};
  group->BoundBox(box, 0);
  EXPECT_EQ(box, (XYZWHD{0, 0, 0, 0, 0, 0}));
  group->BoundBoxBeforeTransform(box, 0);
  EXPECT_EQ(box, (XYZWHD{0, 0, 0, 0, 0, 0}));
  float height = 0;
  EXPECT_FALSE(group->GetHeight(XYZ{0, 5, 0}, height));
}

TEST_F(Groups, TheBoxIsTheUnionOfTheChildrenUnderThePlacement) {
  Group3D* outer = NewGroup(world_);
  Group3D* group = NewGroup(outer);
  Member(group, XYZ{0, 0, 0});
  Member(group, XYZ{3, 0, 0});
  group->center = XYZ{10, 0, 0};
  group->scale = XYZ{2, 2, 2};
  group->WhenAttributeChanged(&group->scale);
  XYZWHD box;
  group->BoundBox(box, 0);
  // The children span x -0.5 to 3.5; scaled by 2 that is -1 to 7, and moved by 10 it is 9 to 17,
  // hence x 9 and width 8.
  EXPECT_EQ(box, (XYZWHD{9, -1, -1, 8, 2, 2}));
  // Moving the group moves the union; no child keeps its old box.
  group->center = XYZ{0, 0, 0};
  group->WhenAttributeChanged(&group->center.x);
  group->BoundBox(box, 0);
  EXPECT_EQ(box, (XYZWHD{-1, -1, -1, 8, 2, 2}));
  // So does moving the group around it.
  outer->center = XYZ{0, 5, 0};
  outer->WhenAttributeChanged(&outer->center.y);
  outer->BoundBox(box, 0);
  // Only y changes: -1 + 5 = 4. The inner group was not notified itself, so the outer one has to
  // fetch its box anew.
  EXPECT_EQ(box, (XYZWHD{-1, 4, -1, 8, 2, 2}));
}

TEST_F(Groups, TheHeightIsTheHighestBelowThePoint) {
  Group3D* group = NewGroup(world_);
  Member(group, XYZ{0, 0, 0})->height = 0;
  Member(group, XYZ{0, 0, 0})->height = 3;
  Member(group, XYZ{0, 0, 0});  // no answer
  struct Case {
    float y;
    bool found;
    float height;
  };
  // At y 5 both heights lie below and 3 wins; at y 2 the 3 is above the point, which leaves 0; at
  // y -1 none is left, and the result is set to kNoPick although it came in as 0.
  for (const Case& c : {Case{5, true, 3}, Case{2, true, 0}, Case{-1, false, kNoPick}}) {
    float height = 0;
    EXPECT_EQ(group->GetHeight(XYZ{0, c.y, 0}, height), c.found) << c.y;
    EXPECT_EQ(height, c.height) << c.y;
  }
}

TEST_F(Groups, TurnsTowardADirection) {
  Group3D* group = NewGroup(world_);
  Member(group, XYZ{0, 0, 0});
  group->center = XYZ{5, 0, 0};
  group->WhenAttributeChanged(&group->center.x);
  // A half turn about y for the opposite direction.
  group->SetOrientation(XYZ{0, 0, -1});
  // The turn takes (1, 0, 2) to (-1, 0, -2) before the centre adds 5 to x, so the group turns
  // about its own centre.
  ExpectNear(Placed(group, XYZ{1, 0, 2}), XYZ{4, 0, -2});
  // A quarter turn: what lay along the reference direction lies along x.
  group->SetOrientation(XYZ{1, 0, 0});
  ExpectNear(Placed(group, XYZ{0, 0, 1}), XYZ{6, 0, 0});
  ExpectNear(Placed(group, XYZ{0, 1, 0}), XYZ{5, 1, 0});
  ExpectNear(group->currentUp, XYZ{0, 1, 0});
  // Setting the reference direction makes it the current one: no turn.
  group->orientation = XYZ{0, 0, -1};
  group->WhenAttributeChanged(&group->orientation);
  // Only the centre's shift of 5 is left.
  ExpectNear(Placed(group, XYZ{0, 0, 1}), XYZ{5, 0, 1});
}

TEST_F(Groups, AnUpVectorAlongTheDirectionBecomesZ) {
  Group3D* group = NewGroup(world_);
  group->orientation = XYZ{0, 1, 0};
  group->WhenAttributeChanged(&group->orientation);
  group->up_vector = XYZ{0, 1, 0};
  group->WhenAttributeChanged(&group->up_vector);
  // Called for its effect, not its result: it makes sure the orientation has been worked out
  // before the field is read. An up vector parallel to the direction leaves the sideways axis
  // undefined, so the group replaces the field itself.
  group->GetSelfMatrix();
  EXPECT_EQ(group->up_vector, (XYZ{0, 0, 1}));
}

TEST_F(Groups, ATrackSpreadsTheChildrenOverTheirSizesAndSpacing) {
  Group3D* group = NewGroup(world_);
  group->spacing = 0.5f;
  GroupMember* head = Member(group, XYZ{0, 0, 0});
  GroupMember* body = Member(group, XYZ{-2, 0, 0});
  GroupMember* tail = Member(group, XYZ{-4, 0, 0});
  // Three sizes of 1 with spacing 0.5: 4.5 in all, 1.5 a child, from the
  // step's head on.
  XYZ step{1, 0, 0};
  group->SetTrack(step);
  // The head takes the step's x of 1; each child after it sits 1.5 further back, at -0.5 and -2.
  ExpectNear(head->center, XYZ{1, 0, 0});
  ExpectNear(body->center, XYZ{-0.5f, 0, 0});
  ExpectNear(tail->center, XYZ{-2, 0, 0});
  ExpectNear(Placed(tail, XYZ{0, 0, 0}), XYZ{-2, 0, 0});
  // A spacing no length can hold leaves the children where they are.
  group->spacing = std::numeric_limits<float>::quiet_NaN();
  // NaN and infinity are tried separately because they fail differently: a test such as "length >
  // 0" is false for NaN but true for infinity.
  group->SetTrack(step);
  ExpectNear(tail->center, XYZ{-2, 0, 0});
  group->spacing = std::numeric_limits<float>::infinity();
  group->SetTrack(step);
  ExpectNear(tail->center, XYZ{-2, 0, 0});
}

TEST_F(Groups, DragonMoveChildrenFollowTheirOwnStep) {
  Group3D* group = NewGroup(world_);
  Group3D* inner = NewGroup(group);
  // This style is the only one set here; the group named still goes without it and serves as the
  // counterpart.
  inner->style = kFaceDragonMove;
  GroupMember* innerHead = Member(inner, XYZ{0, 0, 0});
  Member(inner, XYZ{-1, 0, 0});
  Group3D* still = NewGroup(group);
  still->center = XYZ{-3, 0, 0};
  GroupMember* stillChild = Member(still, XYZ{0, 0, 0});
  XYZ step{2, 0, 0};
  group->SetTrack(step);
  // The inner group moved by its own step and passed that on.
  EXPECT_NE(innerHead->center, (XYZ{0, 0, 0}));
  // A group without "DragonMove" keeps its children's places.
  EXPECT_EQ(stillChild->center, (XYZ{0, 0, 0}));
}

TEST_F(Groups, FlipMirrorsTheCentreAndHandsTheAxisOn) {
  Group3D* group = NewGroup(world_);
  GroupMember* member = Member(group, XYZ{0, 0, 0});
  group->center = XYZ{3, 0, 0};
  group->Flip(4, 1);
  // Mirrored about x = 1: 2 * 1 - 3 = -1.
  EXPECT_EQ(group->center.x, -1);
  // The test sends no change notice here, so Flip has to renew the placement itself.
  ExpectNear(Placed(member, XYZ{0, 0, 0}), XYZ{-1, 0, 0});
  group->Flip(5, kNoPick);
  EXPECT_EQ(group->center, (XYZ{-1, 0, 0}));
  ASSERT_EQ(member->flips.size(), 2u);
  // The position is used up by the group's own centre, and the child gets kNoPick in its place. A
  // group that is itself given kNoPick passes on 0, as the second flip shows.
  EXPECT_EQ(member->flips[0], (XY{4, kNoPick}));
  EXPECT_EQ(member->flips[1], (XY{5, 0}));
}

TEST_F(Groups, AGrabbingGroupCatchesPicksAndRemembersTheChild) {
  Group3D* group = NewGroup(world_);
  Member(group, XYZ{0, 0, 0})->pickValue = 2;
  GroupMember* nearer = Member(group, XYZ{0, 0, 0});
  nearer->pickValue = 5;
  // The larger value wins, 5 over 2.
  EXPECT_EQ(PickAt(group), nearer);
  group->draw_style |= kDrawStyleGrabMouse;
  EXPECT_EQ(PickAt(group), group);
  // The pick returns the group, so this field is the only record of which child was under the
  // pointer.
  EXPECT_EQ(group->pickedChild, nearer);
  // A group styled "Group" catches picks unless the application lets them
  // through.
  group->draw_style = kDrawStyleGroup;
  // The style was assigned, not added, so the grab flag is gone and the "Group" style alone
  // catches this pick.
  EXPECT_EQ(PickAt(group), group);
  CurrentV3dState().flags |= kV3dPickInsideGroups;
  EXPECT_EQ(PickAt(group), nearer);
  // Only cursor-sensitive groups answer a cursor pick; a disabled one none.
  EXPECT_EQ(PickAt(group, 1), nullptr);
  group->draw_style |= kDrawStyleCursorSensitive;
  // The flag that lets picks through is still set, so the answer is the child and not the group.
  EXPECT_EQ(PickAt(group, 1), nearer);
  group->draw_style |= kDrawStylePickDisable;
  EXPECT_EQ(PickAt(group), nullptr);
  // The remembered child lets go when it is deleted.
  EXPECT_TRUE(group->DeleteChild(nearer, 1, 1));
  EXPECT_EQ(group->pickedChild, nullptr);
}

TEST_F(Groups, TheWindowRectangleCoversTheGroup) {
  auto* flat = dynamic_cast<Model3D*>(context_.GetObjectClass("Orthogonal")->NewObject("flat", world_));
  ASSERT_NE(flat, nullptr);
  flat->width = 2;
  flat->height = 1;
  flat->viewLeft = -10;
  flat->viewRight = 10;
  flat->viewTop = 5;
  flat->viewBottom = -5;
  flat->centre = XYZ{0, 0, 0};
  flat->eye = XYZ{0, 0, 9};
  // Comes after the view fields are filled in, so that the set-up sees their final values.
  flat->Initialize();
  Group3D* group = NewGroup(flat);
  Member(group, XYZ{0, 0, 0});
  struct Case {
    XYZ at;
    XY position;
  };
  // 20 x 10 units of the volume show on 2 x 1: a unit box is 0.1 wide;
  // window y grows downward.
  for (const Case& c : {Case{{0, 0, 0}, {0.95f, 0.45f}}, Case{{10, 5, 0}, {1.95f, -0.05f}}}) {
    // The origin shows at (1, 0.5), and half a box, 0.05, is taken off for the corner. At (10, 5)
    // the centre falls on the window's top right corner, and y -0.05 shows that the rectangle is
    // not cut off at the window's edge.
    group->center = c.at;
    group->WhenAttributeChanged(&group->center.x);
    XY position{};
    WH size{};
    Get2DBoundRect(nullptr, group, position, size);
    EXPECT_NEAR(position.x, c.position.x, 1e-4);
    EXPECT_NEAR(position.y, c.position.y, 1e-4);
    EXPECT_NEAR(size.w, 0.1f, 1e-4);
    EXPECT_NEAR(size.h, 0.1f, 1e-4);
  }
}

// Drawing needs the set-up of this other fixture, which also supplies the context_ and world_ used
// below.
class GroupDrawing : public surface_draw_test::SurfaceDrawFixture {};

TEST_F(GroupDrawing, TheGroupDrawsItsShownChildrenOnce) {
  auto* group = dynamic_cast<Group3D*>(context_.GetObjectClass("Group3D")->NewObject("group", world_));
  ASSERT_NE(group, nullptr);
  const unsigned long id = context_.GetObjectClass("Object3D")->ClassID();
  auto* shown = new GroupMember(id, group, XYZ{0, 0, 0});
  auto* hidden = new GroupMember(id, group, XYZ{0, 0, 0});
  hidden->draw_style |= kDrawStyleHidden;
  // A child of the shown member, not of the group. Its count has to be exactly 1: it would be 2 if
  // the group drew all descendants while each child also drew its own.
  auto* below = new GroupMember(id, shown, XYZ{0, 0, 0});
  group->Draw(0, world_, 0, nullptr, 0);
  EXPECT_EQ(shown->draws, 1);
  EXPECT_EQ(hidden->draws, 0);
  EXPECT_EQ(below->draws, 1);
}

}  // namespace
