// The script classes of the primitive meshes: "PrimitiveFace" (on
// "FaceSet"), which cannot be made by name, and its kinds; the enumeration
// "IndexStyle".
#include "engine/3d/geometry/primitive_face.h"
#include "engine/3d/scene/scene_classes.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/value.h"

namespace {

// A kind on "PrimitiveFace", made by name; its generated arrays are not
// the script's to set.
template <class Kind>
ObjClass* PrimitiveKindClass(const char* name) {
  ObjType* base = RegisteredType("PrimitiveFace");
  // "PrimitiveFace" must be registered before its kinds, which are built on it. Null also comes
  // back when the name is taken, and the callers stop on null, so a second registration adds no
  // field twice.
  if (!base || RegisteredType(name)) return nullptr;
  auto* kind = new MakingClass<Kind>(name, base);
  for (const char* hidden : {"points", "index", "data"}) kind->DisableMember(hidden);
  return kind;
}

}  // namespace

// Without "FaceSet" nothing is registered here, and PrimitiveKindClass then finds no base and
// gives null for the kinds as well.
void RegisterPrimitiveFaceClass() {
  ObjType* faces = RegisteredType("FaceSet");
  if (!faces || RegisteredType("PrimitiveFace")) return;
  // A plain class: its NewObject makes nothing, so only the kinds are made.
  auto* primitive = new ObjClass("PrimitiveFace", faces);
  primitive->DisableMember("source");
  primitive->DisableMember("motion");
  SampleFields<PrimitiveFace> f(primitive);
  // The editing fields are added to this class so that the kinds built on it share one
  // declaration. No default is passed for them; the members themselves start as null.
  f.Add("edit_mesh", KernelType(kKernelXYZScaleStream), &PrimitiveFace::edit_mesh);
  f.Add("add_index", KernelType(kKernelIntegers), &PrimitiveFace::add_index);
  f.Add("del_index", KernelType(kKernelIntegers), &PrimitiveFace::del_index);
}

void RegisterGeoBoxClass() {
  ObjClass* box = PrimitiveKindClass<GeoBox>("GeoBox");
  // The type is looked up by name, and ahead of the null test, so the call is also made when the
  // class was there already and box is null. It names shape_hint because GeoBox's constructor sets
  // its own value for it; Pyramid's constructor does not, and Pyramid has no such call.
  RedeclareAsMade(RegisteredType("GeoBox"), {"shape_hint"});
  if (!box) return;
  SampleFields<GeoBox> f(box);
  f.Add("size", KernelType(kKernelWHDScale), &GeoBox::size, XYZDefault(10, 10, 10));
  // These defaults repeat the member initialisers in the header, and for level also the fallback
  // in CheckStoredSizes. Change all of them together, or the declared default and a fresh object
  // disagree.
  f.Add("level", KernelType(kKernelInt), &GeoBox::level, IntValue(1));
}

void RegisterPyramidClass() {
  ObjClass* pyramid = PrimitiveKindClass<Pyramid>("Pyramid");
  if (!pyramid) return;
  SampleFields<Pyramid> f(pyramid);
  f.Add("r", KernelType(kKernelFloat), &Pyramid::r, FloatValue(5));
  f.Add("h", KernelType(kKernelFloat), &Pyramid::h, FloatValue(10));
  f.Add("edges", KernelType(kKernelInt), &Pyramid::edges, IntValue(4));
}

void RegisterGeoTubeClass() {
  ObjClass* tube = PrimitiveKindClass<GeoTube>("GeoTube");
  RedeclareAsMade(RegisteredType("GeoTube"), {"shape_hint"});
  if (!tube) return;
  SampleFields<GeoTube> f(tube);
  ObjType* number = KernelType(kKernelFloat);
  f.Add("inner_r_top", number, &GeoTube::inner_r_top, FloatValue(2));
  f.Add("inner_r_bottom", number, &GeoTube::inner_r_bottom, FloatValue(2));
  f.Add("outer_r_top", number, &GeoTube::outer_r_top, FloatValue(4));
  f.Add("outer_r_bottom", number, &GeoTube::outer_r_bottom, FloatValue(4));
  f.Add("length", number, &GeoTube::length, FloatValue(10));
  // Of these fields only edges and height_step decide how many points the tube has (2 * 12 * 2 =
  // 48 by default), so they are the two that AllowAttrChange limits. The radii and the length only
  // move points.
  f.Add("edges", KernelType(kKernelInt), &GeoTube::edges, IntValue(12));
  f.Add("height_step", KernelType(kKernelInt), &GeoTube::height_step, IntValue(2));
}

void RegisterGeoTorusClass() {
  ObjClass* torus = PrimitiveKindClass<GeoTorus>("GeoTorus");
  RedeclareAsMade(RegisteredType("GeoTorus"), {"shape_hint"});
  if (!torus) return;
  SampleFields<GeoTorus> f(torus);
  f.Add("inner_r", KernelType(kKernelFloat), &GeoTorus::inner_r, FloatValue(5));
  f.Add("outer_r", KernelType(kKernelFloat), &GeoTorus::outer_r, FloatValue(10));
  f.Add("edges", KernelType(kKernelInt), &GeoTorus::edges, IntValue(20));
  f.Add("section_edges", KernelType(kKernelInt), &GeoTorus::section_edges, IntValue(8));
}

void RegisterGeoCylinderClass() {
  ObjClass* cylinder = PrimitiveKindClass<GeoCylinder>("GeoCylinder");
  RedeclareAsMade(RegisteredType("GeoCylinder"), {"shape_hint"});
  if (!cylinder) return;
  SampleFields<GeoCylinder> f(cylinder);
  ObjType* number = KernelType(kKernelFloat);
  f.Add("r_top", number, &GeoCylinder::r_top, FloatValue(4));
  f.Add("r_bottom", number, &GeoCylinder::r_bottom, FloatValue(4));
  f.Add("h", number, &GeoCylinder::h, FloatValue(10));
  f.Add("edges", KernelType(kKernelInt), &GeoCylinder::edges, IntValue(12));
  f.Add("height_step", KernelType(kKernelInt), &GeoCylinder::height_step, IntValue(2));
}

void RegisterIndexStyleEnum() {
  if (RegisteredType("IndexStyle")) return;
  auto* style = new TypeEnum("IndexStyle");
  style->AddName("Square", kIndexSquare);
  style->AddName("Hexagon", kIndexHexagon);
}

void RegisterGeoPlaneClass() {
  ObjClass* plane = PrimitiveKindClass<GeoPlane>("GeoPlane");
  RedeclareAsMade(RegisteredType("GeoPlane"), {"shape_hint"});
  if (!plane) return;
  SampleFields<GeoPlane> f(plane);
  ObjType* number = KernelType(kKernelFloat);
  f.Add("x_size", number, &GeoPlane::x_size, FloatValue(10));
  f.Add("y_size", number, &GeoPlane::y_size, FloatValue(10));
  f.Add("i_num", KernelType(kKernelInt), &GeoPlane::i_num, IntValue(10));
  f.Add("j_num", KernelType(kKernelInt), &GeoPlane::j_num, IntValue(10));
  // The enumeration is fetched by name at this moment, so RegisterIndexStyleEnum has to run before
  // this function.
  f.Add("ix_style", RegisteredType("IndexStyle"), &GeoPlane::ix_style, IntValue(kIndexSquare));
  // GeoPlane's ratio is not declared to the script: GeneratePoints works it out, and
  // TransferAttributes copies it by hand.
  f.Add("keep_ratio", KernelType(kKernelBool), &GeoPlane::keep_ratio);
}
