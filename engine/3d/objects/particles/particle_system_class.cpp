// The script classes "Particle", "ParticleSystem", "ParticleEmitter" and
// "ParticleExplosion" with the sets "ParticleStatus", "ParticleStyle" and
// "ExParticleStyle": the class unit "InitializeParticleClasses".
#include <cstring>
#include <optional>

#include "engine/3d/objects/particles/particle_system.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

namespace natives = drawable_natives;

// Gives each native below one signature. The result value and the environment stay unnamed, so a
// body can reach only the object it was called on and the arguments. These natives therefore hand
// no value back to the script, and each returns 0 whether it acted or not.
#define PARTICLE_NATIVE(name)                                                                                 \
  unsigned long name(NamedObject* self, [[maybe_unused]] NativeArguments* args, [[maybe_unused]] TaggedValue&, \
                     ObjEnvironment*)

// The cast gives null when the object is not a particle system, and the call then does nothing.
// The other system natives start from the same test.
PARTICLE_NATIVE(SystemStart) {
  if (ParticleSystem* system = AsParticleSystem(self)) system->Start();
  return 0;
}

PARTICLE_NATIVE(SystemStop) {
  if (ParticleSystem* system = AsParticleSystem(self)) system->Stop();
  return 0;
}

PARTICLE_NATIVE(SystemClear) {
  if (ParticleSystem* system = AsParticleSystem(self)) system->Clear();
  return 0;
}

PARTICLE_NATIVE(SystemSleep) {
  if (ParticleSystem* system = AsParticleSystem(self)) system->Sleep();
  return 0;
}

PARTICLE_NATIVE(SystemRecover) {
  // The enumerators are argument positions counted from 0. They have to follow the order of the
  // parameter list given for the same method in AddSystemMethods, because nothing ties the two
  // together at compile time.
  enum Parameter : size_t { kUpdate };
  // A script that leaves the argument out gets true, so a plain Recover() means Recover(true).
  if (ParticleSystem* system = AsParticleSystem(self)) system->Recover(natives::BoolArg(args, kUpdate, true));
  return 0;
}

PARTICLE_NATIVE(SystemWakeParticles) {
  enum Parameter : size_t { kWakeUpPercentage, kMinNumber, kRandom };
  ParticleSystem* system = AsParticleSystem(self);
  if (!system) return 0;
  // NumberArg returns an optional double, so a missing first argument becomes 1.0 before the
  // narrowing to float. The other two fall back to 0 and true, so a call without arguments becomes
  // WakeParticles(1.0f, 0, true).
  const float percentage = float(natives::NumberArg(args, kWakeUpPercentage).value_or(1.0));
  system->WakeParticles(percentage, natives::IntArg(args, kMinNumber, 0), natives::BoolArg(args, kRandom, true));
  return 0;
}

PARTICLE_NATIVE(SystemSetSpeed) {
  enum Parameter : size_t { kSpeed, kSpeedShift };
  ParticleSystem* system = AsParticleSystem(self);
  const std::optional<double> speed = natives::NumberArg(args, kSpeed);
  // The speed is required and the shift is not. Without a speed nothing changes, even when a shift
  // was given. With a speed alone the shift is passed as 0 rather than left as it was: SetSpeed(2)
  // in a script becomes SetSpeed(2.0f, 0.0f).
  if (system && speed) system->SetSpeed(float(*speed), float(natives::NumberArg(args, kSpeedShift).value_or(0)));
  return 0;
}

PARTICLE_NATIVE(SystemSetAttractionDirection) {
  enum Parameter : size_t { kAttractionDir };
  ParticleSystem* system = AsParticleSystem(self);
  // Writes the field directly, where the neighbouring setters go through a method of the system.
  // When no triple can be read from the argument, the old direction stays.
  if (const std::optional<XYZ> direction = natives::TripleArg(args, kAttractionDir); system && direction)
    system->attraction_dir = *direction;
  return 0;
}

PARTICLE_NATIVE(SystemSetAttractionOutline) {
  enum Parameter : size_t { kOutline, kN };
  ParticleSystem* system = AsParticleSystem(self);
  NamedObject* outline = natives::ObjectArg(args, kOutline);
  // A null outline is ignored, so this call cannot be used to take the current attraction outline
  // away. The count falls back to 100.
  if (system && outline) system->SetAttractionOutline(outline, natives::IntArg(args, kN, 100));
  return 0;
}

