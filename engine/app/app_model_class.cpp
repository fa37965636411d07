// The script class "AppModel": the application object as scripts see it.
#include <initializer_list>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/app_setting.h"
#include "engine/app/interface_style.h"
#include "engine/app/key_value_dictionary.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/os/display.h"
#include "engine/platform/composite_class.h"
#include "engine/platform/draw/font_node.h"
#include "engine/script/load/script_loader.h"
#include "engine/script/objects/language_spec.h"
#include "engine/script/objects/map_dictionary.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/native_methods.h"
#include "engine/script/types/obj_frozen_class.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_io.h"

namespace {

using namespace object_natives::values;

// One spelling serves both the type lookups and the return types in the method table, so the
// natives and their declarations cannot name different classes.
constexpr const char* kMapClass = "MapDictionary";

// The cast gives null for a null `self` and for an object of another class, so callers must test
// the answer before using it.
AppModel* Application(NamedObject* self) { return dynamic_cast<AppModel*>(self); }

// Answers as a failed statement does while quitting: the running script
// ends here instead of going on with the application torn down under it
// later.
unsigned long Quit(NamedObject*, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  // Takes the application from the context and not from `self`. Without a context, or when its
  // `appModel` is of another class, QuitApplication receives null.
  QuitApplication(g_appContext ? dynamic_cast<AppModel*>(g_appContext->appModel) : nullptr);
  // The other natives here return 0 even when they had nothing to do, so 1 is kept for ending the
  // script.
  return 1;
}

unsigned long SetFontScale(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  // The enumerators are argument positions counted from 0. Their order must be that of the
  // parameter list registered for the method in InitializeAppClasses, because arguments are
  // fetched by position and not by name.
  enum Parameter : size_t { kFontScale };
  TaggedValue* scale = ValueArg(args, kFontScale);
  // An absent argument, one without a type tag or a missing context leaves both the scale and
  // `result` as they were; true is answered only once the scale is stored. The value is read as a
  // float without conversion, which relies on the parameter being declared "Float".
  if (!scale || !scale->tag || !g_appContext) return 0;
  g_appContext->fontScale = scale->value.f;
  SetBool(result, true);
  return 0;
}

unsigned long SetHintDelay(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kDelay };
  // The ValueArg test keeps the present delay when the argument is left out. Without it the
  // default 0 of IntArg would overwrite the delay.
  if (g_appContext && ValueArg(args, kDelay)) g_appContext->hintDelay = uint32_t(IntArg(args, kDelay, 0));
  return 0;
}

// "LoadTitle" and "LoadApp": another application file into this object.
unsigned long LoadOther(NamedObject* self, const char* file) {
  // By LoadApplication's rule for `how`, 3 is a first-time load, not one of the two reloads (0 and
  // 1). Its answer is dropped, so a script does not learn from the return value whether the file
  // was loaded.
  if (AppModel* application = Application(self); application && file) application->LoadApplication(file, 3);
  return 0;
}

// Does the same work as LoadApp; the two script methods differ in name and in the name of their
// parameter.
unsigned long LoadTitle(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kFileName };
  return LoadOther(self, TextArg(args, kFileName));
}

unsigned long LoadApp(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kAppName };
  return LoadOther(self, TextArg(args, kAppName));
}

unsigned long LoadDictionary(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kName };
  const char* name = TextArg(args, kName);
  // Without a name or a context `result` is left untouched.
  if (g_appContext && name) SetObject(result, g_appContext->LoadDictionary(name));
  return 0;
}

unsigned long OpenDictionary(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kDic };
  // An object that is no Dictionary casts to null and is passed over, as a missing argument is.
  if (auto* dictionary = dynamic_cast<Dictionary*>(ObjectArg(args, kDic)); dictionary && g_appContext)
    g_appContext->OpenDictionary(dictionary, true);
  return 0;
}

