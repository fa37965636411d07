/*
 * Builds lights from script text, has them write their values into OpenGL's numbered light slots
 * and reads the slots back, so the checks cover the state that drawing uses. Later tests let a
 * world number its lights and switch them on, then draw a lit quad and check its pixels. Slots and
 * switches belong to the context and not to the light objects, so the tests that call SetLights
 * switch them off at the end. OpenGL transforms a light position by the modelview matrix as it is
 * set, so the expected positions hold under an identity matrix.
 */
#include "engine/3d/scene/light_3d.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "tests/3d/scene/texture_test_support.h"

namespace texture_test {
namespace {

// Reads a parameter of up to four values. GL_SPOT_DIRECTION fills only three, so the fourth keeps
// the zero it starts with and an expected spot direction ends in 0.
std::array<float, 4> GLLight(int index, GLenum what) {
  std::array<float, 4> v{};
  glGetLightfv(GLenum(GL_LIGHT0 + index), what, v.data());
  return v;
}

// For parameters of one value only: a colour or a position would make OpenGL write four floats
// into this single one.
float GLLightValue(int index, GLenum what) {
  float v = 0;
  glGetLightfv(GLenum(GL_LIGHT0 + index), what, &v);
  return v;
}

void ExpectNear(const std::array<float, 4>& got, const std::array<float, 4>& want, const std::string& what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << what << " [" << i << "]";
}

using SceneLights = TextureFixture;

// A radius r gives the quadratic term 1 / r^2, so 5 gives 1 / 25 = 0.04, while radius 0 gives the
// finite value 10. An explicit attenuation fills the terms in order: missing ones become 0 and a
// fourth is ignored.
TEST_F(SceneLights, PointLightAttenuation) {
  struct Case {
    const char* body;
    std::array<float, 3> terms;
  };
  const Case cases[] = {
      {"radius = 5;", {1, 0, 0.04f}},
      {"radius = 0;", {1, 0, 10}},
      {"attenuation = (0, 0, 0);", {1, 0, 0}},
      {"attenuation = (2, 0.5);", {2, 0.5f, 0}},
      {"attenuation = (0, 0.25, 0.5, 9);", {0, 0.25f, 0.5f}},
  };
  for (const Case& c : cases) {
    auto* light = MakeAs<PointLight>("p", std::string("PointLight { ") + c.body + " }");
    ASSERT_NE(light, nullptr);
    std::array<float, 3> got{};
    light->GetParameter(got[0], got[1], got[2]);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(got[size_t(i)], c.terms[size_t(i)]) << c.body << " [" << i << "]";
    light->SetLight();
    // OpenGL always receives the constant 1.
    EXPECT_FLOAT_EQ(GLLightValue(0, GL_CONSTANT_ATTENUATION), 1) << c.body;
    EXPECT_FLOAT_EQ(GLLightValue(0, GL_QUADRATIC_ATTENUATION), c.terms[2]) << c.body;
    light->Remove();
    TreeNode::Free(light);
  }
}

TEST_F(SceneLights, ADirectionalLightShinesFromInfinity) {
  auto* light = MakeAs<DirectionalLight>("d", "DirectionalLight { direction = (0, -1, 0); }");
  light->SetLight();
  // OpenGL wants the direction toward the light, the opposite of where it shines, and w = 0 marks
  // the light as infinitely far away.
  ExpectNear(GLLight(0, GL_POSITION), {0, 1, 0, 0}, "position");
  light->lightIndex = 3;
  light->direction = XYZ{1, 2, 3};
  light->SetLight();
  ExpectNear(GLLight(3, GL_POSITION), {-1, -2, -3, 0}, "position of light 3");
}

TEST_F(SceneLights, SpotAnglesAreFittedAtTheStart) {
  struct Case {
    const char* body;
    float cutoff, exponent;
  };
  const Case cases[] = {
      {"", 60, 16},
      {"cut_off = 0;", 0, 128},
      {"cut_off = 2.0 rad; beam_angle = 0;", 90, 128},
      {"cut_off = -0.5 rad; beam_angle = -2 rad;", 0, 128},
  };
  for (const Case& c : cases) {
    const std::string body = c.body;
    auto* light = MakeAs<SpotLight>("s", "SpotLight { direction = (0, 0, -2); " + body + " }");
    ASSERT_NE(light, nullptr) << body;
    light->SetLight();
    EXPECT_NEAR(GLLightValue(0, GL_SPOT_CUTOFF), c.cutoff, 1e-3) << body;
    EXPECT_NEAR(GLLightValue(0, GL_SPOT_EXPONENT), c.exponent, 1e-3) << body;
    EXPECT_FLOAT_EQ(light->direction.z, -1) << "the direction is normalised";
    light->Remove();
    TreeNode::Free(light);
  }
}

TEST_F(SceneLights, ColoursAmbientAndTheShadowPass) {
  auto* light = MakeAs<PointLight>("p", "PointLight { intensity = 0.5; ambient = (0.5, 0.25); }");
  light->SetLight();
  ExpectNear(GLLight(0, GL_DIFFUSE), {0.5f, 0.5f, 0.5f, 1}, "diffuse");
  ExpectNear(GLLight(0, GL_SPECULAR), {0.5f, 0.5f, 0.5f, 1}, "specular");
  // Missing ambient values are filled with 0 for colour and 1 for alpha; beyond four, the rest are
  // dropped.
  ExpectNear(GLLight(0, GL_AMBIENT), {0.5f, 0.25f, 0, 1}, "ambient of two values");
  auto* many = MakeAs<PointLight>("q", "PointLight { ambient = (0.1, 0.2, 0.3, 0.4, 0.5, 0.6); color = (255, 0, 0); }");
  many->lightIndex = 1;
  many->SetLight();
  ExpectNear(GLLight(1, GL_AMBIENT), {0.1f, 0.2f, 0.3f, 0.4f}, "ambient of six values");
  ExpectNear(GLLight(1, GL_DIFFUSE), {1, 0, 0, 1}, "red");
  // The value 2 selects a dim pass: grey 0.2 replaces the light's own red, and the specular colour
  // goes to zero, alpha included.
  many->on = 2;
  many->SetLight();
  ExpectNear(GLLight(1, GL_DIFFUSE), {0.2f, 0.2f, 0.2f, 1}, "shadow pass diffuse");
  ExpectNear(GLLight(1, GL_SPECULAR), {0, 0, 0, 0}, "shadow pass specular");
  GLint twoSide = 0;
  glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
  EXPECT_EQ(twoSide, 1);
}

TEST_F(SceneLights, AChangedLightValueSetsTheLightAgain) {
  auto* light = MakeAs<PointLight>("p", "PointLight { location = (1, 2, 3); }");
  light->SetLight();
  light->location = XYZ{4, 5, 6};
  // The attribute is identified by the address of its member, so the pointer must lead into this
  // very light. No SetLight follows: this call alone has to bring the new position to OpenGL.
  light->WhenAttributeChanged(&light->location);
  ExpectNear(GLLight(0, GL_POSITION), {4, 5, 6, 1}, "moved");
}

TEST_F(SceneLights, ANumberThatIsNotFiniteIsRefused) {
  auto* light = MakeAs<PointLight>("p", "PointLight { }");
  TaggedValue infinite(KernelType(kKernelFloat), FloatValue(std::numeric_limits<float>::infinity()));
  TaggedValue half(KernelType(kKernelFloat), FloatValue(0.5f));
  EXPECT_FALSE(light->AllowAttrChange(&light->intensity, infinite));
  EXPECT_FALSE(light->AllowAttrChange(&light->radius, infinite));
  EXPECT_TRUE(light->AllowAttrChange(&light->radius, half));
}

TEST_F(SceneLights, WhereTheLightsAre) {
  auto* spot = MakeAs<SpotLight>("s", "SpotLight { location = (1, 0, 0); direction = (0, 0, -1); }");
  // Turned toward +x about the cross product of the two directions.
  spot->SetOrientation(nullptr, XYZ{1, 0, 0});
  EXPECT_NEAR(spot->direction.x, 1, 1e-5);
  EXPECT_NEAR(spot->direction.z, 0, 1e-5);
  // Opposite directions leave it alone.
  spot->SetOrientation(nullptr, XYZ{-1, 0, 0});
  EXPECT_NEAR(spot->direction.x, 1, 1e-5);
  XYZ at{};
  spot->GetLightPosition(at, nullptr);
  EXPECT_NEAR(at.x, 1, 1e-5);

  auto* sun = MakeAs<DirectionalLight>("d", "DirectionalLight { direction = (0, -2, 0); }");
  sun->GetLightPosition(at, nullptr);
  // A directional light has no location, so it reports a point 1000 units against its normalised
  // direction: (0, -2, 0) gives y = 1000.
  EXPECT_NEAR(at.y, 1000, 1e-3);
  auto* world = MakeAs<Model3D>("w", "World3D { center = (1, 2, 3); view_far = 100; }");
  sun->GetLightPosition(at, world);
  EXPECT_NEAR(at.x, 1, 1e-4);
  // With a world the point lies half of view_far from the world's centre: 2 + 100 / 2 = 52.
  EXPECT_NEAR(at.y, 52, 1e-4);
}

TEST_F(SceneLights, TheWorldNumbersItsLightsAndSetsUpThoseThatShine) {
  auto* world = MakeAs<Model3D>("w",
                                "World3D { object a : PointLight { }; object b : PointLight { on = False; };"
                                " object n : Object3D { object c : DirectionalLight { direction = (0, 0, -1); }; };"
                                " object d : PointLight { local = True; }; }");
  ASSERT_NE(world, nullptr);
  glDisable(GL_LIGHTING);
  // The result counts the lights switched on, a and c, while lightCount below counts all four. b
  // and d keep their numbers although they stay dark, which is why c has index 3.
  EXPECT_EQ(world->SetLights(), 2);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  // The world's own lights come first: a, b (off), d (local); then c.
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT3));
  EXPECT_EQ(world->lightCount, 4);
  ExpectNear(GLLight(3, GL_POSITION), {0, 0, 1, 0}, "nested directional light");
  glDisable(GL_LIGHTING);
  for (int i = 0; i < 4; ++i) glDisable(GLenum(GL_LIGHT0 + i));
}

