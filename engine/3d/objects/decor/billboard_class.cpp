// The set "BillBoardStyle" and the script class "BillBoard" (on "Group3D").
#include "engine/3d/objects/decor/billboard.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

void RegisterBillBoardStyle() {
  if (RegisteredType("BillBoardStyle")) return;
  auto* style = new TypeSet("BillBoardStyle");
  // The second argument is a bit number, not a mask: bit 0 gives the value 0x1, which must stay
  // equal to kBillBoardKeepUpVector.
  style->AddName("KeepUpVector", 0);
}

// Does nothing until "Group3D" is registered, and nothing on a second call.
void RegisterBillBoardClass() {
  ObjType* base = RegisteredType("Group3D");
  if (!base || RegisteredType("BillBoard")) return;
  auto* cls = new MakingClass<BillBoard>("BillBoard", base);
  for (const char* hidden : {"scale", "angle", "axis"}) cls->DisableMember(hidden);
  SampleFields<BillBoard> f(cls);
  f.Add("billboard_style", RegisteredTypeOr("BillBoardStyle", kKernelInt), &BillBoard::billboard_style);
}
