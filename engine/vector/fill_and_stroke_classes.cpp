/*
 * Describes the fill and stroke kinds to the script system: named style types, classes, and fields
 * that tie a script name to a type, a member and often a default. It also turns an assigned
 * drawable into a stroke: StrokeClass::InstanceConvertFrom passes the value to
 * ConvertAssignedObject, which calls back the class's ConvertObject, and WithInk ties the drawable
 * to the new stroke. One StrokeClass serves VStroke and both its kinds, and its Takes value
 * decides what is made and what can become ink.
 */
#include "engine/vector/fill_and_stroke_classes.h"

#include "engine/platform/draw/texture_style.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"
#include "engine/vector/fills/v_fill_mesh.h"
#include "engine/vector/fills/v_fill_texture.h"
#include "engine/vector/strokes/v_stroke_bend.h"
#include "engine/vector/strokes/v_stroke_repeat.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_object.h"

namespace {

// Works for a Kind that has these four members under the same names. The intensities get the
// default 1, while transparency is given none here.
template <class Kind>
void AddIntensities(SampleFields<Kind>& fields) {
  fields.Add("transparency", KernelType(kKernelFloat01), &Kind::transparency);
  fields.Add("red_intense", KernelType(kKernelFloat01), &Kind::redIntense, FloatValue(1));
  fields.Add("green_intense", KernelType(kKernelFloat01), &Kind::greenIntense, FloatValue(1));
  fields.Add("blue_intense", KernelType(kKernelFloat01), &Kind::blueIntense, FloatValue(1));
}

void RegisterFillStyles() {
  auto* fillStyle = new TypeEnum("VFillStyle");
  const char* const fillNames[] = {"Uniform", "None", "Linear", "Polygon", "Conical"};
  unsigned short value = 0;
  // The position in the list is the value, Uniform 0 to Conical 4, so a name put in the middle
  // would renumber those after it, away from constants such as kVFillLinear.
  for (const char* name : fillNames) fillStyle->AddName(name, value++);
  auto* textureStyle = new TypeSet("VTextureStyle");
  const struct {
    const char* name;
    unsigned short bit;
  } textureNames[] = {{"Fit", 0}, {"Tile", 1}, {"Random", 3}, {"HeterTexture", 4}, {"UseFillColor", 5}};
  // Each name carries its own number because they do not run on: 2 has no name here.
  for (const auto& member : textureNames) textureStyle->AddName(member.name, member.bit);
}

void RegisterMeshFill(ObjClass* base) {
  auto* cls = new MakingClass<VFillMesh>("VFillMesh", base);
  SampleFields<VFillMesh> fields(cls);
  fields.Add("mesh", KernelType(kKernelXYMatrix), &VFillMesh::mesh);
  fields.Add("colors", KernelType(kKernelColorMatrix), &VFillMesh::colors);
  fields.Add("pixmap", KernelType(kKernelImageStruct), &VFillMesh::pixmap);
  fields.Add("mask", KernelType(kKernelImageStruct), &VFillMesh::mask);
  // This is the type named "TextureStyle", not the "VTextureStyle" that VFillTexture uses.
  fields.Add("style", RegisteredTypeOrAny("TextureStyle"), &VFillMesh::style);
  fields.Add("u_number", KernelType(kKernelInt), &VFillMesh::uNumber, IntValue(-1));
  fields.Add("v_number", KernelType(kKernelInt), &VFillMesh::vNumber, IntValue(-1));
  AddIntensities(fields);
}

void RegisterRainbowFill(ObjClass* base) {
  auto* cls = new MakingClass<VFillRainbow>("VFillRainbow", base);
  SampleFields<VFillRainbow> fields(cls);
  fields.AddAt("color_evolve", KernelType(kKernelColorEvolve), &fields.Sample()->colours);
  fields.Add("style", RegisteredTypeOrAny("VFillStyle"), &VFillRainbow::style, IntValue(kVFillLinear));
  fields.Add("start_pos", KernelType(kKernelXYScale), &VFillRainbow::startPos, FloatPairValue(0, 0));
  fields.Add("end_pos", KernelType(kKernelXYScale), &VFillRainbow::endPos, FloatPairValue(1, 0));
  fields.Add("edges", KernelType(kKernelInt), &VFillRainbow::edges, IntValue(30));
  AddIntensities(fields);
}

void RegisterTextureFill(ObjClass* base) {
  auto* cls = new MakingClass<VFillTexture>("VFillTexture", base);
  SampleFields<VFillTexture> fields(cls);
  fields.Add("texture", KernelType(kKernelDrawable), &VFillTexture::texture);
  fields.Add("size_shift", KernelType(kKernelFloat), &VFillTexture::sizeShift);
  fields.Add("angle_shift", KernelType(kKernelFloat), &VFillTexture::angleShift);
  fields.Add("red_shift", KernelType(kKernelFloat), &VFillTexture::redShift);
  fields.Add("green_shift", KernelType(kKernelFloat), &VFillTexture::greenShift);
  fields.Add("blue_shift", KernelType(kKernelFloat), &VFillTexture::blueShift);
  fields.Add("alpha_shift", KernelType(kKernelFloat), &VFillTexture::alphaShift);
  fields.Add("angle", KernelType(kKernelAngle360), &VFillTexture::angle);
  fields.Add("style", RegisteredTypeOrAny("VTextureStyle"), &VFillTexture::style, IntValue(kVTextureFit));
  fields.Add("number", KernelType(kKernelInt), &VFillTexture::number, IntValue(10));
  fields.Add("scale", KernelType(kKernelXYScale), &VFillTexture::scale, FloatPairValue(1, 1));
  fields.Add("scale_shift", KernelType(kKernelXYScale), &VFillTexture::scaleShift, FloatPairValue(0, 0));
  fields.Add("red", KernelType(kKernelFloat01), &VFillTexture::red, FloatValue(1));
  fields.Add("green", KernelType(kKernelFloat01), &VFillTexture::green, FloatValue(1));
  fields.Add("blue", KernelType(kKernelFloat01), &VFillTexture::blue, FloatValue(1));
  fields.Add("alpha", KernelType(kKernelFloat01), &VFillTexture::alpha, FloatValue(1));
}

}  // namespace

