/*
 * Makes transitions available to scripts: the types their fields use, the classes with their
 * fields, events and methods, and the native functions behind those methods.
 * InitializeTransitionClasses runs the registrations in dependency order, since later ones look up
 * earlier types by name or take the Transition class as base or field type. When a script calls a
 * method, its native casts the object to Transition and forwards the arguments to the C++ method;
 * an object of another class is ignored and the native still returns 0.
 */
#include "engine/animation/transitions/transition_classes.h"

#include <cstdint>
#include <utility>

#include "engine/animation/transitions/event_replace.h"
#include "engine/animation/transitions/transition.h"
#include "engine/animation/transitions/transition_2d.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

namespace natives = object_natives::values;

ObjType* Named(const char* name) { return RegisteredTypeOrAny(name); }

// Has to run before the classes are registered, because they find both types by name; the pointers
// made here are not kept.
void RegisterStyleTypes() {
  auto* style = new TypeSet("TransitionStyle");
  // The numbers are written out because they are not consecutive: 3 and 4 have no name here, so
  // RefreshBack is 5 although it stands fourth.
  const std::pair<const char*, unsigned short> bits[] = {
      {"AnimateOut", 0}, {"AnimateBoth", 1}, {"OutOverIn", 2}, {"RefreshBack", 5}, {"AutoStart", 6}};
  for (const auto& [name, bit] : bits) style->AddName(name, bit);
  auto* mode = new TypeEnum("ClipMode");
  mode->AddName("Random", kClipModeRandom);
  mode->AddName("Tile", kClipModeTile);
}

// ---- Natives ------------------------------------------------------------------------------------

unsigned long TransferNative(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment* env) {
  // These are argument positions and must follow the parameter list declared for Transfer in
  // RegisterTransition. The two %static_...% arguments are not in that list and are fetched by
  // name.
  enum Parameter : size_t { kOldName, kNewName, kNewType, kParent };
  auto* transition = dynamic_cast<Transition*>(self);
  NamedObject* made = nullptr;
  if (transition)
    made = transition->ReplaceByNewObject(natives::TextArg(args, kOldName), natives::TextArg(args, kNewName),
                                          natives::TypeArg(args, kNewType), natives::ObjectArg(args, kParent),
                                          natives::ObjectArg(args, "%static_scope%"),
                                          natives::ObjectArg(args, "%static_owner%"), env);
  // Also reached when the cast fails, so the script then gets a null object.
  natives::SetObject(result, made);
  return 0;
}

unsigned long SetObjectImagesNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kOwner, kObjIn, kObjOut };
  auto* transition = dynamic_cast<Transition*>(self);
  NamedDrawingObject* in = DrawableOf(natives::ObjectArg(args, kObjIn));
  NamedDrawingObject* out = DrawableOf(natives::ObjectArg(args, kObjOut));
  // One picture is enough; with neither, the call does nothing. The owner comes first in the
  // script call but last in the C++ call.
  if (transition && (in || out))
    transition->SetObjectInTransition(in, out, DrawableOf(natives::ObjectArg(args, kOwner)));
  return 0;
}

unsigned long SetStepNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kStep };
  if (auto* transition = dynamic_cast<Transition*>(self)) transition->SetStep(natives::IntArg(args, kStep, 0));
  return 0;
}

unsigned long TransitionStartNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (auto* transition = dynamic_cast<Transition*>(self)) transition->RequestStart();
  return 0;
}

unsigned long TransitionStopNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (auto* transition = dynamic_cast<Transition*>(self)) transition->StopTransition();
  return 0;
}

// ---- Classes ------------------------------------------------------------------------------------

