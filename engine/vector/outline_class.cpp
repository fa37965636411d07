/*
 * Registers the script classes of outlines and of the forms derived from them, once per script
 * context. A class object is built for a C++ type and a parent class, and fields are mostly
 * declared from a temporary sample object, whose member addresses tell FieldAt where a field lies;
 * the sample is freed once the declarations are done. The order matters: the style and curve types
 * come first, then Outline, then the classes that inherit from it or use it as a field type.
 * Classes are created with new and found again by name.
 */
#include "engine/vector/outline_class.h"

#include <cstring>
#include <utility>

#include "engine/core/memory.h"
#include "engine/platform/outline_curves.h"
#include "engine/platform/outline_group.h"
#include "engine/platform/outline_text.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/vector/derived_outlines.h"
#include "engine/vector/outline_natives.h"
#include "engine/vector/primitives/primitive_kinds.h"

namespace {

// A parameter type by name; "Any" for a type that is not there.
ObjType* TypeOrAny(const char* name) {
  // Both null and the Void type count as not there, the same test InitializeOutlineClasses uses to
  // see whether Outline exists.
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(name) : nullptr;
  return type && type != KernelType(kKernelVoid) ? type : KernelType(kKernelAny);
}

// A class whose objects are T, with the Outline3D bit for the 3D classes.
template <typename T, bool kThreeD = false>
class OutlineFactoryClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  // The bit is OR-ed in after construction, so the style bits that T's constructor set are kept. A
  // T made with plain new does not pass through here.
  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    auto* outline = new T(name, parent);
    if (kThreeD) outline->style |= kOutline3D;
    return outline;
  }
};

// "Outline" makes no objects: scripts make the kinds.
class OutlineBaseClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
};

// The default of a phantom point: a block of three unset coordinates,
// which the field's descriptor owns.
Value UnsetPointValue() {
  // Each call allocates a block of its own, so two descriptors never share one. When the
  // allocation fails the copy is skipped.
  Value v = ZeroValue();
  v.p = MemAlloc(sizeof(XYZ));
  if (v.p) std::memcpy(v.p, &kUnsetPoint, sizeof(XYZ));
  return v;
}

// A style name's number is its place in the list, counted from 0: Hidden gets 0, SingleStroke 11,
// ClosePath 12 and HFlip 15. A name put in the middle would shift those after it, so the list has
// to stay in step with the kOutline style bits in C++.
void RegisterStyleTypes() {
  auto* style = new TypeSet("OutlineStyle");
  const char* const names[] = {"Hidden",    "StartSmooth",   "EndSmooth",   "Smooth",      "Outline3D",   "Pie",
                               "Arc",       "StartSymmetry", "EndSymmetry", "Symmetry",    "Logarithmic", "SingleStroke",
                               "ClosePath", "XorRegion",     "VFlip",       "HFlip"};
  unsigned short bit = 0;
  for (const char* name : names) style->AddName(name, bit++);
  auto* kind = new TypeEnum("CurveType");
  kind->AddName("Curve", 0);
  kind->AddName("Lines", 1);
  kind->AddName("StraightLine", 10);
}

// The sample is an OutlineGroup although the class declared is Outline: the four fields are common
// to the outline kinds, and the classes registered under Outline inherit the declarations.
ObjClass* RegisterOutline() {
  auto* cls = new OutlineBaseClass("Outline", KernelType(kKernelObject));
  auto* sample = new OutlineGroup(nullptr, nullptr);
  cls->AddField("step", KernelType(kKernelInt), FieldAt(sample, &sample->step), IntValue(10), 1);
  cls->AddField("style", "OutlineStyle", FieldAt(sample, &sample->style), ZeroValue(), 1);
  cls->AddField("edit_points", KernelType(kKernelFloats), FieldAt(sample, &sample->editPoints), ZeroValue(), 1);
  // The field's type is the class being built, so a lace is itself an outline.
  cls->AddField("lace", cls, FieldAt(sample, &sample->lace), ZeroValue(), 1);
  TreeNode::Free(sample);
  using namespace outline_natives;
  // Parameter types are looked up by name through TypeOrAny, so a type that is not registered at
  // this point leaves the parameter open to any value.
  AddNativeMethods(cls,
                   {
                       {"GetPoints2D", "XYScaleStream", GetPoints2D, {{"n", "Int"}}},
                       {"GetPoints3D", "XYZScaleStream", GetPoints3D, {{"n", "Int"}}},
                       {"GetBoundRect", "XYWH", GetBoundRect, {}},
                       {"Length", "Float", Length, {}},
                       {"Reset", nullptr, Reset, {}},
                       {"Transform", nullptr, Transform, {{"m", "TM2D"}}},
                   },
                   1, TypeOrAny);
  return cls;
}

