/*
 * Registers the script classes of buttons and the native methods that scripts call on them. The
 * order of the steps matters: the style set has to be there before the abstract class looks it up
 * by name for its "style" field, and a class has to be made before the one derived from it. The
 * class functions build a temporary sample object, take the places of its members for AddField,
 * and free it when the fields are declared. The natives turn the script object into a button with
 * ButtonOf and do nothing when that yields null.
 */
#include "engine/ui/controls/buttons/button_class.h"

#include "engine/platform/drawable_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/controls/buttons/button_animate.h"
#include "engine/ui/controls/buttons/button_text.h"

namespace {

using namespace object_natives::values;

// The field flag of an object reference.
constexpr unsigned kReferenceField = 0x400;

// Only the concrete classes make objects; "AbstractButton" is a base for
// scripts.
class AbstractButtonClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char*, NamedObject*) override { return nullptr; }
};

// ---- Natives

unsigned long SetState(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  // These positions follow the parameter list given for "SetState" in RegisterAbstractButton;
  // reorder both together.
  enum Parameter : size_t { kState, kUpdate };
  DrawingButton* button = ButtonOf(self);
  if (!button) return 0;
  // Any nonzero state counts as on, so 5 gives level 1.0 just as 1 does.
  const bool on = IntArg(args, kState, 0) != 0;
  const bool update = BoolArg(args, kUpdate, true);
  button->SetState(on ? 1.0f : 0.0f, update);
  // A plain button is finished once its level is set; what follows tells others about a toggle.
  if (!button->IsToggle()) return 0;
  // Saves the hidden bit alone, so that a button that was hidden before the call is still hidden
  // after it.
  const unsigned long hidden = button->draw_style & kDrawStyleHidden;
  // Without an update the button counts as hidden while the notifications below run.
  if (!update) button->draw_style |= kDrawStyleHidden;
  NamedObject* owner = button->ParentObject();
  // The "on" notice goes straight to the owner and is skipped when the toggle went off. IsOn sees
  // the new level because SetState ran first.
  if (owner && button->IsOn()) owner->ActionNotify(button, kNotifyToggleOn, nullptr);
  // Sent for both directions of the toggle. The connection is asked first, and the owner hears of
  // it when the connection returns false.
  if (!button->NotifyConnection(button, kNotifyToggleActivated, nullptr) && owner)
    owner->ActionNotify(button, kNotifyToggleActivated, nullptr);
  // Replaces the hidden bit by the saved one; changes that handlers made to other bits of
  // draw_style survive.
  button->draw_style = (button->draw_style & ~kDrawStyleHidden) | hidden;
  return 0;
}

unsigned long Press(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (DrawingButton* button = ButtonOf(self)) {
    // Set before ButtonPress, so that whatever it runs already finds the pressed phase.
    button->phase = kPhasePressed;
    button->ButtonPress();
  }
  return 0;
}

unsigned long Release(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (DrawingButton* button = ButtonOf(self)) button->ReleaseStep(nullptr);
  return 0;
}

// ---- Registration

void RegisterButtonStyle() {
  // The numbers are bit positions, not masks: "Toggle" is bit 2, mask 4. Positions 3, 6 and 7 get
  // no script name here.
  auto* style = new TypeSet("ButtonStyle");
  const struct {
    const char* name;
    unsigned short bit;
  } names[] = {{"NoResponse", 0},     {"Disabled", 1},          {"Toggle", 2},      {"YieldToOwner", 4},
               {"PushAnimate", 5},    {"TextCenter", 8},        {"TextLeft", 9},    {"TextBottom", 10},
               {"TextTop", 11},       {"TextRight", 12},        {"NoRotate", 13},   {"ShapeAsIcon", 14},
               {"NoTranslation", 15}, {"IconDrawOnActive", 16}, {"AlignStart", 17}, {"AlignEnd", 18}};
  for (const auto& n : names) style->AddName(n.name, n.bit);
}

ObjClass* RegisterAbstractButton() {
  auto* cls = new AbstractButtonClass("AbstractButton", KernelType(kKernelSizable));
  DeclareEvents(cls, {
      {"OnButtonPress", {}},
      {"OnButtonRelease", {}},
      {"OnButtonActivate", {}},
  });
  // The abstract class makes no objects itself, so a ButtonAnimate serves as the sample for the
  // places of the fields.
  auto* s = new ButtonAnimate(cls->ClassID(), nullptr, nullptr);
  cls->AddField("state", KernelType(kKernelFloat01), FieldAt(s, &s->level), ZeroValue(), 1);
  // The fallback is a plain integer: if the set or "Shape" is not registered by now, the field
  // still exists but without its named values.
  cls->AddField("style", RegisteredTypeOr("ButtonStyle", kKernelInt), FieldAt(s, &s->style), ZeroValue(), 1);
  cls->AddField("shape", RegisteredTypeOr("Shape", kKernelInt), FieldAt(s, &s->shape), ZeroValue(), 1);
  cls->AddField("info", KernelType(kKernelString), FieldAt(s, &s->info), ZeroValue(), 1);
  // Free the sample after the last FieldAt, which needs the addresses of its members.
  TreeNode::Free(s);
  AddNativeMethods(cls,
                   {
                       {"SetState", nullptr, SetState, {{"state", "State"}, {"update", "Bool"}}},
                       {"Press", nullptr, Press, {}},
                       {"Release", nullptr, Release, {}},
                   },
                   1, RegisteredTypeOrObject);
  return cls;
}