// Converts a value that holds a non-null object of another class. Null objects, values that are no
// objects, objects already of cls or a subtype, and calls without a holder take the ordinary route
// of ObjClass.
long ConvertAssignedObject(ObjClass& cls, TaggedValue& out, TaggedValue& in, NamedObject* holder) {
  const bool foreign = in.tag && IsObjectCode(in.Kind()) && in.value.p && !(in.Type() && in.Type()->IsSubtypeOf(&cls));
  // The call names ObjClass explicitly: StrokeClass::InstanceConvertFrom leads here, so a virtual
  // call would come back without end.
  if (!foreign || !holder) return cls.ObjClass::InstanceConvertFrom(out, in, holder);
  bool reused = false;
  // The holder becomes the parent of the new object, which is given no name. ConvertObject is
  // virtual, so a stroke class makes its own kind of stroke here.
  NamedObject* made = cls.ConvertObject(nullptr, holder, static_cast<NamedObject*>(in.value.p), reused, 0);
  if (!made) return cls.ObjClass::InstanceConvertFrom(out, in, holder);
  // The value is tagged with the class of the object made, which can be a kind below cls: a
  // drawable assigned where a VStroke is wanted comes out as a VStrokeBend or VStrokeRepeat.
  out = TaggedValue(made->MyClass(), ZeroValue());
  out.value.p = made;
  return 1;
}

namespace {

// Where a stroke is wanted, a drawable becomes the ink of a new stroke:
// "VStroke" takes a copy (a vector object's in a new graph) into the kind
// that suits it, "VStrokeBend" a graph and "VStrokeRepeat" any drawable
// themselves. "VStroke" makes no objects: scripts make the kinds.
class StrokeClass : public ObjClass {
 public:
  // Fixed when the class is registered. NewObject and ConvertObject both branch on it, so a new
  // value has to be handled in each.
  enum class Takes { kAnyCopy, kGraph, kDrawable };
  StrokeClass(const char* name, ObjType* base, Takes takes) : ObjClass(name, base), takes_(takes) {}

