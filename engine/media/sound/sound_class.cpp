// The script class "Sound" with its flag set "SoundStyle", and the hooks by
// which the layers below play the sounds of buttons, menus and motion.
#include "engine/media/sound/sound_class.h"

#include <cstring>
#include <optional>

#include "engine/core/memory.h"
#include "engine/media/sound/output_volume.h"
#include "engine/media/sound/sound_object.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

using drawable_natives::NumberArg;
using drawable_natives::TripleArg;
namespace natives = object_natives::values;

// Turns the type names used below into types. "SoundStyle" has to be registered before
// AddSoundFields asks for it, or the field would get whatever RegisteredTypeOrAny gives for an
// unknown name.
ObjType* Named(const char* name) { return RegisteredTypeOrAny(name); }

// Null for a null object or one of another class. The natives then do nothing to a sound and still
// return 0.
SoundObject* AsSound(NamedObject* object) { return dynamic_cast<SoundObject*>(object); }

// A number argument, else the field's value.
float NumberOr(NativeArguments* args, size_t position, float field) {
  const std::optional<double> given = NumberArg(args, position);
  // Tests whether a number was given, not its value, so an argument of 0 is passed on as 0 and
  // does not bring back the field.
  return given ? float(*given) : field;
}

// The parameter names of the setters.
constexpr char kPosition[] = "position";
constexpr char kDirection[] = "direction";
constexpr char kSpeed[] = "speed";
constexpr char kAngle[] = "angle";
constexpr char kFactor[] = "factor";
constexpr char kMin[] = "min";
constexpr char kMax[] = "max";
constexpr char kVolume[] = "volume";
constexpr char kPitch[] = "pitch";
constexpr char kPan[] = "pan";

// A default of three floats, which the field's descriptor owns.
Value TripleValue(float x, float y, float z) {
  // Starts from zero so that a failed allocation leaves a null pointer in the value.
  Value v = ZeroValue();
  v.p = MemAlloc(sizeof(XYZ));
  if (v.p) {
    const XYZ triple{x, y, z};
    // The triple is a local, so its bytes are copied into the allocated block, which outlives this
    // function.
    std::memcpy(v.p, &triple, sizeof triple);
  }
  return v;
}

// ---- Natives ------------------------------------------------------------------------------------

// A native may leave its arguments or result unread.
#define SOUND_NATIVE(name)                                                                   \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue& result, \
                     ObjEnvironment*)

SOUND_NATIVE(StopNative) {
  if (SoundObject* sound = AsSound(self)) sound->Stop();
  return 0;
}

SOUND_NATIVE(PauseNative) {
  if (SoundObject* sound = AsSound(self)) sound->Pause();
  return 0;
}

SOUND_NATIVE(ResumeNative) {
  if (SoundObject* sound = AsSound(self)) sound->Resume();
  return 0;
}

SOUND_NATIVE(LoadNative) {
  enum Parameter : size_t { kPath };
  if (SoundObject* sound = AsSound(self)) sound->CreateSound(natives::TextArg(args, kPath));
  return 0;
}

SOUND_NATIVE(PlayNative) {
  enum Parameter : size_t { kPath, kLoop };
  SoundObject* sound = AsSound(self);
  // The && stops before Play when `self` is no Sound, and the script reads False. A missing `loop`
  // counts as False.
  natives::SetBool(result, sound && sound->Play(natives::TextArg(args, kPath), natives::BoolArg(args, kLoop, false)));
  return 0;
}

// The setters below take their value as their one parameter.
enum SetterParameter : size_t { kSetterValue };

// The methods that take a triple, defaulting to their field.
template <void (SoundObject::*apply)(float, float, float), XYZ SoundObject::*field>
SOUND_NATIVE(TripleNative) {
  SoundObject* sound = AsSound(self);
  if (!sound) return 0;
  // Without a triple the field's current value is applied, so a script may set `location` and then
  // call SetPosition with no argument. The field is read through `sound`, which is why the null
  // test comes first.
  const XYZ v = TripleArg(args, kSetterValue).value_or(sound->*field);
  (sound->*apply)(v.x, v.y, v.z);
  return 0;
}