PARTICLE_NATIVE(SystemSetAttractionSurface) {
  enum Parameter : size_t { kSurface, kN, kM };
  ParticleSystem* system = AsParticleSystem(self);
  NamedObject* surface = natives::ObjectArg(args, kSurface);
  // As with the outline, a null surface leaves the system untouched. The two counts fall back to
  // 20 independently, so a script that passes only n = 50 gets 50 and 20.
  if (system && surface)
    system->SetAttractionSurface(surface, natives::IntArg(args, kN, 20), natives::IntArg(args, kM, 20));
  return 0;
}

PARTICLE_NATIVE(SystemSplitAllParticles) {
  if (ParticleSystem* system = AsParticleSystem(self)) system->SplitAllParticles();
  return 0;
}

PARTICLE_NATIVE(EmitterEmit) {
  // Emit exists only on the emitter class, so the test is for ParticleEmitter itself and not for
  // any particle system. A null or unrelated object makes the cast null and the call does nothing.
  if (auto* emitter = dynamic_cast<ParticleEmitter*>(self)) emitter->Emit();
  return 0;
}

PARTICLE_NATIVE(ExplosionExplode) {
  if (auto* explosion = dynamic_cast<ParticleExplosion*>(self)) explosion->Explode();
  return 0;
}

// Each pair holds a name and a bit number, not a mask: bit 3 stands for the value 8. The numbers
// are given explicitly, so a set may leave gaps.
void RegisterSet(const char* name, std::initializer_list<std::pair<const char*, unsigned short>> members) {
  // A set that is already registered is kept as it is, so running the unit again neither replaces
  // it nor adds its names twice.
  if (RegisteredType(name)) return;
  auto* set = new TypeSet(name);
  for (const auto& [member, bit] : members) set->AddName(member, bit);
}

void RegisterParticleSets() {
  RegisterSet("ParticleStatus", {{"InTrack", 0}, {"BeforeTrack", 1}});
  if (!RegisteredType("ParticleStyle")) {
    auto* style = new TypeSet("ParticleStyle");
    // Bits are handed out by position in the list: "Infinite" gets 0, "NonProportional" 1, and so
    // on to "Particle2D" with 31. Inserting or moving a name renumbers those after it and changes
    // the meaning of style values already stored as numbers. The 32 names use up the bits of a
    // 32-bit word.
    unsigned short bit = 0;
    for (const char* name :
         {"Infinite", "NonProportional", "ReverseStep", "Collapse", "Flashing", "ParticleCollision", "Split",
          "ExplosiveSplit", "HSBColor", "Trail", "RepaintLocal", "SimpleTranslate", "HeterParticles",
          "ReverseOrientation", "ParticleInTurn", "NoUpdate", "RandomAttraction", "KeepDead", "DisableLoop",
          "RandomFrame", "EvolveCallback", "DrawCallback", "MotionBlur", "Collision2D", "PixelIn", "PixelOut",
          "DragonMove", "AutoStart", "CopyParticle", "ClearOnStop", "Additive", "Particle2D"})
      style->AddName(name, bit++);
    // A second name of bit 0, read in texts but not written.
    if (NameSetValue* random = style->AddName("Random", 0)) random->nameFlags |= kNameSecondBitName;
  }
  // These numbers are separate from those of ParticleStyle even where a name recurs. "Collapse" is
  // bit 3 in both, but "Random" is bit 8 here and bit 0 there. Bits 5 to 7 have no name.
  RegisterSet("ExParticleStyle",
              {{"Directional", 0}, {"XStrip", 1}, {"YStrip", 2}, {"Collapse", 3}, {"ZStrip", 4}, {"Random", 8}});
}

