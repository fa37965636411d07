/*
 * Registers the script types that describe dialogues and binds the script-callable methods to the
 * native dialogue object. The set and the enumeration come first, because the "style" field and
 * the "reason" parameter of the class look them up by name. The class is then made under
 * "Composite", its fields are placed with the help of a temporary instance, and the natives are
 * attached last. A native casts its receiver to the native dialogue and does nothing when the cast
 * fails.
 */
#include "engine/platform/dialogue_class.h"

#include <utility>

#include "engine/platform/app_dialogue.h"
#include "engine/platform/user_actions.h"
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

// The position in this array is the bit number given to AddName: "Forbidden" is bit 0, "Modal" bit
// 1, "EnableEsc" bit 3. The native kDialogStyle constants have to agree with this order, so a name
// inserted in the middle would shift the later ones.
constexpr const char* kDialogStyleMembers[] = {
    "Forbidden",   "Modal",       "Floating",     "EnableEsc", "NoTitlebar", "CustomDialog",
    "MessageOnly", "Transparent", "ShowHelpHint", "InDemo",    "FixedSize",
};

// The position is the numeric code here, not a bit: "Okay" is 0, "Quit" 5, "Reason10" 10.
constexpr const char* kCloseReasonNames[] = {
    "Okay",    "Cancel",  "Retry",   "Ignore",  "IgnoreForever", "Quit",
    "Reason6", "Reason7", "Reason8", "Reason9", "Reason10",
};

#define DIALOGUE_NATIVE(name) \
  unsigned long name(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*)

// Yields null for a null receiver or an object of another class, so the natives test the result
// before using it.
AppDialogue* DialogueOf(NamedObject* self) { return dynamic_cast<AppDialogue*>(self); }

DIALOGUE_NATIVE(CloseDialog) {
  enum Parameter : size_t { kReason };
  (void)result;
  AppDialogue* dialogue = DialogueOf(self);
  if (!dialogue) return 0;
  TaggedValue* reason = object_natives::ValueArg(args, kReason);
  // Without an argument the reason is kCloseOkay. It is stored before CloseWindow so that code
  // running during the closing can already read it.
  dialogue->closeReason = reason ? reason->value.w : uint16_t(kCloseOkay);
  dialogue->CloseWindow();
  return 0;
}

DIALOGUE_NATIVE(OpenDialog) {
  (void)args;
  (void)result;
  AppDialogue* dialogue = DialogueOf(self);
  if (!dialogue) return 0;
  dialogue->OpenWindow(nullptr, 1);
  // Either of the two bits leads to RunModal below; only a dialogue with neither is brought to the
  // foreground and left open while the script goes on.
  if (!(dialogue->style & (kDialogStyleForbidden | kDialogStyleModal))) {
    dialogue->SetToForeground(0);
    return 0;
  }
  NamedDrawingObject* up = DrawableOf(dialogue->parent);
  // A parent without a drawable, or a view holder that is no DrawingComposite, gives RunModal a
  // null composite.
  dialogue->RunModal(dynamic_cast<DrawingComposite*>(up ? up->GetViewHolder() : nullptr));
  return 0;
}

DIALOGUE_NATIVE(RegisterKeyActor) {
  enum Parameter : size_t { kObj, kEnterActor };
  (void)result;
  AppDialogue* dialogue = DialogueOf(self);
  auto* object = dynamic_cast<NamedDrawingObject*>(object_natives::ObjectArg(args, kObj));
  if (dialogue) dialogue->RegisterKeyActor(object, object_natives::BoolArg(args, kEnterActor, false));
  return 0;
}

DIALOGUE_NATIVE(ShowInfoFrame) {
  (void)args;
  (void)result;
  if (AppDialogue* dialogue = DialogueOf(self)) dialogue->CreateInfoFrame();
  return 0;
}

DIALOGUE_NATIVE(HideInfoFrame) {
  (void)args;
  (void)result;
  if (AppDialogue* dialogue = DialogueOf(self)) dialogue->DeleteInfoFrame();
  return 0;
}

}  // namespace

void RegisterDialogueTypes() {
  // "DialogStyle" stands for both types: they are made together, so finding it means that a second
  // call must not make them again.
  if (!g_scriptContext || RegisteredType("DialogStyle")) return;
  auto* dialogStyle = new TypeSet("DialogStyle");
  unsigned short bit = 0;
  for (const char* member : kDialogStyleMembers) dialogStyle->AddName(member, bit++);
  auto* reason = new TypeEnum("CloseReason");
  unsigned short code = 0;
  for (const char* name : kCloseReasonNames) reason->AddName(name, code++);
}

void InitializeDialogueClasses() {
  if (!g_scriptContext) return;
  RegisterDialogueTypes();
  ObjType* composite = RegisteredType("Composite");
  if (composite && !RegisteredType("Dialogue")) {
    auto* dialogue = new MakingClass<AppDialogue>("Dialogue", composite);
    RedeclareAsMade(RegisteredType("Dialogue"), {"win_style", "draw_style"});
    DeclareEvents(dialogue, {
        {"OnRequestInfo", {}},
    });
    // This instance serves only to give FieldAt an object and the address of each member in it; it
    // is freed once the last field is added.
    auto* sample = new AppDialogue(dialogue->ClassID(), nullptr, nullptr);
    ObjType* string = KernelType(kKernelString);
    ObjType* animation = RegisteredTypeOrObject("KPAnimation");
    ObjType* sound = RegisteredTypeOrObject("Sound");
    // A dialogue that sets no style is modal: the default has just the kDialogStyleModal bit.
    Value modal{};
    modal.u = kDialogStyleModal;
    dialogue->AddField("title", string, FieldAt(sample, &sample->title), ZeroValue(), 1);
    dialogue->AddField("style", RegisteredType("DialogStyle"), FieldAt(sample, &sample->style), modal, 1);
    dialogue->AddField("open_animation", animation, FieldAt(sample, &sample->open_animation), ZeroValue(), 1);
    dialogue->AddField("close_animation", animation, FieldAt(sample, &sample->close_animation), ZeroValue(), 1);
    dialogue->AddField("open_sound", sound, FieldAt(sample, &sample->open_sound), ZeroValue(), 1);
    dialogue->AddField("close_sound", sound, FieldAt(sample, &sample->close_sound), ZeroValue(), 1);
    dialogue->AddField("action_file", string, FieldAt(sample, &sample->action_file), ZeroValue(), 1);
    TreeNode::Free(sample);
    AddNativeMethods(
        dialogue,
        {
            {"CloseDialog", nullptr, CloseDialog, {{"reason", "CloseReason"}}},
            {"OpenDialog",
             nullptr,
             OpenDialog,
             {{"title", "String"}, {"x", "GeoScalar"}, {"y", "GeoScalar"}, {"w", "GeoScalar"}, {"h", "GeoScalar"}}},
            {"RegisterKeyActor", nullptr, RegisterKeyActor, {{"obj", "Drawable"}, {"enter_actor", "Bool"}}},
            {"ShowInfoFrame", nullptr, ShowInfoFrame, {}},
            {"HideInfoFrame", nullptr, HideInfoFrame, {}},
        },
        1, RegisteredTypeOrAny);
  }
  // Outside the block above, so the user action classes are initialized even when "Composite" is
  // not registered.
  InitializeUserActionClasses();
}
