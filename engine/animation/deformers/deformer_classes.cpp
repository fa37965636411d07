/*
 * Teaches the script engine the deformer classes: their attributes, attribute types and starting
 * values. InitializeDeformerClasses looks up the "Modifier" class and hands it to one registering
 * function after another; each makes a MakingClass under a base class and fills it through
 * SampleFields, which ties script names to C++ members of a sample object. Types are looked up by
 * name at that moment, so outline and enumeration types have to be registered earlier to be found.
 * Order matters here too: the fixed-size lattices derive from the "VFFD" class, which is made and
 * given its fields just before them.
 */
#include "engine/animation/deformers/deformer_classes.h"

#include <cstring>

#include "engine/animation/deformers/bend.h"
#include "engine/animation/deformers/lattice.h"
#include "engine/animation/deformers/liquid_motion.h"
#include "engine/animation/deformers/noise.h"
#include "engine/animation/deformers/page_curl.h"
#include "engine/animation/deformers/polar_lattice.h"
#include "engine/animation/deformers/sensor_modifier.h"
#include "engine/animation/deformers/twist.h"
#include "engine/animation/deformers/vbool.h"
#include "engine/animation/deformers/warp.h"
#include "engine/animation/deformers/wave_deformer.h"
#include "engine/core/memory.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/value.h"

