// Face-set drawing on an off-screen context: triangles by index into the
// point arrays, recorded once and drawn again from the face set's render
// list; corner normals vertex by vertex; hostile indices; wire faces; the
// pass selector; normal rescaling by the device; the material's textured
// passes; texture coordinates in the list; and the pixels drawn.
#include "engine/3d/geometry/face_set_draw.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/geometry/face_set.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/texture.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_textures.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/3d/geometry/face_set_test_support.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace face_set_test;
using namespace surface_draw_test;

class FaceSetDrawing : public SurfaceDrawFixture {
 protected:
  // The square (4, 4) to (28, 28) in the view, as one quadrilateral face.
  FaceSet* Square() {
    return NewFaceSet(world_, Points({{4, 4, 0}, {28, 4, 0}, {28, 28, 0}, {4, 28, 0}}), Index({0, 1, 2, 3, -1}),
                      "square");
  }
  static std::vector<Batch> ListOf(const FaceSet* faces) {
    return faces->renderList ? Batches(*faces->renderList) : std::vector<Batch>{};
  }
};

TEST_F(FaceSetDrawing, SmoothFacesAreDrawnByIndexAndKeptAsAnIndexedList) {
  FaceSet* faces = Square();
  faces->DrawSelf(world_, 0, nullptr);
  ASSERT_NE(faces->renderList, nullptr);
  EXPECT_FALSE(faces->renderList->indexBuffers.Empty());
  const std::vector<Batch> batches = ListOf(faces);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].primitive, GL_TRIANGLES);
  EXPECT_EQ(batches[0].indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
  ASSERT_EQ(batches[0].normals.size(), 6u);
  EXPECT_TRUE(Near(batches[0].normals[0], XYZ{0, 0, 1}));
  // Drawn again, the list is replayed rather than made anew.
  const VDrawList* list = faces->renderList.get();
  faces->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(faces->renderList.get(), list);
  faces->crease_angle = 1.0;
  faces->WhenAttributeChanged(&faces->crease_angle);
  EXPECT_EQ(faces->renderList, nullptr);
}

// The script's arrays reach the drawing: a face set written as a script
// object draws its triangles from the points and index it was given.
TEST_F(FaceSetDrawing, AScriptFaceSetDrawsItsOwnArrays) {
  auto* faces = MakeAs<FaceSet>("scripted",
                                "FaceSet { points = (4, 4, 0, 28, 4, 0, 28, 28, 0, 4, 28, 0); "
                                "colors = ((255, 0, 0, 255), (255, 0, 0, 255), (255, 0, 0, 255), (255, 0, 0, 255)); "
                                "index = (0, 1, 2, 3, -1); }",
                                world_);
  ASSERT_NE(faces, nullptr);
  ASSERT_EQ(ElementCount(faces->points), 4);
  EXPECT_TRUE(Near((*faces->points)[2], XYZ{28, 28, 0}));
  EXPECT_EQ(Entries(faces->index), (std::vector<int32_t>{0, 1, 2, -1, 0, 2, 3, -1}));
  faces->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(At(16, 16), os::Color32::FromRGB(255, 0, 0));
}

TEST_F(FaceSetDrawing, TheReplayedListPaintsTheFaces) {
  FaceSet* faces = Square();
  faces->colors = NewColorStream(4);
  for (int k = 0; k < 4; ++k) (*faces->colors)[k] = RGBA{255, 0, 0, 255};
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  for (int pass = 0; pass < 2; ++pass) {
    Wipe();
    faces->DrawSelf(world_, 0, nullptr);
    EXPECT_EQ(At(16, 16), red) << "draw " << pass;
    EXPECT_EQ(At(1, 1), kWhite) << "draw " << pass;
  }
}

