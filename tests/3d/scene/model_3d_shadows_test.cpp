// The world's shadow passes (the depth image of the shadow light, its size,
// the passes and the shade of stencil shadows), its cube maps and its mirror
// views, with the scene passes counted through the pass hook.
#include "engine/3d/scene/model_3d_shadows.h"
#include "engine/3d/scene/shape_3d.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "tests/3d/scene/texture_test_support.h"

namespace world_shadows_test {

using texture_test::Solid;

// One scene pass as the hook saw it.
struct Pass {
  // The world's mode while the pass runs. In these tests 1 goes with the light's depth image, 3
  // and 11 with a cube or mirror view, 2, 7 and 8 with drawing under texture shadows, and 0 with
  // plain drawing.
  int renderMode;
  unsigned char drawFlag;
  unsigned long drawArgument;
  bool mirrored;
  bool ignoreAlphaTest;
  bool nodeHidden;
};

// A geometry holder with a material and a box of its own.
class MirrorNode : public Object3D {
 public:
  // The parent is the world under test, which puts the node in the tree that UpdateEnvironmentMaps
  // works on. The box is fixed here, so a case decides by its numbers alone whether the node is a
  // flat sheet or a solid block.
  MirrorNode(unsigned long classId, NamedObject* parent, Material* material, XYZWHD content)
      : Object3D(classId, "mirror", parent), material_(material), content_(content) {}
  uint32_t ObjTag3D() override { return kTag3DGeometry; }
  NamedObject* GetMaterial() override { return material_; }
  void BoundBoxBeforeTransform(XYZWHD& out, int) override { out = content_; }

 private:
  Material* material_;
  XYZWHD content_;
};

// A world whose nodes lie on the ground, as a walk-through world has them.
class GroundWorld : public Perspective {
 public:
  using Perspective::Perspective;
  // Marks whatever material it is given as a ground mirror, which sends a PlaneReflect material
  // down the ground path instead of the flat mirror path that a plain world takes.
  void SetObjectMaterial(Material* material, Object3D*) override { material->groundMirror = 1; }
};

// Records the scene passes in order, so a case can check which passes ran and in what state. A
// case sets up a world, calls the shadow or environment function, then reads passes. Cases that
// loop or call twice clear passes in between, since the list otherwise keeps growing.
class WorldShadows : public texture_test::TextureFixture {
 protected:
  void SetUp() override {
    TextureFixture::SetUp();
    // Each case chooses texture shadows itself.
    savedCapabilities_ = device.capabilityBits;
    // With this bit off GetShadowTexture takes the stencil path, whatever the real device offers.
    // A case that wants texture shadows sets the bit again.
    device.capabilityBits &= ~uint32_t(kGLCapTextureEnvCombine);
    // The state is copied during the pass because the flip flag, the alpha test style and the
    // hidden bit are put back once the views are done; reading them afterwards would show nothing.
    SetScenePassHookForTesting([this](Model3D& world, unsigned char flag, unsigned long argument) {
      passes.push_back(Pass{world.renderMode, flag, argument, (CurrentV3dState().flags & kV3dFlipNormals) != 0,
                            (world.style & kView3DIgnoreAlphaTest) != 0,
                            node && (node->draw_style & kDrawStyleHidden) != 0});
      // Runs after the record is stored, so a callback may read its own pass through
      // passes.back().
      if (onPass) onPass(world);
    });
  }
  void TearDown() override {
    // The hook holds this fixture's pointer, so it must be gone before the fixture is.
    SetScenePassHookForTesting(nullptr);
    device.capabilityBits = savedCapabilities_;
    // Bits are reset here as well as in the cases, because a failed ASSERT leaves a case early and
    // skips its own clean-up.
    device.settingBits = 0;
    TextureFixture::TearDown();
  }

