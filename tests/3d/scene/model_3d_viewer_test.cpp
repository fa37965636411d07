// The world's viewer: view volumes that follow the size and aspect, the view
// angle of a volume, the view matrix (where points show in the window, back
// from the window into the world, and in agreement with what OpenGL is
// given), the distances of the content, and the viewer operations that
// animations and scripts use.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"
#include "tests/platform/draw/v3d_test_support.h"
#include "tests/platform/key_point_stand_ins.h"

// Named apart from the other scene tests, which share its unity batch.
namespace world_viewer_test {

constexpr EngineModule kViewerTestModules[] = {kDrawingModule, k3DModule};
constexpr double kQuarterTurn = std::numbers::pi / 2;
constexpr XYZ kUnset{100000, 100000, 100000};

void ExpectPoint(const XYZ& got, const XYZ& want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

struct Volume {
  float left, right, top, bottom;
};

void ExpectVolume(const Model3D& world, const Volume& want) {
  EXPECT_NEAR(world.viewLeft, want.left, 1e-4);
  EXPECT_NEAR(world.viewRight, want.right, 1e-4);
  EXPECT_NEAR(world.viewTop, want.top, 1e-4);
  EXPECT_NEAR(world.viewBottom, want.bottom, 1e-4);
}

// A world whose resizing is recorded (the size rules are the client
// window's business).
class SizedWorld : public Perspective {
 public:
  using Perspective::Perspective;
  bool SizeConfigure(float w, float h, unsigned char force) override {
    sizes.push_back(WH{w, h});
    forced = force;
    return true;
  }
  std::vector<WH> sizes;
  unsigned char forced = 9;
};

// A geometry node standing for a box of content.
class BoxNode : public Object3D {
 public:
  BoxNode(unsigned long classId, NamedObject* parent, XYZWHD content)
      : Object3D(classId, "box", parent), content_(content) {}
  uint32_t ObjTag3D() override { return kTag3DGeometry; }
  void BoundBoxBeforeTransform(XYZWHD& out, int) override { out = content_; }

 private:
  XYZWHD content_;
};

class WorldViewer : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kViewerTestModules); }
  void TearDown() override {
    for (NamedObject* world : made_) TreeNode::Free(world);
  }
  template <class World = Model3D>
  World* Make(const char* className, WH size = WH{2, 1}) {
    auto* world = dynamic_cast<World*>(context_.GetObjectClass(className)->NewObject("world", nullptr));
    made_.push_back(world);
    world->width = size.w;
    world->height = size.h;
    return world;
  }
  SizedWorld* MakeSized() {
    auto* world = new SizedWorld(context_.GetObjectClass("Perspective")->ClassID(), "sized", nullptr);
    made_.push_back(world);
    return world;
  }
  unsigned long NodeClass() { return context_.GetObjectClass("Object3D")->ClassID(); }

  AppContext context_;
  std::vector<NamedObject*> made_;
};

TEST_F(WorldViewer, VolumesFollowTheSizeAndItsAspect) {
  const float b = float(10 * std::tan(0.39269907));
  // As wide as set: the volume is the default angle at the default near
  // distance, square; KeepRatio halves its height on a world twice as
  // wide as high.
  auto* square = Make("Perspective", WH{PixelCode(200), PixelCode(100)});
  square->Initialize();
  ExpectVolume(*square, {-b, b, b, -b});
  auto* kept = Make("Perspective", WH{PixelCode(200), PixelCode(100)});
  kept->style |= kView3DKeepRatio;
  kept->Initialize();
  ExpectVolume(*kept, {-b, b, b / 2, -b / 2});

  // Shown twice as wide as the world is: the long side narrows its
  // counterpart, or grows itself; the shown size becomes the setting.
  WH wide{4, 1};
  square->SetViewer(&wide, 0, 0);
  ExpectVolume(*square, {-b, b, b / 2, -b / 2});
  EXPECT_EQ(square->sizeSetting, wide);
  square->SetViewer(&wide, 1, 0);
  ExpectVolume(*square, {-2 * b, 2 * b, b, -b});

  // A world without width falls back to a volume of 10; a shown size
  // below 0.00001 changes nothing.
  square->width = PixelCode(0);
  square->SetViewer(nullptr, 0, 0);
  ExpectVolume(*square, {-5, 5, 5, -5});
  WH flat{0, 1};
  square->SetViewer(&flat, 0, 0);
  ExpectVolume(*square, {-5, 5, 5, -5});

  // A new orthogonal world has the standard volume; shown on a wider
  // rectangle with KeepRatio its height shrinks, and once it fits the
  // rectangle it stays.
  auto* orthogonal = Make("Orthogonal");
  orthogonal->Initialize();
  ExpectVolume(*orthogonal, {-10, 10, 10, -10});
  orthogonal->SetViewer(nullptr, 0, 0);
  ExpectVolume(*orthogonal, {-10, 10, 10, -10});
  orthogonal->style |= kView3DKeepRatio;
  orthogonal->SetViewer(nullptr, 0, 0);
  ExpectVolume(*orthogonal, {-10, 10, 5, -5});
  orthogonal->SetViewer(nullptr, 0, 0);
  ExpectVolume(*orthogonal, {-10, 10, 5, -5});
}

