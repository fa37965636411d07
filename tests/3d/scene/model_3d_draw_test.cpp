// A world's frame: the passes over its nodes (opaque, transparent twice
// more, "TopLevel" last without depth), the modifiers its nodes push, the
// lights it numbers, fog and background clearing, and whole frames drawn off
// screen into the device's picture.
#include <GL/gl.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/geometry/surface_kinds.h"
#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/shape_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/3d/three_d_module.h"
#include "engine/app/app_context.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/os/gl_context.h"
#include "engine/os/headless_display.h"
#include "engine/platform/draw/drawing_module.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/draw/win_draw_device.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/outline_curves.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/3d/objects/particles/particle_count.h"
#include "tests/3d/scene/texture_test_support.h"
#include "tests/3d/scene/world_frame_support.h"

namespace world_draw_test {
int g_flushes = 0;
int g_finishes = 0;
}  // namespace world_draw_test

// The engine's glFlush and glFinish, counted and passed on to OpenGL's. Each
// makes a software driver rasterise all it has gathered of the frame at once.
extern "C" void glFlush() {
  ++world_draw_test::g_flushes;
  static const auto next = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glFlush"));
  if (next) next();
}

extern "C" void glFinish() {
  ++world_draw_test::g_finishes;
  static const auto next = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glFinish"));
  if (next) next();
}

namespace world_draw_test {

constexpr int kSide = world_frame_test::kFrameSide;

// What a node saw when it was asked to draw itself.
struct DrawCall {
  std::string node;
  int16_t drawSide;
  bool depthTest;
  bool depthWrite;
  GLint alphaFunc;  // 0 without the alpha test
  std::vector<ModifierBase*> modifiers;
};

// A drawable geometry that notes its draws and may draw a flat square of
// side 20 about its origin, facing +z, in a diffuse colour.
class NotingNode : public Object3D {
 public:
  NotingNode(unsigned long classId, const char* name, NamedObject* parent, std::vector<DrawCall>* calls)
      : Object3D(classId, name, parent), calls_(calls) {}
  uint32_t ObjTag3D() override { return kTag3DGeometry | kTag3DDrawableGeometry; }
  bool HasTransparentMaterial() override { return transparent; }
  using NamedDrawingObject::DrawSelf;
  void DrawSelf(Model3D* world, DrawStyle, ModifierStack3D* stack) override {
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    GLint alphaFunc = 0;
    if (glIsEnabled(GL_ALPHA_TEST)) glGetIntegerv(GL_ALPHA_TEST_FUNC, &alphaFunc);
    if (calls_)
      calls_->push_back(DrawCall{Name(), world->drawSide, bool(glIsEnabled(GL_DEPTH_TEST)), bool(depthWrite), alphaFunc,
                                 stack ? stack->Modifiers() : std::vector<ModifierBase*>{}});
    if (square) DrawSquare();
  }

  bool transparent = false;
  bool square = false;
  float diffuse[4] = {1, 0, 0, 1};

 private:
  void DrawSquare() {
    const float none[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glNormal3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(-10, -10, 0);
    glVertex3f(10, -10, 0);
    glVertex3f(10, 10, 0);
    glVertex3f(-10, 10, 0);
    glEnd();
  }

  std::vector<DrawCall>* calls_;
};

// A 2D drawable whose picture is 4 x 4 pixels of one colour.
class SolidPicture : public NamedDrawingObject {
 public:
  SolidPicture(unsigned long classId, RGBA colour) : NamedDrawingObject(classId, "picture", nullptr) {
    for (int i = 0; i < 16; ++i) pixels_.insert(pixels_.end(), {colour.red, colour.green, colour.blue, colour.alpha});
  }
  const uint8_t* GetOriginalRGBAPixels(int& w, int& h, bool) override {
    ++asked;
    w = 4;
    h = 4;
    return pixels_.data();
  }
  int asked = 0;

