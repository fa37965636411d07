#include "engine/files/file_dialogue_starter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/memory.h"
#include "engine/files/file_dialogue_settings.h"
#include "engine/platform/drawing_composite.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/type_stream.h"

namespace {

constexpr const char* kDialogueSettingsName = "FileDialog";
constexpr float kDialogueWidth = 640, kDialogueHeight = 480;

bool IsNoText(const char* text) { return !text || !*text; }

// What pressing OK at once would choose: the file name in the initial
// folder; without a name only the folder types choose (the folder).
std::optional<std::string> ProposedPath(const std::string& folder, const std::string& fileName, unsigned long type) {
  if (!fileName.empty()) return (std::filesystem::path(folder) / fileName).string();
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
  FileDialogueState dialogue(owner, type);
  FileDialogueSettings* settings = GetFileDialogueSetting(dialogue, kDialogueSettingsName, dataKind, path, fileName,
                                                          kDialogueWidth, kDialogueHeight);
  const std::optional<std::string> chosen = ProposedPath(dialogue.folder, dialogue.fileName, type);
  std::fprintf(stderr, "%s: %s\n", IsNoText(title) ? "File" : title, chosen ? chosen->c_str() : "");
  if (!chosen || !HookAnswersOkay()) return nullptr;
  // The answered dialogue closes in its initial folder, in the view it was
  // opened in; one that chose nothing leaves no trace.
  KeepFileDialogueSetting(dialogue, settings ? settings->left_w : 0, settings ? uint32_t(settings->mode) : 0);
  dialogue.ReleaseMemos();
  StringStream* paths = NewStringStream(1);
  if (paths) paths->Texts()[0] = NewString(chosen->c_str());
  return paths;
}
