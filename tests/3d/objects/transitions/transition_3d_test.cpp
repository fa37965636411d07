// 3D transitions drawn off screen: two coloured squares are captured, the
// pictures go onto the shapes of the transition's world, and a surface
// in-between slides the leaving picture away over the steps; a picture of
// another size reaches its shape at the transition's size in device pixels;
// without a world the transition shows its picture whole, without a wipe.
#include "engine/3d/objects/transitions/transition_3d.h"

#include <string>
#include <vector>

#include "engine/3d/objects/transitions/transition_world.h"
#include "engine/3d/scene/decal.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/keyframe/kp_animation.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "engine/vector/modifiers/animate_object.h"
#include "engine/vector/vector_module.h"
#include "tests/3d/scene/world_frame_support.h"

namespace transition_3d_test {
namespace {

constexpr int kSide = world_frame_test::kFrameSide;

// A block at x of w by h pixels filled with one colour, with `inside` in it.
std::string Block(const char* name, int x, int w, int h, const char* colour, const std::string& inside = "") {
  return std::string("object ") + name + " : VGraph { x = " + std::to_string(x) + "p; y = 0; width = " +
         std::to_string(w) + "p; height = " + std::to_string(h) +
         "p; object face : VShape { style = (DontKeepRatio); line_color = (0, 0, 0, 0); fill_color = " + colour +
         "; object path : Line { points = (0, 0, 1, 0, 1, 1, 0, 1, 0, 0); }; outline = path; }; " + inside + " };";
}

// A square of the frame's size filled with one colour.
std::string Square(const char* name, const char* colour) { return Block(name, 0, 128, 128, colour); }

constexpr const char* kBlueColour = "(20, 20, 230, 255)";
constexpr const char* kGreenColour = "(20, 200, 20, 255)";

// A flat 2 x 2 surface from x0 to x1 and from -60 to 60 in y at depth z.
std::string Flat(const char* name, const char* kind, int x0, int x1, int z) {
  auto corner = [z](int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
  };
  return std::string("object ") + name + " : " + kind + " { points = [2, 2] (" + corner(x0, 60) + ", " +
         corner(x1, 60) + ", " + corner(x0, -60) + ", " + corner(x1, -60) + "); };";
}

class Transition3DFrame : public world_frame_test::OffscreenWorldFrame {
 protected:
  static void SetUpTestSuite() {
    static constexpr EngineModule modules[] = {kDrawingModule, kVectorModule, kAnimationModule, k3DModule};
    RegisterModules(modules);
  }
  void SetUp() override {
    OffscreenWorldFrame::SetUp();
    root_ = new NamedObject(KernelType(kKernelObject)->ClassID(), "Main", context_.NameTable);
    context_.appModel = root_;
  }
  void TearDown() override {
    context_.ClearAllScripts();
    context_.appModel = nullptr;
    TreeNode::Free(root_);
    context_.DeleteObjectInQueue();
    OffscreenWorldFrame::TearDown();
  }

  // A stage with a red square leaving and a blue object coming (a square
  // unless `coming` describes another) through the transition "t"
  // described by `transition`.
  Transition3D* Stage(const std::string& transition, const std::string& coming = Square("blue", kBlueColour)) {
    NamedObject* stage = CreateObjectFromDynamicSpec(
        ("Sizable { x = 0; y = 0; width = 128p; height = 128p; " + Square("red", "(230, 20, 20, 255)") + coming +
         " object t : " + transition + "; }")
            .c_str(),
        root_, "stage", 3);
    if (!stage) return nullptr;
    auto* t = dynamic_cast<Transition3D*>(stage->MyChild("t"));
    red_ = DrawableOf(stage->MyChild("red"));
    blue_ = DrawableOf(stage->MyChild("blue"));
    if (!t || !red_ || !blue_) return nullptr;
    blue_->Hide(0);
    t->SetObjectInTransition(blue_, red_, DrawableOf(stage));
    return t;
  }
  void DrawTransition(Transition3D& t) {
    FillPicture(kWhite);
    XY at{0, 0};
    WH extent{kSide / 96.0f, kSide / 96.0f};
    t.DrawSelf(at, extent);
  }
  enum class Tone { kRed, kGreen, kBlue, kWhite, kOther };
  Tone ToneAt(int x, int y) {
    const os::Color32 c = At(x, y);
    if (c.r > 180 && c.g < 80 && c.b < 80) return Tone::kRed;
    if (c.g > 160 && c.r < 80 && c.b < 80) return Tone::kGreen;
    if (c.b > 180 && c.r < 80 && c.g < 80) return Tone::kBlue;
    if (c.r > 230 && c.g > 230 && c.b > 230) return Tone::kWhite;
    return Tone::kOther;
  }
  // The tones at a quarter and at three quarters of the middle row.
  std::vector<Tone> LeftAndRight() { return {ToneAt(kSide / 4, kSide / 2), ToneAt(3 * kSide / 4, kSide / 2)}; }