  Model3D* World(const std::string& body) {
    // The counter gives each world of a fixture its own name, so a table of cases can make one
    // after another.
    const std::string name = "w" + std::to_string(++worlds_);
    return MakeAs<Model3D>(name.c_str(), "World3D { " + body + " }");
  }
  // A world of w x h device pixels.
  void SizeInPixels(Model3D& world, float w, float h) {
    // Width and height are kept in logical units. Dividing by the pitch makes the pixel size come
    // out as asked on any display: at a pitch of 2, 300 pixels are stored as 150.
    world.width = w / gc.logicalPitchX;
    world.height = h / gc.logicalPitchY;
  }
  std::vector<int> Modes() const {
    std::vector<int> modes;
    for (const Pass& p : passes) modes.push_back(p.renderMode);
    return modes;
  }
  static GLint TextureWidth(GLenum target, GLuint name) {
    GLint width = 0;
    glBindTexture(target, name);
    // OpenGL answers level queries for a single cube face, not for the cube target itself, so the
    // positive x face stands for the whole cube.
    glGetTexLevelParameteriv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : target, 0,
                             GL_TEXTURE_WIDTH, &width);
    glBindTexture(target, 0);
    return width;
  }
  Texture* Face(int width, int height) {
    const std::string name = "face" + std::to_string(++faces_);
    auto* texture = MakeAs<Texture>(name.c_str(), "Texture { }");
    EXPECT_TRUE(texture->SetTexture(Solid(width, height, {10, 20, 30, 255}), width, height, kV3dTextureRGBA, false));
    return texture;
  }

  std::vector<Pass> passes;
  // Extra work inside a pass, such as drawing or reading matrices. Callbacks here capture locals
  // of the test body by reference, so no pass may run after that body ends; TearDown removes the
  // hook first.
  std::function<void(Model3D&)> onPass;
  // The node whose hidden bit is recorded, or null when a case has none. It must not point to a
  // node that has been freed, since the hook reads it in each pass.
  Object3D* node = nullptr;

 private:
  int worlds_ = 0;
  int faces_ = 0;
  uint32_t savedCapabilities_ = 0;
};

TEST_F(WorldShadows, ShadowMapSizeFollowsTheSettingAndTheWorld) {
  struct Case {
    int setting;
    float w, h;  // device pixels
    int size;
  };
  // The size is the smaller of the setting and 1.1 times the world's shorter side, rounded down to
  // a power of two and held to 4096 at most. For 1000 on 1000 x 900 that is min(1000, 990) = 990,
  // so 512. A setting of zero or less does not count as a limit of zero.
  const Case cases[] = {
      {0, 300, 200, 128},           // no setting
      {-4, 300, 200, 128},          // no setting either
      {1000, 300, 200, 128},        // 1.1 x 200 = 220, rounded down
      {100, 300, 200, 64},          // the setting, rounded down
      {1000, 1000, 900, 512},       // 990
      {1 << 30, 1e6f, 1e6f, 4096},  // a hostile setting on a huge world
      {1000, 10, 10, 8},            // raised to 32 by the depth image
  };
  for (const Case& c : cases) {
    Model3D* world = World("shdw_map_sz = " + std::to_string(c.setting) + ";");
    SizeInPixels(*world, c.w, c.h);
    EXPECT_EQ(ShadowMapSize(*world), c.size) << c.setting << " on " << c.w << " x " << c.h;
    world->Remove();
    TreeNode::Free(world);
  }
}

TEST_F(WorldShadows, NoShadowsWithoutALightOrWhenTheDeviceSwitchesThemOff) {
  Model3D* plain = World("");
  EXPECT_EQ(plain->GetShadowTexture(), 0);
  Model3D* lit = World("object sun : PointLight { location = (0, 10, 10); }; shadow_light = sun;");
  device.settingBits = kGLSettingShadowsOff;
  EXPECT_EQ(lit->GetShadowTexture(), 0);
  // Both refusals must come before any rendering: no pass has run and the render mode is still 0.
  EXPECT_TRUE(passes.empty());
  EXPECT_EQ(lit->renderMode, 0);
  device.settingBits = 0;
}