// Drawn by index, every point takes the colour that drawing point by point
// gives it: one colour spreads over all points, a colour index picks.
TEST_F(FaceSetDrawing, FewerColoursThanPointsSpreadAsWhenDrawnPointByPoint) {
  const os::Color32 red = os::Color32::FromRGB(255, 0, 0);
  const struct {
    std::vector<RGBA> colours;
    std::vector<int32_t> index;  // none when empty
  } kCases[] = {{{RGBA{255, 0, 0, 255}}, {}}, {{RGBA{0, 0, 255, 255}, RGBA{255, 0, 0, 255}}, {1, 1, 1, 1}}};
  for (const auto& c : kCases) {
    FaceSet* faces = Square();
    faces->colors = NewColorStream(int32_t(c.colours.size()));
    for (size_t k = 0; k < c.colours.size(); ++k) (*faces->colors)[int32_t(k)] = c.colours[k];
    if (!c.index.empty()) faces->color_index = Index(c.index);
    Wipe();
    faces->DrawSelf(world_, 0, nullptr);
    EXPECT_EQ(At(16, 16), red) << c.colours.size() << " colours";
    EXPECT_EQ(At(26, 26), red) << c.colours.size() << " colours";
  }
}

TEST_F(FaceSetDrawing, CreasedFacesGoVertexByVertexWithCornerNormals) {
  FaceSet* faces = NewFaceSet(world_, Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}}), Index({0, 1, 2, 3, -1}));
  faces->crease_angle = 0.5;
  faces->DrawSelf(world_, 0, nullptr);
  ASSERT_NE(faces->renderList, nullptr);
  EXPECT_TRUE(faces->renderList->indexBuffers.Empty());
  const std::vector<Batch> batches = ListOf(faces);
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].points.size(), 6u);
  ASSERT_EQ(batches[0].normals.size(), 6u);
  const XYZStream* faceNormals = faces->GetFaceNormals();
  EXPECT_TRUE(Near(batches[0].normals[0], (*faceNormals)[0]));
  EXPECT_TRUE(Near(batches[0].normals[5], (*faceNormals)[1]));
}

// Indices from scripts and files: an entry outside the points ends its
// face; only whole triangles reach OpenGL and no index names a vertex
// past the arrays.
TEST_F(FaceSetDrawing, EntriesOutsideThePointsEndTheirFaceWhenDrawnByIndex) {
  FaceSet* faces = Square();
  MemFree(faces->index);
  faces->index = Index({0, 1, 2, -1, 3, 4000, 2, 1, 0, 2147483647, 3, 0, -1, 1});
  faces->DrawSelf(world_, 0, nullptr);
  const std::vector<Batch> batches = ListOf(faces);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].indices, (std::vector<int32_t>{0, 1, 2, 2, 1, 0}));
}

TEST_F(FaceSetDrawing, FewerThanFourEntriesDrawNoTriangle) {
  FaceSet* faces = Square();
  MemFree(faces->index);
  faces->index = Index({0, 1, 2});
  device.EnableRenderList();
  faces->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(faces->renderList, nullptr);
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(FaceSetDrawing, TheOtherPassDrawsNothing) {
  FaceSet* faces = Square();
  faces->DrawSelf(world_, kDrawStylePassBit, nullptr);
  EXPECT_EQ(faces->renderList, nullptr);
  EXPECT_EQ(CountNot(kWhite), 0);
}

TEST_F(FaceSetDrawing, WireFacesAreClosedLineStrips) {
  FaceSet* faces = Square();
  device.EnableRenderList();
  faces->DrawSelf(world_, kDrawStyleWireFrame, nullptr);
  EXPECT_EQ(faces->renderList, nullptr);
  const std::vector<Batch> strips = Recorded();
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[0].primitive, GL_LINE_STRIP);
  ASSERT_EQ(strips[1].points.size(), 4u);
  EXPECT_TRUE(Near(strips[1].points[0], XYZ{4, 4, 0}));
  EXPECT_TRUE(Near(strips[1].points[2], XYZ{4, 28, 0}));
  EXPECT_TRUE(Near(strips[1].points[3], XYZ{4, 4, 0}));
}

// Front-facing wire: a face turned toward the eye shows its outline, one
// turned away sends no corner; scaled, the face set shows the full wire.
TEST_F(FaceSetDrawing, FrontWireShowsOnlyFacesTurnedToTheEye) {
  FaceSet* faces = NewFaceSet(world_, Points({{4, 4, 0}, {28, 4, 0}, {28, 28, 0}, {4, 28, 0}}),
                              Index({0, 1, 2, -1, 0, 3, 2, -1}), "two_sided");
  faces->style = kFaceDrawFrontWire;
  world_->eye = XYZ{16, 16, 100};
  device.EnableRenderList();
  faces->DrawSelf(world_, 0, nullptr);
  std::vector<Batch> strips = Recorded();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].primitive, GL_LINE_STRIP);
  EXPECT_EQ(strips[0].points.size(), 3u);
  faces->scale = XYZ{2, 1, 1};
  device.EnableRenderList();
  faces->DrawSelf(world_, 0, nullptr);
  strips = Recorded();
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_EQ(strips[1].points.size(), 4u);
}

