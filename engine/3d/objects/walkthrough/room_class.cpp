// The script class "Room" (on "Group3D").
#include "engine/3d/objects/walkthrough/room.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

void RegisterRoomClass() {
  ObjType* base = RegisteredType("Group3D");
  if (!base || RegisteredType("Room")) return;
  auto* style = new TypeSet("RoomStyle");
  style->AddName("CustomCeiling", 0);
  style->AddName("CustomFloor", 1);
  style->AddName("CustomWall", 3);
  style->AddName("FromCenter", 2);
  auto* room = new MakingClass<Room>("Room", base);
  SampleFields<Room> f(room);
  f.Add("room_style", style, &Room::room_style);
  // A new room is 108 high, but the height written is measured from 0.
  f.AddAsMade("height", KernelType(kKernelFloat), &Room::height);
  f.Add("footline", RegisteredTypeOrObject("Outline"), &Room::footline);
}