  NamedObject* NewObject(const char* name, NamedObject* parent) override {
    if (takes_ == Takes::kGraph) return new VStrokeBend(ClassID(), name, parent);
    if (takes_ == Takes::kDrawable) return new VStrokeRepeat(ClassID(), name, parent);
    return ObjClass::NewObject(name, parent);
  }
  // Drawables are taken: they are converted when they are assigned.
  bool AcceptType(ObjType* from) override {
    // This test is wider than the conversion: VStrokeBend accepts any drawable type here, yet
    // ConvertObject gives null for a drawable that is not a graph, and ConvertAssignedObject then
    // falls back to the answer of ObjClass.
    return ObjClass::AcceptType(from) || (from && from->IsSubtypeOf(KernelType(kKernelDrawable)));
  }
  long InstanceConvertFrom(TaggedValue& out, TaggedValue& in, NamedObject* holder) override {
    return ConvertAssignedObject(*this, out, in, holder);
  }
  // Gives null for an object it cannot turn into a stroke; a null object or one already of this
  // class goes to ObjClass. For a new stroke, reused tells the caller whether the given object
  // itself became the ink (true) or the stroke got a copy (false).
  NamedObject* ConvertObject(const char* name, NamedObject* parent, NamedObject* existing, bool& reused,
                             unsigned char flag) override {
    if (!existing || existing->IsObjectOf(ClassID()))
      return ObjClass::ConvertObject(name, parent, existing, reused, flag);
    reused = false;
    auto* drawable = dynamic_cast<NamedDrawingObject*>(existing);
    if (!drawable || !(drawable->ObjTag() & kTagDrawable)) return nullptr;
    auto* graph = dynamic_cast<VGraph*>(drawable);
    switch (takes_) {
      case Takes::kGraph:
        if (!graph) return nullptr;
        reused = true;
        return WithInk(new VStrokeBend(name, parent), graph);
      case Takes::kDrawable:
        reused = true;
        return WithInk(new VStrokeRepeat(name, parent), drawable);
      case Takes::kAnyCopy:
        break;
    }
    if (auto* object = dynamic_cast<VObject*>(drawable)) {
      // A vector object is copied into a graph, since a bending stroke takes a graph as ink. The
      // graph is initialized once the copy is inside it, and before the stroke is.
      VStroke* stroke = new VStrokeBend(name, parent);
      auto* ink = new VGraph("ink", stroke);
      object->Copy(ink, nullptr, 0, 1);
      ink->Initialize();
      return WithInk(stroke, ink);
    }
    // The copy of a graph can be bent; other drawables are repeated. The cast gives both branches
    // the common type VStroke*, which the conditional operator needs.
    VStroke* stroke = graph ? static_cast<VStroke*>(new VStrokeBend(name, parent)) : new VStrokeRepeat(name, parent);
    auto* ink = dynamic_cast<NamedDrawingObject*>(drawable->Copy(stroke, "ink", 0, 1));
    if (!ink) {
      // Without a copy there is no ink, so the stroke made for it is removed and freed rather than
      // left under the parent.
      stroke->RemoveForDelete();
      TreeNode::Free(stroke);
      return nullptr;
    }
    return WithInk(stroke, ink);
  }

