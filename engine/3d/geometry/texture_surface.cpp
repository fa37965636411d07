/*
 * Draws surface grids, indexed face sets and flat faces in the passes their material asks for, and
 * computes the texture coordinates those passes need. The three entry points share one template:
 * DrawMaterialPasses settles wire, flashing and plain modes, TexturePasses picks textures and
 * modes, and DrawPassOf chooses the blending for a single draw. A pass describes itself by writing
 * tex_mode, texture_units and alpha into the render record, and ComputeVertexMaterial reads the
 * modes and unit count back for each vertex. The record is therefore shared state, and the
 * TexturePasses destructor puts those fields back.
 */
#include "engine/3d/geometry/texture_surface.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <type_traits>

#include "engine/3d/geometry/face_set_draw.h"
#include "engine/3d/geometry/polygon_face_draw.h"
#include "engine/3d/geometry/surface.h"
#include "engine/3d/geometry/surface_render.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/material.h"
#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/texture.h"
#include "engine/animation/animators/animate_flashing.h"
#include "engine/geometry/collision/collision_response.h"
#include "engine/geometry/matrix.h"
#include "engine/platform/draw/gl_context_record.h"
#include "engine/platform/draw/v3d_bump.h"
#include "engine/platform/draw/v3d_extensions.h"
#include "engine/platform/draw/v3d_pixels.h"
#include "engine/platform/draw/v3d_textures.h"
#include "engine/script/types/type_matrix.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

// The render mode of the second texture-shadow pass, and the modes of the
// shadow and mask passes, which draw without textures.
constexpr int16_t kRenderModeShadowBlend = 8;
bool IsPlainRenderMode(int16_t mode) { return mode == 1 || mode == 2 || mode == 7; }

// EnableTexture's specular passes: the map as the base texture, and added
// over what is drawn.
constexpr int kSpecularBasePass = 7;
constexpr int kSpecularAddPass = 8;

bool InShadowBlendPass(const SurfaceRenderBase& r) {
  return r.world && r.world->renderMode == kRenderModeShadowBlend;
}

Texture* MapTexture(NamedObject* object) { return dynamic_cast<Texture*>(object); }
Modifier* MaterialModifier(NamedObject* object) { return dynamic_cast<Modifier*>(object); }

// The search starts at the parent, so the object itself is never the answer; null when no Model3D
// lies above it.
Model3D* MaterialWorld(NamedObject* from) {
  for (NamedObject* above = from ? from->ParentObject() : nullptr; above; above = above->ParentObject())
    if (auto* world = dynamic_cast<Model3D*>(above)) return world;
  return nullptr;
}

// Truncation keeps the sign: 2.25 becomes 0.25 and -1.25 becomes -0.25. Exactly 1 is left alone,
// so the far edge of a texture does not fall back to 0.
void WrapCoordAxis(float& value, bool clamp) {
  if (!std::isfinite(value)) {
    value = 0;
  } else if (clamp) {
    value = std::clamp(value, 0.0f, 1.0f);
  } else if (value < 0 || value > 1) {
    value -= std::trunc(value);
  }
}

// Modifies the coordinate with the first of the modifiers that is set;
// false when none is.
bool ModifyCoord(XY& c, NamedObject* first, NamedObject* second = nullptr) {
  Modifier* modifier = MaterialModifier(first);
  if (!modifier) modifier = MaterialModifier(second);
  if (!modifier) return false;
  modifier->Modify(c);
  return true;
}

// ---- Per-vertex coordinates ------------------------------------------------

// Mode 1: given coordinates through the texture modifier.
void GivenModifiedCoord(const Material* m, XY& c) {
  if (m) ModifyCoord(c, m->tex_modifier);
  WrapTexCoord(m, c);
}

// Mode 2: the coordinate moved toward the light.
void BumpShiftCoord(const SurfaceRenderStruct& r, const XYZ& vertex, XY& c) {
  XYZ d{r.light_position.x - vertex.x, r.light_position.y - vertex.y, r.light_position.z - vertex.z};
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // A light exactly at the vertex has no direction; the difference stays zero and the coordinate
  // is not shifted.
  if (length > 0) d = XYZ{d.x / length, d.y / length, d.z / length};
  const float k = r.material ? r.material->bump_offset : r.bump_offset;
  // Only the x and y parts of the direction count: a direction of (0.6, 0.8, 0) and a bump offset
  // of 0.01 move the coordinate by 0.006 and 0.008.
  c.x += d.x * k;
  c.y += d.y * k;
  GivenModifiedCoord(r.material, c);
}

// Modes 3 and 4: the vertex through the reflection matrix.
void ReflectedCoord(const SurfaceRenderStruct& r, const XYZ& vertex, XY& c, bool mirrorU) {
  XYZ p = vertex;
  if (r.reflect_matrix) Transform(*r.reflect_matrix, p);
  c = XY{p.x, p.y};
  // The texture modifier is a stand-by here, used only when the material has no reflection
  // modifier.
  if (r.material) ModifyCoord(c, r.material->ref_modifier, r.material->tex_modifier);
  WrapTexCoord(nullptr, c);
  if (mirrorU) c.x = 1 - c.x;
}

