/*
 * Lets scripts read and change a frame through native functions, and binds those functions to the
 * names, parameter lists and attributes a script sees. The natives turn the script object back
 * into a Frame, read their arguments by position, then write the frame's fields or call its
 * methods. Setters that change the look end in RedrawOrMark, or hand the update argument to the
 * frame itself. In the getters, an object that is no frame gives zeros or null instead of an
 * error. InitializeFrameClasses runs the registration in a fixed order, because attributes look up
 * their types by name while they are added.
 */
#include "engine/ui/containers/frame/frame_class.h"

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/ui/containers/frame/border_image_class.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"

namespace {

using namespace object_natives::values;
using drawable_natives::NumberArg;
using drawable_natives::PairArg;
using drawable_natives::RedrawOrMark;
using drawable_natives::SetFloat;
using drawable_natives::SetFloats;
using drawable_natives::SetTypedObject;
using drawable_natives::UpdateArg;

// Null for a null object as well as for one of another class, so each native that calls this tests
// the result before it touches a field.
Frame* AsFrame(NamedObject* self) { return dynamic_cast<Frame*>(self); }

// A set or enumeration argument; none when not given.
std::optional<unsigned long> BitsArg(NativeArguments* args, size_t position) {
  // The tag is the value's type. A value without one counts as not given, while a given 0 comes
  // back as 0. The setters rely on this difference: style 0 clears a style, a missing style keeps
  // the old one.
  TaggedValue* value = ValueArg(args, position);
  if (!value || !value->tag) return std::nullopt;
  return static_cast<unsigned long>(value->value.i);
}

// ---- Natives

unsigned long SetBackgroundImage(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  // The enumerators are argument positions, so their order must match the parameter list of the
  // same native in AddFrameMethods. This holds for the Parameter enumeration of each native here.
  enum Parameter : size_t { kImage, kMask, kTransparency, kUpdate };
  Frame* frame = AsFrame(self);
  if (!frame) return 0;
  const char* image = TextArg(args, kImage);
  const auto transparency = NumberArg(args, kTransparency);
  // A missing transparency counts as 0, unlike the style setters, where a missing argument keeps
  // the old value.
  frame->SetBackgroundImage(image, TextArg(args, kMask), transparency ? static_cast<float>(*transparency) : 0.0f);
  // An empty or missing image name still reaches the frame above, but asks for no redraw.
  if (image && *image) RedrawOrMark(frame, UpdateArg(args, kUpdate));
  return 0;
}

// Style and colour are independent: whichever is given is stored, and the redraw request follows
// even when neither is.
unsigned long SetBackgroundStyle(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kStyle, kColor, kUpdate };
  Frame* frame = AsFrame(self);
  if (!frame) return 0;
  if (auto style = BitsArg(args, kStyle)) frame->bkg_style = *style;
  if (auto colour = BitsArg(args, kColor)) frame->bkg_color = static_cast<uint32_t>(*colour);
  RedrawOrMark(frame, UpdateArg(args, kUpdate));
  return 0;
}

// Changes style, thickness or both. With neither given it returns early, so no redraw is asked
// for.
unsigned long SetBorder(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kStyle, kThick, kUpdate };
  Frame* frame = AsFrame(self);
  if (!frame) return 0;
  const auto style = BitsArg(args, kStyle);
  const auto thick = NumberArg(args, kThick);
  if (!style && !thick) return 0;
  // The field is an unsigned short, so only the low 16 bits of the set are kept.
  if (style) frame->border_style = static_cast<unsigned short>(*style);
  if (thick) frame->border_width = static_cast<float>(*thick);
  RedrawOrMark(frame, UpdateArg(args, kUpdate));
  return 0;
}

// Stores what is given and lets the children be configured again. It takes no update argument and
// asks for no redraw itself.
unsigned long SetDragStyle(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kStyle, kReason };
  Frame* frame = AsFrame(self);
  if (!frame) return 0;
  const auto style = BitsArg(args, kStyle);
  const auto reason = BitsArg(args, kReason);
  if (!style && !reason) return 0;
  if (style) frame->drag_style = *style;
  if (reason) frame->drag_reason = static_cast<unsigned short>(*reason);
  frame->ConfigureChildren(nullptr);
  return 0;
}

