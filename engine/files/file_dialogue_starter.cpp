#include "engine/files/file_dialogue_starter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/history_memo.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/type_stream.h"

namespace {

constexpr int kRecentFolderCount = 10;
constexpr int kDocumentsFolder = 3;

bool IsEmpty(const char* text) { return !text || !*text; }

bool IsFolder(const std::string& path) {
  std::error_code error;
  const std::string resolved = ResolveFilePath(path.c_str());
  return !resolved.empty() && std::filesystem::is_directory(resolved, error);
}

std::string DocumentsFolder() {
  char* folder = GetSpecialFolder(kDocumentsFolder);
  std::string copy = folder ? folder : "";
  MemFree(folder);
  return copy;
}

// The folder of an initial path: "(folder).ext" is the form the dialogue
// itself returns; a relative path lies in the documents folder.
std::optional<std::string> GivenFolder(const char* path) {
  if (IsEmpty(path)) return std::nullopt;
  std::string folder = path;
  if (const size_t close = folder.find(")."); folder[0] == '(' && close != std::string::npos)
    folder = folder.substr(1, close - 1);
  if (IsRelativeFilePath(folder.c_str())) folder = JoinPath(DocumentsFolder(), folder.c_str());
  if (IsFolder(folder)) return folder;
  return std::nullopt;
}

std::optional<std::string> RecentFolder(const char* dataKind, DrawingComposite* owner) {
  if (IsEmpty(dataKind)) return std::nullopt;
  VHistoryMemo* memo = RequestPersistMemo("recent", dataKind, owner, kRecentFolderCount);
  if (!memo) return std::nullopt;
  std::optional<std::string> folder;
  if (const char* first = memo->FirstItem(); first && IsFolder(first)) folder = first;
  ReleaseHistoryMemo(memo, owner);
  return folder;
}

bool WritesOrPicksFolder(unsigned long type) {
  return type == kFileDialogueSave || type == kFileDialoguePickFolder || type == kFileDialoguePickFileOrFolder;
}

std::string InitialFolder(const char* path, const char* dataKind, unsigned long type, DrawingComposite* owner) {
  if (std::optional<std::string> folder = GivenFolder(path)) return *folder;
  if (std::optional<std::string> folder = RecentFolder(dataKind, owner)) return *folder;
  if (WritesOrPicksFolder(type)) return DocumentsFolder();
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

// What pressing OK at once would choose: the file name in the initial
// folder; without a name only the folder types choose (the folder).
std::optional<std::string> ProposedPath(const std::string& folder, const char* fileName, unsigned long type) {
  if (!IsEmpty(fileName)) return (std::filesystem::path(folder) / fileName).string();
  if (type == kFileDialoguePickFolder || type == kFileDialoguePickFileOrFolder) return folder;
  return std::nullopt;
}

bool HookAnswersOkay() {
  const char* answer = std::getenv("WYM_DIALOG_ANSWER");
  return answer && std::atoi(answer) == 0;
}

}  // namespace

StringStream* StartFileDialogue(const char* title, const char* path, StringStream* filters, const char* dataKind,
                                const char* fileName, char* /*objectName*/, unsigned long type,
                                DrawingComposite* owner) {
  DeleteStringStream(filters);
  const std::optional<std::string> chosen =
      ProposedPath(InitialFolder(path, dataKind, type, owner), fileName, type);
  std::fprintf(stderr, "%s: %s\n", IsEmpty(title) ? "File" : title, chosen ? chosen->c_str() : "");
  if (!chosen || !HookAnswersOkay()) return nullptr;
  StringStream* paths = NewStringStream(1);
  if (paths) paths->Texts()[0] = NewString(chosen->c_str());
  return paths;
}
