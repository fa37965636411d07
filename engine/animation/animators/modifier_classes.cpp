/*
 * Describes the animator, modifier, colour and modified-outline classes to the script system,
 * along with the named sets and enumerations their fields use. Types are created with new, left
 * alive and later looked up by name, so the order of calls carries the dependencies: style types
 * first, then a base class, then the classes that take it as parent. Script fields are tied to C++
 * members through member pointers, some with a default value. The two entry points at the end do
 * nothing without a script context or once their marker class is registered.
 */
#include "engine/animation/animators/modifier_classes.h"

#include <cstring>

#include "engine/animation/animators/animate_flashing.h"
#include "engine/animation/animators/color_modifier.h"
#include "engine/animation/animators/outline_modified.h"
#include "engine/animation/animators/transform_modifier_classes.h"
#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"
#include "engine/vector/modifiers/in_between.h"
#include "engine/vector/modifiers/modifier.h"

namespace {

struct AnimatorName {
  const char* name;
  // In a set this is a bit position, in an enumeration the value itself: "Reverse" with 4 in
  // BlendStyle is the mask 1 << 4 = 0x10 (kBlendReverse), while "Overall" with 4 in FadingStyle is
  // plain 4 (kFadeOverall).
  unsigned short number;
};

void RegisterAnimateStyle() {
  const AnimatorName names[] = {{"Evolving", 0}, {"AutoStart", 1}, {"PingPong", 2}, {"Loop", 3},
                                {"Reverse", 4},  {"Periodic", 5},  {"NoUpdate", 6}, {"HideWhenStop", 7}};
  auto* style = new TypeSet("AnimateStyle");
  for (const AnimatorName& n : names) style->AddName(n.name, n.number);
}

// Shared by the name table and the test in the loop below, so that the flag stays on
// "StraightSpine" if the position changes.
constexpr unsigned short kStraightSpineBit = 27;

void RegisterModifierStyle() {
  // Positions 5 to 24 get no name here. "OnVGroup" takes bit 31, the highest of a 32-bit word.
  const AnimatorName names[] = {
      {"ControlPoint", 0}, {"OnGroup", 1},      {"Space", 2},      {"Inactive", 3},
      {"OnChild", 4},      {"Simple", 25},      {"FitObject", 26}, {"StraightSpine", kStraightSpineBit},
      {"AlongSpine", 28},  {"NormalNoise", 29}, {"Spinebone", 30}, {"OnVGroup", 31}};
  auto* style = new TypeSet("ModifierStyle");
  for (const AnimatorName& n : names) {
    NameSetValue* member = style->AddName(n.name, n.number);
    // Read in old files, never written.
    if (member && n.number == kStraightSpineBit) member->nameFlags |= kNameSecondBitName;
  }
}

// The style sets of the deformers, read before their classes register.
void RegisterDeformerStyles() {
  // "Simple", "FitObject" and "AlongSpine" also occur in ModifierStyle but at other positions (0,
  // 1 and 4 here; 25, 26 and 28 there), so a value of one set can't be read with the other.
  // Position 3 has no name.
  const AnimatorName bends[] = {{"Simple", 0}, {"FitObject", 1}, {"Straight", 2}, {"AlongSpine", 4}, {"AutoSpine", 5}};
  auto* bend = new TypeSet("BendStyle");
  for (const AnimatorName& n : bends) {
    // The test below goes by number: 4 is "AlongSpine", and renumbering the table means changing
    // the test too.
    NameSetValue* member = bend->AddName(n.name, n.number);
    // Accepted and kept, never written.
    if (member && n.number == 4) member->nameFlags |= kNameSecondBitName;
  }
  auto* twist = new TypeSet("TwistStyle");
  twist->AddName("UseSpine", 0);
}

// Has to run before RegisterAnimateFlashing, which looks up both enumerations by name while it
// adds its fields.
void RegisterFlashingTypes() {
  const AnimatorName styles[] = {{"Random", 0},  {"RandomOnOff", 1}, {"OnOff", 2},   {"Flash01", 3},
                                 {"Flash10", 4}, {"Flash010", 5},    {"Flash101", 6}};
  auto* style = new TypeEnum("FlashingStyle");
  for (const AnimatorName& n : styles) style->AddName(n.name, n.number);
  const AnimatorName modes[] = {{"ShowAsIs", 0}, {"ShowFull", 1}, {"Hidden", 2}};
  auto* mode = new TypeEnum("FlashingMode");
  for (const AnimatorName& n : modes) mode->AddName(n.name, n.number);
}

// Returns the class because the flashing and modifier classes need it as their parent.
ObjClass* RegisterAnimateObject(ObjType* object) {
  // The class makes no objects itself.
  auto* cls = new ObjClass("AnimateObject", object);
  DeclareEvents(cls, {
      {"OnStart", {}},
      {"OnStop", {}},
  });
  SampleFields<AnimateObject> fields(cls);
  fields.Add("ani_style", RegisteredTypeOr("AnimateStyle", kKernelInt), &AnimateObject::aniStyle);
  fields.Add("interval", KernelType(kKernelTime), &AnimateObject::interval, IntValue(50));
  fields.Add("start_time", KernelType(kKernelTime), &AnimateObject::startTime);
  fields.Add("frames", KernelType(kKernelInt), &AnimateObject::frames, IntValue(100));
  return cls;
}

void RegisterAnimateFlashing(ObjClass* animator) {
  auto* cls = new MakingClass<AnimateFlashing>("AnimateFlashing", animator);
  SampleFields<AnimateFlashing> fields(cls);
  ObjType* floating = KernelType(kKernelFloat);
  fields.Add("flash_style", RegisteredTypeOr("FlashingStyle", kKernelInt), &AnimateFlashing::flashStyle);
  // The script name and the type name differ: "show_style" takes its values from FlashingMode, not
  // from FlashingStyle.
  fields.Add("show_style", RegisteredTypeOr("FlashingMode", kKernelInt), &AnimateFlashing::showStyle);
  fields.Add("max_intensity", floating, &AnimateFlashing::maxIntensity, FloatValue(2.0f));
  fields.Add("intensity", floating, &AnimateFlashing::intensity, FloatValue(1.0f));
  fields.Add("sub_num_shift", floating, &AnimateFlashing::subNumShift);
  fields.Add("interval_shift", floating, &AnimateFlashing::intervalShift);
  fields.AddAsMade("flash_interval", KernelType(kKernelTime), &AnimateFlashing::flashInterval);
  fields.Add("flash_shift", floating, &AnimateFlashing::flashShift);
  fields.Add("max_flash_num", KernelType(kKernelInt), &AnimateFlashing::maxFlashNum);
}

// "Modifier" comes first since the group, transform and in-between classes are given its pointer
// as parent.
void RegisterModifiers(ObjClass* animator) {
  auto* modifier = new ObjClass("Modifier", animator);
  SampleFields<Modifier> fields(modifier);
  fields.Add("style", RegisteredTypeOr("ModifierStyle", kKernelInt), &Modifier::style);
  new MakingClass<ModifierGroup>("ModifierGroup", modifier);
  RegisterTransformModifierClasses(modifier);
  auto* between = new MakingClass<InBetween>("InBetween", modifier);
  SampleFields<InBetween>(between).Add("delta", KernelType(kKernelFloat), &InBetween::delta, FloatValue(0.5f));
}

// Both names make an OutlineModified with the identifier of
// "OutlineModified".
class ModifiedOutlineClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    // Looked up at each creation, not kept from registration; without the type no object is made
    // and the caller gets null.
    ObjType* shown = RegisteredType("OutlineModified");
    return shown ? new OutlineModified(shown->ClassID(), name, parent) : nullptr;
  }
};