TEST_F(WorldViewer, ANewAngleOrNearDistanceFitsTheVolumeOfARunningWorld) {
  auto* world = Make("Perspective", WH{1, 1});
  world->viewAngle = kQuarterTurn;
  world->WhenAttributeChanged(&world->viewAngle);
  EXPECT_EQ(world->viewRight, kUnsetValue);  // not yet running
  world->Initialize();
  ExpectVolume(*world, {-10, 10, 10, -10});
  world->viewNear = 2;
  world->WhenAttributeChanged(&world->viewNear);
  ExpectVolume(*world, {-2, 2, 2, -2});
  // Shown four times as wide as high, the world narrows its height, and a
  // new near distance keeps to the shown size.
  WH wide{4, 1};
  world->SetViewer(&wide, 0, 0);
  ExpectVolume(*world, {-2, 2, 0.5f, -0.5f});
  world->viewNear = 1;
  world->WhenAttributeChanged(&world->viewNear);
  ExpectVolume(*world, {-1, 1, 0.25f, -0.25f});
  // A new size is the new setting; KeepRatio follows the world's own
  // aspect.
  world->style |= kView3DKeepRatio;
  world->height = 2;
  world->WhenAttributeChanged(&world->height);
  EXPECT_EQ(world->sizeSetting, (WH{1, 2}));
  ExpectVolume(*world, {-1, 1, 2, -2});
}

TEST_F(WorldViewer, TheViewAngleOfAVolume) {
  struct Case {
    float right, top, nearDistance;
    double angle;
  } cases[] = {
      {10, 5, 0, kQuarterTurn},                   // no near distance: a tenth of the extent
      {5, 10, 20, kQuarterTurn},                  // from 10 on likewise
      {4, 1, 2, 2 * std::atan(2.0)},              // extent over the near distance
      {1e9f, 0, 1, 0.78539815},                   // a half angle of a right angle: the default
  };
  auto* world = Make("Perspective");
  for (const Case& c : cases) {
    world->viewRight = c.right;
    world->viewTop = c.top;
    world->viewNear = c.nearDistance;
    world->SetViewAngle();
    EXPECT_NEAR(world->viewAngle, c.angle, 1e-6) << c.right << " " << c.nearDistance;
  }
}

TEST_F(WorldViewer, WherePointsShowInTheWindow) {
  auto* world = Make("Perspective", WH{2, 1});
  world->x = 1;
  world->y = 0.5f;
  world->eye = XYZ{30, 40, 50};
  world->centre = XYZ{1, 2, 3};
  world->Initialize();
  // The centre and every point between it and the eye show in the middle
  // of the world's rectangle.
  const XY middle{1 + 1, 0.5f + 0.5f};
  for (float t : {0.0f, 0.5f, -2.0f}) {
    const XYZ p{1 + 29 * t, 2 + 38 * t, 3 + 47 * t};
    const XY shown = world->Get2DPos(p);
    EXPECT_NEAR(shown.x, middle.x, 1e-4) << t;
    EXPECT_NEAR(shown.y, middle.y, 1e-4) << t;
  }

  // Looking down -z with x up: a point right of the centre in x shows
  // above the middle (window y grows downward).
  world->eye = XYZ{1, 2, 50};
  world->up = XYZ{1, 0, 0};
  const XY above = world->Get2DPos(XYZ{2, 2, 3});
  EXPECT_NEAR(above.x, middle.x, 1e-4);
  EXPECT_LT(above.y, middle.y - 0.01f);

  // An orthogonal world shows its volume's corner at its rectangle's.
  auto* flat = Make("Orthogonal", WH{2, 1});
  flat->viewLeft = -10;
  flat->viewRight = 10;
  flat->viewTop = 5;
  flat->viewBottom = -5;
  flat->centre = XYZ{1, 1, 1};
  flat->eye = XYZ{1, 1, 9};
  flat->Initialize();
  const XY corner = flat->Get2DPos(XYZ{11, 6, -4});
  EXPECT_NEAR(corner.x, 2, 1e-4);
  EXPECT_NEAR(corner.y, 0, 1e-4);
  // An off-centre volume keeps its offset even where its scale is 1: the
  // centre stands at the left edge.
  flat->viewLeft = 0;
  flat->viewRight = 2;
  flat->viewTop = 0.5f;
  flat->viewBottom = -0.5f;
  const XY left = flat->Get2DPos(flat->centre);
  EXPECT_NEAR(left.x, 0, 1e-4);
  EXPECT_NEAR(left.y, 0.5f, 1e-4);
}