// The new layout must be stored before ConfigureChildren runs, and the redraw comes last so that
// it follows the new arrangement.
unsigned long SetLayout(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kLayout, kUpdate };
  Frame* frame = AsFrame(self);
  const auto layout = BitsArg(args, kLayout);
  if (!frame || !layout) return 0;
  frame->layout = *layout;
  frame->ConfigureChildren(nullptr);
  RedrawOrMark(frame, UpdateArg(args, kUpdate));
  return 0;
}

// The frame has the last word: when AcceptSashPositions refuses the set, sash_pos keeps its old
// value and nothing is redrawn. The tests run left to right, so the frame and the style are known
// to exist before the call.
unsigned long SetSashPos(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kStyle, kUpdate };
  Frame* frame = AsFrame(self);
  const auto style = BitsArg(args, kStyle);
  if (!frame || !style || !frame->AcceptSashPositions(*style)) return 0;
  frame->sash_pos = *style;
  RedrawOrMark(frame, UpdateArg(args, kUpdate));
  return 0;
}

// Works like SetLayout: store, configure the children, then redraw. Without a style nothing is
// touched.
unsigned long SetShowStyle(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kStyle, kUpdate };
  Frame* frame = AsFrame(self);
  const auto style = BitsArg(args, kStyle);
  if (!frame || !style) return 0;
  frame->show_style = *style;
  frame->ConfigureChildren(nullptr);
  RedrawOrMark(frame, UpdateArg(args, kUpdate));
  return 0;
}

unsigned long SetTitle(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kTitle, kPos, kUpdate };
  Frame* frame = AsFrame(self);
  if (!frame) return 0;
  // The raw value is fetched only to learn whether a title was passed. This lets a call that gives
  // just the position leave the title as it is.
  TaggedValue* text = ValueArg(args, kTitle);
  const auto pos = BitsArg(args, kPos);
  if (!text && !pos) return 0;
  if (text) frame->SetTitle(TextArg(args, kTitle));
  if (pos) frame->title_pos = *pos;
  RedrawOrMark(frame, UpdateArg(args, kUpdate));
  return 0;
}

// ClientSize is in the frame's own units, so the width passes through UnitDecoded before a script
// sees it as a GeoScalar.
unsigned long ClientWidth(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Frame* frame = AsFrame(self);
  SetFloat(result, frame ? frame_scalars::UnitDecoded(frame->ClientSize().w) : 0.0f, kKernelGeoScalar);
  return 0;
}

unsigned long ClientHeight(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Frame* frame = AsFrame(self);
  SetFloat(result, frame ? frame_scalars::UnitDecoded(frame->ClientSize().h) : 0.0f, kKernelGeoScalar);
  return 0;
}

// Reports start_xy as stored, without the decoding that ClientWidth and ClientHeight apply. Scroll
// is the native that moves this point.
unsigned long ContentStart(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Frame* frame = AsFrame(self);
  const float start[2] = {frame ? frame->start_xy.x : 0.0f, frame ? frame->start_xy.y : 0.0f};
  SetFloats(result, kKernelXY, start, 2);
  return 0;
}

// The extent is asked of ChildrenSize at the time of the call and is not read from the
// content_size field, which ResetContentSize refreshes.
unsigned long ContentSize(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Frame* frame = AsFrame(self);
  const WH size = frame ? frame->ChildrenSize(false) : WH{0, 0};
  const float extent[2] = {size.w, size.h};
  SetFloats(result, kKernelWH, extent, 2);
  return 0;
}

unsigned long Coverage(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Frame* frame = AsFrame(self);
  SetFloat(result, frame ? frame->GetThumbCoverage() : 0.0f, kKernelFloat01);
  return 0;
}

// The coverage (scroll position) given, 0.2 when missing.
float FractionArg(NativeArguments* args, size_t position) {
  // The test is for presence, not for size, so a given 0 stays 0 and does not turn into 0.2.
  const auto value = NumberArg(args, position);
  return value ? static_cast<float>(*value) : 0.2f;
}

// The update argument goes to SetThumbCoverage, so there is no RedrawOrMark here.
unsigned long SetCoverage(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kCoverage, kUpdate };
  if (Frame* frame = AsFrame(self)) frame->SetThumbCoverage(FractionArg(args, kCoverage), UpdateArg(args, kUpdate));
  return 0;
}

