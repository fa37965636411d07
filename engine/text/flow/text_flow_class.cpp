/*
 * Registers the text flow's script classes in one pass, building each on a type looked up or made
 * earlier in the same function. Field positions are measured on a throwaway C++ object of the
 * matching class, and the script method reaches its C++ object through a native function that
 * unpacks the arguments. "FlowElement" has to be made before "FlowOn" and "FlowIn", because both
 * take it as their base.
 */
#include "engine/text/flow/text_flow_class.h"

#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/text/flow/text_flow.h"

namespace {

using object_natives::ValueArg;

// A receiver of another class, or a distance that is missing or has tag zero, makes the call do
// nothing; it returns 0 either way.
unsigned long FlowNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kDistance };
  auto* flow = dynamic_cast<VTextFlow*>(self);
  TaggedValue* distance = ValueArg(args, kDistance);
  if (!flow || !distance || !distance->tag) return 0;
  flow->FlowFrom(distance->value.f);
  return 0;
}

// T is deduced from the member pointer, so it is the class that declares the member, which need
// not be the class named at the call.
template <typename T, typename F>
void AddField(ObjClass* cls, const char* name, ObjType* type, F T::*member) {
  auto* sample = new T(cls->ClassID(), nullptr, nullptr);
  // The position is measured on a live object, so the sample can be freed only after this.
  cls->AddField(name, type, FieldAt(sample, &(sample->*member)), ZeroValue(), 1);
  TreeNode::Free(sample);
}

// A field whose default is the value a new object of the class holds.
template <typename T, typename F>
void AddFieldAsMade(ObjClass* cls, const char* name, ObjType* type, F T::*member) {
  auto* sample = new T(cls->ClassID(), nullptr, nullptr);
  DefaultAsMade(cls->AddField(name, type, FieldAt(sample, &(sample->*member)), ZeroValue(), 1), sample);
  TreeNode::Free(sample);
}

}  // namespace

void InitializeTextFlowClasses() {
  ObjType* label = RegisteredType("Label");
  ObjType* group = RegisteredType("Group");
  ObjType* drawable = KernelType(kKernelDrawable);
  // A registered "Flow" means the work is done, so a second call changes nothing; a missing base
  // type also stops here, before the first class is made.
  if (!g_scriptContext || RegisteredType("Flow") || !label || !group || !drawable) return;
  ObjType* scalar = KernelType(kKernelGeoScalar);

  auto* labelTF = new MakingClass<LabelTF>("LabelTF", label);
  AddField(labelTF, "space", scalar, &LabelTF::space);
  AddField(labelTF, "offset", scalar, &LabelTF::offset);

  auto* style = new TypeSet("TOFlowStyle");
  const struct {
    const char* name;
    unsigned short bit;
  } names[] = {{"Above", 2}, {"Below", 3}, {"Through", 4}, {"Loop", 9}, {"Vertical", 10}, {"Fill", 11}};
  for (const auto& n : names) style->AddName(n.name, n.bit);

  new MakingClass<FlowBreak>("FlowBreak", drawable);

  auto* element = new MakingClass<FlowElement>("FlowElement", group);
  AddField(element, "outline", RegisteredTypeOrAny("Outline"), &FlowOn::outline);
  AddField(element, "spacing", scalar, &FlowOn::spacing);
  AddFieldAsMade(element, "flow_style", style, &FlowOn::flow_style);

  auto* flow = new MakingClass<VTextFlow>("Flow", group);
  AddField(flow, "distance", KernelType(kKernelFloat), &VTextFlow::distance);
  AddNativeMethods(flow, {{"Flow", nullptr, FlowNative, {{"distance", "GeoScalar"}}}}, 1, RegisteredTypeOrObject);

  new MakingClass<FlowOn>("FlowOn", element);
  new MakingClass<FlowIn>("FlowIn", element);
}
