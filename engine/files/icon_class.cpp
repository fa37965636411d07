// The script class "Icon" (on "Sizable").
#include "engine/files/icon.h"

#include <vector>

#include "engine/app/library/library_values.h"
#include "engine/platform/drawable_natives.h"
#include "engine/platform/handler_arguments.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value_blocks.h"
#include "engine/ui/containers/frame/frame.h"

namespace {

// The field flag of an attribute that names a drawable.
constexpr unsigned kIconDrawableField = 0x400;
// The longest text "GetText" answers, with its terminator.
constexpr int kIconTextLimit = 1024;

// The numbers are bit positions, not masks: read as masks, "Sort" with 0 would set nothing and
// "ShowFunction" with 3 would overlap "Descend" and "ShowTypeInfo".
ObjType* RegisterIconStyle() {
  auto* set = new TypeSet("IconStyle");
  const std::pair<const char*, int> names[] = {
      {"Sort", 0},       {"Descend", 1},    {"ShowTypeInfo", 2}, {"ShowFunction", 3}, {"ListSuperclass", 4},
      {"ReleaseSelect", 5}, {"HideText", 10}, {"EnterToAct", 11},  {"NoTranslate", 12}, {"OnFocus", 16},
      {"CheckBox", 17}};
  for (const auto& [name, bit] : names) set->AddName(name, bit);
  return set;
}

// Ties each script field name to a member of Icon by member pointer, so the strings are what
// scripts must spell. The three drawable fields are also marked with kIconDrawableField; a new
// picture field needs the same mark.
void AddIconFields(ObjClass* cls) {
  SampleFields<Icon> f(cls);
  ObjType* drawable = KernelType(kKernelDrawable);
  f.Add("style", RegisterIconStyle(), &Icon::style);
  MarkField(f.Add("image", drawable, &Icon::image), kIconDrawableField);
  MarkField(f.Add("image_open", drawable, &Icon::image_open), kIconDrawableField);
  MarkField(f.Add("text_image", drawable, &Icon::text_image), kIconDrawableField);
  f.Add("color", KernelType(kKernelColor), &Icon::color);
  // The type is looked up once, while the class is being built, with the kernel object type as the
  // fallback. A type registered after this point is not picked up by these fields.
  ObjType* animation = RegisteredTypeOr("KPAnimation", kKernelObject);
  f.Add("grab_animation", animation, &Icon::grab_animation);
  f.Add("lose_animation", animation, &Icon::lose_animation);
  ObjType* sound = RegisteredTypeOr("Sound", kKernelObject);
  f.Add("grab_sound", sound, &Icon::grab_sound);
  f.Add("lose_sound", sound, &Icon::lose_sound);
  // The text and font of string entries.
  f.Add("text", KernelType(kKernelString), &Icon::text);
  f.Add("font_name", KernelType(kKernelString), &Icon::font_name);
  f.Add("font_size", KernelType(kKernelFontSize), &Icon::font_size);
}

// The selection changes first and the event follows, so the "OnItemSelected" handler already finds
// this icon selected. An icon without a view does nothing and still answers 0.
unsigned long SelectIcon(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  Icon* icon = IconOf(self);
  Frame* view = icon ? icon->GetView() : nullptr;
  if (!view) return 0;
  view->Select(icon, kSelectAlone, 1, 1);
  CallItemScriptEvent("OnItemSelected", view, icon);
  return 0;
}

// Any icon of a view can be asked: the answer is the view's first selected item, which need not be
// this icon. With no view or no selection the result is a null object that still has the type
// "Icon".
unsigned long GetFirstSelect(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Icon* icon = IconOf(self);
  Frame* view = icon ? icon->GetView() : nullptr;
  drawable_natives::SetTypedObject(result, view ? view->FirstSelected() : nullptr, "Icon");
  return 0;
}

// The view's selected items in selection order as an "Objects" array.
unsigned long GetAllSelect(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  // Without a usable "Objects" array type there is no way to build the answer, so the call returns
  // 1 and leaves the result as it was. An empty selection is not such a failure and returns 0.
  ObjType* objects = g_scriptContext ? g_scriptContext->GetObjectClass("Objects") : nullptr;
  if (!objects || !objects->IsStreamType()) return 1;
  Icon* icon = IconOf(self);
  Frame* view = icon ? icon->GetView() : nullptr;
  // The view itself keeps the place of the walk, since NextSelected takes no argument. Collecting
  // the items first finishes that walk and gives the count that the array block needs.
  std::vector<NamedDrawingObject*> chosen;
  if (view)
    for (NamedDrawingObject* item = view->FirstSelected(); item; item = view->NextSelected()) chosen.push_back(item);
  // An empty selection makes no block: the result is then typed "Objects" with a null block.
  void* block = chosen.empty() ? nullptr : NewStreamBlock(objects->ElementType(), false, uint32_t(chosen.size()));
  if (block) {
    const StreamView stream = ViewStream(objects, block);
    // The stride comes from the array's element type. The third item, with i = 2, goes to
    // stream.data + 2 * size.
    const size_t size = ElementSize(stream.element);
    for (size_t i = 0; i < chosen.size(); ++i) StorePointer(stream.data + i * size, chosen[i]);
  }
  library_values::SetBlock(result, objects, block);
  return 0;
}

// The view lays its children out again and, with "update" true or not
// given, redraws; without a view the icon redraws itself.
void LayOutAfterChange(Icon* icon, bool update) {
  // The icon must not be null here; the callers test it first. Layout comes before the redraw, so
  // that the view draws the children at their new places.
  Frame* view = icon->GetView();
  if (view) view->ConfigureChildren(nullptr);
  if (!update) return;
  if (view)
    view->UpdateSelf(0);
  else
    icon->UpdateSelf(0);
}

unsigned long ExpandIcon(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUpdate };
  Icon* icon = IconOf(self);
  if (!icon) return 0;
  // The result of Expand is not used: the view is laid out again even when the icon was already
  // open or is a leaf.
  icon->Expand();
  LayOutAfterChange(icon, drawable_natives::UpdateArg(args, kUpdate));
  return 0;
}

