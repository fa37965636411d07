// Material (script class "Material"): the surface appearance of 3D geometry.
// Four colours with a transparency, shininess, style switches, texture maps,
// reflection and refraction strengths and the modifiers the renderer reads.
// The drawers call EnableMaterial before a face set and DisableMaterial
// after it; the material sets the OpenGL material and undoes exactly the
// switches it changed, leaving OpenGL's default colours behind.
//
// Main thread only; EnableMaterial, DisableMaterial and ResetMaterial need
// the current rendering context.
#pragma once

#include <array>
#include <cstdint>

#include "engine/3d/scene/object_3d.h"
#include "engine/platform/draw/v3d_textures.h"

// Bits of `style` (the set MaterialStyle).
enum MaterialStyleBit : uint32_t {
  kMaterialUseCubeMap = 1u << 0,
  kMaterialCubeMapReflective = 1u << 1,
  kMaterialTwoSideReflect = 1u << 2,
  kMaterialTwoSideRefract = 1u << 3,
  kMaterialPlaneReflect = 1u << 4,
  kMaterialReflectSelf = 1u << 5,
  kMaterialClampModX = 1u << 6,
  kMaterialClampModY = 1u << 7,
  kMaterialOpaque = 1u << 8,
  kMaterialDecal = 1u << 9,
  kMaterialLuminous = 1u << 10,
  kMaterialNoDepthTest = 1u << 11,
  kMaterialNoDepthWrite = 1u << 12,
  kMaterialAdditive = 1u << 13,
};

// The low byte of `style` as the world's reflection passes read it.
enum MaterialMirrorFlag : uint8_t {
  kMirrorFlagCubeMap = 0x1,
  kMirrorFlagMirrorCube = 0x2,
  kMirrorFlagBackReflection = 0x4,
  kMirrorFlagBackRefraction = 0x8,
  kMirrorFlagOwnNormal = 0x10,
  kMirrorFlagKeepVisible = 0x20,
};

// Where a flat mirror or refracting view lies, for the texture mapping of
// the surface that shows it: the corners (lower left, lower right, upper
// right, upper left) in the view's frame, the view's near distance
// (negative for refraction) and the scales that take the view's extents
// onto half the texture.
struct MirrorPlaneRecord {
  std::array<XYZ, 4> corners{};
  float nearDistance = 0;
  float scaleX = 0;
  float scaleY = 0;
};

// The class word other parts recognise a material by.
constexpr unsigned long kKindMaterial = 100;

class Material : public NamedObject, public SceneMaterial {
 public:
  // Filled by the plant classes: told of a new diffuse map, so that the
  // leaf kinds that use this material take the picture's aspect.
  static void (*diffuseMapChanged)(Material& material);

  Material(unsigned long classId, const char* name, NamedObject* parent);
  // A material of the registered class, attached to `parent` when given.
  Material(const char* name, NamedObject* parent);

  // ---- Object model
  unsigned long ObjTag2() override { return kKindMaterial; }
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;
  void Clearance() override;

  // ---- Drawing
  // Programs the material for drawing `object` (may be null).
  void EnableMaterial(Object3D* object);
  // Whether EnableMaterial gives the diffuse colour the alpha of
  // 1 - transparency: a see-through material that does not refract.
  bool DiffuseCarriesTransparency() const;
  // Undoes what the last EnableMaterial switched and puts back OpenGL's
  // default colours.
  void DisableMaterial();
  // OpenGL's default material.
  static void ResetMaterial();
  static void SetDefaultColours();
  // A new unnamed material under `parent` between this one and `other`;
  // null unless the parent is a "Geometry" or a "World3D".
  Material* MakeInBetween(Material* other, float t, NamedObject* parent);

  // ---- Colour interface (SceneMaterial)
  bool IsTransparentMaterial() override;
  void ClearDeviceHandle() override;
  RGBA MaterialRGBA() override;
  RGBA MaterialRGBAIntensity() override;
  void MaterialSetRGBAIntensity(float* factors) override;
  void MaterialSetFillColor(const RGBA& colour, bool changeAlpha) override;
  NamedObject* MaterialTexture() override { return diffuse_map; }

  // Script fields.
  uint32_t style = 0;
  RGBA diffuse{234, 234, 234, 255};
  RGBA ambient{51, 51, 51, 255};
  RGBA specular{0, 0, 0, 255};
  RGBA emission{0, 0, 0, 255};
  float shininess = 0.5f;
  NamedObject* diffuse_map = nullptr;    // referenced
  NamedObject* specular_map = nullptr;   // referenced
  NamedObject* bump_map = nullptr;       // referenced
  NamedObject* shadow_light = nullptr;   // referenced
  float bump_offset = 0.004f;
  NamedObject* displace_map = nullptr;   // referenced
  float displace_max = 1.0f;
  float displace_min = -1.0f;
  float transparency = 0;
  float refraction = 1.0f;
  float reflection = 0;
  uint32_t dyn_sides = 0;
  int32_t tex_width = 0;
  int32_t tex_height = 0;
  XYZ plane_normal{0, 0, 1};
  NamedObject* tex_modifier = nullptr;   // referenced
  NamedObject* spec_modifier = nullptr;  // referenced
  NamedObject* clr_modifier = nullptr;   // referenced
  NamedObject* ref_modifier = nullptr;   // referenced
  NamedObject* vex_modifier = nullptr;   // referenced
  NamedObject* flash_animate = nullptr;  // referenced
  float softness = 0;

  // The renderer's textures for the material: cube map, reflection and
  // refraction.
  V3DTexture cubeMapTexture;
  V3DTexture reflectionTexture;
  V3DTexture refractionTexture;
  // Plane mapping aligned with the world: half extents along x and z (a
  // ground mirror's view extents). The plane factors are the fractions by
  // which a flat mirror was shrunk to stay within its view, and hold the
  // rotation's cosine and sine while the mapping is world-aligned.
  bool worldAlignedPlane = false;
  XY planeHalfExtent{0, 0};
  float planeFactors[2] = {0, 0};

  // Written by the world's reflection passes.
  uint8_t MirrorFlags() const { return uint8_t(style & 0xff); }
  uint8_t groundMirror = 0;
  MirrorPlaneRecord reflectionPlane;
  MirrorPlaneRecord refractionPlane;

 private:
  // The colours and transparency the colour interface starts from.
  struct BaseColours {
    RGBA ambient;
    RGBA diffuse;
    RGBA specular;
    RGBA emission;
    float transparency;
  };
  // What EnableMaterial switched, for DisableMaterial.
  enum RestoreBit : uint8_t {
    kRestoreAlphaTest = 1,
    kRestoreFog = 2,
    kRestoreDepthTest = 4,
    kRestoreDepthWrite = 8,
  };

  void SaveBaseColours();
  // The reference fields in the order they are examined.
  std::array<NamedObject**, 11> ReferenceFields();
  // The cube-map, reflection and refraction textures go.
  void ReleaseTextures();
  // The world above lets its cube faces go.
  void ReleaseWorldCubeFaces();
  bool IsColourModifierWithAlpha() const;

  BaseColours saved_{};
  uint8_t restoreMask_ = 0;
};

Material* AsMaterial(NamedObject* object);