// Modes 5 and 6.
void PlaneCoord(const SurfaceRenderStruct& r, const SurfaceVertex& v, XY& c, bool reflect) {
  const Material* m = r.material;
  if (!m) {
    WrapTexCoord(nullptr, c);
  } else if (m->worldAlignedPlane) {
    // The world-aligned plane takes the coordinate from the vertex's place in the world, so
    // neither the grid position nor the modifiers enter into it.
    c = PlaneWorldTexCoord(*m, *v.point, r.geometry_matrix, r.repeat_shift, r.world);
  } else if (v.rows <= 0) {
    // No grid (a face set's vertex): the vertex's own coordinate is the
    // point of the plane's quad.
    c = ProjectPlaneTexCoord(*m, c, reflect);
    ModifyCoord(c, m->ref_modifier, m->tex_modifier);
    WrapTexCoord(nullptr, c);
  } else {
    c = PlaneGridTexCoord(*m, v.row, v.column, v.rows, v.columns, reflect);
  }
}

// Every other mode: the specular or texture modifier, then wrapped.
void ModifiedCoord(const Material* m, uint16_t mode, XY& c) {
  if (!m) return;
  NamedObject* modifier = mode == kTexSpecular && m->spec_modifier ? m->spec_modifier : m->tex_modifier;
  // Wrapping follows only a modifier that ran; otherwise the given coordinate stays as it is, even
  // beyond 1, as tiled coordinates may be.
  if (ModifyCoord(c, modifier)) WrapTexCoord(m, c);
}

// Unit 0's mode picks the source of the coordinate, which is rewritten in place. A vertex without
// coordinates is left alone.
void OneUnitCoord(const SurfaceRenderStruct& r, const SurfaceVertex& v) {
  XY* c = v.texCoord0;
  if (!c) return;
  switch (r.tex_mode[0]) {
    case kTexGivenModified:
      GivenModifiedCoord(r.material, *c);
      break;
    case kTexBumpShift:
      BumpShiftCoord(r, *v.point, *c);
      break;
    case kTexReflection:
    case kTexRefraction:
      ReflectedCoord(r, *v.point, *c, r.tex_mode[0] == kTexReflection);
      break;
    case kTexPlaneReflection:
    case kTexPlaneRefraction:
      PlaneCoord(r, v, *c, r.tex_mode[0] == kTexPlaneReflection);
      break;
    default:
      ModifiedCoord(r.material, r.tex_mode[0], *c);
  }
}

// Unit 0's bump shift moves unit 1's coordinate, the second copy of the
// bump map.
void TwoUnitCoords(const SurfaceRenderStruct& r, const SurfaceVertex& v) {
  const uint16_t first = r.tex_mode[0], second = r.tex_mode[1];
  if (first == kTexBumpShift) {
    // The light shift goes to unit 1's coordinate and unit 0 keeps the one it was given; the
    // difference between the two copies is what makes the relief.
    if (v.texCoord1) BumpShiftCoord(r, *v.point, *v.texCoord1);
  } else if (XY* c = v.texCoord0) {
    if (first == kTexReflection || first == kTexRefraction)
      ReflectedCoord(r, *v.point, *c, first == kTexReflection);
    else if (first == kTexPlaneReflection || first == kTexPlaneRefraction)
      PlaneCoord(r, v, *c, first == kTexPlaneReflection);
    else
      ModifiedCoord(r.material, first, *c);
  }
  XY* c = v.texCoord1;
  if (!c) return;
  if (second == kTexReflection || second == kTexRefraction)
    ReflectedCoord(r, *v.point, *c, first == kTexReflection);
  else if (second == kTexPlaneReflection || second == kTexPlaneRefraction)
    PlaneCoord(r, v, *c, second == kTexPlaneReflection);
  else
    ModifiedCoord(r.material, second, *c);
}

void MaterialModifiers(const SurfaceRenderStruct& r, const SurfaceVertex& v) {
  const Material* m = r.material;
  if (!m) return;
  // The bend moves the vertex in place, so the colour modifier below, where it works from the
  // point, sees the bent position.
  if (Modifier* bend = MaterialModifier(m->vex_modifier)) bend->Modify(*v.point);
  Modifier* colouring = MaterialModifier(m->clr_modifier);
  if (!colouring || !v.colour) return;
  // The coordinate and the point only say where the colour lies.
  if (v.texCoord0 && !(colouring->style & kModifierSpace)) {
    // The modifier gets a copy, so that whatever it does to the position leaves the vertex's own
    // coordinate unchanged.
    XY at = *v.texCoord0;
    colouring->Modify(at, *v.colour);
    return;
  }
  // Without a coordinate, or for a modifier with kModifierSpace, the colour is found from the
  // point, taken through the geometry matrix on a copy.
  XYZ at = *v.point;
  if (r.geometry_matrix) Transform(*r.geometry_matrix, at);
  colouring->Modify(at, *v.colour);
}

