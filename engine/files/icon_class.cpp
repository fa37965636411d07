// The script classes "Icon" (on "Sizable") and "StringIcon" (on "Icon").
#include "engine/files/icon.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"

namespace {

// The field flag of an attribute that names a drawable.
constexpr unsigned kIconDrawableField = 0x400;

void AddIconFields(ObjClass* cls) {
  auto* s = new Icon(cls->ClassID(), nullptr, nullptr);
  auto field = [&](const char* name, ObjType* type, FieldPlace place) {
    return cls->AddField(name, type, place, ZeroValue(), 1);
  };
  field("text", KernelType(kKernelString), FieldAt(s, &s->text));
  field("font_name", KernelType(kKernelString), FieldAt(s, &s->font_name));
  field("font_size", KernelType(kKernelFontSize), FieldAt(s, &s->font_size));
  field("image", KernelType(kKernelDrawable), FieldAt(s, &s->image))->options |= kIconDrawableField;
  TreeNode::Free(s);
}

}  // namespace

void InitializeIconClasses() {
  if (!g_scriptContext || RegisteredType("Icon") || !KernelType(kKernelSizable)) return;
  auto* icon = new MakingClass<Icon>("Icon", KernelType(kKernelSizable));
  AddIconFields(icon);
  new MakingClass<StringIcon>("StringIcon", icon);
}