 private:
  std::vector<uint8_t> pixels_;
};

// A modifier that bends nothing, to see where it lands on the stack.
class PlainModifier : public Modifier {
 public:
  using Modifier::Modifier;
};

// The world frame with nodes that note their drawing and lights.
class WorldFrame : public world_frame_test::OffscreenWorldFrame {
 protected:
  NotingNode* Node(const char* name, NamedObject* parent = nullptr) {
    return new NotingNode(context_.GetObjectClass("Object3D")->ClassID(), name, parent ? parent : world_, &calls_);
  }
  template <class L = DirectionalLight>
  L* Light(const char* name, NamedObject* parent) {
    return dynamic_cast<L*>(context_.GetObjectClass("DirectionalLight")->NewObject(name, parent));
  }
  std::vector<DrawCall> calls_;
};

std::vector<std::string> Names(const std::vector<DrawCall>& calls) {
  std::vector<std::string> names;
  for (const DrawCall& c : calls) names.push_back(c.node);
  return names;
}

TEST_F(WorldFrame, ALitPlaneShowsItsColourAtItsCentreAndTheBackgroundElsewhere) {
  world_->bkgColor = RGBA{0, 0, 255, 255};
  DirectionalLight* sun = Light("sun", world_);
  ASSERT_NE(sun, nullptr);
  sun->direction = XYZ{0, 0, -1};
  NotingNode* plane = Node("plane");
  plane->square = true;
  DrawFrame();
  // Head-on under a white light the diffuse red is full.
  const os::Color32 centre = At(kSide / 2, kSide / 2);
  EXPECT_NEAR(centre.r, 255, 2);
  EXPECT_NEAR(centre.g, 0, 2);
  EXPECT_NEAR(centre.b, 0, 2);
  for (auto [x, y] :
       {std::pair{2, 2}, std::pair{kSide - 3, 2}, std::pair{2, kSide - 3}, std::pair{kSide - 3, kSide - 3}})
    EXPECT_EQ(At(x, y), os::Color32::FromRGB(0, 0, 255)) << x << "," << y;
  // The square's right edge lies where the world's view matrix puts it.
  const XY edge = world_->Get2DPos(XYZ{10, 0, 0});
  const int edgeX = int(gc_.PixelX(edge.x));
  ASSERT_GT(edgeX, kSide / 2 + 8);
  ASSERT_LT(edgeX, kSide - 8);
  EXPECT_NEAR(At(edgeX - 3, kSide / 2).r, 255, 2);
  EXPECT_EQ(At(edgeX + 3, kSide / 2), os::Color32::FromRGB(0, 0, 255));
  // The frame leaves lighting, depth and the lights off.
  InGL([] {
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  });
}

// Without a material the surface draws with the default colours, and the
// light still falls on it by its normals: bright where it faces the light,
// dimmer towards the rim.
TEST_F(WorldFrame, ALitShapeWithoutMaterialIsShadedByItsNormals) {
  world_->bkgColor = RGBA{0, 0, 255, 255};
  Light("sun", world_)->direction = XYZ{0, 0, -1};
  auto* ball = new Shape3D(nullptr, world_);
  auto* sphere = dynamic_cast<Sphere*>(context_.GetObjectClass("Sphere")->NewObject("surface", nullptr));
  ASSERT_NE(sphere, nullptr);
  sphere->r = 30;
  ball->SetSurface(sphere);
  ball->Initialize();
  DrawFrame();
  const os::Color32 middle = At(kSide / 2, kSide / 2);
  const XY rim = world_->Get2DPos(XYZ{27, 0, 0});
  const os::Color32 side = At(int(gc_.PixelX(rim.x)), kSide / 2);
  EXPECT_GT(middle.r, 190);
  EXPECT_EQ(middle.r, middle.b) << "grey, not the background";
  EXPECT_LT(side.r + 40, middle.r) << "the rim turns away from the light";
  EXPECT_EQ(side.r, side.b);
}

TEST_F(WorldFrame, TheBackgroundAlphaDecidesWhatIsCleared) {
  struct Case {
    uint8_t alpha;
    os::Color32 want;
  } cases[] = {
      {0, os::Color32::FromRGB(0, 255, 0)},      // the parent's pixels stay
      {255, os::Color32::FromRGB(255, 0, 0)},    // cleared to the colour
      {128, os::Color32::FromRGB(128, 127, 0)},  // a translucent quad over them
  };
  for (const Case& c : cases) {
    FillPicture(os::Color32::FromRGB(0, 255, 0));
    world_->bkgColor = RGBA{255, 0, 0, c.alpha};
    DrawFrame();
    const os::Color32 got = At(kSide / 2, kSide / 2);
    EXPECT_NEAR(got.r, c.want.r, 1) << int(c.alpha);
    EXPECT_NEAR(got.g, c.want.g, 1) << int(c.alpha);
    EXPECT_NEAR(got.b, c.want.b, 1) << int(c.alpha);
  }
}

TEST_F(WorldFrame, A2DBackgroundFillsTheViewOnceMadeIntoATexture) {
  auto* picture = new SolidPicture(context_.GetObjectClass("Drawable")->ClassID(), RGBA{10, 200, 30, 255});
  world_->background = picture;
  picture->AddRefObject(world_);
  world_->bkgColor = RGBA{255, 0, 0, 255};
  for (int frame = 0; frame < 2; ++frame) {
    FillPicture(kWhite);
    DrawFrame();
    EXPECT_EQ(At(3, 3), os::Color32::FromRGB(10, 200, 30)) << frame;
    EXPECT_EQ(At(kSide / 2, kSide - 3), os::Color32::FromRGB(10, 200, 30)) << frame;
  }
  EXPECT_EQ(picture->asked, 1);
  EXPECT_NE(world_->backgroundTexture.name, 0u);
  TreeNode::Free(world_);
  world_ = nullptr;
  TreeNode::Free(picture);
}

TEST_F(WorldFrame, AMaskColourIsLaidOverTheWholeFrame) {
  world_->bkgColor = RGBA{0, 0, 0, 255};
  world_->maskColor = RGBA{255, 255, 255, 128};
  DrawFrame();
  EXPECT_NEAR(At(5, 5).r, 128, 1);
  EXPECT_NEAR(At(kSide - 5, kSide / 2).b, 128, 1);
}

// The view clip, an L over the world's upper half and lower-left quarter:
// the frame shows there, and the parent's pixels stay in the lower-right
// quarter, also under the lit plane.
TEST_F(WorldFrame, AViewClipLetsTheFrameShowOnlyWithinItsArea) {
  world_->bkgColor = RGBA{0, 0, 255, 255};
  Light("sun", world_)->direction = XYZ{0, 0, -1};
  NotingNode* plane = Node("plane");
  plane->square = true;
  auto* clip = new OutlineCurveLine(nullptr, world_);
  const std::vector<XYZ> lShape{{0, 0, 0}, {1, 0, 0}, {1, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, 1, 0}, {0, 1, 0}, {0, 0, 0}};
  clip->SetControlPoints(lShape);
  clip->Initialize();
  world_->viewClip = clip;
  DrawFrame();
  EXPECT_EQ(At(5, 5), os::Color32::FromRGB(0, 0, 255));
  EXPECT_EQ(At(kSide - 5, 5), os::Color32::FromRGB(0, 0, 255));
  EXPECT_EQ(At(5, kSide - 5), os::Color32::FromRGB(0, 0, 255));
  EXPECT_EQ(At(kSide - 5, kSide - 5), kWhite);
  EXPECT_NEAR(At(kSide / 2 - 4, kSide / 2 - 4).r, 255, 2);  // the plane, inside
  EXPECT_EQ(At(kSide / 2 + 4, kSide / 2 + 4), kWhite);      // the plane, outside
  EXPECT_EQ(Names(calls_), std::vector<std::string>{"plane"});  // drawn once, off screen
}

// A world laid in through its own off-screen picture (on a device without
// a rendering context) keeps that picture and its rendering context from
// frame to frame, and each frame still shows what the world is now; a new
// size makes a new picture once.
TEST_F(WorldFrame, AWorldDrawnThroughItsPictureMakesOneRenderingContextForManyFrames) {
  Light("sun", world_)->direction = XYZ{0, 0, -1};
  Node("plane")->square = true;
  const uint64_t before = os::GLContext::ContextsMade();
  const RGBA backgrounds[] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};
  for (const RGBA& background : backgrounds) {
    world_->bkgColor = background;
    XY at{0, 0};
    world_->DrawThroughPicture(at);
    EXPECT_EQ(At(5, 5), os::Color32::FromRGB(background.red, background.green, background.blue));
    EXPECT_NEAR(At(kSide / 2, kSide / 2).r, 255, 2);  // the lit plane
  }
  EXPECT_EQ(os::GLContext::ContextsMade() - before, 1u);
  world_->sizeSetting.w = world_->Size().w / 2;
  for (int frame = 0; frame < 3; ++frame) {
    XY at{0, 0};
    world_->DrawThroughPicture(at);
  }
  EXPECT_EQ(os::GLContext::ContextsMade() - before, 2u);
}

// In the drawing modes that copy a reused picture (2 and 3) the world's
// picture is copied from frame to frame, but its rendering context goes
// with it: no frame makes a new one, and each shows the world as it is.
TEST_F(WorldFrame, InDrawingModesTwoAndThreeTheWorldKeepsItsRenderingContext) {
  Light("sun", world_)->direction = XYZ{0, 0, -1};
  Node("plane")->square = true;
  XY at{0, 0};
  world_->DrawThroughPicture(at);
  const uint64_t before = os::GLContext::ContextsMade();
  const RGBA backgrounds[] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}};
  for (const int mode : {2, 3}) {
    context_.drawingMode = int16_t(mode);
    for (const RGBA& background : backgrounds) {
      world_->bkgColor = background;
      world_->DrawThroughPicture(at);
      EXPECT_EQ(At(5, 5), os::Color32::FromRGB(background.red, background.green, background.blue)) << mode;
      EXPECT_NEAR(At(kSide / 2, kSide / 2).r, 255, 2) << mode;
    }
  }
  EXPECT_EQ(os::GLContext::ContextsMade() - before, 0u);
}