TEST_F(WorldShadows, TextureShadowsRenderTheLightsDepthIntoATextureOfTheMapSize) {
  // Selects the texture path, which SetUp turned off.
  device.capabilityBits |= kGLCapTextureEnvCombine;
  struct Case {
    const char* setting;
    float w, h;
    int side;
  };
  // The side is the map size itself: 40 is below 1.1 x 200 = 220, so the setting wins and rounds
  // down to 32, while 1000 loses to 220 and gives 128.
  const Case cases[] = {
      {"shdw_map_sz = 0;", 300, 200, 128}, {"shdw_map_sz = 1000;", 300, 200, 128}, {"shdw_map_sz = 40;", 300, 200, 32}};
  for (const Case& c : cases) {
    passes.clear();
    Model3D* world =
        World(std::string("object sun : PointLight { location = (0, 10, 10); }; shadow_light = sun; ") + c.setting);
    SizeInPixels(*world, c.w, c.h);
    ASSERT_EQ(world->GetShadowTexture(), 1) << c.setting;
    // GetShadowTexture leaves the mode at 1 after its pass; it is DrawShadows that brings it back
    // to 0.
    EXPECT_EQ(world->renderMode, 1);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].renderMode, 1);
    ASSERT_NE(world->shadowTexture.name, 0u);
    EXPECT_EQ(TextureWidth(GL_TEXTURE_2D, world->shadowTexture.name), c.side) << c.setting;
    EXPECT_FALSE(world->depthMesh) << "the stencil grids are not made for texture shadows";

    // The light looks from (0, 10, 10) at the centre with a quarter turn of
    // view, as gluLookAt and gluPerspective would have it (near and far from
    // the light's distance).
    const float farZ = 2 * std::sqrt(200.0f);
    // The light is sqrt(200) = 14.14 from the centre, so far is 28.28 and near 2.83, which puts
    // the centre halfway to the far plane. Loading the identity first matters, as both glu calls
    // multiply onto the current matrix.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(90, 1, 0.1 * farZ, farZ);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 10, 10, 0, 0, 0, 0, 1, 0);
    Matrix4 projection, view;
    V3dGetProjectionMatrix(projection);
    V3dGetModelViewMatrix(view);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        // The world keeps its own copy of the light's matrices, so they can still be compared
        // after the current ones have been replaced above.
        EXPECT_NEAR((*world->lightProjMatrix)[i][j], projection[i][j], 1e-4) << i << j;
        EXPECT_NEAR((*world->lightViewMatrix)[i][j], view[i][j], 1e-4) << i << j;
      }
    world->Remove();
    TreeNode::Free(world);
  }
  device.capabilityBits &= ~uint32_t(kGLCapTextureEnvCombine);
}

TEST_F(WorldShadows, StencilShadowsReadTheDepthIntoGridsOfTheMapSize) {
  // Without texture shadows, or when the settings refuse them.
  for (uint32_t settings : {0u, uint32_t(kGLSettingNoTextureShadows)}) {
    if (settings) device.capabilityBits |= kGLCapTextureEnvCombine;
    device.settingBits = settings;
    Model3D* world = World("object sun : PointLight { location = (0, 10, 10); }; shadow_light = sun;");
    ASSERT_EQ(world->GetShadowTexture(), 1);
    ASSERT_TRUE(world->depthMesh);
    EXPECT_EQ(world->depthMesh->Size(), 128);
    EXPECT_EQ(world->shadowTexture.name, 0u);
    EXPECT_EQ(world->renderMode, 1);
    // A new map size makes new grids.
    world->shadowMapSize = 40;
    // The world is sized so that the setting decides: 40 is less than 1.1 x 200, and rounds down
    // to 32. Grids left at 128 would fail the check below.
    SizeInPixels(*world, 300, 200);
    ASSERT_EQ(world->GetShadowTexture(), 1);
    EXPECT_EQ(world->depthMesh->Size(), 32);
    world->Remove();
    TreeNode::Free(world);
  }
  device.capabilityBits &= ~uint32_t(kGLCapTextureEnvCombine);
  device.settingBits = 0;
}

TEST_F(WorldShadows, ALightAtTheCentreCastsNoShadow) {
  // The light's distance is 0, so there is no direction to look in and near and far would both be
  // 0. The call must return 0 without starting a pass.
  Model3D* world = World("object sun : PointLight { location = (0, 0, 0); }; shadow_light = sun;");
  EXPECT_EQ(world->GetShadowTexture(), 0);
  EXPECT_TRUE(passes.empty());
}

