/*
 * Builds the script side of the 2D vector objects, tying attribute names to C++ fields with their
 * types and default values. InitializeVectorClasses drives it, and the order of its calls matters:
 * some types are handed on as pointers (the fill class to VObject, VObject to VShape and the
 * groups), others are looked up by the name an earlier step gave them. Drawables assigned where a
 * fill is wanted go through FillClass, which wraps them in a texture fill. The type objects are
 * created with new and their pointers are mostly dropped here, later steps reaching them by name.
 */
#include "engine/vector/vector_object_classes.h"

#include "engine/script/objects/object_writer.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/vector/fill_and_stroke_classes.h"
#include "engine/vector/fills/v_fill_texture.h"
#include "engine/vector/hotspots.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_group.h"
#include "engine/vector/v_object_modified.h"
#include "engine/vector/v_shape.h"
#include "engine/vector/v_tween.h"

namespace {

struct NamedCode {
  const char* name;
  unsigned short code;
};

// The codes are stated pair by pair and not counted, so a list may jump, as FillStyle does from 6
// to 255. The type is found again by typeName, which must therefore match the name given to
// RegisteredTypeOrAny in RegisterShape.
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
  // The place in this table is the bit number: Hidden is bit 0, AbsoluteScale bit 2, SolidPick bit
  // 14. A new name belongs at the end, because one put in the middle would shift the bits of all
  // names after it.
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
  // The number is a bit position, as in VShapeStyle, so Antialiasing is mask 1 and Watermark mask
  // 2.
  pen->AddName("Antialiasing", 0);
  pen->AddName("Watermark", 1);
}

void RegisterGraph(ObjType* drawable) {
  auto* cls = new MakingClass<VGraph>("VGraph", drawable);
  DeclareEvents(cls, {
      {"OnSizeChanged", {}},
  });
  SampleFields<VGraph> fields(cls);
  fields.Add("width", KernelType(kKernelGeoDimension), &VGraph::width, FloatValue(2));
  fields.Add("height", KernelType(kKernelGeoDimension), &VGraph::height, FloatValue(2));
  fields.Add("center", KernelType(kKernelXYScale), &VGraph::centre, FloatPairValue(0.5f, 0.5f));
  fields.Add("scale", KernelType(kKernelXYScale), &VGraph::scale, FloatPairValue(1, 1));
  fields.Add("angle", KernelType(kKernelAngle360), &VGraph::angle);
  fields.Add("shear", KernelType(kKernelXYScale), &VGraph::shear, FloatPairValue(0, 0));
}

// "VFill" makes no objects: scripts make the kinds. A vector object or
// another drawable given where a fill is wanted becomes a texture fill.
class FillClass : public ObjClass {
 public:
  using ObjClass::ObjClass;
  // Drawables are taken: they are converted when they are assigned.
  bool AcceptType(ObjType* from) override {
    // The added case lets a plain drawable pass the type check, so that an assignment can get as
    // far as ConvertObject. A null type gets just the base class's answer.
    return ObjClass::AcceptType(from) || (from && from->IsSubtypeOf(KernelType(kKernelDrawable)));
  }
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* holder) override {
    return ConvertAssignedObject(*this, out, in, holder);
  }
  NamedObject* ConvertObject(const char* name, NamedObject* parent, NamedObject* existing, bool& reused,
                             unsigned char flag) override {
    // Three outcomes follow: nothing given or a fill already goes the base class's way, a vector
    // object is copied into a texture, and another drawable is itself moved into one. Anything
    // else gives null with reused false.
    if (!existing || dynamic_cast<VFill*>(existing))
      return ObjClass::ConvertObject(name, parent, existing, reused, flag);
    reused = false;
    // This test has to come before the one for NamedDrawingObject, which is a base of VObject: the
    // other way round, a vector object would be moved out of its place instead of copied.
    if (auto* object = dynamic_cast<VObject*>(existing)) return TextureOfCopy(object, name, parent);
    auto* drawable = dynamic_cast<NamedDrawingObject*>(existing);
    if (!drawable) return nullptr;
    auto* fill = new VFillTexture(name, parent);
    // The drawable changes parent and becomes part of the fill, so it leaves the tree it was in.
    // The fill is then entered as a holder of the reference it keeps in texture, and initialized
    // once that link is complete.
    drawable->Reparent(fill);
    fill->texture = drawable;
    drawable->AddRefObject(fill);
    fill->Initialize();
    // Tells the caller that the existing object lives on inside the result. The copying path
    // leaves this false, since there the original stays where it was.
    reused = true;
    return fill;
  }

 private:
  // A new graph named "texture" under a new texture fill holds a copy of
  // the object.
  static VFill* TextureOfCopy(VObject* object, const char* name, NamedObject* parent) {
    // The order runs from the inside out: the graph is made under the fill and linked to it, the
    // copy is placed in the graph, then the graph is initialized with its content present, and the
    // fill last, with its texture ready.
    auto* fill = new VFillTexture(name, parent);
    auto* graph = new VGraph("texture", fill);
    fill->texture = graph;
    graph->AddRefObject(fill);
    graph->flags |= kObjSharedReference;
    object->Copy(graph, nullptr, 0, 1);
    graph->Initialize();
    fill->Initialize();
    return fill;
  }
};

