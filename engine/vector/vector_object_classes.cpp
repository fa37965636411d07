#include "engine/vector/vector_object_classes.h"

#include <cstring>

#include "engine/core/memory.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/vector/fill_and_stroke_classes.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"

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

void RegisterShapeStyle() {
  auto* style = new TypeSet("VShapeStyle");
  const char* const names[] = {"Hidden", "Closed",   "AbsoluteScale", "SingleShape", "PenBehind",
                               "NoPen",  "NoStroke", "NoFill",        "PenScale",    "DontKeepRatio",
                               "VFlip",  "HFlip",    "FixedSize",     "Watermark",   "SolidPick"};
  unsigned short bit = 0;
  for (const char* name : names) style->AddName(name, bit++);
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
  RegisterFillAndStrokeClasses(base);
  return base;
}

ObjClass* RegisterObject(ObjType* drawable, ObjClass* fill) {
  auto* cls = new MakingClass<VObject>("VObject", drawable);
  SampleFields<VObject> fields(cls);
  fields.Add("style", RegisteredTypeOrAny("VShapeStyle"), &VObject::style);
  fields.Add("stroke", RegisteredTypeOrObject("VStroke"), &VObject::stroke);
  fields.Add("fill", fill, &VObject::fill);
  fields.Add("center", KernelType(kKernelXYScale), &VObject::centre, PairDefault(0.5f, 0.5f));
  return cls;
}

void RegisterShape(ObjClass* object) {
  auto* cls = new MakingClass<VShape>("VShape", object);
  SampleFields<VShape> fields(cls);
  VShape* sample = fields.Sample();
  fields.Add("outline", RegisteredTypeOrObject("Outline"), &VShape::outline);
  fields.Add("rgba", KernelType(kKernelRGBA), &VShape::intensity);
  fields.AddAt("line_color", KernelType(kKernelRGBA), &sample->pen.penColor);
  fields.AddAt("thick", KernelType(kKernelGeoScalar), &sample->pen.penWidth);
  // Evolvements are declared at their style word, where their script records begin.
  fields.AddAt("thick_evolve", KernelType(kKernelFloatEvolve), &sample->thickEvolve.base.style);
  fields.AddAt("color_evolve", KernelType(kKernelColorEvolve), &sample->colorEvolve.style);
  fields.Add("draw_start", KernelType(kKernelFloat01), &VShape::drawStart);
  fields.Add("draw_end", KernelType(kKernelFloat01), &VShape::drawEnd, FloatDefault(1));
  fields.AddAt("fill_color", KernelType(kKernelRGBA), &sample->pen.fillColor);
}

}  // namespace

void InitializeVectorObjectClasses() {
  if (!g_scriptContext) return;
  ObjType* existing = g_scriptContext->GetObjectClass("VGraph");
  if (existing && existing != KernelType(kKernelVoid)) return;
  ObjType* drawable = g_scriptContext->GetObjectClass("Drawable");
  RegisterGraph(drawable);
  RegisterShapeStyle();
  ObjClass* fill = RegisterFills();
  RegisterShape(RegisterObject(drawable, fill));
}
