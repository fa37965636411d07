/*
 * Declares the flat primitives and their 3D twins to the script system, with the script name, type
 * and default of their fields. InitializeOutlinePrimitiveClasses finds the Outline class, makes a
 * flat and a 3D base under it, then the corner enum, then the kinds. A kind with a 3D twin has one
 * field table, which RegisterPair applies to both classes. The order matters: the bases must exist
 * before their kinds, and the enum before the rectangle that looks it up by name.
 */
#include "engine/vector/primitives/primitive_kinds.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/value.h"
#include "engine/vector/primitives/outline_char.h"

// ---- Registration --------------------------------------------------------------------------

namespace primitive_classes {

ObjType* Kernel(KernelSlot code) { return KernelType(code); }

// Packs three floats into a heap block that the value points to. If the allocation fails, the
// value goes back with a null pointer, and the caller is not told otherwise. The block is not
// freed here.
Value TripleValue(float x, float y, float z) {
  Value v = ZeroValue();
  v.p = MemAlloc(sizeof(XYZ));
  if (v.p) {
    const XYZ triple{x, y, z};
    std::memcpy(v.p, &triple, sizeof triple);
  }
  return v;
}

// "OutlinePrimitive3D" makes no objects either.
ObjClass* RegisterBase3D(ObjType* outline) {
  auto* cls = new ObjClass("OutlinePrimitive3D", outline);
  // The sample is a circle, a kind that can be made, and it inherits the OutlinePrimitive3D
  // members added below.
  SampleFields<OutlineCircle3D> fields(cls);
  fields.Add("center", Kernel(kKernelXYZScale), &OutlinePrimitive3D::center, TripleValue(0, 0, 0));
  fields.Add("scale", Kernel(kKernelXYZScale), &OutlinePrimitive3D::scale, TripleValue(1, 1, 1));
  fields.Add("axis", Kernel(kKernelXYZScale), &OutlinePrimitive3D::axis, TripleValue(0, 0, 1));
  fields.Add("angle", Kernel(kKernelAngle), &OutlinePrimitive3D::angle);
  fields.Add("reverse", Kernel(kKernelBool), &OutlinePrimitive3D::reverse);
  // Unlike the flat base, this class does not add "step" as a new field but redeclares it from the
  // sample.
  cls->RedeclareAsMade("step", fields.Sample());
  return cls;
}

// A flat kind and its 3D twin share their parameter table.
template <class Flat, class ThreeD, class Fields>
void RegisterPair(const char* name, ObjClass* base, ObjClass* base3D, Fields addFields) {
  SampleFields<Flat> flat(new MakingClass<Flat>(name, base));
  addFields(flat);
  // The joined name is a temporary that dies at the end of this declaration, so MakingClass must
  // not hold on to the pointer.
  SampleFields<ThreeD> threeD(new MakingClass<ThreeD>((std::string(name) + "3D").c_str(), base3D));
  addFields(threeD);
}

// "OutlinePrimitive" makes no objects: scripts make the kinds.
ObjClass* RegisterBase(ObjType* outline) {
  auto* cls = new ObjClass("OutlinePrimitive", outline);
  // The new class has no fields of its own yet, so this name can only mean the inherited "step".
  // The class's own is added below.
  cls->DisableMember("step");
  SampleFields<OutlinePrimitive> fields(cls);
  // The default -1 fails the step > 0 test in OutlineRect::GetNum, which then works out a count
  // itself.
  fields.Add("step", Kernel(kKernelInt), &Outline::step, IntValue(-1));
  fields.Add("center", Kernel(kKernelXYScale), &OutlinePrimitive::center, FloatPairValue(0.5f, 0.5f));
  fields.Add("scale", Kernel(kKernelXYScale), &OutlinePrimitive::scale, FloatPairValue(1, 1));
  fields.Add("angle", Kernel(kKernelAngle), &OutlinePrimitive::angle);
  fields.Add("shear", Kernel(kKernelXYScale), &OutlinePrimitive::shear, FloatPairValue(0, 0));
  fields.Add("reverse", Kernel(kKernelBool), &OutlinePrimitive::reverse);
  return cls;
}

// The class of the fields' sample.
template <class Fields>
using SampleOf = std::remove_pointer_t<decltype(std::declval<Fields&>().Sample())>;

void RegisterRects(ObjClass* base, ObjClass* base3D) {
  // The lambda is compiled twice, with T as OutlineRect and then OutlineRect3D, so both classes
  // must keep the same member names. The same holds for the other pairs.
  RegisterPair<OutlineRect, OutlineRect3D>("Rect", base, base3D, [](auto& fields) {
    using T = SampleOf<decltype(fields)>;
    fields.Add("a", Kernel(kKernelFloat), &T::a, FloatValue(0.5f));
    fields.Add("b", Kernel(kKernelFloat), &T::b, FloatValue(0.5f));
    fields.Add("roundness", Kernel(kKernelFloat), &T::roundness);
    // The type is fetched by name, so "RectCornerStyle" must be registered already. The context is
    // not tested here; InitializeOutlinePrimitiveClasses has done that.
    fields.Add("corner_style", g_scriptContext->GetObjectClass("RectCornerStyle"), &T::cornerStyle);
  });
}

void RegisterMeshes(ObjClass* base, ObjClass* base3D) {
  RegisterPair<OutlineMesh, OutlineMesh3D>("Mesh", base, base3D, [](auto& fields) {
    using T = SampleOf<decltype(fields)>;
    fields.Add("a", Kernel(kKernelFloat), &T::a, FloatValue(0.5f));
    fields.Add("b", Kernel(kKernelFloat), &T::b, FloatValue(0.4f));
    fields.Add("a_num", Kernel(kKernelInt), &T::aNum, IntValue(9));
    fields.Add("b_num", Kernel(kKernelInt), &T::bNum, IntValue(9));
  });
}

void RegisterCircles(ObjClass* base, ObjClass* base3D) {
  RegisterPair<OutlineCircle, OutlineCircle3D>("Circle", base, base3D, [](auto& fields) {
    using T = SampleOf<decltype(fields)>;
    fields.Add("r", Kernel(kKernelFloat), &T::r, FloatValue(0.5f));
    // This default lies between 6.2831 and 6.2832, the range OutlineCircle3D::IsOpenShape takes as
    // a whole turn. A coarser value such as 6.28 would make the default circle an open arc.
    fields.Add("sweep_angle", Kernel(kKernelAngle), &T::sweepAngle, DoubleValue(6.2831852));
    fields.Add("start_angle", Kernel(kKernelAngle360), &T::startAngle);
  });
}

void RegisterSpirals(ObjClass* base, ObjClass* base3D) {
  RegisterPair<OutlineSpiral, OutlineSpiral3D>("Spiral", base, base3D, [](auto& fields) {
    using T = SampleOf<decltype(fields)>;
    fields.Add("a", Kernel(kKernelFloat), &T::a, FloatValue(0.1f));
    fields.Add("sweep_angle", Kernel(kKernelAngle), &T::sweepAngle, DoubleValue(12.5663704));
    // The start angle has the plain angle type here, where the circle and the ellipse use
    // kKernelAngle360.
    fields.Add("start_angle", Kernel(kKernelAngle), &T::startAngle);
  });
}

void RegisterPolygons(ObjClass* base, ObjClass* base3D) {
  RegisterPair<OutlinePolygon, OutlinePolygon3D>("Polygon", base, base3D, [](auto& fields) {
    using T = SampleOf<decltype(fields)>;
    fields.Add("r1", Kernel(kKernelFloat), &T::r1, FloatValue(0.5f));
    fields.Add("r2", Kernel(kKernelFloat), &T::r2, FloatValue(0.4045f));
    fields.Add("r1_angle", Kernel(kKernelAngle360), &T::r1Angle);
    // These defaults repeat the initialisers of the OutlinePolygon3D members, so a change to one
    // belongs in both places.
    fields.Add("r2_angle", Kernel(kKernelAngle360), &T::r2Angle, DoubleValue(0.62831852));
    fields.Add("edges", Kernel(kKernelInt), &T::edges, IntValue(5));
  });
}

void RegisterEllipses(ObjClass* base, ObjClass* base3D) {
  RegisterPair<OutlineEllipse, OutlineEllipse3D>("Ellipse", base, base3D, [](auto& fields) {
    using T = SampleOf<decltype(fields)>;
    fields.Add("a", Kernel(kKernelFloat), &T::a, FloatValue(0.5f));
    fields.Add("b", Kernel(kKernelFloat), &T::b, FloatValue(0.3f));
    fields.Add("sweep_angle", Kernel(kKernelAngle), &T::sweepAngle, DoubleValue(6.2831852));
    fields.Add("start_angle", Kernel(kKernelAngle360), &T::startAngle);
  });
}

}  // namespace primitive_classes

void InitializeOutlinePrimitiveClasses() {
  using namespace primitive_classes;
  ObjType* outline = g_scriptContext ? g_scriptContext->GetObjectClass("Outline") : nullptr;
  // Without a script context, or when the lookup yields null or the void type, nothing is
  // registered at all.
  if (!outline || outline == KernelType(kKernelVoid)) return;
  ObjClass* base = RegisterBase(outline);
  ObjClass* base3D = RegisterBase3D(outline);
  // The enum is made before RegisterRects runs, because the "corner_style" field asks for it by
  // name.
  auto* corners = new TypeEnum("RectCornerStyle");
  corners->AddName("Round", kCornerRound);
  corners->AddName("CurveIn", kCornerCurveIn);
  corners->AddName("Cross", kCornerCross);
  corners->AddName("Bevel", kCornerBevel);
  RegisterRects(base, base3D);
  RegisterMeshes(base, base3D);
  RegisterCircles(base, base3D);
  RegisterSpirals(base, base3D);
  RegisterPolygons(base, base3D);
  RegisterEllipses(base, base3D);
  // This call gets the flat base alone, so the char class is not registered under the 3D base
  // here.
  RegisterOutlineCharClass(base);
}
