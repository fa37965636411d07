/*
 * Turns the lights' script values into the state of fixed-function OpenGL lights. SetLight sends
 * the colours through SetCommon and then the position, with attenuation and cone where the light
 * has them, to the light numbered lightIndex. A changed light value reaches Refresh through
 * WhenAttributeChanged, which repeats the whole setup once the object is initialised. OpenGL
 * transforms positions by the modelview matrix current at the call, so the caller must have the
 * light's placement loaded. GetLightPosition instead applies that placement itself and then the
 * inverse modelview.
 */
#include "engine/3d/scene/light_3d.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/scene_members.h"
#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/draw/v3d_primitives.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/value_blocks.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// The values of an owned "Floats" block; empty without one.
std::span<const float> FloatsOf(void* block) {
  // The span only points at the block's values, so it must not outlive the block.
  ObjType* stream = KernelType(kKernelFloats);
  if (!block || !stream) return {};
  const StreamView view = ViewStream(stream, block);
  return {reinterpret_cast<const float*>(view.data), view.count};
}

float NumberAttribute(NamedObject* object, const char* name, float fallback) {
  // The fallback serves both a missing attribute and a value that is no number.
  TaggedValue value;
  if (!object->GetAttributeValue(name, value)) return fallback;
  return float(drawable_natives::NumberOf(value).value_or(fallback));
}

// OpenGL numbers its lights consecutively, so index 2 gives GL_LIGHT2.
GLenum LightName(int index) { return GLenum(GL_LIGHT0 + index); }

void SetLightVector(int index, GLenum what, float x, float y, float z, float w) {
  const float v[4] = {x, y, z, w};
  glLightfv(LightName(index), what, v);
}

// The turn `matrix` gives a direction, normalised.
XYZ TurnedDirection(XYZ d, const Matrix4& matrix) {
  TransformVector(matrix, d);
  Normalization(d);
  return d;
}

// The inverse of the current modelview matrix, or false when it has none.
bool InverseModelView(Matrix4& inverse) {
  // The matrix is inverted in place; after a false answer its content must not be used as an
  // inverse.
  V3dGetModelViewMatrix(inverse);
  return GetInverseMatrix(inverse) != 0;
}

bool IsFiniteNumber(TaggedValue& value) {
  const std::optional<double> number = drawable_natives::NumberOf(value);
  // A value that is not a number at all, such as a block or an object, passes; NaN and infinity
  // are turned down.
  return !number || std::isfinite(*number);
}

}  // namespace

Light3D* AsLight(NamedObject* object) { return dynamic_cast<Light3D*>(object); }

void SetLightAttenuation(int index, float linear, float quadratic) {
  glLightf(LightName(index), GL_CONSTANT_ATTENUATION, 1.0f);
  glLightf(LightName(index), GL_LINEAR_ATTENUATION, linear);
  glLightf(LightName(index), GL_QUADRATIC_ATTENUATION, quadratic);
}

// ---- Light3D

Light3D::Light3D(unsigned long classId, const char* name, NamedObject* parent)
    : Object3D(classId, name, parent), color(AllocColor(255, 255, 255)) {}

std::array<float, 4> Light3D::AmbientColour() {
  std::array<float, 4> c{0, 0, 0, 1};
  const std::span<const float> values = FloatsOf(ambient);
  // At most four values are taken and missing ones keep their default: two values of 0.3 give
  // (0.3, 0.3, 0, 1).
  std::copy_n(values.begin(), std::min<size_t>(values.size(), 4), c.begin());
  return c;
}

float Light3D::FlashFactor() {
  if (!flash_animate) return 1.0f;
  const float maximum = NumberAttribute(flash_animate, "max_intensity", 0);
  const float now = NumberAttribute(flash_animate, "intensity", 0);
  // A maximum that is missing, 0, negative or NaN gives full intensity and avoids the division. An
  // intensity of 0.5 with a maximum of 2 gives 0.25.
  if (!(maximum > 0)) return 1.0f;
  return std::clamp(now / maximum, 0.0f, 1.0f);
}

std::array<float, 4> Light3D::LightColour() {
  const float i = intensity * FlashFactor();
  // A colour value of 0 stands for white light here, not black. Otherwise the channels go from
  // 0..255 to 0..1 and are scaled: 255, 128, 0 at intensity 0.5 give about 0.5, 0.25, 0.
  if (color == 0) return {i, i, i, 1};
  uint32_t r = 0, g = 0, b = 0;
  DecomposeColor(color, r, g, b);
  return {r * i / 255, g * i / 255, b * i / 255, 1};
}