namespace {

// A default of `count` floats, which the field's descriptor owns.
template <size_t count>
Value DeformerFloats(const float (&values)[count]) {
  // The count is deduced from the braces, so {0, 1, 0} copies three floats. It has to match the
  // field's type: two floats for an XYScale field, three for an XYZScale one. When the allocation
  // fails the value carries a null pointer and nothing is copied.
  Value v = ZeroValue();
  v.p = MemAlloc(sizeof values);
  if (v.p) std::memcpy(v.p, values, sizeof values);
  return v;
}

// IsUnsetCoordinate tests with >=, so a coordinate that starts at exactly this value counts as
// unset.
constexpr float kUnset = kUnsetCoordinate;

// The wave numbers sit in the nested `wave` member, which a plain pointer to member of Kind cannot
// reach, so they are added by their address inside the sample object. Without `frequency` that
// attribute is left out altogether, as for VRadialWave, which has "wave_num" instead. No default
// is passed for "speed", so nothing a caller puts in `start` reaches it.
template <typename Kind>
void AddWaveShape(SampleFields<Kind>& fields, const WaveShape& start, bool frequency) {
  ObjType* number = KernelType(kKernelFloat);
  Kind* sample = fields.Sample();
  fields.AddAt("amplitude", number, &sample->wave.amplitude, FloatValue(start.amplitude));
  if (frequency) fields.AddAt("frequency", number, &sample->wave.frequency, FloatValue(start.frequency));
  fields.AddAt("initial_phase", number, &sample->wave.initialPhase, FloatValue(start.initialPhase));
  fields.AddAt("attenuation", number, &sample->wave.attenuation, FloatValue(start.attenuation));
  fields.AddAtAsMade("speed", number, &sample->wave.speed);
}

// The four curves share one type, found by name when this runs. "OutlineCurve" must be registered
// by then for the attributes to get it.
void RegisterWarp(ObjClass* modifier) {
  auto* cls = new MakingClass<Warp>("Warp", modifier);
  SampleFields<Warp> fields(cls);
  ObjType* curve = RegisteredTypeOrAny("OutlineCurve");
  fields.Add("top_curve", curve, &Warp::topCurve);
  fields.Add("bottom_curve", curve, &Warp::bottomCurve);
  fields.Add("left_curve", curve, &Warp::leftCurve);
  fields.Add("right_curve", curve, &Warp::rightCurve);
}

// The centre the 2D deformers with one share; it starts unset.
template <typename Kind>
void AddCenter(SampleFields<Kind>& fields) {
  // Both coordinates start unset, which is the state that VCenteredModifier replaces: FixCentre
  // with the centre of the outline's bounds, PointCentre with 0.5 for a lone point. A default of 0
  // would count as a centre the script had chosen.
  fields.Add("center", KernelType(kKernelXYScale), &Kind::center, DeformerFloats({kUnset, kUnset}));
}

// The wave count stands in for a frequency here, hence the false passed to AddWaveShape.
void RegisterVRadialWave(ObjClass* modifier) {
  auto* cls = new MakingClass<VRadialWave>("VRadialWave", modifier);
  SampleFields<VRadialWave> fields(cls);
  AddCenter(fields);
  fields.Add("wave_num", KernelType(kKernelInt), &VRadialWave::waveNum, IntValue(18));
  AddWaveShape(fields, WaveShape{}, false);
}

// The planar twist has a centre that starts unset; the spatial one has an origin and a direction.
// Three unset coordinates make HasUnset true for the origin, the condition under which
// FitAlongDirection computes one from the points. The default direction is already +y, the axis
// that function turns directions onto.
void RegisterTwists(ObjClass* modifier) {
  auto* planar = new MakingClass<VTwist>("VTwist", modifier);
  SampleFields<VTwist> flat(planar);
  AddCenter(flat);
  flat.AddAt("angle_evolve", KernelType(kKernelAngleEvolve), &flat.Sample()->angleEvolve);
  auto* cls = new MakingClass<Twist>("Twist", modifier);
  SampleFields<Twist> fields(cls);
  fields.Add("twist_style", RegisteredTypeOr("TwistStyle", kKernelInt), &Twist::twistStyle);
  fields.Add("origin", KernelType(kKernelXYZScale), &Twist::origin, DeformerFloats({kUnset, kUnset, kUnset}));
  fields.Add("direction", KernelType(kKernelXYZScale), &Twist::direction, DeformerFloats({0.0f, 1.0f, 0.0f}));
  fields.AddAt("angle_evolve", KernelType(kKernelAngleEvolve), &fields.Sample()->angleEvolve);
}

// Origin and direction start as they do for Twist. "bend_curve" gets no default, and its type is
// looked up by name like Warp's curves, so the outline types come first. "bend_style" names the
// integer type as the one to use when "BendStyle" is not registered.
void RegisterBend(ObjClass* modifier) {
  auto* cls = new MakingClass<Bend>("Bend", modifier);
  SampleFields<Bend> fields(cls);
  fields.Add("bend_style", RegisteredTypeOr("BendStyle", kKernelInt), &Bend::bendStyle);
  fields.Add("origin", KernelType(kKernelXYZScale), &Bend::origin, DeformerFloats({kUnset, kUnset, kUnset}));
  fields.Add("direction", KernelType(kKernelXYZScale), &Bend::direction, DeformerFloats({0.0f, 1.0f, 0.0f}));
  fields.Add("bend_curve", RegisteredTypeOrAny("OutlineCurve"), &Bend::bendCurve);
}

// "start" and "center" name the same memory, so a script that sets "start" moves center.x. Both
// give kUnset as the default for that float, so it does not matter which default is applied last.
// Saving both would write one coordinate twice.
void RegisterVWave(ObjClass* modifier) {
  auto* cls = new MakingClass<VWave>("VWave", modifier);
  SampleFields<VWave> fields(cls);
  AddCenter(fields);
  // "start" reads the first coordinate of the centre; only "center" is
  // written.
  MarkField(fields.AddAt("start", KernelType(kKernelFloat), &fields.Sample()->center.x, FloatValue(kUnset)),
            kFieldNotSaved);
  fields.Add("direction", KernelType(kKernelXYScale), &VWave::direction, DeformerFloats({1.0f, 0.0f}));
  AddWaveShape(fields, WaveShape{}, true);
}

// Serves Wave and Ripple, which differ in script only by "direction". The test on withDirection
// runs at run time and is no `if constexpr`, so &Kind::direction is compiled for both: each Kind
// needs a `direction` member even when the attribute is not offered.
template <typename Kind>
void RegisterSpatialWave(const char* name, ObjClass* modifier, bool withDirection) {
  auto* cls = new MakingClass<Kind>(name, modifier);
  SampleFields<Kind> fields(cls);
  ObjType* xyz = KernelType(kKernelXYZScale);
  // Unlike the 2D centres this one starts at a real point, the origin, and so does not count as
  // unset.
  fields.Add("center", xyz, &Kind::center, DeformerFloats({0.0f, 0.0f, 0.0f}));
  fields.Add("normal", xyz, &Kind::normal, DeformerFloats({0.0f, 1.0f, 0.0f}));
  if (withDirection) fields.Add("direction", xyz, &Kind::direction, DeformerFloats({1.0f, 0.0f, 0.0f}));
  AddWaveShape(fields, WaveShape{}, true);
}

// Wind has its own force attributes in place of a wave shape, so AddWaveShape is not called.
// "direction" is added without a default, while the other attributes state theirs.
void RegisterWind(ObjClass* modifier) {
  auto* cls = new MakingClass<Wind>("Wind", modifier);
  SampleFields<Wind> fields(cls);
  ObjType* xyz = KernelType(kKernelXYZScale);
  ObjType* number = KernelType(kKernelFloat);
  fields.Add("center", xyz, &Wind::center, DeformerFloats({0.0f, 0.0f, 0.0f}));
  fields.AddAsMade("direction", xyz, &Wind::direction);
  fields.Add("dir_shift", xyz, &Wind::dirShift, DeformerFloats({0.0f, 0.0f, 0.0f}));
  fields.Add("max_force", number, &Wind::maxForce, FloatValue(10.0f));
  fields.Add("min_force", number, &Wind::minForce, FloatValue(0.0f));
  fields.Add("gust", number, &Wind::gust, FloatValue(0.0f));
}

// Only the frequency departs from WaveShape's own starting values; amplitude, phase and
// attenuation come from the default-constructed `start`.
void RegisterVRipple(ObjClass* modifier) {
  auto* cls = new MakingClass<VRipple>("VRipple", modifier);
  SampleFields<VRipple> fields(cls);
  AddCenter(fields);
  WaveShape start;
  start.frequency = 100.0f;
  AddWaveShape(fields, start, true);
}

// The enumeration is made first because "noise_style" takes it as its type. A script then picks
// the style by the names given here, each tied to its constant.
void RegisterNoise(ObjClass* modifier) {
  auto* styles = new TypeEnum("NoiseStyle");
  styles->AddName("Random", kNoiseRandom);
  styles->AddName("Gaussian", kNoiseGaussian);
  auto* cls = new MakingClass<Noise>("Noise", modifier);
  SampleFields<Noise> fields(cls);
  fields.Add("noise_style", styles, &Noise::noiseStyle);
  fields.Add("direction", KernelType(kKernelXYZScale), &Noise::direction, DeformerFloats({0.0f, 0.0f, 0.0f}));
  fields.Add("strength", KernelType(kKernelFloat), &Noise::strength, FloatValue(0.001f));
}

// The two factors use the Float01 type while scatter and intensity are plain floats. Both factors
// start at 1.
void RegisterTurbulence(ObjClass* modifier) {
  auto* cls = new MakingClass<Turbulence>("Turbulence", modifier);
  SampleFields<Turbulence> fields(cls);
  ObjType* number = KernelType(kKernelFloat);
  ObjType* unit = KernelType(kKernelFloat01);
  fields.Add("scatter", number, &Turbulence::scatter, FloatValue(20.0f));
  fields.Add("intensity", number, &Turbulence::intensity, FloatValue(4.0f));
  fields.Add("xfactor", unit, &Turbulence::xfactor, FloatValue(1.0f));
  fields.Add("yfactor", unit, &Turbulence::yfactor, FloatValue(1.0f));
}

// The base is the "VFFD" class and not "Modifier", so margin, centre and points are inherited. The
// side is fixed by the template argument, so the two counts are disabled for scripts; they must
// already have been added to VFFD when this runs.
template <int side>
void RegisterFixedVFFD(const char* name, ObjClass* vffd) {
  auto* cls = new MakingClass<VFFDOfSide<side>>(name, vffd);
  cls->DisableMember("x_num");
  cls->DisableMember("y_num");
}

// The defaults make 4 x 4 = 16 points in the plane and 4 x 4 x 4 = 64 in space. The second is the
// one size that FFD::Deform evaluates as a Bézier volume; a script that changes any count moves
// the object to trilinear blending. "points" has no default, as the lattice is built on first use.
void RegisterLattices(ObjClass* modifier) {
  ObjType* count = KernelType(kKernelInt);
  ObjType* number = KernelType(kKernelFloat);
  auto* flat = new MakingClass<VFFD>("VFFD", modifier);
  SampleFields<VFFD> plane(flat);
  plane.Add("x_num", count, &VFFD::xNum, IntValue(4));
  plane.Add("y_num", count, &VFFD::yNum, IntValue(4));
  plane.Add("margin", number, &VFFD::margin, FloatValue(0.0f));
  // For a lattice the centre is a shift in percent of the box, so it starts at 0 and not unset.
  plane.Add("center", KernelType(kKernelXYScale), &VFFD::center, DeformerFloats({0.0f, 0.0f}));
  plane.Add("points", KernelType(kKernelXYScaleStream), &VFFD::points);
  RegisterFixedVFFD<2>("VFFD2x2", flat);
  RegisterFixedVFFD<3>("VFFD3x3", flat);
  RegisterFixedVFFD<4>("VFFD4x4", flat);
  auto* box = new MakingClass<FFD>("FFD", modifier);
  SampleFields<FFD> space(box);
  space.Add("x_num", count, &FFD::xNum, IntValue(4));
  space.Add("y_num", count, &FFD::yNum, IntValue(4));
  space.Add("z_num", count, &FFD::zNum, IntValue(4));
  space.Add("margin", number, &FFD::margin, FloatValue(0.0f));
  space.Add("points", KernelType(kKernelXYZScaleStream), &FFD::points);
  space.Add("center", KernelType(kKernelXYZScale), &FFD::center, DeformerFloats({0.0f, 0.0f, 0.0f}));
}

// The disc and the cylinder start with the same counts, 6 and 2; the cylinder adds "h_num", also
// 2. Their point streams differ in type, XY for the disc and XYZ for the cylinder.
void RegisterPolarLattices(ObjClass* modifier) {
  ObjType* count = KernelType(kKernelInt);
  ObjType* number = KernelType(kKernelFloat);
  auto* disc = new MakingClass<VFFDCircle>("VFFDCircle", modifier);
  SampleFields<VFFDCircle> flat(disc);
  flat.Add("s_num", count, &VFFDCircle::sNum, IntValue(6));
  flat.Add("r_num", count, &VFFDCircle::rNum, IntValue(2));
  flat.Add("margin", number, &VFFDCircle::margin, FloatValue(0.0f));
  flat.Add("points", KernelType(kKernelXYScaleStream), &VFFDCircle::points);
  flat.Add("center", KernelType(kKernelXYScale), &VFFDCircle::center, DeformerFloats({0.0f, 0.0f}));
  auto* cylinder = new MakingClass<FFDCylinder>("FFDCylinder", modifier);
  SampleFields<FFDCylinder> space(cylinder);
  space.Add("margin", number, &FFDCylinder::margin, FloatValue(0.0f));
  space.Add("points", KernelType(kKernelXYZScaleStream), &FFDCylinder::points);
  space.Add("center", KernelType(kKernelXYZScale), &FFDCylinder::center, DeformerFloats({0.0f, 0.0f, 0.0f}));
  space.Add("s_num", count, &FFDCylinder::sNum, IntValue(6));
  space.Add("r_num", count, &FFDCylinder::rNum, IntValue(2));
  space.Add("h_num", count, &FFDCylinder::hNum, IntValue(2));
}

void RegisterPageCurl(ObjClass* modifier) {
  auto* styles = new TypeEnum("PageCurlStyle");
  styles->AddName("TurnOver", kPageTurnOver);
  styles->AddName("RollOver", kPageRollOver);
  auto* cls = new MakingClass<PageCurl>("PageCurl", modifier);
  SampleFields<PageCurl> fields(cls);
  // The angle type takes a double, so its default is written to `d` and not made with FloatValue.
  // The number is π/4.
  Value quarter = ZeroValue();
  quarter.d = 0.7853981633974483;
  fields.Add("angle", KernelType(kKernelAngle360), &PageCurl::angle, quarter);
  fields.Add("level", KernelType(kKernelFloat01), &PageCurl::level, FloatValue(1.0f));
  fields.Add("radius", KernelType(kKernelFloat), &PageCurl::radius, FloatValue(35.0f));
  fields.Add("twist", KernelType(kKernelFloat), &PageCurl::twist, FloatValue(0.0f));
  fields.Add("curl_style", styles, &PageCurl::curlStyle);
  fields.Add("evolve_angle", KernelType(kKernelBool), &PageCurl::evolveAngle);
  fields.Add("evolve_radius", KernelType(kKernelBool), &PageCurl::evolveRadius);
}

// "Ruffle"(x, y, depth): each position 0.5 and the depth the modifier's own
// when not given.
unsigned long RuffleNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  // A null object, or one that is no LiquidMotion, makes the cast null, and the call ends without
  // a ruffle.
  auto* water = dynamic_cast<LiquidMotion*>(self);
  if (!water) return 0;
  // A missing argument and one that NumberOf finds no number in are treated alike. With the
  // default depth, Ruffle() becomes (0.5, 0.5, 0.25) and Ruffle(0.2) becomes (0.2, 0.5, 0.25).
  auto number = [&](size_t place, float otherwise) {
    const TaggedValue* given = drawable_natives::ValueArg(args, place);
    const std::optional<double> value = given ? drawable_natives::NumberOf(*given) : std::nullopt;
    return value ? float(*value) : otherwise;
  };
  water->Ruffle(number(0, 0.5f), number(1, 0.5f), number(2, water->depth));
  return 0;
}