ObjClass* RegisterOutlineCurve(ObjClass* outline) {
  auto* cls = new OutlineFactoryClass<OutlineCurveLine>("OutlineCurve", outline);
  auto* sample = new OutlineCurveLine(nullptr, nullptr);
  cls->AddField("points", KernelType(kKernelFloats), FieldAt(sample, &sample->points), ZeroValue(), 1);
  // Step is declared again for this class, from the sample as its constructor left it, instead of
  // keeping the 10 declared on Outline. The sample has to live until this is done.
  cls->RedeclareAsMade("step", sample);
  TreeNode::Free(sample);
  return cls;
}

// "Contour", "OutlineBetween", the enumeration of boolean operations with
// "OutlineBool", and the enumeration of pen corners.
void RegisterDerivedOutlines(ObjClass* outline, ObjClass* group) {
  auto* contour = new OutlineFactoryClass<Contour>("Contour", outline);
  auto* sampleContour = new Contour(nullptr, nullptr);
  contour->AddField("base", outline, FieldAt(sampleContour, &sampleContour->base), ZeroValue(), 1);
  contour->AddField("displacement", KernelType(kKernelFloat), FieldAt(sampleContour, &sampleContour->displacement),
                    ZeroValue(), 1);
  TreeNode::Free(sampleContour);
  auto* between = new OutlineFactoryClass<OutlineBetween>("OutlineBetween", outline);
  auto* sampleBetween = new OutlineBetween(nullptr, nullptr);
  Value half = ZeroValue();
  half.f = 0.5f;
  between->AddField("delta", KernelType(kKernelFloat), FieldAt(sampleBetween, &sampleBetween->delta), half, 1);
  TreeNode::Free(sampleBetween);
  // The enumeration is built before OutlineBool because its pointer is the type of the operation
  // field. The field's zero default is BoolAnd.
  auto* operation = new TypeEnum("BoolOperator");
  operation->AddName("BoolAnd", 0);
  operation->AddName("BoolOr", 1);
  operation->AddName("BoolDiff", 2);
  auto* combined = new OutlineFactoryClass<OutlineBool>("OutlineBool", group);
  auto* sampleBool = new OutlineBool(nullptr, nullptr);
  combined->AddField("operation", operation, FieldAt(sampleBool, &sampleBool->operation), ZeroValue(), 1);
  combined->AddField("outline1", outline, FieldAt(sampleBool, &sampleBool->outline1), ZeroValue(), 1);
  combined->AddField("outline2", outline, FieldAt(sampleBool, &sampleBool->outline2), ZeroValue(), 1);
  TreeNode::Free(sampleBool);
  auto* corner = new TypeEnum("CornerStyle");
  corner->AddName("Bevel", 0);
  corner->AddName("Miter", 1);
  corner->AddName("Round", 2);
}

void RegisterOutlineText(ObjClass* group) {
  auto* cls = new OutlineFactoryClass<OutlineText>("OutlineText", group);
  auto* sample = new OutlineText(nullptr, nullptr);
  const auto at = [&](const auto* field) { return FieldAt(sample, field); };
  // The default spacing is read from the sample, so the class and the C++ constructor cannot drift
  // apart; the other defaults are spelled out in the calls below.
  Value spacing = ZeroValue();
  spacing.f = sample->spacing;
  cls->AddField("start", KernelType(kKernelXYScale), at(&sample->start), FloatPairValue(0, 0), 1);
  cls->AddField("size", KernelType(kKernelWHScale), at(&sample->size), FloatPairValue(1, 1), 1);
  cls->AddField("shear", KernelType(kKernelXYScale), at(&sample->shear), FloatPairValue(0, 0), 1);
  cls->AddField("angle", KernelType(kKernelAngle360), at(&sample->angle), ZeroValue(), 1);
  cls->AddField("spacing", KernelType(kKernelFloat), at(&sample->spacing), spacing, 1);
  cls->AddField("language", KernelType(kKernelString), at(&sample->language), ZeroValue(), 1);
  cls->AddField("font_name", KernelType(kKernelString), at(&sample->fontName), ZeroValue(), 1);
  cls->AddField("font_style", "FontStyle", at(&sample->fontStyle), ZeroValue(), 1);
  cls->AddField("font_weight", "FontWeight", at(&sample->fontWeight), ZeroValue(), 1);
  cls->AddField("font_size", "FontSize", at(&sample->fontSize), ZeroValue(), 1);
  cls->AddField("text", KernelType(kKernelString), at(&sample->text), ZeroValue(), 1);
  cls->AddField("char_set", "CharSet", at(&sample->charSet), ZeroValue(), 1);
  TreeNode::Free(sample);
}

