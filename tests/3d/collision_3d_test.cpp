// Collisions with the objects of a scripted 3D world: a mover meets the
// floor shape where the script moved it, the face set under its placement
// and scale, the cube inside a placed group, a sphere shape at its radius
// and the face set a proxy names, directly, through the drawable's obstacle
// list and as the obstacle of a thrown 3D actor; a box dropped onto a floor
// comes to rest, and a 2D actor meets a ball by its rectangle on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/scene/group_3d.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/object_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/motion/actor_3d_hooks.h"
#include "engine/animation/motion/animation.h"
#include "engine/app/app_context.h"
#include "engine/app/library/object_groups.h"
#include "engine/core/list.h"
#include "engine/files/files_module.h"
#include "engine/geometry/collision/collision.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/image/objects/animate_image.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/support/fake_timer_queue.h"

namespace collision_3d_test {
namespace {

constexpr EngineModule kCollisionTestModules[] = {kDrawingModule, kAnimationModule, kFilesModule, k3DModule};

const std::string kFixtures = std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/fixtures";

CollisionStruct Step(XYZ from, XYZ to, float radius) {
  CollisionStruct record;
  record.from = from;
  record.to = to;
  record.radius = radius;
  return record;
}

void ExpectNear(const XYZ& got, const XYZ& want) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << "x";
  EXPECT_NEAR(got.y, want.y, 1e-4) << "y";
  EXPECT_NEAR(got.z, want.z, 1e-4) << "z";
}

class ScriptedObstacles : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kCollisionTestModules); }
  ScriptedObstacles() {
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  ~ScriptedObstacles() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
  }
  void SetUp() override {
    NamedObject* scene =
        LoadObjFromSpec((kFixtures + "/collision/scene.yobj").c_str(), root_, 0, nullptr, kLoadInitialize);
    ASSERT_NE(scene, nullptr);
    world_ = Child(scene, "world");
    ASSERT_NE(world_, nullptr);
    floor_ = AsShape3D(Child(world_, "floor"));
    square_ = AsFaceSet(Child(world_, "square"));
    crate_ = AsGroup3D(Child(world_, "crate"));
    ghost_ = AsObject3D(Child(world_, "ghost"));
    ASSERT_TRUE(floor_ && square_ && crate_ && ghost_);
    cube_ = AsFaceSet(Child(crate_, "cube"));
    ASSERT_NE(cube_, nullptr);
    ball_ = AsShape3D(Child(world_, "ball"));
    ASSERT_NE(ball_, nullptr);
  }
  // The child of that name.
  static NamedObject* Child(NamedObject* parent, const std::string& name) {
    for (TreeNode* node : ChildrenOf(parent))
      if (auto* child = dynamic_cast<NamedObject*>(node); child && child->Name() && name == child->Name()) return child;
    return nullptr;
  }
  static uint8_t Hit(CollisionStruct& record, Object3DInterface* obstacle) {
    const ParticleState* particle = nullptr;
    return Collision3D(record, obstacle, 0, particle, nullptr);
  }

  testing_support::FakeTimerQueue<AppContext> context_;
  NamedObject* root_ = nullptr;
  NamedObject* world_ = nullptr;
  Shape3D* floor_ = nullptr;
  FaceSet* square_ = nullptr;
  Group3D* crate_ = nullptr;
  FaceSet* cube_ = nullptr;
  Object3D* ghost_ = nullptr;
  Shape3D* ball_ = nullptr;
};

