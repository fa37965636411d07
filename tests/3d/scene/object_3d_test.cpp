// The scene node's placement (own matrix, pivot, scale, nesting, pivot
// moves and incremental turns), its depth and pick answers, and the
// world's reference fields, texture sides and look-along matrix.
#include "engine/3d/scene/object_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/image_size_adjustment.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr EngineModule kSceneTestModules[] = {kDrawingModule, k3DModule};
constexpr double kQuarterTurn = std::numbers::pi / 2;

// Each coordinate is compared by itself within 1e-5, because a quarter turn in floating point
// leaves tiny remainders where the exact answer is 0. EXPECT rather than ASSERT lets one failed
// point report all of its wrong coordinates.
void ExpectPoint(const XYZ& got, const XYZ& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5);
  EXPECT_NEAR(got.y, want.y, 1e-5);
  EXPECT_NEAR(got.z, want.z, 1e-5);
}

// Gives each test its own world to hang nodes under. TearDown frees that world alone, and does so
// before the members are destroyed, so context_ still exists while the world goes. A node made
// with a null parent is outside it and has to be freed by its own test.
class SceneNodes : public testing::Test {
 protected:
  // Runs once, ahead of the first SetUp, which already looks up World3D by name and so needs the
  // modules registered.
  static void SetUpTestSuite() { RegisterModules(kSceneTestModules); }
  void SetUp() override {
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass("World3D")->NewObject("world", nullptr));
    ASSERT_NE(world_, nullptr);
  }
  void TearDown() override { TreeNode::Free(world_); }

  Object3D* Node(NamedObject* parent, const char* name = "node") {
    return dynamic_cast<Object3D*>(context_.GetObjectClass("Object3D")->NewObject(name, parent));
  }
  // Where a point of the node's space lands in the world.
  static XYZ Placed(Object3D* node, XYZ p) {
    Matrix4 m;
    // When GetGeometryMatrix answers false, m is not read and the point counts as unmoved.
    return node->GetGeometryMatrix(m) ? Mapped(m, p) : p;
  }

  AppContext context_;
  Model3D* world_ = nullptr;
};

// A null matrix stands for the identity, so users of these getters must expect it. The child's own
// matrix stays null even after its parent moves; only the combined geometry matrix carries the
// parent's (1, 2, 3).
TEST_F(SceneNodes, IdentityPlacementHasNoOwnMatrix) {
  Object3D* node = Node(world_);
  EXPECT_EQ(node->GetSelfMatrix(), nullptr);
  EXPECT_EQ(node->GetScaleMatrix(), nullptr);
  EXPECT_EQ(node->GetSelfRotateMatrix(), nullptr);
  Object3D* child = Node(node, "child");
  node->center = XYZ{1, 2, 3};
  node->PlacementChanged();
  EXPECT_EQ(child->GetSelfMatrix(), nullptr);
  ExpectPoint(Placed(child, XYZ{0, 0, 0}), XYZ{1, 2, 3});
}

