// The script class "Sash" (on "Frame") with its enumerations.
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/ui/controls/sashes/sash.h"

namespace {

// Values count up from 0 in list order, so the names must follow the C++ enumeration they stand
// for: "BottomRight", eighth in its list, gets 7 like kSashBottomRight.
ObjType* MakeSashEnum(const char* name, std::initializer_list<const char*> names) {
  auto* type = new TypeEnum(name);
  unsigned short value = 0;
  for (const char* member : names) type->AddName(member, value++);
  return type;
}

void AddSashFields(ObjClass* cls, ObjType* style, ObjType* position) {
  // A temporary sash without name or parent supplies the member addresses for FieldAt; it is freed
  // once the fields are declared.
  auto* s = new Sash(cls->ClassID(), nullptr, nullptr);
  cls->AddField("style", style, FieldAt(s, &s->style), ZeroValue(), 1);
  cls->AddField("sash_pos", position, FieldAt(s, &s->sash_pos), ZeroValue(), 1);
  cls->AddField("attached_to", KernelType(kKernelObject), FieldAt(s, &s->attached_to), ZeroValue(), 1);
  cls->AddField("offset", KernelType(kKernelXY), FieldAt(s, &s->offset), ZeroValue(), 1);
  TreeNode::Free(s);
}

}  // namespace

void InitializeSashClasses() {
  ObjType* frame = RegisteredType("Frame");
  // Does nothing without a script context, on a second call, or before "Frame" exists, which the
  // class needs as its base.
  if (!g_scriptContext || RegisteredType("Sash") || !frame) return;
  ObjType* position = MakeSashEnum("SashPosition", {"TopLeft", "TopCenter", "TopRight", "LeftCenter", "RightCenter",
                                                    "BottomLeft", "BottomCenter", "BottomRight", "Center"});
  ObjType* style = MakeSashEnum("SashStyle", {"SizeSash", "MoveSash"});
  auto* sash = new MakingClass<Sash>("Sash", frame);
  // Looks the class up by name, so it has to come after the line that makes it.
  RedeclareAsMade(RegisteredType("Sash"), {"width", "height"});
  AddSashFields(sash, style, position);
  MakeSashEnum("SashLineStyle", {"SolidLine", "DottedLine", "AnimatedLine"});
}
