// The script classes "World3D" (on "Drawable"), "Orthogonal" and
// "Perspective" with the set "View3DStyle".
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "engine/3d/scene/model_3d.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/core/memory.h"
#include "engine/geometry/path_measure.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

namespace natives = drawable_natives;

#define WORLD_NATIVE(name)                                                                                     \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

Model3D* AsWorld(NamedObject* self) { return dynamic_cast<Model3D*>(self); }

// The setters of one viewer point: nothing without the point.
template <XYZ Model3D::*field, const char* parameter>
WORLD_NATIVE(SetViewerPoint) {
  Model3D* world = AsWorld(self);
  const std::optional<XYZ> point = natives::TripleArg(args, parameter);
  if (!world || !point) return 0;
  world->*field = *point;
  natives::RedrawOrMark(world, natives::UpdateArg(args));
  return 0;
}

constexpr char kPosition[] = "position";
constexpr char kVector[] = "vector";
constexpr char kOrientation[] = "orientation";

WORLD_NATIVE(Fog) {
  enum Parameter : size_t { kDensity, kRange, kColor, kUpdate };
  Model3D* world = AsWorld(self);
  if (!world) return 0;
  const std::optional<double> density = natives::NumberArg(args, kDensity);
  const std::optional<double> range = natives::NumberArg(args, kRange);
  TaggedValue* colour = natives::ValueArg(args, kColor);
  if (!density && !range && !colour) return 0;
  if (density) world->fogDensity = float(*density);
  if (range && float(*range) != kUnsetValue) world->visibleRange = float(*range);
  if (colour && colour->value.u != 0) world->fogColor = colour->value.u;
  natives::RedrawOrMark(world, natives::UpdateArg(args, kUpdate));
  return 0;
}

WORLD_NATIVE(RotateViewer) {
  enum Parameter : size_t { kAngle, kAxis, kCenter, kUpdate };
  Model3D* world = AsWorld(self);
  const std::optional<double> angle = natives::NumberArg(args, kAngle);
  if (!world || !angle) return 0;
  world->Rotate(*angle, natives::TripleArg(args, kAxis).value_or(kUnsetPoint),
                natives::TripleArg(args, kCenter).value_or(kUnsetPoint));
  natives::RedrawOrMark(world, natives::UpdateArg(args, kUpdate));
  return 0;
}

// The script's y grows downward on the screen, the world's upward.
WORLD_NATIVE(TranslateWorld) {
  enum Parameter : size_t { kPosition, kUpdate };
  Model3D* world = AsWorld(self);
  const std::optional<XYZ> position = natives::TripleArg(args, kPosition);
  if (!world || !position) return 0;
  world->SetPosition(XYZ{position->x, -position->y, position->z});
  natives::RedrawOrMark(world, natives::UpdateArg(args, kUpdate));
  return 0;
}

WORLD_NATIVE(WindowPosition) {
  enum Parameter : size_t { kPosition };
  Model3D* world = AsWorld(self);
  const std::optional<XYZ> position = natives::TripleArg(args, kPosition);
  XY shown{0, 0};
  if (world && position) shown = world->Get2DPos(*position);
  natives::SetFloats(result, kKernelXY, &shown.x, 2);
  return 0;
}

WORLD_NATIVE(WorldPosition) {
  enum Parameter : size_t { kX, kY, kZ };
  Model3D* world = AsWorld(self);
  const std::optional<double> z = natives::NumberArg(args, kZ);
  XYZ point{0, 0, 0};
  if (world && z)
    point = world->Get3DPos(float(natives::NumberArg(args, kX).value_or(0)),
                            float(natives::NumberArg(args, kY).value_or(0)), float(*z));
  natives::SetFloats(result, kKernelXYZScale, &point.x, 3);
  return 0;
}

WORLD_NATIVE(GetMaterial) {
  Model3D* world = AsWorld(self);
  natives::SetTypedObject(result, world ? world->GetMaterial() : nullptr, "Material");
  return 0;
}

WORLD_NATIVE(GetTexture) {
  Model3D* world = AsWorld(self);
  natives::SetTypedObject(result, world ? world->GetTexture() : nullptr, "Texture");
  return 0;
}

WORLD_NATIVE(ResetWorld) {
  if (Model3D* world = AsWorld(self)) world->ClearDeviceHandle();
  return 0;
}