// A texture waiting for a capture takes what the view port shows as the
// frame starts (the picture under the world), once.
TEST_F(WorldFrame, ACaptureTextureTakesTheViewPortAsTheFrameStarts) {
  world_->bkgColor = RGBA{0, 0, 255, 255};
  auto* shot = dynamic_cast<Texture*>(context_.GetObjectClass("Texture")->NewObject("shot", world_));
  ASSERT_NE(shot, nullptr);
  world_->captureTexture = shot;
  shot->AddRefObject(world_);
  FillPicture(os::Color32::FromRGB(0, 255, 0));
  DrawFrame();
  EXPECT_EQ(world_->captureTexture, nullptr);
  ASSERT_EQ(shot->PixelWidth(), kSide);
  ASSERT_EQ(shot->PixelHeight(), kSide);
  const std::span<const uint8_t> pixels = shot->GetImagePixels();
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 3), (std::vector<uint8_t>{0, 255, 0}));
  EXPECT_EQ(At(kSide / 2, kSide / 2), os::Color32::FromRGB(0, 0, 255));
  FillPicture(os::Color32::FromRGB(255, 0, 0));
  DrawFrame();
  EXPECT_EQ(shot->GetImagePixels()[0], 0);  // not taken again
}

// In the lit pass before texture shadows the shadow light shines dimly
// (diffuse 0.2, no specular) and is itself again afterwards.
TEST_F(WorldFrame, TheShadowLightShinesDimlyInTheLitPassBeforeTextureShadows) {
  DirectionalLight* sun = Light("sun", world_);
  world_->shadowLight = sun;
  sun->AddRefObject(world_);
  for (int16_t mode : {0, 2}) {
    InGL([&] {
      world_->renderMode = mode;
      WH size = world_->Size();
      world_->SetOpenGL(0, size);
      world_->renderMode = 0;
      float diffuse[4] = {};
      glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
      EXPECT_FLOAT_EQ(diffuse[0], mode == 2 ? 0.2f : 1.0f) << mode;
      EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
      EXPECT_EQ(sun->on, 1);
    });
  }
}

