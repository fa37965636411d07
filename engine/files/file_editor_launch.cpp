/*
 * Finds a program for a file and starts it, remembering the choice in the registry.
 * LaunchFileEditor turns the file into a real path and a kind, tries the program registered under
 * the kind's key, then the suggested default, then one picked by the user. The last two go through
 * StartChosenTool, which stores a program only after it started. SelectFileEditor picks and stores
 * without starting anything. The script built-ins at the end of the unnamed namespace only unpack
 * their arguments and call these two.
 */
#include "engine/files/file_editor_launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "engine/app/library/library_native.h"
#include "engine/app/persistent_registry.h"
#include "engine/app/program_launcher.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/files/desktop_applications.h"
#include "engine/files/file_dialogue_starter.h"
#include "engine/files/path_checks.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/tool_message_dialogues.h"
#include "engine/script/module_registry.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/system/file_type.h"
#include "engine/script/types/type_stream.h"

namespace {

constexpr char kDefaultGroup[] = "Options";
// Where the program dialogues start: the system's programs.
constexpr char kProgramFolder[] = "/usr/bin";
constexpr char kChooseToolText[] =
    "You have not chosen a program for editing %s files. Would you like to use the program <b>%s</b> as the "
    "default editing tool?";
constexpr char kNotAProgramText[] = "<b>%s</b> is not a program.";

// The editor's key and the word for its kind.
struct EditorKind {
  std::string key;
  std::string word;
};

// A kind given by the caller wins, so "image" yields the key "image_tool" whatever the file is.
// Otherwise the file type's category decides, and outside the four categories the extension does.
// A file without an extension gets the key "_tool" and an empty word.
EditorKind KindOf(const std::string& path, const char* kind) {
  if (kind && kind[0]) return {std::string(kind) + "_tool", kind};
  uint16_t category = 0;
  CheckFileType(path.c_str(), category);
  switch (category) {
    case kFileCategoryImage:
      return {"image_tool", "image"};
    case kFileCategoryText:
      return {"text_tool", "text"};
    case kFileCategoryMovie:
      return {"movie_tool", "movie"};
    case kFileCategorySound:
      return {"sound_tool", "sound"};
    default:
      break;
  }
  const char* extension = GetFileNameExt(path.c_str());
  const std::string word = extension ? extension : "";
  return {word + "_tool", word};
}

// The file's real path: without the virtual prefix, a special folder
// resolved.
std::string RealPath(const char* file) {
  const char* path = GetOSDirPath(file);
  if (std::optional<std::string> special = CheckSpecialFolder(path)) return *special;
  return path;
}

// Null when there is no owner or its view holder is no DrawingComposite; the file dialogue then
// uses the main window.
DrawingComposite* DialogueOwner(NamedDrawingObject* owner) {
  return owner ? dynamic_cast<DrawingComposite*>(owner->GetViewHolder()) : nullptr;
}

// Cuts at the first period, not the last: "/usr/bin/edit.bin.sh" gives "edit". A name that begins
// with a period is left whole, since cutting there would leave nothing.
std::string NameWithoutFolderAndExtension(const std::string& program) {
  std::string name = program.substr(program.find_last_of('/') + 1);
  if (const size_t dot = name.find('.'); dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// The program file the user picks in the file dialogue; none after Cancel
// or when the file picked is no program (the user is told).
std::optional<std::string> PickProgram(const std::string& title, DrawingComposite* owner) {
  // The file dialogue takes over the filters and frees them, so they are not freed here.
  StringStream* filters = NewStringStream(1);
  filters->Texts()[0] = NewString("Programs(.*)");
  StringStream* chosen =
      StartFileDialogue(title.c_str(), kProgramFolder, filters, "exe", nullptr, nullptr, kFileDialogueLoad, owner);
  std::optional<std::string> program;
  // Copied into a string of its own before the stream that holds the text is deleted.
  if (chosen && chosen->count > 0 && chosen->Texts()[0]) program = GetOSDirPath(chosen->Texts()[0]);
  DeleteStringStream(chosen);
  if (program && !IsProgramFile(*program)) {
    StartWarningMessage(nullptr, program->c_str(), kNotAProgramText, owner);
    program.reset();
  }
  return program;
}

// Starts a program the user chose just now and keeps it for the kind.
bool StartChosenTool(const std::string& program, const std::string& file, const std::string& group,
                     const std::string& key) {
  // The agreement is recorded before the start because the user has just chosen this very program.
  // If the start fails, the registry keeps its former value.
  AgreeToTool(program);
  if (!StartTool(program, file)) return false;
  // The group is passed twice, exactly as LaunchFileEditor does when reading; the two calls must
  // stay alike or the stored choice is not found.
  SetRegistryValue(group.c_str(), group.c_str(), key.c_str(), program.c_str(), true);
  return true;
}

// A built-in's "registry" argument: "group" or "group/kind".
struct RegistryArgument {
  std::string group;
  std::string kind;
};

// "Options/image" splits into the group "Options" and the kind "image"; only the first slash
// counts. A missing argument gives two empty texts, for which the callers use the default group
// and the file's own kind.
RegistryArgument SplitRegistryArgument(NativeArguments* args) {
  const char* registry = object_natives::TextArg(args, "registry");
  RegistryArgument split{registry ? registry : "", ""};
  if (const size_t slash = split.group.find('/'); slash != std::string::npos) {
    split.kind = split.group.substr(slash + 1);
    split.group.erase(slash);
  }
  return split;
}

NamedDrawingObject* OwnerArgument(NativeArguments* args) {
  return DrawableOf(object_natives::ObjectArg(args, "owner"));
}

LIBRARY_NATIVE(LaunchEditor) {
  const RegistryArgument registry = SplitRegistryArgument(args);
  object_natives::SetBool(result, LaunchFileEditor(object_natives::TextArg(args, "file"), registry.group.c_str(),
                                                   registry.kind.c_str(), OwnerArgument(args)));
  return 0;
}

// Only the group part of the registry argument is used; the kind comes from "filetype".
LIBRARY_NATIVE(SelectEditor) {
  SelectFileEditor(object_natives::TextArg(args, "filetype"), SplitRegistryArgument(args).group.c_str(),
                   OwnerArgument(args));
  return 0;
}

}  // namespace

// stat follows links, so a link to a program counts. The test for a regular file is needed because
// folders usually pass the X_OK test as well.
bool IsProgramFile(const std::string& path) {
  struct stat facts {};
  return stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool LaunchFileEditor(const char* file, const char* group, const char* kind, NamedDrawingObject* owner) {
  if (!file || !file[0]) return false;
  const std::string registryGroup = group && group[0] ? group : kDefaultGroup;
  const std::string path = RealPath(file);
  const EditorKind editor = KindOf(path, kind);
  // A registered program that does not start is no failure yet: control falls through to the
  // questions below, and a new choice replaces it.
  if (const char* chosen = GetRegistryValue(registryGroup.c_str(), registryGroup.c_str(), editor.key.c_str(), nullptr);
      chosen && chosen[0] && StartTool(chosen, path))
    return true;
  DrawingComposite* window = DialogueOwner(owner);
  const std::string suggested = DefaultProgramForFile(path);
  if (!suggested.empty()) {
    const std::string name = NameWithoutFolderAndExtension(suggested);
    const int answer = StartToolMessageDialogue2("seltool", "@Message", "@Yes,@Other,@Cancel", editor.word.c_str(),
                                                 name.c_str(), kChooseToolText, window);
    // The answers count the buttons from 0: Yes starts the suggestion, Other (1) goes on to the
    // file dialogue, and anything else ends without a start.
    if (answer == 0) return StartChosenTool(suggested, path, registryGroup, editor.key);
    if (answer != 1) return false;
  }
  // The word is empty for a file without an extension, which gets the shorter title.
  const std::string title = editor.word.empty() ? "Select program" : "Select program for " + editor.word + " files";
  const std::optional<std::string> program = PickProgram(title, window);
  return program && StartChosenTool(*program, path, registryGroup, editor.key);
}

void SelectFileEditor(const char* fileType, const char* group, NamedDrawingObject* owner) {
  if (!fileType || !fileType[0]) return;
  const std::string registryGroup = group && group[0] ? group : kDefaultGroup;
  const std::optional<std::string> program =
      PickProgram("Select tool for " + std::string(fileType) + " files", DialogueOwner(owner));
  if (!program) return;
  AgreeToTool(*program);
  // Must be built as in KindOf, or LaunchFileEditor would look under another key: "text" has to
  // become "text_tool" in both.
  const std::string key = std::string(fileType) + "_tool";
  SetRegistryValue(registryGroup.c_str(), registryGroup.c_str(), key.c_str(), program->c_str(), true);
}

void RegisterFileEditorBuiltIns(ModuleRegistrar& registrar) {
  registrar.LibraryNative("LaunchEditor", LaunchEditor);
  registrar.LibraryNative("SelectEditor", SelectEditor);
}
