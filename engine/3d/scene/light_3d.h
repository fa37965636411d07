// Lights of a 3D world: Light3D (script class "Light") holds the colour,
// intensity, two-sided lighting, on/off state, a "local" mark and an
// optional flashing animation; DirectionalLight, PointLight and SpotLight
// add where the light comes from. The world numbers its lights and has each
// set up the fixed-function OpenGL light of its number once a frame; a
// light also sets itself up again when one of its light values changes.
//
// Main thread only; SetLight programs the current rendering context under
// its current modelview matrix.
#pragma once

#include <array>
#include <cstdint>

#include "engine/3d/scene/object_3d.h"

// Class tags of the lights (ObjTag3D).
constexpr uint32_t kTag3DDirectionalLight = 0x200;
constexpr uint32_t kTag3DPointLight = 0x400;
constexpr uint32_t kTag3DSpotLight = 0x800;

// Unset spot angles; the angles a spot light takes for them.
constexpr double kUnsetSpotAngle = -1.0;
constexpr double kDefaultSpotCutOff = 1.047198;
constexpr double kDefaultSpotBeam = 0.523599;
constexpr double kLargestSpotAngle = 1.5707963;

class Light3D : public Object3D {
 public:
  Light3D(unsigned long classId, const char* name, NamedObject* parent);

  uint32_t ObjTag3D() override { return kTag3DLight; }
  void WhenAttributeChanged(void* member) override;
  bool AllowAttrChange(void* member, TaggedValue& newValue) override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void BeforeChildClearance() override;
  void Clearance() override;

  // Sets up GL_LIGHT0 + lightIndex; the caller has the light's placement
  // current.
  virtual void SetLight() {}
  // Where the light is, in the coordinates of what is being drawn.
  virtual void GetLightPosition(XYZ& position, Model3D* world);

  // The colour part of the setup for GL_LIGHT0 + index.
  void SetCommon(int index);
  // The ambient colour: (0, 0, 0, 1) with the first values of "ambient".
  std::array<float, 4> AmbientColour();
  // Diffuse and specular colour (one and the same).
  std::array<float, 4> LightColour();
  bool Shines() const { return on != 0 && !local; }

  void* ambient = nullptr;  // owned "Floats" block
  uint32_t color;
  float intensity = 1.0f;
  uint16_t local = 0;
  uint16_t two_side = 1;
  uint16_t on = 1;
  NamedObject* flash_animate = nullptr;  // referenced
  int32_t lightIndex = 0;

 protected:
  bool Realized() const { return flags & kObjInitialized; }
  // Sets the light up again after a change of one of its light values.
  void Refresh();
  // The flashing animation's share of the intensity, 0 to 1.
  float FlashFactor();
};

class DirectionalLight : public Light3D {
 public:
  using Light3D::Light3D;

  uint32_t ObjTag3D() override { return kTag3DLight | kTag3DDirectionalLight; }
  void WhenAttributeChanged(void* member) override;
  void SetLight() override;
  void GetLightPosition(XYZ& position, Model3D* world) override;

  XYZ direction{-1, -1, -1};
};

class PointLight : public Light3D {
 public:
  using Light3D::Light3D;

  uint32_t ObjTag3D() override { return kTag3DLight | kTag3DPointLight; }
  void WhenAttributeChanged(void* member) override;
  void Clearance() override;
  void SetPosition(const XYZ& p) override;
  void SetLight() override;
  void GetLightPosition(XYZ& position, Model3D* world) override;

  // Position and attenuation of GL_LIGHT0 + index.
  void SetPointLight(int index);
  // The attenuation terms constant, linear, quadratic.
  void GetParameter(float& constant, float& linear, float& quadratic);

  XYZ location{0, 0, 0};
  float radius = 10.0f;
  void* attenuation = nullptr;  // owned "Floats" block
};

class SpotLight : public PointLight {
 public:
  using PointLight::PointLight;

  uint32_t ObjTag3D() override { return kTag3DLight | kTag3DPointLight | kTag3DSpotLight; }
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  void SetRotation(const XYZ& axis, double angle) override;
  using PointLight::SetOrientation;
  void SetOrientation(KPSectionInterface* section, const XYZ& target) override;
  void SetLight() override;

  // The spot's exponent for its angles (128 for a cut-off of 0).
  float SpotExponent() const;

  XYZ direction{0, 0, -1};
  double beam_angle = kUnsetSpotAngle;
  double cut_off = kUnsetSpotAngle;
};

// GL_CONSTANT_ATTENUATION 1 with the given linear and quadratic terms.
void SetLightAttenuation(int index, float linear, float quadratic);
Light3D* AsLight(NamedObject* object);
