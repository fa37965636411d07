// The textured passes of a surface: which passes a material draws, with
// which texture-coordinate modes, units, blending and alpha; flashing
// materials; the generated coordinates of one vertex; coordinate wrapping;
// plane mapping; and the world's environment cube map.
#include "engine/3d/geometry/texture_surface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/animation/animators/animate_flashing.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/modifier_stack_3d.h"
#include "engine/vector/modifiers/modifier.h"
#include "tests/3d/geometry/surface_draw_support.h"

namespace {

using namespace surface_draw_test;
using texture_test::Solid;

// What OpenGL and the record held while one pass drew.
struct PassState {
  uint16_t mode0 = 0;
  uint16_t mode1 = 0;
  uint32_t units = 0;
  bool blend = false;
  GLint source = 0;
  GLint destination = 0;
  float diffuseAlpha = 0;
  bool operator==(const PassState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PassState& s) {
  return out << "{modes " << s.mode0 << "/" << s.mode1 << " units " << s.units << " blend " << s.blend << " 0x"
             << std::hex << s.source << "/0x" << s.destination << std::dec << " alpha " << s.diffuseAlpha << "}";
}

// A space modifier that notes the pass state whenever a pass reaches the
// grid's first point (every pass bends each point once).
class PassProbe : public Modifier {
 public:
  using Modifier::Modifier;
  using Modifier::Modify;
  void Modify(XYZ& p) override {
    if (p.x != 0 || p.y != 0 || !record) return;
    PassState s;
    s.mode0 = record->tex_mode[0];
    s.mode1 = record->texture_units > 1 ? record->tex_mode[1] : 0;
    s.units = record->texture_units;
    s.blend = glIsEnabled(GL_BLEND);
    if (s.blend) {
      glGetIntegerv(GL_BLEND_SRC, &s.source);
      glGetIntegerv(GL_BLEND_DST, &s.destination);
    }
    GLfloat diffuse[4];
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    s.diffuseAlpha = diffuse[3];
    passes.push_back(s);
  }
  const SurfaceRenderStruct* record = nullptr;
  std::vector<PassState> passes;
};

// A plain pass, and the same with blending through the source alpha at a
// diffuse alpha.
PassState Plain(uint16_t mode = kTexGiven) { return PassState{mode, 0, 1, false, 0, 0, 0.8f}; }
PassState Blended(uint16_t mode, float alpha) {
  return PassState{mode, 0, 1, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, alpha};
}
PassState TwoUnits(uint16_t mode0, uint16_t mode1) { return PassState{mode0, mode1, 2, false, 0, 0, 0.8f}; }

class TextureSurface : public SurfaceDrawFixture {
 protected:
  void SetUp() override {
    SurfaceDrawFixture::SetUp();
    grid_ = Grid(2, 2);
    coords_.reset(NewXYMatrix(2, 2));
    for (int n = 0; n < 4; ++n) coords_->Points()[n] = XY{float(n % 2), float(n / 2)};
    probe_ = new PassProbe(KernelType(kKernelObject)->ClassID(), "probe", root_);
    stack_.PushModifier(probe_);
    savedCapabilities_ = device.capabilityBits;
    // The diffuse alpha that every pass starts from.
    const GLfloat diffuse[4] = {1, 1, 1, 0.8f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  }
  void TearDown() override {
    device.capabilityBits = savedCapabilities_;
    for (Material* m : materials_)
      for (NamedObject** field : {&m->diffuse_map, &m->specular_map, &m->bump_map, &m->flash_animate,
                                  &m->shadow_light, &m->vex_modifier})
        *field = nullptr;
    for (NamedObject** face : {&world_->xPosFace, &world_->xNegFace, &world_->yPosFace, &world_->yNegFace,
                               &world_->zPosFace, &world_->zNegFace})
      *face = nullptr;
    SurfaceDrawFixture::TearDown();
  }

  Material* NewMaterial(const std::string& body = "") {
    auto* m = MakeAs<Material>(("m" + std::to_string(materials_.size())).c_str(), "Material { " + body + " }");
    materials_.push_back(m);
    return m;
  }
  Texture* NewTexture(RGBA colour, int side = 4) {
    auto* t = MakeAs<Texture>(("t" + std::to_string(textures_++)).c_str(), "Texture { }");
    EXPECT_TRUE(t->SetTexture(Solid(side, side, colour), side, side, kV3dTextureRGBA, false));
    return t;
  }
  // A texture name of the rendering context, as the world's reflection
  // passes leave in a material.
  static void Fill(V3DTexture& texture) {
    V3dCreateTextureHandle(texture);
    ASSERT_NE(texture.name, 0u);
  }
  void UseMultitexture(bool on) {
    device.capabilityBits = on ? (device.capabilityBits | kGLCapMultitexture)
                               : (device.capabilityBits & ~uint32_t(kGLCapMultitexture));
  }

  // Draws the grid with the material; answers the passes drawn.
  std::vector<PassState> Draw(Material* m, SurfaceRenderStruct* out = nullptr) {
    SurfaceRenderStruct r = Record(grid_.get(), nullptr);
    r.material = m;
    r.tex_coords = coords_.get();
    r.modifier_stack = &stack_;
    if (out) {
      r.plane_mapping = out->plane_mapping;
      r.alpha = out->alpha;
    }
    probe_->record = &r;
    probe_->passes.clear();
    DrawTextureSurface(&r);
    probe_->record = nullptr;
    if (out) *out = r;
    return probe_->passes;
  }

  Block<XYZMatrix> grid_;
  struct FreeXY {
    void operator()(XYMatrix* m) const { MemFree(m); }
  };
  std::unique_ptr<XYMatrix, FreeXY> coords_;
  PassProbe* probe_ = nullptr;
  ModifierStack3D stack_;
  std::vector<Material*> materials_;
  int textures_ = 0;
  uint32_t savedCapabilities_ = 0;
};

// ---- Which passes a material draws -------------------------------------------

TEST_F(TextureSurface, EachMaterialDrawsItsPassesWithTheirModesAndBlending) {
  struct Case {
    const char* name;
    bool multitexture;
    std::string body;
    bool diffuse, specular, reflectionTexture, refractionTexture, planeMapping;
    std::vector<PassState> passes;
  };
  const std::vector<Case> cases = {
      {"no maps: one lit pass", true, "", false, false, false, false, false, {Plain()}},
      {"reflection 0 draws no reflection pass", true, "reflection = 0;", false, false, true, false, false,
       {Plain()}},
      {"refraction 1.0 draws no refraction pass", true, "transparency = 0.5; refraction = 1.0;", false, false,
       false, true, false, {Plain()}},
      {"reflection alone", true, "reflection = 0.5;", false, false, true, false, false, {Plain(kTexReflection)}},
      {"plane reflection", true, "reflection = 0.5;", false, false, true, false, true,
       {Plain(kTexPlaneReflection)}},
      {"refraction alone at the transparency", true, "transparency = 0.5; refraction = 0.5;", false, false, false,
       true, false, {Blended(kTexRefraction, 0.4f)}},
      {"reflection over a diffuse map on two units", true, "reflection = 0.5;", true, false, true, false, false,
       {TwoUnits(kTexGiven, kTexReflection)}},
      {"reflection over a diffuse map on one unit", false, "reflection = 0.5;", true, false, true, false, false,
       {Plain(), Plain(kTexReflection)}},
      {"both on one unit", false, "reflection = 0.5; transparency = 0.25; refraction = 0.5;", false, false, true,
       true, false, {Plain(kTexReflection), Blended(kTexRefraction, 0.2f)}},
      {"both on two units", true, "reflection = 0.5; transparency = 0.25; refraction = 0.5;", false, false, true,
       true, false,
       {PassState{kTexReflection, kTexRefraction, 2, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0.6f}}},
      {"diffuse and specular on two units", true, "", true, true, false, false, false,
       {TwoUnits(kTexGiven, kTexSpecular)}},
      {"diffuse, then the specular map added", false, "", true, true, false, false, false,
       {Plain(), Plain(kTexSpecular)}},
      {"specular map alone", true, "", false, true, false, false, false, {Plain(kTexSpecular)}},
      {"additive material", true, "style = Additive;", false, false, false, false, false,
       {PassState{kTexGiven, 0, 1, true, GL_SRC_COLOR, GL_ONE, 0.8f}}},
  };
  for (const Case& c : cases) {
    UseMultitexture(c.multitexture);
    Material* m = NewMaterial(c.body);
    if (c.diffuse) m->diffuse_map = NewTexture({200, 0, 0, 255});
    if (c.specular) m->specular_map = NewTexture({255, 255, 255, 255});
    if (c.reflectionTexture) Fill(m->reflectionTexture);
    if (c.refractionTexture) Fill(m->refractionTexture);
    SurfaceRenderStruct r;
    r.plane_mapping = c.planeMapping;
    std::vector<PassState> passes = Draw(m, &r);
    // The additive specular pass of one unit blends what it adds.
    if (c.specular && !c.multitexture && passes.size() == 2) {
      EXPECT_EQ((std::pair{passes[1].source, passes[1].destination}), (std::pair<GLint, GLint>{GL_SRC_COLOR, GL_ONE}))
          << c.name;
    }
    for (PassState& p : passes)
      if (c.specular && !c.multitexture && p.mode0 == kTexSpecular) p = Plain(kTexSpecular);
    EXPECT_EQ(passes, c.passes) << c.name;
    // The record's texture set-up is given back.
    EXPECT_EQ(r.texture_units, 1u) << c.name;
    EXPECT_EQ(r.tex_mode[0], kTexGiven) << c.name;
    EXPECT_FLOAT_EQ(r.alpha, 1.0f) << c.name;
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << c.name;
  }
}

TEST_F(TextureSurface, WithoutMaterialOrAsWireTheGridIsDrawnPlainly) {
  EXPECT_EQ(Draw(nullptr), std::vector<PassState>{Plain()});
  Material* m = NewMaterial("reflection = 0.5;");
  Fill(m->reflectionTexture);
  SurfaceRenderStruct r = Record(grid_.get(), nullptr);
  r.material = m;
  r.draw_mode = kSurfaceWire;
  r.modifier_stack = &stack_;
  probe_->record = &r;
  probe_->passes.clear();
  DrawTextureSurface(&r);
  ASSERT_EQ(probe_->passes.size(), 1u);
  EXPECT_EQ(probe_->passes[0].units, 0u);
}

// The diffuse map's repeat counts tile the pass; a count of 0 or below
// takes one tile.
TEST_F(TextureSurface, TheDiffuseMapsRepeatCountsTileThePass) {
  Material* m = NewMaterial();
  auto* diffuse = NewTexture({200, 0, 0, 255});
  m->diffuse_map = diffuse;
  for (auto [u, v] : {std::pair{-5, 0}, std::pair{3, 2}}) {
    diffuse->u_number = u;
    diffuse->v_number = v;
    SurfaceRenderStruct r;
    Draw(m, &r);
    EXPECT_EQ(r.u_tiles, std::max(u, 1));
    EXPECT_EQ(r.v_tiles, std::max(v, 1));
  }
}

// ---- Flashing ------------------------------------------------------------------

TEST_F(TextureSurface, AFlashingMaterialScalesItsAlphaByIntensityOverMaximum) {
  auto* flash = new AnimateFlashing(KernelType(kKernelObject)->ClassID(), "flash", root_);
  Material* m = NewMaterial();
  m->flash_animate = flash;
  struct Case {
    float intensity, maximum;
    std::vector<PassState> passes;
  } cases[] = {
      {1.0f, 2.0f, {Blended(kTexGiven, 0.4f)}},
      {3.0f, 2.0f, {Plain()}},
      {0.0f, 2.0f, {}},
      {-1.0f, 2.0f, {}},
      // A maximum that is no positive number does not flash.
      {1.0f, 0.0f, {Plain()}},
      {1.0f, std::numeric_limits<float>::quiet_NaN(), {Plain()}},
  };
  for (const Case& c : cases) {
    flash->intensity = c.intensity;
    flash->maxIntensity = c.maximum;
    SurfaceRenderStruct r;
    r.alpha = 1.0f;
    EXPECT_EQ(Draw(m, &r), c.passes) << c.intensity << " / " << c.maximum;
    EXPECT_FLOAT_EQ(r.alpha, 1.0f);
  }
  // Above its maximum a flash leaves a translucent pass as it is.
  Material* refracting = NewMaterial("transparency = 0.5; refraction = 0.5;");
  Fill(refracting->refractionTexture);
  refracting->flash_animate = flash;
  flash->intensity = 3;
  flash->maxIntensity = 2;
  EXPECT_EQ(Draw(refracting), std::vector<PassState>{Blended(kTexRefraction, 0.4f)});
}

// ---- Render modes ------------------------------------------------------------

TEST_F(TextureSurface, ShadowAndMaskPassesDrawWithoutTexturesAndTheBlendPassHalves) {
  Material* m = NewMaterial("reflection = 0.5;");
  Fill(m->reflectionTexture);
  for (int16_t mode : {1, 2, 7}) {
    world_->renderMode = mode;
    EXPECT_EQ(Draw(m), std::vector<PassState>{Plain()}) << mode;
  }
  world_->renderMode = 8;
  EXPECT_EQ(Draw(m), (std::vector<PassState>{PassState{kTexReflection, 0, 1, true, GL_DST_COLOR,
                                                        GL_ONE_MINUS_DST_COLOR, 0.4f}}));
  // A material without maps adds nothing to the blend pass.
  EXPECT_TRUE(Draw(NewMaterial()).empty());
  world_->renderMode = 0;
}

// ---- Bump mapping --------------------------------------------------------------

TEST_F(TextureSurface, BumpPassesShiftCopiesTowardTheLightAndLeaveTheGivenCoordinates) {
  Material* m = NewMaterial("bump_offset = 0.25;");
  m->bump_map = NewTexture({128, 128, 128, 255});
  const std::vector<XY> given(coords_->Points(), coords_->Points() + 4);
  struct Case {
    bool multitexture;
    std::vector<PassState> passes;
  } cases[] = {
      {false, {Plain(), Plain(kTexBumpShift), Plain()}},
      {true, {TwoUnits(kTexBumpShift, kTexGiven), Plain()}},
  };
  for (const Case& c : cases) {
    UseMultitexture(c.multitexture);
    SurfaceRenderStruct r;
    std::vector<PassState> passes = Draw(m, &r);
    // The bump passes set their own blending; only the modes count here.
    ASSERT_EQ(passes.size(), c.passes.size()) << c.multitexture;
    for (size_t i = 0; i < passes.size(); ++i) {
      EXPECT_EQ(passes[i].mode0, c.passes[i].mode0) << c.multitexture << " " << i;
      EXPECT_EQ(passes[i].units, c.passes[i].units) << c.multitexture << " " << i;
    }
    // No light in the world: the light stands at the origin.
    EXPECT_EQ(r.light_position, (XYZ{0, 0, 0}));
    EXPECT_EQ(r.tex_coords, coords_.get());
    EXPECT_EQ(std::vector<XY>(coords_->Points(), coords_->Points() + 4), given);
  }
}

// The material's vertex modifier runs after the coordinates are made: it
// notes both units' coordinates of the grid's first point in each pass.
class CoordProbe : public Modifier {
 public:
  using Modifier::Modifier;
  using Modifier::Modify;
  void Modify(XYZ& p) override {
    if (p.x != 0 || p.y != 0 || !builder) return;
    const XY none{-1, -1};
    seen.push_back({builder->externalTexCoords ? builder->externalTexCoords[0] : none,
                    builder->secondTexCoords ? builder->secondTexCoords[0] : none});
  }
  const RenderListBuilder* builder = nullptr;
  std::vector<std::pair<XY, XY>> seen;
};

// With two units the shift moves the second unit's own copy toward the
// world's first point light (a spot light comes after it).
TEST_F(TextureSurface, TheTwoUnitBumpPassShiftsOnlyTheSecondUnitTowardTheLight) {
  UseMultitexture(true);
  Make("spot", "SpotLight { location = (-4, 0, 0); }", world_);
  Make("lamp", "PointLight { location = (4, 0, 0); }", world_);
  Material* m = NewMaterial("bump_offset = 0.25;");
  m->bump_map = NewTexture({128, 128, 128, 255});
  auto* probe = new CoordProbe(KernelType(kKernelObject)->ClassID(), "coords", root_);
  probe->builder = &device.renderListBuilder;
  m->vex_modifier = probe;
  SurfaceRenderStruct r;
  Draw(m, &r);
  EXPECT_EQ(r.light_position, (XYZ{4, 0, 0}));
  ASSERT_EQ(probe->seen.size(), 2u);
  EXPECT_EQ(probe->seen[0].first, (XY{0, 0}));
  EXPECT_EQ(probe->seen[0].second, (XY{0.25f, 0}));
  EXPECT_EQ(coords_->Points()[0], (XY{0, 0}));
}

// ---- Coordinates of one vertex -------------------------------------------------

TEST_F(TextureSurface, WrappedCoordinatesKeepTheirFractionOrAreClamped) {
  const Material& clamped = *NewMaterial("style = ClampModX;");
  struct Case {
    const Material* material;
    XY in, out;
  } cases[] = {
      {nullptr, {2.25f, 0.5f}, {0.25f, 0.5f}},
      {nullptr, {-0.25f, 1.0f}, {-0.25f, 1.0f}},
      {nullptr, {-1.75f, 3.5f}, {-0.75f, 0.5f}},
      {&clamped, {1.5f, 2.25f}, {1.0f, 0.25f}},
      {&clamped, {-0.5f, 0.75f}, {0.0f, 0.75f}},
      {nullptr, {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}, {0, 0}},
  };
  for (const Case& c : cases) {
    XY coordinate = c.in;
    WrapTexCoord(c.material, coordinate);
    EXPECT_FLOAT_EQ(coordinate.x, c.out.x) << c.in.x;
    EXPECT_FLOAT_EQ(coordinate.y, c.out.y) << c.in.y;
  }
}

class VertexMaterial : public TextureSurface {
 protected:
  // The coordinates that the pass makes for a vertex at `point`, grid cell
  // (row, column) of a 3 x 5 grid.
  std::pair<XY, XY> Compute(SurfaceRenderStruct& r, XYZ point, XY c0, XY c1, int row = 0, int column = 0) {
    SurfaceVertex v;
    v.point = &point;
    v.texCoord0 = &c0;
    v.texCoord1 = r.texture_units > 1 ? &c1 : nullptr;
    v.row = row;
    v.column = column;
    v.rows = 3;
    v.columns = 5;
    ComputeVertexMaterial(r, v);
    return {c0, c1};
  }
  SurfaceRenderStruct Record(Material* m) {
    SurfaceRenderStruct r;
    InitSurfaceRenderStruct(&r);
    r.material = m;
    r.world = world_;
    return r;
  }
  // A plane whose corner quad spans -1 ... 1 seen from distance 1 at scale
  // 0.5: (s, t) maps to itself.
  static void UnitPlane(MirrorPlaneRecord& view) {
    view.corners[0] = XYZ{-1, -1, 0};
    view.corners[1] = XYZ{1, -1, 0};
    view.corners[2] = XYZ{1, 1, 0};
    view.corners[3] = XYZ{-1, 1, 0};
    view.nearDistance = 1;
    view.scaleX = 0.5f;
    view.scaleY = 0.5f;
  }
};

TEST_F(VertexMaterial, ReflectionAndRefractionTakeTheVertexThroughTheMatrixAndMirrorReflections) {
  Matrix4 halve = {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  SurfaceRenderStruct r = Record(NewMaterial());
  r.reflect_matrix = &halve;
  r.tex_mode[0] = kTexReflection;
  EXPECT_EQ(Compute(r, {0.5f, 1.5f, 0}, {}, {}).first, (XY{0.75f, 0.75f}));
  r.tex_mode[0] = kTexRefraction;
  EXPECT_EQ(Compute(r, {0.5f, 4.5f, 0}, {}, {}).first, (XY{0.25f, 0.25f}));
  // On two units the second unit is mirrored when the first reflects.
  r.texture_units = 2;
  r.tex_mode[0] = kTexReflection;
  r.tex_mode[1] = kTexRefraction;
  const auto [first, second] = Compute(r, {0.5f, 1.5f, 0}, {}, {});
  EXPECT_EQ(first, (XY{0.75f, 0.75f}));
  EXPECT_EQ(second, (XY{0.75f, 0.75f}));
}

TEST_F(VertexMaterial, BumpShiftMovesTheCoordinateTowardTheLight) {
  Material* m = NewMaterial("bump_offset = 0.25;");
  SurfaceRenderStruct r = Record(m);
  r.light_position = XYZ{10, 0, 0};
  r.tex_mode[0] = kTexBumpShift;
  EXPECT_EQ(Compute(r, {0, 0, 0}, {0.5f, 0.5f}, {}).first, (XY{0.75f, 0.5f}));
  // Past the edge the shifted coordinate wraps.
  EXPECT_EQ(Compute(r, {0, 0, 0}, {0.875f, 0.5f}, {}).first, (XY{0.125f, 0.5f}));
  // Without material the record's offset shifts.
  SurfaceRenderStruct bare = Record(nullptr);
  bare.light_position = XYZ{0, -3, 0};
  bare.bump_offset = 0.125f;
  bare.tex_mode[0] = kTexBumpShift;
  EXPECT_EQ(Compute(bare, {0, 0, 0}, {0.5f, 0.5f}, {}).first, (XY{0.5f, 0.375f}));
  // On two units the shift moves the second unit's copy.
  r.texture_units = 2;
  r.tex_mode[1] = kTexGiven;
  const auto [first, second] = Compute(r, {0, 0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f});
  EXPECT_EQ(first, (XY{0.5f, 0.5f}));
  EXPECT_EQ(second, (XY{0.75f, 0.5f}));
}

TEST_F(VertexMaterial, PlaneMappingSpreadsTheGridOverTheMirrorsView) {
  Material* m = NewMaterial();
  UnitPlane(m->reflectionPlane);
  SurfaceRenderStruct r = Record(m);
  r.tex_mode[0] = kTexPlaneReflection;
  EXPECT_EQ(Compute(r, {}, {}, {}, 2, 1).first, (XY{0.25f, 1.0f}));
  EXPECT_EQ(Compute(r, {}, {}, {}, 1, 2).first, (XY{0.5f, 0.5f}));
  // The factors shrink the grid toward the clamped part of the mirror.
  m->planeFactors[0] = 0.5f;
  EXPECT_EQ(Compute(r, {}, {}, {}, 2, 1).first, (XY{0.0f, 1.0f}));
  // The refraction plane was never seen: its view has no distance.
  r.tex_mode[0] = kTexPlaneRefraction;
  EXPECT_EQ(Compute(r, {}, {}, {}, 2, 1).first, (XY{0.5f, 0.5f}));
}

TEST_F(VertexMaterial, WorldAlignedPlanesLayTheExtentsAroundTheCentreAndTurnThem) {
  Material* m = NewMaterial();
  m->worldAlignedPlane = true;
  m->planeHalfExtent = XY{2, 2};
  m->planeFactors[0] = 1;  // cosine
  m->planeFactors[1] = 0;  // sine
  world_->centre = XYZ{0, 0, 0};
  SurfaceRenderStruct r = Record(m);
  r.tex_mode[0] = kTexPlaneReflection;
  EXPECT_EQ(Compute(r, {1, 0, -1}, {}, {}).first, (XY{0.75f, 0.75f}));
  // The piece drawn one extent further along x.
  r.repeat_shift = XYZ{-4, 0, 0};
  EXPECT_EQ(Compute(r, {1, 0, -1}, {}, {}).first, (XY{0.0f, 0.75f}));
  // A quarter turn.
  r.repeat_shift = XYZ{0, 0, 0};
  m->planeFactors[0] = 0;
  m->planeFactors[1] = 1;
  EXPECT_EQ(Compute(r, {1, 0, -1}, {}, {}).first, (XY{0.25f, 0.75f}));
  // No extent: the middle of the plane.
  m->planeHalfExtent = XY{0, 0};
  m->planeFactors[0] = 1;
  m->planeFactors[1] = 0;
  EXPECT_EQ(Compute(r, {1, 0, -1}, {}, {}).first, (XY{0.5f, 0.5f}));
}

// ---- Environment cube map ------------------------------------------------------

TEST_F(TextureSurface, TheWorldCubeMapNeedsSixSquarePicturesOfOneSize) {
  NamedObject** faces[] = {&world_->xPosFace, &world_->xNegFace, &world_->yPosFace,
                           &world_->yNegFace, &world_->zPosFace, &world_->zNegFace};
  EXPECT_FALSE(BuildWorldCubeMap(world_, nullptr));
  for (int i = 0; i < 6; ++i) *faces[i] = NewTexture({10, 20, 30, 255}, i == 3 ? 128 : 256);
  EXPECT_FALSE(BuildWorldCubeMap(world_, nullptr));
  EXPECT_EQ(world_->envTexture.name, 0u);
  // A missing face takes the other face of its axis, else the +x face.
  for (int i = 1; i < 6; ++i) *faces[i] = nullptr;
  *faces[0] = NewTexture({10, 20, 30, 255}, 8);
  *faces[3] = NewTexture({40, 50, 60, 255}, 8);
  EXPECT_TRUE(BuildWorldCubeMap(world_, nullptr));
  ASSERT_NE(world_->envTexture.name, 0u);
  glBindTexture(GL_TEXTURE_CUBE_MAP, world_->envTexture.name);
  std::vector<uint8_t> pixel(8 * 8 * 4);
  glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_Y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel[0], 40);
  glGetTexImage(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  EXPECT_EQ(pixel[0], 10);
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

// ---- Pixels --------------------------------------------------------------------

// The diffuse map shows; a reflection texture at reflection 0 adds nothing,
// and a flash at half its maximum lets the white below show through.
TEST_F(TextureSurface, TheDiffuseMapShowsAndAHalfFlashBlendsItOverTheBackground) {
  glDisable(GL_LIGHTING);
  grid_ = Grid(2, 2, float(kSide));
  stack_.PopModifier(nullptr, nullptr);
  Material* m = NewMaterial("reflection = 0;");
  m->diffuse_map = NewTexture({200, 0, 0, 255});
  Fill(m->reflectionTexture);
  glBindTexture(GL_TEXTURE_2D, m->reflectionTexture.name);
  const std::vector<uint8_t> green = Solid(4, 4, {0, 255, 0, 255});
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, green.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  glColor4f(1, 1, 1, 1);
  Draw(m);
  EXPECT_EQ(At(16, 16), os::Color32::FromRGB(200, 0, 0));

  Wipe();
  auto* flash = new AnimateFlashing(KernelType(kKernelObject)->ClassID(), "flash", root_);
  flash->intensity = 1;
  flash->maxIntensity = 2;
  m->flash_animate = flash;
  const GLfloat opaque[4] = {1, 1, 1, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, opaque);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  const GLfloat light[4] = {1, 1, 1, 1};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
  glLightfv(GL_LIGHT0, GL_AMBIENT, opaque);
  Draw(m);
  const os::Color32 half = At(16, 16);
  EXPECT_NEAR(half.r, 227, 3);
  EXPECT_NEAR(half.g, 127, 3);
  EXPECT_NEAR(half.b, 127, 3);
  glDisable(GL_LIGHT0);
  glDisable(GL_LIGHTING);
}

}  // namespace
