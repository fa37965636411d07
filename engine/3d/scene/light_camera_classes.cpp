// The script classes "Light", "DirectionalLight", "PointLight", "SpotLight"
// and "Camera" (all on "Object3D").
#include "engine/3d/scene/camera.h"
#include "engine/3d/scene/light_3d.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/platform/outline.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/withdrawn_members.h"

namespace {

namespace values = object_natives::values;

// One signature for the natives of lights and cameras, so they can be listed in the method tables
// below.
#define SCENE_NATIVE(name)                                                                                     \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

SCENE_NATIVE(TurnOn) {
  // The field is written directly, without WhenAttributeChanged, so OpenGL sees the change at the
  // light's next SetLight. A receiver that is no light is ignored.
  if (Light3D* light = AsLight(self)) light->on = 1;
  return 0;
}

SCENE_NATIVE(TurnOff) {
  if (Light3D* light = AsLight(self)) light->on = 0;
  return 0;
}

SCENE_NATIVE(SetPathNative) {
  // The enumerators are argument positions and must follow the parameter order declared for
  // "SetPath" in RegisterCameraClass.
  enum Parameter : size_t { kPath, kSteps };
  Camera* camera = AsCamera(self);
  if (!camera) return 0;
  // Tells a missing step count from a given one: without it SetPath receives a null pointer, and
  // the fallback read into `count` goes unused.
  const bool counted = values::ValueArg(args, kSteps) != nullptr;
  const int32_t count = values::IntArg(args, kSteps, camera->steps);
  // A missing path, or an object that is no Outline, arrives as null.
  camera->SetPath(dynamic_cast<Outline*>(values::ObjectArg(args, kPath)), counted ? &count : nullptr);
  return 0;
}

SCENE_NATIVE(SetCameraNative) {
  enum Parameter : size_t { kSteps };
  // Called without an argument, this moves to step 1.
  if (Camera* camera = AsCamera(self)) camera->MoveToStep(values::IntArg(args, kSteps, 1));
  return 0;
}

// An angle default, which the field stores as a double.
Value AngleDefault(double radians) {
  // The angle fields are doubles, so the value is put in the double member; FloatValue serves the
  // float fields.
  Value v = ZeroValue();
  v.d = radians;
  return v;
}

// The placement members a light or camera does without (a camera declares
// its own "center" again).
void HidePlacement(ObjClass* cls) {
  for (const char* name : {"center", "scale", "angle", "axis"}) WithdrawMember(cls, name);
}

ObjClass* RegisterLightClass(ObjType* node) {
  // The placement is withdrawn on the base light class, before the classes built on it are made.
  auto* cls = new MakingClass<Light3D>("Light", node);
  HidePlacement(cls);
  SampleFields<Light3D> f(cls);
  ObjType* boolean = KernelType(kKernelBool);
  f.Add("ambient", KernelType(kKernelFloats), &Light3D::ambient);
  // No default is passed for the colour, because the Light3D constructor allocates it.
  f.AddAsMade("color", KernelType(kKernelColor), &Light3D::color);
  f.Add("intensity", KernelType(kKernelFloat), &Light3D::intensity, FloatValue(1.0f));
  f.Add("local", boolean, &Light3D::local);
  // Both switches start at 1, as in the member initialisers of Light3D; "local" is given no
  // default and starts at 0 there.
  f.Add("two_side", boolean, &Light3D::two_side, IntValue(1));
  f.Add("on", boolean, &Light3D::on, IntValue(1));
  f.Add("flash_animate", RegisteredTypeOrObject("AnimateFlashing"), &Light3D::flash_animate);
  AddNativeMethods(cls, {{"TurnOn", nullptr, TurnOn, {}}, {"TurnOff", nullptr, TurnOff, {}}}, 1,
                   RegisteredTypeOrObject);
  return cls;
}

// The class is returned because "SpotLight" is built on it and takes location, radius and
// attenuation from there.
ObjClass* RegisterPointLightClass(ObjClass* light) {
  auto* cls = new MakingClass<PointLight>("PointLight", light);
  SampleFields<PointLight> f(cls);
  f.Add("location", KernelType(kKernelXYZScale), &PointLight::location, XYZDefault(0, 0, 0));
  f.Add("radius", KernelType(kKernelFloat), &PointLight::radius, FloatValue(10.0f));
  f.Add("attenuation", KernelType(kKernelFloats), &PointLight::attenuation);
  return cls;
}

void RegisterLightClasses(ObjType* node) {
  // Base classes come first: "Light" is the parent of "DirectionalLight" and "PointLight", and
  // "PointLight" that of "SpotLight".
  ObjClass* light = RegisterLightClass(node);
  auto* directional = new MakingClass<DirectionalLight>("DirectionalLight", light);
  SampleFields<DirectionalLight>(directional)
      .Add("direction", KernelType(kKernelXYZScale), &DirectionalLight::direction, XYZDefault(-1, -1, -1));
  ObjClass* point = RegisterPointLightClass(light);
  auto* spot = new MakingClass<SpotLight>("SpotLight", point);
  SampleFields<SpotLight> f(spot);
  ObjType* angle = KernelType(kKernelAngle);
  f.Add("direction", KernelType(kKernelXYZScale), &SpotLight::direction, XYZDefault(0, 0, -1));
  // Both angles keep the unset mark of -1 until SpotLight::Initialize replaces it with a 30 degree
  // beam and a 60 degree cut-off. An angle set by a script before then is only clamped.
  f.Add("beam_angle", angle, &SpotLight::beam_angle, AngleDefault(kUnsetSpotAngle));
  f.Add("cut_off", angle, &SpotLight::cut_off, AngleDefault(kUnsetSpotAngle));
}

void RegisterCameraClass(ObjType* node) {
  auto* cls = new MakingClass<Camera>("Camera", node);
  // This has to run before the fields are added, or it would withdraw the camera's own "center" as
  // well.
  HidePlacement(cls);
  SampleFields<Camera> f(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* number = KernelType(kKernelFloat);
  f.Add("eye_position", triple, &Camera::eye_position, XYZDefault(0, 10, 100));
  // The script name "center" leads to look_center, a field separate from the placement centre
  // withdrawn above.
  f.Add("center", triple, &Camera::look_center, XYZDefault(0, 0, 0));
  f.Add("up_vector", triple, &Camera::up_vector, XYZDefault(0, 1, 0));
  // The four sides default to a window of 10 by 10 about the view axis, so left and bottom are
  // negative.
  f.Add("view_right", number, &Camera::view_right, FloatValue(5.0f));
  f.Add("view_top", number, &Camera::view_top, FloatValue(5.0f));
  f.Add("view_left", number, &Camera::view_left, FloatValue(-5.0f));
  f.Add("view_bottom", number, &Camera::view_bottom, FloatValue(-5.0f));
  f.Add("view_near", number, &Camera::view_near, FloatValue(10.0f));
  f.Add("view_far", number, &Camera::view_far, FloatValue(1000.0f));
  f.Add("orthogonal", KernelType(kKernelBool), &Camera::orthogonal);
  // The field's type is looked up by name, which is why the light classes are registered before
  // the camera.
  f.Add("light", RegisteredTypeOrObject("Light"), &Camera::light);
  f.AddAsMade("steps", KernelType(kKernelInt), &Camera::steps);
  AddNativeMethods(cls,
                   {
                       {"SetPath", nullptr, SetPathNative, {{"path", "Outline"}, {"steps", "Int"}}},
                       {"SetCamera", nullptr, SetCameraNative, {{"steps", "Int"}}},
                   },
                   1, RegisteredTypeOrObject);
}

}  // namespace

void InitializeLightCameraClasses() {
  ObjType* node = RegisteredType("Object3D");
  // Without "Object3D" there is no base, and neither lights nor camera are registered.
  if (!node) return;
  RegisterLightClasses(node);
  RegisterCameraClass(node);
}
