// The world's start (viewer from its camera, eye off the centre, sizes,
// view volumes of both kinds), its reference fields when an object is
// replaced, its colours and transparency through its material, and where
// its screen updates start.
#include "engine/3d/scene/model_3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/script/types/obj_type.h"

namespace {

constexpr EngineModule kWorldTestModules[] = {kDrawingModule, k3DModule};

// A camera and a material as the world sees them.
class FixedCamera : public NamedObject, public ViewerSource {
 public:
  FixedCamera(unsigned long classId, NamedObject* parent) : NamedObject(classId, "camera", parent) {}
  Viewer3D CameraViewer() override { return viewer; }
  Viewer3D viewer{{4, 5, 6}, {4, 5, 6}, {0, 0, 1}, 3, -3, 2, -2, 0.05f, 0.01f, 0};
};

class TintedMaterial : public NamedObject, public SceneMaterial {
 public:
  TintedMaterial(unsigned long classId, NamedObject* parent) : NamedObject(classId, "material", parent) {}
  void ClearDeviceHandle() override { ++dropped; }
  RGBA MaterialRGBA() override { return RGBA{234, 234, 234, 255}; }
  RGBA MaterialRGBAIntensity() override { return RGBA{1, 2, 3, 4}; }
  void MaterialSetRGBAIntensity(float*) override {}
  void MaterialSetFillColor(const RGBA&, bool) override {}
  bool IsTransparentMaterial() override { return transparent; }
  NamedObject* MaterialTexture() override { return nullptr; }
  bool transparent = false;
  int dropped = 0;
};

class SceneWorlds : public testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterModules(kWorldTestModules); }
  void TearDown() override {
    for (NamedObject* world : made_) TreeNode::Free(world);
  }
  template <class World = Model3D>
  World* Make(const char* className) {
    auto* world = dynamic_cast<World*>(context_.GetObjectClass(className)->NewObject("world", nullptr));
    made_.push_back(world);
    return world;
  }
  unsigned long ObjectClass() { return context_.GetObjectClass("Object")->ClassID(); }

  AppContext context_;
  std::vector<NamedObject*> made_;
};

TEST_F(SceneWorlds, APerspectiveWorldStartsFromItsCamera) {
  auto* world = Make("Perspective");
  auto* camera = new FixedCamera(ObjectClass(), world);
  world->camera = camera;
  world->width = 0;
  world->Initialize();
  // The camera's eye lies on its centre: the eye moves 100 along z.
  EXPECT_EQ(world->eye.z, 106);
  EXPECT_EQ(world->savedEye.z, 106);
  EXPECT_EQ(world->savedUp.z, 1);
  // A perspective volume is the view angle at the camera's near distance
  // (before that becomes 0.1).
  EXPECT_FLOAT_EQ(world->viewRight, float(0.05 * std::tan(0.39269907)));
  EXPECT_FLOAT_EQ(world->viewTop, world->viewRight);
  EXPECT_FLOAT_EQ(world->viewNear, 0.1f);
  EXPECT_FLOAT_EQ(world->viewFar, 100.1f);
  EXPECT_EQ(world->sizeSetting.w, 4);
  EXPECT_EQ(world->sizeSetting.h, 2);
  // A realized world follows a new camera at once.
  camera->viewer.eye = XYZ{0, 0, 9};
  world->WhenAttributeChanged(&world->camera);
  EXPECT_EQ(world->eye.z, 9);
  EXPECT_EQ(world->viewRight, 3);
}

// A capture of the world as a drawable smooths its edges at the world's
// "blur_amount".
TEST_F(SceneWorlds, TheWorldsBlurAmountIsTheBlurOfItsCaptures) {
  auto* world = Make("Orthogonal");
  NamedDrawingObject& drawable = *world;
  EXPECT_EQ(drawable.CaptureBlurLevel(), 0);
  world->blurAmount = 3;
  EXPECT_EQ(drawable.CaptureBlurLevel(), 3);
}

// A world with "Use3DAcc" draws its frame in a window of its own, which a
// redraw of its parent does not reach: its screen updates start from the
// world itself. Without the style they start from its parent.
TEST_F(SceneWorlds, AWorldInAWindowOfItsOwnIsTheRootOfItsScreenUpdates) {
  auto* holder = dynamic_cast<NamedDrawingObject*>(context_.GetObjectClass("Drawable")->NewObject("holder", nullptr));
  ASSERT_NE(holder, nullptr);
  made_.push_back(holder);
  auto* world = dynamic_cast<Model3D*>(context_.GetObjectClass("Perspective")->NewObject("world", holder));
  ASSERT_NE(world, nullptr);
  ASSERT_TRUE(world->style & kView3DUse3DAcc);
  context_.RequestUpdate(world, os::Region(os::IRect{0, 0, 5, 5}));
  EXPECT_EQ(context_.pendingUpdateRoot, world);
  context_.UpdateApplication();
  world->style &= ~kView3DUse3DAcc;
  context_.RequestUpdate(world, os::Region(os::IRect{0, 0, 5, 5}));
  EXPECT_EQ(context_.pendingUpdateRoot, holder);
  context_.UpdateApplication();
}

TEST_F(SceneWorlds, AnOrthogonalWorldTakesTheStandardExtents) {
  auto* partly = Make("Orthogonal");
  partly->viewLeft = -4;
  partly->Initialize();
  EXPECT_EQ(partly->viewLeft, -10);
  EXPECT_EQ(partly->viewTop, 10);
  EXPECT_EQ(partly->IsOrthogonal(), 1);
  auto* whole = Make("Orthogonal");
  whole->viewLeft = -4;
  whole->viewRight = 4;
  whole->viewTop = 3;
  whole->viewBottom = -3;
  whole->Initialize();
  EXPECT_EQ(whole->viewLeft, -4);
  EXPECT_EQ(whole->viewTop, 3);
}

TEST_F(SceneWorlds, AReplacedObjectIsFollowedByEveryField) {
  auto* world = Make("World3D");
  auto* old = new NamedObject(ObjectClass(), "old", world);
  auto* now = new NamedObject(ObjectClass(), "now", world);
  world->yPosFace = old;
  world->yNegFace = old;
  world->hoverObject = old;
  world->RefObjectChanged(old, now);
  EXPECT_EQ(world->yPosFace, now);
  EXPECT_EQ(world->yNegFace, now);
  EXPECT_EQ(world->hoverObject, now);
}

TEST_F(SceneWorlds, ColoursAndTransparencyComeFromTheMaterial) {
  auto* world = Make("World3D");
  EXPECT_EQ(world->GetRGBA(), (RGBA{255, 255, 255, 255}));
  EXPECT_TRUE(world->IsTransparent());
  world->bkgColor = RGBA{0, 0, 0, 1};
  EXPECT_FALSE(world->IsTransparent());
  auto* material = new TintedMaterial(ObjectClass(), world);
  world->material = material;
  EXPECT_EQ(world->GetRGBA(), (RGBA{234, 234, 234, 255}));
  material->transparent = true;
  world->Initialize();
  EXPECT_TRUE(world->state & 0x800);
  EXPECT_FALSE(world->state & kDrawStateShowName);
}

}  // namespace
