/*
 * Serves script built-ins that split and compare paths, report and set attributes and times, copy
 * files, trees and shortcuts, and write text files. The built-ins that change the disk ask
 * ScriptMayChange about their target before they act, and CopyTree asks again for each sub-folder
 * it is about to make. A copy run hands one replace state and one `failed` flag from CopyFile down
 * through CopyTree and CopyFiles. A "to all" answer thus holds for later files, a cancel unwinds
 * every level, and a failure is remembered while the copying goes on.
 */
#include "engine/app/library/file_info_builtins.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/app/library/file_builtins.h"
#include "engine/app/library/library_values.h"
#include "engine/core/files.h"
#include "engine/core/list.h"
#include "engine/core/listing.h"
#include "engine/core/memory.h"
#include "engine/core/paths.h"
#include "engine/script/objects/object_natives.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_name.h"
#include "engine/script/types/obj_type.h"
#include "engine/script/types/type_stream.h"

namespace fs = std::filesystem;

namespace file_info_builtins {

namespace {

using namespace object_natives::values;

// SetFileAttribute masks a script's value with these bits, so no other bit, such as the folder
// one, gets through to SetFileAttr.
constexpr uint32_t kSettableAttributes = kAttrReadOnly | kAttrHidden;

// False for null as well as for empty text, so callers need one test before they use a path.
bool HasText(const char* text) { return text && *text; }

// A path argument with the engine's separators; empty when not given.
std::string PathArg(NativeArguments* args, size_t position) {
  // A missing argument is null here, and a std::string must not be built from null.
  const char* text = TextArg(args, position);
  std::string path = text ? text : "";
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Answers 0 so that a built-in can end with it; a null `text` stands for having no answer.
unsigned long SetPathText(TaggedValue& result, const char* text) {
  object_natives::SetText(result, text, kKernelString);
  return 0;
}

// Finds the member's offset by name in the registered type; when the type has no such tuple member
// the block stays as it was. The memcpy writes four bytes without asking for an aligned offset.
void StoreWord(void* block, ObjType* type, const char* name, int32_t number) {
  auto* element = dynamic_cast<ObjTupleEleName*>(type->SearchMember(name));
  if (element) std::memcpy(static_cast<char*>(block) + element->offset, &number, sizeof number);
}

// A file's names in a folder: every file (the index files too) without a
// filter.
std::vector<std::string> FileNames(const std::string& folder, const char* filter) {
  List<char*> list;
  ListAllFileName(folder.c_str(), list, filter ? filter : "", kSortNone);
  std::vector<std::string> names;
  // The names are copied into strings first, so the answer does not depend on the list after
  // DeepClearance.
  for (char* name = list.First(); name; name = list.Next()) names.emplace_back(name);
  list.DeepClearance();
  return names;
}

// Where a shortcut made at `link` lies: ".lnk" added unless it is its
// extension.
std::string ShortcutPath(const std::string& link) {
  const char* extension = ::GetFileNameExt(link.c_str());
  // The case of the extension does not matter: "a.LNK" stays as it is, while "a.txt" becomes
  // "a.txt.lnk".
  return extension && strcasecmp(extension, "lnk") == 0 ? link : link + ".lnk";
}

// A symbolic link at the shortcut path of `link` stands for a shortcut to
// `target`.
bool CreateShortcut(const std::string& target, const std::string& link) {
  const std::string path = ShortcutPath(link);
  const std::string from = ResolveFilePath(target.c_str());
  const std::string at = ResolveFilePath(path.c_str());
  if (from.empty() || at.empty()) return false;
  std::error_code error;
  // The link stores an absolute target, because the system reads a relative one from the link's
  // own folder and not from the current one. An entry that already exists at `at` makes the call
  // fail, so nothing is overwritten.
  fs::create_symlink(fs::absolute(from, error), at, error);
  return !error;
}

// Copies the files of one folder; answers the replace state.
int CopyFiles(const std::string& target, const std::string& source, const char* filter, int state, bool& failed) {
  for (const std::string& name : FileNames(source, filter)) {
    // The state that comes back goes into the next call, which is how "yes to all" or "no to all"
    // given for one file covers the files after it. With a null `notify` no object is told of the
    // progress.
    state = file_builtins::CopyFileWithProgress(nullptr, (target + "/" + name).c_str(), (source + "/" + name).c_str(),
                                                state, 0.0f, failed);
    if (state == file_builtins::kReplaceCancelled) break;
  }
  return state;
}

// Copies the files of a folder before it descends into its sub-folders, depth first. `failed` is
// only ever set here, never reset, so the caller can test it once after the whole tree.
int CopyTree(const std::string& target, const std::string& source, const char* filter, int state, bool& failed) {
  if (state == file_builtins::kReplaceCancelled) return state;
  const std::string to = GetOSDirPath(target.c_str());
  const std::string from = GetOSDirPath(source.c_str());
  state = CopyFiles(to, from, filter, state, failed);
  // A filter limits the copy to the files of the top folder; the sub-folders are walked only
  // without one.
  if (state == file_builtins::kReplaceCancelled || filter) return state;
  List<char*> list;
  if (!ListAllSubDirName(from.c_str(), list, "*", kSortNone)) return 0;
  std::vector<std::string> folders;
  for (char* name = list.First(); name; name = list.Next()) folders.emplace_back(name);
  list.DeepClearance();
  for (const std::string& name : folders) {
    const std::string subTarget = to + "/" + name;
    std::error_code error;
    if (fs::is_symlink(ResolveFilePath((from + "/" + name).c_str()), error)) {
      // A linked folder may lead back into the tree: it is not copied.
      failed = true;
      continue;
    }
    // A refused folder, or one that MakeFolder reports as -1, is left out with everything below
    // it; its siblings are still copied.
    if (!file_builtins::ScriptMayChange(subTarget.c_str()) || MakeFolder(subTarget.c_str()) == -1) {
      failed = true;
      continue;
    }
    state = CopyTree(subTarget, from + "/" + name, nullptr, state, failed);
    if (state == file_builtins::kReplaceCancelled) break;
  }
  return state;
}

// The text with "%s" and "%S" replaced by the supplements in order while
// supplements are left; other '%' characters are kept.
std::string Substitute(const char* text, StringStream* supplements) {
  // Without supplements the count is 0, the loop does not run and the text comes back unchanged.
  const uint32_t count = supplements ? supplements->count : 0;
  std::string out;
  uint32_t used = 0;
  const char* at = text;
  // With the supplements "x" and "y", "a %s b %d %s %s" becomes "a x b %d y %s": the loop ends
  // once both are used, and the rest is appended as it stands.
  while (used < count) {
    const char* percent = std::strchr(at, '%');
    // A '%' at the very end has no letter after it; it stays in the rest that is appended below.
    if (!percent || !percent[1]) break;
    if (percent[1] == 's' || percent[1] == 'S') {
      out.append(at, percent);
      const char* supplement = supplements->Texts()[used++];
      // A null supplement still uses up its "%s" but adds no text.
      if (supplement) out += supplement;
      at = percent + 2;
    } else {
      // Only the '%' is passed over, so the character after it is looked at again: "%%s" with the
      // supplement "x" gives "%x".
      out.append(at, percent + 1);
      at = percent + 1;
    }
  }
  return out + at;
}

// Answers one of four fixed texts, so a script's own mode text does not reach OpenFile. "W+" gives
// "w+"; null, "r" or anything unknown gives "a+", which keeps the old content and appends.
const char* OpenMode(const char* mode) {
  if (mode) {
    for (const char* known : {"w", "w+", "a"})
      if (strcasecmp(mode, known) == 0) return known;
  }
  return "a+";
}

}  // namespace

LIBRARY_BUILTIN(GetParentPath) {
  enum Parameter : size_t { kPath };
  const char* path = TextArg(args, kPath);
  char* parent = HasText(path) ? GetUplevelPath(path) : nullptr;
  SetPathText(result, parent ? GetOSDirPath(parent) : nullptr);
  // `parent` is released only after the result has been set from it.
  MemFree(parent);
  return 0;
}

// Answers -2 when a path is missing, else the answer of IsSubDirPath, whose negative values
// CopyFile takes as "not inside".
LIBRARY_BUILTIN(FilePathCompare) {
  enum Parameter : size_t { kPath1, kPath2 };
  const std::string outer = PathArg(args, kPath1);
  const std::string inner = PathArg(args, kPath2);
  SetInt(result, outer.empty() || inner.empty() ? -2 : IsSubDirPath(outer.c_str(), inner.c_str()));
  return 0;
}

LIBRARY_BUILTIN(GetFileName) {
  enum Parameter : size_t { kPath, kWithExt };
  const char* path = TextArg(args, kPath);
  const std::string name = HasText(path) ? GetPureFileName(path, BoolArg(args, kWithExt, true)) : "";
  // An empty name is answered as null, not as empty text.
  return SetPathText(result, name.empty() ? nullptr : name.c_str());
}

LIBRARY_BUILTIN(GetFileNameExt) {
  enum Parameter : size_t { kPath };
  const char* path = TextArg(args, kPath);
  // The "::" is needed: inside this namespace the plain name means the built-in itself.
  return SetPathText(result, HasText(path) ? ::GetFileNameExt(path) : nullptr);
}

LIBRARY_BUILTIN(PathAvailable) {
  enum Parameter : size_t { kPath };
  const char* path = TextArg(args, kPath);
  SetBool(result, path && FilePathAvailable(path, false));
  return 0;
}

LIBRARY_BUILTIN(GetFileAttribute) {
  enum Parameter : size_t { kPath };
  const char* path = TextArg(args, kPath);
  Value v = ZeroValue();
  // A missing path reads as no attributes at all.
  v.u = path ? GetFileAttr(path) : 0;
  library_values::SetValue(result, RegisteredType("FileAttribute"), v);
  return 0;
}

unsigned long SetFileAttribute(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kPath, kAttr };
  const char* path = TextArg(args, kPath);
  const TaggedValue* attr = ValueArg(args, kAttr);
  // An attribute value without a type tag counts as not given, and then the file is left alone.
  if (HasText(path) && attr && attr->tag && file_builtins::ScriptMayChange(path))
    SetFileAttr(path, attr->value.u & kSettableAttributes);
  return 0;
}

LIBRARY_BUILTIN(GetFileInfo) {
  enum Parameter : size_t { kPath };
  library_values::SetBlock(result, RegisteredType("FileInfo"), file_builtins::MakeFileInfo(TextArg(args, kPath)));
  return 0;
}

LIBRARY_BUILTIN(GetFileUpdateTime) {
  enum Parameter : size_t { kPath };
  ObjType* type = RegisteredType("DateTime");
  // Without the registered type the result is not touched.
  if (!type) return 0;
  const std::string path = PathArg(args, kPath);
  void* block = library_values::NewBlock(type->StaticSize());
  if (!block) return 0;
  FileDescription entry;
  // When the path is missing or the file cannot be described, the script still gets a DateTime, as
  // NewBlock made it.
  if (!path.empty() && GetFileSpec(path.c_str(), entry, true)) {
    StoreWord(block, type, "date", entry.lastWriteDate);
    StoreWord(block, type, "time", entry.lastWriteTime);
  }
  library_values::SetBlock(result, type, block);
  return 0;
}

// Answers whether everything was copied: a failed copy, a cancelled run or
// a failed shortcut answer False.
LIBRARY_BUILTIN(CopyFile) {
  enum Parameter : size_t { kSource, kDest, kIsShortcut, kShortcutDesc };
  const std::string source = PathArg(args, kSource);
  const std::string dest = PathArg(args, kDest);
  // A missing path leaves the result unset, which differs from the False of a failed copy.
  if (source.empty() || dest.empty()) return 0;
  const bool shortcut = BoolArg(args, kIsShortcut, false);
  // The question is about the path that will really be written: a shortcut to be made at "a" is
  // checked as "a.lnk".
  if (!file_builtins::ScriptMayChange((shortcut ? ShortcutPath(dest) : dest).c_str())) {
    SetBool(result, false);
    return 0;
  }
  bool copied = false;
  if (shortcut) {
    copied = CreateShortcut(source, dest);
  } else if (GetFileAttr(source.c_str()) == kAttrFolder) {
    // The conditions below run from left to right, so a copy into its own tree is turned down
    // before any folder is made.
    bool failed = false;
    // A copy into its own tree would never end.
    copied =
        IsSubDirPath(source.c_str(), dest.c_str()) < 0 && CreateFolder(dest.c_str(), true, nullptr) &&
        CopyTree(dest, source, nullptr, file_builtins::kReplaceUnasked, failed) != file_builtins::kReplaceCancelled &&
        !failed;
  } else if (CreateFolder(dest.c_str(), false, nullptr)) {
    bool failed = false;
    const int state = file_builtins::CopyFileWithProgress(nullptr, dest.c_str(), source.c_str(),
                                                          file_builtins::kReplaceUnasked, 0.0f, failed);
    // A user who answers "no" and keeps the old file still gets True; only a cancel or a failure
    // gives False.
    copied = state != file_builtins::kReplaceCancelled && !failed;
  }
  SetBool(result, copied);
  return 0;
}

// The result is never set, so a script is not told when the path is refused or the file cannot be
// opened.
unsigned long CreateTextFile(NamedObject*, NativeArguments* args, TaggedValue&, ObjEnvironment*) {
  enum Parameter : size_t { kPath, kMode, kText, kSupp };
  const char* path = TextArg(args, kPath);
  if (!path) return 0;
  // The check, the making of the folder and the opening all use this one resolved path, so the
  // file that is written is the one that was checked.
  const std::string resolved = ResolveFilePath(GetOSDirPath(path));
  if (resolved.empty() || !file_builtins::ScriptMayChange(resolved.c_str())) return 0;
  CreateFolder(resolved.c_str(), false, nullptr);
  // The file is opened even when no text is given, so a call with a path alone can create an empty
  // file.
  FILE* file = OpenFile(resolved.c_str(), OpenMode(TextArg(args, kMode)), true);
  if (!file) return 0;
  if (const char* text = TextArg(args, kText)) {
    auto* supplements = static_cast<StringStream*>(library_values::BlockArg(args, kSupp));
    // Without supplements the text is written as it is, every "%s" included.
    const std::string written = supplements ? Substitute(text, supplements) : std::string(text);
    std::fwrite(written.data(), 1, written.size(), file);
  }
  std::fclose(file);
  return 0;
}

}  // namespace file_info_builtins