// ---- Picks and ray queries

// A "Vector" argument: position and direction.
std::optional<std::array<float, 6>> VectorArg(NativeArguments* args, size_t position) {
  TaggedValue* value = natives::ValueArg(args, position);
  if (!value || !value->tag || value->Kind() != kValueTuple || !value->value.p) return std::nullopt;
  ObjType* type = value->Type();
  if (!type || type->StaticSize() < 6 * sizeof(float)) return std::nullopt;
  std::array<float, 6> ray{};
  const auto* block = static_cast<const float*>(value->value.p);
  std::copy(block, block + 6, ray.begin());
  return ray;
}

// A new "Vector" of the six values, or none typed "Vector".
void SetVector(TaggedValue& result, const std::optional<std::array<float, 6>>& values) {
  ObjType* type = RegisteredType("Vector");
  auto* block = values && type ? static_cast<float*>(MemAlloc(6 * sizeof(float))) : nullptr;
  if (!block) {
    natives::SetEmpty(result, "Vector");
    return;
  }
  std::copy(values->begin(), values->end(), block);
  result.Clearance();
  Value v = ZeroValue();
  v.p = block;
  result = TaggedValue(type, v);
}

Object3D* NodeArg(NativeArguments* args) { return AsObject3D(natives::ObjectArg(args, "obj")); }

WORLD_NATIVE(PickNode) {
  enum Parameter : size_t { kPosition, kFilter };
  Model3D* world = AsWorld(self);
  const std::optional<XY> position = natives::LengthPairArg(args, kPosition);
  NamedDrawingObject* hit = world && position ? world->Pick(*position, natives::TextArg(args, kFilter), 0) : nullptr;
  natives::SetTypedObject(result, hit, "Object3D");
  return 0;
}

WORLD_NATIVE(PickInGroup) {
  enum Parameter : size_t { kPosition, kGroup };
  Model3D* world = AsWorld(self);
  const std::optional<XY> position = natives::LengthPairArg(args, kPosition);
  const char* group = natives::TextArg(args, kGroup);
  natives::SetTypedObject(result, world && position && group ? world->PickInGroup(*position, group) : nullptr,
                          "Object3D");
  return 0;
}

WORLD_NATIVE(HitPosition) {
  enum Parameter : size_t { kPosition, kObj };
  Model3D* world = AsWorld(self);
  const std::optional<XY> position = natives::LengthPairArg(args, kPosition);
  SetVector(result, world && position ? world->GetHitPosition(*position, NodeArg(args)) : std::nullopt);
  return 0;
}

WORLD_NATIVE(NearestObject) {
  enum Parameter : size_t { kPosition, kGroup };
  Model3D* world = AsWorld(self);
  const std::optional<XYZ> position = natives::TripleArg(args, kPosition);
  const char* group = natives::TextArg(args, kGroup);
  natives::SetTypedObject(result, world && position ? world->GetNearestObject(*position, group) : nullptr,
                          "Object3D");
  return 0;
}

WORLD_NATIVE(RayHit) {
  enum Parameter : size_t { kRay, kGroup };
  Model3D* world = AsWorld(self);
  const std::optional<std::array<float, 6>> ray = VectorArg(args, kRay);
  const char* group = natives::TextArg(args, kGroup);
  natives::SetTypedObject(result, world && ray ? world->GetRayHit(*ray, group) : nullptr, "Object3D");
  return 0;
}

WORLD_NATIVE(RayHitPosition) {
  enum Parameter : size_t { kRay, kObj };
  Model3D* world = AsWorld(self);
  const std::optional<std::array<float, 6>> ray = VectorArg(args, kRay);
  SetVector(result, world && ray ? world->GetRayHitPosition(*ray, NodeArg(args)) : std::nullopt);
  return 0;
}

WORLD_NATIVE(FindPath) {
  enum Parameter : size_t { kStart, kDest, kObj };
  Model3D* world = AsWorld(self);
  const std::optional<XYZ> start = natives::TripleArg(args, kStart);
  const std::optional<XYZ> destination = natives::TripleArg(args, kDest);
  NamedObject* path = world && start && destination ? world->FindPath(*start, *destination, NodeArg(args)) : nullptr;
  natives::SetTypedObject(result, path, "OutlineCurve");
  return 0;
}

