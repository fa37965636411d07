/*
 * Describes the key-point animation to the script system: its enumerations, stream types, classes,
 * fields and native methods. InitializeKPAnimationClasses is the single entry and runs the
 * Register functions in dependency order, because a class needs its base class and its field types
 * to exist first. Each native casts the script object to its C++ class, asks it for the value of
 * the current step and packs the answer into the tagged result. At the end the new animation class
 * is written into types that were registered earlier, so that dialogues, drawable starters and
 * sensors refer to it.
 */
#include "engine/animation/keyframe/kp_animation_classes.h"

#include <initializer_list>
#include <utility>

#include "engine/animation/keyframe/interpolator.h"
#include "engine/animation/keyframe/kp_animation.h"
#include "engine/animation/keyframe/kp_appearance_kinds.h"
#include "engine/animation/keyframe/kp_drawable_kinds.h"
#include "engine/animation/keyframe/kp_section.h"
#include "engine/animation/keyframe/kp_value_kinds.h"
#include "engine/animation/keyframe/sensor_kp_animate.h"
#include "engine/core/memory.h"
#include "engine/platform/drawable_class.h"
#include "engine/platform/outline.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_io.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/type_stream.h"
#include "engine/script/types/value.h"

namespace {

// The lookup happens at the moment of the call, so a type named here has to be registered before
// the class that uses it.
ObjType* Named(const char* name) { return RegisteredTypeOrAny(name); }

void RegisterStyleTypes() {
  // The codes follow the order of the list, from AsWhole = 0 over OnChild = 1 to EndMidEnd = 9.
  // Inserting a name in the middle would shift the code of every name behind it.
  auto* effect = new TypeEnum("InterEffect");
  const char* const effects[] = {"AsWhole",        "OnChild",        "FirstLast", "LastFirst", "FirstLastFirst",
                                 "LastFirstLast", "MidEnd",         "EndMid",    "MidEndMid", "EndMidEnd"};
  unsigned short code = 0;
  for (const char* name : effects) effect->AddName(name, code++);
  auto* style = new TypeSet("InterpolationStyle");
  // These are bit numbers, not masks, and they have to agree with the kStyle constants of the
  // animation: FrameLoop is bit 14, which is 0x4000, and StepCallback is bit 31, which is
  // 0x80000000. The numbers left out, such as 4, have no script name.
  const std::pair<const char*, unsigned short> bits[] = {
      {"Loop", 0},        {"AutoStart", 1},         {"PositionRelative", 2}, {"ScaleRelative", 3}, {"AlphaOnly", 5},
      {"RGBOnly", 6},     {"RedOnly", 7},           {"GreenOnly", 8},        {"BlueOnly", 9},      {"Scale3D", 12},
      {"FrameLoop", 14},  {"OrientationChange", 19}, {"ReverseOrientation", 20}, {"NoUpdate", 21},
      {"Group", 22},      {"HideWhenStop", 30},     {"StepCallback", 31}};
  for (const auto& [name, bit] : bits) style->AddName(name, bit);
}

// ---- Natives ------------------------------------------------------------------------------------

template <class T>
T* Self(NamedObject* self) {
  // Gives null when the script object is of another class or is null itself, which is why the
  // natives test the pointer before using it.
  return dynamic_cast<T*>(self);
}

// The kernel type is a parameter because the same integer is reported as a plain number for steps
// and as a time for KPTiming.
void SetInt(TaggedValue& result, int kernelType, int32_t number) {
  result = TaggedValue(KernelType(kernelType), IntValue(number));
}

// Goes through RequestStart and not StartAnimation, so a script that starts an animation while
// content is loading gets the delayed retry.
unsigned long KPStartNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (auto* animation = Self<KPAnimation>(self)) animation->RequestStart();
  return 0;
}

// Stops without the reset, unlike the rewinding commands of ExecuteAnimation, which pass true.
unsigned long KPStopNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (auto* animation = Self<KPAnimation>(self)) animation->StopAnimation(false);
  return 0;
}