void RegisterModifiedOutline(const char* name, ObjType* outline) {
  auto* cls = new ModifiedOutlineClass(name, outline);
  SampleFields<OutlineModified> fields(cls);
  fields.Add("outline", outline, &OutlineModified::source);
  // The type is resolved at this moment, so "Modifier" has to be registered earlier for the field
  // to get it; kKernelObject is the substitute.
  fields.Add("modifier", RegisteredTypeOr("Modifier", kKernelObject), &OutlineModified::modifier);
}

// A default of three zero floats, which the field's descriptor owns.
Value ZeroTripleValue() {
  Value v = ZeroValue();
  // If the allocation fails, the value is still returned, with a null pointer and nothing cleared.
  v.p = MemAlloc(3 * sizeof(float));
  if (v.p) std::memset(v.p, 0, 3 * sizeof(float));
  return v;
}

void RegisterColorTypes() {
  // The positions must agree with the masks of BlendStyleBit, which the blending code tests:
  // "BlueTint" at 3 is 1 << 3 = 0x8.
  const AnimatorName blends[] = {
      {"Alpha", 0}, {"RedTint", 1}, {"GreenTint", 2}, {"BlueTint", 3}, {"Reverse", 4}};
  auto* blend = new TypeSet("BlendStyle");
  for (const AnimatorName& n : blends) blend->AddName(n.name, n.number);
  // These are the values ColorFading::Weight switches on, so they must equal the FadingStyle
  // constants.
  const AnimatorName fadings[] = {{"Radial", 0}, {"Horizontal", 1}, {"Vertical", 2},
                                  {"Square", 3}, {"Overall", 4},    {"Depth", 5}};
  auto* fading = new TypeEnum("FadingStyle");
  for (const AnimatorName& n : fadings) fading->AddName(n.name, n.number);
}

