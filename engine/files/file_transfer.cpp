/*
 * Carries out one file move or copy for the user: paths are resolved, permission is checked, a
 * name conflict is put to the user, and then the file system call runs. MoveOrCopyFileToFolder
 * drives this path through MayChangeFile, ConfirmFileReplace and, on failure, ShowFileError. The
 * answer to a conflict comes back as the return code, and the caller hands it in again as
 * `previous` for the next file, since no answer is remembered here between calls.
 */
#include "engine/files/file_transfer.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "engine/app/app_context.h"
#include "engine/app/library/file_builtins.h"
#include "engine/core/paths.h"
#include "engine/core/text_utils.h"
#include "engine/files/file_times.h"
#include "engine/files/thumb_index_pool.h"
#include "engine/os/file_moves.h"
#include "engine/os/volumes.h"
#include "engine/platform/drawing_composite.h"
#include "engine/platform/message_dialogue.h"
#include "engine/script/system/date_time_format.h"

namespace {

constexpr char kReplaceQuestion[] =
    "The folder <b>%s</b> already contains the file <b>%s</b> modified at %s. .<p>Do you want to replace it with the "
    "one modified at %s?";
constexpr char kSingleButtons[] = "@Yes(Y),@No(N)";
// A button's position is its index into kSeveralAnswers, in this list and the next, so a reordered
// or inserted button needs the same change there.
constexpr char kCopyButtons[] = "@Yes(Y),@YestoAll(A),@No,@NotoAll(t),@Cancel(C)";
constexpr char kMoveButtons[] = "@Yes(Y),@YestoAll(A),@No(N),@NotoAll(t),@Cancel(C)";
constexpr size_t kMaxDateText = 239;
// The answers of the buttons of several files, in order.
constexpr std::array<int, 5> kSeveralAnswers = {kReplace, kReplaceAll, kSkipFile, kSkipAll, kCancelAll};

DrawingComposite* OwnerWindow(NamedObject* owner) {
  for (NamedObject* at = owner; at; at = at->ParentObject())
    if (auto* window = dynamic_cast<DrawingComposite*>(at)) return window;
  return nullptr;
}

std::string ModifiedText(NamedObject* owner, const std::string& path) {
  int32_t date = 0, time = 0;
  if (path.empty() || !GetFileModifiedTime(path.c_str(), date, time)) return "unknown time";
  const LanguageSpec* language = g_appContext ? g_appContext->GetLanguage(nullptr, owner) : nullptr;
  const std::string pattern = GetDateTimeFormat(
      language, kFieldYear | kFieldMonth | kFieldDay | kFieldHour | kFieldMinute | kFieldSecond);
  std::string text = GetDateTimeString(owner, date, time, pattern.c_str());
  if (text.size() > kMaxDateText) text.resize(kMaxDateText);
  return text;
}

// lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
// existing and is asked about.
bool EntryExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

bool MayChangeFile(const char* path) { return g_appContext && path && g_appContext->ScriptMayChange(path); }

void ShowFileError(NamedObject* owner, int errorNumber) {
  const std::string text = os::ErrorText(errorNumber);
  StartMessageDialogue(text.c_str(), "@Warning", "@Okay", OwnerWindow(owner), 0);
}

int ConfirmFileReplace(NamedObject* owner, const char* target, const char* source, int previous, bool single,
                       bool copying) {
  const std::string existing = ResolveFilePath(target);
  // Tested before `previous`, so a file without a conflict goes through even after kSkipAll. It
  // then yields kReplace, not the earlier answer: if a caller passed this 0 on in place of
  // kReplaceAll, the next conflict would be asked about again.
  if (!EntryExists(existing)) return kReplace;
  if (previous == kSkipAll || previous == kReplaceAll) return previous;
  if (previous == kCopyFreeName && copying) return kCopyFreeName;
  std::string folder, name;
  GetFilePathAndName(existing.c_str(), folder, name, true);
  // The question is shown as markup, so a name such as "a<b>" must be escaped to appear as text.
  // The strings stay in this array because the views below only point into them.
  const std::string supplements[] = {EscapeMarkup(folder), EscapeMarkup(name),
                                     EscapeMarkup(ModifiedText(owner, existing)),
                                     EscapeMarkup(ModifiedText(owner, ResolveFilePath(source)))};
  const std::string_view views[] = {supplements[0], supplements[1], supplements[2], supplements[3]};
  const std::string text = FormMessageText(kReplaceQuestion, views);
  const char* buttons = single ? kSingleButtons : copying ? kCopyButtons : kMoveButtons;
  // Index of the No button: second of two, third of five.
  const int no = single ? 1 : 2;
  const int pressed =
      StartMessageDialogue(text.c_str(), "@Warning", buttons, OwnerWindow(owner), no, no, MessageText::kMarkup);
  if (pressed < 0) return kReplaceRefused;
  if (single) return pressed == 0 ? kReplace : kSkipFile;
  return size_t(pressed) < kSeveralAnswers.size() ? kSeveralAnswers[size_t(pressed)] : kReplaceRefused;
}

int MoveOrCopyFileToFolder(NamedObject* owner, const char* source, const char* folder, std::string& name,
                           int previous, bool single, bool& copy, bool forceMove) {
  if (!folder || !*folder || !source || !*source) return kReplaceRefused;
  if (folder[0] == '|') {
    // A virtual folder keeps an index of the files given to it, never the
    // files themselves.
    AddSpecToFolderIndex(folder, source, nullptr, nullptr, nullptr);
    copy = true;
    return kReplace;
  }
  const std::string from = ResolveFilePath(source);
  const std::string into = ResolveFilePath(folder);
  const std::string fileName = GetPureFileName(from.c_str(), true);
  // The name is the source's own: a plain name that stays in the folder.
  if (from.empty() || into.empty() || !IsSafeComponent(fileName)) return kReplaceRefused;
  std::string target = into + "/" + fileName;
  // A copy leaves its source as it was, so only a move needs leave to change both ends.
  if (!MayChangeFile(target.c_str()) || (!copy && !MayChangeFile(from.c_str()))) return kReplaceRefused;
  const int code = ConfirmFileReplace(owner, target.c_str(), from.c_str(), previous, single, copy);
  if (copy) {
    if (code == kCopyFreeName) {
      // The copy goes beside the existing file under another name. `name` is written in this case
      // alone and otherwise keeps what the caller put in it.
      target = file_builtins::GetAvaibleFile(into.c_str(), fileName.c_str());
      name = GetPureFileName(target.c_str(), true);
    } else if (code != kReplace && code != kReplaceAll && code != kProceed) {
      return code;
    }
  } else if (code != kReplace && code != kReplaceAll && code != kProceed && code != kCopyFreeName) {
    return code;
  }
  int error = 0;
  bool ok = false;
  if (copy) {
    ok = os::CopyVerified(from, target, error);
  } else if (forceMove) {
    bool crossed = false;
    ok = os::MoveFileOrTree(from, target, error, crossed);
  } else {
    // A rename cannot cross volumes and fails with EXDEV. The copy that then follows stores its
    // own result in `copy`, so the caller sees true only if the copy succeeded.
    ok = os::RenameEntry(from, target, error);
    // Across volumes a move becomes a copy: the source stays.
    if (!ok && error == EXDEV) ok = copy = os::CopyVerified(from, target, error);
  }
  if (!ok) {
    ShowFileError(owner, error);
    return kReplaceRefused;
  }
  return code;
}

bool IsSameVolume(const char* a, const char* b) {
  if (!a || !b) return false;
  return os::OnSameVolume(ResolveFilePath(a), ResolveFilePath(b));
}

uint32_t GetFileSizeByPath(const char* path) {
  struct stat info {};
  const std::string resolved = ResolveFilePath(path);
  // Sizes wrap at 4 GiB: a file of 5 GiB gives 1073741824, and one of exactly 4 GiB gives 0, like
  // an unreadable one.
  if (resolved.empty() || ::stat(resolved.c_str(), &info) != 0) return 0;
  return uint32_t(uint64_t(info.st_size) & 0xFFFFFFFFu);
}