TEST_F(WorldFrame, TransparentNodesAreDrawnThreeTimesPerSweepAndTopLevelNodesLast) {
  NotingNode* top = Node("top");
  top->draw_style |= kDrawStyleTopLevel;
  Node("glass")->transparent = true;
  Node("solid");
  NotingNode* hidden = Node("hidden");
  hidden->draw_style |= kDrawStyleHidden;
  DrawFrame();
  ASSERT_EQ(Names(calls_), (std::vector<std::string>{"solid", "glass", "glass", "glass", "top"}));
  // Opaque nodes and the opaque pixels of transparent ones write depth.
  EXPECT_TRUE(calls_[0].depthTest && calls_[0].depthWrite);
  EXPECT_EQ(calls_[0].alphaFunc, 0);
  EXPECT_EQ(calls_[1].alphaFunc, GL_EQUAL);
  EXPECT_TRUE(calls_[1].depthWrite);
  // The translucent pixels, back faces then front, without depth writes.
  for (int i : {2, 3}) {
    EXPECT_EQ(calls_[size_t(i)].alphaFunc, GL_LESS);
    EXPECT_FALSE(calls_[size_t(i)].depthWrite);
    EXPECT_EQ(calls_[size_t(i)].drawSide, i - 1);
  }
  EXPECT_EQ(calls_[1].drawSide, 0);
  EXPECT_FALSE(calls_[4].depthTest);

  // Without the alpha test, one pass per sweep in child order.
  calls_.clear();
  world_->style |= kView3DIgnoreAlphaTest;
  DrawFrame();
  EXPECT_EQ(Names(calls_), (std::vector<std::string>{"glass", "solid", "top"}));
}