unsigned long CollapseIcon(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  Icon* icon = IconOf(self);
  if (!icon) return 0;
  // Editing ends before the collapse, because collapsing can delete the icon's children. Collapse
  // answers false for an icon that is not open, and then nothing is redrawn.
  icon->EndEditing(false);
  if (icon->Collapse()) icon->UpdateSelf(0);
  return 0;
}

// "Sort"("ascending"): sorts descending when "ascending" is false, opens
// the icon again in that order and lays the view out.
unsigned long SortIcon(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kAscending };
  Icon* icon = IconOf(self);
  if (!icon) return 0;
  // A call without the argument sorts ascending, the default given here.
  icon->Sort(object_natives::values::BoolArg(args, kAscending, true));
  LayOutAfterChange(icon, true);
  return 0;
}

// The shown text (translated unless "NoTranslate"), or none.
unsigned long GetIconText(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  Icon* icon = IconOf(self);
  FontNode* font = nullptr;
  char shown[kIconTextLimit];
  // The buffer is not initialized, so it may be read only when GetFontText answers true; otherwise
  // a null text goes into the result. The font is an output that the call requires and this method
  // does not use.
  const bool any = icon && icon->GetFontText(font, shown, sizeof shown);
  object_natives::values::SetText(result, any ? shown : nullptr, kKernelString);
  return 0;
}

unsigned long ToggleIcon(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kUpdate };
  Icon* icon = IconOf(self);
  // Icon::Toggle answers -1, 0 or 1, but the number is dropped here, in line with the method
  // table, which names no result type for "Toggle".
  if (icon) icon->Toggle(drawable_natives::UpdateArg(args, kUpdate));
  return 0;
}

}  // namespace

void InitializeIconClasses() {
  // A second call does nothing, because "Icon" is then registered. The script context and the
  // "Sizable" type must exist before the call; if either is missing, it returns without making the
  // class and without an error.
  if (!g_scriptContext || RegisteredType("Icon") || !KernelType(kKernelSizable)) return;
  auto* icon = new MakingClass<Icon>("Icon", KernelType(kKernelSizable));
  AddIconFields(icon);
  // Each row gives the script name, the result type (null for none), the function and its
  // parameters. The order of the parameters must match the Parameter enum in the function, which
  // reads its arguments by position.
  AddNativeMethods(icon,
                   {{"Select", nullptr, SelectIcon, {}},
                    {"GetFirstSelect", "Icon", GetFirstSelect, {}},
                    {"GetAllSelect", "Objects", GetAllSelect, {}},
                    {"GetText", "String", GetIconText, {}},
                    {"Expand", nullptr, ExpandIcon, {{"update", "Bool"}}},
                    {"Collapse", nullptr, CollapseIcon, {}},
                    {"Sort", nullptr, SortIcon, {{"ascending", "Bool"}}},
                    {"Toggle", nullptr, ToggleIcon, {{"update", "Bool"}}}},
                   1, RegisteredTypeOrAny);
}
