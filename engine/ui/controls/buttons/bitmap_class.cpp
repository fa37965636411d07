/*
 * Registers the bitmap classes and their value types with the script system. Each helper builds a
 * throwaway object to locate a member for AddField and then frees it. The value types are made
 * before the fields that use them.
 */
#include "engine/ui/controls/buttons/bitmap_class.h"

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_array.h"
#include "engine/ui/controls/buttons/bitmap_icon.h"
#include "engine/ui/controls/buttons/bitmap_spec.h"
#include "engine/ui/controls/buttons/bitmap_value_type.h"
#include "engine/ui/controls/buttons/icon_image.h"

namespace {

class BitmapSpecClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  // Pictures come into being only inside an IconImage.
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    // With any other parent, or none, the script gets null.
    return dynamic_cast<IconImage*>(parent) ? new BitmapSpec(name, parent) : nullptr;
  }
};

void AddRectField(ObjClass* cls, ObjType* integer4) {
  // Built directly, not through NewObject, which would refuse a null parent. It serves only to
  // find where `rect` lies and is freed once the field is added.
  auto* sample = new BitmapSpec(cls->ClassID(), nullptr, nullptr);
  cls->AddField("rect", integer4, FieldAt(sample, &sample->rect), ZeroValue(), 1);
  TreeNode::Free(sample);
}

void AddPixmapField(ObjClass* cls) {
  auto* sample = new IconImage(cls->ClassID(), nullptr, nullptr);
  cls->AddField("pixmap", KernelType(kKernelImageStruct), FieldAt(sample, &sample->pixmap), ZeroValue(), 1);
  TreeNode::Free(sample);
}

void AddIconField(ObjClass* cls, ObjType* bitmap) {
  auto* sample = new BitmapIcon(cls->ClassID(), nullptr, nullptr);
  cls->AddField("icon", bitmap, FieldAt(sample, &sample->icon), ZeroValue(), 1);
  TreeNode::Free(sample);
}

}  // namespace

void InitializeBitmapClasses() {
  // An unregistered class is reported as the void type, so a second call stops here and registers
  // nothing twice.
  if (!g_scriptContext || g_scriptContext->GetObjectClass("BitmapSpec") != KernelType(kKernelVoid)) return;
  if (!KernelType(kKernelDrawable) || !KernelType(kKernelSizable)) return;
  auto* integer4 = new TypeArray("Integer4", KernelType(kKernelInt), 4);
  AddRectField(new BitmapSpecClass("BitmapSpec", KernelType(kKernelDrawable)), integer4);
  auto* iconImage = new MakingClass<IconImage>("IconImage", KernelType(kKernelObject));
  iconImage->DisableMember("route_spec");
  AddPixmapField(iconImage);
  auto* bitmap = new TypeBitmap();
  auto* bitmapIcon = new MakingClass<BitmapIcon>("BitmapIcon", KernelType(kKernelSizable));
  bitmapIcon->DisableMember("route_spec");
  AddIconField(bitmapIcon, bitmap);
}
