// The script class "Scale" (on "Frame") with its flag set "ScaleStyle".
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/controls/scales/scale.h"
#include "engine/ui/controls/scales/scale_dispersal.h"

namespace {

// The field flag of an attribute that names a drawable.
constexpr unsigned kDrawableField = 0x400;

// The numbers are bit positions, not masks, and match the shifts in ScaleStyleBit: "Scrollbar" is
// 14 as kScaleScrollbar is 1 << 14. Bits 11, 21 and 23 get no script name here, so a new style bit
// needs an entry in this table before scripts can name it.
void RegisterScaleStyle() {
  auto* style = new TypeSet("ScaleStyle");
  const struct {
    const char* name;
    unsigned short bit;
  } names[] = {{"OutputOnly", 3},   {"ButtonAtStart", 4},  {"ButtonAtEnd", 5},  {"GrowingThumb", 6},
               {"VariantThumb", 7}, {"DispersalThumb", 8}, {"HandleThumb", 9},  {"RangeThumb", 10},
               {"Scrolling", 12},   {"Ticking", 13},       {"Scrollbar", 14},   {"ShowAsNeeded", 15},
               {"Symmetry", 17},    {"ThumbNoRotate", 19}, {"ThumbRepeat", 20}, {"DrawThumbPath", 22},
               {"DefaultColor", 28}};
  for (const auto& n : names) style->AddName(n.name, n.bit);
}

// Builds a sample Scale and hands its member addresses to FieldAt, so that each field's place
// comes from the real class layout and need not be counted by hand. A field added without a
// fallback defaults to zero.
void AddScaleFields(ObjClass* cls) {
  auto* s = new Scale(cls->ClassID(), nullptr, nullptr);
  auto field = [&](const char* name, ObjType* type, FieldPlace place, Value fallback = ZeroValue()) {
    return cls->AddField(name, type, place, fallback, 1);
  };
  ObjType* drawable = KernelType(kKernelDrawable);
  field("style", RegisteredTypeOr("ScaleStyle", kKernelInt), FieldAt(s, &s->style));
  field("scale_value", KernelType(kKernelFloat01), FieldAt(s, &s->scale_value));
  // The fallback repeats the member's initializer, 0.01. Change both together, or the registered
  // default and a freshly constructed scale will disagree.
  field("cover", KernelType(kKernelFloat01), FieldAt(s, &s->cover), FloatValue(0.01f));
  field("unit_cover", KernelType(kKernelFloat), FieldAt(s, &s->unit_cover));
  MarkField(field("thumb", drawable, FieldAt(s, &s->thumb)), kDrawableField);
  field("thumb_spacing", KernelType(kKernelGeoScalar), FieldAt(s, &s->thumb_spacing));
  field("face_width", KernelType(kKernelGeoScalar), FieldAt(s, &s->face_width));
  field("thumb_path", RegisteredTypeOr("Outline", kKernelObject), FieldAt(s, &s->thumb_path));
  // The member starts as a pair of kGeoUnset, which the zero fallback would not express, so the
  // default goes through DefaultAsMade with the sample in hand.
  DefaultAsMade(field("thumb_center", KernelType(kKernelXYScale), FieldAt(s, &s->thumb_center)), s);
  for (auto [name, member] : {std::pair{"back", &s->back}, std::pair{"forward", &s->forward},
                              std::pair{"page_back", &s->page_back}, std::pair{"page_forward", &s->page_forward}})
    MarkField(field(name, drawable, FieldAt(s, member)), kDrawableField);
  field("scroll_area", RegisteredTypeOr("Frame", kKernelDrawable), FieldAt(s, &s->scroll_area));
  Value rect = ZeroValue();
  // The same 1 that thumb_shape is initialized with in the class.
  rect.i = 1;
  field("thumb_shape", RegisteredTypeOr("Shape", kKernelInt), FieldAt(s, &s->thumb_shape), rect);
  field("scroll_animation", RegisteredTypeOr("KPAnimation", kKernelObject), FieldAt(s, &s->scroll_animation));
  field("scroll_sound", RegisteredTypeOr("Sound", kKernelObject), FieldAt(s, &s->scroll_sound));
  // The sample may go only here: the FieldAt calls and DefaultAsMade above all work on it.
  TreeNode::Free(s);
  for (const char* hidden :
       {"hscroll", "vscroll", "hspacing", "vspacing", "title", "drag_style", "drag_reason", "child_type"})
    cls->DisableMember(hidden);
}

// Takes the finished "Scale" class as its base, so it has to run after that class was made. The
// fallback of 8 for thumb_num equals the member's initializer.
void RegisterScaleDispersal(ObjClass* scale) {
  auto* cls = new MakingClass<ScaleDispersal>("ScaleDispersal", scale);
  SampleFields<ScaleDispersal> f(cls);
  Value eight = ZeroValue();
  eight.i = 8;
  f.Add("thumb_num", KernelType(kKernelInt), &ScaleDispersal::thumb_num, eight);
  f.Add("thumb_scale", KernelType(kKernelXYScaleStream), &ScaleDispersal::thumb_scale);
  f.Add("thumb_color", KernelType(kKernelFloats), &ScaleDispersal::thumb_color);
}

}  // namespace

void InitializeScaleClasses() {
  // A call without a script context, before "Frame" or after "Scale" was registered returns
  // without doing anything, so repeated calls do not register twice.
  if (!g_scriptContext || RegisteredType("Scale") || !RegisteredType("Frame")) return;
  // Has to come before AddScaleFields, which looks "ScaleStyle" up by name and would otherwise
  // settle for a plain int field.
  RegisterScaleStyle();
  auto* scale = new MakingClass<Scale>("Scale", RegisteredType("Frame"));
  DeclareEvents(scale, {
      {"OnValueChange", {}},
      {"OnValueChanged", {}},
      {"OnPageBack", {}},
      {"OnPageForward", {}},
      {"OnUnitBack", {}},
      {"OnUnitForward", {}},
  });
  AddScaleFields(scale);
  RegisterScaleDispersal(scale);
}