void Light3D::SetCommon(int index) {
  if (ambient) glLightfv(LightName(index), GL_AMBIENT, AmbientColour().data());
  // From 2 upward, `on` replaces the light's own colour and intensity with a fixed dim grey
  // without highlights.
  if (on >= 2) {
    SetLightVector(index, GL_DIFFUSE, 0.2f, 0.2f, 0.2f, 1);
    SetLightVector(index, GL_SPECULAR, 0, 0, 0, 0);
  } else {
    const std::array<float, 4> c = LightColour();
    glLightfv(LightName(index), GL_DIFFUSE, c.data());
    glLightfv(LightName(index), GL_SPECULAR, c.data());
  }
  // Two-sided lighting belongs to the whole context, not to one light, so the light set up last
  // decides it.
  glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, two_side ? 1.0f : 0.0f);
}

void Light3D::GetLightPosition(XYZ& position, Model3D* /*world*/) { position = XYZ{0, 0, 0}; }

void Light3D::Refresh() {
  // Before initialisation a change is only stored; the first SetLight picks it up.
  if (Realized()) SetLight();
}

bool Light3D::AllowAttrChange(void* member, TaggedValue& newValue) {
  // A light value that is no finite number leaves the light as it was.
  if (!IsFiniteNumber(newValue)) return false;
  return Object3D::AllowAttrChange(member, newValue);
}

void Light3D::WhenAttributeChanged(void* member) {
  if (member == &ambient || member == &color || member == &intensity || member == &two_side || member == &on)
    Refresh();
  Object3D::WhenAttributeChanged(member);
}

void* Light3D::RefObjectDeleted(NamedObject* gone) {
  if (gone && flash_animate == gone) {
    flash_animate = nullptr;
    return &flash_animate;
  }
  return Object3D::RefObjectDeleted(gone);
}

void Light3D::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && flash_animate == old) flash_animate = now;
  Object3D::RefObjectChanged(old, now);
}

void Light3D::BeforeChildClearance() {
  if (flash_animate) flash_animate->SubRefObject(this);
  flash_animate = nullptr;
  Object3D::BeforeChildClearance();
}

void Light3D::Clearance() {
  MemFree(ambient);
  ambient = nullptr;
  Object3D::Clearance();
}

// ---- DirectionalLight

void DirectionalLight::SetLight() {
  SetCommon(lightIndex);
  // A w of 0 makes OpenGL treat this as a direction, and it expects the vector toward the light,
  // hence the signs: the default direction (-1, -1, -1) becomes (1, 1, 1, 0).
  SetLightVector(lightIndex, GL_POSITION, -direction.x, -direction.y, -direction.z, 0);
}

void DirectionalLight::GetLightPosition(XYZ& position, Model3D* world) {
  XYZ d = direction;
  Matrix4 m;
  // The light's own placement comes first, then the inverse modelview, which brings the direction
  // into the coordinates being drawn. A missing matrix skips its step.
  if (GetGeometryMatrix(m)) d = TurnedDirection(d, m);
  if (InverseModelView(m)) TransformVector(m, d);
  Normalization(d);
  const XYZ from = world ? world->centre : XYZ{0, 0, 0};
  // Half the far distance the world draws with: an unset view_far is 0.
  const float reach = world ? world->EffectiveFar() / 2 : 1000.0f;
  // The light is put upstream of its direction. With an effective far distance of 1000, a
  // direction of (0, -1, 0) and the centre at the origin, the position is (0, 500, 0).
  position = XYZ{from.x - d.x * reach, from.y - d.y * reach, from.z - d.z * reach};
}

void DirectionalLight::WhenAttributeChanged(void* member) {
  if (WithinField(member, direction)) Refresh();
  Light3D::WhenAttributeChanged(member);
}

// ---- PointLight

void PointLight::GetParameter(float& constant, float& linear, float& quadratic) {
  float terms[3] = {1, 0, 0};
  const std::span<const float> given = FloatsOf(attenuation);
  if (attenuation) {
    std::copy_n(given.begin(), std::min<size_t>(given.size(), 3), terms);
    // Three zero terms would leave the attenuation's denominator at 0, so the constant term goes
    // back to 1.
    if (terms[0] == 0 && terms[1] == 0 && terms[2] == 0) terms[0] = 1;
  } else {
    // A radius is the distance at which the light has fallen to half: 10 gives 0.01, and 1 / (1 +
    // 0.01 * 100) is 0.5. A radius of 0 cannot be inverted and takes a steep fixed falloff.
    terms[2] = radius != 0 ? 1 / (radius * radius) : 10.0f;
  }
  constant = terms[0];
  linear = terms[1];
  quadratic = terms[2];
}