void RegisterParticleClass() {
  ObjType* object = RegisteredType("Object");
  // Leaves quietly when the parent class is missing or the class already exists. The other class
  // registrations below open with the same kind of test.
  if (!object || RegisteredType("Particle")) return;
  auto* cls = new MakingClass<Particle>("Particle", object);
  SampleFields<Particle> f(cls);
  // The script-visible values sit in a nested struct of the particle. C++ has no member pointer
  // that reaches through a nested member, so the fields below are given by their address inside
  // the sample object instead.
  ParticleFields& p = f.Sample()->fields;
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* time = KernelType(kKernelTime);
  f.AddAt("obj", RegisteredTypeOrObject("Drawable"), &p.obj);
  f.AddAt("xyz", triple, &p.xyz);
  f.AddAt("dir", triple, &p.dir);
  f.AddAt("age", time, &p.age);
  f.AddAt("life", time, &p.life);
  f.AddAt("start", triple, &p.start);
  f.AddAt("v", number, &p.v);
  f.AddAt("level", KernelType(kKernelInt), &p.level);
  // Uses the set type if it is registered and a plain integer type otherwise, which is why the
  // sets have to be registered before this class.
  f.AddAt("status", RegisteredTypeOr("ParticleStatus", kKernelInt), &p.status);
  f.AddAt("color", KernelType(kKernelRGBA), &p.color);
  f.AddAt("attraction", number, &p.attraction);
  f.AddAt("attraction_dir", triple, &p.attraction_dir);
  f.AddAtAsMade("attraction_pos", triple, &p.attraction_pos);
}

// T is the class being made and sets the type of the sample object, while the member pointers name
// ParticleSystem, where the fields are declared. The field helpers that follow share this shape.
template <class T>
void AddSystemTimingFields(SampleFields<T>& f) {
  ObjType* time = KernelType(kKernelTime);
  ObjType* whole = KernelType(kKernelInt);
  f.Add("style", RegisteredTypeOr("ParticleStyle", kKernelInt), &ParticleSystem::style);
  // The fourth argument is the field's default. Where it is left out, as for start_time, no
  // default is stated here.
  f.Add("interval", time, &ParticleSystem::interval, IntValue(50));
  f.Add("start_time", time, &ParticleSystem::start_time);
  f.Add("min_life", time, &ParticleSystem::min_life, IntValue(5000));
  f.Add("max_life", time, &ParticleSystem::max_life, IntValue(10000));
  f.Add("max_num", whole, &ParticleSystem::max_num);
  f.Add("key_steps", KernelType(kKernelIntegers), &ParticleSystem::key_steps);
  f.Add("frame_cycle", whole, &ParticleSystem::frame_cycle, IntValue(1));
  f.Add("dead_keeper", RegisteredTypeOrObject("ImageWrapper"), &ParticleSystem::dead_keeper);
  f.Add("frame_animation", RegisteredTypeOrObject("KPAnimation"), &ParticleSystem::frame_animation);
}

template <class T>
void AddSystemMotionFields(SampleFields<T>& f) {
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* evolve = KernelType(kKernelFloatEvolve);
  // The default direction is +Y and the default attraction_dir below is -Y, so the two oppose each
  // other until a script changes one of them.
  f.Add("direction", triple, &ParticleSystem::direction, XYZDefault(0, 1, 0));
  f.Add("direction_shift", triple, &ParticleSystem::direction_shift, XYZDefault(0.1f, 0.1f, 0.1f));
  f.Add("speed", number, &ParticleSystem::speed, FloatValue(1.0f));
  f.Add("speed_shift", number, &ParticleSystem::speed_shift);
  f.Add("attraction", number, &ParticleSystem::attraction, FloatValue(1.0f));
  f.Add("attraction_dir", triple, &ParticleSystem::attraction_dir, XYZDefault(0, -1, 0));
  // A stream of triples on the system, whereas the attraction_pos of a single particle is one
  // triple. The two share a name but not a type.
  f.Add("attraction_pos", KernelType(kKernelXYZScaleStream), &ParticleSystem::attraction_pos);
  f.Add("attraction_line", RegisteredTypeOrObject("Outline"), &ParticleSystem::attraction_line);
  f.Add("attraction_face", RegisteredTypeOrObject("Surface"), &ParticleSystem::attraction_face);
  f.Add("attraction_num", KernelType(kKernelInt), &ParticleSystem::attraction_num);
  f.Add("attraction_shift", triple, &ParticleSystem::attraction_shift, XYZDefault(0, 0, 0));
  f.Add("atmosphere_radius", number, &ParticleSystem::atmosphere_radius, FloatValue(0.5f));
  f.Add("blackhole_radius", number, &ParticleSystem::blackhole_radius, FloatValue(0.03f));
  f.Add("resistance", number, &ParticleSystem::resistance, FloatValue(0.02f));
  T* sample = f.Sample();
  // Evolve fields are given by address in the sample rather than by member pointer, and without a
  // default. The shape fields do the same.
  f.AddAt("turbulence_evolve", evolve, &sample->turbulence_evolve);
  f.Add("turbulence_step", KernelType(kKernelInt), &ParticleSystem::turbulence_step, IntValue(20));
  f.Add("turbulence_shift", number, &ParticleSystem::turbulence_shift);
}

