/*
 * Describes BorderImage to the script system: the class goes under "Image", and its members become
 * fields with a type, a place and a zero default. The initializer tests that registration is
 * possible, then hands the new class to the helper that adds the fields.
 */
#include "engine/ui/containers/frame/border_image_class.h"

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/border_image.h"

namespace {

// The descriptor flag of the see-through stream, which the image owns.
constexpr unsigned long kOwnedStreamField = 0x10000000;

void AddBorderImageFields(ObjClass* cls) {
  // A temporary instance that only serves to give FieldAt a member address to work from; it has to
  // live until the last field is added.
  auto* s = new BorderImage(cls->ClassID(), nullptr, nullptr);
  ObjType* length = KernelType(kKernelGeoScalar);
  ObjType* outline = RegisteredType("Outline");
  cls->AddField("left_border", length, FieldAt(s, &s->left_border), ZeroValue(), 1);
  cls->AddField("right_border", length, FieldAt(s, &s->right_border), ZeroValue(), 1);
  cls->AddField("top_border", length, FieldAt(s, &s->top_border), ZeroValue(), 1);
  cls->AddField("bottom_border", length, FieldAt(s, &s->bottom_border), ZeroValue(), 1);
  // If "Outline" is not registered by now, the field is declared with the any type instead, so
  // registration order decides its type.
  cls->AddField("border_clip", outline ? outline : KernelType(kKernelAny), FieldAt(s, &s->border_clip), ZeroValue(),
                1);
  MarkField(cls->AddField("trans_region", KernelType(kKernelGeoStream), FieldAt(s, &s->trans_region), ZeroValue(), 1),
            kOwnedStreamField);
  cls->AddField("trans_inside", KernelType(kKernelBool), FieldAt(s, &s->trans_inside), ZeroValue(), 1);
  TreeNode::Free(s);
}

}  // namespace

void InitializeBorderImageClass() {
  ObjType* image = RegisteredType("Image");
  if (!image || RegisteredType("BorderImage")) return;
  auto* cls = new MakingClass<BorderImage>("BorderImage", image);
  AddBorderImageFields(cls);
}
