// The set "TabListStyle" and the class "TabbedFrame" (on "Frame") with its
// natives.
#include "engine/ui/containers/tabs/tabbed_frame_class.h"

#include "engine/geometry/geo_scalar.h"
#include "engine/platform/drawable_natives.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"
#include "engine/ui/containers/tabs/tab_list.h"
#include "engine/ui/containers/tabs/tabbed_frame.h"

namespace {

// The tab of the page named by "child"; null without one.
NamedDrawingObject* TabOfChild(NamedObject* self, NativeArguments* args) {
  TabbedFrame* frame = TabbedFrameOf(self);
  if (!frame || !frame->tab_list) return nullptr;
  return frame->tab_list->ButtonOfPage(DrawableOf(object_natives::ObjectArg(args, "child")));
}

// Works on the tab button and leaves the page itself alone. The result tells whether a tab was
// found, not whether its state changed.
unsigned long DisableTab(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  // The enumerators are argument positions and must follow the order in which
  // InitializeTabbedFrameClasses lists the parameters: child is 0, update is 1.
  enum Parameter : size_t { kChild, kUpdate };
  NamedDrawingObject* tab = TabOfChild(self, args);
  if (tab) tab->Disable(drawable_natives::UpdateArg(args, kUpdate));
  object_natives::SetBool(result, tab != nullptr);
  return 0;
}

// The counterpart of DisableTab, with the same meaning of the result.
unsigned long EnableTab(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kChild, kUpdate };
  NamedDrawingObject* tab = TabOfChild(self, args);
  if (tab) tab->Enable(drawable_natives::UpdateArg(args, kUpdate));
  object_natives::SetBool(result, tab != nullptr);
  return 0;
}

// Goes through SwitchToPage with placement, so the page events and "OnShow" are raised. A page
// that is null or already active ends the call without a repaint of the frame.
unsigned long ActiveTab(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kChild, kUpdate };
  TabbedFrame* frame = TabbedFrameOf(self);
  if (!frame) return 0;
  NamedDrawingObject* page = DrawableOf(object_natives::ObjectArg(args, kChild));
  if (!frame->SwitchToPage(page, true) || !drawable_natives::UpdateArg(args, kUpdate)) return 0;
  frame->UpdateSelf(0);
  // A tab list that lives under another parent is not covered by the frame's own repaint.
  if (frame->tab_list && frame->tab_list->parent != frame) frame->tab_list->UpdateSelf(0);
  return 0;
}

// The value is typed as Drawable even when there is no active page, so scripts get a typed null.
unsigned long GetActiveTab(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  TabbedFrame* frame = TabbedFrameOf(self);
  drawable_natives::SetTypedObject(result, frame ? frame->active_page : nullptr, "Drawable");
  return 0;
}

ObjType* RegisterTabListStyle() {
  auto* style = new TypeSet("TabListStyle");
  // A name's position is its bit number and must match TabListStyleBit: "AtLeft" has index 4 and
  // stands for kTabsAtLeft, 1ul << 4. Inserting a name in the middle would shift the meaning of
  // all later ones.
  const char* names[] = {"Stacked", "Scrolled", "ShowIcon", "HideText", "AtLeft",
                         "AtRight", "AtBottom", "AtTop",    "BoldText", "PopHint"};
  int bit = 0;
  for (const char* name : names) style->AddName(name, bit++);
  return style;
}

}  // namespace

void InitializeTabbedFrameClasses() {
  ObjType* base = RegisteredType("Frame");
  // Does nothing without a script context, before "Frame" is registered, or when the class already
  // exists, so a second call adds no duplicate.
  if (!g_scriptContext || !base || RegisteredType("TabbedFrame")) return;
  ObjType* style = RegisterTabListStyle();
  auto* cls = new MakingClass<TabbedFrame>("TabbedFrame", base);
  // Event and argument names must equal the strings RaiseTabEvents uses, since handlers are run by
  // name.
  DeclareEvents(cls, {
      {"OnTabDeactive", {{"tab", "Drawable"}}},
      {"OnTabActive", {{"activetab", "Drawable"}}},
  });
  SampleFields<TabbedFrame> f(cls);
  f.Add("style", style, &TabbedFrame::style);
  ObjType* button = RegisteredTypeOrObject("AbstractButton");
  f.Add("tab_sample", button, &TabbedFrame::tab_sample);
  f.Add("back", button, &TabbedFrame::back);
  f.Add("forward", button, &TabbedFrame::forward);
  ObjType* scalar = KernelType(kKernelGeoScalar);
  // These defaults repeat the constructor's values; change both together, or objects made in code
  // and the declared defaults will differ.
  f.Add("expand_space", scalar, &TabbedFrame::expand_space, FloatValue(PixelCode(2)));
  f.Add("grow_space", scalar, &TabbedFrame::grow_space, FloatValue(PixelCode(1)));
  f.Add("sink_space", scalar, &TabbedFrame::sink_space, FloatValue(kGeoUnset));
  constexpr NativeParameter kChild{"child", "Drawable"};
  constexpr NativeParameter kUpdate{"update", "Bool"};
  AddNativeMethods(cls,
                   {
                       {"DisableTab", "Bool", DisableTab, {kChild, kUpdate}},
                       {"EnableTab", "Bool", EnableTab, {kChild, kUpdate}},
                       {"ActiveTab", nullptr, ActiveTab, {kChild, kUpdate}},
                       {"GetActiveTab", "Drawable", GetActiveTab, {}},
                   },
                   1, RegisteredTypeOrAny);
}