// The places of both fields are measured on an OutlineCurveCatmull, yet RegisterCurveKinds also
// calls this for the BSpline classes. The two points must therefore lie at the same offsets in
// OutlineCurveBSpline; a member added ahead of them in one type alone would break script access to
// the other.
void AddPhantomPoints(ObjClass* cls) {
  auto* sample = new OutlineCurveCatmull(nullptr, nullptr);
  cls->AddField("start_point", KernelType(kKernelXYZScale), FieldAt(sample, &sample->startPoint), UnsetPointValue(),
                1);
  cls->AddField("end_point", KernelType(kKernelXYZScale), FieldAt(sample, &sample->endPoint), UnsetPointValue(), 1);
  TreeNode::Free(sample);
}

// A class is looked up by name right after its creation, so a RedeclareAsMade call has to follow
// the new expression it belongs to. Step is redeclared for the curved kinds and style for the 3D
// kinds; the two Line classes keep the step of OutlineCurve.
void RegisterCurveKinds(ObjClass* curve) {
  new OutlineFactoryClass<OutlineCurveLine>("Line", curve);
  new OutlineFactoryClass<OutlineCurveLine, true>("Line3D", curve);
  // The 3D bit is added by NewObject, so the style of a made Line3D differs from the zero default
  // inherited from Outline.
  RedeclareAsMade(RegisteredType("Line3D"), {"style"});
  AddPhantomPoints(new OutlineFactoryClass<OutlineCurveCatmull>("Curve", curve));
  RedeclareAsMade(RegisteredType("Curve"), {"step"});
  AddPhantomPoints(new OutlineFactoryClass<OutlineCurveCatmull, true>("Curve3D", curve));
  RedeclareAsMade(RegisteredType("Curve3D"), {"step", "style"});
  auto* hermite = new OutlineFactoryClass<OutlineCurveHermite>("Hermite", curve);
  auto* sample = new OutlineCurveHermite(nullptr, nullptr);
  hermite->AddField("tangents", KernelType(kKernelGeoStream), FieldAt(sample, &sample->tangents), ZeroValue(), 1);
  hermite->RedeclareAsMade("step", sample);
  TreeNode::Free(sample);
  AddPhantomPoints(new OutlineFactoryClass<OutlineCurveBSpline>("BSpline", curve));
  RedeclareAsMade(RegisteredType("BSpline"), {"step"});
  AddPhantomPoints(new OutlineFactoryClass<OutlineCurveBSpline, true>("BSpline3D", curve));
  RedeclareAsMade(RegisteredType("BSpline3D"), {"step", "style"});
  new OutlineFactoryClass<OutlineCurveBezier>("Bezier", curve);
  RedeclareAsMade(RegisteredType("Bezier"), {"step"});
  new OutlineFactoryClass<OutlineCurveBezier, true>("Bezier3D", curve);
  RedeclareAsMade(RegisteredType("Bezier3D"), {"step", "style"});
}

// The drawing classes register before the outlines and declare the blank's
// clip as any value; it takes the outline class now, so that a script sees
// an outline's methods on it.
void TypeEarlierOutlineFields(ObjType* outline) {
  // Nothing happens when there is no Blank class, when its clip is not an ObjFrozenName, or when
  // clip already has a type other than Any; a more exact declaration is left as it is.
  ObjType* blank = RegisteredType("Blank");
  auto* clip = blank ? dynamic_cast<ObjFrozenName*>(NamedObjectOf(blank->MyChild("clip"))) : nullptr;
  if (!clip || clip->type != KernelType(kKernelAny)) return;
  clip->type = outline;
  // A member of an already registered class has changed in place, so the class epoch moves; the
  // early returns above leave it alone.
  MoveClassEpoch();
}

}  // namespace

// Does nothing without a script context, and nothing on a second call, since Outline is then
// found. Outline has to exist before the blank's clip can take it as its type, and curve and group
// before the classes derived from them.
void InitializeOutlineClasses() {
  if (!g_scriptContext) return;
  ObjType* existing = g_scriptContext->GetObjectClass("Outline");
  if (existing && existing != KernelType(kKernelVoid)) return;
  RegisterStyleTypes();
  ObjClass* outline = RegisterOutline();
  TypeEarlierOutlineFields(outline);
  ObjClass* curve = RegisterOutlineCurve(outline);
  ObjClass* group = new OutlineFactoryClass<OutlineGroup>("OutlineGroup", outline);
  RegisterOutlineText(group);
  RegisterDerivedOutlines(outline, group);
  InitializeOutlinePrimitiveClasses();
  RegisterCurveKinds(curve);
}