// A "Language" argument: its value is the language itself.
LanguageSpec* LanguageArg(NativeArguments* args, size_t position) {
  // The pointer in the value is cast without a class check, so this may be used only for
  // parameters declared "Language" in the method table. A missing or untagged argument gives null,
  // which callers pass on as it is.
  TaggedValue* value = ValueArg(args, position);
  return value && value->tag ? static_cast<LanguageSpec*>(value->value.p) : nullptr;
}

unsigned long SetNativeLanguage(NamedObject* self, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kLanguage, kLaunchDialog };
  AppModel* application = Application(self);
  LanguageSpec* language = LanguageArg(args, kLanguage);
  if (!application) return 0;
  // Leaving out "launchDialog" counts as true, so a missing dictionary may lead to asking for the
  // disk unless the script declines it.
  const bool installed = application->InstallLanguage(language, BoolArg(args, kLaunchDialog, true));
  // Sent after the installation, so that whoever reacts already finds the new language in place.
  // It is also sent when the installation answered false.
  application->EnvironmentChanged(1);
  SetBool(result, installed);
  return 0;
}

unsigned long SetRefLanguage(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kLanguage };
  // Unlike SetNativeLanguage, this sends no environment change and gives the script no answer.
  if (AppModel* application = Application(self)) application->SetReferenceLanguage(LanguageArg(args, kLanguage));
  return 0;
}

unsigned long GetDefaultCharSet(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  AppModel* application = Application(self);
  ObjType* charSet = RegisteredType("CharSet");
  DynamicString text;
  // The character set is turned into its script name through the "CharSet" type. `text` stays
  // empty without an application, a native language or that type, and the script then gets
  // "Default", as it does when the type has no name for the value.
  if (application && application->nativeLanguage && charSet)
    charSet->ValueName(text, &application->nativeLanguage->font.charSet, nullptr);
  SetText(result, text.length > 0 ? text.Text() : "Default", kKernelString);
  return 0;
}

unsigned long SetDefaultEncode(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kEncode };
  AppModel* application = Application(self);
  const auto encode = uint16_t(IntArg(args, kEncode, 0));
  // Setting the encoding already in force stops here, which spares the font cache from being
  // emptied for nothing. A left-out argument counts as encoding 0.
  if (!application || !g_appContext || encode == g_appContext->charCodeMode) return 0;
  // The encoding is held in three places: the context, the application and the global override.
  // They must change together, and before the fonts are discarded, so that fonts made afterwards
  // follow the new value.
  g_appContext->charCodeMode = encode;
  application->charCodeMode = int16_t(encode);
  CharSetOverride() = encode;
  // Cached fonts were made for the former character set.
  g_appContext->DiscardAllFonts();
  return 0;
}

unsigned long SetInterfaceStyle(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kStyle };
  AppModel* application = Application(self);
  if (!application || !g_appContext) return 0;
  // The images are loaded first, so that the redraw mark and the environment change that follow
  // meet the new style and not the former one.
  g_appContext->LoadStyleImages(TextArg(args, kStyle), application);
  application->state |= kDrawStateChanged;
  application->EnvironmentChanged(5);
  return 0;
}

unsigned long GetInterfaceStyle(NamedObject* self, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  if (g_appContext) SetObject(result, g_appContext->GetInterfaceStyle(self));
  return 0;
}

unsigned long GetObjectAtPopup(NamedObject*, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  // The context keeps one pop-up menu with its target and its owner. This answers the target, the
  // same object WhatIsThisNative falls back to; GetPopupOwner and GetPopup answer the owner and
  // the menu itself.
  if (g_appContext) SetObject(result, g_appContext->popupMenuTarget);
  return 0;
}

// The help pop-up of the object given, else of the object the pop-up menu
// was opened on.
unsigned long WhatIsThisNative(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kObj };
  AppModel* application = Application(self);
  NamedObject* object = ObjectArg(args, kObj);
  if (!object && g_appContext) object = g_appContext->popupMenuTarget;
  // Flag 0 leaves out the style bit that makes the pop-up stay, and the null content makes
  // WhatIsThis use the object's own help text.
  if (application && object) application->WhatIsThis(object, 0, nullptr);
  return 0;
}

unsigned long GetPopupOwner(NamedObject*, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  if (g_appContext) SetObject(result, g_appContext->popupMenuOwner);
  return 0;
}

