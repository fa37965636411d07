#include "engine/ui/controls/menus/wrapper_class.h"

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/menus/carrier.h"
#include "engine/ui/controls/menus/win_wrapper.h"

namespace {

template <class Made>
class WrapperClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override { return new Made(ClassID(), name, parent); }
};

template <class Made>
void AddObjectField(ObjClass* cls) {
  auto* sample = new Made(cls->ClassID(), nullptr, nullptr);
  const auto offset = unsigned(reinterpret_cast<const char*>(&sample->obj) -
                               reinterpret_cast<const char*>(static_cast<NamedObject*>(sample)));
  cls->AddField("obj", KernelType(kKernelObject), offset, ZeroValue(), 1);
  TreeNode::Free(sample);
}

}  // namespace

void InitializeWrapperClasses() {
  ObjType* composite = RegisteredType("Composite");
  if (!composite || RegisteredType("WinWrapper") || !KernelType(kKernelDrawable)) return;
  AddObjectField<WinWrapper>(new WrapperClass<WinWrapper>("WinWrapper", composite));
  AddObjectField<Carrier>(new WrapperClass<Carrier>("Carrier", KernelType(kKernelDrawable)));
}
