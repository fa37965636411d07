// The sets "DoorwayStyle" and "DoorwayStatus" and the script class
// "Doorway" (on "Outline3D").
#include "engine/3d/objects/walkthrough/doorway.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_arguments.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

// Gives the natives one common signature for the method table; the attributes allow a native to
// ignore its arguments or result.
#define DOORWAY_NATIVE(name)                                                                                     \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

DOORWAY_NATIVE(LoadRoomNative) {
  enum Parameter : size_t { kPreload };
  Doorway* door = AsDoorway(self);
  if (!door) return 0;
  const TaggedValue* preload = args ? args->At(kPreload) : nullptr;
  // A missing argument counts as false. Only the low byte is tested, so 1 is true and 0x100 is
  // false.
  door->LoadRoom(preload && (preload->value.u & 0xFF));
  return 0;
}

DOORWAY_NATIVE(UnloadRoomNative) {
  enum Parameter : size_t { kRoom };
  Doorway* door = AsDoorway(self);
  const TaggedValue* room = args ? args->At(kRoom) : nullptr;
  if (door && room) door->UnloadRoom(static_cast<const char*>(room->value.p));
  return 0;
}

DOORWAY_NATIVE(GetStatusNative) {
  Doorway* door = AsDoorway(self);
  Value v = ZeroValue();
  // An object that is no doorway answers an empty set of the same type.
  v.u = door ? door->status : 0;
  result = TaggedValue(RegisteredType("DoorwayStatus"), v);
  return 0;
}

}  // namespace

void RegisterDoorwaySets() {
  // The first set stands for both: if it is registered, neither is made again.
  if (RegisteredType("DoorwayStyle")) return;
  auto* style = new TypeSet("DoorwayStyle");
  style->AddName("AutoLoad", 0);
  auto* status = new TypeSet("DoorwayStatus");
  // A name's place in the list is its bit number, and nullptr holds the place of the unnamed bit
  // 1. "Open" at place 9 thus matches kDoorOpen, 1u << 9; the order must follow DoorwayStatusBit.
  const char* const names[] = {"VisibilityChanged", nullptr,     "WithinDoorRange", "EnterRange", "Entering",
                               "ExitRange",         "Exiting",   "OnExit",          "OnEnter",    "Open"};
  unsigned short bit = 0;
  for (const char* name : names) {
    if (name) status->AddName(name, bit);
    ++bit;
  }
}

void RegisterDoorwayClass() {
  ObjType* base = RegisteredType("Outline3D");
  if (!base || RegisteredType("Doorway")) return;
  auto* door = new MakingClass<Doorway>("Doorway", base);
  // The parameters match the "room" and "status" entries that RaiseDoorwayEvent puts in the
  // dictionary; OnRoomLoaded has none because LoadRoom passes no arguments.
  DeclareEvents(door, {
      {"OnLeaveDoor", {{"room", "String"}, {"status", "DoorwayStatus"}}},
      {"OnEnterDoor", {{"room", "String"}, {"status", "DoorwayStatus"}}},
      {"OnRoomLoaded", {}},
  });
  SampleFields<Doorway> f(door);
  // RegisterDoorwaySets has to run before this, or the field is declared as a plain integer
  // instead of the set.
  f.Add("doorway_style", RegisteredTypeOr("DoorwayStyle", kKernelInt), &Doorway::doorway_style);
  f.Add("entry", KernelType(kKernelString), &Doorway::entry);
  ObjType* number = KernelType(kKernelFloat);
  // These defaults repeat the initialisers in the class declaration, so a change has to be made in
  // both places.
  f.Add("trigger_max", number, &Doorway::trigger_max, FloatValue(10.0f));
  f.Add("trigger_min", number, &Doorway::trigger_min, FloatValue(8.0f));
  f.Add("door_width", number, &Doorway::door_width, FloatValue(20.0f));
  ObjType* animation = RegisteredTypeOrObject("KPAnimation");
  f.Add("open_animation", animation, &Doorway::open_animation);
  f.Add("close_animation", animation, &Doorway::close_animation);
  ObjType* sound = RegisteredTypeOrObject("Sound");
  f.Add("open_sound", sound, &Doorway::open_sound);
  f.Add("close_sound", sound, &Doorway::close_sound);
  // The natives read their arguments by position, through kPreload and kRoom, so the parameter
  // lists here must keep the same order.
  AddNativeMethods(door,
                   {
                       {"LoadRoom", nullptr, LoadRoomNative, {{"preload", "Bool"}}},
                       {"UnloadRoom", nullptr, UnloadRoomNative, {{"room", "String"}}},
                       {"GetStatus", "DoorwayStatus", GetStatusNative, {}},
                   },
                   1, RegisteredTypeOrObject);
}
