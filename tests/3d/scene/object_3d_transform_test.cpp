// Moving scene nodes from native code: translation in world units, scaling
// by factors and by a pointer drag, turns about a point and by a drag, the
// orientation toward a direction, and key-frame steps.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "tests/platform/key_point_stand_ins.h"

namespace moving_nodes_testing {

constexpr EngineModule kTransformTestModules[] = {kDrawingModule, k3DModule};
constexpr double kQuarterTurn = std::numbers::pi / 2;

void ExpectPoint(const XYZ& got, const XYZ& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5);
  EXPECT_NEAR(got.y, want.y, 1e-5);
  EXPECT_NEAR(got.z, want.z, 1e-5);
}

// A node with a fixed box of its own.
class BoxNode : public Object3D {
 public:
  BoxNode(unsigned long classId, NamedObject* parent, XYZWHD own) : Object3D(classId, "box", parent), own_(own) {}
  // The box ignores the node's children and flag, so the drag tests know exactly which size a drag
  // is measured against.
  void BoundBoxBeforeTransform(XYZWHD& out, int /*flag*/) override { out = own_; }

 private:
  XYZWHD own_;
};

// Each test gets a fresh world, freed in TearDown while context_ is still alive. Nodes made
// without a parent do not belong to it and are freed by the test that makes them.
class MovingNodes : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kTransformTestModules); }
  void SetUp() override {
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
  }
  void TearDown() override { TreeNode::Free(world_); }

  Object3D* Node(NamedObject* parent, const char* name = "node") {
    return dynamic_cast<Object3D*>(context_.GetObjectClass("Object3D")->NewObject(name, parent));
  }
  BoxNode* Box(float side) {
    return new BoxNode(context_.GetObjectClass("Object3D")->ClassID(), world_, XYZWHD{0, 0, 0, side, side, side});
  }
  static XYZ Placed(Object3D* node, XYZ p) {
    Matrix4 m;
    return node->GetGeometryMatrix(m) ? Mapped(m, p) : p;
  }
  // Where the node's origin lands once its placement is rebuilt from its
  // fields alone.
  static XYZ Rebuilt(Object3D* node) {
    // Dropping the cached matrix first matters: a call that updated the matrix but not the fields,
    // or the reverse, shows up as a difference between Placed and Rebuilt.
    node->PlacementChanged();
    return Placed(node, XYZ{0, 0, 0});
  }

  AppContext context_;
  Model3D* world_ = nullptr;
};

// The box of width 5 plays a cached bounding box. A real move marks that cache stale with a
// negative width, as the next test shows, so an unchanged 5 together with the same state and
// matrix pointer proves that a zero move returns without touching anything.
TEST_F(MovingNodes, ANullTranslationLeavesEvenTheBoxCache) {
  Object3D* node = Node(world_);
  node->center = XYZ{1, 2, 3};
  node->PlacementChanged();
  Matrix4* matrix = node->GetSelfMatrix();
  node->box = XYZWHD{0, 0, 0, 5, 5, 5};
  const unsigned long state = node->state;
  node->Translate(0, 0, 0);
  ExpectPoint(node->center, XYZ{1, 2, 3});
  EXPECT_EQ(node->box.w, 5);
  EXPECT_EQ(node->state, state);
  EXPECT_EQ(node->GetSelfMatrix(), matrix);
}

TEST_F(MovingNodes, ATranslationIsTakenIntoTheParentsSpaceAndKeepsTheMatrixInStep) {
  Object3D* parent = Node(world_, "parent");
  parent->scale = XYZ{2, 2, 2};
  parent->PlacementChanged();
  Object3D* child = Node(parent, "child");
  child->center = XYZ{1, 0, 0};
  child->PlacementChanged();
  // Builds the matrix now, so that Translate has a valid one to update in place instead of leaving
  // it to be built later.
  child->GetSelfMatrix();
  child->box = XYZWHD{0, 0, 0, 1, 1, 1};
  child->Translate(4, 0, 0);
  // Four world units are two in the parent's doubled space.
  ExpectPoint(child->center, XYZ{3, 0, 0});
  EXPECT_TRUE(child->state & kDrawStateMatrixValid);
  EXPECT_LT(child->box.w, 0);
  // The updated matrix and the one rebuilt from the fields must agree: the centre 3 in the
  // parent's space, doubled, is 6 in the world.
  ExpectPoint(Placed(child, XYZ{0, 0, 0}), XYZ{6, 0, 0});
  ExpectPoint(Rebuilt(child), XYZ{6, 0, 0});
}

