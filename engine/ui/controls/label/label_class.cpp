/*
 * Describes the script class "Label" to the script system: a flag set with one member, and a class
 * whose fields point at members of the C++ Label. InitializeLabelClasses makes the set before the
 * fields, because AddLabelFields looks "LabelStyle" up by name for the style field. Without a
 * script context, or once "Label" is registered, it does nothing.
 */
#include "engine/ui/controls/label/label_class.h"

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/controls/label/label.h"

namespace {

// The sample label gives FieldAt the member addresses, and DefaultAsMade reads it for the font
// weight and size, so it must live until the last field is added and is freed only then.
void AddLabelFields(ObjClass* cls) {
  auto* s = new Label(cls->ClassID(), nullptr, nullptr);
  auto field = [&](const char* name, ObjType* type, const auto* member) {
    return cls->AddField(name, type, FieldAt(s, member), ZeroValue(), 1);
  };
  field("style", RegisteredTypeOr("LabelStyle", kKernelAny), &s->style);
  field("shortcut", KernelType(kKernelChar), &s->shortcut);
  field("info", KernelType(kKernelString), &s->info);
  field("text", KernelType(kKernelString), &s->text.string);
  field("font_name", KernelType(kKernelString), &s->text.font_name);
  field("font_style", RegisteredTypeOr("FontStyle", kKernelAny), &s->text.font_style);
  DefaultAsMade(field("font_weight", KernelType(kKernelFontWeight), &s->text.font_weight), s);
  DefaultAsMade(field("font_size", KernelType(kKernelFontSize), &s->text.font_size), s);
  field("char_set", RegisteredTypeOr("CharSet", kKernelAny), &s->text.char_set);
  field("language", KernelType(kKernelLanguage), &s->text.language);
  field("spacing", KernelType(kKernelGeoScalar), &s->spacing);
  field("color", KernelType(kKernelColor), &s->color);
  field("deco_color", KernelType(kKernelColor), &s->deco_color);
  field("deco", RegisteredTypeOr("TextDeco", kKernelAny), &s->deco);
  field("angle", KernelType(kKernelAngle360), &s->angle);
  field("center", KernelType(kKernelXYScale), &s->center);
  TreeNode::Free(s);
}

}  // namespace

void InitializeLabelClasses() {
  if (!g_scriptContext || RegisteredType("Label")) return;
  auto* style = new TypeSet("LabelStyle");
  // Member 0 is bit 0x1 of `style`, the value of kLabelNoTranslation.
  style->AddName("NoTranslation", 0);
  auto* label = new MakingClass<Label>("Label", KernelType(kKernelDrawable));
  AddLabelFields(label);
}