TEST_F(ScriptedObstacles, EachNodeShowsTheCollisionCodeItsOwnKind) {
  EXPECT_EQ(floor_->ObjTag3D() & (kTag3DShape | kTag3DFaceSet | kTag3DGroup), kTag3DShape);
  EXPECT_EQ(floor_->AsShape3DInterface(), floor_);
  EXPECT_EQ(floor_->GetSurface(), floor_->surface);
  EXPECT_EQ(floor_->AsFaceSetInterface(), nullptr);
  EXPECT_EQ(square_->ObjTag3D() & (kTag3DShape | kTag3DFaceSet | kTag3DGroup), kTag3DFaceSet);
  EXPECT_EQ(square_->AsFaceSetInterface(), square_);
  EXPECT_EQ(square_->AsShape3DInterface(), nullptr);
  EXPECT_EQ(crate_->ObjTag3D() & (kTag3DShape | kTag3DFaceSet | kTag3DGroup), kTag3DGroup);
  EXPECT_EQ(ghost_->Proxy(), square_);
  EXPECT_EQ(square_->Proxy(), nullptr);
  // The group's 3D children in order; its material is no 3D node.
  EXPECT_EQ(crate_->NextChild3D(nullptr), cube_);
  EXPECT_EQ(crate_->NextChild3D(cube_), nullptr);
  EXPECT_EQ(crate_->NextChild3D(square_), nullptr) << "not a child of the crate";
  EXPECT_EQ(cube_->Parent3D(), crate_);
  EXPECT_EQ(crate_->Parent3D(), nullptr) << "the world is no 3D node";
  EXPECT_TRUE(square_->IsScaled());
  EXPECT_FALSE(cube_->IsScaled());
  // The placed square spans x 3..7 and y -2..2.
  const XYZWHD box = square_->BoundBox();
  ExpectNear(XYZ{box.x, box.y, box.w}, XYZ{3, -2, 4});
  EXPECT_NEAR(Get3DRange(square_), (4 + 4 + 0) / 6.0f, 1e-5);
}

TEST_F(ScriptedObstacles, AStepDownStopsOnTheFloorWhereTheScriptRaisedIt) {
  CollisionStruct record = Step({0.45f, 6, 0.45f}, {0.45f, 0, 0.45f}, 0.5f);
  ASSERT_EQ(Hit(record, floor_), 1);
  ExpectNear(record.to, {0.45f, 3.5f, 0.45f});
  EXPECT_NEAR(std::fabs(record.normal.y), 1, 1e-4);
  record = Step({2, 6, 0.45f}, {2, 0, 0.45f}, 0.5f);
  EXPECT_EQ(Hit(record, floor_), 0) << "beside the floor";
  record = Step({0.45f, 6, 0.45f}, {0.45f, 4, 0.45f}, 0.5f);
  EXPECT_EQ(Hit(record, floor_), 0) << "stops short of it";
}

TEST_F(ScriptedObstacles, TheFaceSetIsMetUnderItsPlacementAndScale) {
  struct Case {
    float x, y;
    uint8_t hit;
  };
  // Points beyond the unscaled square (x past 6) are met only because the
  // scale doubles it; x = 7.5 lies beyond the scaled one as well.
  const Case cases[] = {{5, 0, 1}, {6.5f, 1.5f, 1}, {3.2f, -1.8f, 1}, {7.5f, 0, 0}, {1, 0, 0}};
  for (const Case& c : cases) {
    CollisionStruct record = Step({c.x, c.y, 5}, {c.x, c.y, -5}, 1);
    ASSERT_EQ(Hit(record, square_), c.hit) << c.x << ", " << c.y;
    if (c.hit) ExpectNear(record.to, {c.x, c.y, 1});
  }
}

TEST_F(ScriptedObstacles, AGroupIsMetThroughItsChildUnderTheGroupsPlacement) {
  CollisionStruct record = Step({10.5f, 0.5f, 5}, {10.5f, 0.5f, -5}, 0.25f);
  const ParticleState* particle = nullptr;
  EXPECT_EQ(Collision3D(record, crate_, 1, particle, nullptr), 1) << "the quick estimate";
  EXPECT_EQ(record.to, (XYZ{10.5f, 0.5f, -5})) << "the estimate moves nothing";
  ASSERT_EQ(Hit(record, crate_), 1);
  ExpectNear(record.to, {10.5f, 0.5f, 1.25f});
  ExpectNear(record.normal, {0, 0, 1});
  record = Step({0.5f, 0.5f, 5}, {0.5f, 0.5f, -5}, 0.25f);
  EXPECT_EQ(CollisionTest(record, crate_, nullptr), 0) << "where the cube would be without the group's placement";
  crate_->center = XYZ{0, 0, 0};
  crate_->PlacementChanged();
  EXPECT_EQ(CollisionTest(record, crate_, nullptr), 1) << "after the group moved there";
}