unsigned long GetPopup(NamedObject*, NativeArguments*, TaggedValue& result, ObjEnvironment*) {
  if (g_appContext) SetObject(result, g_appContext->popupMenu);
  return 0;
}

unsigned long DeletePopup(NamedObject*, NativeArguments*, TaggedValue&, ObjEnvironment*) {
  if (g_appContext) g_appContext->DeletePopMenu();
  return 0;
}

unsigned long GetRegistry(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kEntry, kGroup, kItem, kDefaval };
  const char* entry = TextArg(args, kEntry);
  const char* group = TextArg(args, kGroup);
  const char* item = TextArg(args, kItem);
  // Entry, group and item must all be given, else `result` stays untouched. The default value may
  // be missing and is then passed on as null.
  if (entry && group && item)
    SetText(result, GetRegistryValue(entry, group, item, TextArg(args, kDefaval)), kKernelString);
  return 0;
}

unsigned long GetRegistryDic(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kEntry, kGroup };
  SetObject(result, LoadRegistry(TextArg(args, kEntry), TextArg(args, kGroup), RegisteredType(kMapClass), true));
  return 0;
}

// A map file read as an object text, else as a key-value file, named `name`.
MapDictionary* ReadMapFile(const char* path, const std::string& name) {
  ObjType* type = RegisteredType(kMapClass);
  if (!type) return nullptr;
  // This reader is given the name directly, whereas the key-value reader below takes none, which
  // is why its map is renamed afterwards.
  NamedObject* loaded = LoadObjFromSpec(path, nullptr, -1, type, kLoadInitialize, name.c_str());
  if (auto* map = dynamic_cast<MapDictionary*>(loaded)) return map;
  // The text may have produced an object of another class. It is freed here, since nothing else
  // holds it once the second attempt starts.
  if (loaded) TreeNode::Free(loaded);
  MapDictionary* map = LoadKeyValueDictionary(path, nullptr);
  if (map) map->Rename(name.c_str());
  return map;
}

NamedObject* NewRegistryMap(Dictionary* registry, const std::string& name) {
  ObjType* type = RegisteredType(kMapClass);
  NamedObject* made = type ? type->NewObject(name.c_str(), registry) : nullptr;
  if (!made) return nullptr;
  // The registry is passed to NewObject, but the parent is checked all the same, so that the map
  // hangs in the registry before Initialize runs.
  if (made->parent != registry) made->Reparent(registry);
  made->Initialize();
  return made;
}

// Brings a map file into the registry under the name made from entry and group. The outcome
// depends on two questions: whether the file gave a map, and whether the registry already has a
// child of that name. `loaded` belongs to this function until it is reparented or freed.
unsigned long LoadRegistryDic(NamedObject*, NativeArguments* args, TaggedValue& result, ObjEnvironment*) {
  enum Parameter : size_t { kPath, kEntry, kGroup, kCreate };
  const char* path = TextArg(args, kPath);
  const std::optional<std::string> name = PersistentName(TextArg(args, kEntry), TextArg(args, kGroup));
  if (!path || !name || !g_appContext) return 0;
  Dictionary* registry = g_appContext->RegistryRoot();
  MapDictionary* loaded = ReadMapFile(path, *name);
  if (!loaded) {
    // With "create" set, a file that gives no map still yields a new registry map; otherwise, and
    // by default, `result` stays untouched.
    if (BoolArg(args, kCreate, false)) SetObject(result, NewRegistryMap(registry, *name));
    return 0;
  }
  NamedObject* existing = NamedObjectOf(registry->MyChild(name->c_str()));
  if (!existing) {
    // From here on the registry owns the loaded map, so it must not be freed on this path.
    loaded->Reparent(registry);
    SetObject(result, loaded);
    return 0;
  }
  auto* existingMap = dynamic_cast<MapDictionary*>(existing);
  // The entries go into the map already in the registry, which stays the same object, so pointers
  // to it remain valid. If the child of that name is no map, nothing is merged and null is
  // answered.
  if (existingMap) MergeMapDictionary(existingMap, loaded);
  // The loaded map has served its purpose once merged. It is taken out of any tree before it is
  // freed, the same order ClearRegistry keeps.
  loaded->Remove();
  TreeNode::Free(loaded);
  SetObject(result, existingMap);
  return 0;
}

