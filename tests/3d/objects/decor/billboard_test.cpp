// Billboards and their facing matrices: the placement geometry queries use
// turns the local z axis toward the world's eye (half a turn about the up
// vector when the eye is straight behind); the drawing matrix keeps the
// object's origin and replaces the rotation by the object's own turn and
// scale, optionally turning its up vector onto the viewer's image of the
// world's up. Level-of-detail groups choose their child by the eye's
// distance.
#include <GL/gl.h>

#include <cmath>

#include "engine/3d/objects/decor/billboard.h"
#include "engine/3d/objects/decor/facing_matrix.h"
#include "engine/3d/objects/decor/group_lod.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/v3d_context.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "tests/3d/objects/decor/decor_test_support.h"

namespace decor_test {
namespace {

using BillBoardMatrices = DecorFixture;

// Makes small worlds from script text and checks the matrices of their objects by sending points
// through them. The drawing tests load a view into the OpenGL modelview matrix, let
// PushFacingMatrix put its result on the stack, read that back and pop it again. Picking uses
// nodes with a fixed depth, so the choice among children can be told from the returned object and
// value. The matrix stack and the current V3D state are shared, so what a test pushes or sets
// there it has to take back.
struct FacingCase {
  // Pasted into the world's script as it stands, so it needs the script's own parentheses.
  const char* eye;
  // Directions of the turned unit axes, without the billboard's own centre.
  XYZ zGoesTo;
  XYZ xGoesTo;
};

// The expected axes leave out the billboard's offset of 5: from (0, 0, 5) the eye at (100, 0, 0)
// lies along about (0.999, 0, -0.05), which would miss (1, 0, 0) by more than the tolerance of
// 0.001. Billboards are thus turned by the eye's direction and not by their own line to it.
TEST_F(BillBoardMatrices, TheLocalZAxisTurnsTowardTheEyeFromEverySide) {
  const FacingCase cases[] = {
      {"(0, 0, 100)", {0, 0, 1}, {1, 0, 0}},
      {"(100, 0, 0)", {1, 0, 0}, {0, 0, -1}},
      {"(0, 100, 0)", {0, 1, 0}, {1, 0, 0}},
      // Straight behind: half a turn about the up vector.
      {"(0, 0, -100)", {0, 0, -1}, {-1, 0, 0}},
  };
  for (const FacingCase& c : cases) {
    SCOPED_TRACE(c.eye);
    NamedObject* world =
        Make("w", std::string("World3D { eye_position = ") + c.eye + "; object b : BillBoard { center = (0, 0, 5); }; }");
    auto* board = Child<BillBoard>(world, "b");
    ASSERT_NE(board, nullptr);
    Matrix4 m;
    GetBillBoardMatrix(board, m);
    // The matrix also moves by the centre, so the image of the origin is subtracted below to leave
    // the bare directions.
    const XYZ centre = Through(m, XYZ{0, 0, 0});
    ExpectPointNear(centre, XYZ{0, 0, 5});
    const XYZ z = Through(m, XYZ{0, 0, 1});
    // The z axis alone would not settle the turn about it, so x is checked as well.
    const XYZ x = Through(m, XYZ{1, 0, 0});
    ExpectPointNear(XYZ{z.x - centre.x, z.y - centre.y, z.z - centre.z}, c.zGoesTo);
    ExpectPointNear(XYZ{x.x - centre.x, x.y - centre.y, x.z - centre.z}, c.xGoesTo);
    world->RemoveForDelete();
    TreeNode::Free(world);
  }
}

TEST_F(BillBoardMatrices, ANodeInsideABillboardIsPlacedByTheFacingTurnWhileTheBillboardDrawsByItsCentreOnly) {
  NamedObject* world = Make("w",
                            "World3D { eye_position = (100, 0, 0); object b : BillBoard { center = (0, 0, 5);"
                            " object leaf : Group3D { center = (1, 0, 0); }; }; }");
  auto* board = Child<BillBoard>(world, "b");
  auto* leaf = Child<Object3D>(board, "leaf");
  ASSERT_NE(leaf, nullptr);
  Matrix4 placement;
  // The billboard's turn sends x to -z, so the leaf's offset of 1 takes it from z = 5 to z = 4.
  ASSERT_TRUE(leaf->GetGeometryMatrix(placement));
  // The leaf's x offset turns with the billboard's z axis toward +x.
  ExpectPointNear(Through(placement, XYZ{0, 0, 0}), XYZ{0, 0, 4});
  // The billboard's own matrix holds the move only. A turn in it as well would be applied on top
  // of the facing matrix when the children are drawn.
  Matrix4* own = board->GetSelfMatrix();
  ASSERT_NE(own, nullptr);
  Matrix4 move;
  translation_3d(0, 0, 5, move);
  ExpectMatrixNear(*own, move);
}

TEST_F(BillBoardMatrices, ABillboardKeepsItsScaleInXAndYAndItsTurnAboutZBesideItsCentre) {
  NamedObject* world = Make("w", "World3D { object b : BillBoard { center = (1, 2, 3); }; }");
  auto* board = Child<BillBoard>(world, "b");
  board->scale = XYZ{2, 3, 4};
  board->angle = 1.5707963;
  board->pivot = XYZ{1, 0, 0};
  // The fields were written directly, so the change has to be announced before the matrices are
  // asked for.
  board->PlacementChanged();
  // Called for its effect: the scale and turn matrices checked next are expected to be there
  // afterwards.
  board->GetSelfMatrix();
  ASSERT_NE(board->scaleMatrix, nullptr);
  ASSERT_NE(board->selfRotateMatrix, nullptr);
  // z keeps its scale; the turn is about z through the scaled pivot (2, 0).
  ExpectPointNear(Through(*board->scaleMatrix, XYZ{1, 1, 1}), XYZ{2, 3, 1});
  ExpectPointNear(Through(*board->selfRotateMatrix, XYZ{2, 0, 0}), XYZ{2, 0, 0});
  // The point lies one unit to the right of the pivot, so a quarter turn swings it to one unit
  // above, (2, 1, 0).
  ExpectPointNear(Through(*board->selfRotateMatrix, XYZ{3, 0, 0}), XYZ{2, 1, 0});
}

TEST_F(BillBoardMatrices, TheDrawingMatrixKeepsTheOriginAndReplacesTheViewTurnByTheObjectsOwnTurnAndScale) {
  NamedObject* world = Make("w", "World3D { object leaf : Group3D { } }");
  auto* leaf = Child<Group3D>(world, "leaf");
  leaf->scale = XYZ{2, 2, 2};
  leaf->angle = 0.78539816;
  leaf->axis = XYZ{0, 0, 1};
  leaf->PlacementChanged();
  Matrix4 view;
  // A turn about y makes leftovers visible: if any of it survived, the unit x would leave the
  // screen plane and its z would differ from 3.
  rotation_y(0.5f, view);
  view[0][3] = 1;
  view[1][3] = 2;
  view[2][3] = 3;
  V3dLoadMatrix(view);
  const float turned = PushFacingMatrix(nullptr, leaf, false);
  Matrix4 loaded;
  V3dGetModelViewMatrix(loaded);
  // PushFacingMatrix leaves its matrix on the stack for the caller to pop; the comparison at the
  // end shows that a single pop restores the view.
  glPopMatrix();
  EXPECT_EQ(turned, 0);
  ExpectPointNear(Through(loaded, XYZ{0, 0, 0}), XYZ{1, 2, 3});
  // T · R · S: the unit x becomes 2 units at 45 degrees in the screen plane.
  ExpectPointNear(Through(loaded, XYZ{1, 0, 0}), XYZ{1 + std::sqrt(2.0f), 2 + std::sqrt(2.0f), 3});
  Matrix4 after;
  V3dGetModelViewMatrix(after);
  ExpectMatrixNear(after, view);
}

TEST_F(BillBoardMatrices, KeepUpTurnsTheGroupsUpVectorOntoTheViewersImageOfTheWorldsUp) {
  NamedObject* world = Make("w", "World3D { object b : BillBoard { billboard_style = (KeepUpVector); } }");
  auto* board = Child<BillBoard>(world, "b");
  ASSERT_TRUE(board->KeepsUp());
  Matrix4 view;
  // A quarter turn about z carries the world's up (0, 1, 0) to (-1, 0, 0), which is where the
  // billboard's up has to end, and the returned angle is that same quarter turn.
  rotation_z(1.5707963f, view);
  V3dLoadMatrix(view);
  const float turned = PushFacingMatrix(nullptr, board, board->KeepsUp());
  Matrix4 loaded;
  V3dGetModelViewMatrix(loaded);
  glPopMatrix();
  EXPECT_NEAR(turned, 1.5707963f, 1e-4f);
  ExpectPointNear(Through(loaded, XYZ{0, 1, 0}), XYZ{-1, 0, 0});
  // Without the flag the billboard stays aligned with the screen.
  V3dLoadMatrix(view);
  // Same view and same billboard, so the flag alone accounts for the difference: the turn is 0 and
  // up stays up on the screen.
  EXPECT_EQ(PushFacingMatrix(nullptr, board, false), 0);
  V3dGetModelViewMatrix(loaded);
  glPopMatrix();
  ExpectPointNear(Through(loaded, XYZ{0, 1, 0}), XYZ{0, 1, 0});
}

TEST_F(BillBoardMatrices, ABillboardPassesTurnsToItsChildrenAndTakesListsOfObjectsAsChildren) {
  NamedObject* world = Make("w",
                            "World3D { object b : BillBoard { object g : Group3D { } }; object o1 : Group3D { };"
                            " object o2 : Group3D { }; }");
  auto* board = Child<BillBoard>(world, "b");
  auto* inner = Child<Object3D>(board, "g");
  board->RotateSimple(0.5, XYZ{0, 0, 1}, XYZ{0, 0, 0}, true);
  // The billboard's own angle stays 0, since its facing is decided by the viewer; the turn shows
  // up in the child instead.
  EXPECT_EQ(board->angle, 0);
  EXPECT_NEAR(inner->angle, 0.5, 1e-6);

  List<NamedObject*> none;
  EXPECT_FALSE(board->ReparentList(none));
  List<NamedObject*> leadingNull;
  // A list that starts with null is refused like an empty one, although its length is 1.
  leadingNull.Append(nullptr);
  EXPECT_FALSE(board->ReparentList(leadingNull));
  List<NamedObject*> objects;
  objects.Append(Child(world, "o1"));
  objects.Append(Child(world, "o2"));
  EXPECT_TRUE(board->ReparentList(objects));
  std::vector<std::string> names;
  for (TreeNode* node : ChildrenOf(board)) names.push_back(dynamic_cast<NamedObject*>(node)->Name());
  // The new children go behind the existing one and keep the order of the list.
  EXPECT_EQ(names, (std::vector<std::string>{"g", "o1", "o2"}));
  // The objects are moved, not shared: the world no longer has them as direct children.
  EXPECT_EQ(Child(world, "o1"), nullptr);
}

// A node that is hit at a fixed depth wherever it is picked.
class DepthNode : public Object3D {
 public:
  DepthNode(unsigned long classId, const char* name, NamedObject* parent, float depth)
      : Object3D(classId, name, parent), depth_(depth) {}
  // Ignores the point and the matrix and leaves hit, normal and texcoord alone, so depth is all
  // that ranks these nodes.
  NamedDrawingObject* PickSelf(XY, Matrix4*, unsigned long, float& value, XYZ&, XYZ&, XY&, bool) override {
    value = depth_;
    return this;
  }