// A directional light stands half the far distance away, the effective one
// while view_far is unset.
TEST_F(WorldShadows, ADirectionalLightCastsShadowsWithTheDefaultFarDistance) {
  Model3D* world = World("object sun : DirectionalLight { direction = (0, -1, -1); }; shadow_light = sun;");
  // The precondition of the case. Taking the raw 0 as the far distance would put the light at the
  // centre, where no shadow is cast.
  ASSERT_EQ(world->viewFar, 0);
  EXPECT_EQ(world->GetShadowTexture(), 1);
  EXPECT_EQ(passes.size(), 1u);
}

TEST_F(WorldShadows, ShadowPassesRunInTheirRenderModes) {
  Model3D* world = World("object sun : PointLight { location = (0, 10, 10); }; shadow_light = sun;");
  // The capability has to be set before GetShadowTexture, which picks the kind of shadow that
  // DrawShadows then draws.
  device.capabilityBits |= kGLCapTextureEnvCombine;
  ASSERT_EQ(world->GetShadowTexture(), 1);
  passes.clear();
  // DrawShadows starts in the mode it finds, so 2 comes first in the list; 7 and 8 follow from the
  // texture path, and the mode ends at 0.
  world->renderMode = 2;
  DrawShadows(*world, true, 77);
  EXPECT_EQ(Modes(), (std::vector<int>{2, 7, 8}));
  for (const Pass& p : passes) {
    // The flag and the argument given to DrawShadows must reach all three passes unchanged.
    EXPECT_EQ(p.drawFlag, 1);
    EXPECT_EQ(p.drawArgument, 77u);
  }
  EXPECT_EQ(world->renderMode, 0);
  device.capabilityBits &= ~uint32_t(kGLCapTextureEnvCombine);

  // The same world is asked again with the capability off, which switches it to stencil shadows.
  // Its single draw pass runs in mode 0.
  ASSERT_EQ(world->GetShadowTexture(), 1);
  passes.clear();
  world->renderMode = 0;
  DrawShadows(*world, false, 5);
  EXPECT_EQ(Modes(), (std::vector<int>{0}));
  EXPECT_EQ(world->renderMode, 0);
}