// ---- The passes ------------------------------------------------------------

// The light the bump passes shade toward: the material's shadow light, the
// world's, or the world's first directional, point or spot light.
Light3D* BumpLight(const SurfaceRenderBase& r, const Material& m) {
  if (auto* light = dynamic_cast<Light3D*>(m.shadow_light)) return light;
  if (!r.world) return nullptr;
  if (auto* light = dynamic_cast<Light3D*>(r.world->shadowLight)) return light;
  const std::array<unsigned long, 3> kinds{kTag3DDirectionalLight, kTag3DPointLight, kTag3DSpotLight};
  // The kinds form the outer loop, so a directional light anywhere among the world's children wins
  // over a point light that stands before it.
  for (unsigned long kind : kinds) {
    for (TreeNode* node : ChildrenOf(r.world)) {
      auto* light = dynamic_cast<Light3D*>(node);
      if (!light) continue;
      // A spot light is a point light too; a point light is one without
      // the spot bit.
      const uint32_t tag = light->ObjTag3D();
      const bool spot = tag & kTag3DSpotLight;
      // A spot light carries the point bit too, so it is passed over until the spot round;
      // otherwise the point round would already take it.
      if ((tag & kind) && (kind == kTag3DSpotLight || !spot)) return light;
    }
  }
  return nullptr;
}

// What differs between the grid's record, the face set's and the flat
// face's: the draw a pass ends in and the copy of the coordinates the bump
// passes shift (a flat face has none: its coordinates come from its bounds).
void DrawRecord(SurfaceRenderStruct* r) { DrawSurface(r); }
void DrawRecord(IndexedRenderStruct* r) { DrawIndexed(r); }
void DrawRecord(FaceRenderStruct* r) { DrawPolygonStream(r); }
XYMatrixCopy CopyCoords(const XYMatrix* coords) { return CopyXYMatrix(coords); }
// A stream without elements gives an empty block, so the caller then draws without coordinates.
OwnedBlock<XYStream> CopyCoords(const XYStream* coords) {
  return OwnedBlock<XYStream>(ElementCount(coords) > 0 ? NewXYStream(coords) : nullptr);
}

template <class Record>
void DrawPassOf(Record* render, float passAlpha, bool additive);

// Restores the texture set-up of the record and the GL switches that the
// passes change when the draw ends. The face set runs the grid's passes
// over its own record.
template <class Record>
class TexturePasses {
  // The grid's record: tile counts, full-strength single reflection pass,
  // and the second unit modulating.
  static constexpr bool kGrid = std::is_same_v<Record, SurfaceRenderStruct>;
  static constexpr bool kIndexed = std::is_same_v<Record, IndexedRenderStruct>;

 public:
  // Takes down the record's alpha, unit count and modes as they stand now, so it has to be
  // constructed before anything changes them.
  TexturePasses(Record& r, Material& m)
      : r_(r),
        m_(m),
        caps_(GetDeviceCapabilities()),
        alpha_(r.alpha),
        units_(r.texture_units),
        modes_{r.tex_mode[0], r.tex_mode[1]},
        lighting_(glIsEnabled(GL_LIGHTING)) {}
  TexturePasses(const TexturePasses&) = delete;
  TexturePasses& operator=(const TexturePasses&) = delete;
  // Runs on every way out of DrawMaterialPasses once the passes exist, the early return for plain
  // render modes included. The environment map is switched off on unit 1, where it was enabled,
  // and unit 0 is made active again.
  ~TexturePasses() {
    if (lighting_)
      glEnable(GL_LIGHTING);
    else
      glDisable(GL_LIGHTING);
    if (envMap_) {
      if (Multitexture()) V3dActiveTexture(1);
      V3dDisableEnvMap();
      if (Multitexture()) V3dActiveTexture(0);
    }
    r_.alpha = alpha_;
    r_.texture_units = units_;
    r_.tex_mode[0] = modes_[0];
    r_.tex_mode[1] = modes_[1];
  }

  void Draw();

 private:
  bool Multitexture() const { return caps_ & kGLCapMultitexture; }
  bool CubeMaps() const { return caps_ & kGLCapTextureCubeMap; }
  void EnvironmentMap();
  void BumpPasses(Texture& bump, Texture* diffuse);
  void DrawBumpPasses(Texture& bump, Texture* diffuse);
  void PlainPasses(Texture* diffuse, Texture* specular);
  void ReflectionAndRefraction(Texture* diffuse);
  void ReflectionOrRefraction(Texture* diffuse, bool reflection);
  void DiffusePass(Texture* diffuse);
  // The alpha is remembered because Draw may add the specular map afterwards at the strength of
  // the last pass.
  void Pass(float passAlpha, bool additive = false) {
    lastAlpha_ = passAlpha;
    DrawPassOf(&r_, passAlpha, additive);
  }
  void SetModes(uint16_t unit0, uint16_t unit1) {
    r_.tex_mode[0] = unit0;
    r_.tex_mode[1] = unit1;
  }
  // Texturing is switched off on the active unit, so the unit is selected first; unit 0 is active
  // again afterwards, as the other passes expect.
  static void UnitTexturingOff(int unit) {
    V3dActiveTexture(unit);
    Texture::DisableTexture();
    if (unit != 0) V3dActiveTexture(0);
  }