// The result class of the scene node's "GetWorld".
void SetGetWorldResult(ObjType* result) {
  ObjType* node = RegisteredType("Object3D");
  ObjName* method = node ? node->SearchMember("GetWorld") : nullptr;
  if (method && method->IsType() && result) static_cast<ObjType*>(method)->SetSuperClass(result);
}

// "World3D": while it is there the nodes' "GetWorld" answers worlds.
class World3DClass : public MakingClass<Model3D> {
 public:
  using MakingClass::MakingClass;
  void Clearance() override {
    SetGetWorldResult(KernelType(kKernelObject));
    MakingClass::Clearance();
  }
};


// Attribute flags: a drawable or texture the world shows; the front mask.
constexpr unsigned long kShownObjectField = 0x400;
constexpr unsigned long kFrontMaskField = 0x10000;

void AddWorldFields(ObjClass* cls) {
  SampleFields<Model3D> f(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* drawable = KernelType(kKernelDrawable);
  f.Add("style", RegisteredTypeOr("View3DStyle", kKernelInt), &Model3D::style, WordValue(kView3DUse3DAcc));
  f.Add("width", KernelType(kKernelGeoDimension), &Model3D::width, FloatValue(2));
  f.Add("height", KernelType(kKernelGeoDimension), &Model3D::height, FloatValue(2));
  MarkField(f.Add("front_mask", drawable, &Model3D::frontMask), kFrontMaskField);
  f.Add("material", RegisteredTypeOrObject("Material"), &Model3D::material);
  f.Add("camera", RegisteredTypeOrObject("Camera"), &Model3D::camera);
  f.Add("eye_position", triple, &Model3D::eye, XYZDefault(0, 10, 100));
  f.Add("orientation", triple, &Model3D::orientation, XYZDefault(0, 0, 1));
  f.Add("center", triple, &Model3D::centre, XYZDefault(0, 0, 0));
  f.Add("up_vector", triple, &Model3D::up, XYZDefault(0, 1, 0));
  f.Add("view_near", number, &Model3D::viewNear);
  f.Add("view_far", number, &Model3D::viewFar);
  f.AddAsMade("view_right", number, &Model3D::viewRight);
  f.AddAsMade("view_left", number, &Model3D::viewLeft);
  f.AddAsMade("view_top", number, &Model3D::viewTop);
  f.AddAsMade("view_bottom", number, &Model3D::viewBottom);
  f.Add("view_clip", RegisteredTypeOrObject("Outline"), &Model3D::viewClip);
  f.Add("bkg_color", KernelType(kKernelRGBA), &Model3D::bkgColor);
  f.Add("mask_color", KernelType(kKernelRGBA), &Model3D::maskColor);
  MarkField(f.Add("background", drawable, &Model3D::background), kShownObjectField);
  ObjType* texture = RegisteredTypeOrObject("Texture");
  MarkField(f.Add("x_pos_face", texture, &Model3D::xPosFace), kShownObjectField);
  MarkField(f.Add("x_neg_face", texture, &Model3D::xNegFace), kShownObjectField);
  MarkField(f.Add("y_pos_face", texture, &Model3D::yPosFace), kShownObjectField);
  MarkField(f.Add("y_neg_face", texture, &Model3D::yNegFace), kShownObjectField);
  MarkField(f.Add("z_pos_face", texture, &Model3D::zPosFace), kShownObjectField);
  MarkField(f.Add("z_neg_face", texture, &Model3D::zNegFace), kShownObjectField);
  f.Add("env_map_sz", KernelType(kKernelInt), &Model3D::envMapSize);
  f.Add("dyn_sides", KernelType(kKernelCubDir), &Model3D::dynamicSides);
  f.Add("fog_color", KernelType(kKernelColor), &Model3D::fogColor, WordValue(AllocColor(229, 229, 229)));
  f.Add("fog_density", number, &Model3D::fogDensity);
  f.Add("visible_range", number, &Model3D::visibleRange);
  f.Add("fog_start", number, &Model3D::fogStart);
  f.Add("shadow_light", RegisteredTypeOrObject("Light"), &Model3D::shadowLight);
  f.Add("shdw_map_sz", KernelType(kKernelInt), &Model3D::shadowMapSize);
  f.Add("shdw_vol_near", number, &Model3D::shadowNear);
  f.Add("shdw_vol_far", number, &Model3D::shadowFar);
  f.Add("blur_amount", KernelType(kKernelWord), &Model3D::blurAmount);
}

void AddWorldMethods(ObjClass* cls) {
  AddNativeMethods(
      cls,
      {
          {"WalkTo", nullptr, SetViewerPoint<&Model3D::eye, kPosition>, {{kPosition, "XYZScale"}, {"update", "Bool"}}},
          {"LookAt", nullptr, SetViewerPoint<&Model3D::centre, kPosition>,
           {{kPosition, "XYZScale"}, {"update", "Bool"}}},
          {"SetUpVector", nullptr, SetViewerPoint<&Model3D::up, kVector>, {{kVector, "XYZScale"}, {"update", "Bool"}}},
          {"SetOrientation", nullptr, SetViewerPoint<&Model3D::orientation, kOrientation>,
           {{kOrientation, "XYZScale"}, {"update", "Bool"}}},
          {"Rotate", nullptr, RotateViewer,
           {{"angle", "Angle"}, {"axis", "XYZScale"}, {"center", "XYZScale"}, {"update", "Bool"}}},
          {"Translate", nullptr, TranslateWorld, {{kPosition, "XYZScale"}, {"update", "Bool"}}},
          {"Fog", nullptr, Fog, {{"density", "Float"}, {"range", "Float"}, {"color", "Color"}, {"update", "Bool"}}},
          {"GetMaterial", "Material", GetMaterial, {}},
          {"GetTexture", "Texture", GetTexture, {}},
          {"Get2DPos", "XY", WindowPosition, {{kPosition, "XYZScale"}}},
          {"Get3DPos", "XYZScale", WorldPosition, {{"x", "GeoScalar"}, {"y", "GeoScalar"}, {"z", "Float"}}},
          {"ResetWorld", nullptr, ResetWorld, {}},
          {"Pick", "Object3D", PickNode, {{kPosition, "XY"}, {"filter", "String"}}},
          {"PickInGroup", "Object3D", PickInGroup, {{kPosition, "XY"}, {"group", "String"}}},
          {"GetHitPosition", "Vector", HitPosition, {{kPosition, "XY"}, {"obj", "Object3D"}}},
          {"GetNearestObject", "Object3D", NearestObject, {{kPosition, "XYZScale"}, {"group", "String"}}},
          {"GetRayHit", "Object3D", RayHit, {{"ray", "Vector"}, {"group", "String"}}},
          {"GetRayHitPosition", "Vector", RayHitPosition, {{"ray", "Vector"}, {"obj", "Object3D"}}},
          {"FindPath", "OutlineCurve", FindPath, {{"start", "XYZScale"}, {"dest", "XYZScale"}, {"obj", "Object3D"}}},
      },
      1, RegisteredTypeOrObject);
}

}  // namespace