 private:
  float depth_;
};

TEST_F(BillBoardMatrices, APickHitsTheDeepestChildAndTheBillboardAnswersForItUnlessLeavesAreAsked) {
  NamedObject* world = Make("w", "World3D { object b : BillBoard { } }");
  auto* board = Child<BillBoard>(world, "b");
  const unsigned long nodeClass = context_.GetObjectClass("Object3D")->ClassID();
  new DepthNode(nodeClass, "near", board, 3);
  // Made between the other two, so taking simply the first or the last child would give a wrong
  // answer.
  auto* deep = new DepthNode(nodeClass, "deep", board, 7);
  new DepthNode(nodeClass, "middle", board, 5);
  auto pick = [&](unsigned long mode, float& value) {
    XYZ hit{};
    XYZ normal{};
    XY texcoord{};
    // Reset on each call, so that the depth found by an earlier pick cannot influence the next
    // one.
    value = kNoPick;
    return board->Pick(XY{0, 0}, nullptr, mode, value, hit, normal, texcoord, false);
  };
  float value = 0;
  EXPECT_EQ(pick(0, value), board);
  EXPECT_EQ(value, 7);
  // The flag lives in the current state and not in the billboard, so it is cleared again right
  // after the pick; otherwise the picks below would answer with the leaf.
  CurrentV3dState().flags |= kV3dPickInsideGroups;
  EXPECT_EQ(pick(0, value), deep);
  CurrentV3dState().flags &= ~kV3dPickInsideGroups;
  // Asked for cursor-sensitive nodes only, a billboard that is not gives
  // nothing; one marked unpickable never does.
  EXPECT_EQ(pick(1, value), nullptr);
  board->draw_style |= kDrawStyleCursorSensitive;
  EXPECT_EQ(pick(1, value), board);
  // The billboard is still cursor-sensitive here, and even the plain mode 0 that found it before
  // now returns null.
  board->draw_style |= kDrawStylePickDisable;
  EXPECT_EQ(pick(0, value), nullptr);
}

using LevelOfDetail = DecorFixture;

TEST_F(LevelOfDetail, TheEyesDistanceChoosesTheChildAndTheLastRangeOnlyDecidesWhetherToLookFurther) {
  NamedObject* world = Make("w",
                            "World3D { object lod : GroupLOD { range = (10, 20); object near : Group3D { };"
                            " object middle : Group3D { }; object far : Group3D { }; }; }");
  auto* lod = Child<GroupLOD>(world, "lod");
  ASSERT_NE(lod, nullptr);
  auto* model = dynamic_cast<Model3D*>(world);
  ASSERT_NE(model, nullptr);
  // A distance equal to a limit still belongs to the nearer child, so 10 gives near. Past the last
  // limit, 25 still gives middle: with two ranges the third child is not chosen.
  const std::pair<float, const char*> cases[] = {{5, "near"}, {10, "near"}, {15, "middle"}, {25, "middle"}};
  for (const auto& [distance, expected] : cases) {
    // Only the field is written, with no notification, so the choice has to be made from the eye's
    // position at the time of the call.
    model->eye = XYZ{0, 0, distance};
    Object3D* chosen = lod->SelectLOD(nullptr);
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->Name(), expected) << "distance " << distance;
  }
  // Without a range the first child stands for the group.
  NamedObject* plain = Make("p", "World3D { object lod : GroupLOD { object a : Group3D { }; object b : Group3D { }; }; }");
  EXPECT_STREQ(Child<GroupLOD>(plain, "lod")->SelectLOD(nullptr)->Name(), "a");
  NamedObject* empty = Make("e", "World3D { object lod : GroupLOD { range = (1); }; }");
  // With a range but no children there is nothing to choose, and the answer is null.
  EXPECT_EQ(Child<GroupLOD>(empty, "lod")->SelectLOD(nullptr), nullptr);
}

TEST_F(LevelOfDetail, OnlyTheChosenChildIsPicked) {
  NamedObject* world = Make("w", "World3D { eye_position = (0, 0, 15); object lod : GroupLOD { range = (10, 20); } }");
  auto* lod = Child<GroupLOD>(world, "lod");
  const unsigned long nodeClass = context_.GetObjectClass("Object3D")->ClassID();
  new DepthNode(nodeClass, "near", lod, 9);
  // At distance 15 the second child is chosen. Its depth 1 is below the 9 of the other, so a pick
  // that went through both and kept the deepest would return near.
  auto* middle = new DepthNode(nodeClass, "middle", lod, 1);
  XYZ hit{};
  XYZ normal{};
  XY texcoord{};
  float value = kNoPick;
  EXPECT_EQ(lod->Pick(XY{0, 0}, nullptr, 0, value, hit, normal, texcoord, false), middle);
  EXPECT_EQ(value, 1);
}

}  // namespace
}  // namespace decor_test
