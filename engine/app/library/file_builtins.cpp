/*
 * Natives and helpers for files and folders: creating, copying, trashing, describing and naming
 * them, along with the screen saver settings and the switch between embedded and full-screen
 * display. Operations that create, overwrite or trash something at a script's request first ask
 * ScriptMayChange, then the user where a question is due, and only then touch the disk. Copying
 * several files is a chain of CopyFileWithProgress calls, in which the state returned by one goes
 * into the next so that a "to all" answer lasts. File descriptions are written into blocks laid
 * out by the registered script type, not by a C++ struct.
 */
#include "engine/app/library/file_builtins.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/app/app_context.h"
#include "engine/app/app_model.h"
#include "engine/app/key_value_dictionary.h"
#include "engine/app/library/library_values.h"
#include "engine/app/library/system_builtins.h"
#include "engine/app/message_box.h"
#include "engine/app/os_registry.h"
#include "engine/core/files.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/os/system_places.h"
#include "engine/os/trash.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/script/objects/named_object.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/system/file_type.h"
#include "engine/script/system/plugins.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/object_value.h"
#include "engine/script/types/value_blocks.h"

namespace fs = std::filesystem;

namespace file_builtins {

namespace {

using namespace object_natives::values;

// Both keys end in a backslash because the value names are appended to them directly.
constexpr const char* kDesktopKey = "HKEY_CURRENT_USER\\Control Panel\\Desktop\\";
constexpr const char* kDefaultDesktopKey = "HKEY_USERS\\.DEFAULT\\Control Panel\\Desktop\\";

bool Exists(const std::string& path) { return FilePathAvailable(path.c_str(), false); }

bool HasText(const char* text) { return text && *text; }

bool Given(NativeArguments* args, size_t position) {
  const TaggedValue* value = ValueArg(args, position);
  return value && value->tag;
}

// `pattern` with its first "%s" replaced by `value`; no other format
// character means anything.
std::string FormatOne(const std::string& pattern, const std::string& value) {
  // Only the pattern is searched, so a "%s" inside the inserted file name stays as it is. A
  // pattern without "%s" comes back unchanged, and the value is dropped.
  const size_t at = pattern.find("%s");
  return at == std::string::npos ? pattern : pattern.substr(0, at) + value + pattern.substr(at + 2);
}

// A translated help text of the context, else the fallback.
std::string HelpText(const char* name, const char* fallback) {
  if (!g_appContext) return fallback;
  return g_appContext->GetToolInformation(name, "message", nullptr).value_or(fallback);
}

void ShowWaitingCursor(bool show) {
  // The cast gives null when the model is missing or is no drawing object, and that null is passed
  // on.
  if (g_appContext) g_appContext->ShowWaitingCursor(show, dynamic_cast<NamedDrawingObject*>(g_appContext->appModel));
}

// ---- Records

// Writes the low `size` bytes of `number` at the element's place.
void StoreElement(void* block, ObjType* type, const char* name, uint64_t number) {
  // The place and width come from the script type, so a member it doesn't have is skipped
  // silently. Copying from the start of the number takes its low bytes on a little-endian machine:
  // a 4-byte member gets the lower half of the 64 bits. The size limit keeps a wider member from
  // reading past the number.
  ObjName* member = type ? type->SearchMember(name) : nullptr;
  auto* element = dynamic_cast<ObjTupleEleName*>(member);
  if (!element || !element->declaredType) return;
  const size_t size = std::min<size_t>(element->declaredType->StaticSize(), sizeof number);
  std::memcpy(static_cast<char*>(block) + element->offset, &number, size);
}

void StoreText(void* block, ObjType* type, const char* name, const std::string* text) {
  ObjName* member = type ? type->SearchMember(name) : nullptr;
  auto* element = dynamic_cast<ObjTupleEleName*>(member);
  // Stores a fresh copy, as the caller's strings are locals that end before the block does. A null
  // text stores a null pointer.
  if (element) StorePointer(static_cast<char*>(block) + element->offset, text ? NewString(text->c_str()) : nullptr);
}

// The FileCategory of a file-type check.
uint16_t FileCategoryOf(const char* path) {
  // Translates the checker's categories into the numbers scripts see. The category comes back
  // through the reference, so the check has to run before the switch. Text is split by type, 6 for
  // web files and 7 for the rest, and what isn't recognised is 0.
  uint16_t category = 0;
  const uint16_t type = CheckFileType(path, category);
  switch (category) {
    case kFileCategoryImage:
      return 2;
    case kFileCategoryText:
      return type == kFileTypeWeb ? 6 : 7;
    case kFileCategoryMovie:
      return 3;
    case kFileCategorySound:
      return 4;
    case kFileCategoryModel:
      return 5;
    case kFileCategoryProgram:
      return 8;
    default:
      return 0;
  }
}

std::optional<std::string> TypeDescription(const char* name) {
  const char* extension = GetFileNameExt(name);
  char* description = extension ? GetFileTypeDescription(extension) : nullptr;
  if (!description) return std::nullopt;
  std::string text = description;
  // The description is allocated for the caller, so it is copied before it is released.
  MemFree(description);
  return text;
}

// ---- The recycle bin: the user's trash of the desktop

// Moves the file or folder into the trash of its volume (see os::MoveToTrash);
// false when nothing moved.
bool MoveToTrash(const char* path) {
  // A path that can't be resolved or doesn't exist ends here, before the trash is involved. The
  // error code isn't passed on; callers learn only whether the move worked.
  const std::string resolved = ResolveFilePath(path);
  int error = 0;
  return !resolved.empty() && Exists(resolved) && os::MoveToTrash(resolved, error);
}

// ---- Replacing and copying

// Asks whether an existing target is replaced; the answer as a replace
// state.
int ConfirmFileReplace(const char* target, int state) {
  // An earlier "to all" answer settles the matter before the disk is looked at and without another
  // question.
  if (state == kReplaceYesToAll || state == kReplaceNoToAll) return state;
  if (!Exists(target)) return kReplaceYes;
  const std::string text =
      FormatOne("The file <b>%s</b> exists already. Do you want to replace it?", EscapeMarkup(target));
  // Unattended, the whole copy is cancelled.
  switch (ShowMessageBox(text.c_str(), "Confirmation", MessageIcon::Question, "Yes,Yes to All,No,No to All,Cancel",
                         kReplaceCancelled, MessageText::kMarkup)) {
    // The cases follow the order of the button list, counted from 0. Reordering the buttons means
    // reordering the cases.
    case 0:
      return kReplaceYes;
    case 1:
      return kReplaceYesToAll;
    case 2:
      return kReplaceNo;
    case 3:
      return kReplaceNoToAll;
    default:
      return kReplaceCancelled;
  }
}

void AddTextArgument(Dictionary* args, const char* name, const char* text) {
  Value v = ZeroValue();
  // A null text is sent as an empty one, so the script handler finds a string under the name.
  v.s = NewString(text ? text : "");
  TaggedValue value(KernelType(kKernelString), v);
  new ObjectValue(name, args, value);
}

// Calls the object's OnFileOp script with the progress and both paths, and waits for it to return.
// Whatever the script answers is cleared, not used, so a handler can't stop the copying this way.
void TellFileOperation(NamedObject* notify, const char* source, const char* target, float percent) {
  Dictionary* args = notify->NewInputDictionary();
  Value v = ZeroValue();
  v.f = percent;
  TaggedValue progress(KernelType(kKernelFloat), v);
  new ObjectValue("percent", args, progress);
  AddTextArgument(args, "fn1", source);
  AddTextArgument(args, "fn2", target);
  TaggedValue result;
  notify->CallScript("OnFileOp", args, result);
  result.Clearance();
}

// ---- Paths

// A path of the file system or of the engine's places: from the root, a
// network place or a virtual path.
bool IsAbsolutePath(const char* path) {
  if (!HasText(path)) return false;
  int type, firstId, secondId;
  const char* text;
  // Virtual paths are tried first, since they need not begin with a slash. After that a leading
  // slash of either kind is enough, which covers network places too.
  if (ParseVirtualPath(path, type, firstId, secondId, text)) return true;
  return path[0] == '/' || path[0] == '\\';
}

// Separators made '/', "." and ".." taken out, no '/' at the end.
std::string CleanPath(const std::string& path) {
  std::string text = path;
  // The backslashes have to go first, because the path library here takes only '/' as a separator
  // and would leave ".." between backslashes alone. "a\b\..\c\" becomes "a/c".
  for (char& c : text)
    if (c == '\\') c = '/';
  // Works on the text alone: the path need not exist, and symbolic links are not followed.
  std::string clean = fs::path(text).lexically_normal().string();
  while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  // The length test in the loop above keeps the root, "/", from being trimmed to nothing.
  return clean;
}

// The screen saver's files lie in the operating-system folder, else in
// the engine's system folder.
std::string ScreenSaverBase() {
  // Can still be empty when there is neither such a folder nor an application context.
  std::string base = system_builtins::NewOSPathString();
  if (base.empty() && g_appContext) base = g_appContext->systemPath;
  return base;
}

}  // namespace

// Cuts a file name at its first digit or dot and answers the number found there, or -1.
// "shot007.png" gives the prefix "shot", the digits "007", the extension ".png" and 7. In
// "img12x.png" the digits are followed by a letter, so they are kept in the parts but the answer
// is -1. A null name empties the parts and gives -1.
int GetFileIndex(const char* name, FileNameParts& parts) {
  parts = {};
  if (!name) return -1;
  const char* at = name;
  while (*at && !std::isdigit(static_cast<unsigned char>(*at)) && *at != '.') ++at;
  parts.prefix.assign(name, at);
  int index = -1;
  // The cast to unsigned char is needed because isdigit is undefined for negative values, which
  // bytes of non-ASCII names can have.
  if (std::isdigit(static_cast<unsigned char>(*at))) {
    const char* run = at;
    while (std::isdigit(static_cast<unsigned char>(*at))) ++at;
    parts.digits.assign(run, at);
    if (*at == '.' || *at == ' ' || !*at) {
      int value = 0;
      // A run too long for a number counts as no number.
      if (std::from_chars(run, at, value).ec == std::errc()) index = value;
    }
  }
  // The extension runs from this dot to the end, so "a.tar.gz" gives ".tar.gz".
  if (*at == '.') parts.extension = at;
  return index;
}

// Answers a path in the folder that is not taken yet: the wanted name if it is free, else a
// numbered or "Copy" variant. Nothing is created, so the name is free only until someone else uses
// it.
std::string GetAvaibleFile(const char* folder, const char* name) {
  const std::string base = std::string(folder ? folder : "") + "/";
  const std::string plain = name ? name : "";
  std::string out = base + plain;
  if (!Exists(out)) return out;
  FileNameParts parts;
  // Counted in 64 bits: a run of the largest Int still counts up.
  long long index = GetFileIndex(plain.c_str(), parts);
  // Without a usable number the tries are "Copy of a.txt", "Copy(1) of a.txt", "Copy(2) of a.txt"
  // and so on.
  if (index < 0) {
    out = base + "Copy of " + plain;
    for (long long n = 1; Exists(out); ++n) out = base + "Copy(" + std::to_string(n) + ") of " + plain;
    return out;
  }
  do {
    std::string number = std::to_string(++index);
    // Keeps at least the original width: "shot009.png" is followed by "shot010.png", while
    // "shot99.png" grows to "shot100.png".
    if (number.size() < parts.digits.size()) number.insert(0, parts.digits.size() - number.size(), '0');
    out = base + parts.prefix + number + parts.extension;
  } while (Exists(out));
  return out;
}

// Null means no path, no registered FileInfo type or no memory block. A file that can't be found
// still gives a block, with just the file type and the category filled in from the path.
void* MakeFileInfo(const char* path) {
  if (!path) return nullptr;
  ObjType* type = RegisteredType("FileInfo");
  if (!type) return nullptr;
  void* block = library_values::NewBlock(type->StaticSize());
  if (!block) return nullptr;
  FileDescription entry;
  if (GetFileSpec(path, entry, true)) {
    std::string folder, name;
    GetFilePathAndName(GetOSDirPath(path), folder, name, true);
    // Widened to 64 bits before multiplying, as 4194304 KB already equal 4294967296 bytes, one
    // more than 32 bits can hold.
    const uint64_t size = uint64_t(entry.sizeKB) * 1024 + entry.sizeRemainder;
    StoreElement(block, type, "attr", entry.attributes);
    StoreText(block, type, "path", &folder);
    StoreText(block, type, "filename", &name);
    const auto description = TypeDescription(name.c_str());
    StoreText(block, type, "filetype", description ? &*description : nullptr);
    // Capped at the largest signed 32-bit number, so a file of 2 GB or more shows as 2147483647
    // rather than as a negative size.
    StoreElement(block, type, "filesize", size > 0x7FFFFFFF ? 0x7FFFFFFF : size);
    StoreElement(block, type, "modify_date", uint32_t(entry.lastWriteDate));
    StoreElement(block, type, "modify_time", uint32_t(entry.lastWriteTime));
    StoreElement(block, type, "create_date", uint32_t(entry.creationDate));
    StoreElement(block, type, "create_time", uint32_t(entry.creationTime));
  } else {
    const auto description = TypeDescription(path);
    StoreText(block, type, "filetype", description ? &*description : nullptr);
  }
  StoreElement(block, type, "category", FileCategoryOf(path));
  return block;
}

// Without an application context there is nobody to ask, and the change is refused.
bool ScriptMayChange(const char* path) { return g_appContext && path && g_appContext->ScriptMayChange(path); }

// Returns the state to pass in for the next file. `failed` is only ever set, never reset, so one
// flag can gather the outcome of a whole series; the caller must start it at false.
int CopyFileWithProgress(NamedObject* notify, const char* target, const char* source, int state, float percent,
                         bool& failed) {
  // Comes before the question, so the user isn't asked about a target that may not be written
  // anyway.
  if (!ScriptMayChange(target)) {
    failed = true;
    return state;
  }
  const int answer = ConfirmFileReplace(target, state);
  if (answer == kReplaceYes || answer == kReplaceYesToAll) {
    // The waiting cursor is switched on after the question, so it doesn't cover the time the
    // message box is open.
    ShowWaitingCursor(true);
    if (!FileCopy(GetOSDirPath(source), target, true)) failed = true;
    ShowWaitingCursor(false);
    // The notification follows a failed copy as well; failure is reported through `failed` alone.
    if (notify) TellFileOperation(notify, source, target, percent);
  }
  return state == kReplaceNoToAll ? kReplaceNoToAll : answer;
}

// Answers whether the folder was made (1) or not (0, or the negative code
// of the sub-folder maker).
LIBRARY_BUILTIN(NewFolder) {
  enum Parameter : size_t { kPath, kName };
  const char* path = TextArg(args, kPath);
  const char* name = TextArg(args, kName);
  int outcome = 0;
  // With a name, the permission is asked for the combined path and the sub-folder maker's code is
  // the answer. Without one, the path itself is created.
  if (HasText(path) && name) {
    if (ScriptMayChange((std::string(path) + "/" + name).c_str())) outcome = MakeSubdirectory(path, name, nullptr, false);
  } else if (HasText(path) && ScriptMayChange(path)) {
    // The folder is looked for afterwards, so 1 means that it is really there.
    outcome = CreateFolder(path, true, nullptr) && isDirectory(path) ? 1 : 0;
  }
  SetInt(result, outcome);
  return 0;
}

LIBRARY_BUILTIN(DeleteFile) {
  enum Parameter : size_t { kPath };
  const char* path = TextArg(args, kPath);
  bool deleted = false;
  if (HasText(path) && ScriptMayChange(path)) {
    bool confirmed = true;
    // The question is asked unless the script passes confirm as false.
    if (BoolArg(args, "confirm", true)) {
      const std::string text =
          FormatOne(HelpText("delconf", "Are you sure you want to send the file <b>%s</b> into the recycle bin?"),
                    EscapeMarkup(path));
      // "Yes" is button 0. The 1 is the answer taken when nobody is there to click, which is "No",
      // so an unattended run deletes nothing.
      confirmed = ShowMessageBox(text.c_str(), "DelConfirm", MessageIcon::Question, "Yes,No", 1, MessageText::kMarkup) == 0;
    }
    if (confirmed) {
      ShowWaitingCursor(true);
      deleted = MoveToTrash(path);
      ShowWaitingCursor(false);
    }
  }
  // False covers an empty path, a refusal, a "No" and a failed move alike.
  SetBool(result, deleted);
  return 0;
}

LIBRARY_BUILTIN(GetScreenSaverInfo) {
  enum Parameter : size_t { kInfoname };
  const char* name = TextArg(args, kInfoname);
  bool answer = false;
  if (name && strcasecmp(name, "password") == 0) {
    const auto secure = GetOSRegistryString((std::string(kDesktopKey) + "ScreenSaverIsSecure").c_str());
    // Only a value that begins with '0' means no password; a missing or empty setting counts as
    // protected. Any other info name leaves the answer at false.
    answer = !secure || secure->empty() || (*secure)[0] != '0';
  }
  SetBool(result, answer);
  return 0;
}

// The settings live in the engine's registry store and its settings file;
// the desktop's screen saver is not changed.
unsigned long SetScreensaver(NamedObject*, [[maybe_unused]] NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kSource, kPassword };
  const char* source = TextArg(args, kSource);
  const std::string base = ScreenSaverBase();
  const std::string saver = base + "/wymsaver.scr";
  const std::string user = kDesktopKey;
  const std::string everyone = kDefaultDesktopKey;
  // Without a source the user's saver is emptied and switched off, while the default entry goes
  // back to "logon.scr" and stays active.
  SetOSRegistryString((user + "SCRNSAVE.EXE").c_str(), source ? saver.c_str() : "");
  SetOSRegistryString((user + "ScreenSaveActive").c_str(), source ? "1" : "0");
  SetOSRegistryString((everyone + "SCRNSAVE.EXE").c_str(), source ? saver.c_str() : "logon.scr");
  SetOSRegistryString((everyone + "ScreenSaveActive").c_str(), "1");
  // A call without the password argument leaves the stored choice alone instead of resetting it.
  if (Given(args, kPassword))
    SetOSRegistryString((user + "ScreenSaverIsSecure").c_str(), BoolArg(args, kPassword, false) ? "1" : "0");
  // A source that begins with '*' changes the registry entries but not the start file; without a
  // base folder there is no settings file to write to.
  if (source && source[0] != '*' && !base.empty()) {
    std::string start = std::string(source) + "/start.yobj";
    if (!Exists(start)) start = std::string(source) + "/start.yexe";
    const std::string settings = base + "/yscrsaver/persistent/settings/ScreenSaver.yspc";
    const char* keys[] = {"start_file"};
    const char* values[] = {start.c_str()};
    UpdateKeyValueFile(settings.c_str(), keys, values);
  }
  return 0;
}