template <class T>
void AddSystemCollisionFields(SampleFields<T>& f) {
  ObjType* number = KernelType(kKernelFloat);
  ObjType* text = KernelType(kKernelString);
  ObjType* sound = RegisteredTypeOrObject("Sound");
  // Both collision and collector are strings, not object references, while shield and
  // shield_outline below refer to objects directly.
  f.Add("collision", text, &ParticleSystem::collision);
  f.Add("collector", text, &ParticleSystem::collector);
  f.Add("penetration_rate", number, &ParticleSystem::penetration_rate);
  f.Add("shield", RegisteredTypeOrObject("Geometry"), &ParticleSystem::shield);
  f.Add("shield_outline", RegisteredTypeOrObject("Outline"), &ParticleSystem::shield_outline);
  f.Add("shield_stiffness", number, &ParticleSystem::shield_stiffness, FloatValue(1.0f));
  f.Add("scollision_sound", sound, &ParticleSystem::scollision_sound);
  f.Add("pcollision_sound", sound, &ParticleSystem::pcollision_sound);
}

template <class T>
void AddSystemShapeFields(SampleFields<T>& f) {
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* evolve = KernelType(kKernelFloatEvolve);
  T* s = f.Sample();
  f.Add("size", number, &ParticleSystem::size, FloatValue(3.0f));
  f.Add("size_shift", number, &ParticleSystem::size_shift);
  f.AddAt("size_evolve", evolve, &s->size_evolve);
  f.Add("par_scale", triple, &ParticleSystem::par_scale, XYZDefault(1, 1, 1));
  f.AddAt("xflatness_evolve", evolve, &s->xflatness_evolve);
  f.AddAt("yflatness_evolve", evolve, &s->yflatness_evolve);
  f.AddAt("zflatness_evolve", evolve, &s->zflatness_evolve);
  f.Add("xflatness_shift", number, &ParticleSystem::xflatness_shift);
  f.Add("yflatness_shift", number, &ParticleSystem::yflatness_shift);
  f.Add("zflatness_shift", number, &ParticleSystem::zflatness_shift);
  // The angle has an evolve type of its own, and flash_evolve below uses the integer one. The
  // remaining evolve fields of this group use the float type, so the local "evolve" does not fit
  // these two.
  f.AddAt("angle_evolve", KernelType(kKernelAngleEvolve), &s->angle_evolve);
  f.Add("angle_shift", number, &ParticleSystem::angle_shift);
  f.Add("axis_shift", triple, &ParticleSystem::axis_shift, XYZDefault(0, 0, 0));
  f.AddAt("red_evolve", evolve, &s->red_evolve);
  f.AddAt("green_evolve", evolve, &s->green_evolve);
  f.AddAt("blue_evolve", evolve, &s->blue_evolve);
  f.AddAt("alpha_evolve", evolve, &s->alpha_evolve);
  f.Add("red_shift", number, &ParticleSystem::red_shift);
  f.Add("green_shift", number, &ParticleSystem::green_shift);
  f.Add("blue_shift", number, &ParticleSystem::blue_shift);
  f.Add("alpha_shift", number, &ParticleSystem::alpha_shift);
  f.AddAt("flash_evolve", KernelType(kKernelIntegerEvolve), &s->flash_evolve);
  f.Add("flash_shift", number, &ParticleSystem::flash_shift);
}