void PointLight::SetPointLight(int index) {
  float constant = 1, linear = 0, quadratic = 0;
  GetParameter(constant, linear, quadratic);
  // The w of 1 marks a place in space, which makes the attenuation below take effect.
  SetLightVector(index, GL_POSITION, location.x, location.y, location.z, 1);
  SetLightAttenuation(index, linear, quadratic);
}

void PointLight::SetLight() {
  SetCommon(lightIndex);
  SetPointLight(lightIndex);
}

// Stores the place without a refresh; OpenGL learns of it at the next SetLight.
void PointLight::SetPosition(const XYZ& p) { location = p; }

void PointLight::GetLightPosition(XYZ& position, Model3D* /*world*/) {
  position = location;
  Matrix4 m;
  // A position goes through Transform, unlike the direction of a directional light, which goes
  // through TransformVector.
  if (GetGeometryMatrix(m)) Transform(m, position);
  if (InverseModelView(m)) Transform(m, position);
}

void PointLight::WhenAttributeChanged(void* member) {
  if (WithinField(member, location) || member == &radius || member == &attenuation) Refresh();
  Light3D::WhenAttributeChanged(member);
}

void PointLight::Clearance() {
  // Clearing the pointer keeps a repeated clearance from freeing the block twice.
  MemFree(attenuation);
  attenuation = nullptr;
  Light3D::Clearance();
}

// ---- SpotLight

namespace {

double FittedSpotAngle(double angle, double unset) {
  // The unset mark has to be tested before the clamp, which would turn -1 into 0. The upper limit
  // of a quarter turn matches the 90 degrees OpenGL accepts for a cone.
  if (angle == kUnsetSpotAngle) return unset;
  return std::clamp(angle, 0.0, kLargestSpotAngle);
}

}  // namespace

void SpotLight::Initialize() {
  PointLight::Initialize();
  cut_off = FittedSpotAngle(cut_off, kDefaultSpotCutOff);
  beam_angle = FittedSpotAngle(beam_angle, kDefaultSpotBeam);
  Normalization(direction);
}

float SpotLight::SpotExponent() const {
  const float cutoff = float(cut_off * kDegreesPerRadian);
  if (cutoff == 0) return 128.0f;
  // A beam from 0 up to the cut-off maps to exponents from 128, the largest OpenGL takes, down to
  // 0, an even cone. The default angles of 60 and 30 degrees give 0.5 cubed times 128, which is
  // 16. A cut-off of 0 returns above to avoid the division.
  const float e = 1 - float(beam_angle * kDegreesPerRadian) / cutoff;
  return e * e * e * 128;
}

void SpotLight::SetLight() {
  SetCommon(lightIndex);
  float constant = 1, linear = 0, quadratic = 0;
  GetParameter(constant, linear, quadratic);
  SetLightVector(lightIndex, GL_POSITION, location.x, location.y, location.z, 1);
  SetLightAttenuation(lightIndex, linear, quadratic);
  SetLightVector(lightIndex, GL_SPOT_DIRECTION, direction.x, direction.y, direction.z, 0);
  glLightf(LightName(lightIndex), GL_SPOT_EXPONENT, SpotExponent());
  // The fields hold radians, while OpenGL takes the cut-off in degrees.
  glLightf(LightName(lightIndex), GL_SPOT_CUTOFF, float(cut_off * kDegreesPerRadian));
}

void SpotLight::SetRotation(const XYZ& axis, double /*angle*/) { direction = axis; }

void SpotLight::SetOrientation(KPSectionInterface* /*section*/, const XYZ& target) {
  const float a = VectorAngle(direction, target);
  // Equal or opposite directions have no cross product to turn about, so the spot keeps its
  // direction, for a half turn too.
  if (a == 0 || (a > 3.141f && a < 3.142f)) return;
  // The axis is direction × target: from (0, 0, -1) to (1, 0, 0) it is (0, -1, 0), and a quarter
  // turn about it brings the spot onto the target.
  const XYZ about{direction.y * target.z - direction.z * target.y, direction.z * target.x - direction.x * target.z,
                  direction.x * target.y - direction.y * target.x};
  Matrix4 turn;
  rotation_arbitrary(a, about, location, turn);
  TransformVector(turn, direction);
}

void SpotLight::WhenAttributeChanged(void* member) {
  if (WithinField(member, direction) || member == &beam_angle || member == &cut_off) Refresh();
  PointLight::WhenAttributeChanged(member);
}