// Position and direction along a motion path; none of the kinds here
// moves on a path, so both are zero.
unsigned long CurrentPositionNative(NamedObject*, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* block = static_cast<float*>(MemAlloc(6 * sizeof(float)));
  // Without memory the result stays as the caller passed it in; the return value is 0 in both
  // cases.
  if (!block) return 0;
  for (int i = 0; i < 6; ++i) block[i] = 0;
  Value v = ZeroValue();
  v.p = block;
  result = TaggedValue(Named("Vector"), v);
  return 0;
}

unsigned long CurrentStepNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* animation = Self<KPAnimation>(self);
  SetInt(result, kKernelInt, animation ? animation->CurrentStep() : 0);
  return 0;
}

unsigned long InAnimationNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* animation = Self<KPAnimation>(self);
  result = TaggedValue(KernelType(kKernelBool), ZeroValue());
  // Any status but idle counts as being in animation, so a script also sees true while the
  // animation waits, has ended a section or stands rewound. The value is cleared first and only
  // then gets its 1 or 0.
  result.value.w = animation && animation->Status() != kAnimationIdle ? 1 : 0;
  return 0;
}

unsigned long TotalStepsNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* animation = Self<KPAnimation>(self);
  // Adds up the sections at the time of the call. This can differ from TotalStepCount, which
  // returns a stored number that SetTotalSteps may have replaced.
  SetInt(result, kKernelInt, animation ? animation->TotalSteps() : 0);
  return 0;
}

// "Current" of a value kind: its value for the parent section, or the
// kind's value without keys elsewhere.
unsigned long CurrentValueNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* interpolator = Self<Interpolator>(self);
  if (!interpolator) return 0;
  interpolator->Current(interpolator->ParentSection(), result);
  return 0;
}

unsigned long TimingCurrentNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* timing = Self<KPTiming>(self);
  SetInt(result, kKernelTime, timing ? timing->WaitBefore(timing->ParentSection()) : 0);
  return 0;
}

// ---- Classes ------------------------------------------------------------------------------------

ObjClass* RegisterInterpolator() {
  auto* cls = new MakingClass<Interpolator>("KPInterpolator", KernelType(kKernelObject));
  SampleFields<Interpolator> fields(cls);
  // Two script names share one member: on_child is the older view of effect as a truth value.
  // False is 0, the code of AsWhole, and true is 1, the code of OnChild, so writing either field
  // changes what the other one reads.
  fields.Add("on_child", KernelType(kKernelBool), &Interpolator::effect);
  fields.Add("effect", Named("InterEffect"), &Interpolator::effect);
  fields.Add("velocity", KernelType(kKernelVelocity), &Interpolator::velocity);
  fields.Add("keyframes", KernelType(kKernelIntegers), &Interpolator::keyframes);
  return cls;
}

// The base is the interpolator class, so a timing also has effect, velocity and keyframes and adds
// only its period.
void RegisterTiming(ObjClass* base) {
  auto* cls = new MakingClass<KPTiming>("KPTiming", base);
  SampleFields<KPTiming> fields(cls);
  fields.Add("period", KernelType(kKernelTime), &KPTiming::period, IntValue(0));
  AddNativeMethods(cls, {{"Current", "Time", TimingCurrentNative, {}}}, 1, Named);
}

unsigned long ScaleCurrentNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* scale = Self<KPScale>(self);
  XYZ unused{};
  // PointAt serves moving kinds too and wants a place for a direction, which a scale has no use
  // for. An object that is no KPScale answers a width and height of 0, not 1.
  const XYZ at = scale ? scale->PointAt(scale->ParentSection(), unused) : XYZ{};
  auto* block = static_cast<float*>(MemAlloc(2 * sizeof(float)));
  if (!block) return 0;
  // Only two of the three coordinates fit the "WH" result; z is dropped.
  block[0] = at.x;
  block[1] = at.y;
  Value v = ZeroValue();
  v.p = block;
  result = TaggedValue(Named("WH"), v);
  return 0;
}

unsigned long RotateCurrentNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* rotation = Self<KPRotate>(self);
  Value v = ZeroValue();
  // The angle is stored as a double, the member that the kernel angle type reads here; the axis is
  // not part of the answer.
  v.d = rotation ? rotation->AngleAt(rotation->ParentSection()) : 0;
  result = TaggedValue(KernelType(kKernelAngle), v);
  return 0;
}