// A device that rescales normals gets the plain normals and the switch.
TEST_F(FaceSetDrawing, ScaledNormalsAreLeftToTheDeviceWhenItCanRescale) {
  const uint32_t saved = device.capabilityBits;
  device.capabilityBits |= kGLCapRescaleNormal;
  FaceSet* faces = Square();
  faces->scale = XYZ{2, 1, 1};
  faces->WhenAttributeChanged(&faces->scale.x);
  XYZStream* out = nullptr;
  faces->GetScaledVertexNormals(out);
  EXPECT_EQ(out, faces->GetVertexNormals());
  EXPECT_TRUE(glIsEnabled(GL_RESCALE_NORMAL));
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  // The scene traversal rebuilds the placement before the node draws.
  faces->scale = XYZ{1, 1, 1};
  faces->WhenAttributeChanged(&faces->scale.x);
  faces->GetSelfMatrix();
  faces->GetScaledVertexNormals(out);
  EXPECT_FALSE(glIsEnabled(GL_RESCALE_NORMAL));
  device.capabilityBits = saved;
}

TEST_F(FaceSetDrawing, ColoursFollowTheColourIndexOrSpreadOverThePoints) {
  ColorStream* two = NewColorStream(2);
  (*two)[0] = RGBA{0, 0, 0, 255};
  (*two)[1] = RGBA{250, 250, 250, 255};
  IntegerStream* pick = Index({1, 7});
  EXPECT_EQ(GetIndexedColor(0, 6, 0, two, pick), (RGBA{250, 250, 250, 255}));
  EXPECT_EQ(GetIndexedColor(1, 6, 0, two, pick).alpha, 255);
  EXPECT_EQ(GetIndexedColor(5, 6, 0, two, nullptr), (RGBA{250, 250, 250, 255}));
  EXPECT_EQ(GetIndexedColor(0, 6, 0, two, nullptr), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(GetIndexedColor(3, 6, kFaceColorTile, two, nullptr), (RGBA{250, 250, 250, 255}));
  EXPECT_EQ(GetIndexedColor(-4, 6, kFaceColorAsIs, two, nullptr), (RGBA{0, 0, 0, 255}));
  EXPECT_EQ(ColorFromIndex(two, nullptr, 9), (RGBA{250, 250, 250, 255}));
  MemFree(two);
  MemFree(pick);
}

// ---- Textured passes ------------------------------------------------------------

// What OpenGL held while one pass drew the face set.
struct FacePass {
  bool blend = false;
  GLint source = 0;
  GLint destination = 0;
  float diffuseAlpha = 0;
  GLint unit1Mode = 0;     // the second unit's texture environment
  float unit1Grey = 0;     // and the grey it blends toward
  bool operator==(const FacePass&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FacePass& p) {
  return out << "{blend " << p.blend << " 0x" << std::hex << p.source << "/0x" << p.destination << std::dec
             << " alpha " << p.diffuseAlpha << " unit 1 0x" << std::hex << p.unit1Mode << std::dec << " grey "
             << p.unit1Grey << "}";
}

// A space modifier that notes the GL state whenever a pass reaches the
// face set's first point (each pass bends every point once).
class FacePassProbe : public Modifier {
 public:
  using Modifier::Modifier;
  using Modifier::Modify;
  void Modify(XYZ& p) override {
    if (p.x != 4 || p.y != 4) return;
    FacePass s;
    s.blend = glIsEnabled(GL_BLEND);
    if (s.blend) {
      glGetIntegerv(GL_BLEND_SRC, &s.source);
      glGetIntegerv(GL_BLEND_DST, &s.destination);
    }
    GLfloat diffuse[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    // To the hundredth: the material's alpha went through a byte.
    s.diffuseAlpha = std::round(diffuse[3] * 100) / 100;
    V3dActiveTexture(1);
    if (glIsEnabled(GL_TEXTURE_2D)) {
      glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &s.unit1Mode);
      GLfloat grey[4];
      glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, grey);
      s.unit1Grey = grey[0];
    }
    V3dActiveTexture(0);
    passes.push_back(s);
  }
  std::vector<FacePass> passes;
};

class FaceSetPasses : public FaceSetDrawing {
 protected:
  void SetUp() override {
    FaceSetDrawing::SetUp();
    probe_ = new FacePassProbe(KernelType(kKernelObject)->ClassID(), "probe", root_);
    stack_.PushModifier(probe_);
    savedCapabilities_ = device.capabilityBits;
  }
  void TearDown() override {
    device.capabilityBits = savedCapabilities_;
    for (Material* m : materials_) m->diffuse_map = m->specular_map = nullptr;
    for (FaceSet* faces : painted_) faces->material = nullptr;
    FaceSetDrawing::TearDown();
  }
  Material* NewMaterial(const std::string& body) {
    auto* m = MakeAs<Material>(("m" + std::to_string(made_++)).c_str(), "Material { " + body + " }");
    materials_.push_back(m);
    return m;
  }
  Texture* NewTexture(RGBA colour) {
    auto* t = MakeAs<Texture>(("t" + std::to_string(made_++)).c_str(), "Texture { }");
    EXPECT_TRUE(t->SetTexture(texture_test::Solid(4, 4, colour), 4, 4, kV3dTextureRGBA, false));
    return t;
  }
  void UseMultitexture(bool on) {
    device.capabilityBits = on ? (device.capabilityBits | kGLCapMultitexture)
                               : (device.capabilityBits & ~uint32_t(kGLCapMultitexture));
  }
  // The square drawn with the material; answers its passes.
  std::vector<FacePass> Draw(Material* m) {
    FaceSet* faces = Square();
    faces->material = m;
    painted_.push_back(faces);
    probe_->passes.clear();
    faces->DrawSelf(world_, 0, &stack_);
    return probe_->passes;
  }

  FacePassProbe* probe_ = nullptr;
  ModifierStack3D stack_;
  std::vector<Material*> materials_;
  std::vector<FaceSet*> painted_;
  int made_ = 0;
  uint32_t savedCapabilities_ = 0;
};

// A lone reflection lies on a face set at the material's reflection (a
// surface lays it on at full strength); over a diffuse map on a second unit
// it blends toward grey of that strength. A partly transparent face set
// adds its specular map with GL_SRC_COLOR, GL_ONE; its diffuse alpha is
// the material's 1 - transparency, taken once (the world blends it).
TEST_F(FaceSetPasses, ReflectionAtTheMaterialsStrengthAndTheSpecularMapAdded) {
  const GLint srcAlpha = GL_SRC_ALPHA, oneMinus = GL_ONE_MINUS_SRC_ALPHA;
  struct Case {
    const char* name;
    bool multitexture;
    std::string body;
    bool diffuse, specular, reflectionTexture;
    std::vector<FacePass> passes;
  };
  const std::vector<Case> cases = {
      {"lone reflection", true, "reflection = 0.4;", false, false, true, {{true, srcAlpha, oneMinus, 0.4f, 0, 0}}},
      {"reflection over a diffuse map", true, "reflection = 0.4;", true, false, true,
       {{false, 0, 0, 1.0f, GL_BLEND, 0.4f}}},
      {"specular added over a translucent diffuse pass", false, "transparency = 0.5;", true, true, false,
       {{false, 0, 0, 0.5f, 0, 0}, {true, GL_SRC_COLOR, GL_ONE, 0.5f, 0, 0}}},
  };
  for (const Case& c : cases) {
    UseMultitexture(c.multitexture);
    Material* m = NewMaterial(c.body);
    if (c.diffuse) m->diffuse_map = NewTexture({200, 0, 0, 255});
    if (c.specular) m->specular_map = NewTexture({255, 255, 255, 255});
    if (c.reflectionTexture) {
      V3dCreateTextureHandle(m->reflectionTexture);
      ASSERT_NE(m->reflectionTexture.name, 0u);
    }
    std::vector<FacePass> passes = Draw(m);
    EXPECT_EQ(passes, c.passes) << c.name;
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << c.name;
    GLint unit1Mode = 0;
    V3dActiveTexture(1);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &unit1Mode);
    V3dActiveTexture(0);
    EXPECT_EQ(unit1Mode, GL_MODULATE) << c.name << ": the second unit given back";
  }
}