  NamedObject* root_ = nullptr;
  NamedDrawingObject* red_ = nullptr;
  NamedDrawingObject* blue_ = nullptr;
};

TEST_F(Transition3DFrame, WithoutAWorldTheRunIsAPlainOneButThePictureIsShownWhole) {
  Transition3D* t = Stage("Transition3D { style = (AnimateOut); steps = 3; }");
  ASSERT_NE(t, nullptr);
  t->StartTransition(false);
  ASSERT_EQ(t->IsInTransition(), kTransitionRunning);
  EXPECT_FLOAT_EQ(t->delta, 0);
  ASSERT_NE(t->FirstImage(), nullptr) << "the leaving square is captured";
  EXPECT_TRUE(red_->draw_style & kDrawStyleHidden);
  // A plain transition's wipe shows nothing of the picture at delta 0.
  DrawTransition(*t);
  EXPECT_EQ(LeftAndRight(), (std::vector<Tone>{Tone::kRed, Tone::kRed}));
  t->ExecuteAnimation(4);
  EXPECT_FLOAT_EQ(t->delta, 0.5f);
  DrawTransition(*t);
  EXPECT_EQ(LeftAndRight(), (std::vector<Tone>{Tone::kRed, Tone::kRed}));
  t->ExecuteAnimation(4);
  EXPECT_FLOAT_EQ(t->delta, 1);
  EXPECT_EQ(t->IsInTransition(), kTransitionIdle);
  EXPECT_FALSE(blue_->draw_style & kDrawStyleHidden) << "obj_in is shown at the end";
  EXPECT_TRUE(red_->draw_style & kDrawStyleHidden);
  EXPECT_EQ(t->FirstImage(), nullptr);
  DrawTransition(*t);
  EXPECT_EQ(LeftAndRight(), (std::vector<Tone>{Tone::kWhite, Tone::kWhite})) << "idle: nothing drawn";
}

// The leaving red picture lies on "front", which the section's "surface_in"
// slides from the middle out to the right; the coming blue one on "back",
// behind it. Decals are made for the pictures, as neither shape has a
// texture.
constexpr const char* kSlidingWorld =
    "Transition3D { style = (AnimateOut, AnimateBoth);"
    " object w : TransitionWorld { width = 128p; height = 128p; eye_position = (0, 0, 100);"
    "   bkg_color = (255, 255, 255, 255);"
    "   object front : Shape3D { @front };"
    "   object back : Shape3D { @back };"
    "   shape_in = front; shape_out = back; };"
    " object a : KPAnimation { object s : KPSection { steps = 3;"
    "   object surface_in : KPSurface { @k0 @k1 };"
    "   object surface : KPSurface { @k1 }; }; };"
    " world = w; animation = a; }";

std::string SlidingWorld() {
  std::string text = kSlidingWorld;
  const std::pair<const char*, std::string> parts[] = {
      {"@front", Flat("plane", "Surface", -60, 60, 0) + " surface = plane;"},
      {"@back", Flat("plane", "Surface", -60, 60, -1) + " surface = plane;"},
      {"@k0", Flat("k0", "Surface", -60, 60, 0)},
      {"@k1", Flat("k1", "Surface", 90, 210, 0)},
  };
  for (const auto& [mark, part] : parts) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
      text.replace(at, std::string(mark).size(), part);
  }
  return text;
}

TEST_F(Transition3DFrame, ThePicturesGoOntoTheWorldsShapesAndTheSurfaceInBetweenMovesTheLeavingOne) {
  Transition3D* t = Stage(SlidingWorld());
  ASSERT_NE(t, nullptr);
  TransitionWorld* world = t->World();
  ASSERT_NE(world, nullptr);
  EXPECT_TRUE(world->draw_style & kDrawStyleHidden) << "only the transition draws its world";
  ASSERT_NE(world->ShapeIn(), nullptr);
  ASSERT_NE(world->ShapeOut(), nullptr);

  t->StartTransition(false);
  ASSERT_EQ(t->IsInTransition(), kTransitionRunning);
  EXPECT_EQ(t->FirstImage(), nullptr) << "handed to the shape";
  EXPECT_EQ(t->SecondImage(), nullptr);
  for (Shape3D* shape : {world->ShapeIn(), world->ShapeOut()}) {
    Decal* decal = nullptr;
    for (TreeNode* node : ChildrenOf(shape))
      if ((decal = dynamic_cast<Decal*>(node))) break;
    ASSERT_NE(decal, nullptr);
    EXPECT_GT(decal->TextureWidth(), 0);
  }
  DrawTransition(*t);
  DrawTransition(*t);
  EXPECT_EQ(LeftAndRight(), (std::vector<Tone>{Tone::kRed, Tone::kRed})) << "t = 0: the leaving picture";

  t->ExecuteAnimation(4);
  ASSERT_FLOAT_EQ(t->delta, 0.5f);
  DrawTransition(*t);
  EXPECT_EQ(LeftAndRight(), (std::vector<Tone>{Tone::kBlue, Tone::kRed})) << "t = 0.5: moved halfway";

  // The last step ends the run; the world keeps the last in-between.
  t->ExecuteAnimation(4);
  EXPECT_EQ(t->IsInTransition(), kTransitionIdle);
  // Drawn as the transition draws it: shown for the drawing.
  FillPicture(kWhite);
  XY at{0, 0};
  WH extent{kSide / 96.0f, kSide / 96.0f};
  world->draw_style &= ~kDrawStyleHidden;
  world->DrawSelf(at, extent);
  EXPECT_EQ(LeftAndRight(), (std::vector<Tone>{Tone::kBlue, Tone::kBlue})) << "t = 1: the coming picture";
}

Decal* FirstDecalOf(Shape3D* shape) {
  for (TreeNode* node : ChildrenOf(shape))
    if (auto* decal = dynamic_cast<Decal*>(node)) return decal;
  return nullptr;
}

// The coming picture, 64 x 32 pixels, blue on its left half and green on
// its right, reaches the shape at the transition's 128 x 128 pixels (the
// leaving square's size) and fills the shape as the square does.
TEST_F(Transition3DFrame, APictureOfAnotherSizeIsHandedOverAtTheTransitionsSizeInDevicePixels) {
  const std::string halves = Block("blue", 0, 64, 32, kBlueColour,
                                   Block("left", 0, 32, 32, kBlueColour) + Block("right", 32, 32, 32, kGreenColour));
  Transition3D* t = Stage(SlidingWorld(), halves);
  ASSERT_NE(t, nullptr);
  t->StartTransition(false);
  ASSERT_EQ(t->IsInTransition(), kTransitionRunning);
  ASSERT_EQ(t->SecondImage(), nullptr);
  const DrawGC& gc = CurrentDrawGC();
  ASSERT_EQ(gc.PixelX(t->size.w), kSide);
  ASSERT_EQ(gc.PixelY(t->size.h), kSide);
  for (Shape3D* shape : {t->World()->ShapeIn(), t->World()->ShapeOut()}) {
    Decal* decal = FirstDecalOf(shape);
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->TextureWidth(), kSide) << shape->Name();
    EXPECT_EQ(decal->TextureHeight(), kSide) << shape->Name();
  }
  t->ExecuteAnimation(4);
  t->ExecuteAnimation(4);
  ASSERT_EQ(t->IsInTransition(), kTransitionIdle);
  FillPicture(kWhite);
  XY at{0, 0};
  WH extent{kSide / 96.0f, kSide / 96.0f};
  TransitionWorld* world = t->World();
  world->draw_style &= ~kDrawStyleHidden;
  world->DrawSelf(at, extent);
  EXPECT_EQ(LeftAndRight(), (std::vector<Tone>{Tone::kBlue, Tone::kGreen})) << "t = 1: the coming picture";
  EXPECT_EQ(ToneAt(kSide / 2 - 6, kSide / 8), Tone::kBlue) << "the top of its left half";
  EXPECT_EQ(ToneAt(kSide / 2 + 6, 7 * kSide / 8), Tone::kGreen) << "the bottom of its right half";
}