unsigned long MotionCurrentNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* motion = Self<KPMotion>(self);
  KPSection* section = motion ? motion->ParentSection() : nullptr;
  XYZ direction{};
  XYZ at{};
  // PointAt is called only with a section at hand. Otherwise position and direction keep their
  // zeros, and the script still receives a complete vector.
  if (section) at = motion->PointAt(section, direction);
  auto* block = static_cast<float*>(MemAlloc(6 * sizeof(float)));
  if (!block) return 0;
  // The order is fixed by the "Vector" layout used here: three floats of position, then three of
  // direction.
  const float values[6] = {at.x, at.y, at.z, direction.x, direction.y, direction.z};
  for (int i = 0; i < 6; ++i) block[i] = values[i];
  Value v = ZeroValue();
  v.p = block;
  result = TaggedValue(Named("Vector"), v);
  return 0;
}

// Each kind declares its own "Current", because the results differ in type: a vector for a motion,
// a width and height for a scale and an angle for a rotation. The result type named in the table
// has to match what the native stores.
void RegisterDrawableKinds(ObjClass* base) {
  auto* motion = new MakingClass<KPMotion>("KPMotion", base);
  SampleFields<KPMotion> motionFields(motion);
  motionFields.Add("path", Named("Outline"), &KPMotion::path);
  AddNativeMethods(motion, {{"Current", "Vector", MotionCurrentNative, {}}}, 1, Named);
  auto* scale = new MakingClass<KPScale>("KPScale", base);
  SampleFields<KPScale> scaleFields(scale);
  scaleFields.Add("scale", KernelType(kKernelFloats), &KPScale::scale);
  AddNativeMethods(scale, {{"Current", "WH", ScaleCurrentNative, {}}}, 1, Named);
  auto* rotate = new MakingClass<KPRotate>("KPRotate", base);
  SampleFields<KPRotate> rotateFields(rotate);
  rotateFields.Add("axis", KernelType(kKernelXYZScaleStream), &KPRotate::axis);
  rotateFields.Add("rotate", KernelType(kKernelAngleStream), &KPRotate::rotate);
  AddNativeMethods(rotate, {{"Current", "Angle", RotateCurrentNative, {}}}, 1, Named);
}

// "Current" of a colour: the bytes of the step's colour, red alone outside
// a section.
unsigned long ColorCurrentNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* colour = Self<KPColor>(self);
  KPSection* section = colour ? colour->ParentSection() : nullptr;
  Value v = ZeroValue();
  // 0xFF fills the lowest byte, which is red, and leaves green, blue and alpha at zero.
  v.u = section ? colour->RGBAAtStep(section) : 0xFF;
  result = TaggedValue(KernelType(kKernelRGBA), v);
  return 0;
}

// "Current" of an outline morph: the in-between of its section's step,
// which stays the interpolator's; none outside a section.
unsigned long OutlineCurrentNative(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  auto* morph = Self<KPOutline>(self);
  KPSection* section = morph ? morph->ParentSection() : nullptr;
  Outline* inBetween = section ? morph->OutlineAtStep(section) : nullptr;
  Value v = ZeroValue();
  v.p = inBetween;
  // An existing in-between is tagged with its own class, so a script sees the actual kind of
  // outline. Without one the tag is the general "Outline" and the pointer is null.
  result = TaggedValue(inBetween ? inBetween->MyClass() : Named("Outline"), v);
  return 0;
}

void RegisterAppearanceKinds(ObjClass* base) {
  auto* frame = new MakingClass<KPFrame>("KPFrame", base);
  SampleFields<KPFrame> frameFields(frame);
  frameFields.Add("start_frame", KernelType(kKernelInt), &KPFrame::startFrame, IntValue(0));
  frameFields.Add("end_frame", KernelType(kKernelInt), &KPFrame::endFrame, IntValue(0));
  frameFields.Add("pattern", KernelType(kKernelIntegers), &KPFrame::pattern);
  // A frame number can use the shared native, since Interpolator::Current delivers it. Colour and
  // outline below have natives of their own that treat a missing section separately.
  AddNativeMethods(frame, {{"Current", "Int", CurrentValueNative, {}}}, 1, Named);
  auto* colour = new MakingClass<KPColor>("KPColor", base);
  SampleFields<KPColor> colourFields(colour);
  colourFields.Add("color", KernelType(kKernelColorStream), &KPColor::color);
  AddNativeMethods(colour, {{"Current", "RGBA", ColorCurrentNative, {}}}, 1, Named);
  auto* morph = new MakingClass<KPOutline>("KPOutline", base);
  AddNativeMethods(morph, {{"Current", "Outline", OutlineCurrentNative, {}}}, 1, Named);
}

