// The script class "Scene3D" (on "Perspective") with the enumeration
// "NavgateStyle" and the set "RoleStyle", and the registration of the
// walk-through world's classes.
#include <cstring>

#include "engine/3d/objects/decor/billboard.h"
#include "engine/3d/objects/decor/group_lod.h"
#include "engine/3d/objects/decor/lens_flare.h"
#include "engine/3d/objects/decor/poster.h"
#include "engine/3d/objects/decor/shape_disc.h"
#include "engine/3d/objects/walkthrough/doorway.h"
#include "engine/3d/objects/walkthrough/path_3d.h"
#include "engine/3d/objects/walkthrough/region_3d.h"
#include "engine/3d/objects/walkthrough/room.h"
#include "engine/3d/objects/walkthrough/scene_3d.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/app/library/library_values.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value_blocks.h"

namespace {

namespace natives = drawable_natives;

// Gives every native below the one signature that the method table expects; args and result may
// stay unused, as in Pause.
#define SCENE_NATIVE(name)                                                                                  \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

// Yields null when self is null or no Scene3D. Each native checks for that and then does nothing
// or answers with an empty value, so a call on a wrong object does not fail.
Scene3D* AsScene(NamedObject* self) { return dynamic_cast<Scene3D*>(self); }

SCENE_NATIVE(SceneCurrentRoom) {
  Scene3D* scene = AsScene(self);
  natives::SetTypedObject(result, scene ? scene->CurrentRoom() : nullptr, "Room");
  return 0;
}

SCENE_NATIVE(SceneEnterDoor) {
  Scene3D* scene = AsScene(self);
  natives::SetTypedObject(result, scene ? scene->EnterDoor() : nullptr, "Doorway");
  return 0;
}

// Answers the zone index as a list of three integers, x, y, z. While the walker is in no zone, and
// also for an object that is no scene, each of them is -100000.
SCENE_NATIVE(SceneCurrentZone) {
  Scene3D* scene = AsScene(self);
  const std::array<int, 3> index = scene ? scene->zone_index : std::array<int, 3>{kNoZoneIndex, kNoZoneIndex, kNoZoneIndex};
  ObjType* integers = KernelType(kKernelIntegers);
  void* block = integers ? NewStreamBlock(integers->ElementType(), false, uint32_t(index.size())) : nullptr;
  // Copies the three ints as raw bytes, which relies on the element type of Integers being as wide
  // as int. Without the type or the block the copy is skipped and SetBlock receives null.
  if (block) std::memcpy(ViewStream(integers, block).data, index.data(), sizeof index);
  library_values::SetBlock(result, integers, block);
  return 0;
}

// The order of Parameter must match the parameter list given for LoadRoom in AddSceneMethods: door
// is 0, preload is 1.
SCENE_NATIVE(SceneLoadRoom) {
  enum Parameter : size_t { kDoor, kPreload };
  Scene3D* scene = AsScene(self);
  NamedObject* door = natives::ObjectArg(args, kDoor);
  // The script class is checked before the static_cast, which itself checks nothing. An omitted
  // preload counts as false.
  if (scene && door && door->IsObjectOf("Doorway"))
    scene->LoadRoom(static_cast<Doorway*>(door), natives::BoolArg(args, kPreload, false));
  return 0;
}

// A missing room name is ignored here, so Scene3D::UnloadRoom is never given null.
SCENE_NATIVE(SceneUnloadRoom) {
  enum Parameter : size_t { kRoom };
  Scene3D* scene = AsScene(self);
  const char* room = natives::TextArg(args, kRoom);
  if (scene && room) scene->UnloadRoom(room);
  return 0;
}

// Sets a state bit that Flying tests. Pausing twice is the same as once, and a single Continue
// ends it.
SCENE_NATIVE(ScenePause) {
  if (Scene3D* scene = AsScene(self)) scene->Pause();
  return 0;
}

SCENE_NATIVE(SceneContinue) {
  if (Scene3D* scene = AsScene(self)) scene->Continue();
  return 0;
}

// The values come from the position in the list, so the order must match the C++ enumeration:
// "Flight" is third and gets 2, which is kNavFlight. A new name belongs at the end, or existing
// values shift.
void RegisterNavgateStyle() {
  auto* style = new TypeEnum("NavgateStyle");
  unsigned short value = 0;
  for (const char* name : {"Steering", "Straight", "Flight", "Absolute", "FreeFlight"}) style->AddName(name, value++);
}

// AddName takes a bit number here, not a mask: "StepCallback" is fourth and gets bit 3, the mask 8
// of kRoleStepCallback. The order must therefore follow RoleStyleBit.
void RegisterRoleStyle() {
  auto* style = new TypeSet("RoleStyle");
  unsigned short bit = 0;
  for (const char* name : {"KeepOrientation", "OnGround", "OnWater", "StepCallback", "AutoLoadRoom", "BirdsEye"})
    style->AddName(name, bit++);
}

// The defaults given here repeat the member initialisers of Scene3D, and the two must be changed
// together. A field listed without a default is one whose initialiser is zero or null.
void AddSceneFields(ObjClass* cls) {
  SampleFields<Scene3D> f(cls);
  ObjType* shape = RegisteredTypeOrObject("Shape3D");
  ObjType* node = RegisteredTypeOrObject("Object3D");
  ObjType* number = KernelType(kKernelFloat);
  ObjType* text = KernelType(kKernelString);
  ObjType* whole = KernelType(kKernelInt);
  ObjType* triple = KernelType(kKernelXYZScale);
  f.Add("ground", shape, &Scene3D::ground);
  f.Add("sky", shape, &Scene3D::sky);
  f.Add("wall", shape, &Scene3D::wall);
  f.Add("water", shape, &Scene3D::water);
  f.Add("cosmos", shape, &Scene3D::cosmos);
  f.Add("tunnel", shape, &Scene3D::tunnel);
  f.Add("first_role", node, &Scene3D::first_role);
  f.Add("spread", node, &Scene3D::spread);
  f.Add("foot_offset", number, &Scene3D::foot_offset);
  f.Add("wall_group", text, &Scene3D::wall_group);
  f.Add("horizon_group", text, &Scene3D::horizon_group);
  f.Add("init_scenery", KernelType(kKernelFileName), &Scene3D::init_scenery);
  f.Add("cosmos_group", text, &Scene3D::cosmos_group);
  f.Add("accompany", text, &Scene3D::accompany);
  f.Add("barrier", text, &Scene3D::barrier);
  f.Add("zone_path", KernelType(kKernelFolderName), &Scene3D::zone_path);
  f.Add("x_visible", whole, &Scene3D::x_visible, IntValue(20));
  f.Add("z_visible", whole, &Scene3D::z_visible, IntValue(20));
  f.Add("wall_visible", whole, &Scene3D::wall_visible, IntValue(20));
  f.Add("cosmos_visible", whole, &Scene3D::cosmos_visible, IntValue(20));
  f.Add("tunnel_visible", whole, &Scene3D::tunnel_visible, IntValue(50));
  f.Add("zone_size", triple, &Scene3D::zone_size, XYZDefault(500, 0, 500));
  // The enumeration is looked up by name and a plain Int stands in when it is not registered, so
  // RegisterNavgateStyle has to run first; the same holds for RoleStyle in the next line.
  f.Add("nav_style", RegisteredTypeOr("NavgateStyle", kKernelInt), &Scene3D::nav_style, IntValue(kNavSteering));
  f.Add("role_style", RegisteredTypeOr("RoleStyle", kKernelInt), &Scene3D::role_style);
  f.Add("direction", triple, &Scene3D::direction, XYZDefault(0, 0, 0));
  f.Add("omega", number, &Scene3D::omega, FloatValue(0.1f));
  f.Add("speed", number, &Scene3D::speed);
  f.Add("speed_limit", number, &Scene3D::speed_limit, FloatValue(100));
  f.Add("resistance", number, &Scene3D::resistance);
  f.Add("accelerate", number, &Scene3D::accelerate, FloatValue(0.1f));
  f.Add("alt_speed", number, &Scene3D::alt_speed);
  f.Add("disturb", number, &Scene3D::disturb);
  f.Add("high_limit", number, &Scene3D::high_limit);
  f.Add("low_limit", number, &Scene3D::low_limit);
  f.Add("interval", whole, &Scene3D::interval, IntValue(50));
  f.Add("elevation", KernelType(kKernelAngle), &Scene3D::elevation);
  f.Add("joy_speedup", whole, &Scene3D::joy_speedup, IntValue(2));
  f.Add("joy_break", whole, &Scene3D::joy_break, IntValue(4));
  f.Add("key_speedup", KernelType(kKernelKeySym), &Scene3D::key_speedup, WordValue('='));
  f.Add("key_break", KernelType(kKernelKeySym), &Scene3D::key_break, WordValue('-'));
}

// Each entry holds the script name, the result type or null for none, the native and its
// parameters. Types are given by name and resolved through RegisteredTypeOrObject, so Room and
// Doorway should be registered by now to be found as themselves.
void AddSceneMethods(ObjClass* cls) {
  AddNativeMethods(cls,
                   {
                       {"CurrentRoom", "Room", SceneCurrentRoom, {}},
                       {"EnterDoor", "Doorway", SceneEnterDoor, {}},
                       {"CurrentZone", "Integers", SceneCurrentZone, {}},
                       {"LoadRoom", nullptr, SceneLoadRoom, {{"door", "Doorway"}, {"preload", "Bool"}}},
                       {"UnloadRoom", nullptr, SceneUnloadRoom, {{"room", "String"}}},
                       {"Pause", nullptr, ScenePause, {}},
                       {"Continue", nullptr, SceneContinue, {}},
                   },
                   1, RegisteredTypeOrObject);
}

void RegisterScene3DClass() {
  ObjType* base = RegisteredType("Perspective");
  if (!base) return;
  auto* scene = new MakingClass<Scene3D>("Scene3D", base);
  // The constructor adds the two grab bits to draw_style, so this inherited field is declared
  // again for the class.
  RedeclareAsMade(RegisteredType("Scene3D"), {"draw_style"});
  // Handlers find their input by these names, so they must match what the raising code adds:
  // SetFirstRole raises "OnFootChange" with a Float called "altitude". Events with an empty list,
  // such as "OnIntoWater", are raised there without an input dictionary.
  DeclareEvents(scene, {
      {"OnCameraEnd", {}},
      {"OnRegionChange", {{"old", "Region3D"}, {"new", "Region3D"}}},
      {"OnBarrier", {{"obj", "Object3D"}}},
      {"OnPathEnd", {}},
      {"OnStep", {}},
      {"OnLoadZone", {{"x", "Int"}, {"y", "Int"}, {"z", "Int"}}},
      {"OnEnterZone", {{"x", "Int"}, {"y", "Int"}, {"z", "Int"}}},
      {"OnEnterRoom", {{"oldroom", "String"}, {"newroom", "String"}, {"door", "String"}}},
      {"OnFootChange", {{"altitude", "Float"}}},
      {"OnIntoWater", {}},
      {"OnIntoAir", {}},
      {"OnTouchGround", {}},
  });
  AddSceneFields(scene);
  AddSceneMethods(scene);
}

}  // namespace

// Registers the sets and enumerations ahead of the classes whose fields name them, and Scene3D
// last, since its fields, methods and events refer to RoleStyle, NavgateStyle, Room, Doorway and
// Region3D by name.
void InitializeScene3DClasses() {
  // A registered "Scene3D" marks the whole group as done, so a repeated call changes nothing.
  // Without "Perspective" there is no base to derive from, and none of the group is registered.
  if (!g_scriptContext || RegisteredType("Scene3D") || !RegisteredType("Perspective")) return;
  RegisterBillBoardStyle();
  RegisterDoorwaySets();
  RegisterBillBoardClass();
  RegisterGroupLODClass();
  RegisterPosterClass();
  RegisterShapeDiscClass();
  RegisterFlareStyle();
  RegisterLensFlareClass();
  RegisterLensFlareGroupClass();
  RegisterRegion3DClasses();
  RegisterRoleStyle();
  RegisterNavgateStyle();
  RegisterRoomClass();
  RegisterPath3DClass();
  RegisterDoorwayClass();
  RegisterScene3DClass();
}