 private:
  // The ink, moved under the stroke when it is not there, is held by it.
  static VStroke* WithInk(VStroke* stroke, NamedDrawingObject* ink) {
    // A copy was made under the stroke already and stays there; a reused drawable leaves its
    // former parent here.
    if (ink->ParentObject() != stroke) ink->Reparent(stroke);
    stroke->ink = ink;
    ink->AddRefObject(stroke);
    ink->flags |= kObjSharedReference;
    // Runs last, so that the stroke is initialized with its ink already set, placed under it and
    // referenced.
    stroke->Initialize();
    return stroke;
  }
  Takes takes_;
};

// The class is returned as the base of the two stroke kinds, which is why ink, style and the rates
// are added here and not again for each.
ObjClass* RegisterStrokeBase() {
  auto* style = new TypeSet("VStrokeStyle");
  const struct {
    const char* name;
    unsigned short bit;
  } names[] = {{"Calligraphic1", 2}, {"Calligraphic2", 3}, {"SimpleTranslate", 4}, {"LightEffect1", 6},
               {"LightEffect2", 7},  {"RepeatBend", 8},    {"HSBMode", 9},         {"Animated", 10},
               {"SupportColor", 11}};
  for (const auto& member : names) style->AddName(member.name, member.bit);
  auto* cls = new StrokeClass("VStroke", KernelType(kKernelObject), StrokeClass::Takes::kAnyCopy);
  SampleFields<VStroke> fields(cls);
  fields.Add("ink", KernelType(kKernelDrawable), &VStroke::ink);
  fields.Add("style", style, &VStroke::style, IntValue(1));
  fields.Add("tilt_direction", KernelType(kKernelXYScale), &VStroke::tiltDirection, FloatPairValue(1, 0));
  fields.Add("light_direction", KernelType(kKernelXYScale), &VStroke::lightDirection, FloatPairValue(1, 0));
  fields.Add("tilt_rate", KernelType(kKernelFloat), &VStroke::tiltRate, FloatValue(0.1f));
  fields.Add("red_rate", KernelType(kKernelFloat), &VStroke::redRate, FloatValue(0.5f));
  fields.Add("green_rate", KernelType(kKernelFloat), &VStroke::greenRate, FloatValue(0.5f));
  fields.Add("blue_rate", KernelType(kKernelFloat), &VStroke::blueRate, FloatValue(0.5f));
  fields.Add("alpha_rate", KernelType(kKernelFloat), &VStroke::alphaRate, FloatValue(0.5f));
  return cls;
}

void RegisterBendStroke(ObjClass* base) {
  // kGraph has to go with the C++ type VStrokeBend: NewObject makes that type for it, and the
  // fields below are members of it.
  auto* cls = new StrokeClass("VStrokeBend", base, StrokeClass::Takes::kGraph);
  SampleFields<VStrokeBend> fields(cls);
  fields.Add("spacing", KernelType(kKernelFloat), &VStrokeBend::spacing);
  fields.Add("angle", KernelType(kKernelAngle360), &VStrokeBend::angle);
  fields.Add("start_anchor", KernelType(kKernelFloat), &VStrokeBend::startAnchor);
  fields.Add("end_anchor", KernelType(kKernelFloat), &VStrokeBend::endAnchor, FloatValue(1));
  fields.Add("scale", KernelType(kKernelFloat), &VStrokeBend::scale, FloatValue(1));
  fields.Add("repeat_number", KernelType(kKernelInt), &VStrokeBend::repeatNumber, IntValue(1));
  AddIntensities(fields);
}

void RegisterRepeatStroke(ObjClass* base) {
  auto* cls = new StrokeClass("VStrokeRepeat", base, StrokeClass::Takes::kDrawable);
  SampleFields<VStrokeRepeat> fields(cls);
  VStrokeRepeat* s = fields.Sample();
  ObjType* floats = KernelType(kKernelFloatEvolve);
  // The records themselves: each field adds its type's head offset.
  const struct {
    const char* name;
    FloatEvolvement* evolve;
  } evolvements[] = {{"size_evolve", &s->sizeEvolve},       {"flatness_evolve", &s->flatnessEvolve},
                     {"spacing_evolve", &s->spacingEvolve}, {nullptr, nullptr},
                     {"xspread_evolve", &s->xspreadEvolve}, {"yspread_evolve", &s->yspreadEvolve},
                     {"xshear_evolve", &s->xshearEvolve},   {"yshear_evolve", &s->yshearEvolve},
                     {"alpha_evolve", &s->alphaEvolve},     {"red_evolve", &s->redEvolve},
                     {"green_evolve", &s->greenEvolve},     {"blue_evolve", &s->blueEvolve}};
  // The empty entry, fourth in the table, stands for angle_evolve. Its record is of another type
  // than the FloatEvolvement pointers can hold, and the entry keeps its place between
  // spacing_evolve and xspread_evolve.
  for (const auto& e : evolvements) {
    if (e.evolve)
      fields.AddAt(e.name, floats, e.evolve);
    else
      fields.AddAt("angle_evolve", KernelType(kKernelAngleEvolve), &s->angleEvolve);
  }
  const struct {
    const char* name;
    float VStrokeRepeat::*shift;
  } shifts[] = {{"spacing_shift", &VStrokeRepeat::spacingShift}, {"size_shift", &VStrokeRepeat::sizeShift},
                {"flatness_shift", &VStrokeRepeat::flatnessShift}, {"angle_shift", &VStrokeRepeat::angleShift},
                {"xspread_shift", &VStrokeRepeat::xspreadShift},   {"yspread_shift", &VStrokeRepeat::yspreadShift},
                {"xshear_shift", &VStrokeRepeat::xshearShift},     {"yshear_shift", &VStrokeRepeat::yshearShift},
                {"alpha_shift", &VStrokeRepeat::alphaShift},       {"red_shift", &VStrokeRepeat::redShift},
                {"green_shift", &VStrokeRepeat::greenShift},       {"blue_shift", &VStrokeRepeat::blueShift}};
  for (const auto& shift : shifts) fields.Add(shift.name, KernelType(kKernelFloat), shift.shift);
}

}  // namespace

// The order matters: the fills look up their style types by name, and the bend and repeat classes
// need the VStroke class as their base.
void RegisterFillAndStrokeClasses(ObjClass* fillBase) {
  RegisterFillStyles();
  RegisterTextureStyle();
  RegisterMeshFill(fillBase);
  RegisterRainbowFill(fillBase);
  RegisterTextureFill(fillBase);
  ObjClass* stroke = RegisterStrokeBase();
  RegisterBendStroke(stroke);
  RegisterRepeatStroke(stroke);
}