template <class T>
void AddSystemSplitFields(SampleFields<T>& f) {
  ObjType* number = KernelType(kKernelFloat);
  ObjType* whole = KernelType(kKernelInt);
  f.Add("split_age", KernelType(kKernelTime), &ParticleSystem::split_age, IntValue(2000));
  f.Add("split_age_shift", number, &ParticleSystem::split_age_shift);
  f.Add("split_min_num", whole, &ParticleSystem::split_min_num, IntValue(1));
  f.Add("split_max_num", whole, &ParticleSystem::split_max_num, IntValue(20));
  f.Add("split_times", whole, &ParticleSystem::split_times, IntValue(1));
  // Declared as a whole number, while split_age has the time type although both default to 2000.
  // Scripts see two different types here.
  f.Add("split_interval", whole, &ParticleSystem::split_interval, IntValue(2000));
  f.Add("split_interval_shift", number, &ParticleSystem::split_interval_shift);
  f.Add("split_speed", number, &ParticleSystem::split_speed);
  f.Add("split_speed_shift", number, &ParticleSystem::split_speed_shift);
  f.Add("split_dir_shift", number, &ParticleSystem::split_dir_shift, FloatValue(20.0f));
  f.Add("split_level", whole, &ParticleSystem::split_level);
  f.Add("gene_age", number, &ParticleSystem::gene_age, FloatValue(0.7f));
  f.Add("gene_speed", number, &ParticleSystem::gene_speed, FloatValue(0.7f));
  f.Add("gene_size", number, &ParticleSystem::gene_size, FloatValue(0.7f));
  f.Add("gene_split_num", number, &ParticleSystem::gene_split_num, FloatValue(0.7f));
  f.Add("gene_trail", number, &ParticleSystem::gene_trail, FloatValue(0.7f));
  f.Add("gene_sound", number, &ParticleSystem::gene_sound, FloatValue(0.7f));
}

template <class T>
void AddSystemTrailFields(SampleFields<T>& f) {
  ObjType* number = KernelType(kKernelFloat);
  ObjType* unit = KernelType(kKernelFloat01);
  f.Add("trail", RegisteredTypeOrObject("Drawable"), &ParticleSystem::trail);
  f.Add("trail_mat", RegisteredTypeOrObject("Material"), &ParticleSystem::trail_mat);
  f.Add("trail_color", KernelType(kKernelColor), &ParticleSystem::trail_color);
  f.Add("trail_length", KernelType(kKernelInt), &ParticleSystem::trail_length);
  f.Add("trail_start_size", number, &ParticleSystem::trail_start_size, FloatValue(1.0f));
  f.Add("trail_end_size", number, &ParticleSystem::trail_end_size, FloatValue(1.0f));
  // Both alphas use the 0-to-1 float type, while the trail sizes above are plain floats. The start
  // alpha defaults to 1, and no default is stated for the end alpha.
  f.Add("trail_start_alpha", unit, &ParticleSystem::trail_start_alpha, FloatValue(1.0f));
  f.Add("trail_end_alpha", unit, &ParticleSystem::trail_end_alpha);
}

template <class T>
void AddSystemFields(ObjClass* cls) {
  // The system declares its own "style" and "size" in the helpers called below. The members
  // already known under these names are disabled first; doing it after the helpers would aim at
  // the new fields instead.
  cls->DisableMember("style");
  cls->DisableMember("size");
  // One sample serves all six helpers, so the fields given by address all point into the same
  // object.
  SampleFields<T> f(cls);
  AddSystemTimingFields(f);
  AddSystemMotionFields(f);
  AddSystemCollisionFields(f);
  AddSystemShapeFields(f);
  AddSystemSplitFields(f);
  AddSystemTrailFields(f);
}

void AddSystemMethods(ObjClass* cls) {
  // A row holds the script name, the native and its parameters in call order. That order must
  // match the Parameter enum in the native: "n" is second and "m" third for SetAttractionSurface,
  // which reads them as positions 1 and 2. The function passed last turns the type names into
  // types.
  AddNativeMethods(cls,
                   {
                       {"Start", nullptr, SystemStart, {}},
                       {"Stop", nullptr, SystemStop, {}},
                       {"Clear", nullptr, SystemClear, {}},
                       {"Sleep", nullptr, SystemSleep, {}},
                       {"Recover", nullptr, SystemRecover, {{"update", "Bool"}}},
                       {"WakeParticles",
                        nullptr,
                        SystemWakeParticles,
                        {{"wake_up_percentage", "Float"}, {"min_number", "Int"}, {"random", "Bool"}}},
                       {"SetSpeed", nullptr, SystemSetSpeed, {{"speed", "Float"}, {"speed_shift", "Float"}}},
                       {"SetAttractionDirection", nullptr, SystemSetAttractionDirection, {{"attraction_dir", "XYZScale"}}},
                       {"SetAttractionOutline", nullptr, SystemSetAttractionOutline, {{"outline", "Outline"}, {"n", "Int"}}},
                       {"SetAttractionSurface",
                        nullptr,
                        SystemSetAttractionSurface,
                        {{"surface", "Surface"}, {"n", "Int"}, {"m", "Int"}}},
                       {"SplitAllParticles", nullptr, SystemSplitAllParticles, {}},
                   },
                   1, RegisteredTypeOrObject);
}