  Record& r_;
  Material& m_;
  const uint32_t caps_;
  const float alpha_;
  const uint32_t units_;
  const uint16_t modes_[2];
  const bool lighting_;
  // Set while the environment map occupies the second unit; the passes then avoid putting another
  // texture there.
  bool envMap_ = false;
  // The bump passes have already laid the diffuse map on, so no later pass draws it again.
  bool bumped_ = false;
  // The specular map has been drawn, alone or on the second unit, and Draw need not add it.
  bool specularDone_ = false;
  float lastAlpha_ = 1.0f;
};

template <class Record>
void TexturePasses<Record>::EnvironmentMap() {
  if (!CubeMaps()) return;
  // A bump map rules the cube map out, since the bump passes need the second unit for themselves.
  if (!(m_.style & kMaterialUseCubeMap) || m_.bump_map) {
    V3dDisableEnvMap();
    return;
  }
  if (Multitexture()) V3dActiveTexture(1);
  // The material's own cube map comes first, then the one the world already has; only when neither
  // exists is one built from the world's face pictures.
  if (m_.cubeMapTexture.name) {
    glBindTexture(GL_TEXTURE_CUBE_MAP, m_.cubeMapTexture.name);
  } else {
    // The world found here stays in the record, so later passes and light lookups use it too.
    if (!r_.world) r_.world = MaterialWorld(&m_);
    if (r_.world && r_.world->envTexture.name)
      glBindTexture(GL_TEXTURE_CUBE_MAP, r_.world->envTexture.name);
    else if (r_.world)
      BuildWorldCubeMap(r_.world, &m_);
  }
  V3dEnableEnvMap();
  if (Multitexture()) V3dActiveTexture(0);
  envMap_ = true;
}

template <class Record>
void TexturePasses<Record>::BumpPasses(Texture& bump, Texture* diffuse) {
  // Without a light the bump passes shade toward the origin.
  XYZ light{0, 0, 0};
  if (Light3D* source = BumpLight(r_, m_)) source->GetLightPosition(light, r_.world);
  r_.light_position = light;
  if constexpr (kGrid || kIndexed) {
    // The shifted passes move a copy of the coordinates.
    auto* given = r_.tex_coords;
    // The copy belongs to this block. The record points at it only while the bump passes draw, and
    // gets the given coordinates back before the copy is freed.
    auto shifted = CopyCoords(given);
    r_.tex_coords = shifted.get();
    DrawBumpPasses(bump, diffuse);
    r_.tex_coords = given;
  } else {
    DrawBumpPasses(bump, diffuse);
  }
  bumped_ = true;
}

template <class Record>
void TexturePasses<Record>::DrawBumpPasses(Texture& bump, Texture* diffuse) {
  // Without a diffuse map the bump map serves as its own colour picture.
  Texture& colour = diffuse ? *diffuse : bump;
  if (Multitexture()) {
    if (diffuse) (void)diffuse->GetImagePixels();
    (void)bump.GetImagePixels();
    // With two units the relief takes one draw, both copies of the bump map at once, and the
    // colour picture follows in a second.
    r_.texture_units = 2;
    r_.tex_mode[0] = kTexBumpShift;
    bump.EnableTexture(4, nullptr);
    DrawRecord(&r_);
    r_.texture_units = 1;
    r_.tex_mode[0] = kTexGiven;
    colour.EnableTexture(5, nullptr);
    DrawRecord(&r_);
    V3dEndBumpTexture2();
  } else {
    // With one unit the same effect takes three draws: the bump map in place, the bump map shifted
    // toward the light, then the colour picture. The mode goes back to the given coordinates
    // before the last, or the colour would be shifted too.
    bump.EnableTexture(1, nullptr);
    DrawRecord(&r_);
    bump.EnableTexture(2, nullptr);
    r_.tex_mode[0] = kTexBumpShift;
    DrawRecord(&r_);
    r_.tex_mode[0] = kTexGiven;
    colour.EnableTexture(3, nullptr);
    DrawRecord(&r_);
    V3dEndBumpTexture3();
  }
}

template <class Record>
void TexturePasses<Record>::DiffusePass(Texture* diffuse) {
  if (!diffuse || bumped_) return;
  r_.tex_mode[0] = kTexGiven;
  diffuse->EnableTexture(kTexturePassNormal, nullptr);
  Pass(1.0f);
}