// A sphere shape is met at its radius around its centre.
TEST_F(ScriptedObstacles, ASphereShapeIsMetAtItsRadiusAroundItsCentre) {
  ASSERT_NE(ball_->GetSurface(), nullptr);
  EXPECT_EQ(ball_->GetSurface()->SurfaceType() & kSurfaceSphere, kSurfaceSphere);
  EXPECT_EQ(ball_->GetSurface()->Radius(), 2);
  const struct {
    XYZ from, to, stop;
  } cases[] = {
      {{20, 0, 10}, {20, 0, 0}, {20, 0, 3}},
      {{10, 0, 0}, {20, 0, 0}, {17, 0, 0}},
      {{20, 10, 0}, {20, 0, 0}, {20, 3, 0}},
  };
  for (const auto& c : cases) {
    CollisionStruct record = Step(c.from, c.to, 1);
    ASSERT_EQ(Hit(record, ball_), 1) << c.from.x << ", " << c.from.y << ", " << c.from.z;
    ExpectNear(record.to, c.stop);
  }
  CollisionStruct record = Step({23.5f, 0, 10}, {23.5f, 0, -10}, 1);
  EXPECT_EQ(Hit(record, ball_), 0) << "passes beside it";
}

TEST_F(ScriptedObstacles, ANodeWithAProxyIsMetAsTheProxy) {
  CollisionStruct record = Step({5, 0, 5}, {5, 0, -5}, 1);
  ASSERT_EQ(CollisionTest(record, ghost_, nullptr), 1);
  ExpectNear(record.to, {5, 0, 1});
  record = Step({5, 0, 5}, {5, 0, -5}, 1);
  const ParticleState* particle = nullptr;
  ASSERT_EQ(Collision3D(record, ghost_, 0, particle, nullptr), 1) << "the proxy's box, not the node's empty one";
  ExpectNear(record.to, {5, 0, 1});
  record = Step({9, 0, 5}, {9, 0, -5}, 1);
  EXPECT_EQ(Collision3D(record, ghost_, 1, particle, nullptr), 0);
}

TEST_F(ScriptedObstacles, ThePlacementAtAnotherCentreLeavesTheNodeAsItIs) {
  cube_->axis = XYZ{0, 0, 1};
  cube_->angle = 0.5;
  cube_->scale = XYZ{2, 1, 1};
  cube_->PlacementChanged();
  Matrix4 own, same, moved;
  ASSERT_TRUE(cube_->GetGeometryMatrix(own));
  ASSERT_TRUE(cube_->GetPlacementAt(cube_->center, cube_->axis, cube_->angle, same));
  ASSERT_TRUE(cube_->GetPlacementAt(XYZ{0, 3, 0}, XYZ{0, 0, 1}, 0, moved));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(same[r][c], own[r][c], 1e-5) << r << " " << c;
  XYZ corner{1, 1, 0};
  Transform(moved, corner);
  ExpectNear(corner, {12, 4, 0});  // scaled, not turned, then moved by the group
  EXPECT_EQ(cube_->center, (XYZ{0, 0, 0}));
  EXPECT_EQ(cube_->angle, 0.5);
  Matrix4 after;
  ASSERT_TRUE(cube_->GetGeometryMatrix(after));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(after[r][c], own[r][c]);
}

TEST_F(ScriptedObstacles, TheDrawablesObstacleListReachesTheSceneNodes) {
  List<NamedObject*> obstacles;
  obstacles.Append(floor_);
  obstacles.Append(crate_);
  CollisionStruct record = Step({10.5f, 0.5f, 5}, {10.5f, 0.5f, -5}, 0.25f);
  ASSERT_TRUE(square_->CollisionDetect(square_, record, obstacles, 0));
  ExpectNear(record.to, {10.5f, 0.5f, 1.25f});
  record = Step({20, 0.5f, 5}, {20, 0.5f, -5}, 0.25f);
  EXPECT_FALSE(square_->CollisionDetect(square_, record, obstacles, 0));
}

// Two squares, at z = 0 and z = -2, and a face between them naming a
// point the set does not have.
TEST_F(ScriptedObstacles, TheFaceFirstOnTheWayIsMetAndAFaceOutsideThePointsIsSkipped) {
  using face_set_test::Index;
  using face_set_test::Points;
  FaceSet* layers =
      face_set_test::NewFaceSet(world_,
                                Points({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}, {-2, -2, -2}, {2, -2, -2},
                                        {2, 2, -2}, {-2, 2, -2}}),
                                Index({0, 1, 2, 3, -1, 4, 5, 99, -1, 4, 5, 6, 7, -1}), "layers");
  CollisionStruct record = Step({0, 0, 5}, {0, 0, -5}, 1);
  ASSERT_EQ(Hit(record, layers), 1);
  ExpectNear(record.to, {0, 0, 1});
  ExpectNear(record.normal, {0, 0, 1});
  ExpectNear(record.contact, {0, 0, 1});
}

