#include "engine/files/file_dialogue_settings.h"

#include <strings.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/app/history_memo.h"
#include "engine/app/persistent_registry.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/files/path_checks.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/module_registry.h"
#include "engine/script/script_context.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/controls/paint/paint_device.h"

namespace {

constexpr const char* kSettingsSection = "settings";
constexpr const char* kDefaultPathMap = "DefaultPath";
constexpr int kDocumentsFolderCode = 3;
constexpr float kCreatedWidthPx = 620, kCreatedHeightPx = 480, kCreatedLeftPx = 100;

bool IsEmptyText(const char* text) { return !text || !*text; }

bool IsExistingFolder(const std::string& path) {
  std::error_code error;
  const std::string resolved = ResolveFilePath(path.c_str());
  return !resolved.empty() && std::filesystem::is_directory(resolved, error);
}

std::string DocumentsFolderPath() {
  char* folder = GetSpecialFolder(kDocumentsFolderCode);
  std::string copy = folder ? folder : "";
  MemFree(folder);
  return copy;
}

// A relative folder from the registry stays below the folder it is read
// against.
bool IsInnerFolder(const char* relative) {
  if (IsEmptyText(relative) || relative[0] == '/' || relative[0] == '\\' || std::strchr(relative, ':')) return false;
  const std::optional<std::string> checked = ValidFilePath((std::string("/") + relative).c_str());
  return checked.has_value();
}

FileDialogueSettings* LoadDialogueSettings(const char* name) {
  ObjType* type = RegisteredType("FileDlgSettings");
  if (!type || IsEmptyText(name)) return nullptr;
  if (auto* found = dynamic_cast<FileDialogueSettings*>(LoadRegistry(kSettingsSection, name, type, false)))
    return found;
  auto* made = dynamic_cast<FileDialogueSettings*>(LoadRegistry(kSettingsSection, name, type, true));
  if (!made) return nullptr;
  const WH size{Pixels(kCreatedWidthPx), Pixels(kCreatedHeightPx)};
  const XY at = GetDefaDisplayPos(size);
  made->xywh = XYWH{at.x, at.y, size.w, size.h};
  made->left_w = Pixels(kCreatedLeftPx);
  return made;
}

// The folder of an initial path: "(folder).ext" is the form the dialogue
// itself returns; a relative path lies in the documents folder.
std::optional<std::string> GivenFolder(const char* path) {
  if (IsEmptyText(path)) return std::nullopt;
  std::string folder = path;
  if (const size_t close = folder.find(")."); folder[0] == '(' && close != std::string::npos)
    folder = folder.substr(1, close - 1);
  if (GetPathRootKind(folder.c_str()) < 0 && !CheckSpecialFolder(folder.c_str()))
    folder = DocumentsFolderPath() + "/" + folder;
  if (IsExistingFolder(folder)) return folder;
  if (strcasecmp(folder.c_str(), "My Computer") == 0) return folder;
  return std::nullopt;
}

std::optional<std::string> KindFolder(const FileDialogueState& dialogue, const char* dataKind) {
  const std::string work = dialogue.workingFolder;
  if (work.empty()) return std::nullopt;
  if (const std::string own = work + "/" + dataKind; IsExistingFolder(own)) return own;
  const char* relative = GetRegistryValue(kSettingsSection, kDefaultPathMap, dataKind, nullptr);
  if (!IsInnerFolder(relative)) return std::nullopt;
  if (const std::string given = work + "/" + relative; IsExistingFolder(given)) return given;
  return std::nullopt;
}

bool StartsInDocuments(unsigned long type) {
  return type == kFileDialogueSave || type == kFileDialoguePickFolder || type == kFileDialoguePickFileOrFolder;
}

std::string InitialFolder(FileDialogueState& dialogue, const char* dataKind, const char* path) {
  if (std::optional<std::string> folder = GivenFolder(path)) return *folder;
  if (dialogue.recent)
    if (const char* first = dialogue.recent->FirstItem(); first && IsExistingFolder(first)) return first;
  if (dataKind)
    if (std::optional<std::string> folder = KindFolder(dialogue, dataKind)) return *folder;
  if (StartsInDocuments(dialogue.type)) return DocumentsFolderPath();
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

VHistoryMemo* RequestDialogueMemo(const char* memoKind, const char* dataKind, NamedObject* owner) {
  VHistoryMemo* memo = RequestPersistMemo(memoKind, dataKind, owner, kFileDialogueMemoItems);
  if (memo) memo->caseSensitive = 0;
  return memo;
}

}  // namespace

FileDialogueSettings::FileDialogueSettings(unsigned long classId, const char* name, NamedObject* parent)
    : CompositeSettings(classId, name, parent) {}

bool IsPlainDataKind(const char* kind) {
  if (IsEmptyText(kind)) return false;
  const std::string text = kind;
  return text.find_first_of("/\\:") == std::string::npos && text.find("..") == std::string::npos;
}

FileDialogueState::FileDialogueState(NamedObject* dialogueOwner, unsigned long dialogueType)
    : owner(dialogueOwner), type(dialogueType) {}

FileDialogueState::~FileDialogueState() { ReleaseMemos(); }

void FileDialogueState::ReleaseMemos() {
  ReleaseHistoryMemo(recent, owner);
  ReleaseHistoryMemo(favorite, owner);
  recent = favorite = nullptr;
}

FileDialogueSettings* GetFileDialogueSetting(FileDialogueState& dialogue, const char* settingsName,
                                             const char* dataKind, const char* path, const char* fileName,
                                             float defaultWidth, float defaultHeight) {
  dialogue.settings = LoadDialogueSettings(settingsName);
  if (dialogue.settings) {
    dialogue.rect = dialogue.settings->xywh;
  } else {
    const WH size{Pixels(defaultWidth), Pixels(defaultHeight)};
    const XY at = GetDefaDisplayPos(size);
    dialogue.rect = XYWH{at.x, at.y, size.w, size.h};
  }
  if (!IsEmptyText(dataKind) && !IsPlainDataKind(dataKind)) {
    if (g_scriptContext) g_scriptContext->LogFault(std::string("File dialogue: the data kind \"") + dataKind +
                                                   "\" is no plain name; no memos are kept for it");
    dataKind = nullptr;
  }
  if (IsEmptyText(dataKind)) dataKind = nullptr;
  if (dataKind && !dialogue.recent) {
    dialogue.recent = RequestDialogueMemo("recent", dataKind, dialogue.owner);
    dialogue.favorite = RequestDialogueMemo("favorite", dataKind, dialogue.owner);
  }
  if (dialogue.workingFolder.empty() && g_scriptContext)
    if (const char* work = g_scriptContext->WorkingPath(dialogue.owner)) dialogue.workingFolder = work;
  dialogue.folder = InitialFolder(dialogue, dataKind, path);
  if (!IsEmptyText(fileName) && dialogue.fileName.empty()) dialogue.fileName = fileName;
  return dialogue.settings;
}

void KeepFileDialogueSetting(FileDialogueState& dialogue, float leftWidth, uint32_t viewStyle) {
  if (FileDialogueSettings* settings = dialogue.settings) {
    settings->left_w = leftWidth;
    settings->mode = 0;
    for (int32_t mode : {kViewDetailShow, kViewColumnShow, kViewListShow})
      if (viewStyle & uint32_t(mode)) {
        settings->mode = mode;
        break;
      }
  }
  if (dialogue.recent && !dialogue.folder.empty()) dialogue.recent->AddItem(dialogue.folder.c_str());
}

void InitializeFileDialogueSettingsClass() {
  if (!g_scriptContext || RegisteredType("FileDlgSettings")) return;
  ObjType* base = RegisteredType("CompositeSettings");
  if (!base) return;
  SampleFields<FileDialogueSettings> f(new MakingClass<FileDialogueSettings>("FileDlgSettings", base));
  f.Add("left_w", KernelType(kKernelGeoScalar), &FileDialogueSettings::left_w);
  f.Add("mode", KernelType(kKernelInt), &FileDialogueSettings::mode);
}
