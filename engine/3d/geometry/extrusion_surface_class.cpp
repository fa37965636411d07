// The script class "ExtrusionSurface" and its set "ExtrusionStyle".
#include "engine/3d/geometry/extrusion_surface.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/name_enum_value.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

void RegisterExtrusionStyle() {
  // Makes a second registration harmless: the set already registered stays as it is.
  if (RegisteredType("ExtrusionStyle")) return;
  auto* set = new TypeSet("ExtrusionStyle");
  // Numbers are bit positions from 0 to 7, not masks.
  const std::pair<const char*, unsigned short> names[] = {
      {"SimpleExtrusion", 0}, {"RotationPerSec", 1}, {"ScalePerSec", 2}, {"CenterPerSec", 3},
      {"OrientationPerSec", 4}, {"ParallelY", 5},  {"ParallelX", 6},   {"MultiCrossSection", 7}};
  for (const auto& [name, bit] : names) {
    NameSetValue* added = set->AddName(name, bit);
    // Read, but left out when a value is written as text.
    if (added && (bit == 5 || bit == 6)) added->nameFlags |= kNameSecondBitName;
  }
}

}  // namespace

// The style set has to be registered first, because the "ex_style" field looks its type up by name
// and is registered as an int when the lookup finds nothing.
void RegisterExtrusionSurface(ObjType* surface) {
  RegisterExtrusionStyle();
  auto* cls = new MakingClass<ExtrusionSurface>("ExtrusionSurface", surface);
  // The grid comes from the record here, so the inherited point array and its two sizes are
  // disabled for this class.
  for (const char* inherited : {"points", "i_num", "j_num"}) cls->DisableMember(inherited);
  SampleFields<ExtrusionSurface> f(cls);
  // The addresses given to AddAt must lie inside this sample object, so r has to be a reference; a
  // copy of the record would give addresses outside it.
  ExtrusionRecord& r = f.Sample()->record;
  ObjType* outline = RegisteredTypeOrAny("Outline");
  ObjType* evolve = KernelType(kKernelFloatEvolve);
  f.AddAt("ex_style", RegisteredTypeOr("ExtrusionStyle", kKernelInt), &r.style);
  f.AddAt("cross_section", outline, &r.cross_section);
  f.AddAt("spine", outline, &r.spine);
  f.AddAt("spine_step", KernelType(kKernelInt), &r.spine_step);
  // The evolving values are registered at their records; each field adds
  // its type's head offset.
  f.AddAt("rotation", KernelType(kKernelAngleEvolve), &r.rotation);
  f.AddAt("scale", evolve, &r.scale);
  f.AddAt("flatness", evolve, &r.flatness);
  f.AddAt("xcenter", evolve, &r.xcenter);
  f.AddAt("ycenter", evolve, &r.ycenter);
  f.AddAt("xscale_center", evolve, &r.xscale_center);
  f.AddAt("yscale_center", evolve, &r.yscale_center);
  // Orientation is a stream and not an evolving value, which is why GeneratesGrid matches it by
  // its own address.
  f.AddAt("orientation", KernelType(kKernelXYZStream), &r.orientation);
}