TEST_F(MovingNodes, AChildOfADragonMoveGroupMovesTheGroupToo) {
  auto* group = dynamic_cast<Group3D*>(context_.GetObjectClass("Group3D")->NewObject("snake", world_));
  ASSERT_NE(group, nullptr);
  // The style bit makes the group follow its child, not the class or the name; the crate below is
  // a Group3D too, but without the bit.
  group->style |= kFaceDragonMove;
  Object3D* child = Node(group, "head");
  child->Translate(1, 0, 0);
  ExpectPoint(group->center, XYZ{1, 0, 0});
  // A plain group stays where it is.
  auto* crate = dynamic_cast<Group3D*>(context_.GetObjectClass("Group3D")->NewObject("crate", world_));
  Node(crate, "inside")->Translate(1, 0, 0);
  ExpectPoint(crate->center, XYZ{0, 0, 0});
}

// Holding (1, 0, 0) in place while doubling needs a shift of -1 along x, since 2 * 1 - 1 = 1; that
// is why the origin lands at (-1, 0, 0).
TEST_F(MovingNodes, ScalingByFactorsKeepsTheCentrePointAndTheSmallestScale) {
  Object3D* node = Node(world_);
  // On an untouched node this returns null but still marks the matrix as valid, so the flag
  // checked after the first Scale has a set state to keep.
  node->GetSelfMatrix();
  XYZ about{1, 0, 0};
  node->Scale(2, 2, 2, &about);
  ExpectPoint(node->scale, XYZ{2, 2, 2});
  EXPECT_TRUE(node->state & kDrawStateMatrixValid);
  ExpectPoint(Placed(node, XYZ{1, 0, 0}), XYZ{1, 0, 0});
  ExpectPoint(Placed(node, XYZ{0, 0, 0}), XYZ{-1, 0, 0});
  // The factors multiply the present scale: y would become 2 * 0.001 = 0.002 and is raised to the
  // smallest scale, 0.01. A matrix scaled by the raw factor would no longer match the field, so it
  // is dropped here rather than updated.
  node->Scale(1, 0.001f, 1, nullptr);
  ExpectPoint(node->scale, XYZ{2, 0.01f, 2});
  // The matrices follow the raised scale.
  EXPECT_FALSE(node->state & kDrawStateMatrixValid);
  // This placement is rebuilt from the fields, and x comes out as 0: the shift of -1 from the
  // first call is not part of it.
  ExpectPoint(Placed(node, XYZ{0, 1, 0}), XYZ{0, 0.01f, 0});
}