// Neither reflection nor refraction: the diffuse map, with the specular
// map on the second unit when there is one, or one lit pass.
template <class Record>
void TexturePasses<Record>::PlainPasses(Texture* diffuse, Texture* specular) {
  if (!diffuse || bumped_) {
    // No diffuse map is left to draw. A specular map alone becomes the base texture; with no map
    // at all the surface is drawn once, lit and untextured, except in the shadow blend pass, which
    // then draws nothing. After bump passes nothing is drawn here.
    if (specular && !bumped_) {
      specular->EnableTexture(kSpecularBasePass, nullptr);
      r_.tex_mode[0] = kTexSpecular;
      Pass(1.0f);
      Texture::DisableTexture();
      specularDone_ = true;
    } else if (!specular && !bumped_ && !InShadowBlendPass(r_)) {
      Pass(1.0f);
    }
    return;
  }
  // The specular map shares the diffuse pass only if the second unit is free. Otherwise
  // specularDone_ stays false and Draw adds the map in a pass of its own.
  const bool specularUnit = !envMap_ && specular && Multitexture();
  if (specularUnit) {
    V3dActiveTexture(1);
    specular->EnableTexture(kSpecularBasePass, nullptr);
    V3dActiveTexture(0);
    r_.tex_mode[1] = kTexSpecular;
    r_.texture_units = 2;
    specularDone_ = true;
  }
  diffuse->EnableTexture(kTexturePassNormal, nullptr);
  if constexpr (kGrid) {
    // A tile count of zero or less counts as one tile.
    r_.u_tiles = diffuse->u_number > 0 ? diffuse->u_number : 1;
    r_.v_tiles = diffuse->v_number > 0 ? diffuse->v_number : 1;
  }
  Pass(1.0f);
  if (specularUnit) UnitTexturingOff(1);
  Texture::DisableTexture();
}

template <class Record>
void TexturePasses<Record>::ReflectionAndRefraction(Texture* diffuse) {
  const bool plane = r_.plane_mapping;
  // With the second unit taken by the environment map, or no second unit at all, diffuse,
  // reflection and refraction are drawn one after another on a single unit.
  if (envMap_ || !Multitexture()) {
    r_.texture_units = 1;
    DiffusePass(diffuse);
    V3dBindTexture(m_.reflectionTexture, -1, kV3dBindModulate, 0);
    r_.tex_mode[0] = plane ? kTexPlaneReflection : kTexReflection;
    Pass(1.0f);
    V3dBindTexture(m_.refractionTexture, -1, kV3dBindModulate, 0);
    r_.tex_mode[0] = plane ? kTexPlaneReflection : kTexRefraction;
    // A transparency of 0.3 lays this pass over the reflection with an alpha of 0.3.
    Pass(m_.transparency);
  } else {
    DiffusePass(diffuse);
    V3dBindTexture(m_.refractionTexture, 0, kV3dBindModulate, 0);
    V3dBindTexture(m_.reflectionTexture, 1, kV3dBindModulate, 0);
    V3dActiveTexture(0);
    r_.texture_units = 2;
    if (plane)
      SetModes(kTexPlaneReflection, kTexPlaneRefraction);
    else
      SetModes(kTexReflection, kTexRefraction);
    // Both maps go on in one pass over the diffuse picture; a transparency of 0.3 gives it an
    // alpha of 0.7.
    Pass(1 - m_.transparency);
    UnitTexturingOff(1);
  }
  V3dEndBumpTexture3();
}

template <class Record>
void TexturePasses<Record>::ReflectionOrRefraction(Texture* diffuse, bool reflection) {
  const bool plane = r_.plane_mapping;
  const V3DTexture& texture = reflection ? m_.reflectionTexture : m_.refractionTexture;
  // A face set and a flat face lay a lone reflection on at the material's
  // strength; on a second unit the face set blends toward grey of that
  // strength.
  const float strength = reflection ? m_.reflection : m_.transparency;
  // Only a grid's reflection is drawn at full strength. A face set with reflection 0.4 gets a pass
  // alpha of 0.4, and a refraction uses the transparency for all three records.
  const float passAlpha = kGrid && reflection ? 1.0f : strength;
  const uint16_t mode = reflection ? (plane ? kTexPlaneReflection : kTexReflection)
                                   : (plane ? kTexPlaneRefraction : kTexRefraction);
  // The map needs a pass of its own when there is no diffuse map to share with, when the bump
  // passes have already drawn it, or when the second unit is not to be had. DiffusePass does
  // nothing in the first two cases.
  if (envMap_ || !diffuse || bumped_ || !Multitexture()) {
    DiffusePass(diffuse);
    V3dBindTexture(texture, -1, kV3dBindModulate, 0);
    r_.tex_mode[0] = mode;
    Pass(passAlpha);
    Texture::DisableTexture();
    return;
  }
  if constexpr (!kIndexed)
    V3dBindTexture(texture, 1, kV3dBindModulate, 0);
  else
    V3dBindTexture(texture, 1, kV3dBindBlend, strength);
  // Unit 0 is selected before the diffuse map is enabled, which would otherwise land on whichever
  // unit was active.
  V3dActiveTexture(0);
  diffuse->EnableTexture(kTexturePassNormal, nullptr);
  r_.texture_units = 2;
  r_.tex_mode[1] = mode;
  Pass(1.0f);
  if constexpr (kIndexed) {
    // The second unit modulates again for whatever it shows next.
    V3dActiveTexture(1);
    V3dSetTextureEnv(kV3dEnvModulate);
  }
  UnitTexturingOff(1);
  Texture::DisableTexture();
}