// A lit quad of one-pixel cells under a narrow spot light: the cells under
// the spot are bright, the others show only the ambient light.
class SceneLitFrame : public TextureFixture {
 protected:
  // OpenGL's fixed-function lighting is computed at the vertices and interpolated between them.
  // One large quad with its corners outside the spot would stay dark in the middle, so the area is
  // split into cells x cells small quads. The normal set before glBegin serves every vertex.
  static void DrawQuad(int cells) {
    glNormal3f(0, 0, 1);
    glBegin(GL_QUADS);
    for (int y = 0; y < cells; ++y)
      for (int x = 0; x < cells; ++x) {
        glVertex3f(float(x), float(y), 0);
        glVertex3f(float(x + 1), float(y), 0);
        glVertex3f(float(x + 1), float(y + 1), 0);
        glVertex3f(float(x), float(y + 1), 0);
      }
    glEnd();
  }
};

// The cone has a half angle of 0.5 rad and starts 10 above the quad, so its circle has a radius of
// 10 x tan(0.5), about 5.5. Pixel (16, 16) is at the centre, and (2, 2), about 20 away, is well
// outside.
TEST_F(SceneLitFrame, ASpotLightOverAQuadLeavesTheExpectedState) {
  auto* world = MakeAs<Model3D>("w",
                                "World3D { object spot : SpotLight { location = (16, 16, 10); direction = (0, 0, -1);"
                                " cut_off = 0.5 rad; beam_angle = 0.5 rad; radius = 10; }; }");
  ASSERT_NE(world, nullptr);
  auto* material = MakeAs<Material>("m", "Material { diffuse = (255, 255, 255, 255); }");
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  ASSERT_EQ(world->SetLights(), 1);
  material->EnableMaterial(nullptr);
  DrawQuad(kSide);
  material->DisableMaterial();

  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  ExpectNear(GLLight(0, GL_POSITION), {16, 16, 10, 1}, "spot position");
  ExpectNear(GLLight(0, GL_SPOT_DIRECTION), {0, 0, -1, 0}, "spot direction");
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLint func = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  EXPECT_EQ(func, GL_LEQUAL);

  // Under the spot (exponent 0): diffuse 1 over the attenuation
  // 1 + 10^2 / 10^2 = 2, plus the ambient share 0.2 x 0.2.
  const os::Color32 lit = At(16, 16);
  EXPECT_NEAR(lit.r, 136, 4);
  EXPECT_EQ(lit.r, lit.g);
  // Far outside the cone only the ambient share is left.
  const os::Color32 dark = At(2, 2);
  EXPECT_NEAR(dark.r, 10, 3);
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
  glDisable(GL_DEPTH_TEST);
}

