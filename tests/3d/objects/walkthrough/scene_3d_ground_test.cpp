// The scenery that follows the walker and the figures that walk with it:
// heights on the ground's tiled grid, the draw windows of the ground, the
// wall, the cosmos, a horizon-group shape and the tunnel, a first role that
// stands on the ground or floats on the water, and "OnFootChange" along the
// chain.
#include <gtest/gtest.h>

#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/camera.h"
#include "engine/3d/scene/clone_3d.h"
#include "engine/3d/scene/group_3d.h"
#include "tests/3d/objects/walkthrough/walk_test_support.h"

namespace walk_test {
namespace {

class SceneGround : public WalkFixture {
 protected:
  void SetUp() override {
    scene_ = CompileScene("object scene : Scene3D { };");
    ASSERT_NE(scene_, nullptr);
  }
  // Holds the object in the field as a script assignment does.
  template <class T>
  void Hold(T*& field, T* object) {
    field = object;
    object->AddRefObject(scene_);
  }
  float HalfHeight(Object3D* figure) {
    XYZWHD box{};
    figure->BoundBox(box, 0);
    return box.h * 0.5f;
  }

  Scene3D* scene_ = nullptr;
};

TEST_F(SceneGround, HeightsComeFromTheGroundTileCentredOnTheOrigin) {
  Shape3D* land = GridShape(scene_, "land", NumberedGrid(10, 10, 10));
  ASSERT_NE(land, nullptr);
  struct Case {
    XYZ at;
    float height;
  };
  const Case cases[] = {{{0.5f, 7, 0.5f}, 505}, {{-0.5f, -7, -0.5f}, 505}, {{3.2f, 0, -6}, 108}, {{12, 0, 0}, 507}};
  for (Case c : cases) EXPECT_EQ(scene_->GetSurfaceHeight(land, c.at), c.height) << c.at.x << ", " << c.at.z;
  // The shape's own place does not count: only whole tiles ever move it.
  land->center = XYZ{3, 3, 3};
  XYZ at{0.5f, 0, 0.5f};
  EXPECT_EQ(scene_->GetSurfaceHeight(land, at), 505);
  // Without a surface or a shape there is no height.
  auto* bare = AsShape3D(context_.GetObjectClass("Shape3D")->NewObject("bare", scene_));
  EXPECT_EQ(scene_->GetSurfaceHeight(bare, at), 0);
  EXPECT_EQ(scene_->GetSurfaceHeight(nullptr, at), 0);
}

TEST_F(SceneGround, TheSceneryWindowsFollowThePointLookedAt) {
  Shape3D* land = GridShape(scene_, "land", NumberedGrid(10, 10, 10));
  Shape3D* hills = GridShape(scene_, "hills", NumberedGrid(10, 10, 10));
  // A group member that is not the scene's own child is left alone.
  Shape3D* stray = GridShape(root_, "stray", NumberedGrid(10, 10, 10));
  Shape3D* ring = GridShape(scene_, "ring", NumberedGrid(5, 37, 10));
  Shape3D* dome = GridShape(scene_, "dome", NumberedGrid(19, 37, 10));
  ASSERT_TRUE(land && hills && stray && ring && dome);
  Hold(scene_->ground, land);
  Hold(scene_->wall, ring);
  Hold(scene_->cosmos, dome);
  context_.JoinObjectGroup("horizon", hills);
  context_.JoinObjectGroup("horizon", stray);
  scene_->horizon_group = NewString("horizon");
  scene_->x_visible = scene_->z_visible = 3;
  scene_->wall_visible = scene_->cosmos_visible = 2;
  scene_->eye = XYZ{-12, 0, 13};
  scene_->centre = XYZ{-12, 0, 12};  // looking along -z, level
  scene_->SetScenery();
  for (Shape3D* tiled : {land, hills}) {
    EXPECT_EQ(tiled->rangeFlags, kRangeEndlessPlane);
    EXPECT_EQ(tiled->surface->start_i, 9);
    EXPECT_EQ(tiled->surface->end_i, 5);
    EXPECT_EQ(tiled->surface->start_j, 0);
    EXPECT_EQ(tiled->surface->end_j, 6);
    EXPECT_EQ(tiled->center.x, -10);
    EXPECT_EQ(tiled->center.z, 10);
  }
  EXPECT_EQ(stray->rangeFlags, 0u);
  // The wall stands around the point looked at, the columns facing -z.
  EXPECT_EQ(ring->rangeFlags, kRangeClosedColumns);
  EXPECT_EQ(ring->center.x, -12);
  EXPECT_EQ(ring->center.z, 12);
  EXPECT_EQ(ring->surface->start_j, 7);
  EXPECT_EQ(ring->surface->end_j, 11);
  // The cosmos likewise, with the rows about the level view.
  EXPECT_EQ(dome->rangeFlags, kRangeClosedColumns);
  EXPECT_EQ(dome->surface->start_j, 7);
  EXPECT_EQ(dome->surface->end_j, 11);
  EXPECT_EQ(dome->surface->start_i, 7);
  EXPECT_EQ(dome->surface->end_i, 11);
}

TEST_F(SceneGround, TheTunnelDrawsTheRowsAheadOfTheCameraOnItsTrack) {
  XYZMatrix* grid = NumberedGrid(100, 4, 10);
  grid->closedRows = 1;
  Shape3D* tube = GridShape(scene_, "tube", grid);
  auto* camera = AsCamera(context_.GetObjectClass("Camera")->NewObject("cam", scene_));
  ASSERT_TRUE(tube && camera);
  Hold(scene_->tunnel, tube);
  scene_->camera = camera;
  camera->AddRefObject(scene_);
  scene_->tunnel_visible = 10;
  // Without track points the window is not managed.
  scene_->SetScenery();
  EXPECT_EQ(tube->rangeFlags, 0u);
  camera->navigationPoints.assign(50, XYZ{0, 0, 0});
  camera->navigationDirections.assign(50, XYZ{0, 0, 1});
  camera->stepIndex = 0;
  scene_->SetScenery();
  EXPECT_EQ(tube->rangeFlags, kRangeClosedRows);
  EXPECT_EQ(tube->surface->start_i, -5);
  EXPECT_EQ(tube->surface->end_i, 15);
}

TEST_F(SceneGround, AFirstRoleStandsOnTheGroundAndFloatsOnTheWater) {
  Shape3D* land = GridShape(scene_, "land", NumberedGrid(10, 10, 10));
  Shape3D* sea = GridShape(scene_, "sea", NumberedGrid(10, 10, 10));
  auto* walker = AsObject3D(context_.GetObjectClass("Group3D")->NewObject("walker", scene_));
  auto* dog = AsObject3D(context_.GetObjectClass("Group3D")->NewObject("dog", scene_));
  ASSERT_TRUE(land && sea && walker && dog);
  Hold(scene_->ground, land);
  Hold(scene_->first_role, walker);
  context_.JoinObjectGroup("pack", dog);
  scene_->accompany = NewString("pack");
  scene_->role_style = kRoleOnGround;
  scene_->centre = XYZ{0.5f, 40, 0.5f};
  scene_->SetFirstRoles();
  for (Object3D* figure : {walker, dog}) {
    EXPECT_EQ(figure->center.x, 0.5f);
    EXPECT_EQ(figure->center.z, 0.5f);
    EXPECT_FLOAT_EQ(figure->center.y, 505 + HalfHeight(figure));
  }
  // On the water, foot_offset above its surface (row 10 - (3 + 5), column
  // 3 + 5).
  Hold(scene_->water, sea);
  scene_->role_style = kRoleOnWater;
  scene_->foot_offset = 2;
  scene_->centre = XYZ{3.5f, 0, 3.5f};
  scene_->SetFirstRoles();
  EXPECT_FLOAT_EQ(walker->center.y, 208 + 2);
  EXPECT_FLOAT_EQ(dog->center.y, 208 + 2);
}

// The walker's chain: "maingroup", then the figure, then the scene.
constexpr const char* kFootScene = R"yobj(
  object log : Object { feet : Int = 0; main : Int = 0; altitude : Float = 0; };
  object scene : Scene3D {
    role_style = (OnGround);
    object walker : Group3D {
      func OnFootChange(altitude : Float) { log.feet = log.feet + 1; log.altitude = altitude; }
    };
    first_role = walker;
  };
)yobj";

TEST_F(SceneGround, AFootOffsetRaisesOnFootChangeOnEveryStep) {
  scene_ = CompileScene(kFootScene);
  ASSERT_NE(scene_, nullptr);
  Shape3D* land = GridShape(scene_, "land", NumberedGrid(10, 10, 10));
  Object3D* walker = scene_->first_role;
  ASSERT_TRUE(land && walker);
  Hold(scene_->ground, land);
  scene_->centre = XYZ{0.5f, 0, 0.5f};
  const float ground = 505 + HalfHeight(walker);
  // Standing at the ground's height with no offset: no event.
  walker->center.y = ground;
  scene_->SetFirstRoles();
  EXPECT_EQ(LogInt("feet"), 0);
  // The offset places the figure above the ground's height at once ...
  scene_->foot_offset = 2;
  scene_->SetFirstRoles();
  EXPECT_EQ(LogInt("feet"), 0);
  EXPECT_FLOAT_EQ(walker->center.y, ground + 2);
  // ... and from then on every step compares with the ground's height and
  // raises the event; the handler that takes it leaves the figure where it
  // is.
  for (int step = 1; step <= 3; ++step) {
    scene_->SetFirstRoles();
    EXPECT_EQ(LogInt("feet"), step);
  }
  EXPECT_FLOAT_EQ(LogFloat("altitude"), ground);
  EXPECT_FLOAT_EQ(walker->center.y, ground + 2);
}

TEST_F(SceneGround, MaingroupHearsTheFootChangeFirstAndEndsTheChain) {
  scene_ = CompileScene(R"yobj(
    object log : Object { feet : Int = 0; main : Int = 0; };
    object scene : Scene3D {
      role_style = (OnGround);
      object maingroup : Group3D { func OnFootChange() { log.main = log.main + 1; } };
      object walker : Group3D { func OnFootChange() { log.feet = log.feet + 1; } };
      first_role = walker;
    };
  )yobj");
  ASSERT_NE(scene_, nullptr);
  Shape3D* land = GridShape(scene_, "land", NumberedGrid(10, 10, 10));
  ASSERT_NE(land, nullptr);
  Hold(scene_->ground, land);
  scene_->centre = XYZ{0.5f, 0, 0.5f};
  scene_->first_role->center.y = -50;
  scene_->SetFirstRoles();
  scene_->SetFirstRoles();
  EXPECT_EQ(LogInt("main"), 2);
  EXPECT_EQ(LogInt("feet"), 0);
}

TEST_F(SceneGround, AGroundSpreadOfClonesStandsOnTheScenesGround) {
  scene_ = CompileScene(R"yobj(
    object scene : Scene3D {
      object forest : CloneGroup { object tree : Geometry { }; source = tree; number = 3; style = (GroundSpread); };
      object reeds : CloneGroup { object reed : Geometry { }; source = reed; number = 2; style = (WaterSpread); };
    };
  )yobj");
  ASSERT_NE(scene_, nullptr);
  auto* forest = dynamic_cast<CloneGroup*>(Child(scene_, "forest"));
  auto* reeds = dynamic_cast<CloneGroup*>(Child(scene_, "reeds"));
  Shape3D* land = GridShape(scene_, "land", NumberedGrid(10, 10, 10));
  ASSERT_TRUE(forest && reeds && land);
  Hold(scene_->ground, land);
  // Without a ground surface of their own the clones stand at the origin,
  // raised onto the scene's ground there (row 5, column 5).
  forest->MakeClones();
  ASSERT_EQ(forest->positions.size(), 3u);
  for (const XYZ& p : forest->positions) EXPECT_EQ(p.y, 505);
  // The scene has no water: nothing to raise them onto.
  reeds->MakeClones();
  ASSERT_EQ(reeds->positions.size(), 2u);
  for (const XYZ& p : reeds->positions) EXPECT_EQ(p.y, 0);
}

}  // namespace
}  // namespace walk_test