void RegisterImageButton(ObjClass* base) {
  auto* cls = new MakingClass<ButtonAnimate>("Button", base);
  auto* s = new ButtonAnimate(cls->ClassID(), nullptr, nullptr);
  // Hands back the result of AddField because the three image fields still have to be marked as
  // references.
  auto field = [&](const char* name, ObjType* type, FieldPlace place) {
    return cls->AddField(name, type, place, ZeroValue(), 1);
  };
  ObjType* drawable = KernelType(kKernelDrawable);
  MarkField(field("gray_image", drawable, FieldAt(s, &s->gray_image)), kReferenceField);
  MarkField(field("focus_image", drawable, FieldAt(s, &s->focus_image)), kReferenceField);
  MarkField(field("active_image", drawable, FieldAt(s, &s->active_image)), kReferenceField);
  field("bkg_color", KernelType(kKernelColor), FieldAt(s, &s->bkg_color));
  // Looked up once, at registration: if "KPAnimation" is unknown at this moment, the four fields
  // are declared with the general object type. "Sound" below works the same way.
  ObjType* animation = RegisteredTypeOr("KPAnimation", kKernelObject);
  field("grab_animation", animation, FieldAt(s, &s->grab_animation));
  field("lose_animation", animation, FieldAt(s, &s->lose_animation));
  field("press_animation", animation, FieldAt(s, &s->press_animation));
  field("release_animation", animation, FieldAt(s, &s->release_animation));
  ObjType* sound = RegisteredTypeOr("Sound", kKernelObject);
  field("grab_sound", sound, FieldAt(s, &s->grab_sound));
  field("lose_sound", sound, FieldAt(s, &s->lose_sound));
  field("press_sound", sound, FieldAt(s, &s->press_sound));
  field("release_sound", sound, FieldAt(s, &s->release_sound));
  TreeNode::Free(s);
}

ObjClass* RegisterIconButton(ObjClass* base) {
  auto* cls = new MakingClass<ButtonIcon>("ButtonIcon", base);
  auto* s = new ButtonIcon(cls->ClassID(), nullptr, nullptr);
  ObjType* bitmap = RegisteredTypeOr("Bitmap", kKernelObject);
  cls->AddField("focus_icon", bitmap, FieldAt(s, &s->focus_icon), ZeroValue(), 1);
  cls->AddField("active_icon", bitmap, FieldAt(s, &s->active_icon), ZeroValue(), 1);
  cls->AddField("gray_icon", bitmap, FieldAt(s, &s->gray_icon), ZeroValue(), 1);
  // The abstract class declares no "bkg_color", so this branch of the classes declares its own, as
  // "Button" does.
  cls->AddField("bkg_color", KernelType(kKernelColor), FieldAt(s, &s->bkg_color), ZeroValue(), 1);
  TreeNode::Free(s);
  return cls;
}

void RegisterTextButton(ObjClass* base) {
  auto* cls = new MakingClass<ButtonText>("ButtonText", base);
  auto* s = new ButtonText(cls->ClassID(), nullptr, nullptr);
  auto field = [&](const char* name, ObjType* type, FieldPlace place) {
    cls->AddField(name, type, place, IntValue(0), 1);
  };
  // The text settings sit in the nested member "text", but their places are taken relative to the
  // button, so scripts see them as direct fields of the class.
  field("text", KernelType(kKernelString), FieldAt(s, &s->text.string));
  field("font_name", KernelType(kKernelString), FieldAt(s, &s->text.font_name));
  field("font_style", RegisteredTypeOr("FontStyle", kKernelInt), FieldAt(s, &s->text.font_style));
  field("font_weight", KernelType(kKernelFontWeight), FieldAt(s, &s->text.font_weight));
  field("font_size", KernelType(kKernelFontSize), FieldAt(s, &s->text.font_size));
  field("char_set", RegisteredTypeOr("CharSet", kKernelInt), FieldAt(s, &s->text.char_set));
  field("language", KernelType(kKernelLanguage), FieldAt(s, &s->text.language));
  field("color", KernelType(kKernelColor), FieldAt(s, &s->color));
  field("shortcut", KernelType(kKernelChar), FieldAt(s, &s->shortcut));
  TreeNode::Free(s);
}

}  // namespace

void InitializeButtonClasses() {
  // "AbstractButton" doubles as the mark that the whole group is registered, which makes a second
  // call harmless. The sizable kernel type is the base class and must exist first.
  if (!g_scriptContext || RegisteredType("AbstractButton") || !KernelType(kKernelSizable)) return;
  RegisterButtonStyle();
  ObjClass* base = RegisterAbstractButton();
  RegisterImageButton(base);
  // The inner call runs first; its class becomes the base, so "ButtonText" inherits the icon
  // fields.
  RegisterTextButton(RegisterIconButton(base));
}
