#include "engine/vector/vector_object_classes.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/objects/object_writer.h"
#include "engine/vector/hotspots.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_group.h"
#include "engine/vector/v_shape.h"
#include "engine/vector/v_tween.h"

namespace {

Value FloatDefault(float number) {
  Value v = ZeroValue();
  v.f = number;
  return v;
}

// A default of two floats, which the field's descriptor owns.
Value PairDefault(float a, float b) {
  Value v = ZeroValue();
  v.p = MemAlloc(2 * sizeof(float));
  if (v.p) {
    const float pair[2] = {a, b};
    std::memcpy(v.p, pair, sizeof pair);
  }
  return v;
}

struct NamedCode {
  const char* name;
  unsigned short code;
};

void RegisterEnum(const char* typeName, std::initializer_list<NamedCode> names) {
  auto* type = new TypeEnum(typeName);
  for (const NamedCode& n : names) type->AddName(n.name, n.code);
}

// The bits a style's text names: the others are read but never written.
void RegisterShapeStyle() {
  struct Bit {
    const char* name;
    bool written;
  };
  const Bit bits[] = {{"Hidden", false},     {"Closed", false},        {"AbsoluteScale", true}, {"SingleShape", true},
                      {"PenBehind", true},   {"NoPen", false},         {"NoStroke", false},     {"NoFill", false},
                      {"PenScale", true},    {"DontKeepRatio", true},  {"VFlip", false},        {"HFlip", false},
                      {"FixedSize", false},  {"Watermark", false},     {"SolidPick", true}};
  auto* style = new TypeSet("VShapeStyle");
  unsigned short bit = 0;
  for (const Bit& b : bits) {
    NameSetValue* member = style->AddName(b.name, bit++);
    if (!b.written) member->nameFlags |= kNameSecondBitName;
  }
}

void RegisterPenEnumerations() {
  RegisterEnum("FillStyle", {{"SolidFill", 0},
                             {"HorizontalFill", 1},
                             {"VerticalFill", 2},
                             {"CrossFill", 3},
                             {"StippledFill", 4},
                             {"BackStippledFill", 5},
                             {"DiagCrossFill", 6},
                             {"CustomFill", 255}});
  RegisterEnum("LineStyle", {{"SolidLine", 0},
                             {"OnOffDashLine", 1},
                             {"DoubleDashLine", 2},
                             {"DotLine", 3},
                             {"DashDotLine", 4},
                             {"DashDotDotLine", 5},
                             {"CustomLine", 255}});
}

void RegisterPenSets() {
  RegisterEnum("LineCap", {{"Round", 0}, {"Square", 1}, {"Flat", 2}});
  auto* pen = new TypeSet("PenStyle");
  pen->AddName("Antialiasing", 0);
  pen->AddName("Watermark", 1);
}

void RegisterGraph(ObjType* drawable) {
  auto* cls = new MakingClass<VGraph>("VGraph", drawable);
  SampleFields<VGraph> fields(cls);
  fields.Add("width", KernelType(kKernelGeoDimension), &VGraph::width, FloatDefault(2));
  fields.Add("height", KernelType(kKernelGeoDimension), &VGraph::height, FloatDefault(2));
  fields.Add("center", KernelType(kKernelXYScale), &VGraph::centre, PairDefault(0.5f, 0.5f));
  fields.Add("scale", KernelType(kKernelXYScale), &VGraph::scale, PairDefault(1, 1));
  fields.Add("angle", KernelType(kKernelAngle360), &VGraph::angle);
  fields.Add("shear", KernelType(kKernelXYScale), &VGraph::shear, PairDefault(0, 0));
}

// "VFill" makes no objects: scripts make the kinds.
ObjClass* RegisterFills() {
  auto* base = new ObjClass("VFill", KernelType(kKernelObject));
  auto* style = new TypeEnum("VFillStyle");
  const char* const names[] = {"Uniform", "None", "Linear", "Polygon", "Conical"};
  unsigned short value = 0;
  for (const char* name : names) style->AddName(name, value++);
  auto* rainbow = new MakingClass<VFillRainbow>("VFillRainbow", base);
  SampleFields<VFillRainbow> fields(rainbow);
  fields.AddAt("color_evolve", KernelType(kKernelColorEvolve), &fields.Sample()->colours.style);
  fields.Add("style", style, &VFillRainbow::style);
  fields.Add("start_pos", KernelType(kKernelXYScale), &VFillRainbow::startPos, PairDefault(0, 0));
  fields.Add("end_pos", KernelType(kKernelXYScale), &VFillRainbow::endPos, PairDefault(1, 0));
  fields.Add("transparency", KernelType(kKernelFloat01), &VFillRainbow::transparency);
  return base;
}

unsigned long ResetNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (auto* object = dynamic_cast<VObject*>(self)) object->ResetImage();
  return 0;
}