TEST_F(WorldFrame, RenderModesPickTheirNodes) {
  Node("plain");
  Node("luminous")->draw3d_style = kDraw3DLuminous;
  Node("unshadowed")->draw3d_style = kDraw3DNoShadow;
  Node("unreflected")->draw3d_style = kDraw3DNoReflect | kDraw3DLuminous;
  struct Case {
    int16_t mode;
    std::vector<std::string> drawn;
  } cases[] = {
      {0, {"plain", "luminous", "unshadowed", "unreflected"}},
      {1, {"plain", "luminous", "unreflected"}},
      {7, {"plain", "unshadowed"}},
      {3, {"plain", "luminous", "unshadowed"}},
      {10, {"luminous", "unreflected"}},
      {11, {"luminous"}},
  };
  InGL([&] {
    for (const Case& c : cases) {
      calls_.clear();
      world_->renderMode = c.mode;
      world_->DrawContents(0, 0);
      EXPECT_EQ(Names(calls_), c.drawn) << c.mode;
    }
    world_->renderMode = 0;
  });
}

TEST_F(WorldFrame, ControlObjectsArePushedInReverseChildOrder) {
  NotingNode* node = Node("bent");
  const unsigned long modifierClass = KernelType(kKernelObject)->ClassID();
  auto* first = new PlainModifier(modifierClass, "first", nullptr);
  auto* second = new PlainModifier(modifierClass, "second", nullptr);
  auto* inactive = new PlainModifier(modifierClass, "inactive", nullptr);
  inactive->style |= kModifierInactive;
  node->AddControlNode(first);
  node->AddControlNode(inactive);
  node->AddControlNode(second);
  Node("child", node);
  ModifierStack3D stack;
  InGL([&] { node->Draw(0, world_, 0, &stack, 0); });
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_EQ(calls_[0].modifiers, (std::vector<ModifierBase*>{second, first}));
  // The child draws under its parent's modifiers; they are gone after.
  EXPECT_EQ(calls_[1].modifiers, calls_[0].modifiers);
  EXPECT_TRUE(stack.Modifiers().empty());
}

TEST_F(WorldFrame, GroupsAndBillboardsDrawTheirOwnChildren) {
  class Grouping : public NotingNode {
   public:
    using NotingNode::NotingNode;
    uint32_t ObjTag3D() override { return kTag3DGeometry | kTag3DDrawableGeometry | kTag3DGroup; }
  };
  auto* group = new Grouping(context_.GetObjectClass("Object3D")->ClassID(), "group", world_, &calls_);
  Node("inside", group);
  NotingNode* plain = Node("plain");
  Node("below", plain);
  NotingNode* internal = Node("internal", plain);
  internal->flags |= kObjInternal;
  ModifierStack3D stack;
  InGL([&] {
    group->Draw(0, world_, 0, &stack, 0);
    plain->Draw(0, world_, 0, &stack, 0);
  });
  EXPECT_EQ(Names(calls_), (std::vector<std::string>{"group", "plain", "below"}));
}

