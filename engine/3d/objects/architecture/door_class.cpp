// The class "Door".
#include "engine/3d/objects/architecture/door.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

void RegisterDoorClass() {
  ObjType* faces = RegisteredType("FaceSet");
  // The base class must be registered first; a second call changes nothing.
  if (!faces || RegisteredType("Door")) return;
  auto* door = new MakingClass<Door>("Door", faces);
  // Door computes points and index itself from its sizes.
  for (const char* name : {"motion", "points", "index"}) door->DisableMember(name);
  ObjType* number = KernelType(kKernelFloat);
  SampleFields<Door> f(door);
  // These defaults repeat the member initializers in door.h, so change both together; thickness
  // passes none here.
  f.Add("width", number, &Door::width, FloatValue(8.0f));
  f.Add("height", number, &Door::height, FloatValue(10.0f));
  f.Add("image_marge", number, &Door::image_marge, FloatValue(0.25f));
  f.Add("door_marge", number, &Door::door_marge, FloatValue(1.0f));
  f.Add("thickness", number, &Door::thickness);
}