TEST_F(ScriptedObstacles, AContactAtTheStartOfTheStepIsNotTaken) {
  CollisionStruct record = Step({5, 0, 1}, {5, 0, -5}, 1);
  EXPECT_EQ(CollisionTest(record, square_, nullptr), 0);
  square_->center = XYZ{5, 0, -1};  // placed lower, the square is met within the step
  square_->PlacementChanged();
  ASSERT_EQ(CollisionTest(record, square_, nullptr), 1);
  ExpectNear(record.to, {5, 0, 0});
}

// A ball of range 1 thrown along +x at the sphere of radius 2 at x 20
// turns where they touch, 3 before the sphere's centre.
TEST_F(ScriptedObstacles, AThrown3DActorBouncesOffTheSphereOfItsObstacleGroup) {
  NamedObject* stone = CreateObjectFromDynamicSpec(R"(Shape3D {
      object round : Sphere { r = 1; };
      surface = round;
      center = (10.5, 0, 0);
    })", world_, "stone", 3);
  ASSERT_NE(stone, nullptr);
  auto* motion = dynamic_cast<Animation*>(CreateObjectFromDynamicSpec(
      R"(Animation { actor = stone; initial_speed = 1.0; attraction = 0; life = 2000; collision = "balls"; })", world_,
      "throw", 3));
  ASSERT_NE(motion, nullptr);
  new GroupItem(GetObjectGroup("balls", true), ball_);
  motion->ExecuteAnimation(kAnimatePlay);
  float furthest = 10.5f;
  int steps = 1;
  while (!(motion->State() & kMotionEnded) && context_.Fire()) {
    furthest = std::max(furthest, motion->CurrentPosition().x);
    ++steps;
  }
  EXPECT_EQ(steps, 40);
  EXPECT_LE(furthest, 17.0f + 1e-4f);
  EXPECT_GT(furthest, 16.0f);
  EXPECT_LT(motion->CurrentDirection().x, -0.99f);
  EXPECT_LT(motion->CurrentPosition().x, 0.0f);
}

// A thrown node is placed where its run has taken it, one step behind the
// motion, and spun on from its starting turn; rewound, it stands where it
// started. A node inside a group that drags its track behind it moves with
// the group instead.
TEST_F(ScriptedObstacles, AnAnimationPlacesAndSpinsA3DActorOrMovesTheHolderThatCarriesIt) {
  auto* stone = dynamic_cast<Object3D*>(CreateObjectFromDynamicSpec(
      "Shape3D { object round : Sphere { r = 1; }; surface = round; center = (0, 30, 0); }", world_, "stone", 3));
  ASSERT_NE(stone, nullptr);
  auto* motion = dynamic_cast<Animation*>(CreateObjectFromDynamicSpec(
      "Animation { actor = stone; initial_speed = 1.0; attraction = 0; delta_angle = 10; axis = (0, 0, 1); }",
      world_, "throw", 3));
  ASSERT_NE(motion, nullptr);
  motion->ExecuteAnimation(kAnimatePlay);
  ASSERT_TRUE(context_.Fire());
  ExpectNear(stone->center, {1, 30, 0});
  // Spun at the start and after the first step.
  ASSERT_GT(motion->deltaAngle, 0);
  EXPECT_NEAR(stone->angle, 2 * motion->deltaAngle, 1e-6);
  ExpectNear(stone->axis, {0, 0, 1});
  motion->ExecuteAnimation(kAnimateBegin);
  ExpectNear(stone->center, {0, 30, 0});
  EXPECT_EQ(stone->angle, 0);

  auto* snake = dynamic_cast<Group3D*>(CreateObjectFromDynamicSpec(
      "Group3D { style = (DragonMove); center = (0, -30, 0); object head : Object3D { }; }", world_, "snake", 3));
  ASSERT_NE(snake, nullptr);
  auto* head = dynamic_cast<Object3D*>(NamedObjectOf(snake->MyChild("head")));
  auto* crawl = dynamic_cast<Animation*>(CreateObjectFromDynamicSpec(
      "Animation { actor = head; initial_speed = 1.0; attraction = 0; direction = (0, 0, 1); }", snake, "crawl", 3));
  ASSERT_TRUE(head && crawl);
  crawl->ExecuteAnimation(kAnimatePlay);
  ASSERT_TRUE(context_.Fire());
  ExpectNear(snake->center, {0, -30, 1});
  ExpectNear(head->center, {0, 0, 0});
}