TEST_F(WorldFrame, MoreLightsThanOpenGLOffersEnableTheFirstOnes) {
  GLint available = 0;
  InGL([&] { glGetIntegerv(GL_MAX_LIGHTS, &available); });
  ASSERT_GE(available, 8);
  // available - 2 lights of the world, two in each of two nodes, the first
  // node's nested one level deeper; a world light comes last in child order.
  NotingNode* a = Node("a");
  NotingNode* deeper = Node("deeper", a);
  NotingNode* b = Node("b");
  std::vector<Light3D*> inNodes = {Light("a1", a), Light("a2", deeper), Light("b1", b), Light("b2", b)};
  std::vector<Light3D*> world;
  for (int i = 0; i < available - 2; ++i) world.push_back(Light(("w" + std::to_string(i)).c_str(), world_));
  for (Light3D* light : inNodes) light->lightIndex = -1;
  InGL([&] {
    world_->SetLights();
    for (int i = 0; i < available; ++i) EXPECT_TRUE(glIsEnabled(V3dLightID(i))) << i;
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  });
  for (int i = 0; i < available - 2; ++i) EXPECT_EQ(world[size_t(i)]->lightIndex, i);
  EXPECT_EQ(inNodes[0]->lightIndex, available - 2);
  EXPECT_EQ(inNodes[1]->lightIndex, available - 1);
  EXPECT_EQ(inNodes[2]->lightIndex, -1);
  EXPECT_EQ(inNodes[3]->lightIndex, -1);
  EXPECT_EQ(world_->lightCount, available);
}

TEST_F(WorldFrame, FogFollowsItsKindDensityAndRange) {
  struct Case {
    unsigned long style;
    float density, range, start;
    bool on;
    GLint mode;
    float end;
  } cases[] = {
      {kView3DLinearFog, 0.01f, 0, 5, true, GL_LINEAR, 100},
      {kView3DLinearFog, 0.01f, 40, 5, true, GL_LINEAR, 40},
      {0, 0.02f, 0, 0, true, GL_EXP2, 0},
      {kView3DLinearFog, 0, 0, 0, false, 0, 0},
  };
  InGL([&] {
    for (const Case& c : cases) {
      world_->style = (world_->style & ~kView3DLinearFog) | c.style;
      world_->fogDensity = c.density;
      world_->visibleRange = c.range;
      world_->fogStart = c.start;
      WH size = world_->Size();
      world_->SetOpenGL(1, size);
      EXPECT_EQ(bool(glIsEnabled(GL_FOG)), c.on) << c.density;
      if (!c.on) continue;
      GLint mode = 0;
      glGetIntegerv(GL_FOG_MODE, &mode);
      EXPECT_EQ(mode, c.mode);
      GLfloat value = 0;
      if (c.mode == GL_LINEAR) {
        glGetFloatv(GL_FOG_START, &value);
        EXPECT_FLOAT_EQ(value, c.start);
        glGetFloatv(GL_FOG_END, &value);
        EXPECT_FLOAT_EQ(value, c.end);
      } else {
        glGetFloatv(GL_FOG_DENSITY, &value);
        EXPECT_FLOAT_EQ(value, c.density);
      }
    }
    glDisable(GL_FOG);
  });
}