// On a box of side 2, a drag of 1 adds 1 to the factor of its axis, giving 2. The uniform case
// averages (2, 1, 1) to 4/3 and uses it on all three axes. Dragging back by 10 would take the
// factor below zero, so the scale stops at 0.01. Mode 4 changes x alone, as mode 5 does y.
TEST_F(MovingNodes, DragScalingFactors) {
  struct Case {
    const char* what;
    float side;
    XYZ to;  // the drag starts at the origin
    unsigned short mode;
    bool uniform;
    XYZ scale;
  };
  const Case cases[] = {
      {"a box below 1 grows by a tenth however far the drag", 0.5f, {30, 0, 0}, 0, false, {1.1f, 1.1f, 1.1f}},
      {"a drag along x doubles a box of 2 along x only", 2, {1, 0, 0}, 0, false, {2, 1, 1}},
      {"mode 5 keeps only the drag's y", 2, {1, 1, 0}, 5, false, {1, 2, 1}},
      {"uniform takes the mean of the three factors", 2, {1, 0, 0}, 0, true, {1.333332f, 1.333332f, 1.333332f}},
      {"a drag far back stops at the smallest scale", 2, {-10, 0, 0}, 4, false, {0.01f, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxNode* node = Box(c.side);
    node->Scale(XYZ{0, 0, 0}, c.to, XYZ{0, 0, 0}, c.mode, XYZ{0, 0, 0}, c.uniform, false);
    ExpectPoint(node->scale, c.scale);
    EXPECT_FALSE(node->state & kDrawStateMatrixValid);
  }
  BoxNode* small = Box(0.5f);
  // With no drag at all, a box below 1 still grows by a tenth per call, and the calls build on
  // each other: 1.1 * 1.1 = 1.21.
  small->Scale(XYZ{0, 0, 0}, XYZ{0, 0, 0}, XYZ{0, 0, 0}, 0, XYZ{0, 0, 0}, false, true);
  small->Scale(XYZ{0, 0, 0}, XYZ{0, 0, 0}, XYZ{0, 0, 0}, 0, XYZ{0, 0, 0}, false, true);
  EXPECT_NEAR(small->scale.x, 1.21f, 1e-5);
}

TEST_F(MovingNodes, AScaleDragKeepsTheGivenCentrePointInPlace) {
  BoxNode* node = Box(2);
  node->center = XYZ{4, 0, 0};
  node->PlacementChanged();
  // The third point is the one to keep fixed. The node's own centre field moves to hold it: 2 + (4
  // - 2) * 2 = 6.
  node->Scale(XYZ{0, 0, 0}, XYZ{1, 0, 0}, XYZ{2, 0, 0}, 4, XYZ{0, 0, 0}, false, false);
  ExpectPoint(node->scale, XYZ{2, 1, 1});
  // The origin was 2 right of the fixed point and is now 4 right of it.
  ExpectPoint(node->center, XYZ{6, 0, 0});
}

TEST_F(MovingNodes, TurningKeepsOrMovesTheCentre) {
  Object3D* still = Node(world_, "still");
  still->center = XYZ{2, 0, 0};
  // The last argument chooses between turning on the spot, where the centre stays although the
  // turn is about the world's origin, and orbiting that point.
  still->RotateSimple(kQuarterTurn, XYZ{0, 0, 1}, XYZ{0, 0, 0}, true);
  ExpectPoint(still->center, XYZ{2, 0, 0});
  EXPECT_NEAR(still->angle, kQuarterTurn, 1e-5);
  ExpectPoint(still->axis, XYZ{0, 0, 1});

  Object3D* orbit = Node(world_, "orbit");
  orbit->center = XYZ{2, 0, 0};
  orbit->RotateSimple(kQuarterTurn, XYZ{0, 0, 1}, XYZ{0, 0, 0}, false);
  ExpectPoint(orbit->center, XYZ{0, 2, 0});
  EXPECT_FALSE(orbit->state & kDrawStateMatrixValid);

  // With a pivot the node's points orbit the same way and the pivot stays.
  Object3D* pivoted = Node(world_, "pivoted");
  pivoted->center = XYZ{2, 0, 0};
  pivoted->pivot = XYZ{1, 0, 0};
  // The centre cannot simply be turned to (0, 2, 0) here, because the pivot adds its own offset to
  // the placement. Turned by a quarter about (1, 0, 0), the origin lies at the centre plus (1, -1,
  // 0), so it reaches (0, 2, 0) only with the centre at (-1, 3, 0).
  pivoted->RotateSimple(kQuarterTurn, XYZ{0, 0, 1}, XYZ{0, 0, 0}, false);
  ExpectPoint(pivoted->pivot, XYZ{1, 0, 0});
  ExpectPoint(Placed(pivoted, XYZ{1, 0, 0}), XYZ{0, 3, 0});
  ExpectPoint(Placed(pivoted, XYZ{0, 0, 0}), XYZ{0, 2, 0});

  Object3D* none = Node(world_, "none");
  // Sets the valid flag, so that finding it still set afterwards shows that a zero angle leaves
  // the placement alone, even with a far-off point to turn about.
  none->GetSelfMatrix();
  none->RotateSimple(0, XYZ{0, 0, 1}, XYZ{5, 5, 5}, false);
  EXPECT_TRUE(none->state & kDrawStateMatrixValid);
  EXPECT_EQ(none->angle, 0);
}

TEST_F(MovingNodes, ADragTurnsAboutTheLineOfSight) {
  // Outside a world the line of sight is +z.
  Object3D* loose = Node(nullptr, "loose");
  loose->Rotate(XYZ{1, 0, 0}, XYZ{0, 1, 0}, 0, XYZ{0, 0, 0}, true);
  EXPECT_NEAR(loose->angle, kQuarterTurn, 1e-5);
  ExpectPoint(loose->axis, XYZ{0, 0, 1});
  Object3D* back = Node(nullptr, "back");
  // The same drag backwards: the angle stays positive and the axis flips to -z instead.
  back->Rotate(XYZ{0, 1, 0}, XYZ{1, 0, 0}, 0, XYZ{0, 0, 0}, true);
  EXPECT_NEAR(back->angle, kQuarterTurn, 1e-5);
  ExpectPoint(back->axis, XYZ{0, 0, -1});
  // Neither node has a parent, so TearDown would not reach them.
  TreeNode::Free(loose);
  TreeNode::Free(back);
}

// SetOrientation lays the node's x axis onto the line of the direction, and either end of the axis
// may point along it. So (-1, 0, 0) needs no turn, nor does a zero direction, which names no line.
// For (-1, 1, 0) the negative end is nearer: from 180 to 135 degrees is 45 degrees back, or pi / 4
// about -z.
TEST_F(MovingNodes, OrientationTowardADirection) {
  struct Case {
    XYZ direction;
    double angle;
    XYZ axis;
    bool placementDropped;
  };
  const XYZ kept{0, 1, 0};
  const Case cases[] = {
      {{1, 0, 0}, 0, kept, false},
      {{-1, 0, 0}, 0, kept, false},
      {{0, 0, 0}, 0, kept, false},
      {{0, 0, 1}, kQuarterTurn, {0, -1, 0}, true},
      {{0, 1, 0}, kQuarterTurn, {0, 0, 1}, true},
      // The negative x axis goes onto the line, a quarter turn the other way.
      {{-1, 1, 0}, std::numbers::pi / 4, {0, 0, -1}, true},
  };
  for (const Case& c : cases) {
    Object3D* node = Node(world_);
    // Marks the placement as valid first; a cleared flag afterwards can then only come from
    // SetOrientation.
    node->GetSelfMatrix();
    node->SetOrientation(c.direction);
    EXPECT_NEAR(node->angle, c.angle, 1e-6);
    XYZ axis = node->axis;
    // Only the direction of the axis is compared, so its length is taken out on a copy and the
    // node's field stays as it was.
    Normalization(axis);
    ExpectPoint(axis, c.axis);
    EXPECT_EQ(!(node->state & kDrawStateMatrixValid), c.placementDropped);
  }
}

TEST_F(MovingNodes, ResettingTheScaleFreesItsMatrices) {
  Object3D* node = Node(world_);
  node->scale = XYZ{3, 3, 3};
  node->PlacementChanged();
  ASSERT_NE(node->GetScaleMatrix(), nullptr);
  // No PlacementChanged follows, as ResetScale itself makes the next placement come out unscaled.
  node->ResetScale();
  EXPECT_EQ(node->GetScaleMatrix(), nullptr);
  ExpectPoint(Placed(node, XYZ{1, 1, 1}), XYZ{1, 1, 1});
}

TEST_F(MovingNodes, KeyFrameMotionSteps) {
  using testing_support::StandInInterpolator;
  using testing_support::StandInSection;
  StandInSection section;
  Object3D* node = Node(world_);
  node->center = XYZ{1, 1, 1};
  // An unset coordinate makes the step do nothing at all.
  StandInInterpolator unset(kInterpolatePosition, XYZ{5, kNoPick, 5});
  // Kept for comparison: one coordinate of kNoPick must cancel the whole step, so neither the two
  // valid coordinates nor the changed flag may get through.
  const unsigned long state = node->state;
  node->StepKPAnimation(&section, &unset);
  ExpectPoint(node->center, XYZ{1, 1, 1});
  EXPECT_EQ(node->state, state);
  StandInInterpolator to(kInterpolatePosition, XYZ{4, 5, 6});
  node->StepKPAnimation(&section, &to);
  ExpectPoint(node->center, XYZ{4, 5, 6});
  EXPECT_TRUE(node->state & kDrawStateChanged);
  // The section's style, not the interpolator, decides how the values are read. The same (4, 5, 6)
  // that replaced the centre before is now added to it, giving (8, 10, 12).
  section.style = kInterpolatePositionRelative;
  node->StepKPAnimation(&section, &to);
  ExpectPoint(node->center, XYZ{8, 10, 12});

  // Below a "DragonMove" group the group takes the step instead.
  auto* snake = dynamic_cast<Group3D*>(context_.GetObjectClass("Group3D")->NewObject("snake", world_));
  ASSERT_NE(snake, nullptr);
  snake->style |= kFaceDragonMove;
  Object3D* head = Node(snake, "head");
  // The section is still relative, so the snake, which starts at the origin, ends at exactly (4,
  // 5, 6).
  head->StepKPAnimation(&section, &to);
  ExpectPoint(snake->center, XYZ{4, 5, 6});
}

// A step for a group goes to the members of the application's group named
// like the interpolator, once the section has a name; their change is
// redrawn with the node that took the step.
TEST_F(MovingNodes, AGroupStepMovesTheMembersOfTheGroupNamedLikeTheInterpolator) {
  using testing_support::StandInInterpolator;
  using testing_support::StandInSection;
  Object3D* leader = Node(world_, "leader");
  Object3D* first = Node(world_, "first");
  Object3D* second = Node(world_, "second");
  Object3D* outsider = Node(world_, "outsider");
  context_.JoinObjectGroup("movers", first);
  context_.JoinObjectGroup("movers", second);
  context_.JoinObjectGroup("others", outsider);
  StandInInterpolator to(kInterpolatePosition, XYZ{4, 5, 6});
  // This node only lends its name, which selects the group; it never joined the group itself.
  to.named = Node(world_, "movers");
  to.toGroup = true;
  StandInSection section;
  // The section has no object yet and therefore no name, so this first step must move nobody.
  leader->StepKPAnimation(&section, &to);
  ExpectPoint(first->center, XYZ{0, 0, 0});
  section.object = Node(world_, "walk");
  leader->StepKPAnimation(&section, &to);
  ExpectPoint(first->center, XYZ{4, 5, 6});
  ExpectPoint(second->center, XYZ{4, 5, 6});
  ExpectPoint(outsider->center, XYZ{0, 0, 0});
  ExpectPoint(leader->center, XYZ{0, 0, 0});
  // The change is flagged on the node that took the step, though its own centre did not move, and
  // not on the members that did.
  EXPECT_TRUE(leader->state & kDrawStateChanged);
  EXPECT_FALSE(first->state & kDrawStateChanged);
  // The flag is as it was before the step, so the same interpolator can drive the group again on
  // the next one.
  EXPECT_TRUE(to.toGroup);
}

TEST_F(MovingNodes, KeyFrameScaleAndRotationSteps) {
  using testing_support::StandInInterpolator;
  using testing_support::StandInSection;
  StandInSection section;
  Object3D* node = Node(world_);
  node->center = XYZ{3, 0, 0};
  StandInInterpolator grow(kInterpolateScale, XYZ{2, 2, 2});
  node->StepKPAnimation(&section, &grow);
  ExpectPoint(node->scale, XYZ{2, 2, 2});
  // From here on a step builds on the present scale, so the same values take it from 2 to 4
  // instead of setting it to 2 again.
  section.style = kInterpolateScaleRelative;
  node->StepKPAnimation(&section, &grow);
  ExpectPoint(node->scale, XYZ{4, 4, 4});
  // A relative scale keeps the node's centre where it is.
  ExpectPoint(Placed(node, XYZ{0, 0, 0}), XYZ{3, 0, 0});

  // Clears the relative bit left from the scale steps, so the rotation starts from a plain
  // section.
  section.style = 0;
  StandInInterpolator turn(kInterpolateRotation, XYZ{0, 0, 1});
  node->StepKPAnimation(&section, &turn);
  ExpectPoint(node->axis, XYZ{0, 0, 1});
  // Without angle keys the axis stays.
  StandInInterpolator bare(kInterpolateRotation, XYZ{kNoPick, kNoPick, kNoPick});
  // Here kNoPick in all three coordinates means there is no axis to take, and the one from the
  // step before must survive. The angle is still 0 after both steps, as their coordinates name an
  // axis and no amount of turn.
  node->StepKPAnimation(&section, &bare);
  ExpectPoint(node->axis, XYZ{0, 0, 1});
  EXPECT_EQ(node->angle, 0);
}

}  // namespace moving_nodes_testing
