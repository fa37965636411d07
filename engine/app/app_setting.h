// AppSetting: the settings of an application (script class "AppSetting"),
// kept as the persistent entry "settings\AppSetting" and handed to all code
// by AppContext::GetEnvironment.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

class Dictionary;
class InterfaceStyle;
class LanguageSpec;

// The bits of the options word (the flag set "AppOptions").
enum AppOptionBit : uint32_t {
  kAppOptionNoDragDrop = 0x1,
  kAppOptionConfirmDragDrop = 0x2,
  kAppOptionAutoDetectNewDisk = 0x4,
  kAppOptionJumpToNewDisk = 0x8,
  kAppOptionConfirmFolderDelete = 0x10,
  kAppOptionConfirmFileDelete = 0x20,
  kAppOptionConfirmFileReplacement = 0x40,
  kAppOptionConfirmReadOnlyRename = 0x80,
  kAppOptionOpenImageToEdit = 0x100,
  kAppOptionViewEditFileProperty = 0x200,
  kAppOptionLosslessThumbing = 0x400,
  // Without a script name: the application runs full screen.
  kAppOptionFullScreen = 0x2000000,
};

// The options of new settings: drag and drop confirmed, and every
// confirmation but the one of new disks, with file properties shown.
constexpr uint32_t kDefaultAppOptions = 763;
// Bytes of the style table.
constexpr size_t kStyleTableSize = 1120;
// Slots of the style-image table.
constexpr int kStyleImageSlots = 280;

class AppSetting : public NamedObject {
 public:
  AppSetting(const char* name, NamedObject* parent);

  void Clearance() override;

  NamedObject* languageList = nullptr;  // the languages offered, not owned here
  LanguageSpec* nativeLanguage = nullptr;
  LanguageSpec* refLanguage = nullptr;
  Dictionary* nativeDictionary = nullptr;
  Dictionary* refDictionary = nullptr;
  char* internetAddress = nullptr;  // owned; the scheme and host of the application's place
  char* title = nullptr;            // owned
  char* interfaceStyle = nullptr;   // owned; null is read as "Default"
  uint32_t winStyle = 0;
  XYWH winRect{0, 0, 0, 0};
  uint32_t appStyle = 0;
  int16_t scalarUnit = 2;
  int32_t hintDelay = 1000;
  int32_t displayWidth = 0;
  int32_t displayHeight = 0;
  int16_t colorMode = 0;
  int32_t textureSize = 1024;
  unsigned char* styleTable = nullptr;  // owned, kStyleTableSize bytes
  uint32_t appOptions = kDefaultAppOptions;
  int32_t undoSize = 20;
  float fontScale = 1.0f;
  // The current interface style (a child) and its images by slot (children
  // of the style's image container); null when none.
  InterfaceStyle* currentStyle = nullptr;
  std::array<NamedObject*, kStyleImageSlots> styleImages{};
  // "$IconDic", a child: the stock icons and those of the icon file.
  Dictionary* iconDictionary = nullptr;
};

// Registers the flag sets and enumerations of the settings ("ColorDepth",
// "DisplayChange", "AppStyle", "AppOptions") and the class "AppSetting".
void InitializeAppSettingClass();
