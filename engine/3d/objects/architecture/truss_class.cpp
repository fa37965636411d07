// The enumerations "TrussPattern" and "TrussStyle" and the classes "Truss"
// and "CurvedTruss"; the registration of the architecture classes.
#include "engine/3d/objects/architecture/door.h"
#include "engine/3d/objects/architecture/stair.h"
#include "engine/3d/objects/architecture/thumb_wall.h"
#include "engine/3d/objects/architecture/truss.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"

namespace {

// All four bytes are 255, so byte order does not matter and the word equals the RGBA{255, 255,
// 255, 255} initialisers of color and sub_color.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

void RegisterTrussPattern() {
  auto* pattern = new TypeEnum("TrussPattern");
  pattern->AddName("Default", kTrussPatternDefault);
  pattern->AddName("Pattern_N", kTrussPatternN);
  pattern->AddName("Pattern_X", kTrussPatternX);
}

void RegisterTrussStyle() {
  auto* style = new TypeEnum("TrussStyle");
  unsigned short value = 0;
  // Values follow list position: "Rect" gets 0, "Triangle" 1, up to "I_Shape" 4. The list must
  // keep the order of the TrussStyle enumerators, because a name put in the middle would shift the
  // later ones.
  for (const char* name : {"Rect", "Triangle", "L_Shape", "U_Shape", "I_Shape"}) style->AddName(name, value++);
}

void RegisterCurvedTrussClass() {
  ObjType* base = RegisteredType("Geometry");
  // Without the base class only CurvedTruss is left out; the caller goes on with the other
  // registrations.
  if (!base) return;
  auto* cls = new MakingClass<CurvedTruss>("CurvedTruss", base);
  cls->DisableMember("motion");
  ObjType* number = KernelType(kKernelFloat);
  ObjType* boolean = KernelType(kKernelBool);
  ObjType* outline = RegisteredTypeOrObject("Outline");
  SampleFields<CurvedTruss> f(cls);
  // The defaults given from here to sub_color repeat the member initialisers in the class, so the
  // two have to change together.
  f.Add("section_length", number, &CurvedTruss::section_length, FloatValue(2.0f));
  f.Add("thick", number, &CurvedTruss::thick, FloatValue(4.0f));
  f.Add("sub_thick", number, &CurvedTruss::sub_thick, FloatValue(0.5f));
  f.Add("section_num", KernelType(kKernelInt), &CurvedTruss::section_num, IntValue(-1));
  f.Add("top_bar", boolean, &CurvedTruss::top_bar, IntValue(1));
  f.Add("bottom_bar", boolean, &CurvedTruss::bottom_bar, IntValue(1));
  f.Add("color", KernelType(kKernelRGBA), &CurvedTruss::color, WordValue(kOpaqueWhite));
  f.Add("sub_color", KernelType(kKernelRGBA), &CurvedTruss::sub_color, WordValue(kOpaqueWhite));
  f.Add("outline1", outline, &CurvedTruss::outline1);
  f.Add("outline2", outline, &CurvedTruss::outline2);
  f.Add("cross_section", outline, &CurvedTruss::cross_section);
}

void RegisterTrussClass() {
  ObjType* base = RegisteredType("Outline3D");
  if (!base) return;
  auto* cls = new MakingClass<Truss>("Truss", base);
  // Finds the class by name, so it has to come after the construction above. Truss declares no
  // thick member of its own, which is why no f.Add follows for it.
  RedeclareAsMade(RegisteredType("Truss"), {"thick"});
  ObjType* number = KernelType(kKernelFloat);
  ObjType* boolean = KernelType(kKernelBool);
  SampleFields<Truss> f(cls);
  f.Add("size", number, &Truss::size, FloatValue(5.0f));
  f.Add("section_length", number, &Truss::section_length, FloatValue(2.0f));
  f.Add("sub_thick", number, &Truss::sub_thick, FloatValue(0.5f));
  f.Add("section_num", KernelType(kKernelInt), &Truss::section_num, IntValue(-1));
  f.Add("top_bar", boolean, &Truss::top_bar, IntValue(1));
  f.Add("bottom_bar", boolean, &Truss::bottom_bar, IntValue(1));
  // The enumerations are looked up by name at this moment, so both must be registered before this
  // class.
  f.Add("truss_shape", RegisteredTypeOr("TrussStyle", kKernelInt), &Truss::truss_shape, IntValue(kTrussRect));
  f.Add("pattern", RegisteredTypeOr("TrussPattern", kKernelInt), &Truss::pattern, IntValue(kTrussPatternDefault));
  f.Add("sub_color", KernelType(kKernelRGBA), &Truss::sub_color, WordValue(kOpaqueWhite));
  f.Add("cross_section", RegisteredTypeOrObject("Outline"), &Truss::cross_section);
}

}  // namespace

void InitializeTrussAndStairClasses() {
  // A second call stops here because "Truss" is found. A call made without a script context or
  // before "Outline3D" exists registers nothing, so it can be repeated later.
  if (!g_scriptContext || RegisteredType("Truss") || !RegisteredType("Outline3D")) return;
  RegisterTrussPattern();
  RegisterCurvedTrussClass();
  RegisterTrussStyle();
  RegisterStairStyle();
  RegisterTrussClass();
  RegisterStairClasses();
  RegisterThumb3DClasses();
  RegisterDoorClass();
}
