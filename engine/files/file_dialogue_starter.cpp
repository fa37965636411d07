#include "engine/files/file_dialogue_starter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/memory.h"
#include "engine/files/file_dialogue.h"
#include "engine/files/file_dialogue_settings.h"
#include "engine/files/file_filter_registry.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/message_dialogue.h"
#include "engine/script/module_registry.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"
#include "engine/ui/controls/text/text_line.h"

namespace {

constexpr const char* kDialogueSettingsName = "FileDialog";
constexpr float kDialogueWidth = 640, kDialogueHeight = 480;
constexpr size_t kObjectNameLength = 512;
constexpr char kAllFilesPattern[] = "(.*)";

bool IsNoText(const char* text) { return !text || !*text; }
bool IsOdd(unsigned long type) { return (type & 1) != 0; }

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

std::vector<std::string> FilterTexts(StringStream* stream) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; stream && i < stream->count; ++i)
    if (const char* text = stream->Texts()[i]) texts.emplace_back(text);
  return texts;
}

// "(folder).ext;..." chooses the filter that lists ".ext", when it is not
// the first.
int FilterOfInitialPath(const char* path, const std::vector<std::string>& filters) {
  if (IsNoText(path) || path[0] != '(') return 0;
  const char* close = std::strstr(path, ").");
  if (!close || std::strcmp(close + 1, ".*") == 0) return 0;
  std::string extension = close + 2;
  extension = extension.substr(0, extension.find(';'));
  const int index = FindFilterOfExtension(filters, extension);
  return index > 0 ? index : 0;
}

// The readable image types, without the closing "all files" entry.
std::vector<std::string> ImageFileTypes(bool keepAllFiles) {
  std::vector<std::string> types = ListSupportedFileTypes(KernelType(kKernelImageStruct), false).value_or(
      std::vector<std::string>());
  if (!keepAllFiles && !types.empty() && types.back().ends_with(kAllFilesPattern)) types.pop_back();
  return types;
}

void ShowWindow(FileDialogue& dialogue, DrawingComposite* owner) {
  dialogue.OpenWindow(nullptr, 1);
  if (dialogue.body && dialogue.body->nameField) dialogue.ChildRequestFocus(dialogue.body->nameField, 0, 1);
  dialogue.RunModal(owner);
}

// Unattended: the hook's OK presses OK on the proposal.
void AnswerUnattended(FileDialogue& dialogue, const char* title) {
  const std::optional<std::string> proposed =
      ProposedPath(dialogue.memory->folder, dialogue.memory->fileName, dialogue.dialogType);
  std::fprintf(stderr, "%s: %s\n", IsNoText(title) ? "File" : title, proposed ? proposed->c_str() : "");
  if (proposed && HookAnswersOkay() && dialogue.body) dialogue.body->Confirm();
  // A dialogue that chose nothing leaves no trace.
  if (!dialogue.result) dialogue.memory.reset();
}

void TakeObjectName(FileDialogue& dialogue, char* objectName) {
  TextLine* field = dialogue.body ? dialogue.body->objectField : nullptr;
  if (!objectName || !field) return;
  std::string text = field->GetText() ? field->GetText() : "";
  text.erase(0, text.find_first_not_of(' '));
  if (text.size() > kObjectNameLength) text.resize(kObjectNameLength);
  std::memcpy(objectName, text.c_str(), text.size() + 1);
}

}  // namespace

std::string FileDialogueInfoKey(unsigned long type, const char* dataKind) {
  if (type == kFileDialogueFolderOrder) return "orderfile";
  if (type == kFileDialoguePickFolder || type == kFileDialogueFolderItems) return "selfolder";
  if (!IsNoText(dataKind)) {
    if (IsOdd(type) && std::strcmp(dataKind, "gradient") == 0) return "gradienta";
    if (IsOdd(type) && std::strcmp(dataKind, "rainbow") == 0) return "rainbowa";
    return dataKind;
  }
  return IsOdd(type) ? "savefile" : "openfile";
}