TEST_F(SceneLitFrame, TheMaterialsTextureTintsTheLitQuad) {
  auto* world = MakeAs<Model3D>("w",
                                "World3D { object spot : SpotLight { location = (16, 16, 10); direction = (0, 0, -1);"
                                " cut_off = 0.5 rad; beam_angle = 0.5 rad; radius = 10; }; }");
  auto* material = MakeAs<Material>("m", "Material { diffuse = (255, 255, 255, 255); object t : Texture { }; }");
  ASSERT_NE(material, nullptr);
  auto* texture = dynamic_cast<Texture*>(ChildrenOf(material).front());
  ASSERT_NE(texture, nullptr);
  ASSERT_TRUE(texture->SetTexture(Solid(4, 4, {255, 128, 0, 255}), 4, 4, kV3dTextureRGBA, false));
  material->diffuse_map = texture;
  texture->AddRefObject(material);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_EQ(world->SetLights(), 1);
  material->EnableMaterial(nullptr);
  texture->EnableTexture(0, nullptr);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  // DrawQuad sends no texture coordinates. With a texture of one colour this does not matter,
  // since every texel gives the same result.
  DrawQuad(kSide);
  Texture::DisableTexture();
  material->DisableMaterial();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));

  // The lit grey of the plain quad, times the texture's colour.
  const os::Color32 lit = At(16, 16);
  EXPECT_NEAR(lit.r, 136, 4);
  // The green of the texture scales the lit grey to 136 x 128 / 255, about 68, and its blue of 0
  // removes that channel.
  EXPECT_NEAR(lit.g, 68, 4);
  EXPECT_NEAR(lit.b, 0, 2);
  glDisable(GL_LIGHTING);
  glDisable(GL_LIGHT0);
}

}  // namespace
}  // namespace texture_test