void RegisterColorModifiers(ObjClass* modifier) {
  RegisterColorTypes();
  ObjType* number = KernelType(kKernelFloat);
  auto* base = new MakingClass<ColorModifier>("ColorModifier", modifier);
  // The blend fields are added once, on the base; the wave, ripple and fading classes take that
  // base as parent.
  SampleFields<ColorModifier> common(base);
  common.Add("blend_style", RegisteredTypeOr("BlendStyle", kKernelInt), &ColorModifier::blendStyle);
  common.Add("blend_color", KernelType(kKernelRGBA), &ColorModifier::blendColor);

  SampleFields<ColorWave> wave(new MakingClass<ColorWave>("ColorWave", base));
  // The defaults given here and below repeat the member initialisers in the header, so change both
  // together.
  wave.Add("start", number, &ColorWave::start, FloatValue(0.5f));
  // Amplitude 1 spans the whole weight range: without attenuation the height 1 * (sine + 1) runs
  // from 0 to 2 and is halved to 0 … 1.
  wave.Add("amplitude", number, &ColorWave::amplitude, FloatValue(1.0f));
  wave.Add("frequency", number, &ColorWave::frequency, FloatValue(1.0f));
  wave.Add("initial_phase", number, &ColorWave::initialPhase);
  wave.Add("attenuation", number, &ColorWave::attenuation);
  // The only double among the wave's members; the others are floats and share the float type.
  wave.Add("direction", KernelType(kKernelAngle360), &ColorWave::direction);
  wave.Add("speed", number, &ColorWave::speed, FloatValue(1.0f));

  SampleFields<ColorRipple> ripple(new MakingClass<ColorRipple>("ColorRipple", base));
  ripple.Add("center", KernelType(kKernelXYScale), &ColorRipple::center, FloatPairValue(0.5f, 0.5f));
  ripple.Add("amplitude", number, &ColorRipple::amplitude, FloatValue(1.0f));
  ripple.Add("frequency", number, &ColorRipple::frequency, FloatValue(1.0f));
  ripple.Add("initial_phase", number, &ColorRipple::initialPhase);
  ripple.Add("attenuation", number, &ColorRipple::attenuation);
  ripple.Add("speed", number, &ColorRipple::speed, FloatValue(1.0f));

  SampleFields<ColorFading> fading(new MakingClass<ColorFading>("ColorFading", base));
  fading.Add("fade_style", RegisteredTypeOr("FadingStyle", kKernelInt), &ColorFading::fadeStyle);
  fading.Add("center", KernelType(kKernelXYZScale), &ColorFading::center, ZeroTripleValue());
  // Unlike the waves, whose attenuation starts at 0, a fading falls off by default: at distance 1
  // with cut-off 0 and no evolving, the weight is 1 / (1 * 1 * 2 + 1), about 0.33.
  fading.Add("attenuation", number, &ColorFading::attenuation, FloatValue(1.0f));
  // Points no farther than this from the centre get the full weight 1, except in the "Overall"
  // style, which ignores distance.
  fading.Add("cut_off", number, &ColorFading::cutOff);
}

}  // namespace

void InitializeModifiedOutlineClasses() {
  ObjType* outline = RegisteredType("Outline");
  // Needs "Outline" as parent; the last test makes a repeated call harmless to the classes already
  // registered.
  if (!g_scriptContext || !outline || RegisteredType("OutlineModified")) return;
  RegisterModifiedOutline("OutlineModified", outline);
  RegisterModifiedOutline("OutlineTrans", outline);
}

void InitializeModifierClasses() {
  if (!g_scriptContext || RegisteredType("AnimateObject")) return;
  // The four style steps precede the classes because fields resolve their types by name as they
  // are added.
  RegisterAnimateStyle();
  RegisterModifierStyle();
  RegisterDeformerStyles();
  RegisterFlashingTypes();
  ObjClass* animator = RegisterAnimateObject(KernelType(kKernelObject));
  RegisterAnimateFlashing(animator);
  RegisterModifiers(animator);
  // RegisterModifiers returns nothing, so the base is fetched by name; the cast is needed because
  // the lookup yields an ObjType, and if it gives null the colour classes are left out.
  if (auto* modifier = dynamic_cast<ObjClass*>(RegisteredType("Modifier"))) RegisterColorModifiers(modifier);
}