// Returns the base class so that RegisterObject can use it as the type of the "fill" attribute.
// The fill kinds and strokes are registered on the way, before RegisterObject looks up "VStroke".
ObjClass* RegisterFills() {
  auto* base = new FillClass("VFill", KernelType(kKernelObject));
  RegisterFillAndStrokeClasses(base);
  return base;
}

// A colour default as the RGBA type keeps it: red in the lowest byte.
Value ColourValue(RGBA c) {
  // Starting from zero leaves no stray bits in the rest of the value. Red 255, green 128, blue 0
  // and alpha 255 give 0xFF0080FF. The casts come before the shifts so that an alpha of 128 or
  // more, moved up 24 bits, does not overflow a signed int.
  Value v = ZeroValue();
  v.u = uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16 | uint32_t(c.alpha) << 24;
  return v;
}

// Does nothing when self is null or not a VObject, and answers 0 either way.
unsigned long ResetNative(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (auto* object = dynamic_cast<VObject*>(self)) object->ResetImage();
  return 0;
}

ObjClass* RegisterObject(ObjType* drawable, ObjClass* fill) {
  auto* cls = new MakingClass<VObject>("VObject", drawable);
  // The inherited x and y are withdrawn from VObject and, through it, from the classes derived
  // from it.
  cls->DisableMember("x");
  cls->DisableMember("y");
  SampleFields<VObject> fields(cls);
  fields.Add("style", RegisteredTypeOrAny("VShapeStyle"), &VObject::style);
  fields.Add("stroke", RegisteredTypeOrObject("VStroke"), &VObject::stroke);
  fields.Add("fill", fill, &VObject::fill);
  fields.Add("center", KernelType(kKernelXYScale), &VObject::centre, FloatPairValue(0.5f, 0.5f));
  cls->AddClass("Reset", static_cast<ObjType*>(nullptr), ResetNative, 0)->AddInterface(nullptr);
  return cls;
}