template <class Record>
void TexturePasses<Record>::Draw() {
  // The order matters: the environment map settles whether unit 1 is free, and the bump passes
  // settle whether the diffuse map is still to be drawn. The choices below rely on both flags.
  EnvironmentMap();
  Texture* diffuse = MapTexture(m_.diffuse_map);
  Texture* specular = MapTexture(m_.specular_map);
  if (Texture* bump = MapTexture(m_.bump_map)) BumpPasses(*bump, diffuse);
  const bool reflection = m_.reflection > 0 && m_.reflectionTexture.name;
  // A refraction index of exactly 1 bends nothing and counts as no refraction, while a
  // transparency of 0 still qualifies. A texture name of 0 means there is no picture to show.
  const bool refraction = m_.transparency >= 0 && m_.refraction != 1.0f && m_.refractionTexture.name;
  if (reflection && refraction)
    ReflectionAndRefraction(diffuse);
  else if (reflection || refraction)
    ReflectionOrRefraction(diffuse, reflection);
  else
    PlainPasses(diffuse, specular);
  if (specular && !specularDone_) {
    specular->EnableTexture(kSpecularAddPass, nullptr);
    r_.texture_units = 1;
    r_.tex_mode[0] = kTexSpecular;
    // The highlight follows the last pass: after a lone reflection drawn at 0.4 it is added at 0.4
    // too. With no pass before it the strength is 1.
    Pass(lastAlpha_, true);
    Texture::DisableTexture();
  }
}

// The pass's alpha on the material's diffuse colours, front and back,
// until the pass is drawn.
class PassDiffuseAlpha {
 public:
  // The colours are read back from GL, so the material must already be set when this is
  // constructed. A diffuse alpha of 0.8 and a factor of 0.5 draw with 0.4, and the destructor
  // brings 0.8 back.
  explicit PassDiffuseAlpha(float factor) {
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, front_);
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, back_);
    GLfloat front[4], back[4];
    std::copy_n(front_, 4, front);
    std::copy_n(back_, 4, back);
    front[3] *= factor;
    back[3] *= factor;
    glMaterialfv(GL_FRONT, GL_DIFFUSE, front);
    glMaterialfv(GL_BACK, GL_DIFFUSE, back);
  }
  PassDiffuseAlpha(const PassDiffuseAlpha&) = delete;
  PassDiffuseAlpha& operator=(const PassDiffuseAlpha&) = delete;
  ~PassDiffuseAlpha() {
    glMaterialfv(GL_FRONT, GL_DIFFUSE, front_);
    glMaterialfv(GL_BACK, GL_DIFFUSE, back_);
  }

 private:
  GLfloat front_[4];
  GLfloat back_[4];
};

template <class Record>
void DrawBlended(Record* r, int32_t source, int32_t destination) {
  // The two old factors are passed from the enabling call to the disabling one, so the pair has to
  // enclose the draw.
  int32_t oldSource = 0, oldDestination = 0;
  V3dEnableBlend(oldSource, oldDestination, source, destination);
  DrawRecord(r);
  V3dDisableBlend(oldSource, oldDestination);
}

template <class Record>
void DrawPassOf(Record* render, float passAlpha, bool additive) {
  if (!render) return;
  const bool shadowBlend = InShadowBlendPass(*render);
  // Halving turns a full pass of 1 into 0.5, so it takes the blended branch below instead of being
  // drawn opaque.
  if (shadowBlend) passAlpha *= 0.5f;
  if (passAlpha < 1 || render->alpha < 1) {
    // The changed material colours last until the return, which covers the blended draw. The
    // record's own alpha and the pass's alpha are multiplied: 0.5 and 0.4 give 0.2.
    const PassDiffuseAlpha diffuse(render->alpha * passAlpha);
    // An additive pass comes before the shadow blend. It adds the source weighted by itself: 0.5
    // over 0.2 gives 0.25 + 0.2 = 0.45. The shadow blend mixes by what is already drawn: 0.5 over
    // 0.4 gives 0.2 + 0.24 = 0.44.
    if (additive)
      DrawBlended(render, GL_SRC_COLOR, GL_ONE);
    else if (shadowBlend)
      DrawBlended(render, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR);
    else
      DrawBlended(render, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return;
  }
  if (additive || (render->material && (render->material->style & kMaterialAdditive)))
    DrawBlended(render, GL_SRC_COLOR, GL_ONE);
  else
    DrawRecord(render);
}

// The material's passes over either record; without material (or as wire)
// the record is drawn plainly.
template <class Record>
void DrawMaterialPasses(Record* render) {
  if (!render) return;
  Material* material = render->material;
  if (!material || IsWireDrawMode(render->draw_mode)) {
    DrawRecord(render);
    return;
  }
  const float flash = MaterialFlashFactor(*material);
  // At the dark end of a flash the surface is not drawn at all.
  if (flash <= 0) return;
  // Constructed before the flash factor goes into the alpha, so the destructor restores the
  // unflashed value. The other way round, the surface would grow fainter with each draw.
  TexturePasses<Record> passes(*render, *material);
  render->alpha *= flash;
  if (render->world && IsPlainRenderMode(render->world->renderMode)) {
    DrawRecord(render);
    return;
  }
  passes.Draw();
}

}  // namespace