// Works for any kind with a public member "key" that the named key type describes. The result type
// may be null; then no "Current" is declared for the class itself.
template <class Kind>
void RegisterValueKind(ObjClass* base, const char* name, const char* keyType, const char* resultType) {
  auto* cls = new MakingClass<Kind>(name, base);
  SampleFields<Kind> fields(cls);
  fields.Add("key", Named(keyType), &Kind::key);
  if (resultType) AddNativeMethods(cls, {{"Current", resultType, CurrentValueNative, {}}}, 1, Named);
}

void RegisterValueKinds(ObjClass* base) {
  RegisterValueKind<KPInteger>(base, "KPInteger", "Integers", "Int");
  RegisterValueKind<KPFloat>(base, "KPFloat", "Floats", "Float");
  RegisterValueKind<KPGeoScalar>(base, "KPGeoScalar", "GeoStream", "GeoScalar");
  RegisterValueKind<KPAngle>(base, "KPAngle", "AngleStream", "Angle");
  RegisterValueKind<KPXYZ>(base, "KPXYZ", "XYZStream", "XYZ");
  RegisterValueKind<KPXY>(base, "KPXY", "XYStream", "XY");
  RegisterValueKind<KPXYZScale>(base, "KPXYZScale", "XYZScaleStream", "XYZScale");
  RegisterValueKind<KPXYScale>(base, "KPXYScale", "XYScaleStream", "XYScale");
  // From here on the kinds pass no result type. Their key types include the four stream types that
  // InitializeKPAnimationClasses creates before it calls this function.
  RegisterValueKind<KPTime>(base, "KPTime", "TimeStream", nullptr);
  RegisterValueKind<KPFloatStream>(base, "KPFloatStream", "FloatStreamStream", nullptr);
  RegisterValueKind<KPGeoStream>(base, "KPGeoStream", "GeoStreamStream", nullptr);
  RegisterValueKind<KPXYZStream>(base, "KPXYZStream", "XYZStreamStream", nullptr);
  RegisterValueKind<KPXYZMatrix>(base, "KPXYZMatrix", "XYZMatrixStream", nullptr);
}

void RegisterSection() {
  auto* cls = new MakingClass<KPSection>("KPSection", KernelType(kKernelObject));
  SampleFields<KPSection> fields(cls);
  fields.Add("style", Named("InterpolationStyle"), &KPSection::style);
  fields.AddAsMade("steps", KernelType(kKernelInt), &KPSection::steps);
  fields.Add("repeat", KernelType(kKernelInt), &KPSection::repeat, IntValue(1));
  // Times are in milliseconds, so 50 corresponds to 20 steps a second, the same rate the frame
  // calculations assume when none is given.
  fields.Add("interval", KernelType(kKernelTime), &KPSection::interval, IntValue(50));
}

// Returns the class because the dialogue fields, the drawable starters and the sensor fields are
// typed with it afterwards. The values given for repeat, start_time and next_start equal the
// member initialisers in the header; change both together.
ObjClass* RegisterAnimation() {
  auto* cls = new MakingClass<KPAnimation>("KPAnimation", KernelType(kKernelObject));
  DeclareEvents(cls, {
      {"OnAnimationSuspend", {}},
  });
  SampleFields<KPAnimation> fields(cls);
  fields.Add("style", Named("InterpolationStyle"), &KPAnimation::style);
  fields.Add("repeat", KernelType(kKernelInt), &KPAnimation::repeat, IntValue(1));
  fields.Add("start_time", KernelType(kKernelTime), &KPAnimation::startTime, IntValue(0));
  fields.Add("actor", KernelType(kKernelObject), &KPAnimation::actor);
  fields.Add("next", KernelType(kKernelObject), &KPAnimation::next);
  fields.Add("next_start", KernelType(kKernelTime), &KPAnimation::nextStart, IntValue(0));
  fields.Add("group", KernelType(kKernelString), &KPAnimation::group);
  // "Start" and "Stop" have no result type, and their natives leave the result untouched.
  AddNativeMethods(cls,
                   {
                       {"Start", nullptr, KPStartNative, {}},
                       {"Stop", nullptr, KPStopNative, {}},
                       {"CurrentPosition", "Vector", CurrentPositionNative, {}},
                       {"CurrentStep", "Int", CurrentStepNative, {}},
                       {"InAnimation", "Bool", InAnimationNative, {}},
                       {"TotalSteps", "Int", TotalStepsNative, {}},
                   },
                   1, Named);
  return cls;
}