unsigned long SetRegistry(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kEntry, kGroup, kItem, kVal, kSave };
  const char* entry = TextArg(args, kEntry);
  const char* group = TextArg(args, kGroup);
  const char* item = TextArg(args, kItem);
  // Saving is the default: a script that changes many values can pass false for "save" on the
  // earlier calls. A missing value is handed on as null.
  if (entry && group && item) SetRegistryValue(entry, group, item, TextArg(args, kVal), BoolArg(args, kSave, true));
  return 0;
}

// Clears one of three extents: the named item, the whole map when "remove" is true, or else the
// map's children, leaving the empty map in place. Entry and group are required.
unsigned long ClearRegistry(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kEntry, kGroup, kItem, kRemove };
  const char* entry = TextArg(args, kEntry);
  const char* group = TextArg(args, kGroup);
  if (!entry || !group) return 0;
  NamedObject* map = LoadRegistry(entry, group, RegisteredType(kMapClass), true);
  if (!map) return 0;
  // A given item takes precedence: "remove" is then not looked at, even when no child has that
  // name, so a misspelt item never costs the whole map.
  if (const char* item = TextArg(args, kItem)) {
    if (NamedObject* found = NamedObjectOf(map->MyChild(item))) {
      found->Remove();
      TreeNode::Free(found);
    }
  } else if (BoolArg(args, kRemove, false)) {
    map->Remove();
    TreeNode::Free(map);
  } else {
    map->FreeChildren();
  }
  return 0;
}

unsigned long ChangeDisplaySettings(NamedObject* self, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kWidth, kHeight, kDepth, kConfirm };
  AppModel* application = Application(self);
  os::Display* display = g_appContext ? g_appContext->display : nullptr;
  int width = IntArg(args, kWidth, 0);
  int height = IntArg(args, kHeight, 0);
  int depth = IntArg(args, kDepth, 0);
  // At least one of the three values must be 1 or more; a call that asks for nothing changes
  // nothing.
  if (!application || (width < 1 && height < 1 && depth < 1)) return 0;
  // Values below 1 are filled in from the present screen. On a 1920 by 1080 display of depth 32,
  // the arguments 1024, 0, 0 become a request for 1024 by 1080 at depth 32. Without a display they
  // become 0.
  if (width < 1) width = display ? display->ScreenWidth() : 0;
  if (height < 1) height = display ? display->ScreenHeight() : 0;
  if (depth < 1) depth = display ? display->Depth() : 0;
  application->ChangeDisplayMode(width, height, depth, BoolArg(args, kConfirm, true));
  return 0;
}

using Method = NativeMethod;

void AddMethods(ObjType* cls, std::initializer_list<Method> methods) {
  AddNativeMethods(cls, methods, 0, RegisteredType);
}

// Registers the script attributes that live directly in fields of AppModel. The offsets are
// measured on a throwaway object, so a field may move within the class without changes here, but
// its type must go on matching the script type named beside it.
void AddAttributes(ObjType* model) {
  auto* sample = new AppModel(0ul, static_cast<const char*>(nullptr));
  auto offset = [&](const auto* field) { return FieldAt(sample, field); };
  Value pixels = ZeroValue();
  // The same default as the initializer of `scalarUnit` in the class; the two must be changed
  // together.
  pixels.i = 2;
  model->AddField("native_language", KernelType(kKernelLanguage), offset(&sample->nativeLanguage), ZeroValue(), 1);
  model->AddField("ref_language", KernelType(kKernelLanguage), offset(&sample->refLanguage), ZeroValue(), 1);
  model->AddField("title", KernelType(kKernelString), offset(&sample->title), ZeroValue(), 1);
  model->AddField("app_style", "AppStyle", offset(&sample->appStyle), ZeroValue(), 1);
  model->AddField("scalar_unit", "ScalarUnit", offset(&sample->scalarUnit), pixels, 1);
  model->AddField("internet_path", KernelType(kKernelString), offset(&sample->internetAddress), ZeroValue(), 1);
  // Freed only after the last offset was measured, as `offset` works on the sample's address and
  // its fields.
  TreeNode::Free(sample);
}

}  // namespace