// The leaving picture goes into the texture of the shape's material, and
// an animator under the shape is set to the transition's progress.
TEST_F(Transition3DFrame, AShapesTextureTakesThePictureAndItsAnimatorFollowsTheProgress) {
  Transition3D* t = Stage(
      "Transition3D { style = (AnimateOut, AnimateBoth); steps = 3;"
      " object w : TransitionWorld { width = 128p; height = 128p; eye_position = (0, 0, 100);"
      "   object front : Shape3D { " +
      Flat("plane", "Surface", -60, 60, 0) +
      " surface = plane;"
      "     object paint : Material { object tex : Texture { }; diffuse_map = tex; }; material = paint;"
      "     object blink : AnimateFlashing { frames = 10; }; };"
      "   shape_in = front; };"
      " world = w; }");
  ASSERT_NE(t, nullptr);
  Shape3D* front = t->World()->ShapeIn();
  ASSERT_NE(front, nullptr);
  auto* texture = dynamic_cast<Texture*>(front->GetTexture());
  auto* blink = dynamic_cast<AnimateObject*>(front->controlNodes ? front->controlNodes->MyChild("blink") : nullptr);
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(blink, nullptr);
  ASSERT_FALSE(texture->HasPixels());

  t->StartTransition(false);
  EXPECT_TRUE(texture->HasPixels()) << "the picture became the texture";
  EXPECT_EQ(FirstDecalOf(front), nullptr) << "no decal with a texture";
  EXPECT_EQ(t->FirstImage(), nullptr);
  EXPECT_NE(t->SecondImage(), nullptr) << "a shape_out is missing: the picture stays";
  EXPECT_EQ(blink->frame, 0);
  t->ExecuteAnimation(4);
  EXPECT_EQ(blink->frame, 5) << "half of 10 frames";
  t->ExecuteAnimation(4);
  EXPECT_EQ(blink->frame, 9) << "the end of the run: the last frame";
}