void RegisterView3DStyle() {
  auto* style = new TypeSet("View3DStyle");
  const char* names[] = {"Orthogonal", "Lefthand",        "DetectCollision", "LinearFog",
                         "Exp2Fog",    "IgnoreAlphaTest", "Antialiasing",    "Use3DAcc",
                         "VisibleCheck", "IgnoreDepthTest", "KeepRatio",     "DisableTransition"};
  unsigned short bit = 0;
  for (const char* name : names) {
    NameSetValue* member = style->AddName(name, bit++);
    if (bit == 1 && member) member->nameFlags |= kNameSecondBitName;
  }
}

void RegisterWorld3DClasses() {
  auto* world = new World3DClass("World3D", KernelType(kKernelDrawable));
  DeclareEvents(world, {
      {"OnSizeChanged", {}},
  });
  AddWorldFields(world);
  AddWorldMethods(world);
  SetGetWorldResult(world);
  auto* orthogonal = new MakingClass<Orthogonal>("Orthogonal", world);
  orthogonal->DisableMember("view_angle");
  auto* perspective = new MakingClass<Perspective>("Perspective", world);
  for (const char* hidden : {"view_right", "view_left", "view_top", "view_bottom"}) perspective->DisableMember(hidden);
  SampleFields<Perspective> f(perspective);
  Value angle = ZeroValue();
  angle.d = kDefaultViewAngle;
  f.Add("view_angle", KernelType(kKernelAngle360), &Model3D::viewAngle, angle);
}