ObjClass* RegisterShape(ObjClass* object) {
  auto* cls = new MakingClass<VShape>("VShape", object);
  SampleFields<VShape> fields(cls);
  // Add takes a pointer to a member of the class itself. Fields nested in the pen cannot be named
  // that way, so AddAt takes their address inside this sample object instead; an address in any
  // other object would be wrong. The sample also supplies the defaults of the colours and the
  // thickness, which keeps them equal to what a newly made VShape holds.
  VShape* sample = fields.Sample();
  // Needs the outline classes, which the vector module initializes before these.
  fields.Add("outline", RegisteredTypeOrObject("Outline"), &VShape::outline);
  fields.Add("rgba", KernelType(kKernelRGBA), &VShape::intensity, ColourValue(sample->intensity));
  fields.AddAt("line_color", KernelType(kKernelRGBA), &sample->pen.penColor, ColourValue(sample->pen.penColor));
  fields.AddAt("thick", KernelType(kKernelGeoScalar), &sample->pen.penWidth, FloatValue(sample->pen.penWidth));
  // The evolvement records themselves: a field adds its type's head offset,
  // which reaches the style word where the script record begins.
  fields.AddAt("thick_evolve", KernelType(kKernelFloatEvolve), &sample->thickEvolve);
  fields.AddAt("color_evolve", KernelType(kKernelColorEvolve), &sample->colorEvolve);
  fields.Add("draw_start", KernelType(kKernelFloat01), &VShape::drawStart);
  fields.Add("draw_end", KernelType(kKernelFloat01), &VShape::drawEnd, FloatValue(1));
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
  MarkField(fields.Add("antialiasing", KernelType(kKernelBool), &VShape::antialiasing), kFieldNotSaved);
  return cls;
}

void RegisterModified(ObjClass* object) {
  auto* modified = new MakingClass<VObjectModified>("VObjectModified", object);
  SampleFields<VObjectModified> fields(modified);
  // The source is typed as VObject, so a modified object can itself be the source of another. The
  // default translation, scale and shear are neutral: (0, 0), (1, 1) and (0, 0).
  fields.Add("source", object, &VObjectModified::source);
  fields.Add("modifier", RegisteredTypeOrObject("Modifier"), &VObjectModified::modifier);
  fields.Add("translation", KernelType(kKernelXYScale), &VObjectModified::translation, FloatPairValue(0, 0));
  fields.Add("scale", KernelType(kKernelXYScale), &VObjectModified::scaling, FloatPairValue(1, 1));
  fields.Add("angle", KernelType(kKernelAngle), &VObjectModified::turn);
  fields.Add("shear", KernelType(kKernelXYScale), &VObjectModified::shear, FloatPairValue(0, 0));
  auto* group = new MakingClass<VGroupModified>("VGroupModified", modified);
  SampleFields<VGroupModified> groupFields(group);
  groupFields.Add("source1", object, &VGroupModified::source1);
}

void RegisterGroupsAndTweens(ObjClass* object, ObjClass* shape) {
  new MakingClass<VGroup>("VGroup", object);
  RegisterModified(object);
  auto* tween = new MakingClass<VTween>("VTween", object);
  // The two shapes carry their own fill and stroke, so the attributes inherited from VObject are
  // withdrawn for the tween.
  tween->DisableMember("fill");
  tween->DisableMember("stroke");
  SampleFields<VTween> fields(tween);
  fields.Add("start_shape", shape, &VTween::start_shape);
  fields.Add("end_shape", shape, &VTween::end_shape);
  // The same 4 is the initial value of step in VTween; the two are stated separately and have to
  // be changed together.
  Value four = ZeroValue();
  four.i = 4;
  fields.Add("step", KernelType(kKernelInt), &VTween::step, four);
  fields.Add("reverse", KernelType(kKernelBool), &VTween::reverse);
}

}  // namespace

void InitializeVectorClasses() {
  if (!g_scriptContext) return;
  // VGraph is the first class registered below, so finding it means that an earlier call has been
  // here, and a second set of types under the same names is avoided. Both null and the void type
  // count as not found.
  ObjType* existing = g_scriptContext->GetObjectClass("VGraph");
  if (existing && existing != KernelType(kKernelVoid)) return;
  ObjType* drawable = g_scriptContext->GetObjectClass("Drawable");
  RegisterGraph(drawable);
  RegisterPenEnumerations();
  RegisterPenSets();
  ObjClass* fill = RegisterFills();
  // Has to precede RegisterObject, which looks up "VShapeStyle" for the style attribute, just as
  // the pen's enumerations and sets have to precede RegisterShape.
  RegisterShapeStyle();
  ObjClass* object = RegisterObject(drawable, fill);
  ObjClass* shape = RegisterShape(object);
  RegisterGroupsAndTweens(object, shape);
  InitializeHotspotClasses();
}