// A world set while the pictures are held takes them at once.
TEST_F(Transition3DFrame, AWorldSetDuringTheRunTakesThePictures) {
  Transition3D* t = Stage(
      "Transition3D { style = (AnimateOut); steps = 3;"
      " object w : TransitionWorld { object front : Shape3D { " +
      Flat("plane", "Surface", -60, 60, 0) + " surface = plane; }; shape_in = front; }; }");
  ASSERT_NE(t, nullptr);
  auto* world = dynamic_cast<TransitionWorld*>(t->MyChild("w"));
  ASSERT_NE(world, nullptr);
  t->StartTransition(false);
  ASSERT_NE(t->FirstImage(), nullptr);
  t->world = world;
  world->AddRefObject(t);
  t->WhenAttributeChanged(&t->world);
  EXPECT_EQ(t->FirstImage(), nullptr);
  EXPECT_TRUE(world->draw_style & kDrawStyleHidden);
  Decal* decal = FirstDecalOf(world->ShapeIn());
  ASSERT_NE(decal, nullptr) << "a decal is made for the picture";
  EXPECT_GT(decal->TextureWidth(), 0);
  // The world reaches the deletion of its shape.
  NamedObject* front = world->shapeIn;
  front->RemoveForDelete();
  context_.DeleteObject(front);
  context_.DeleteObjectInQueue();
  EXPECT_EQ(world->shapeIn, nullptr);
}

// A key-frame animation kept with a shape takes one step, without its
// timer, at each step of the transition.
TEST_F(Transition3DFrame, AnAnimationKeptWithAShapeStepsWithTheTransition) {
  Transition3D* t = Stage(
      "Transition3D { style = (AnimateOut); steps = 3;"
      " object w : TransitionWorld { object front : Shape3D { " +
      Flat("plane", "Surface", -60, 60, 0) +
      " surface = plane; object spin : KPAnimation { object s : KPSection { steps = 5; }; }; };"
      "   shape_in = front; };"
      " world = w; }");
  ASSERT_NE(t, nullptr);
  Shape3D* front = t->World()->ShapeIn();
  ASSERT_NE(front, nullptr);
  auto* spin = dynamic_cast<KPAnimation*>(front->MyChild("spin"));
  ASSERT_NE(spin, nullptr);
  // Its start shows its first step; each step then counts a quarter.
  spin->StartAnimation(false);
  EXPECT_FLOAT_EQ(spin->GetDelta(), 0.25f);
  t->StartTransition(false);
  EXPECT_FLOAT_EQ(spin->GetDelta(), 0.5f);
  t->ExecuteAnimation(4);
  EXPECT_FLOAT_EQ(spin->GetDelta(), 0.75f);
  EXPECT_FALSE(spin->style & kStyleNoUpdate) << "the animation's own style is kept";
}

}  // namespace
}  // namespace transition_3d_test