// In the blend pass of the texture shadow a face set without material
// still blends with the colour below, at half strength.
TEST_F(FaceSetPasses, WithoutMaterialTheShadowBlendPassBlendsWithTheDestination) {
  const GLfloat opaque[4] = {1, 1, 1, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, opaque);
  world_->renderMode = 8;
  const std::vector<FacePass> passes = Draw(nullptr);
  world_->renderMode = 0;
  EXPECT_EQ(passes, (std::vector<FacePass>{{true, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, 0.5f, 0, 0}}));
  EXPECT_EQ(Draw(nullptr), (std::vector<FacePass>{{false, 0, 0, 1.0f, 0, 0}})) << "other passes draw plainly";
}

// A textured face set whose coordinates are per point is drawn by index,
// its plane coordinates kept in the list beside the points; the texture
// shows on the faces.
TEST_F(FaceSetPasses, APerPointTexturedFaceSetKeepsItsCoordinatesInTheIndexedList) {
  glDisable(GL_LIGHTING);
  Material* m = NewMaterial("");
  Texture* texture = NewTexture({0, 0, 200, 255});
  texture->wrap_axis = kWrapDimensionZ;
  m->diffuse_map = texture;
  stack_.PopModifier(nullptr, nullptr);
  FaceSet* faces = Square();
  faces->material = m;
  painted_.push_back(faces);
  faces->DrawSelf(world_, 0, nullptr);
  ASSERT_NE(faces->renderList, nullptr);
  EXPECT_FALSE(faces->renderList->indexBuffers.Empty());
  const std::vector<Batch> batches = ListOf(faces);
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].texCoords.size(), 6u);
  // Corners 0, 1, 2 of the first triangle: (4, 4), (28, 4), (28, 28).
  EXPECT_NEAR(batches[0].texCoords[1].x, 1, 1e-5f);
  EXPECT_NEAR(batches[0].texCoords[1].y, 0, 1e-5f);
  EXPECT_NEAR(batches[0].texCoords[2].y, 1, 1e-5f);
  EXPECT_EQ(At(16, 16), os::Color32::FromRGB(0, 0, 200));
  // Tiled, the coordinates are per corner: vertex by vertex, and kept out
  // of the list.
  Wipe();
  texture->u_number = 2;
  faces->ClearTexCoord();
  faces->DrawSelf(world_, 0, nullptr);
  EXPECT_EQ(faces->renderList, nullptr);
  EXPECT_EQ(At(16, 16), os::Color32::FromRGB(0, 0, 200));
}