// The setter and its fallback field are template arguments, so each pair makes a function with the
// plain signature the method table needs. SetPitch, for example, is SetFrequency paired with
// `pitch`: called with 1.5 it applies 1.5, called with nothing it applies the field.
template <void (SoundObject::*apply)(float), float SoundObject::*field>
SOUND_NATIVE(NumberNative) {
  if (SoundObject* sound = AsSound(self)) (sound->*apply)(NumberOr(args, kSetterValue, sound->*field));
  return 0;
}

// The cone angles come as Angle values, stored and applied in degrees.
template <void (SoundObject::*apply)(double), double SoundObject::*field>
SOUND_NATIVE(AngleNative) {
  SoundObject* sound = AsSound(self);
  if (!sound) return 0;
  // Kept as a double, the type of the setter's parameter. A given angle of 0.5 reaches the setter
  // as about 28.66 degrees.
  const std::optional<double> given = NumberArg(args, kSetterValue);
  (sound->*apply)((given ? *given : sound->*field) * 57.324840764331206);
  return 0;
}

// Returns nothing, since AddSoundFields finds the set by its name; InitializeSoundClasses
// therefore calls this first.
void RegisterSoundStyle() {
  auto* style = new TypeSet("SoundStyle");
  style->AddName("Loop", 0);
  style->AddName("AutoStart", 1);
}

void AddSoundFields(ObjClass* cls) {
  SampleFields<SoundObject> f(cls);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* angle = KernelType(kKernelAngle);
  f.Add("owner", KernelType(kKernelObject), &SoundObject::owner);
  f.Add("source", KernelType(kKernelFileName), &SoundObject::source);
  f.Add("balance", number, &SoundObject::balance);
  f.Add("priority", KernelType(kKernelInt), &SoundObject::priority);
  f.Add("style", Named("SoundStyle"), &SoundObject::style);
  cls->AddField("loop", KernelType(kKernelBool), FieldAt(f.Sample(), &f.Sample()->loop), ZeroValue(), 0);
  f.Add("location", triple, &SoundObject::location);
  f.Add("listener_location", triple, &SoundObject::listener_location);
  f.Add("velocity", triple, &SoundObject::velocity);
  // The default direction points along z with length 1; the other triples get no explicit default.
  f.Add("direction", triple, &SoundObject::direction, TripleValue(0, 0, 1));
  // The angle fields are doubles, as the template of AngleNative requires, so their defaults are
  // made with DoubleValue where the float fields use FloatValue.
  f.Add("volume_angle", angle, &SoundObject::volume_angle, DoubleValue(kSoundAngleUnset));
  f.Add("cut_off", angle, &SoundObject::cut_off, DoubleValue(kSoundAngleUnset));
  f.Add("intensity", number, &SoundObject::intensity, FloatValue(1.0f));
  f.Add("outside_volume", number, &SoundObject::outside_volume);
  f.Add("dopler_factor", number, &SoundObject::dopler_factor, FloatValue(0.1f));
  f.Add("pitch", number, &SoundObject::pitch);
  f.Add("min_distance", number, &SoundObject::min_distance, FloatValue(1.0f));
  f.Add("max_distance", number, &SoundObject::max_distance, FloatValue(10.0f));
  f.Add("start_time", KernelType(kKernelTime), &SoundObject::start_time);
}

