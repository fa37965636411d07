#include "engine/animation/animators/modifier_classes.h"

#include "engine/animation/animators/animate_flashing.h"
#include "engine/animation/animators/outline_modified.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

struct Named {
  const char* name;
  unsigned short number;
};

void RegisterAnimateStyle() {
  auto* style = new TypeSet("AnimateStyle");
  for (const Named& n : {Named{"Evolving", 0}, Named{"AutoStart", 1}, Named{"PingPong", 2}, Named{"Loop", 3},
                         Named{"Reverse", 4}, Named{"Periodic", 5}, Named{"NoUpdate", 6}, Named{"HideWhenStop", 7}})
    style->AddName(n.name, n.number);
}

void RegisterModifierStyle() {
  auto* style = new TypeSet("ModifierStyle");
  for (const Named& n : {Named{"ControlPoint", 0}, Named{"OnGroup", 1}, Named{"Space", 2}, Named{"Inactive", 3},
                         Named{"OnChild", 4}, Named{"Simple", 25}, Named{"FitObject", 26}, Named{"StraightSpine", 27},
                         Named{"AlongSpine", 28}, Named{"NormalNoise", 29}, Named{"Spinebone", 30},
                         Named{"OnVGroup", 31}}) {
    NameSetValue* member = style->AddName(n.name, n.number);
    // Read in old files, never written.
    if (member && n.number == 27) member->nameFlags |= kNameSecondBitName;
  }
}

void RegisterFlashingTypes() {
  auto* style = new TypeEnum("FlashingStyle");
  for (const Named& n : {Named{"Random", 0}, Named{"RandomOnOff", 1}, Named{"OnOff", 2}, Named{"Flash01", 3},
                         Named{"Flash10", 4}, Named{"Flash010", 5}, Named{"Flash101", 6}})
    style->AddName(n.name, n.number);
  auto* mode = new TypeEnum("FlashingMode");
  for (const Named& n : {Named{"ShowAsIs", 0}, Named{"ShowFull", 1}, Named{"Hidden", 2}}) mode->AddName(n.name, n.number);
}

Value AnimatorInt(int32_t number) {
  Value v = ZeroValue();
  v.i = number;
  return v;
}

Value AnimatorFloat(float number) {
  Value v = ZeroValue();
  v.f = number;
  return v;
}

ObjClass* RegisterAnimateObject(ObjType* object) {
  // The class makes no objects itself.
  auto* cls = new ObjClass("AnimateObject", object);
  SampleFields<AnimateObject> fields(cls);
  fields.Add("ani_style", RegisteredTypeOr("AnimateStyle", kKernelInt), &AnimateObject::aniStyle);
  fields.Add("interval", KernelType(kKernelTime), &AnimateObject::interval, AnimatorInt(50));
  fields.Add("start_time", KernelType(kKernelTime), &AnimateObject::startTime);
  fields.Add("frames", KernelType(kKernelInt), &AnimateObject::frames, AnimatorInt(100));
  return cls;
}

void RegisterAnimateFlashing(ObjClass* animator) {
  auto* cls = new MakingClass<AnimateFlashing>("AnimateFlashing", animator);
  SampleFields<AnimateFlashing> fields(cls);
  ObjType* floating = KernelType(kKernelFloat);
  fields.Add("flash_style", RegisteredTypeOr("FlashingStyle", kKernelInt), &AnimateFlashing::flashStyle);
  fields.Add("show_style", RegisteredTypeOr("FlashingMode", kKernelInt), &AnimateFlashing::showStyle);
  fields.Add("max_intensity", floating, &AnimateFlashing::maxIntensity, AnimatorFloat(2.0f));
  fields.Add("intensity", floating, &AnimateFlashing::intensity, AnimatorFloat(1.0f));
  fields.Add("sub_num_shift", floating, &AnimateFlashing::subNumShift);
  fields.Add("interval_shift", floating, &AnimateFlashing::intervalShift);
  fields.Add("flash_interval", KernelType(kKernelTime), &AnimateFlashing::flashInterval);
  fields.Add("flash_shift", floating, &AnimateFlashing::flashShift);
  fields.Add("max_flash_num", KernelType(kKernelInt), &AnimateFlashing::maxFlashNum);
}

void RegisterModifiers(ObjClass* animator) {
  auto* modifier = new ObjClass("Modifier", animator);
  SampleFields<Modifier> fields(modifier);
  fields.Add("style", RegisteredTypeOr("ModifierStyle", kKernelInt), &Modifier::style);
  new MakingClass<ModifierGroup>("ModifierGroup", modifier);
}

// Both names make an OutlineModified with the identifier of
// "OutlineModified".
class ModifiedOutlineClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    ObjType* shown = RegisteredType("OutlineModified");
    return shown ? new OutlineModified(shown->ClassID(), name, parent) : nullptr;
  }
};

void RegisterModifiedOutline(const char* name, ObjType* outline) {
  auto* cls = new ModifiedOutlineClass(name, outline);
  SampleFields<OutlineModified> fields(cls);
  fields.Add("outline", outline, &OutlineModified::source);
  fields.Add("modifier", RegisteredTypeOr("Modifier", kKernelObject), &OutlineModified::modifier);
}

}  // namespace

void InitializeModifiedOutlineClasses() {
  ObjType* outline = RegisteredType("Outline");
  if (!g_scriptContext || !outline || RegisteredType("OutlineModified")) return;
  RegisterModifiedOutline("OutlineModified", outline);
  RegisterModifiedOutline("OutlineTrans", outline);
}

void InitializeModifierClasses() {
  if (!g_scriptContext || RegisteredType("AnimateObject")) return;
  RegisterAnimateStyle();
  RegisterModifierStyle();
  RegisterFlashingTypes();
  ObjClass* animator = RegisterAnimateObject(KernelType(kKernelObject));
  RegisterAnimateFlashing(animator);
  RegisterModifiers(animator);
}
