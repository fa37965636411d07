// The script class "Poster" (on "BillBoard").
#include "engine/3d/objects/decor/poster.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

// Registers the script class and its five fields on top of BillBoard. It does nothing while the
// base is unregistered or when the class already exists, so a repeated call has no effect. The
// default of 2 for detail_level matches the member's initial value.
void RegisterPosterClass() {
  ObjType* base = RegisteredType("BillBoard");
  if (!base || RegisteredType("Poster")) return;
  SampleFields<Poster> f(new MakingClass<Poster>("Poster", base));
  ObjType* number = KernelType(kKernelFloat);
  ObjType* whole = KernelType(kKernelInt);
  f.Add("pixmap", KernelType(kKernelImageStruct), &Poster::pixmap);
  f.Add("number", whole, &Poster::number);
  f.Add("height", number, &Poster::height);
  f.Add("width", number, &Poster::width);
  f.Add("detail_level", whole, &Poster::detail_level, IntValue(2));
}