DataFileChoice DataFileFilters(const char* dataKind, unsigned long type) {
  const std::string kind = dataKind ? dataKind : "";
  const bool odd = IsOdd(type);
  auto titled = [&](std::vector<std::string> filters, const char* even, const char* oddTitle) {
    return DataFileChoice{std::move(filters), odd ? oddTitle : even, type};
  };
  if (kind == "multimedia") {
    std::vector<std::string> filters = {"All multimedia file(.*)",
                                        "MPEG files(.mp3;.wma)",
                                        "Wave files(.wav;.snd;.au;.aif;.rif)",
                                        "MIDI files(.mid;.rmi)",
                                        "AVI Movie(.avi;.asf;.wm)",
                                        "MPEG Movie(.mpg;.peg;.mp2;.mp3;.m1v;.mpa;.mpe)",
                                        "Windows Media Movie(.wmv)",
                                        "QuickTime Movie(.mov;.qt)"};
    for (std::string& image : ImageFileTypes(false)) filters.push_back(std::move(image));
    filters.emplace_back("ScriptY Files(.yobj;.yexe)");
    return titled(std::move(filters), "Select Multimedia File", "Save Multimedia");
  }
  if (kind == "sound" || kind == "sound1")
    return titled({"All Sound files(.*)", "MPEG files(.mp3;.wma)", "Wave files(.wav;.snd;.au;.aif)",
                   "MIDI files(.mid;.rmi)", "RIFF files(.rif)"},
                  "Select Sound", "Save Sound");
  if (kind == "movie")
    return titled({"All Movie Files(.*)", "AVI Movie(.avi;.asf;.wm)", "MPEG Movie(.mpg;.peg;.mp2;.mp3;.m1v;.mpa;.mpe)",
                   "Windows Media Movie(.wmv)", "QuickTime Movie(.mov;.qt)"},
                  "Select Movie", "Save Movie");
  if (kind == "cursor") return titled({"Cursor File(.cur;.ani)"}, "Select Cursor", "Save Cursor");
  if (kind == "3ddata")
    return titled({"All 3D Data Files(.*)", "3D File(.3ds;.dxf)", "3D data(.d)"}, "Select 3D data", "Save 3D data");
  if (kind.starts_with("image")) return titled(ImageFileTypes(true), "Select Image", "Save Image File");
  if (kind == "pick") return {{}, "Select File Path and Name", type};
  if (kind == "exe") return {{"Applications(.exe)"}, "Select Application", odd ? type - 1 : type};
  if (kind == "zip") return {{"Zip File(.zip)"}, "Select File Path and Name", type};
  if (kind == "scripty") return {{"ScriptY Files(.yobj;.ycls;.yexe;.ybin;.yspc)"}, "Select ScriptY File", type};
  if (kind == "scriptys") return {{"ScriptY Files(.yobj;.ycls;.yspc)"}, "Select ScriptY File", type};
  if (kind == "scriptye")
    return {{"Corlund Applications(.yobj;.yexe)", "Applications(.exe)"}, "Select Corlund Application", type};
  return titled({}, "Select Data", "Save Data");
}

StringStream* StartFileDialogue(const char* title, const char* path, StringStream* filters, const char* dataKind,
                                const char* fileName, char* objectName, unsigned long type,
                                DrawingComposite* owner) {
  owner = MessageOwner(owner);
  if (owner) owner->ChildReleaseFocus();
  if (!RegisteredType("FileDialog")) {
    DeleteStringStream(filters);
    return nullptr;
  }
  auto* dialogue = new FileDialogue(ClassIdByName("FileDialog"), nullptr, owner);
  dialogue->dialogType = type;
  dialogue->infoKey = FileDialogueInfoKey(type, dataKind);
  dialogue->settingsName = NewString(dialogue->infoKey.c_str());
  if (!IsNoText(title)) dialogue->title = NewString(title);
  if (!IsNoText(objectName)) dialogue->objectName = objectName;
  dialogue->filterindex = FilterOfInitialPath(path, FilterTexts(filters));
  dialogue->filter = filters;
  dialogue->memory = std::make_unique<FileDialogueState>(dialogue, type);
  FileDialogueState& memory = *dialogue->memory;
  GetFileDialogueSetting(memory, kDialogueSettingsName, dataKind, path, fileName, kDialogueWidth, kDialogueHeight);
  dialogue->win_x = memory.rect.x;
  dialogue->win_y = memory.rect.y;
  dialogue->win_width = memory.rect.w;
  dialogue->win_height = memory.rect.h;
  dialogue->path = memory.folder.empty() ? nullptr : NewString(memory.folder.c_str());
  dialogue->filename = memory.fileName.empty() ? nullptr : NewString(memory.fileName.c_str());
  if (!IsNoText(dataKind)) dialogue->dataKind = dataKind;
  dialogue->Initialize();
  dialogue->ConfigureChildren(nullptr);
  dialogue->SetDynamic();
  // Cancel refuses when nobody answers.
  if (MessageAnsweredUnattended(owner, kCloseCancel))
    AnswerUnattended(*dialogue, title);
  else
    ShowWindow(*dialogue, owner);
  TakeObjectName(*dialogue, objectName);
  StringStream* chosen = dialogue->result ? NewPathStream(*dialogue->result) : nullptr;
  dialogue->RemoveForDelete();
  TreeNode::Free(dialogue);
  return chosen;
}

StringStream* StartDataFileDialogue(const char* path, const char* dataKind, const char* fileName,
                                    unsigned long type, DrawingComposite* owner, const char* title) {
  DataFileChoice choice = DataFileFilters(dataKind, type);
  if (!IsNoText(title)) choice.title = title;
  return StartFileDialogue(choice.title.c_str(), path, NewPathStream(choice.filters), dataKind, fileName, nullptr,
                           choice.type, owner);
}