// Moves the content start to xy, whose position codes (right, centre)
// refer to the content's extent.
unsigned long Scroll(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kXy, kUpdate };
  Frame* frame = AsFrame(self);
  // A local copy of the pair, so the conversions below do not change the caller's argument.
  std::optional<XY> xy = PairArg(args, kXy);
  if (!frame || !xy) return 0;
  // Both axes are converted before GetGeoXY resolves them. The extent is measured afresh, so a
  // position code refers to the children as they are now.
  ConvertGeoScalarForEval(xy->x);
  ConvertGeoScalarForEval(xy->y);
  const XY start = GetGeoXY(*xy, frame->ChildrenSize(false), WH{1, 1});
  // A code that names no place on an axis reads as its start.
  const auto orZero = [](float v) { return v >= kGeoUnset ? 0.0f : v; };
  // The two axes are cleaned separately: if only y comes back as kGeoUnset or more, y becomes 0
  // and x keeps its resolved place.
  frame->ResetStartXY(orZero(start.x), orZero(start.y), UpdateArg(args, kUpdate), true);
  return 0;
}

// Shares the 0.2 default of SetCoverage through FractionArg, and likewise leaves the display to
// the frame's own method.
unsigned long SetScrollPosition(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kScrollPos, kUpdate };
  if (Frame* frame = AsFrame(self)) frame->SetScrollPos(FractionArg(args, kScrollPos), UpdateArg(args, kUpdate));
  return 0;
}

unsigned long ResetContentSize(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  Frame* frame = AsFrame(self);
  if (!frame) return 0;
  // Cleared first so that ChildrenSize measures while no earlier extent is stored in the frame.
  frame->content_size = WH{0, 0};
  frame->content_size = frame->ChildrenSize(false);
  float newX = 0;
  float newY = 0;
  const float u = frame_scalars::Unit();
  // ResetScrolls is given the extent just measured, so content_size has to be stored before this
  // call. The content start is passed in as it stands.
  frame->ResetScrolls(frame->start_xy.x, frame->start_xy.y, u, u, frame->content_size.w, frame->content_size.h, newX,
                      newY);
  return 0;
}

// Whether the object is a drawable below the frame.
NamedDrawingObject* DescendantArg(Frame* frame, NativeArguments* args, const char* name) {
  // Three cases end in null: an argument that is no drawable, the frame itself, and a drawable
  // outside the frame. Callers then do nothing, so a script cannot select something the frame does
  // not hold.
  NamedDrawingObject* child = DrawableOf(ObjectArg(args, name));
  return child && child != frame && frame->IsAncestorOf(child, nullptr) ? child : nullptr;
}

// Has three outcomes. Without a child the whole selection is cleared, with a child below the frame
// that child is selected, and with any other object the selection stays as it was.
unsigned long Select(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kChd, kUpdate, kNotify, kMultiple, kAdjust };
  Frame* frame = AsFrame(self);
  if (!frame) return 0;
  const bool update = BoolArg(args, kUpdate, false);
  // This must come before DescendantArg, which gives null both for a missing child and for a
  // foreign one. Only the missing child may clear the selection.
  if (!ObjectArg(args, kChd)) {
    frame->DeselectAll(update);
    return 0;
  }
  NamedDrawingObject* child = DescendantArg(frame, args, "chd");
  if (!child) return 0;
  const bool notify = BoolArg(args, kNotify, false);
  // With adjust set, FocusOnChild takes over and the multiple argument is not read. Otherwise
  // multiple decides whether the child joins the selection or replaces it.
  if (BoolArg(args, kAdjust, false))
    frame->FocusOnChild(child, notify, update);
  else
    frame->Select(child, BoolArg(args, kMultiple, false) ? kSelectAdd : kSelectAlone, notify, update);
  return 0;
}

// The short form of Select with adjust set, except that the notify argument is fixed at 0.
unsigned long FocusOn(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kChd, kUpdate };
  Frame* frame = AsFrame(self);
  NamedDrawingObject* child = frame ? DescendantArg(frame, args, "chd") : nullptr;
  if (child) frame->FocusOnChild(child, 0, BoolArg(args, kUpdate, false));
  return 0;
}

// Yields null under the type "Drawable" when there is no frame, so the result has a type in that
// case too.
unsigned long GetFirstSelect(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Frame* frame = AsFrame(self);
  SetTypedObject(result, frame ? frame->FirstSelected() : nullptr, "Drawable");
  return 0;
}

// A script passes no position, so the walk goes on from a place remembered outside this call. Call
// GetFirstSelect before it.
unsigned long GetNextSelect(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Frame* frame = AsFrame(self);
  SetTypedObject(result, frame ? frame->NextSelected() : nullptr, "Drawable");
  return 0;
}