// Script coordinates pair with what they were given for: corner pairs as
// many as the points stay per corner (vertex by vertex); pairs too few for
// their points or entries read nothing past their end.
TEST_F(FaceSetPasses, ScriptCoordinatesPairWithWhatTheyWereGivenFor) {
  glDisable(GL_LIGHTING);
  stack_.PopModifier(nullptr, nullptr);
  Material* m = NewMaterial("");
  m->diffuse_map = NewTexture({0, 0, 200, 255});
  auto pairs = [](int count) {
    XYStream* s = NewXYStream(count);
    for (int k = 0; k < count; ++k) (*s)[k] = XY{0.5f, 0.5f};
    return s;
  };
  FaceSet* triangle = NewFaceSet(world_, Points({{4, 4, 0}, {28, 4, 0}, {28, 28, 0}, {0, 0, 0}}), Index({0, 1, 2, -1}),
                                 "triangle");
  triangle->material = m;
  painted_.push_back(triangle);
  triangle->index_tex = pairs(4);
  triangle->DrawSelf(world_, 0, nullptr);
  ASSERT_NE(triangle->renderList, nullptr);
  EXPECT_TRUE(triangle->renderList->indexBuffers.Empty()) << "per corner, though as many as the points";
  for (bool perPoint : {true, false}) {
    Wipe();
    FaceSet* faces = Square();
    faces->material = m;
    painted_.push_back(faces);
    (perPoint ? faces->point_tex : faces->index_tex) = pairs(2);
    faces->DrawSelf(world_, 0, nullptr);
    EXPECT_EQ(At(16, 16), os::Color32::FromRGB(0, 0, 200)) << (perPoint ? "point_tex" : "index_tex");
  }
}

}  // namespace
