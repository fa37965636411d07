// The set "BranchStyle" and the script classes "BranchNodeSpec" (on
// "Object"; no script creates one), "BranchSpec", "LeafSpec" and
// "BranchSystem" (on "Group3D") with its method "Regenerate": the unit
// "InitializeBranchSystemClasses" of the 2D classes.
#include "engine/3d/objects/plants/branch_system.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"

namespace {

// The number is written over a ZeroValue, so whatever part of the Value the double does not cover
// is zero. Angle fields take their default as a double through here, while the plain number fields
// use FloatValue.
Value AngleDefault(double angle) {
  Value v = ZeroValue();
  v.d = angle;
  return v;
}

// A name's place in the list is the number it is registered with, from 0 for ConeRandomGrow to 8
// for BillboardLeaf. A name put in the middle would renumber all that follow it, so a new one
// belongs at the end.
void RegisterBranchStyle() {
  if (RegisteredType("BranchStyle")) return;
  auto* set = new TypeSet("BranchStyle");
  unsigned short bit = 0;
  for (const char* name : {"ConeRandomGrow", "FanGrow", "NonProportional", "ParentAsStem", "LeafFaceCenter",
                           "FanFaceCenter", "NoTextureInherit", "PatternedFork", "BillboardLeaf"})
    set->AddName(name, bit++);
}

// Add takes a member pointer, but AddAt takes an address inside the sample object, so the evolve
// fields must be given through `s`, the sample of this same `f`.
template <class T>
void AddNodeSpecFields(SampleFields<T>& f) {
  ObjType* number = KernelType(kKernelFloat);
  ObjType* whole = KernelType(kKernelInt);
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* floats = KernelType(kKernelFloats);
  ObjType* evolve = KernelType(kKernelFloatEvolve);
  T* s = f.Sample();
  f.Add("length", number, &T::length, FloatValue(4.0f));
  f.Add("length_shift", number, &T::length_shift);
  // A flat leaf grid takes its row count from these two defaults: at a scale of 1, length 4 over
  // step 0.3 gives 13.3, cut to 13 rows.
  f.Add("step_length", number, &T::step_length, FloatValue(0.3f));
  f.Add("step_length_shift", number, &T::step_length_shift);
  // The field falls back to a plain integer type when the set is not registered, which is why the
  // set is registered before the classes.
  f.Add("style", RegisteredTypeOr("BranchStyle", kKernelInt), &T::style);
  f.Add("spine", RegisteredTypeOrObject("OutlineCurve"), &T::spine);
  f.AddAt("hardness", evolve, &s->hardness);
  f.Add("hardness_shift", number, &T::hardness_shift);
  f.Add("displacement", number, &T::displacement);
  f.Add("displacement_shift", number, &T::displacement_shift);
  f.Add("cross_section", RegisteredTypeOrObject("Outline"), &T::cross_section);
  f.Add("cross_section_dist", floats, &T::cross_section_dist);
  // For a flat leaf this is the number of columns, and a value below 1 leaves the leaf without a
  // grid.
  f.Add("cross_section_step", whole, &T::cross_section_step, IntValue(8));
  f.AddAt("thick", evolve, &s->thick);
  f.Add("thick_shift", number, &T::thick_shift);
  f.AddAt("twist", KernelType(kKernelAngleEvolve), &s->twist);
  f.Add("twist_shift", number, &T::twist_shift);
  f.AddAt("curve_amp", evolve, &s->curve_amp);
  f.Add("curve_amp_shift", number, &T::curve_amp_shift);
  f.AddAt("curve_length", evolve, &s->curve_length);
  f.Add("curve_length_shift", number, &T::curve_length_shift);
  f.Add("curve_axis_shift", triple, &T::curve_axis_shift, XYZDefault(0, 0, 0));
  f.Add("start_fork_length", number, &T::start_fork_length, FloatValue(2.0f));
  f.AddAt("fork_length", evolve, &s->fork_length);
  f.Add("fork_length_shift", number, &T::fork_length_shift);
  f.Add("fork_min_num", whole, &T::fork_min_num, IntValue(1));
  f.Add("fork_max_num", whole, &T::fork_max_num, IntValue(2));
  // Leaf groups clamp this to at least 1, so zero or a negative number still grows one layer.
  f.Add("fork_layer", whole, &T::fork_layer, IntValue(1));
  f.Add("fork_angle", KernelType(kKernelAngle360), &T::fork_angle, AngleDefault(1.0471975333));
  f.Add("fork_angle_shift", number, &T::fork_angle_shift);
  // Unset is a marker, not a direction: a leaf group then forks about the direction of the branch
  // that carries it.
  f.Add("fork_axis", triple, &T::fork_axis, XYZDefault(kPlantUnset, kPlantUnset, kPlantUnset));
  f.Add("fork_axis_shift", triple, &T::fork_axis_shift, XYZDefault(0, 0, 0));
  f.Add("fork_spectrum", floats, &T::fork_spectrum);
  // The default is one full turn, in radians.
  f.Add("sweep_angle", KernelType(kKernelAngle), &T::sweep_angle, AngleDefault(kPlantTwoPi));
  f.AddAt("sweep_thick", evolve, &s->sweep_thick);
  f.AddAt("sweep_length", evolve, &s->sweep_length);
  f.Add("layer_angles", KernelType(kKernelAngleStream), &T::layer_angles);
  f.AddAt("layer_thick", evolve, &s->layer_thick);
  f.AddAt("layer_length", evolve, &s->layer_length);
  f.Add("fan_face", triple, &T::fan_face, XYZDefault(kPlantUnset, kPlantUnset, kPlantUnset));
  f.Add("influence", floats, &T::influence);
  f.Add("influence_shift", number, &T::influence_shift);
  f.Add("color_variation", KernelType(kKernelColorStream), &T::color_variation);
  f.AddAt("red_evolve", evolve, &s->red_evolve);
  f.AddAt("green_evolve", evolve, &s->green_evolve);
  f.AddAt("blue_evolve", evolve, &s->blue_evolve);
  f.AddAt("alpha_evolve", evolve, &s->alpha_evolve);
  // The four shifts are the spreads of the colour jitter made in GetBranchColorMatrix. A channel
  // whose shift is zero or less keeps the kind's colour exactly.
  f.Add("red_shift", number, &T::red_shift);
  f.Add("green_shift", number, &T::green_shift);
  f.Add("blue_shift", number, &T::blue_shift);
  f.Add("alpha_shift", number, &T::alpha_shift);
  // The texture and, below, the transparency are flagged as not saved, while the material between
  // them carries no such flag.
  MarkField(f.Add("texture", KernelType(kKernelImageStruct), &T::texture), kFieldNotSaved);
  f.Add("material", RegisteredTypeOrObject("Material"), &T::material);
  MarkField(f.Add("transparency", number, &T::transparency), kFieldNotSaved);
}

// A plain ObjClass is used here where the kinds derived from it use MakingClass. It still has to
// be registered, as it is their base and the type of the fields that refer to a kind.
void RegisterBranchNodeSpecClass() {
  ObjType* base = RegisteredType("Object");
  if (!base || RegisteredType("BranchNodeSpec")) return;
  auto* cls = new ObjClass("BranchNodeSpec", base);
  SampleFields<BranchNodeSpec> f(cls);
  AddNodeSpecFields(f);
}

void RegisterBranchSpecClass() {
  ObjType* base = RegisteredType("BranchNodeSpec");
  // A missing base makes the function return without a word, so the class would simply not exist
  // if this ran before RegisterBranchNodeSpecClass.
  if (!base || RegisteredType("BranchSpec")) return;
  auto* cls = new MakingClass<BranchSpec>("BranchSpec", base);
  SampleFields<BranchSpec> f(cls);
  ObjType* whole = KernelType(kKernelInt);
  // The type is the common base, so the top and root forks of a branch can be of a branch kind or
  // a leaf kind.
  ObjType* kind = RegisteredTypeOrObject("BranchNodeSpec");
  ObjType* evolve = KernelType(kKernelFloatEvolve);
  f.Add("top_num", whole, &BranchSpec::top_num, IntValue(1));
  f.Add("top_branch", kind, &BranchSpec::top_branch);
  f.Add("root_branch", kind, &BranchSpec::root_branch);
  f.Add("root_num", whole, &BranchSpec::root_num);
  f.AddAtAsMade("contour", evolve, &f.Sample()->contour);
  f.AddAtAsMade("scale", evolve, &f.Sample()->scale);
  // The unset marker is the default because zero is itself a usable angle; the value has to be
  // tested before it is used as one.
  f.Add("turn_angle", KernelType(kKernelAngle360), &BranchSpec::turn_angle, AngleDefault(kPlantUnset));
  f.Add("turn_shift", KernelType(kKernelFloat), &BranchSpec::turn_shift);
  f.Add("turn_start", KernelType(kKernelAngle360), &BranchSpec::turn_start, AngleDefault(kPlantUnset));
}

void RegisterLeafSpecClass() {
  ObjType* base = RegisteredType("BranchNodeSpec");
  if (!base || RegisteredType("LeafSpec")) return;
  auto* cls = new MakingClass<LeafSpec>("LeafSpec", base);
  SampleFields<LeafSpec> f(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  // When this holds a Surface, the leaf copies its points. Otherwise the leaf is built from the
  // spine, the cross section or a flat grid.
  f.Add("surface", RegisteredTypeOrObject("Surface"), &LeafSpec::surface);
  f.Add("spine_step", KernelType(kKernelInt), &LeafSpec::spine_step);
  // The scale multiplies the pixel size of the material's picture when there is one, and is itself
  // the leaf's size when there is none.
  f.Add("leaf_scale", triple, &LeafSpec::leaf_scale, XYZDefault(1, 1, 1));
  f.Add("leaf_scale_shift", triple, &LeafSpec::leaf_scale_shift, XYZDefault(0, 0, 0));
  f.Add("stem_position", triple, &LeafSpec::stem_position, XYZDefault(0, 0, 0));
  // Unset lets PlaceLeaf choose the axis by the leaf's shape: y for the stem of a surface, z for
  // the stem of a built grid.
  f.Add("stem_orientation", triple, &LeafSpec::stem_orientation, XYZDefault(kPlantUnset, kPlantUnset, kPlantUnset));
  f.Add("face_orientation", triple, &LeafSpec::face_orientation, XYZDefault(kPlantUnset, kPlantUnset, kPlantUnset));
  // Unset means that the leaf's face is not turned toward a fixed direction.
  f.Add("leaf_face", triple, &LeafSpec::leaf_face, XYZDefault(kPlantUnset, kPlantUnset, kPlantUnset));
}

// The tree is only freed here and grows again when the plant is next drawn or measured. The answer
// is 0 whether or not the object is a plant, and the result value is left untouched.
unsigned long PlantRegenerate(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (BranchSystem* plant = AsBranchSystem(self)) plant->Regenerate();
  return 0;
}

void RegisterBranchSystemClass() {
  ObjType* base = RegisteredType("Group3D");
  if (!base || RegisteredType("BranchSystem")) return;
  auto* cls = new MakingClass<BranchSystem>("BranchSystem", base);
  SampleFields<BranchSystem> f(cls);
  ObjType* triple = KernelType(kKernelXYZScale);
  ObjType* fraction = KernelType(kKernelFloat01);
  f.Add("branch_spec", RegisteredTypeOrObject("BranchNodeSpec"), &BranchSystem::branch_spec);
  // The defaults from here on repeat the member initialisers of BranchSystem, so a change to one
  // has to be made in the other as well.
  f.Add("attraction", KernelType(kKernelFloat), &BranchSystem::attraction, FloatValue(1.0f));
  f.Add("attraction_dir", triple, &BranchSystem::attraction_dir, XYZDefault(0, -1, 0));
  f.Add("attraction_pos", triple, &BranchSystem::attraction_pos, XYZDefault(kPlantUnset, kPlantUnset, kPlantUnset));
  f.Add("root_pos", triple, &BranchSystem::root_pos, XYZDefault(0, 0, 0));
  f.Add("root_pos_shift", triple, &BranchSystem::root_pos_shift, XYZDefault(0, 0, 0));
  f.Add("trunk_dir", triple, &BranchSystem::trunk_dir, XYZDefault(0, 1, 0));
  f.Add("trunk_dir_shift", triple, &BranchSystem::trunk_dir_shift, XYZDefault(0, 0, 0));
  f.Add("trunk_number", KernelType(kKernelInt), &BranchSystem::trunk_number, IntValue(1));
  f.Add("age", fraction, &BranchSystem::age, FloatValue(1.0f));
  f.Add("top_age", fraction, &BranchSystem::top_age, FloatValue(0.8f));
  AddNativeMethods(cls, {{"Regenerate", nullptr, PlantRegenerate, {}}}, 1, RegisteredTypeOrObject);
}

}  // namespace

// Nothing is registered until the context and Group3D exist, so a call that comes too early can be
// repeated later. Once "BranchSystem" is registered, further calls return at once.
void InitializeBranchSystemClasses() {
  if (!g_scriptContext || RegisteredType("BranchSystem") || !RegisteredType("Group3D")) return;
  // The order matters. The style set and the base class are looked up by name in the steps after
  // them, and "BranchSystem" comes last because its presence is what marks the whole set as
  // registered.
  RegisterBranchStyle();
  RegisterBranchNodeSpecClass();
  RegisterBranchSpecClass();
  RegisterLeafSpecClass();
  RegisterBranchSystemClass();
  ConnectLeafPictures();
}