ObjClass* RegisterObject(ObjType* drawable, ObjClass* fill) {
  auto* cls = new MakingClass<VObject>("VObject", drawable);
  cls->DisableMember("x");
  cls->DisableMember("y");
  SampleFields<VObject> fields(cls);
  fields.Add("style", RegisteredTypeOrAny("VShapeStyle"), &VObject::style);
  fields.Add("fill", fill, &VObject::fill);
  fields.Add("center", KernelType(kKernelXYScale), &VObject::centre, PairDefault(0.5f, 0.5f));
  cls->AddClass("Reset", static_cast<ObjType*>(nullptr), ResetNative, 0)->AddInterface(nullptr);
  return cls;
}

ObjClass* RegisterShape(ObjClass* object) {
  auto* cls = new MakingClass<VShape>("VShape", object);
  SampleFields<VShape> fields(cls);
  VShape* sample = fields.Sample();
  fields.Add("outline", RegisteredTypeOrObject("Outline"), &VShape::outline);
  fields.Add("rgba", KernelType(kKernelRGBA), &VShape::intensity);
  fields.AddAt("line_color", KernelType(kKernelRGBA), &sample->pen.penColor);
  fields.AddAt("thick", KernelType(kKernelGeoScalar), &sample->pen.penWidth);
  // The evolvement records themselves: a field adds its type's head offset,
  // which reaches the style word where the script record begins.
  fields.AddAt("thick_evolve", KernelType(kKernelFloatEvolve), &sample->thickEvolve);
  fields.AddAt("color_evolve", KernelType(kKernelColorEvolve), &sample->colorEvolve.style);
  fields.Add("draw_start", KernelType(kKernelFloat01), &VShape::drawStart);
  fields.Add("draw_end", KernelType(kKernelFloat01), &VShape::drawEnd, FloatDefault(1));
  fields.AddAt("fill_color", KernelType(kKernelRGBA), &sample->pen.fillColor);
  fields.AddAt("pen_style", RegisteredTypeOrAny("PenStyle"), &sample->pen.penStyle);
  fields.AddAt("line_style", RegisteredTypeOrAny("LineStyle"), &sample->pen.lineStyle);
  fields.AddAt("corner_style", RegisteredTypeOrAny("CornerStyle"), &sample->pen.cornerStyle);
  fields.AddAt("line_caps", RegisteredTypeOrAny("LineCap"), &sample->pen.lineCaps);
  fields.Add("line_mask", KernelType(kKernelBytes), &VShape::lineMask);
  fields.AddAt("light_angle", KernelType(kKernelAngle), &sample->pen.lightAngle);
  fields.AddAt("light_strength", KernelType(kKernelFloat), &sample->pen.lightStrength);
  fields.AddAt("calli_angle", KernelType(kKernelAngle), &sample->pen.calligraphyAngle);
  fields.AddAt("calli_stretch", KernelType(kKernelFloat), &sample->pen.calligraphyStretch);
  fields.Add("arrow1", KernelType(kKernelString), &VShape::arrow1);
  fields.Add("arrow2", KernelType(kKernelString), &VShape::arrow2);
  fields.AddAt("fill_style", RegisteredTypeOrAny("FillStyle"), &sample->pen.fillStyle);
  fields.Add("fill_mask", KernelType(kKernelBytes), &VShape::fillMask);
  // A second view of pen_style's first bit, kept out of the written form.
  fields.Add("antialiasing", KernelType(kKernelBool), &VShape::antialiasing)->options |= kFieldNotSaved;
  return cls;
}

void RegisterGroupsAndTweens(ObjClass* object, ObjClass* shape) {
  new MakingClass<VGroup>("VGroup", object);
  auto* tween = new MakingClass<VTween>("VTween", object);
  tween->DisableMember("fill");
  tween->DisableMember("stroke");
  SampleFields<VTween> fields(tween);
  fields.Add("start_shape", shape, &VTween::start_shape);
  fields.Add("end_shape", shape, &VTween::end_shape);
  Value four = ZeroValue();
  four.i = 4;
  fields.Add("step", KernelType(kKernelInt), &VTween::step, four);
  fields.Add("reverse", KernelType(kKernelBool), &VTween::reverse);
}

}  // namespace

void InitializeVectorClasses() {
  if (!g_scriptContext) return;
  ObjType* existing = g_scriptContext->GetObjectClass("VGraph");
  if (existing && existing != KernelType(kKernelVoid)) return;
  ObjType* drawable = g_scriptContext->GetObjectClass("Drawable");
  RegisterGraph(drawable);
  RegisterPenEnumerations();
  RegisterPenSets();
  ObjClass* fill = RegisterFills();
  RegisterShapeStyle();
  ObjClass* object = RegisterObject(drawable, fill);
  ObjClass* shape = RegisterShape(object);
  RegisterGroupsAndTweens(object, shape);
  InitializeHotspotClasses();
}