void RegisterParticleSystemClass() {
  ObjType* group = RegisteredType("Group3D");
  if (!group || RegisteredType("ParticleSystem")) return;
  // The emitter and explosion classes take this class as their parent, so the fields and methods
  // added here are not repeated for them.
  auto* cls = new MakingClass<ParticleSystem>("ParticleSystem", group);
  // Several events hand over a "Particle", the class that InitializeParticleClasses registers just
  // before this one.
  DeclareEvents(cls, {
      {"OnKeyStep", {{"step", "Int"}}},
      {"OnEvolveStep", {{"step", "Int"}}},
      {"OnParticleSleep", {{"times", "Int"}}},
      {"OnShieldCollision", {{"par", "Particle"}}},
      {"OnObjectCollision", {{"par", "Particle"}, {"obj", "Object3D"}}},
      {"OnParticleCollision", {{"particle1", "Particle"}, {"particle2", "Particle"}}},
      {"OnParticleDraw", {{"obj", "Drawable"}, {"par", "Particle"}}},
      {"OnSplit", {{"par", "Particle"}}},
  });
  AddSystemFields<ParticleSystem>(cls);
  AddSystemMethods(cls);
}

void RegisterParticleEmitterClass() {
  ObjType* system = RegisteredType("ParticleSystem");
  // Without a registered ParticleSystem there is no parent to build on, and the emitter is skipped
  // without an error.
  if (!system || RegisteredType("ParticleEmitter")) return;
  auto* cls = new MakingClass<ParticleEmitter>("ParticleEmitter", system);
  DeclareEvents(cls, {
      {"OnEmit", {}},
      {"OnLastEmit", {}},
      {"OnEmitEnd", {}},
  });
  SampleFields<ParticleEmitter> f(cls);
  ObjType* drawable = RegisteredTypeOrObject("Drawable");
  ObjType* outline = RegisteredTypeOrObject("Outline");
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* whole = KernelType(kKernelInt);
  ObjType* sound = RegisteredTypeOrObject("Sound");
  // This field belongs to ParticleSystem but is not among the system's own script fields. The
  // emitter publishes it as "particle", and the explosion publishes the same member as "obj".
  f.Add("particle", drawable, &ParticleSystem::particle);
  f.Add("split_particle", drawable, &ParticleEmitter::split_particle);
  f.Add("emit_pos", triple, &ParticleEmitter::emit_pos, XYZDefault(0, 0, 0));
  f.Add("emit_outline", outline, &ParticleEmitter::emit_outline);
  f.Add("emit_surface", RegisteredTypeOrObject("Surface"), &ParticleEmitter::emit_surface);
  f.Add("emit_pos_shift", triple, &ParticleEmitter::emit_pos_shift, XYZDefault(0, 0, 0));
  f.Add("emit_interval", KernelType(kKernelTime), &ParticleEmitter::emit_interval, IntValue(500));
  f.Add("emit_shift", KernelType(kKernelFloat), &ParticleEmitter::emit_shift);
  f.Add("emit_number", whole, &ParticleEmitter::emit_number, IntValue(100));
  f.Add("track", outline, &ParticleEmitter::track);
  // The defaults keep max_gen, 20, above min_gen, 10. Nothing at this point checks the order when
  // a script sets them.
  f.Add("max_gen", whole, &ParticleEmitter::max_gen, IntValue(20));
  f.Add("min_gen", whole, &ParticleEmitter::min_gen, IntValue(10));
  f.Add("colors", KernelType(kKernelColorStream), &ParticleEmitter::colors);
  f.Add("emit_sound", sound, &ParticleEmitter::emit_sound);
  f.Add("split_sound", sound, &ParticleEmitter::split_sound);
  AddNativeMethods(cls, {{"Emit", nullptr, EmitterEmit, {}}}, 1, RegisteredTypeOrObject);
}