// A frame goes to OpenGL whole and is waited for once, when it ends: neither
// a 2D background, a textured shape nor each of many point particles
// flushes it on the way, which made a software driver rasterise the frame
// once per particle.
TEST_F(WorldFrame, AFrameOfABackgroundATexturedShapeAndManySparksIsWaitedForOnlyAtItsEnd) {
  auto* picture = new SolidPicture(context_.GetObjectClass("Drawable")->ClassID(), RGBA{10, 200, 30, 255});
  world_->background = picture;
  picture->AddRefObject(world_);
  Light("sun", world_)->direction = XYZ{0, 0, -1};
  ASSERT_NE(TexturedBoard(20, RGBA{230, 20, 20, 255}), nullptr);
  auto* sparks = dynamic_cast<ParticleEmitter*>(CreateObjectFromDynamicSpec(
      "ParticleEmitter { emit_number = 40; min_gen = 40; max_gen = 40; speed = 0; attraction = 0;"
      " min_life = 100000; max_life = 100000; size = 6; emit_pos = (-25, 0, 0); colors = ((0, 0, 255, 255)); }",
      world_, "sparks", 3));
  ASSERT_NE(sparks, nullptr);
  world_->Initialize();
  sparks->Start();
  ASSERT_EQ(LiveParticles(sparks), 40);

  g_flushes = 0;
  g_finishes = 0;
  DrawFrame();
  EXPECT_EQ(g_flushes, 0);
  EXPECT_EQ(g_finishes, 1);
  // All were drawn: the background in the corner, the board's red texture
  // in the middle, the sparks left of it.
  EXPECT_EQ(At(3, 3), os::Color32::FromRGB(10, 200, 30));
  const os::Color32 middle = At(kSide / 2, kSide / 2);
  EXPECT_GT(middle.r, 150);
  EXPECT_LT(middle.g, 80);
  const XY spark = world_->Get2DPos(XYZ{-25, 0, 0});
  const os::Color32 seen = At(int(gc_.PixelX(spark.x)), int(gc_.PixelY(spark.y)));
  EXPECT_LT(seen.r, 60);
  EXPECT_GT(seen.b, 200);
  TreeNode::Free(world_);
  world_ = nullptr;
  TreeNode::Free(picture);
}

// The visibility reports of geometry nodes, through a node's script handler.
class NodeVisibility : public texture_test::TextureFixture {
 protected:
  std::string Seen(NamedObject* node) {
    TaggedValue value;
    if (!node->GetAttributeValue("seen", value)) return "<none>";
    const std::string text = value.value.s ? value.value.s : "";
    value.Clearance();
    return text;
  }
};

TEST_F(NodeVisibility, ChangesAreReportedOnceEach) {
  auto* world = MakeAs<Model3D>("w", "Perspective { eye_position = (0, 0, 100); style = (VisibleCheck); }");
  ASSERT_NE(world, nullptr);
  auto* node = MakeAs<Object3D>("n",
                                "Object3D { seen : String = \"\";"
                                " func OnVisibleChange(visible: Bool): Int"
                                " { if (visible) seen = seen + \"+\"; else seen = seen + \"-\"; return 1; } }",
                                world);
  ASSERT_NE(node, nullptr);
  world->SetViewPort();
  EXPECT_TRUE(ReportVisibility(node, world));
  EXPECT_TRUE(ReportVisibility(node, world));
  node->center = XYZ{5000, 0, 0};
  node->PlacementChanged();
  EXPECT_FALSE(ReportVisibility(node, world));
  EXPECT_FALSE(ReportVisibility(node, world));
  EXPECT_EQ(Seen(node), "+-");
  // Without the view test a node is visible, and says so once.
  world->style &= ~kView3DVisibleCheck;
  EXPECT_TRUE(ReportVisibility(node, world));
  EXPECT_TRUE(ReportVisibility(node, world));
  EXPECT_EQ(Seen(node), "+-+");
  EXPECT_TRUE(ReportVisibility(node, nullptr));
}

TEST_F(NodeVisibility, BoxesAreTestedAgainstEitherKindOfViewVolume) {
  // Orthogonal worlds clip at -200 and 200 from the eye, perspective ones
  // at 10 and 1000 in front of it.
  const char* kinds[] = {"Perspective", "Orthogonal"};
  for (int k = 0; k < 2; ++k) {
    const char* kind = kinds[k];
    auto* world = MakeAs<Model3D>(kind, std::string(kind) + " { eye_position = (0, 0, 100); }");
    ASSERT_NE(world, nullptr);
    auto* node = MakeAs<Object3D>("n", "Object3D { }", world);
    world->SetViewPort();
    struct Case {
      XYZ centre;
      bool seen[2];
    } cases[] = {{{0, 0, 0}, {true, true}},       {{0, 0, -50}, {true, true}},     {{5000, 0, 0}, {false, false}},
                 {{0, -5000, 0}, {false, false}}, {{0, 0, -5000}, {false, false}}, {{0, 0, 200}, {false, true}},
                 {{0, 0, -500}, {true, false}}};
    for (const Case& c : cases) {
      node->center = c.centre;
      node->PlacementChanged();
      EXPECT_EQ(IsBoundBoxInView(world, node), c.seen[k])
          << kind << " " << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
  }
}

}  // namespace world_draw_test