TEST_F(WorldViewer, WindowPointsGoBackIntoTheWorld) {
  auto* world = Make("Perspective");
  world->eye = XYZ{5, 20, 40};
  world->Initialize();
  Matrix4 m;
  world->GetModel3DMatrix(m);
  for (const XYZ& p : {XYZ{0, 0, 0}, XYZ{1, -2, 3}, XYZ{-4, 0.5f, -6}}) {
    XYZ shown = p;
    Transform(m, shown);
    ExpectPoint(world->Get3DPos(shown.x, shown.y, shown.z), p, 2e-3f);
  }
  // Lengths relative to the world's size: half of 2 × 1.
  const float half = kGeoRelativeZero + 5000;
  ExpectPoint(world->Get3DPos(half, half, 0.5f), world->Get3DPos(1, 0.5f, 0.5f));
  // A world without width has no inverse and answers the point as given.
  auto* flat = Make("Orthogonal", WH{PixelCode(0), 1});
  flat->Initialize();
  ExpectPoint(flat->Get3DPos(0.75f, 0.25f, 3), XYZ{0.75f, 0.25f, 3});
}

TEST_F(WorldViewer, TheContentsNearAndFarSides) {
  struct Case {
    XYZ centre, eye;
    float nearDistance, farDistance;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 4}, 1.5f, 7},     // box z from -3 to 2
      {{0, 0, 0}, {0, 0, 30}, 10, 33},     // the near side is at most 10 away
      {{0, 0, 0}, {0, 0, -5}, 1.5f, 7},    // from behind: a half turn
      {{0, 0, 0}, {6, 0, 0}, 2.5f, 7},     // from the side: box x from -1 to 3
      {{0, 0, 2}, {0, 0, 4}, 1.5f, 7},     // a centre off the origin
      {{0, 0, 0}, {0, 0, 2.2f}, 0.1f, 5.2f},  // at least 0.1
  };
  auto* world = Make("Perspective");
  new BoxNode(NodeClass(), world, XYZWHD{-1, -1, -3, 2, 2, 3});
  new BoxNode(NodeClass(), world, XYZWHD{1, 0, 0, 2, 1, 2});
  for (const Case& c : cases) {
    world->centre = c.centre;
    XYZ eye = c.eye;
    float nearDistance = -1, farDistance = -1;
    world->GetNearFarPoint(nearDistance, farDistance, eye);
    EXPECT_NEAR(nearDistance, c.nearDistance, 1e-4) << c.eye.x << " " << c.eye.z;
    EXPECT_NEAR(farDistance, c.farDistance, 1e-4) << c.eye.x << " " << c.eye.z;
  }
  // Nothing to see: both 0.
  auto* empty = Make("Perspective");
  new NamedObject(context_.GetObjectClass("Object")->ClassID(), "plain", empty);
  XYZ eye{0, 0, 10};
  float nearDistance = -1, farDistance = -1;
  empty->GetNearFarPoint(nearDistance, farDistance, eye);
  EXPECT_EQ(nearDistance, 0);
  EXPECT_EQ(farDistance, 0);
}