// Where the stencil holds 1 the shade is laid over the picture: black at
// 0.3 alpha, or the light's colour list in place of black.
TEST_F(WorldShadows, StencilShadowsShadeWithTheLightsColourList) {
  struct Case {
    const char* list;
    int red, green, blue;
  };
  // White under black at 0.3 alpha keeps 255 x 0.7 = 178.5, about 179. An ambient red of 0.5 adds
  // 255 x 0.5 x 0.3 = 38.25 to the red channel, giving about 217, while green and blue stay at
  // 179.
  const Case cases[] = {{"", 179, 179, 179}, {"ambient = (0.5, 0, 0);", 217, 179, 179}};
  for (const Case& c : cases) {
    Model3D* world =
        World(std::string("object sun : PointLight { location = (0, 10, 10); ") + c.list + " }; shadow_light = sun;");
    ASSERT_EQ(world->GetShadowTexture(), 1);
    // A scissor box left on would limit the clears below to a part of the target.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kSide, kSide);
    V3dOrtho(0, kSide, 0, kSide, -1, 1);
    glClearColor(1, 1, 1, 1);
    // Fills the stencil by hand, so the shade is tested without depending on where a shadow would
    // fall.
    glClearStencil(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawShadows(*world, false, 0);
    const os::Color32 shaded = At(kSide / 2, kSide / 2);
    EXPECT_NEAR(shaded.r, c.red, 2) << c.list;
    EXPECT_NEAR(shaded.g, c.green, 2) << c.list;
    EXPECT_NEAR(shaded.b, c.blue, 2) << c.list;
    // Where the stencil holds 0 nothing is shaded.
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawShadows(*world, false, 0);
    // An exact match, unlike the tolerance of 2 above: no blending may touch this pixel.
    EXPECT_EQ(At(kSide / 2, kSide / 2), kWhite) << c.list;
    world->Remove();
    TreeNode::Free(world);
  }
}

TEST_F(WorldShadows, AMissingFixedFaceTakesItsOppositeThenTheFirstSetFace) {
  Model3D* world = World("");
  Texture* yNeg = Face(4, 4);
  Texture* zPos = Face(4, 4);
  world->yNegFace = yNeg;
  world->zPosFace = zPos;
  // Faces are numbered x+, x-, y+, y-, z+, z- from 0 to 5, so opposites are the pairs 0 and 1, 2
  // and 3, 4 and 5.
  EXPECT_EQ(GetFaceTexture(*world, 3), yNeg);
  EXPECT_EQ(GetFaceTexture(*world, 2), yNeg);  // y+ takes y-
  EXPECT_EQ(GetFaceTexture(*world, 5), zPos);  // z- takes z+
  // x- is missing too, so the search runs in index order and meets y- (3) before z+ (4).
  EXPECT_EQ(GetFaceTexture(*world, 0), yNeg);  // x+ takes the first set face
  world->yNegFace = world->zPosFace = nullptr;
  EXPECT_EQ(GetFaceTexture(*world, 0), nullptr);
}

TEST_F(WorldShadows, TheWorldCubeIsBuiltOnlyFromSixFacesOfItsSize) {
  struct Case {
    const char* what;
    int width, height;  // of the fixed faces; 0 for none
    bool built;
  };
  const Case cases[] = {
      {"only z+ rendered, no fixed faces", 0, 0, false},
      {"fixed faces of 5 x 256", 5, 256, false},
      {"fixed faces of 1 x 128", 1, 128, false},
      {"fixed faces of 256 x 256 for a cube of 128", 256, 256, false},
      {"fixed faces of 128 x 128", 128, 128, true},
  };
  for (const Case& c : cases) {
    passes.clear();
    // Just z+ is rendered; the other five faces must come from fixed textures that match the
    // cube's 128 x 128.
    Model3D* world = World("env_map_sz = 128; dyn_sides = (PositiveZ); bkg_color = (0, 0, 255, 255);");
    if (c.width)
      world->xPosFace = world->xNegFace = world->yPosFace = world->yNegFace = world->zNegFace = Face(c.width, c.height);
    UpdateEnvironmentMaps(*world, nullptr);
    // The z+ view is rendered in every row, even where the cube cannot be put together afterwards.
    // Success shows in the texture name, not in the passes.
    EXPECT_EQ(Modes(), (std::vector<int>{3, 11})) << c.what;
    EXPECT_EQ(world->renderMode, 0);
    EXPECT_EQ(world->envTexture.name != 0, c.built) << c.what;
    if (c.built) {
      EXPECT_EQ(TextureWidth(GL_TEXTURE_CUBE_MAP, world->envTexture.name), 128);
    }
    // One texture fills all five slots, so the slots are emptied before the world is freed.
    world->xPosFace = world->xNegFace = world->yPosFace = world->yNegFace = world->zNegFace = nullptr;
    world->Remove();
    TreeNode::Free(world);
  }
}

TEST_F(WorldShadows, AHostileCubeSizeIsBoundedBeforeAllocation) {
  Model3D* world = World("dyn_sides = (PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ);");
  // Written straight to the field, so nothing on the way in can reduce it and the bound has to
  // hold where the cube is made.
  world->envMapSize = 1 << 30;  // as a loaded file may leave it
  UpdateEnvironmentMaps(*world, nullptr);
  // Six faces with two passes each, modes 3 and 11.
  EXPECT_EQ(passes.size(), 12u);
  ASSERT_NE(world->envTexture.name, 0u);
  EXPECT_LE(TextureWidth(GL_TEXTURE_CUBE_MAP, world->envTexture.name), kLargestCubeFace);
}

// A ground mirror of a world whose clip distances are unset renders through
// the viewer's effective distances.
TEST_F(WorldShadows, AGroundMirrorUsesTheEffectiveClipDistances) {
  // The object is built by hand with the class ID of Perspective, since the test needs its own
  // override of SetObjectMaterial. Initialize therefore has to be called explicitly.
  auto* world = new GroundWorld(context_.GetObjectClass("Perspective")->ClassID(), "ground", root_);
  world->Initialize();
  ASSERT_EQ(world->viewNear, 0);
  ASSERT_EQ(world->viewFar, 0);
  auto* material =
      MakeAs<Material>("m",
                       "Material { reflection = 0.5; tex_width = 32; tex_height = 32; style = (PlaneReflect);"
                       " plane_normal = (0, 1, 0); }");
  // A sheet of 10 x 10 around the origin and 0.1 high, lying on the plane y = 0 that the expected
  // view mirrors in.
  node =
      new MirrorNode(context_.GetObjectClass("Object3D")->ClassID(), world, material, XYZWHD{-5, 0, -5, 10, 0.1f, 10});
  Matrix4 projection{}, modelView{};
  onPass = [&](Model3D&) {
    // The matrices are taken in the mode 3 pass alone, so the pass in mode 11 cannot overwrite
    // them.
    if (passes.back().renderMode != 3) return;
    V3dGetProjectionMatrix(projection);
    V3dGetModelViewMatrix(modelView);
  };
  UpdateEnvironmentMaps(*world, nullptr);

  EXPECT_EQ(Modes(), (std::vector<int>{3, 11}));
  for (const Pass& p : passes) {
    EXPECT_TRUE(p.mirrored);
    EXPECT_TRUE(p.ignoreAlphaTest);
    EXPECT_TRUE(p.nodeHidden);
  }
  // The flip flag, the style bit and the hidden bit are set for the views only; left on, they
  // would spoil the drawing that follows.
  EXPECT_FALSE(CurrentV3dState().flags & kV3dFlipNormals);
  EXPECT_FALSE(world->style & kView3DIgnoreAlphaTest);
  EXPECT_FALSE(node->draw_style & kDrawStyleHidden);
  EXPECT_NE(material->reflectionTexture.name, 0u);

  const double r = world->viewRight, t = world->viewTop;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Left and right are swapped, r before -r, which mirrors the picture in x. With the eye's and
  // the up vector's y negated below, this is the view of an eye reflected in the ground.
  glFrustum(r, -r, -t, t, world->EffectiveNear(), world->EffectiveFar());
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(world->eye.x, -world->eye.y, world->eye.z, world->centre.x, world->centre.y, world->centre.z, world->up.x,
            -world->up.y, world->up.z);
  Matrix4 wantProjection, wantModelView;
  V3dGetProjectionMatrix(wantProjection);
  V3dGetModelViewMatrix(wantModelView);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      EXPECT_NEAR(projection[i][j], wantProjection[i][j], 1e-4) << i << j;
      EXPECT_NEAR(modelView[i][j], wantModelView[i][j], 1e-4) << i << j;
    }
  // Not the identity that an invalid frustum would leave.
  EXPECT_NE(projection[3][2], 0);
}

