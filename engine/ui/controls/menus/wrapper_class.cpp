/*
 * Registers the two wrapper script classes and exposes the obj field of both to scripts. The
 * composite and drawable classes must be registered first, or nothing happens.
 */
#include "engine/ui/controls/menus/wrapper_class.h"

#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/menus/carrier.h"
#include "engine/ui/controls/menus/win_wrapper.h"

namespace {

template <class Made>
void AddObjectField(ObjClass* cls) {
  // A temporary instance gives FieldAt a real object in which to locate obj, and is freed once the
  // field is declared.
  auto* sample = new Made(cls->ClassID(), nullptr, nullptr);
  cls->AddField("obj", KernelType(kKernelObject), FieldAt(sample, &sample->obj), ZeroValue(), 1);
  TreeNode::Free(sample);
}

}  // namespace

void InitializeWrapperClasses() {
  ObjType* composite = RegisteredType("Composite");
  // An existing WinWrapper class also stops the call, so repeating it adds nothing.
  if (!composite || RegisteredType("WinWrapper") || !KernelType(kKernelDrawable)) return;
  AddObjectField<WinWrapper>(new MakingClass<WinWrapper>("WinWrapper", composite));
  RedeclareAsMade(RegisteredType("WinWrapper"), {"win_style", "draw_style"});
  AddObjectField<Carrier>(new MakingClass<Carrier>("Carrier", KernelType(kKernelDrawable)));
}