TEST_F(WorldViewer, AnimationsTurnAndRollTheSavedViewer) {
  auto* world = Make("Perspective");
  world->eye = XYZ{0, 0, 100};
  world->Initialize();
  // Rolling a quarter turn about the line of sight tips the up vector.
  world->SetAngle(kQuarterTurn);
  ExpectPoint(world->eye, XYZ{0, 0, 100});
  ExpectPoint(world->up, XYZ{-1, 0, 0});
  world->SetAngle(0);
  ExpectPoint(world->up, XYZ{0, 1, 0});
  // Turning about the (mirrored) vertical axis through the centre.
  world->SetRotation(XYZ{0, 1, 0}, kQuarterTurn);
  ExpectPoint(world->eye, XYZ{100, 0, 0}, 1e-2f);
  world->SetRotation(XYZ{0, 1, 0}, 0);
  ExpectPoint(world->eye, XYZ{0, 0, 100});
  // Oriented toward +x (mirrored to -x): the eye swings the other way.
  world->SetOrientation(nullptr, XYZ{1, 0, 0});
  ExpectPoint(world->eye, XYZ{-100, 0, 0}, 1e-2f);

  // A key step of a reversing section adds a half turn: the eye goes
  // behind the centre; without the reversal nothing turns.
  testing_support::StandInInterpolator motion(kInterpolatePosition);
  testing_support::StandInSection section;
  section.style = kInterpolateOrientationChange;
  world->SetAngle(0);
  world->StepKPAnimation(&section, &motion);
  ExpectPoint(world->eye, XYZ{0, 0, 100});
  EXPECT_TRUE(section.oriented);
  section.style |= kInterpolateReverseOrientation;
  world->StepKPAnimation(&section, &motion);
  ExpectPoint(world->eye, XYZ{0, 0, -100}, 1e-2f);
  // The section's rotation angle adds to the turn: a quarter turn more
  // than toward +x is a half turn, which puts the eye behind the centre.
  section.rotationAngle = kQuarterTurn;
  section.style = kInterpolateOrientationChange;
  section.oriented = false;
  world->SetOrientation(&section, XYZ{1, 0, 0});
  ExpectPoint(world->eye, XYZ{0, 0, -100}, 1e-2f);
  EXPECT_TRUE(section.oriented);
}

TEST_F(WorldViewer, RotateTurnsTheEyeAndMovesTheCentreOnlyAboutAnotherPoint) {
  auto* world = Make("Perspective");
  world->eye = XYZ{0, 0, 100};
  world->Initialize();
  world->Rotate(kQuarterTurn, XYZ{0, 1, 0}, kUnset);
  ExpectPoint(world->eye, XYZ{-100, 0, 0}, 1e-2f);
  ExpectPoint(world->centre, XYZ{0, 0, 0});
  // About the line of sight only the up vector turns.
  world->Rotate(kQuarterTurn, kUnset, kUnset);
  ExpectPoint(world->eye, XYZ{-100, 0, 0}, 1e-2f);
  ExpectPoint(world->up, XYZ{0, 0, 1});
  world->Rotate(kQuarterTurn, XYZ{0, 1, 0}, XYZ{10, 0, 0});
  ExpectPoint(world->centre, XYZ{10, 0, -10}, 1e-3f);

  // ResetWorld brings the viewer back and keeps the projection of the
  // class.
  world->orthogonal = 1;
  world->ResetWorld();
  ExpectPoint(world->eye, XYZ{0, 0, 100});
  ExpectPoint(world->centre, XYZ{0, 0, 0});
  ExpectPoint(world->up, XYZ{0, 1, 0});
  EXPECT_EQ(world->IsOrthogonal(), 0);
  auto* flat = Make("Orthogonal");
  flat->Initialize();
  flat->orthogonal = 0;
  flat->ResetWorld();
  EXPECT_EQ(flat->IsOrthogonal(), 1);
}

TEST_F(WorldViewer, ADepthOffTheCentreZoomsTheWorld) {
  SizedWorld* world = MakeSized();
  world->width = 2;
  world->height = 1;
  world->centre = XYZ{0, 0, 1};
  world->Initialize();
  struct Case {
    float z;
    WH size;
  } cases[] = {{6, {4, 2}}, {-1, {1.2f, 0.6f}}, {-9, {0.2f, 0.1f}}};
  for (const Case& c : cases) {
    world->SetPosition(XYZ{0.25f, 0.5f, c.z});
    ASSERT_FALSE(world->sizes.empty());
    EXPECT_NEAR(world->sizes.back().w, c.size.w, 1e-5) << c.z;
    EXPECT_NEAR(world->sizes.back().h, c.size.h, 1e-5) << c.z;
    EXPECT_EQ(world->forced, 0);
  }
  EXPECT_EQ(world->x, 0.25f);
  EXPECT_EQ(world->y, 0.5f);
  world->SetPosition(XYZ{0, 0, 1});
  EXPECT_EQ(world->sizes.size(), 3u);
}