// A box dropped flat onto a floor plane, pulled down, lands with its bottom
// face on the plane, keeps no speed and ends its run there, also when thrown
// so fast that its centre passes the floor within one step; a ball dropped
// the same way bounces back up and goes on.
TEST_F(ScriptedObstacles, ABoxDroppedOntoAPlaneLandsAndStopsWhereABallBounces) {
  NamedObject* landing =
      LoadObjFromSpec((kFixtures + "/collision/landing.yobj").c_str(), root_, 0, nullptr, kLoadInitialize);
  ASSERT_NE(landing, nullptr);
  NamedObject* world = Child(landing, "world");
  ASSERT_NE(world, nullptr);
  struct Case {
    const char* actor;
    bool stops;
  };
  for (const Case& c : {Case{"carton", true}, Case{"brick", true}, Case{"pebble", false}}) {
    SCOPED_TRACE(c.actor);
    NamedObject* faller = Child(world, c.actor);
    ASSERT_NE(faller, nullptr);
    auto* drop = dynamic_cast<Animation*>(NamedObjectOf(faller->MyChild("drop")));
    ASSERT_NE(drop, nullptr);
    drop->ExecuteAnimation(kAnimatePlay);
    float lowest = 0, highestAfterContact = -100;
    int steps = 1;
    while (!(drop->State() & kMotionEnded) && steps < 100 && context_.Fire()) {
      const float z = drop->CurrentPosition().z;
      if (lowest <= -2.0f + 1e-3f) highestAfterContact = std::max(highestAfterContact, z);
      lowest = std::min(lowest, z);
      ++steps;
    }
    EXPECT_NEAR(lowest, -2.0f, 1e-3f) << "down to the plane, never through it";
    if (c.stops) {
      EXPECT_TRUE(drop->State() & kMotionEnded);
      EXPECT_LT(steps, 10);
      EXPECT_NEAR(drop->CurrentPosition().z, -2.0f, 1e-3f);
      EXPECT_EQ(drop->Speed(), 0);
    } else {
      EXPECT_FALSE(drop->State() & kMotionEnded);
      EXPECT_GT(highestAfterContact, 0.0f) << "bounced back up";
    }
    drop->ExecuteAnimation(kAnimateStop);
  }
}

// A 2D actor meets a 3D member of its obstacle group on the screen only when
// its style asks so: it then bounces off the left edge of the rectangle the
// ball covers; otherwise it passes the ball, whose geometry lies in another
// frame. A node without geometry shows no rectangle and is passed either way.
TEST_F(ScriptedObstacles, A2DActorMeetsA3DObstacleByItsScreenRectangleWhenItsStyleAsks) {
  NamedObject* scene =
      LoadObjFromSpec((kFixtures + "/collision/on_screen.yobj").c_str(), root_, 0, nullptr, kLoadInitialize);
  ASSERT_NE(scene, nullptr);
  auto* ball = dynamic_cast<NamedDrawingObject*>(Child(Child(scene, "world"), "ball"));
  auto* chip = dynamic_cast<NamedDrawingObject*>(Child(scene, "chip"));
  ASSERT_TRUE(ball && chip);
  auto* motion = dynamic_cast<Animation*>(NamedObjectOf(chip->MyChild("throw")));
  ASSERT_NE(motion, nullptr);
  ASSERT_NE(InstalledActor3DHooks(), nullptr);
  const XYWH rect = InstalledActor3DHooks()->ScreenRect(ball);
  ASSERT_GT(rect.w, 0);
  ASSERT_LT(rect.y, 100);
  ASSERT_GT(rect.y + rect.h, 100);
  for (bool onScreen : {true, false}) {
    SCOPED_TRACE(onScreen ? "on the screen" : "by geometry");
    motion->style = onScreen ? uint32_t(kMotionScreenObstacles) : 0u;
    motion->ExecuteAnimation(kAnimatePlay);
    float furthest = 0;
    while (!(motion->State() & kMotionEnded) && context_.Fire())
      furthest = std::max(furthest, motion->CurrentPosition().x);
    if (onScreen) {
      EXPECT_NEAR(furthest, rect.x, 1e-3f);
      EXPECT_LT(motion->CurrentDirection().x, -0.99f);
    } else {
      EXPECT_GT(furthest, rect.x + rect.w);
      EXPECT_GT(motion->CurrentDirection().x, 0.99f);
    }
    motion->ExecuteAnimation(kAnimateBegin);
  }
}

}  // namespace
}  // namespace collision_3d_test