// The frame keeps no scroll position of this kind: always 0.
unsigned long ScrollPosition(NamedObject*, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  SetFloat(result, 0.0f, kKernelFloat);
  return 0;
}

// ---- Registration

void RegisterBackgroundStyle() {
  // The set has to exist before AddFrameFields runs, because the "bkg_style" field finds it by
  // this name.
  auto* style = new TypeSet("BackgroundStyle");
  const struct {
    const char* name;
    unsigned short bit;
  } names[] = {{"Permeable", 0}, {"ClientOnly", 1}, {"Fix", 2},    {"OnTop", 3},     {"Tile", 8},
               {"VCenter", 9},   {"HCenter", 10},   {"Left", 11},  {"Top", 12},      {"Right", 13},
               {"Bottom", 14},   {"Fit", 15},       {"Solid", 16}, {"NoClient", 17}, {"TileBorder", 18}};
  // The second value is a bit number, not a mask. The numbers jump from 3 to 8, so they are
  // written out and not counted from the position in the list.
  for (const auto& n : names) style->AddName(n.name, n.bit);
}

// Builds one Frame just to have real member addresses: FieldAt works out the place of a field from
// the object and the address of the member in it.
void AddFrameFields(ObjClass* cls) {
  auto* s = new Frame(cls->ClassID(), nullptr, nullptr);
  // The fallback is zero unless one is given, and the result is returned so that a field can be
  // marked afterwards, as "background" is.
  auto field = [&](const char* name, ObjType* type, FieldPlace place, Value fallback = ZeroValue()) {
    return cls->AddField(name, type, place, fallback, 1);
  };
  // Width and height fall back to -1 and not to 0, so an unset dimension can be told from a given
  // 0.
  field("width", KernelType(kKernelGeoDimension), FieldAt(s, &s->width), FloatValue(-1.0f));
  field("height", KernelType(kKernelGeoDimension), FieldAt(s, &s->height), FloatValue(-1.0f));
  field("angle", KernelType(kKernelAngle360), FieldAt(s, &s->angle));
  field("center", KernelType(kKernelXYScale), FieldAt(s, &s->center));
  MarkField(field("background", KernelType(kKernelDrawable), FieldAt(s, &s->background)), 0x400);
  field("bkg_color", KernelType(kKernelColor), FieldAt(s, &s->bkg_color));
  // When no type of this name is registered yet, the field gets the kernel type Any, so a wrong
  // order of registration shows up as a loosely typed field and not as a failure.
  field("bkg_style", RegisteredTypeOr("BackgroundStyle", kKernelAny), FieldAt(s, &s->bkg_style));
  field("color", KernelType(kKernelColor), FieldAt(s, &s->color));
  field("border_style", RegisteredTypeOr("BorderStyle", kKernelAny), FieldAt(s, &s->border_style));
  field("border_width", KernelType(kKernelGeoScalar), FieldAt(s, &s->border_width));
  field("layout", KernelType(kKernelLayoutStyle), FieldAt(s, &s->layout));
  field("show_style", KernelType(kKernelShowStyle), FieldAt(s, &s->show_style));
  field("hmargin", KernelType(kKernelGeoScalar), FieldAt(s, &s->hmargin));
  field("left_margin", KernelType(kKernelGeoScalar), FieldAt(s, &s->left_margin));
  field("right_margin", KernelType(kKernelGeoScalar), FieldAt(s, &s->right_margin));
  field("top_margin", KernelType(kKernelGeoScalar), FieldAt(s, &s->top_margin));
  field("bottom_margin", KernelType(kKernelGeoScalar), FieldAt(s, &s->bottom_margin));
  field("vmargin", KernelType(kKernelGeoScalar), FieldAt(s, &s->vmargin));
  field("hspacing", KernelType(kKernelGeoScalar), FieldAt(s, &s->hspacing));
  field("vspacing", KernelType(kKernelGeoScalar), FieldAt(s, &s->vspacing));
  field("sash_pos", KernelType(kKernelEdgePosition), FieldAt(s, &s->sash_pos));
  field("drag_style", KernelType(kKernelDragStyle), FieldAt(s, &s->drag_style));
  field("drag_reason", KernelType(kKernelDragReason), FieldAt(s, &s->drag_reason));
  // The scroll bars are typed with the class being built, so the class object must exist before
  // its fields are added.
  field("hscroll", cls, FieldAt(s, &s->hscroll));
  field("vscroll", cls, FieldAt(s, &s->vscroll));
  field("title", KernelType(kKernelString), FieldAt(s, &s->title));
  field("title_pos", KernelType(kKernelBorderPosition), FieldAt(s, &s->title_pos));
  field("child_type", KernelType(kKernelType), FieldAt(s, &s->child_type));
  field("client_clip", RegisteredTypeOr("Outline", kKernelAny), FieldAt(s, &s->client_clip));
  // The sample can go only after the last FieldAt, since each of those calls uses an address
  // inside it.
  TreeNode::Free(s);
}