void InitializeAppClasses() {
  // Needs the script context. The kernel slot filled further down also marks the work as done, so
  // a second call returns here and registers nothing twice.
  if (!g_scriptContext || KernelType(kKernelAppModel)) return;
  InitializeAppSettingClass();
  // Before the application class, whose "GetInterfaceStyle" answers one.
  InitializeInterfaceStyleClasses();
  // The application object is the main top-level window: its class derives
  // from "Composite" where that is registered.
  ObjType* composite = KernelType(kKernelComposite);
  // Where "Composite" is not registered, the class derives from the kernel's object class instead,
  // so "AppModel" exists in both cases.
  auto* model =
      PutKernelType(kKernelAppModel, new ObjClass("AppModel", composite ? composite : KernelType(kKernelObject)));
  AddAttributes(model);
  // Each row gives the script name, the return type (null for none), the native and its
  // parameters. Parameters without a type are those the natives read as text. A new parameter
  // needs its place in the native's enumeration too: "create" is the fourth of LoadRegistryDic and
  // there kCreate is 3.
  AddMethods(model,
             {
                 {"Quit", nullptr, Quit, {}},
                 {"SetFontScale", "Bool", SetFontScale, {{"font_scale", "Float"}}},
                 {"LoadTitle", nullptr, LoadTitle, {{"file_name"}}},
                 {"SetNativeLanguage", "Bool", SetNativeLanguage, {{"language", "Language"}, {"launchDialog", "Bool"}}},
                 {"SetDefaultEncode", nullptr, SetDefaultEncode, {{"encode", "CharSet"}}},
                 {"GetDefaultCharSet", "String", GetDefaultCharSet, {}},
                 {"SetInterfaceStyle", nullptr, SetInterfaceStyle, {{"style"}}},
                 {"GetInterfaceStyle", "InterfaceStyle", GetInterfaceStyle, {}},
                 {"LoadApp", nullptr, LoadApp, {{"app_name"}}},
                 {"SetRefLanguage", nullptr, SetRefLanguage, {{"language", "Language"}}},
                 {"LoadDictionary", "Dictionary", LoadDictionary, {{"name"}}},
                 {"OpenDictionary", nullptr, OpenDictionary, {{"dic", "Dictionary"}}},
                 {"GetRegistry", "String", GetRegistry, {{"entry"}, {"group"}, {"item"}, {"defaval"}}},
                 {"GetRegistryDic", kMapClass, GetRegistryDic, {{"entry"}, {"group"}}},
                 {"LoadRegistryDic", kMapClass, LoadRegistryDic, {{"path"}, {"entry"}, {"group"}, {"create", "Bool"}}},
                 {"SetRegistry", nullptr, SetRegistry, {{"entry"}, {"group"}, {"item"}, {"val"}, {"save", "Bool"}}},
                 {"ClearRegistry", nullptr, ClearRegistry, {{"entry"}, {"group"}, {"item"}, {"remove", "Bool"}}},
                 {"GetObjectAtPopup", "Object", GetObjectAtPopup, {}},
                 {"GetPopupOwner", "Object", GetPopupOwner, {}},
                 {"GetPopup", "Object", GetPopup, {}},
                 {"DeletePopup", nullptr, DeletePopup, {}},
                 {"WhatIsThis", nullptr, WhatIsThisNative, {{"obj", "Object"}}},
                 {"SetHintDelay", nullptr, SetHintDelay, {{"delay", "Int"}}},
                 {"ChangeDisplaySettings",
                  nullptr,
                  ChangeDisplaySettings,
                  {{"width", "Int"}, {"height", "Int"}, {"depth", "Int"}, {"confirm", "Bool"}}},
             });
}