LIBRARY_BUILTIN(IsInEmbedded) {
  // Without an application context the answer is true, as nothing can be full screen.
  SetBool(result, !(g_appContext && g_appContext->IsFullScreen()));
  return 0;
}

unsigned long EmbeddedToFullscreen(NamedObject*, [[maybe_unused]] NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (!g_appContext) return 0;
  // The flag is off just while the display switches, so that a main window closed on the way
  // doesn't end the application. It has to change before the resize and come back after it.
  g_quitOnMainWindowClose = false;
  g_appContext->ResizeFullScreen();
  g_quitOnMainWindowClose = true;
  return 0;
}

unsigned long RestoreToEmbedded(NamedObject*, [[maybe_unused]] NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  if (!g_appContext) return 0;
  // The same guard as in EmbeddedToFullscreen, for the way back.
  g_quitOnMainWindowClose = false;
  g_appContext->RestoreSize();
  g_quitOnMainWindowClose = true;
  return 0;
}

// Makes a full, tidy path out of what the script passes: "x\..\a.txt" with the folder "/data"
// becomes "/data/a.txt". The file need not exist. Without a path the result is a null text.
LIBRARY_BUILTIN(ValidateFilePath) {
  enum Parameter : size_t { kPath, kDefaDrive };
  const char* path = TextArg(args, kPath);
  if (!path) {
    object_natives::SetText(result, nullptr, kKernelString);
    return 0;
  }
  std::string full = path;
  if (!IsAbsolutePath(path)) {
    const char* folder = TextArg(args, kDefaDrive);
    std::string base = HasText(folder) ? folder : "";
    // With no folder given, relative paths start from the user's personal folder; its name is
    // allocated and released after copying.
    if (base.empty()) {
      char* personal = GetSpecialFolder(3);
      base = personal ? personal : "";
      MemFree(personal);
    }
    full = base + "/" + full;
  }
  int type, firstId, secondId;
  const char* text;
  // Checked again after joining, because the folder may itself be virtual. Such a path is kept
  // exactly as written, since cleaning would rewrite its separators and dots.
  const bool isVirtual = ParseVirtualPath(full.c_str(), type, firstId, secondId, text);
  const std::string clean = isVirtual ? full : CleanPath(full);
  object_natives::SetText(result, clean.c_str(), kKernelString);
  return 0;
}

LIBRARY_BUILTIN(IsAbsoluteFilePath) {
  enum Parameter : size_t { kPath };
  // A missing or empty path counts as not absolute.
  SetBool(result, IsAbsolutePath(TextArg(args, kPath)));
  return 0;
}

}  // namespace file_builtins