// The geometry's "Explode" takes an explosion; its parameter names the
// explosion class while that class lives.
void TypeExplodeParameter(ObjType* type) {
  ObjType* geometry = RegisteredType("Geometry");
  // The cast gives null when Geometry has no "Explode" or has a child of that name that is not a
  // class. The function then returns with nothing changed.
  auto* method = geometry ? dynamic_cast<ObjClass*>(geometry->MyChild("Explode")) : nullptr;
  if (!method || !type) return;
  // NextIO takes no argument, so the method itself holds the place of the outer walk, and the loop
  // body must not start another walk over the same method. Elements may lack a name, hence the
  // null test before strcmp. The walk does not stop at a match: each element called "explosion"
  // gets the new type.
  for (ObjType* io = method->FirstIO(); io; io = method->NextIO())
    for (ObjTupleEleName* element = io->FirstElement(); element; element = io->NextElement(element))
      if (element->Name() && std::strcmp(element->Name(), "explosion") == 0) element->declaredType = type;
  // Called once after the walk, whether or not an element matched, but not on the early return
  // above.
  MoveClassEpoch();
}

// Behaves like the class objects made for the other types, with inherited constructors, except
// that it undoes its link from Geometry when it is cleared.
class ParticleExplosionClass : public MakingClass<ParticleExplosion> {
 public:
  using MakingClass::MakingClass;
  // The parameter is set back to the general Object type before the base class clears this one. In
  // the reverse order, "Explode" would still name the explosion class while it is being taken
  // down.
  void Clearance() override {
    TypeExplodeParameter(RegisteredTypeOrObject("Object"));
    MakingClass::Clearance();
  }
};

void RegisterParticleExplosionClass() {
  ObjType* system = RegisteredType("ParticleSystem");
  if (!system || RegisteredType("ParticleExplosion")) return;
  // Made from the derived class above, not from plain MakingClass, so that Clearance can undo the
  // retyping done at the end of this function.
  auto* cls = new ParticleExplosionClass("ParticleExplosion", system);
  RedeclareAsMade(RegisteredType("ParticleExplosion"), {"direction"});
  DeclareEvents(cls, {
      {"OnExplode", {}},
      {"OnExplodeEnd", {}},
  });
  SampleFields<ParticleExplosion> f(cls);
  ParticleExplosion* s = f.Sample();
  f.Add("ex_style", RegisteredTypeOr("ExParticleStyle", kKernelInt), &ParticleExplosion::ex_style);
  // The script name "obj" stands for the inherited member "particle", so C++ code that reads
  // particle gets what a script assigned to obj.
  f.Add("obj", RegisteredTypeOrObject("Drawable"), &ParticleSystem::particle);
  f.Add("explode_age", KernelType(kKernelTime), &ParticleExplosion::explode_age, IntValue(500));
  f.Add("explode_sound", RegisteredTypeOrObject("Sound"), &ParticleExplosion::explode_sound);
  f.Add("explode_image", RegisteredTypeOrObject("Drawable"), &ParticleExplosion::explode_image);
  f.AddAt("image_size", KernelType(kKernelFloatEvolve), &s->image_size);
  f.AddAsMade("image_frame", KernelType(kKernelInt), &ParticleExplosion::image_frame);
  AddNativeMethods(cls, {{"Explode", nullptr, ExplosionExplode, {}}}, 1, RegisteredTypeOrObject);
  // Stores a pointer to the new class in Geometry's method. ParticleExplosionClass::Clearance is
  // the counterpart, and a change to one has to be matched in the other. If Geometry is not
  // registered by now, the parameter keeps its earlier type.
  TypeExplodeParameter(cls);
}

}  // namespace

void InitializeParticleClasses() {
  // Without a script context or the Group3D class nothing is registered, not even the sets. A
  // repeated call adds nothing twice, since each step tests for its own names first.
  if (!g_scriptContext || !RegisteredType("Group3D")) return;
  // The order matters because a failed lookup gives no error. Fields typed by a set fall back to
  // integers if the set comes later, and the emitter and explosion are skipped if ParticleSystem
  // does not exist yet.
  RegisterParticleSets();
  RegisterParticleClass();
  RegisterParticleSystemClass();
  RegisterParticleEmitterClass();
  RegisterParticleExplosionClass();
}