void RegisterLiquidMotion(ObjClass* modifier) {
  auto* cls = new MakingClass<LiquidMotion>("LiquidMotion", modifier);
  SampleFields<LiquidMotion> fields(cls);
  ObjType* number = KernelType(kKernelFloat);
  fields.Add("depth", number, &LiquidMotion::depth, FloatValue(0.25f));
  fields.Add("radius", number, &LiquidMotion::radius, FloatValue(35.0f));
  fields.Add("attenuation", number, &LiquidMotion::attenuation, FloatValue(0.1f));
  fields.Add("light_pos", KernelType(kKernelXYZScale), &LiquidMotion::lightPos, DeformerFloats({10.0f, 10.0f, -10.0f}));
  AddNativeMethods(cls, {{"Ruffle", nullptr, RuffleNative, {{"x", "Float"}, {"y", "Float"}, {"depth", "Float"}}}}, 0,
                   RegisteredTypeOrObject);
  // Built with the class, as every water surface shares it.
  LiquidMotion::ShadingTable();
}

// The base class is "Sensor"; the modifier class passed in serves only as the type of the
// attribute. Without a registered "Sensor" the class is skipped, and a later
// InitializeDeformerClasses does not make up for it, since "Warp" is registered by then.
void RegisterSensorModifier(ObjClass* modifier) {
  auto* sensor = dynamic_cast<ObjClass*>(RegisteredType("Sensor"));
  if (!sensor) return;
  auto* cls = new MakingClass<SensorModifier>("SensorModifier", sensor);
  SampleFields<SensorModifier> fields(cls);
  fields.Add("modifier", modifier, &SensorModifier::modifier);
}

