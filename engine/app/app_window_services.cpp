// The window-level services of the application context: the default window
// style of top-level drawables, menu events, the samples folder and the
// display metrics read again when the display changes.
#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/app_setting.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/platform/display_metrics.h"
#include "engine/platform/draw/win_draw_gc.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"

namespace {

DrawingComposite* CompositeOf(NamedObject* object) {
  // The tag bit is what makes the static_cast hold; other objects, and null, give null.
  return object && (object->ObjTag() & kTagTopLevelWindow) ? static_cast<DrawingComposite*>(object) : nullptr;
}

void AddValue(Dictionary* args, const char* name, ObjType* type, Value v) {
  if (!type) return;
  TaggedValue value(type, v);
  // The new value is made with `args` as its parent, which is why no pointer to it is kept here.
  new ObjectValue(name, args, value);
}

// Calls `handler` of the menu named `menu` in the menu bar with "item" and
// the flag under `flagName`.
void TellMenu(NamedObject* menuBar, const char* menu, const char* handler, const char* item, const char* flagName,
              bool flag) {
  if (!menuBar || !menu) return;
  NamedObject* target = NamedObjectOf(menuBar->MyChild(menu));
  if (!target) return;
  Dictionary* args = target->NewInputDictionary();
  Value text = ZeroValue();
  // A missing item goes to the handler as an empty text.
  text.p = NewString(item ? item : "");
  AddValue(args, "item", KernelType(kKernelString), text);
  Value truth = ZeroValue();
  truth.u = flag ? 1 : 0;
  AddValue(args, flagName, KernelType(kKernelBool), truth);
  TaggedValue result;
  target->CallScript(handler, args, result);
  // The handler's answer is not used, but what it holds has to be released.
  result.Clearance();
}

}  // namespace

void AppContext::SetDefaultWinStyle(unsigned char wrap) {
  DrawingComposite* model = CompositeOf(appModel);
  // CreateObject reads this style bit. It is set but not taken off here: wrap 0 leaves it as it
  // was.
  if (wrap && model) model->win_style |= kCompositeStyleWinWrapper;
}

namespace {

// The class of that name when one is registered; none otherwise.
ObjType* RegisteredClass(AppContext& context, const char* name) {
  ObjType* type = context.GetObjectClass(name);
  return type && type != KernelType(kKernelVoid) ? type : nullptr;
}

}  // namespace

NamedObject* AppContext::CreateObject(ObjType* type, const char* name, NamedObject* parent) {
  if (!type) return nullptr;
  DrawingComposite* model = CompositeOf(appModel);
  // Wrapping is for direct children of the application object while it has the wrapper style;
  // other objects are made plainly.
  if (!parent || parent != appModel || !model || !(model->win_style & kCompositeStyleWinWrapper))
    return type->NewObject(name, parent);
  ObjType* drawable = RegisteredClass(*this, "Drawable");
  ObjType* wrapperType = RegisteredClass(*this, "WinWrapper");
  // A WinWrapper type is left out, or a wrapper would get a wrapper of its own.
  if (!drawable || !wrapperType || !type->IsSubtypeOf(drawable) || type->IsSubtypeOf(wrapperType))
    return type->NewObject(name, parent);
  // The wrapper takes the place under the application, with the object's name and the
  // application's style, and the object becomes its child. The inner object is returned, so its
  // parent is the wrapper and not the `parent` asked for.
  auto* wrapper = dynamic_cast<DrawingComposite*>(wrapperType->NewObject(name, model));
  if (!wrapper) return type->NewObject(name, parent);
  wrapper->win_style = model->win_style;
  NamedObject* object = type->NewObject(name, wrapper);
  wrapper->SetWrappedObject(object);
  return object;
}

void AppContext::ReloadDisplayMetrics() { LoadDisplayMetrics(*this, drawGC); }

void AppContext::CheckMenu(const char* menu, const char* item, bool check) {
  TellMenu(menuBar, menu, "CheckMenu", item, "check", check);
}

void AppContext::EnableMenu(const char* menu, const char* item, bool enable) {
  TellMenu(menuBar, menu, "EnableMenu", item, "enable", enable);
}

std::optional<std::string> AppContext::GetDefaultOpenDirectory(const char* folder, const char* subfolder) {
  const char* working = WorkingPath(nullptr);
  if (!working || !folder) return std::nullopt;
  // With folder "images" and no subfolder the result is samples/images under the working folder;
  // no value comes back when that path is not available.
  std::string path = JoinPath(JoinPath(working, "samples"), folder);
  if (subfolder) path = JoinPath(path, subfolder);
  if (!FilePathAvailable(path.c_str(), true)) return std::nullopt;
  return path;
}

bool AppContext::OutlineWindowDrag() {
  auto* model = dynamic_cast<AppModel*>(appModel);
  return model && (model->appStyle & kAppOutlineWindowDrag);
}

bool AppContext::EscapeClosesApplicationWindow(const DrawingComposite* window) {
  // The window is either the application object itself or one that the application object claims
  // through IsApplicationWindow; for others the answer is false. The no-Escape style bit turns it
  // off for both.
  const auto* model = dynamic_cast<const AppModel*>(window);
  if (!model) {
    model = dynamic_cast<const AppModel*>(appModel);
    if (!model || !model->IsApplicationWindow(window)) return false;
  }
  return !(model->appStyle & kAppNoEscQuit);
}

bool AppContext::IsFullScreenApplication() {
  // Asking may load or make the settings, as GetEnvironment does when the context holds none yet.
  AppSetting* settings = GetEnvironment(nullptr);
  return settings && (settings->appOptions & kAppOptionFullScreen);
}