ObjClass* RegisterTransition() {
  auto* cls = new MakingClass<Transition>("Transition", KernelType(kKernelDrawable));
  DeclareEvents(cls, {
      {"OnTransitionStart", {}},
      {"OnTransitionStep", {}},
      {"OnTransitionStop", {}},
  });
  SampleFields<Transition> fields(cls);
  ObjType* drawable = KernelType(kKernelDrawable);
  fields.Add("holder", drawable, &Transition::holder);
  fields.Add("style", Named("TransitionStyle"), &Transition::style);
  fields.Add("animation", Named("KPAnimation"), &Transition::animation);
  fields.Add("steps", KernelType(kKernelInt), &Transition::steps, IntValue(20));
  fields.Add("start_time", KernelType(kKernelTime), &Transition::startTime, IntValue(0));
  fields.Add("delta", KernelType(kKernelFloat), &Transition::delta);
  fields.Add("obj_in", drawable, &Transition::objIn);
  fields.Add("obj_out", drawable, &Transition::objOut);
  // The Parameter enums of the natives index these lists, so reordering one means changing its
  // enum too. The second item is the result type, null for the four natives that never write a
  // result.
  AddNativeMethods(cls,
                   {
                       {"Transfer",
                        "Object",
                        TransferNative,
                        {{"old_name", "String"}, {"new_name", "String"}, {"new_type", "Type"}, {"parent", "Object"}}},
                       {"SetObjectImages",
                        nullptr,
                        SetObjectImagesNative,
                        {{"owner", "Drawable"}, {"obj_in", "Drawable"}, {"obj_out", "Drawable"}}},
                       {"SetStep", nullptr, SetStepNative, {{"step", "Int"}}},
                       {"Start", nullptr, TransitionStartNative, {}},
                       {"Stop", nullptr, TransitionStopNative, {}},
                   },
                   1, Named);
  return cls;
}

void RegisterTransition2D(ObjClass* transition) {
  auto* cls = new MakingClass<Transition2D>("Transition2D", transition);
  SampleFields<Transition2D> fields(cls);
  ObjType* outline = Named("Outline");
  ObjType* pair = KernelType(kKernelXYScale);
  fields.Add("clip_mode", Named("ClipMode"), &Transition2D::clipMode);
  fields.Add("envelope", outline, &Transition2D::envelope);
  fields.Add("clip", outline, &Transition2D::clip);
  // The 5 repeats the initialiser of clipRow in the header, and the two must change together; the
  // same goes for clipCol.
  fields.Add("clip_row", KernelType(kKernelInt), &Transition2D::clipRow, IntValue(5));
  fields.Add("clip_col", KernelType(kKernelInt), &Transition2D::clipCol, IntValue(5));
  // The member starts at kUnsetValue, not zero, and no default is stated here. The scale below is
  // added the same way, as it starts at 1 by 1.
  fields.AddAsMade("clip_xy", KernelType(kKernelXY), &Transition2D::clipXY);
  fields.Add("center", pair, &Transition2D::center);
  fields.Add("angle", KernelType(kKernelAngle360), &Transition2D::angle);
  fields.Add("shear", pair, &Transition2D::shear);
  fields.AddAsMade("scale", pair, &Transition2D::scale);
  fields.Add("transparency", KernelType(kKernelFloat), &Transition2D::transparency);
  fields.Add("mask", KernelType(kKernelDrawable), &Transition2D::mask);
}

// EventReplace objects are made by name, as the other events are.
void RegisterEventReplace(ObjClass* transition) {
  // EventCreate must be registered earlier: without it there is no base class, and EventReplace is
  // left out while the other two classes stay.
  ObjType* create = RegisteredType("EventCreate");
  if (!create) return;
  auto* cls = new MakingClass<EventReplace, MakeForm::kByName>("EventReplace", create);
  // Needed only for the addresses of its members, from which the fields are described; it must
  // live until the last AddField call.
  auto* sample = new EventReplace(nullptr, nullptr);
  cls->AddField("replace_name", KernelType(kKernelString), FieldAt(sample, &sample->replaceName), ZeroValue(), 1);
  cls->AddField("transition", transition, FieldAt(sample, &sample->transition), ZeroValue(), 1);
  cls->AddField("keep_zorder", KernelType(kKernelBool), FieldAt(sample, &sample->keepZorder), ZeroValue(), 1);
  TreeNode::Free(sample);
}

}  // namespace

void InitializeTransitionClasses() {
  // The presence of Transition stands for the whole group, so a second call registers nothing
  // twice.
  if (!g_scriptContext || RegisteredType("Transition")) return;
  RegisterStyleTypes();
  ObjClass* transition = RegisterTransition();
  RegisterTransition2D(transition);
  RegisterEventReplace(transition);
}