void AddSoundMethods(ObjClass* cls) {
  using S = SoundObject;
  // A null result type goes with natives that leave `result` alone; only Play answers. Script and
  // C++ names differ in places: SetVolume falls back on `intensity`, SetBalance calls SetChannel
  // and SetListenerVelocity falls back on `velocity`. The setter and field of an entry must belong
  // together, or a call without an argument would apply the wrong value.
  AddNativeMethods(
      cls,
      {
          {"Stop", nullptr, StopNative, {}},
          {"Pause", nullptr, PauseNative, {}},
          {"Resume", nullptr, ResumeNative, {}},
          {"Load", nullptr, LoadNative, {{"path", "String"}}},
          {"Play", "Bool", PlayNative, {{"path", "String"}, {"loop", "Bool"}}},
          {"SetPosition", nullptr, TripleNative<&S::SetPosition, &S::location>, {{kPosition, "XYZScale"}}},
          {"SetListenerPosition",
           nullptr,
           TripleNative<&S::SetListenerPosition, &S::listener_location>,
           {{kPosition, "XYZScale"}}},
          {"SetVolumeAngle", nullptr, AngleNative<&S::SetInsideAngle, &S::volume_angle>, {{kAngle, "Angle"}}},
          {"SetCutoffAngle", nullptr, AngleNative<&S::SetOutsideAngle, &S::cut_off>, {{kAngle, "Angle"}}},
          {"SetDirection", nullptr, TripleNative<&S::SetDirection, &S::direction>, {{kDirection, "XYZScale"}}},
          {"SetDopplerFactor", nullptr, NumberNative<&S::SetDopplerFactor, &S::dopler_factor>, {{kFactor, "Float"}}},
          {"SetListenerVelocity", nullptr, TripleNative<&S::SetListenerVelocity, &S::velocity>, {{kSpeed, "XYZScale"}}},
          {"SetMinDistance", nullptr, NumberNative<&S::SetMinDistance, &S::min_distance>, {{kMin, "Float"}}},
          {"SetMaxDistance", nullptr, NumberNative<&S::SetMaxDistance, &S::max_distance>, {{kMax, "Float"}}},
          {"SetVolume", nullptr, NumberNative<&S::SetVolume, &S::intensity>, {{kVolume, "Float"}}},
          {"SetOutsideVolume", nullptr, NumberNative<&S::SetOutsideVolume, &S::outside_volume>, {{kVolume, "Float"}}},
          {"SetPitch", nullptr, NumberNative<&S::SetFrequency, &S::pitch>, {{kPitch, "Float"}}},
          {"SetBalance", nullptr, NumberNative<&S::SetChannel, &S::balance>, {{kPan, "Float"}}},
      },
      1, Named);
}

// ---- Hooks --------------------------------------------------------------------------------------

bool PlaySoundHook(NamedObject* object, const char* name, unsigned char /*flags*/) {
  // With a name the sound is the child of that name, without one it is `object` itself. A null
  // `object` stays null either way, and MyChild is not called on it.
  NamedObject* target = name && object ? NamedObjectOf(object->MyChild(name)) : object;
  SoundObject* sound = AsSound(target);
  return sound && sound->Play(nullptr, false);
}

void StopSoundHook(NamedObject* object) {
  if (SoundObject* sound = AsSound(object)) sound->Stop();
}

bool PlaySoundFileHook(NamedObject* object, const char* path) {
  SoundObject* sound = AsSound(object);
  // A null path is what PlaySoundHook passes to play without a file, so a missing path is refused
  // here instead of being taken for such a call.
  return sound && path && *path && sound->Play(path, false);
}

void PauseSoundHook(NamedObject* object) {
  if (SoundObject* sound = AsSound(object)) sound->Pause();
}

void ResumeSoundHook(NamedObject* object) {
  if (SoundObject* sound = AsSound(object)) sound->Resume();
}

// Takes no object: the volumes belong to a whole output, not to one sound.
int OutputVolumeHook(bool music, bool high) { return music ? GetMidiOutVolume(high) : GetWaveOutVolume(high); }

void SetOutputVolumeHook(bool music, int first, int second) {
  if (music)
    SetMidiOutVolume(first, second);
  else
    SetWaveOutVolume(first, second);
}

// A state other than kSoundPlaying answers false, as does an object that is no Sound.
bool SoundPlayingHook(NamedObject* object) {
  SoundObject* sound = AsSound(object);
  return sound && sound->State() == kSoundPlaying;
}

}  // namespace

void InitializeSoundClasses() {
  // A second call returns here, so the class and its flag set are made once.
  if (!g_scriptContext || RegisteredType("Sound")) return;
  RegisterSoundStyle();
  auto* cls = new MakingClass<SoundObject>("Sound", KernelType(kKernelObject));
  DeclareEvents(cls, {
      {"OnSoundStop", {}},
      {"OnSoundComplete", {}},
  });
  AddSoundFields(cls);
  AddSoundMethods(cls);
}

// The hooks are free functions without state of their own. Each finds its sound from the object it
// is given, except the two for the output volume, which need none.
SoundHooks SoundObjectHooks() {
  SoundHooks hooks;
  hooks.play = PlaySoundHook;
  hooks.stop = StopSoundHook;
  hooks.playFile = PlaySoundFileHook;
  hooks.pause = PauseSoundHook;
  hooks.resume = ResumeSoundHook;
  hooks.playing = SoundPlayingHook;
  hooks.outputVolume = OutputVolumeHook;
  hooks.setOutputVolume = SetOutputVolumeHook;
  return hooks;
}
