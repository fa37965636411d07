/*
 * Makes six modifier classes under the class passed in and binds their script field names to C++
 * members. Each class is a MakingClass, and SampleFields adds its fields with a kernel or
 * registered type and, where one is given, a default. Defaults of several floats travel as a
 * memory block built by FloatsDefault.
 */
#include "engine/animation/animators/transform_modifier_classes.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/value.h"
#include "engine/vector/modifiers/deformation.h"
#include "engine/vector/modifiers/morphing.h"
#include "engine/vector/modifiers/transform_modifier.h"

namespace {

// A default of `count` floats, which the field's descriptor owns.
template <size_t count>
Value FloatsDefault(const float (&values)[count]) {
  // The count comes from the braces: {0, 0, 1} makes a block of three floats, 12 bytes. If the
  // allocation fails, the pointer is null and nothing is copied.
  Value v = ZeroValue();
  v.p = MemAlloc(sizeof values);
  if (v.p) std::memcpy(v.p, values, sizeof values);
  return v;
}

// The defaults together change nothing: no shift, no shear and a scale of 1. A scale left at 0
// would collapse an outline onto its centre.
void RegisterTransform(ObjClass* modifier) {
  auto* cls = new MakingClass<VTransform>("Transform", modifier);
  SampleFields<VTransform> fields(cls);
  ObjType* xy = KernelType(kKernelXYScale);
  fields.Add("translation", xy, &VTransform::translation, FloatsDefault({0.0f, 0.0f}));
  fields.Add("scale", xy, &VTransform::scale, FloatsDefault({1.0f, 1.0f}));
  fields.Add("center", xy, &VTransform::center, FloatsDefault({0.0f, 0.0f}));
  fields.Add("shear", xy, &VTransform::shear, FloatsDefault({0.0f, 0.0f}));
  fields.Add("angle", KernelType(kKernelAngle360), &VTransform::angle);
}

// The default axis is z, so a script that sets just the angle turns things within the xy plane.
void RegisterTransform3D(ObjClass* modifier) {
  auto* cls = new MakingClass<Transform3D>("Transform3D", modifier);
  SampleFields<Transform3D> fields(cls);
  ObjType* xyz = KernelType(kKernelXYZScale);
  fields.Add("translation", xyz, &Transform3D::translation, FloatsDefault({0.0f, 0.0f, 0.0f}));
  fields.Add("axis", xyz, &Transform3D::axis, FloatsDefault({0.0f, 0.0f, 1.0f}));
  fields.Add("scale", xyz, &Transform3D::scale, FloatsDefault({1.0f, 1.0f, 1.0f}));
  fields.Add("center", xyz, &Transform3D::center, FloatsDefault({0.0f, 0.0f, 0.0f}));
  fields.Add("angle", KernelType(kKernelAngle360), &Transform3D::angle);
}

// The four streams get no default here, so the shapes to morph between have to come from the
// script.
void RegisterMorphing(ObjClass* modifier) {
  auto* cls = new MakingClass<Morphing>("Morphing", modifier);
  SampleFields<Morphing> fields(cls);
  ObjType* stream = KernelType(kKernelGeoStream);
  fields.Add("start_lines", stream, &Morphing::startLines);
  fields.Add("end_lines", stream, &Morphing::endLines);
  fields.Add("start_points", stream, &Morphing::startPoints);
  fields.Add("end_points", stream, &Morphing::endPoints);
}

// The numbers and the centre have defaults, while attraction_pos is registered without one.
void RegisterDeformation(ObjClass* modifier) {
  auto* cls = new MakingClass<Deformation>("Deformation", modifier);
  SampleFields<Deformation> fields(cls);
  fields.Add("force", KernelType(kKernelFloat), &Deformation::force, FloatValue(0.1f));
  fields.Add("center", KernelType(kKernelXYZScale), &Deformation::center, FloatsDefault({0.0f, 0.0f, 0.0f}));
  fields.Add("attraction_pos", KernelType(kKernelXYZScaleStream), &Deformation::attractionPos);
  fields.Add("offset", KernelType(kKernelFloat), &Deformation::offset, FloatValue(1.0f));
  fields.Add("recover_step", KernelType(kKernelInt), &Deformation::recoverStep, IntValue(20));
}

}  // namespace

// The parent class must exist before this call. The two matrix types are looked up by name as it
// runs, so TM2D and TM3D should be registered earlier too.
void RegisterTransformModifierClasses(ObjClass* modifier) {
  RegisterTransform(modifier);
  RegisterTransform3D(modifier);
  auto* planar = new MakingClass<MTransform>("MTransform", modifier);
  SampleFields<MTransform>(planar).AddAsMade("matrix", RegisteredTypeOrAny("TM2D"), &MTransform::matrix);
  auto* spatial = new MakingClass<MTransform3D>("MTransform3D", modifier);
  SampleFields<MTransform3D>(spatial).AddAsMade("matrix", RegisteredTypeOrAny("TM3D"), &MTransform3D::matrix);
  RegisterMorphing(modifier);
  RegisterDeformation(modifier);
}