void RegisterSensorKPAnimate(ObjClass* animation) {
  // The sensor classes have to be set up before the lookup, as "Sensor" is the base of the class
  // made here. If it is still not registered, SensorKPAnimate is left out and the rest of the
  // registration stands.
  InitializeSensorClasses();
  ObjType* sensor = RegisteredType("Sensor");
  if (!sensor) return;
  auto* cls = new MakingClass<SensorKPAnimate>("SensorKPAnimate", sensor);
  SampleFields<SensorKPAnimate> fields(cls);
  fields.Add("grab_animation", animation, &SensorKPAnimate::grabAnimation);
  fields.Add("lose_animation", animation, &SensorKPAnimate::loseAnimation);
  fields.Add("press_animation", animation, &SensorKPAnimate::pressAnimation);
  fields.Add("release_animation", animation, &SensorKPAnimate::releaseAnimation);
}

// The drawable starters answer their animation as a "KPAnimation", and a
// dialogue's opening and closing animations are of the class.
void TakeOverAnimationTypes(ObjType* animation) {
  // Only children that are frozen names get the new type; a dialogue class without one of these
  // fields is passed over.
  if (ObjType* dialogue = RegisteredType("Dialogue"))
    for (const char* name : {"open_animation", "close_animation"})
      if (auto* field = dynamic_cast<ObjFrozenName*>(NamedObjectOf(dialogue->MyChild(name)))) field->type = animation;
  ObjType* drawable = KernelType(kKernelDrawable);
  if (!drawable) return;
  // These methods are classes in the script system. Both their superclass and the result type of
  // each call signature are changed, so that the answer of a starter is known as an animation
  // wherever it is looked up.
  for (const char* name : {"Rotating", "Rotating2", "MoveOnPath", "Moving", "Moving2", "Scaling", "Scaling2"}) {
    auto* method = dynamic_cast<ObjFrozenClass*>(NamedObjectOf(drawable->MyChild(name)));
    if (!method) continue;
    method->SetSuperClass(animation);
    // FirstIO and NextIO keep the position of the walk in the method object, so do not start a
    // second walk over the same method inside this loop.
    for (ObjType* io = method->FirstIO(); io; io = method->NextIO())
      if (auto* calling = dynamic_cast<TypeIO*>(io)) calling->resultType = animation;
  }
}

}  // namespace

void InitializeKPAnimationClasses() {
  // "KPAnimation" serves as the mark that the work is done: a second call returns here and makes
  // no duplicate types. Without a script context there is nothing to register into.
  if (!g_scriptContext || RegisteredType("KPAnimation")) return;
  // The stream types and the style types come first, because the classes below look them up by
  // name. The interpolator precedes its derived kinds, and the animation precedes everything that
  // takes its class as an argument.
  new TypeStream("XYZMatrixStream", KernelType(kKernelXYZMatrix));
  new TypeStream("GeoStreamStream", KernelType(kKernelGeoStream));
  new TypeStream("XYZStreamStream", KernelType(kKernelXYZStream));
  new TypeStream("FloatStreamStream", KernelType(kKernelFloats));
  RegisterStyleTypes();
  ObjClass* interpolator = RegisterInterpolator();
  RegisterTiming(interpolator);
  RegisterDrawableKinds(interpolator);
  RegisterAppearanceKinds(interpolator);
  RegisterValueKinds(interpolator);
  RegisterSection();
  ObjClass* animation = RegisterAnimation();
  TakeOverAnimationTypes(animation);
  RegisterSensorKPAnimate(animation);
}