float MaterialFlashFactor(const Material& material) {
  const auto* flash = dynamic_cast<const AnimateFlashing*>(material.flash_animate);
  if (!flash || !(flash->maxIntensity > 0) || !std::isfinite(flash->maxIntensity) ||
      !std::isfinite(flash->intensity))
    return 1.0f;
  // An intensity of 3 with a maximum of 4 gives 0.75, and anything above the maximum counts as 1.
  // No flash animation, a maximum that is not positive, or a value that is not finite gives 1, the
  // steady surface. Zero and negative results pass through, and DrawMaterialPasses then draws
  // nothing.
  return std::min(flash->intensity / flash->maxIntensity, 1.0f);
}

void DrawTextureSurface(SurfaceRenderStruct* render) { DrawMaterialPasses(render); }

void DrawSurfacePass(SurfaceRenderStruct* render, float passAlpha, bool additive) {
  DrawPassOf(render, passAlpha, additive);
}

void DrawIndexedMaterialPasses(IndexedRenderStruct* render) {
  // Without material only the blend pass of the texture shadow asks for
  // more than the plain drawing.
  if (render && !render->material && InShadowBlendPass(*render))
    DrawPassOf(render, 1.0f, false);
  else
    DrawMaterialPasses(render);
}

void DrawIndexedPass(IndexedRenderStruct* render, float passAlpha, bool additive) {
  DrawPassOf(render, passAlpha, additive);
}

void DrawPolygonStreamShaded(FaceRenderStruct* render) { DrawMaterialPasses(render); }

void DrawPolygonStreamBlended(FaceRenderStruct* render, float weight, bool additive) {
  DrawPassOf(render, weight, additive);
}

void ComputeVertexMaterial(const SurfaceRenderStruct& render, SurfaceVertex& vertex) {
  if (!vertex.point) return;
  if (render.texture_units >= 2)
    TwoUnitCoords(render, vertex);
  else
    OneUnitCoord(render, vertex);
  // The modifiers come last because the vertex modifier moves the point in place; reflection and
  // bump coordinates are thus taken from the unbent surface.
  MaterialModifiers(render, vertex);
}

void WrapTexCoord(const Material* material, XY& coordinate) {
  // Each axis has its own clamp flag, so a texture may be clamped across and repeated upwards.
  // Without a material both axes wrap.
  WrapCoordAxis(coordinate.x, material && (material->style & kMaterialClampModX));
  WrapCoordAxis(coordinate.y, material && (material->style & kMaterialClampModY));
}

XY PlaneGridTexCoord(const Material& material, int32_t row, int32_t column, int32_t rows, int32_t columns,
                     bool reflect) {
  // The grid's outer points lie at 0 and 1, so column 1 of 5 gives 0.25. A grid of a single row or
  // column gives 0 instead of dividing by zero.
  float s = columns > 1 ? float(column) / float(columns - 1) : 0;
  float t = rows > 1 ? float(row) / float(rows - 1) : 0;
  // Stretches the range about its middle by 1 + 2 * factor. A factor of 0.1 moves 0.25 to 0.2 and
  // 0 to -0.1, while 0.5 stays where it is.
  s -= material.planeFactors[0] * 2 * (0.5f - s);
  t -= material.planeFactors[1] * 2 * (0.5f - t);
  XY c = ProjectPlaneTexCoord(material, XY{s, t}, reflect);
  ModifyCoord(c, material.ref_modifier, material.tex_modifier);
  // The finite test has to come first, since clamp would let NaN through; such a coordinate goes
  // to the middle of the picture.
  c.x = std::isfinite(c.x) ? std::clamp(c.x, 0.0f, 1.0f) : 0.5f;
  c.y = std::isfinite(c.y) ? std::clamp(c.y, 0.0f, 1.0f) : 0.5f;
  return c;
}

