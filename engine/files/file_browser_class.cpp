// The class "FileBrowser" (on "Frame") with its natives.
#include <optional>
#include <string>

#include "engine/core/paths.h"
#include "engine/files/content_locations.h"
#include "engine/files/file_browser.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/script_context.h"
#include "engine/script/types/class_events.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_type.h"

namespace {

using namespace object_natives::values;

// The getters share one pattern: a self that is no browser makes FileBrowserOf return null, and
// SetText then gets a null text instead of a field read through a null pointer.
unsigned long GetSamplePath(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileBrowser* browser = FileBrowserOf(self);
  SetText(result, browser ? browser->sample_path : nullptr, kKernelString);
  return 0;
}

unsigned long GetDirPath(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileBrowser* browser = FileBrowserOf(self);
  // ToSlashPath returns its own string, so `slashed` has to live until SetText has read the
  // pointer. What is reported is the `path` field, the root, not CurrentFolder(), which SetDirPath
  // compares against.
  const std::optional<std::string> slashed = browser ? ToSlashPath(browser->path) : std::nullopt;
  SetText(result, slashed ? slashed->c_str() : nullptr, kKernelString);
  return 0;
}

unsigned long GetCurrentPath(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  FileBrowser* browser = FileBrowserOf(self);
  // An empty current file is handed on as a null text rather than as "", the same result as for a
  // missing browser.
  const bool has = browser && !browser->CurrentFile().empty();
  SetText(result, has ? browser->CurrentFile().c_str() : nullptr, kKernelString);
  return 0;
}

unsigned long SetDirPath(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  // The enum values are positions in the argument list: kPath 0, kList 1, kAdd 2. They must follow
  // the parameter order given for "SetDirPath" in the method table below.
  enum Parameter : size_t { kPath, kList, kAdd };
  FileBrowser* browser = FileBrowserOf(self);
  const char* folder = TextArg(args, kPath);
  if (!browser || !folder || !*folder) return 0;
  // Choosing the folder that is already current changes nothing, and the list and add arguments
  // are not looked at then. Only a result of exactly 1 counts as the same name.
  if (SameFileName(folder, browser->CurrentFolder().c_str()) == 1) return 0;
  browser->SetFolder(folder, TextArg(args, kList), nullptr, true, BoolArg(args, kAdd, false));
  return 0;
}

unsigned long SetCurrentPath(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kPath, kUpdate };
  // A script that leaves out `update` gets true, whereas `add` in SetDirPath falls back to false.
  SetCurrentBrowserPath(FileBrowserOf(self), TextArg(args, kPath), BoolArg(args, kUpdate, true));
  return 0;
}

// The step is a template argument, so each history method gets a function of its own with the
// plain native signature and can stand in the method table without extra data. It must be a
// BrowserHistory method that takes nothing and returns nothing.
template <void (BrowserHistory::*step)()>
unsigned long HistoryStep(NamedObject* self, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (FileBrowser* browser = FileBrowserOf(self)) (browser->History().*step)();
  return 0;
}

}  // namespace

void InitializeFileBrowserClass() {
  ObjType* frame = RegisteredType("Frame");
  ObjType* browserStyle = RegisteredType("BrowserStyle");
  // "Frame" and "BrowserStyle" must be registered beforehand, since their types are used below; if
  // one is missing, nothing is registered. A second call stops here too, because "FileBrowser" is
  // then found.
  if (!g_scriptContext || !frame || !browserStyle || RegisteredType("FileBrowser")) return;
  auto* cls = new MakingClass<FileBrowser>("FileBrowser", frame);
  DeclareEvents(cls, {
      {"OnSampleLoad", {{"path", "String"}}},
      {"OnSampleReset", {{"path", "String"}}},
      {"OnIconViewReset", {}},
      {"OnPathChanged", {{"path", "String"}}},
      {"OnFileSelected", {{"path", "String"}}},
  });
  SampleFields<FileBrowser> f(cls);
  ObjType* drawable = KernelType(kKernelDrawable);
  const struct {
    const char* name;
    ObjType* type;
    NamedObject* FileBrowser::*member;
  } links[] = {{"shortcut_view", frame, &FileBrowser::shortcut_view},
               {"content_view", frame, &FileBrowser::content_view},
               {"dir_view", frame, &FileBrowser::dir_view},
               {"status_view", frame, &FileBrowser::status_view},
               {"sample_view", drawable, &FileBrowser::sample_view},
               {"icon_view", frame, &FileBrowser::icon_view}};
  f.Add("style", browserStyle, &FileBrowser::style);
  // These six fields and the seven of the button table make the 13 of kLinkCount. kLinks lists the
  // object fields in registration order, so a field added or moved here needs the same change
  // there.
  for (const auto& link : links) f.Add(link.name, link.type, link.member);
  f.Add("path", KernelType(kKernelFolderName), &FileBrowser::path);
  f.Add("sample_path", KernelType(kKernelFolderName), &FileBrowser::sample_path);
  f.Add("home_path", KernelType(kKernelFileName), &FileBrowser::home_path);
  f.Add("registry", KernelType(kKernelString), &FileBrowser::registry);
  const struct {
    const char* name;
    NamedObject* FileBrowser::*member;
  } buttons[] = {{"back_button", &FileBrowser::back_button}, {"forw_button", &FileBrowser::forw_button},
                 {"fresh_button", &FileBrowser::fresh_button}, {"home_button", &FileBrowser::home_button},
                 {"book_button", &FileBrowser::book_button},   {"history", &FileBrowser::history},
                 {"bookmark", &FileBrowser::bookmark}};
  for (const auto& button : buttons) f.Add(button.name, drawable, button.member);
  // A null result type marks the natives that leave their result value untouched. The parameter
  // lists fix the positions the enums in SetDirPath and SetCurrentPath rely on.
  AddNativeMethods(cls,
                   {
                       {"GetSamplePath", "String", GetSamplePath, {}},
                       {"GetDirPath", "String", GetDirPath, {}},
                       {"GetCurrentPath", "String", GetCurrentPath, {}},
                       {"SetDirPath", nullptr, SetDirPath, {{"path", "FolderName"}, {"list", "String"}, {"add", "Bool"}}},
                       {"SetCurrentPath", nullptr, SetCurrentPath, {{"path", "FileName"}, {"update", "Bool"}}},
                       {"Forward", nullptr, HistoryStep<&BrowserHistory::Forward>, {}},
                       {"Back", nullptr, HistoryStep<&BrowserHistory::Back>, {}},
                       {"Home", nullptr, HistoryStep<&BrowserHistory::Home>, {}},
                       {"Refresh", nullptr, HistoryStep<&BrowserHistory::Refresh>, {}},
                       {"Bookmark", nullptr, HistoryStep<&BrowserHistory::Bookmark>, {}},
                       {"ClearHistory", nullptr, HistoryStep<&BrowserHistory::ClearHistory>, {}},
                       {"ClearBookmark", nullptr, HistoryStep<&BrowserHistory::ClearBookmark>, {}},
                   },
                   1, RegisteredTypeOrAny);
}