// The order is scale, turn about the scaled pivot, then add the centre. With scale 1 the origin
// lies (-1, 0, 0) from the pivot; a quarter turn about z makes that (0, -1, 0), and adding the
// pivot back gives (1, -1, 0). The second and fourth cases place the pivot point itself, which the
// turn leaves alone.
TEST_F(SceneNodes, TurnsAboutTheScaledPivot) {
  struct Case {
    XYZ scale;
    XYZ local;
    XYZ placed;  // before the centre (5, 6, 7) is added
  };
  const Case cases[] = {
      {{1, 1, 1}, {0, 0, 0}, {1, -1, 0}},
      {{1, 1, 1}, {1, 0, 0}, {1, 0, 0}},
      // Scale 2 turns about (2, 0, 0): the origin lands at (2, -2, 0).
      {{2, 2, 2}, {0, 0, 0}, {2, -2, 0}},
      {{2, 2, 2}, {1, 0, 0}, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    Object3D* node = Node(world_);
    node->center = XYZ{5, 6, 7};
    node->pivot = XYZ{1, 0, 0};
    node->axis = XYZ{0, 0, 1};
    node->angle = kQuarterTurn;
    node->scale = c.scale;
    ASSERT_NE(node->GetSelfMatrix(), nullptr);
    ExpectPoint(Placed(node, c.local), XYZ{c.placed.x + 5, c.placed.y + 6, c.placed.z + 7});
  }
}

TEST_F(SceneNodes, NestedPlacementsApplyTheNearestParentLast) {
  Object3D* outer = Node(world_, "outer");
  outer->axis = XYZ{0, 0, 1};
  outer->angle = kQuarterTurn;
  Object3D* inner = Node(outer, "inner");
  inner->center = XYZ{1, 0, 0};
  // First moved by (1, 0, 0), then turned a quarter about z.
  ExpectPoint(Placed(inner, XYZ{0, 0, 0}), XYZ{0, 1, 0});
  XYZ centre;
  // GetCenter answers in world space, through the turn of outer, while inner's center field still
  // holds (1, 0, 0) in outer's space.
  inner->GetCenter(centre);
  ExpectPoint(centre, XYZ{0, 1, 0});
}

// Writing a field does not touch the cached matrix, so PlacementChanged has to follow the write.
// Until then the old pointer comes back although the centre is zero again; afterwards the
// placement is the identity and the answer is null.
TEST_F(SceneNodes, AMatrixIsRebuiltOnlyAfterAChange) {
  Object3D* node = Node(world_);
  node->center = XYZ{1, 0, 0};
  Matrix4* first = node->GetSelfMatrix();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(node->GetSelfMatrix(), first);
  node->center = XYZ{0, 0, 0};
  EXPECT_EQ(node->GetSelfMatrix(), first) << "no change was announced";
  node->PlacementChanged();
  EXPECT_EQ(node->GetSelfMatrix(), nullptr);
}

// The centre has to make up for the new pivot. With the old pivot at the origin, (3, 1, 0) scales
// to (6, 2, 0) and turns to (-2, 6, 0). About the scaled pivot (2, 4, 0) it would land at (4, 8,
// 0), so the point stays put only if the centre shifts by (-6, -2, 0).
TEST_F(SceneNodes, MovingThePivotOfAPlacedNodeKeepsItsPlace) {
  Object3D* node = Node(world_);
  node->axis = XYZ{0, 0, 1};
  node->angle = kQuarterTurn;
  node->scale = XYZ{2, 2, 2};
  node->Initialize();
  const XYZ before = Placed(node, XYZ{3, 1, 0});
  node->SetPivot(node->pivot, XYZ{1, 2, 0});
  ExpectPoint(Placed(node, XYZ{3, 1, 0}), before);
  EXPECT_EQ(node->pivot.y, 2);
}

// Initialize divides two meanings of a pivot write. Before it, the write is part of the setup:
// lastPivot takes it over and the centre is left alone. After it, the centre must absorb the
// change: the origin sits at (1, -1, 0), the pivot (0, 3, 0) would carry it to (3, 3, 0), and so
// the centre has to become (-2, -4, 0). Announcing pivot.y is enough although x changed as well.
TEST_F(SceneNodes, APivotWrittenBeforeTheStartIsOnlyRecorded) {
  Object3D* node = Node(world_);
  node->axis = XYZ{0, 0, 1};
  node->angle = kQuarterTurn;
  node->pivot = XYZ{1, 0, 0};
  node->WhenAttributeChanged(&node->pivot.x);
  EXPECT_EQ(node->center.x, 0);
  EXPECT_EQ(node->lastPivot.x, 1);
  node->Initialize();
  const XYZ before = Placed(node, XYZ{0, 0, 0});
  node->pivot = XYZ{0, 3, 0};
  node->WhenAttributeChanged(&node->pivot.y);
  ExpectPoint(Placed(node, XYZ{0, 0, 0}), before);
  EXPECT_EQ(node->lastPivot.y, 3);
}

// The half turn gets a wider tolerance, as an angle read back from a float matrix is least exact
// there. Its axis is not compared, since a half turn about an axis and about its opposite are the
// same turn.
TEST_F(SceneNodes, MatToQuatGivesAxisAndAngle) {
  Object3D* node = Node(world_);
  Matrix4 m;
  InitialMatrix(m);
  node->MatToQuat(m);
  EXPECT_EQ(node->angle, 0);
  rotation_arbitrary(std::numbers::pi_v<float>, XYZ{0, 1, 0}, m);
  node->MatToQuat(m);
  EXPECT_NEAR(node->angle, std::numbers::pi, 1e-3);
  rotation_arbitrary(0.5f, XYZ{1, 0, 0}, m);
  node->MatToQuat(m);
  EXPECT_NEAR(node->angle, 0.5, 1e-5);
  ExpectPoint(node->axis, XYZ{1, 0, 0});
}

// The second turn builds on the first: (1, 0, 0) goes to (0, 1, 0) and then to (-1, 0, 0). The
// axis is compared without its sign because the sum is a half turn, which either direction of z
// describes.
TEST_F(SceneNodes, AnIncrementalTurnAddsToThePlacement) {
  Object3D* node = Node(world_);
  node->Rotate(kQuarterTurn, XYZ{0, 0, 1}, XYZ{0, 0, 0});
  node->Rotate(kQuarterTurn, XYZ{0, 0, 1}, XYZ{0, 0, 0});
  ExpectPoint(Placed(node, XYZ{1, 0, 0}), XYZ{-1, 0, 0});
  EXPECT_NEAR(node->angle, std::numbers::pi, 1e-3);
  EXPECT_NEAR(std::fabs(node->axis.z), 1, 1e-5);
}

// A node whose own box is given, for the depth and pick answers.
class BoxNode : public Object3D {
 public:
  BoxNode(unsigned long classId, NamedObject* parent, XYZWHD box, float pickValue = kNoPick)
      : Object3D(classId, "box", parent), ownBox_(box), pickValue_(pickValue) {}
  void BoundBoxBeforeTransform(XYZWHD& out, int) override { out = ownBox_; }
  // A pickValue_ of kNoPick makes the node a miss that leaves value as it was. A hit fills in
  // value only; the hit point, normal and texture coordinates stay as the caller had them.
  NamedDrawingObject* PickSelf(XY, Matrix4*, unsigned long, float& value, XYZ&, XYZ&, XY&, bool) override {
    if (pickValue_ == kNoPick) return nullptr;
    value = pickValue_;
    return this;
  }

 private:
  XYZWHD ownBox_;
  float pickValue_;
};

// The depth is that of the nearest face in front of the origin on the z axis. A box from z -1 to 3
// surrounds the origin, so its far face answers 3; one from 1 to 3 answers 1. A box from -3 to 0
// ends exactly at 0, which does not count as positive.
TEST_F(SceneNodes, NearestPositiveDepthOfTheBox) {
  const unsigned long id = context_.GetObjectClass("Object3D")->ClassID();
  struct Case {
    float z;
    float d;
    bool found;
    float depth;
  };
  for (const Case& c : {Case{-1, 4, true, 3}, Case{1, 2, true, 1}, Case{-3, 3, false, 0}}) {
    auto* node = new BoxNode(id, world_, XYZWHD{-1, -1, c.z, 2, 2, c.d});
    float depth = -1;
    EXPECT_EQ(node->GetMinPlusZ(nullptr, depth), c.found) << c.z;
    if (c.found) {
      EXPECT_EQ(depth, c.depth);
    }
  }
  // This box lies in front, from z 1 to 3, but spans x from 1 to 3, so the z axis passes it by.
  auto* aside = new BoxNode(id, world_, XYZWHD{1, -1, 1, 2, 2, 2});
  float depth = -1;
  EXPECT_FALSE(aside->GetMinPlusZ(nullptr, depth));
}

TEST_F(SceneNodes, PickingKeepsTheGreaterValueAndSkipsTheProxy) {
  const unsigned long id = context_.GetObjectClass("Object3D")->ClassID();
  Object3D* group = Node(world_, "group");
  auto* near = new BoxNode(id, group, XYZWHD{0, 0, 0, 1, 1, 1}, 5);
  new BoxNode(id, group, XYZWHD{0, 0, 0, 1, 1, 1}, 2);
  float value = kNoPick;
  XYZ hit{};
  XYZ normal{};
  XY texcoord{};
  // value goes into Pick as well as out of it, so each call starts again from kNoPick and no
  // earlier hit can affect the result.
  auto pick = [&] {
    value = kNoPick;
    return group->Pick(XY{0, 0}, nullptr, 0, value, hit, normal, texcoord, false);
  };
  EXPECT_EQ(pick(), near);
  EXPECT_EQ(value, 5);
  // The proxy is no child to pick: its hit reports the group.
  group->proxy = new BoxNode(id, group, XYZWHD{0, 0, 0, 1, 1, 1}, 9);
  EXPECT_EQ(pick(), group);
  EXPECT_EQ(value, 9);
  // The style bit on the group shuts out its children and its proxy along with it.
  group->draw_style |= kDrawStylePickDisable;
  EXPECT_EQ(pick(), nullptr);
}

TEST_F(SceneNodes, ANodeOutsideAWorldHasNoWorld) {
  Object3D* loose = Node(nullptr, "loose");
  EXPECT_EQ(loose->GetOutmostModel(), nullptr);
  Object3D* inside = Node(Node(world_, "a"), "b");
  EXPECT_EQ(inside->GetOutmostModel(), world_);
  // The plain Object3D named "a" is passed over: the enclosing group is the world, not the direct
  // parent.
  EXPECT_EQ(inside->GetEnclosingGroup(), world_);
  EXPECT_EQ(inside->GetRGBA(), (RGBA{255, 255, 255, 255}));
  TreeNode::Free(loose);
}

// One call clears each field that holds the object, and returns the address of just one of them:
// xPosFace when three match, camera when it matches together with pressedObject. The texture is
// not really deleted by the call, so the test frees it at the end.
TEST_F(SceneNodes, ADeletedObjectLeavesEveryFieldOfTheWorld) {
  NamedObject* texture = Node(nullptr, "texture");
  world_->xPosFace = texture;
  world_->zNegFace = texture;
  world_->background = texture;
  EXPECT_EQ(world_->RefObjectDeleted(texture), &world_->xPosFace);
  EXPECT_EQ(world_->xPosFace, nullptr);
  EXPECT_EQ(world_->zNegFace, nullptr);
  EXPECT_EQ(world_->background, nullptr);
  world_->camera = texture;
  world_->pressedObject = texture;
  EXPECT_EQ(world_->RefObjectDeleted(texture), &world_->camera);
  EXPECT_EQ(world_->pressedObject, nullptr);
  TreeNode::Free(texture);
}

// The ends of the range differ from plain rounding down: 1 is raised to 2, 5000 is held at 4096,
// and zero or less gives 0.
TEST(SceneWorldMath, TextureSidesRoundDownToPowersOfTwo) {
  const std::pair<int, int> cases[] = {{-3, 0}, {0, 0},    {1, 2},       {2, 2},      {3, 2},
                                       {64, 64}, {100, 64}, {4096, 4096}, {5000, 4096}};
  for (auto [n, side] : cases) EXPECT_EQ(RoundDownToPowerOfTwo(n), side) << n;
}

// The matrix moves `from` to the origin and then only turns, so the distance survives: (1, 2, 3)
// to (1, 2, 8) ends 5 along z. For the opposite direction the cross product with +z is zero and
// yields no axis, which makes it a case of its own.
TEST(SceneWorldMath, LookAlongTakesTheDirectionOntoZ) {
  struct Case {
    XYZ from;
    XYZ to;
    unsigned char flip;
    XYZ target;  // where `to` lands
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 8}, 0, {0, 0, 5}},    // already along +z: a translation
      {{0, 0, 0}, {4, 0, 0}, 0, {0, 0, 4}},    // +x turned onto +z
      {{0, 0, 0}, {0, 0, -2}, 0, {0, 0, 2}},   // opposite: a half turn about y
      {{0, 0, 0}, {0, 3, 0}, 1, {0, 0, -3}},   // flipped: onto -z
  };
  for (const Case& c : cases) {
    Matrix4 m;
    MakeLookAlongMatrix(c.from, c.to, m, c.flip);
    ExpectPoint(Mapped(m, c.from), XYZ{0, 0, 0});
    ExpectPoint(Mapped(m, c.to), c.target);
  }
}

}  // namespace