XY PlaneWorldTexCoord(const Material& material, XYZ vertex, const Matrix4* geometryMatrix, XYZ repeatShift,
                      const Model3D* world) {
  if (geometryMatrix) Transform(*geometryMatrix, vertex);
  const XYZ centre = world ? world->centre : XYZ{0, 0, 0};
  // Across an extent that is no positive number the plane has one middle.
  auto across = [](float offset, float half) {
    // An offset of -1 across a half extent of 2 gives (-1 + 2) / 4 = 0.25; places outside the
    // extent are clamped to its edge.
    const float f = (offset + half) / (2 * half);
    return half > 0 && std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.5f;
  };
  const float s = across(vertex.x - centre.x + repeatShift.x, material.planeHalfExtent.x);
  // The plane lies in the world's x and z, so its second half extent, stored as y, is measured
  // along z.
  const float t = across(vertex.z - centre.z + repeatShift.z, material.planeHalfExtent.y);
  // The same two factors that widen the grid in PlaneGridTexCoord are a cosine and a sine here;
  // worldAlignedPlane decides which reading applies.
  const float cosine = material.planeFactors[0], sine = material.planeFactors[1];
  const float e = (1 - t) - 0.5f;
  // Turns the point about the middle of the picture after t has been turned over. With cosine 1
  // and sine 0, s = 0.25 and t = 0.25 give (0.25, 0.75).
  return XY{(s - 0.5f) * cosine - e * sine + 0.5f, e * cosine + (s - 0.5f) * sine + 0.5f};
}

XY ProjectPlaneTexCoord(const Material& material, XY st, bool reflect) {
  const MirrorPlaneRecord& view = reflect ? material.reflectionPlane : material.refractionPlane;
  // The record runs round the plane (lower left, lower right, upper right,
  // upper left): both edges are read from left to right, so that the
  // picture is not twisted about its middle.
  const XYZ a = MakeInBetween(view.corners[0], view.corners[1], st.x);
  const XYZ b = MakeInBetween(view.corners[3], view.corners[2], st.x);
  // The two edge points are joined by t, which gives the place on the quad; s and t outside 0 to 1
  // extend beyond its edges.
  const XYZ q = MakeInBetween(a, b, st.y);
  const float d = view.nearDistance;
  const float depth = d + q.z;
  // A point level with the eye has no image; it maps to the middle.
  if (depth == 0) return XY{0.5f, 0.5f};
  // A perspective division with the middle of the picture at 0.5: with d = 1, scaleX = 1 and q =
  // (0.5, 0, 1) the depth is 2 and x becomes 0.75.
  XY c{d * q.x * view.scaleX / depth + 0.5f, d * q.y * view.scaleY / depth + 0.5f};
  if (!std::isfinite(c.x) || !std::isfinite(c.y)) return XY{0.5f, 0.5f};
  return c;
}

bool BuildWorldCubeMap(Model3D* world, Material* material) {
  if (!world) return false;
  const std::array<NamedObject*, 6> given{world->xPosFace, world->xNegFace, world->yPosFace,
                                          world->yNegFace, world->zPosFace, world->zNegFace};
  std::array<Texture*, 6> faces{};
  std::array<std::span<const uint8_t>, 6> pixels{};
  int size = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    // The faces come in opposite pairs, 0 and 1, 2 and 3, 4 and 5, so i ^ 1 is the face across. A
    // missing face borrows that one, then the first; when those are missing too, the build fails.
    NamedObject* face = given[i] ? given[i] : given[i ^ 1] ? given[i ^ 1] : given[0];
    faces[i] = MapTexture(face);
    if (!faces[i]) return false;
    pixels[i] = faces[i]->GetImagePixels();
    const int width = faces[i]->PixelWidth();
    // The faces must be square, and all of the first one's size.
    if (width <= 0 || width != faces[i]->PixelHeight() || (i > 0 && width != size)) return false;
    // Dividing the byte count avoids a large product: a face of 64 x 64 needs 16384 bytes, and
    // 16384 / 256 = 64 just passes.
    size = width;
    // The faces go up as RGBA pictures of size x size.
    if (faces[i]->PixelFormat() != kV3dTextureRGBA || pixels[i].size() / (size_t(size) * 4) < size_t(size))
      return false;
  }
  const bool reflective = material && (material->style & kMaterialCubeMapReflective);
  const float strength = material ? material->reflection : 1.0f;
  // The upload starts only after all six faces have passed, so a bad picture leaves the world's
  // texture as it was.
  for (size_t i = 0; i < faces.size(); ++i)
    V3dEnvCubeFace(int(i), size, pixels[i], &world->envTexture, reflective, true, strength);
  return true;
}

XYMatrixCopy CopyXYMatrix(const XYMatrix* matrix) {
  if (!matrix || matrix->PointCount() <= 0) return nullptr;
  // The caller owns the copy, and a null result means an empty source or a failed allocation. The
  // copy has the source's rows and columns, so one block move of the points fills it exactly.
  XYMatrixCopy copy(NewXYMatrix(matrix->rows, matrix->columns));
  if (copy) std::memcpy(copy->Points(), matrix->Points(), size_t(matrix->PointCount()) * sizeof(XY));
  return copy;
}