// The same view handed to OpenGL: the projection and model view take a
// point where the view matrix does.
class WorldViewPort : public V3dFixture {
 protected:
  static void SetUpTestSuite() { RegisterModules(kViewerTestModules); }
  ~WorldViewPort() override {
    if (world_) TreeNode::Free(world_);
  }
  Model3D* Make(const char* className) {
    if (world_) TreeNode::Free(world_);
    world_ = dynamic_cast<Model3D*>(context_.GetObjectClass(className)->NewObject("world", nullptr));
    world_->width = PixelCode(kSide);
    world_->height = PixelCode(kSide);
    return world_;
  }
  // Where OpenGL puts a world point, in pixels from the bottom left.
  static XY GLWindowPoint(const XYZ& p) {
    Matrix4 projection, view;
    V3dGetProjectionMatrix(projection);
    V3dGetModelViewMatrix(view);
    Matrix4 both;
    array_multiplication_444(projection, view, both);
    float in[4] = {p.x, p.y, p.z, 1}, clip[4];
    array_multiplication_441(both, in, clip);
    return XY{(clip[0] / clip[3] + 1) / 2 * kSide, (clip[1] / clip[3] + 1) / 2 * kSide};
  }
  XY MatrixPoint(XYZ p) {
    Matrix4 m;
    world_->GetModel3DMatrix(m);
    Transform(m, p);
    return XY{p.x * kSide / world_->Size().w, p.y * kSide / world_->Size().h};
  }

  AppContext context_;
  Model3D* world_ = nullptr;
};

TEST_F(WorldViewPort, OpenGLShowsPointsWhereTheViewMatrixDoes) {
  struct Case {
    const char* className;
    XYZ eye, up;
  } cases[] = {
      {"Perspective", {20, 30, 60}, {0, 1, 0}},
      {"Perspective", {1, 2, 50}, {1, 0, 0}},
      {"Orthogonal", {-15, 10, 40}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Model3D* world = Make(c.className);
    world->eye = c.eye;
    world->centre = XYZ{1, 2, 3};
    world->up = c.up;
    world->Initialize();
    glViewport(0, 0, kSide, kSide);
    world->SetViewPort();
    for (const XYZ& p : {XYZ{1, 2, 3}, XYZ{4, 5, 6}, XYZ{-3, 1, 0}}) {
      const XY gl = GLWindowPoint(p), own = MatrixPoint(p);
      EXPECT_NEAR(gl.x, own.x, 2e-3) << c.className << " " << c.eye.x << " at " << p.x;
      EXPECT_NEAR(gl.y, own.y, 2e-3) << c.className << " " << c.eye.x << " at " << p.x;
    }
  }
}

TEST_F(WorldViewPort, TheFrustumTakesTheEffectiveDistancesAndLefthandLooksWithYDown) {
  Model3D* world = Make("Perspective");
  world->eye = XYZ{0, 0, 50};
  world->Initialize();
  world->SetViewPort();
  Matrix4 projection, view;
  V3dGetProjectionMatrix(projection);
  // glFrustum: -(far + near) / (far - near) and -2 far near / (far - near)
  // with the defaults 10 and 1000.
  EXPECT_NEAR(projection[2][2], -1010.0f / 990, 1e-5);
  EXPECT_NEAR(projection[2][3], -20000.0f / 990, 1e-3);
  EXPECT_EQ(projection[3][2], -1);
  // A point drawn at the centre lights the middle pixels.
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(0, 0, kSide, kSide);
  glPointSize(2);
  V3dStartRenderPoint();
  V3dColor(0, 0, 0);
  V3dVertex(0, 0, 0);
  V3dEndRender();
  EXPECT_EQ(At(kSide / 2, kSide / 2), os::Color32::FromRGB(0, 0, 0));
  EXPECT_EQ(At(kSide / 2 - 1, kSide / 2 - 1), os::Color32::FromRGB(0, 0, 0));
  EXPECT_EQ(CountNot(kWhite), 4);
  glPointSize(1);

  world->style |= kView3DLefthand;
  world->SetViewPort();
  V3dGetModelViewMatrix(view);
  EXPECT_FLOAT_EQ(view[1][1], -1);
  Model3D* flat = Make("Orthogonal");
  flat->Initialize();
  flat->SetViewPort();
  V3dGetProjectionMatrix(projection);
  // glOrtho with -200 and 200: -2 / (far - near).
  EXPECT_NEAR(projection[2][2], -2.0f / 400, 1e-7);
  EXPECT_EQ(projection[3][3], 1);
}

}  // namespace world_viewer_test