void RegisterVBool(ObjClass* modifier) {
  auto* cls = new MakingClass<VBool>("VBool", modifier);
  SampleFields<VBool> fields(cls);
  fields.Add("operation", RegisteredTypeOr("BoolOperator", kKernelInt), &VBool::operation);
}

}  // namespace

// "Warp" is the first class registered, so its presence marks a finished run and a second call
// does nothing. A call made before the script context or "Modifier" exists also does nothing, but
// leaves no mark, so it can be repeated later. A class registered ahead of Warp would be made
// again on such a repeat if Warp had failed.
void InitializeDeformerClasses() {
  auto* modifier = dynamic_cast<ObjClass*>(RegisteredType("Modifier"));
  if (!g_scriptContext || !modifier || RegisteredType("Warp")) return;
  RegisterWarp(modifier);
  RegisterVRadialWave(modifier);
  RegisterTwists(modifier);
  RegisterBend(modifier);
  RegisterVWave(modifier);
  RegisterSpatialWave<Wave>("Wave", modifier, true);
  RegisterWind(modifier);
  RegisterVRipple(modifier);
  RegisterSpatialWave<Ripple>("Ripple", modifier, false);
  RegisterNoise(modifier);
  RegisterTurbulence(modifier);
  RegisterLattices(modifier);
  RegisterPolarLattices(modifier);
  RegisterVBool(modifier);
  RegisterPageCurl(modifier);
  RegisterLiquidMotion(modifier);
  RegisterSensorModifier(modifier);
}
