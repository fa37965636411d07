// The script class "Caret" (on "Drawable") with its enumeration "CaretShape".
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/ui/controls/text/carret.h"

namespace {

class CaretClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    return new VCarret(ClassID(), name, parent);
  }
};

}  // namespace

void InitializeCaretClasses() {
  // Without a script context nothing is registered, and a later call can still do it.
  if (!g_scriptContext || RegisteredType("Caret")) return;
  auto* shape = new TypeEnum("CaretShape");
  shape->AddName("Beam", kCarretBeam);
  shape->AddName("Block", kCarretBlock);
  auto* caret = new CaretClass("Caret", KernelType(kKernelDrawable));
  // A sample caret: FieldAt takes the addresses of its members and DefaultAsMade takes the caret
  // itself, so it can be freed only after both fields are added.
  auto* s = new VCarret(caret->ClassID(), nullptr, nullptr);
  // The enumeration must have been made by now, as it is the field's type.
  caret->AddField("shape", shape, FieldAt(s, &s->shape), ZeroValue(), 1);
  DefaultAsMade(caret->AddField("color", KernelType(kKernelColor), FieldAt(s, &s->color), ZeroValue(), 1), s);
  TreeNode::Free(s);
}