// The ground mirror's texture shows a point above the ground where the
// mirrored eye sees it.
TEST_F(WorldShadows, AGroundMirrorDrawsTheReflectedObjectWhereItIsSeen) {
  auto* world = new GroundWorld(context_.GetObjectClass("Perspective")->ClassID(), "ground", root_);
  // An eye at a known place above the ground, so its mirror image can be written out below as (0,
  // -20, 60) with up (0, -1, 0).
  world->eye = XYZ{0, 20, 60};
  world->Initialize();
  auto* material =
      MakeAs<Material>("m",
                       "Material { reflection = 1; tex_width = 32; tex_height = 32; style = (PlaneReflect);"
                       " plane_normal = (0, 1, 0); }");
  node =
      new MirrorNode(context_.GetObjectClass("Object3D")->ClassID(), world, material, XYZWHD{-5, 0, -5, 10, 0.1f, 10});
  const XYZ object{3, 4, 0};
  onPass = [&](Model3D& w) {
    // The point is drawn inside the view's own pass, with the matrices the mirror code has set, so
    // where it lands tests those matrices.
    if (w.renderMode != 3) return;
    glDisable(GL_LIGHTING);
    // Three pixels wide, so that the texel looked up below is still covered when the projected
    // position is cut to whole numbers.
    glPointSize(3);
    glColor3ub(255, 0, 0);
    glBegin(GL_POINTS);
    glVertex3f(object.x, object.y, object.z);
    glEnd();
  };
  UpdateEnvironmentMaps(*world, nullptr);
  ASSERT_NE(material->reflectionTexture.name, 0u);

  // Where the mirrored eye sees the object, in texture pixels.
  const double r = world->viewRight, t = world->viewTop;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(r, -r, -t, t, world->EffectiveNear(), world->EffectiveFar());
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, -20, 60, 0, 0, 0, 0, -1, 0);
  GLdouble m[16], p[16], x = 0, y = 0, z = 0;
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  const GLint viewport[4] = {0, 0, 32, 32};
  ASSERT_TRUE(gluProject(object.x, object.y, object.z, m, p, viewport, &x, &y, &z));
  // Keeps the point off the left and right edges, where the lookup could miss it for reasons other
  // than a wrong view.
  ASSERT_GT(x, 1);
  ASSERT_LT(x, 31);

  glBindTexture(GL_TEXTURE_2D, material->reflectionTexture.name);
  const std::vector<uint8_t> pixels = BoundTexturePixels(32, 32);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Four bytes a texel, with rows counted from the bottom as gluProject counts them. A point at
  // (20, 10) would start at byte (10 x 32 + 20) x 4 = 1360.
  const size_t at = (size_t(y) * 32 + size_t(x)) * 4;
  EXPECT_GT(pixels[at], 200) << "at " << x << ", " << y;
  // Low green tells the red point from a white or grey background, which would also pass the check
  // on red.
  EXPECT_LT(pixels[at + 1], 50);
}

}  // namespace world_shadows_test

