/*
 * Gives the script system the settings class with its field table, and keeps the one settings
 * object that the application context hands out. InitializeAppSettingClass has to run once the
 * script context exists and before settings are made, since the constructor and the loading both
 * look the class up by name. GetEnvironment loads the persistent entry when the context holds no
 * settings yet, or makes default ones when the load gives none. A settings object owns its style
 * table and three texts, which Clearance frees.
 */
#include "engine/app/app_setting.h"

#include <algorithm>
#include <initializer_list>

#include "engine/app/app_context.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/script/objects/dictionary.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_enum.h"
#include "engine/script/types/type_set.h"
#include "engine/script/types/value.h"

namespace {

constexpr const char* kSettingsGroup = "settings";
constexpr const char* kSettingsClass = "AppSetting";
constexpr const char* kDefaultInterfaceStyle = "Default";

void FreeText(char*& text) {
  MemFree(text);
  text = nullptr;
}

// Bits are numbered by position, so the names given for "AppOptions" must keep the order of
// AppOptionBit: "LosslessThumbing" is the eleventh and gets bit 10, and 1 << 10 is its 0x400.
ObjType* FlagSet(const char* name, std::initializer_list<const char*> members) {
  auto* set = new TypeSet(name);
  unsigned short bit = 0;
  for (const char* member : members) set->AddName(member, bit++);
  return set;
}

ObjType* Enumeration(const char* name, std::initializer_list<const char*> members) {
  auto* enumeration = new TypeEnum(name);
  unsigned short code = 0;
  for (const char* member : members) enumeration->AddName(member, code++);
  return enumeration;
}

void AddSettingFields(ObjType* type, ObjType* appStyle, ObjType* colorDepth, ObjType* appOptions) {
  // Field offsets are measured on a real object, freed again at the end. The defaults below repeat
  // the initializers in AppSetting, such as 1000 for the hint delay and 1024 for the texture size,
  // and the two have to agree.
  auto* sample = new AppSetting(nullptr, nullptr);
  auto offset = [&](const auto* field) { return FieldAt(sample, field); };
  ObjType* language = KernelType(kKernelLanguage);
  ObjType* text = KernelType(kKernelString);
  ObjType* integer = KernelType(kKernelInt);
  type->AddField("native_language", language, offset(&sample->nativeLanguage), ZeroValue(), 1);
  type->AddField("ref_language", language, offset(&sample->refLanguage), ZeroValue(), 1);
  type->AddField("internet_path", text, offset(&sample->internetAddress), ZeroValue(), 1);
  type->AddField("title", text, offset(&sample->title), ZeroValue(), 1);
  type->AddField("interface_style", text, offset(&sample->interfaceStyle), ZeroValue(), 1);
  type->AddField("win_style", KernelType(kKernelWinStyle), offset(&sample->winStyle), ZeroValue(), 1);
  type->AddField("win_xywh", KernelType(kKernelXYWH), offset(&sample->winRect), ZeroValue(), 1);
  type->AddField("app_style", appStyle, offset(&sample->appStyle), ZeroValue(), 1);
  type->AddField("scalar_unit", "ScalarUnit", offset(&sample->scalarUnit), IntValue(2), 1);
  type->AddField("hint_delay", integer, offset(&sample->hintDelay), IntValue(1000), 1);
  type->AddField("display_width", integer, offset(&sample->displayWidth), ZeroValue(), 1);
  type->AddField("display_height", integer, offset(&sample->displayHeight), ZeroValue(), 1);
  type->AddField("color_mode", colorDepth, offset(&sample->colorMode), ZeroValue(), 1);
  type->AddField("texture_size", integer, offset(&sample->textureSize), IntValue(1024), 1);
  type->AddField("app_options", appOptions, offset(&sample->appOptions), IntValue(kDefaultAppOptions), 1);
  type->AddField("fileundosize", integer, offset(&sample->undoSize), IntValue(20), 1);
  type->AddField("font_scale", KernelType(kKernelFloat), offset(&sample->fontScale), FloatValue(1.0f), 1);
  TreeNode::Free(sample);
}

ObjType* SettingsClass() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass(kSettingsClass) : nullptr;
  return type && type != KernelType(kKernelVoid) ? type : nullptr;
}

}  // namespace

AppSetting::AppSetting(const char* name, NamedObject* parent)
    : NamedObject(ClassIdByName(kSettingsClass), name, static_cast<NamedNode*>(parent)),
      styleTable(static_cast<unsigned char*>(MemAlloc(kStyleTableSize))) {
  // The allocation can give null and the object is still made, so code that uses the table has to
  // expect that.
  if (styleTable) std::fill_n(styleTable, kStyleTableSize, 0);
}

void AppSetting::Clearance() {
  MemFree(styleTable);
  styleTable = nullptr;
  FreeText(title);
  FreeText(interfaceStyle);
  FreeText(internetAddress);
  NamedObject::Clearance();
}

void InitializeAppSettingClass() {
  // A second call finds the class and does nothing, so the types are not made twice.
  if (!g_scriptContext || SettingsClass()) return;
  Enumeration("ColorDepth", {"Default", "Color4", "Color8", "Color16", "Color24", "Color32", "Color64"});
  Enumeration("DisplayChange", {"DontCare", "QuitIfNoMatch", "NearestMatch", "ConfirmChange"});
  ObjType* appStyle = FlagSet("AppStyle", {"NoEscQuit", "Use3DAcc", "SaveRegistry"});
  ObjType* appOptions =
      FlagSet("AppOptions", {"NoDragDrop", "ConfirmDragDrop", "AutoDetectNewDisk", "JumpToNewDisk",
                             "ConformFolderDelete", "ConfirmFileDelete", "ConfirmFileReplacement",
                             "ConfirmReadOnlyRename", "OpenImageToEdit", "ViewEditFileProperty", "LosslessThumbing"});
  auto* type = new MakingClass<AppSetting, MakeForm::kByName>(kSettingsClass, KernelType(kKernelAnyObject));
  // "ColorDepth" is looked up by name, so its enumeration has to be made before this call. The
  // class itself comes before the sample object, whose constructor asks for its id.
  AddSettingFields(type, appStyle, g_scriptContext->GetObjectClass("ColorDepth"), appOptions);
}

// ---- The context's settings -------------------------------------------------------------------

AppSetting* AppContext::GetEnvironment(NamedObject*) {
  // The object passed in plays no part: each caller gets the same settings.
  if (!settings) {
    settings = dynamic_cast<AppSetting*>(LoadRegistry(kSettingsGroup, kSettingsClass, SettingsClass(), false));
    if (!settings) {
      settings = new AppSetting(nullptr, nullptr);
      // GetAppRegistry gives the application values only from an entry with this flag, so defaults
      // made here do not count as saved ones.
      settings->flags &= ~kObjReadFromFile;
      settings->interfaceStyle = NewString(kDefaultInterfaceStyle);
      settings->Initialize();
    }
  }
  // Set on every call, so a scale stored in the context alone lasts until the next call; a lasting
  // change goes into the settings.
  fontScale = settings->fontScale;
  return settings;
}