// The last or a middle parameter of many natives, shared so that its name and type are the same in
// each list.
constexpr NativeParameter kUpdate{"update", "Bool"};

// Each entry holds the script name, the result type, the function and the parameters. The result
// type is null for natives that write no result. Reordering parameters here without changing the
// matching Parameter enumeration would make a native read the wrong argument.
void AddFrameMethods(ObjClass* cls) {
  AddNativeMethods(cls,
                   {
                       {"SetBackgroundImage",
                        nullptr,
                        SetBackgroundImage,
                        {{"image", "ImageFileName"}, {"mask", "ImageFileName"}, {"transparency", "Float01"}, kUpdate}},
                       {"SetBackgroundStyle",
                        nullptr,
                        SetBackgroundStyle,
                        {{"style", "BackgroundStyle"}, {"color", "Color"}, kUpdate}},
                       {"SetBorder", nullptr, SetBorder, {{"style", "BorderStyle"}, {"thick", "GeoScalar"}, kUpdate}},
                       {"SetDragStyle", nullptr, SetDragStyle, {{"style", "DragStyle"}, {"reason", "DragReason"}}},
                       {"SetLayout", nullptr, SetLayout, {{"layout", "LayoutStyle"}, kUpdate}},
                       {"SetSashPos", nullptr, SetSashPos, {{"style", "EdgePosition"}, kUpdate}},
                       {"SetShowStyle", nullptr, SetShowStyle, {{"style", "ShowStyle"}, kUpdate}},
                       {"SetTitle", nullptr, SetTitle, {{"title", "String"}, {"pos", "BorderPosition"}, kUpdate}},
                       {"Coverage", "Float01", Coverage, {}},
                       {"SetCoverage", nullptr, SetCoverage, {{"coverage", "Float01"}, kUpdate}},
                       {"Scroll", nullptr, Scroll, {{"xy", "XY"}, kUpdate}},
                       {"SetScrollPosition", nullptr, SetScrollPosition, {{"scroll_pos", "Float01"}, kUpdate}},
                       {"ScrollPosition", "Float01", ScrollPosition, {}},
                       {"Select",
                        nullptr,
                        Select,
                        {{"chd", "Drawable"}, kUpdate, {"notify", "Bool"}, {"multiple", "Bool"}, {"adjust", "Bool"}}},
                       {"FocusOn", nullptr, FocusOn, {{"chd", "Drawable"}, kUpdate}},
                       {"GetFirstSelect", "Drawable", GetFirstSelect, {}},
                       {"GetNextSelect", "Drawable", GetNextSelect, {}},
                       {"ResetContentSize", nullptr, ResetContentSize, {}},
                       {"ClientWidth", "GeoScalar", ClientWidth, {}},
                       {"ClientHeight", "GeoScalar", ClientHeight, {}},
                       {"ContentStart", "XY", ContentStart, {}},
                       {"ContentSize", "WH", ContentSize, {}},
                   },
                   1, RegisteredTypeOrAny);
}

}  // namespace

void InitializeFrameClasses() {
  // Without a script context nothing is registered, so a call made too early can be repeated
  // later. Finding "Frame" already registered ends the call before anything is created twice.
  if (!g_scriptContext || RegisteredType("Frame")) return;
  RegisterBackgroundStyle();
  auto* frame = new MakingClass<Frame>("Frame", KernelType(kKernelDrawable));
  DeclareEvents(frame, {
      {"OnSelectChanged", {}},
      {"OnMenuActivate", {{"menu", "String"}, {"item", "Drawable"}}},
      {"OnChildAction", {{"action", "Int"}, {"child", "Object"}}},
      {"OnItemSelected", {{"item", "Drawable"}}},
  });
  // Fields and methods are added to the finished class object, after the background set above, on
  // which the type lookups in both tables depend.
  AddFrameFields(frame);
  AddFrameMethods(frame);
  InitializeBorderImageClass();
}
