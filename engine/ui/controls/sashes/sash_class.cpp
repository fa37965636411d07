// The script class "Sash" (on "Frame") with its enumerations.
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/ui/controls/sashes/sash.h"

namespace {

class SashClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override { return new Sash(ClassID(), name, parent); }
};

ObjType* MakeSashEnum(const char* name, std::initializer_list<const char*> names) {
  auto* type = new TypeEnum(name);
  unsigned short value = 0;
  for (const char* member : names) type->AddName(member, value++);
  return type;
}

template <typename Field>
unsigned SashOffset(Sash* sample, const Field* field) {
  return unsigned(reinterpret_cast<const char*>(field) -
                  reinterpret_cast<const char*>(static_cast<NamedObject*>(sample)));
}

void AddSashFields(ObjClass* cls, ObjType* style, ObjType* position) {
  auto* s = new Sash(cls->ClassID(), nullptr, nullptr);
  cls->AddField("style", style, SashOffset(s, &s->style), ZeroValue(), 1);
  cls->AddField("sash_pos", position, SashOffset(s, &s->sash_pos), ZeroValue(), 1);
  cls->AddField("attached_to", KernelType(kKernelObject), SashOffset(s, &s->attached_to), ZeroValue(), 1);
  cls->AddField("offset", KernelType(kKernelXY), SashOffset(s, &s->offset), ZeroValue(), 1);
  TreeNode::Free(s);
}

}  // namespace

void InitializeSashClasses() {
  ObjType* frame = RegisteredType("Frame");
  if (!g_scriptContext || RegisteredType("Sash") || !frame) return;
  ObjType* position = MakeSashEnum("SashPosition", {"TopLeft", "TopCenter", "TopRight", "LeftCenter", "RightCenter",
                                                    "BottomLeft", "BottomCenter", "BottomRight", "Center"});
  ObjType* style = MakeSashEnum("SashStyle", {"SizeSash", "MoveSash"});
  auto* sash = new SashClass("Sash", frame);
  AddSashFields(sash, style, position);
  MakeSashEnum("SashLineStyle", {"SolidLine", "DottedLine", "AnimatedLine"});
}
