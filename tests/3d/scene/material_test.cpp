/*
 * Checks what a material writes into OpenGL's front material and switches, and what the context
 * holds once it is done. Several tests enable a material, read the context and disable it again;
 * the two calls form a pair, since enabling changes fog, depth and alpha testing and disabling
 * works from what was remembered. The other tests read the material itself: its transparency
 * rules, the colour interface that scales saved colours, the blending of two materials and the
 * refusal of numbers too large for a float.
 */
#include "engine/3d/scene/material.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/3d/scene/model_3d.h"
#include "tests/3d/scene/texture_test_support.h"

namespace texture_test {
namespace {

std::array<float, 4> GLMaterial(GLenum what) {
  std::array<float, 4> v{};
  glGetMaterialfv(GL_FRONT, what, v.data());
  return v;
}

std::array<float, 4> Bytes(RGBA c) { return {c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f}; }

// The tolerance of 1e-3 is smaller than one byte step, 1 / 255 or about 0.0039, so a colour that
// is off by one fails.
void ExpectNear(const std::array<float, 4>& got, const std::array<float, 4>& want, const char* what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << what << " [" << i << "]";
}

class SceneMaterial : public TextureFixture {
 protected:
  // Each material under its own name.
  Material* NewMaterial(const std::string& body = "") {
    const std::string name = "m" + std::to_string(made_++);
    return MakeAs<Material>(name.c_str(), "Material { " + body + " }");
  }
  int made_ = 0;
};

TEST_F(SceneMaterial, TheDefaultMaterialDrawsLightGreyWithDarkAmbient) {
  Material* material = NewMaterial();
  ASSERT_NE(material, nullptr);
  material->EnableMaterial(nullptr);
  ExpectNear(GLMaterial(GL_DIFFUSE), Bytes({234, 234, 234, 255}), "diffuse");
  ExpectNear(GLMaterial(GL_AMBIENT), Bytes({51, 51, 51, 255}), "ambient");
  ExpectNear(GLMaterial(GL_SPECULAR), Bytes({0, 0, 0, 255}), "specular");
  float shininess = 0;
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  EXPECT_FLOAT_EQ(shininess, 64);
  material->DisableMaterial();

  Material::ResetMaterial();
  ExpectNear(GLMaterial(GL_DIFFUSE), {0.8f, 0.8f, 0.8f, 1}, "reset diffuse");
  ExpectNear(GLMaterial(GL_AMBIENT), {0.2f, 0.2f, 0.2f, 1}, "reset ambient");
}

// The alpha byte is truncated: 255 x (1 - 0.5) = 127.5 becomes 127. With a refraction of 0.9 the
// same transparency leaves alpha at 1 and the material counts as opaque.
TEST_F(SceneMaterial, TransparencyLowersTheDiffuseAlphaOnlyWithoutRefraction) {
  struct Case {
    float transparency, refraction;
    float alpha;
    bool transparent;
  };
  const Case cases[] = {
      {0.5f, 1.0f, 127 / 255.0f, true},
      {0.5f, 0.9f, 1.0f, false},
      {0, 1.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    Material* material = NewMaterial();
    material->transparency = c.transparency;
    material->refraction = c.refraction;
    material->EnableMaterial(nullptr);
    EXPECT_NEAR(GLMaterial(GL_DIFFUSE)[3], c.alpha, 1e-3) << c.transparency << " " << c.refraction;
    EXPECT_EQ(material->IsTransparentMaterial(), c.transparent) << c.transparency << " " << c.refraction;
    material->DisableMaterial();
    material->Remove();
    TreeNode::Free(material);
  }
}

TEST_F(SceneMaterial, OpaqueWinsOverEveryTransparencyRule) {
  Material* material = NewMaterial("style = Opaque; transparency = 0.5; diffuse = (1, 2, 3, 4);");
  EXPECT_FALSE(material->IsTransparentMaterial());
  // The transparency of 0.5 and the diffuse alpha of 4 are still set, so clearing the style shows
  // that Opaque alone held them back.
  material->style = 0;
  EXPECT_TRUE(material->IsTransparentMaterial());
  // A transparent diffuse map makes the material transparent.
  Material* mapped = NewMaterial();
  auto* texture = MakeAs<Texture>("t", "Texture { transparency = 0.25; }");
  mapped->diffuse_map = texture;
  EXPECT_TRUE(mapped->IsTransparentMaterial());
  // The map was set without AddRefObject, so the pointer is taken back before either object goes
  // away.
  mapped->diffuse_map = nullptr;
}

TEST_F(SceneMaterial, SwitchesAreRestoredExactlyAsTheyWere) {
  Material* material = NewMaterial("style = (Decal, Luminous, NoDepthTest, NoDepthWrite);");
  // Alpha testing already on stays on; fog, depth test and writes return.
  glEnable(GL_ALPHA_TEST);
  glEnable(GL_FOG);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  material->EnableMaterial(nullptr);
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  GLboolean writes = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
  EXPECT_FALSE(writes);
  GLint func = 0;
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
  EXPECT_EQ(func, GL_GREATER);
  material->DisableMaterial();
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  // GL_LESS was set before, but the comparison found afterwards is GL_LEQUAL, so later drawing
  // must not count on its own depth function surviving such a material.
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  EXPECT_EQ(func, GL_LEQUAL);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
  EXPECT_TRUE(writes);

  // Alpha testing that was off is switched off again.
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_FOG);
  // The first round began with alpha testing on, so only this one shows the material switching it
  // on and off by itself.
  material->EnableMaterial(nullptr);
  EXPECT_TRUE(glIsEnabled(GL_ALPHA_TEST));
  material->DisableMaterial();
  EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  glDisable(GL_DEPTH_TEST);
}

TEST_F(SceneMaterial, ALuminousObjectSwitchesFogOff) {
  Material* material = NewMaterial();
  auto* node = MakeAs<Object3D>("n", "Object3D { draw3d_style = Luminous; }");
  glEnable(GL_FOG);
  // The luminous style comes from the node here and not from the material. DisableMaterial takes
  // no node, so it can bring fog back only from what EnableMaterial remembered.
  material->EnableMaterial(node);
  EXPECT_FALSE(glIsEnabled(GL_FOG));
  material->DisableMaterial();
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  glDisable(GL_FOG);
}

TEST_F(SceneMaterial, TheColourInterfaceStartsFromTheSavedColours) {
  Material* material = NewMaterial("diffuse = (200, 100, 50, 255); ambient = (255, 128, 0, 255);");
  float half[4] = {0.5f, 0.5f, 0.5f, 1};
  material->MaterialSetRGBAIntensity(half);
  EXPECT_EQ(material->diffuse, (RGBA{100, 50, 25, 255}));
  EXPECT_EQ(material->ambient.red, 100);
  // The ambient colour is the new diffuse scaled by the saved ambient: 100 x 255 / 255 = 100 for
  // red and 50 x 128 / 255 = 25 for green.
  EXPECT_EQ(material->ambient.green, 25);
  EXPECT_EQ(material->MaterialRGBAIntensity().red, 127);
  // Twice the same intensity gives the same colour: it starts from the saved one.
  material->MaterialSetRGBAIntensity(half);
  EXPECT_EQ(material->diffuse, (RGBA{100, 50, 25, 255}));
  float fading[4] = {1, 1, 1, 0.25f};
  material->MaterialSetRGBAIntensity(fading);
  // The alpha of an intensity goes into the transparency as 1 - 0.25, while the colour read back
  // is still the saved one.
  EXPECT_FLOAT_EQ(material->transparency, 0.75f);
  EXPECT_EQ(material->MaterialRGBA(), (RGBA{200, 100, 50, 255}));

  material->MaterialSetFillColor(RGBA{255, 0, 255, 128}, false);
  EXPECT_EQ(material->diffuse, (RGBA{255, 0, 255, 128}));
  EXPECT_EQ(material->ambient.red, 255);
  EXPECT_EQ(material->ambient.green, 0);
  // A fill colour replaces the saved colour itself, so red now reads back as 255 and no longer as
  // 200.
  EXPECT_EQ(material->MaterialRGBA().red, 255);
}

TEST_F(SceneMaterial, InBetweensBlendUnderAGeometryOrWorldOnly) {
  Material* a = NewMaterial("shininess = 0; transparency = 0; diffuse = (0, 0, 0, 255);");
  Material* b = NewMaterial("shininess = 1; transparency = 0.5; diffuse = (200, 100, 50, 255);");
  // The parent decides whether a material is made at all: under the plain root the result is null,
  // so a caller has to check it.
  EXPECT_EQ(a->MakeInBetween(b, 0.5f, root_), nullptr);
  auto* world = MakeAs<Model3D>("w", "World3D { }");
  Material* mid = a->MakeInBetween(b, 0.5f, world);
  ASSERT_NE(mid, nullptr);
  EXPECT_FLOAT_EQ(mid->shininess, 0.5f);
  EXPECT_FLOAT_EQ(mid->transparency, 0.25f);
  EXPECT_EQ(mid->diffuse.red, 100);
  EXPECT_EQ(mid->ParentObject(), world);
}

// A number that does not fit a float would reach the drawing as infinity:
// it is refused, and the refusal is logged.
TEST_F(SceneMaterial, ANumberBeyondTheFloatRangeIsRefusedWithALoggedError) {
  auto* m = MakeAs<Material>("shiny", "Material { }");
  // 1e39 is an ordinary double, but the largest float is about 3.4e38.
  TaggedValue huge(KernelType(kKernelDouble), DoubleValue(1e39));
  TaggedValue quarter(KernelType(kKernelDouble), DoubleValue(0.25));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m->AllowAttrChange(&m->bump_offset, huge));
  const std::string logged = testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("Material \"shiny\": \"bump_offset\" takes only a finite number"), std::string::npos)
      << logged;
  EXPECT_TRUE(m->AllowAttrChange(&m->reflection, quarter));
}

}  // namespace
}  // namespace texture_test