namespace world_shadows_test {

// Which views a geometry's material asks for, and whether the geometry
// hides from its own views.
TEST_F(WorldShadows, AMaterialRendersTheViewsItShows) {
  struct Case {
    const char* material;
    std::vector<int> modes;
    bool hidden;
  };
  // A view needs a reflection above 0, or a refraction other than 1.0 on a material that is not
  // fully transparent. A cube also needs at least one dynamic side. Unlike the world's cube, a
  // material's cube is built from a single rendered face.
  const Case cases[] = {
      {"reflection = 0;", {}, false},
      {"reflection = 0.5;", {3, 11}, true},
      {"reflection = 0.5; style = (ReflectSelf);", {3, 11}, false},
      // A refraction of 1.0 bends nothing: no view is rendered for it.
      {"transparency = 0.5; refraction = 1.0;", {}, false},
      {"transparency = 0.5; refraction = 1.5;", {3, 11}, true},
      {"transparency = 1; refraction = 1.5;", {}, false},
      // A cube of its own: one face rendered, the others borrow it.
      {"style = (UseCubeMap); dyn_sides = (PositiveY); reflection = 0.5;", {3, 11}, true},
      {"style = (UseCubeMap); reflection = 0.5;", {}, false},
  };
  int made = 0;
  for (const Case& c : cases) {
    passes.clear();
    Model3D* world = World("");
    const std::string name = "m" + std::to_string(++made);
    auto* material = MakeAs<Material>(name.c_str(), std::string("Material { ") + c.material + " }");
    node = new MirrorNode(context_.GetObjectClass("Object3D")->ClassID(), world, material, XYZWHD{-1, -1, -1, 2, 2, 2});
    UpdateEnvironmentMaps(*world, nullptr);
    EXPECT_EQ(Modes(), c.modes) << c.material;
    // Rows without views have no passes to check here, so their hidden value has no effect.
    for (const Pass& p : passes) EXPECT_EQ(p.nodeHidden, c.hidden) << c.material;
    EXPECT_FALSE(node->draw_style & kDrawStyleHidden);
    const bool cube = material->style & kMaterialUseCubeMap;
    if (cube && !c.modes.empty()) {
      ASSERT_NE(material->cubeMapTexture.name, 0u) << c.material;
      // The material sets no texture size, so 128 is the default side of its cube.
      EXPECT_EQ(TextureWidth(GL_TEXTURE_CUBE_MAP, material->cubeMapTexture.name), 128);
    } else {
      EXPECT_EQ(material->cubeMapTexture.name, 0u) << c.material;
    }
    world->Remove();
    TreeNode::Free(world);
    // The node was a child of the freed world, so the pointer is cleared before the next round.
    node = nullptr;
  }
}

TEST_F(WorldShadows, HostileTextureSizesAreBounded) {
  Model3D* world = World("");
  auto* material =
      MakeAs<Material>("m", "Material { reflection = 0.5; style = (UseCubeMap); dyn_sides = (PositiveX); }");
  material->tex_width = material->tex_height = 1 << 30;
  node = new MirrorNode(context_.GetObjectClass("Object3D")->ClassID(), world, material, XYZWHD{-1, -1, -1, 2, 2, 2});
  UpdateEnvironmentMaps(*world, nullptr);
  ASSERT_NE(material->cubeMapTexture.name, 0u);
  EXPECT_LE(TextureWidth(GL_TEXTURE_CUBE_MAP, material->cubeMapTexture.name), kLargestCubeFace);

  // Dropping the cube style sends the same huge size through the flat texture, which has a limit
  // of its own.
  material->style = 0;
  UpdateEnvironmentMaps(*world, nullptr);
  ASSERT_NE(material->reflectionTexture.name, 0u);
  EXPECT_LE(TextureWidth(GL_TEXTURE_2D, material->reflectionTexture.name), kLargestMirrorTexture);
}

// A flat mirror facing the viewer leaves the record that maps the surface
// into its texture.
TEST_F(WorldShadows, AFlatMirrorRecordsWhereItLiesInItsView) {
  Model3D* world = World("eye_position = (0, 0, 10);");
  auto* material = MakeAs<Material>("m", "Material { reflection = 0.5; style = (PlaneReflect); }");
  // A sheet 4 wide and 2 high at z = 0, facing an eye at z = 10. The record should hold the
  // distance 10 and the reciprocal sizes, 1/4 = 0.25 and 1/2 = 0.5.
  node = new MirrorNode(context_.GetObjectClass("Object3D")->ClassID(), world, material, XYZWHD{-2, -1, 0, 4, 2, 0});
  UpdateEnvironmentMaps(*world, nullptr);
  EXPECT_EQ(Modes(), (std::vector<int>{3, 11}));
  for (const Pass& p : passes) EXPECT_TRUE(p.mirrored);
  ASSERT_NE(material->reflectionTexture.name, 0u);
  EXPECT_NEAR(material->reflectionPlane.nearDistance, 10, 1e-3);
  EXPECT_NEAR(material->reflectionPlane.scaleX, 0.25, 1e-4);
  EXPECT_NEAR(material->reflectionPlane.scaleY, 0.5, 1e-4);

  // Seen from behind, a one-sided mirror shows nothing and keeps no texture.
  passes.clear();
  // Moves the eye behind the sheet. The texture from the first update must be given up, or the
  // mirror would go on showing an old picture.
  world->eye = XYZ{0, 0, -10};
  UpdateEnvironmentMaps(*world, nullptr);
  EXPECT_TRUE(passes.empty());
  EXPECT_EQ(material->reflectionTexture.name, 0u);
}

// A shape whose surface lies in a plane mirrors in that plane; one whose
// surface has no plane direction renders a view from its centre instead.
TEST_F(WorldShadows, AShapeMirrorsInItsSurfacesPlane) {
  // The first direction is a plane facing the eye, the second has no length and so defines no
  // plane.
  for (const XYZ direction : {XYZ{0, 0, 1}, XYZ{0, 0, 0}}) {
    passes.clear();
    // Eye and centre share x and y, so the view runs straight along z and the distance to the
    // plane is simply 10.
    Model3D* world = World("eye_position = (0.45, 0.45, 10); center = (0.45, 0.45, 0);");
    auto* surface = new Surface("surface", nullptr);
    auto* shape = new Shape3D("shape", world);
    shape->SetSurface(surface);
    auto* material = new Material("paint", shape);
    material->reflection = 0.5f;
    shape->material = material;
    // The material is assigned to the shape directly, so the shape is registered as its user by
    // hand.
    material->AddRefObject(shape);
    shape->Initialize();
    // Set after Initialize and before the update, so the update works with the direction of this
    // round.
    surface->direction = direction;
    UpdateEnvironmentMaps(*world, nullptr);
    EXPECT_EQ(Modes(), (std::vector<int>{3, 11}));
    const bool plane = direction.z != 0;
    // Both kinds of view run the same two passes; the flip of the normals is what tells a mirror
    // image from a view out of the centre.
    for (const Pass& p : passes) EXPECT_EQ(p.mirrored, plane);
    EXPECT_NE(material->reflectionTexture.name, 0u);
    if (plane) {
      EXPECT_NEAR(material->reflectionPlane.nearDistance, 10, 0.05);
    }
    world->Remove();
    TreeNode::Free(world);
  }
}

}  // namespace world_shadows_test
