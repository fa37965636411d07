#include "engine/app/package.h"

#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/app/app_context.h"
#include "engine/app/handler_input.h"
#include "engine/app/zip_entry.h"
#include "engine/core/core_context.h"
#include "engine/core/files.h"
#include "engine/core/paths.h"
#include "engine/os/display.h"
#include "engine/os/system_places.h"
#include "engine/platform/win_constants.h"
#include "engine/script/load/zip_archive.h"

extern char** environ;

namespace {

// The button the WYM_DIALOG_ANSWER test hook chooses; -1 when it is unset.
int HookAnswer(const char* question) {
  std::fprintf(stderr, "%s\n", question);
  const char* answer = std::getenv("WYM_DIALOG_ANSWER");
  return answer ? std::atoi(answer) : -1;
}

std::optional<std::string> AskDestinationByHook(const std::string& proposal, NamedDrawingObject*) {
  if (HookAnswer("Path where the package will be unpacked:") != 0) return std::nullopt;
  return proposal;
}

bool ConfirmStartByHook(const std::string& startFile) {
  return HookAnswer(("Open the package's start file " + startFile + "?").c_str()) == 0;
}

void WarnMissingStartByHook() { HookAnswer("@Warning: Cannot Find Default Execution File."); }

// Every entry's name, method and declared size, before anything is
// written; the number of entries, or none when the archive may not be
// extracted.
std::optional<uint64_t> CheckEntries(unzFile zip) {
  unz_global_info64 global{};
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK || global.number_entry > kZipMaxEntries) return std::nullopt;
  if (global.number_entry == 0) return 0;
  uint64_t total = 0;
  uint64_t count = 0;
  for (int code = unzGoToFirstFile(zip); code == UNZ_OK; code = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[kZipMaxNameLength + 1] = {};
    if (ReadEntryInfo(zip, info, name) != UNZ_OK || !EntryAcceptable(info) || SafeEntryPath(name).empty())
      return std::nullopt;
    total += info.uncompressed_size;
    if (total > kZipMaxTotalSize || ++count > kZipMaxEntries) return std::nullopt;
  }
  if (count != global.number_entry || unzGoToFirstFile(zip) != UNZ_OK) return std::nullopt;
  return count;
}

// Handles the messages that wait, without waiting: an expired time-out
// runs its slot, a quit is dropped, anything else is dispatched.
void PumpWaitingMessages() {
  AppContext* context = g_appContext;
  if (!context || !context->display) return;
  os::EventLoop& loop = context->display->Loop();
  os::Event message;
  while (loop.Peek(message)) {
    if (message.kind == os::EventKind::kQuit) continue;
    if (message.kind == os::EventKind::kUser && message.message == kMsgTimerSlot)
      context->CheckTimer(-1);
    else
      loop.Dispatch(message);
  }
}

void ReportProgress(NamedObject* owner, float fraction) {
  Dictionary* args = NewHandlerInput(owner);
  AddFloatInput(args, "percent", fraction);
  CallHandler(owner, "OnExtractingFile", args);
}

std::string ReadComment(const std::string& path) {
  ZipArchive zip(path);
  if (!zip.Get()) return {};
  std::vector<char> text(kPackageCommentCap + 1, 0);
  const int length = unzGetGlobalComment(zip.Get(), text.data(), uLong(text.size()));
  return length > 0 ? std::string(text.data(), std::min<size_t>(size_t(length), kPackageCommentCap)) : "";
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Opens the start file with the installed player, its path as the one
// argument; nothing happens when there is no player.
void OpenWithPlayer(const std::string& file) {
  const char* system = g_appContext ? g_appContext->SystemPath() : nullptr;
  if (!system || !*system) return;
  std::string program = std::string(system) + "/bin/wym";
  if (access(program.c_str(), X_OK) != 0) return;
  std::string argument = file;
  char* arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ);
}

void OpenStartFile(const std::string& folder, const std::string& name) {
  const std::string relative = SafeEntryPath(name.c_str());
  const std::string path = relative.empty() ? "" : folder + "/" + relative;
  if (path.empty() || !IsRegularFile(path)) {
    GetPackageDialogues().warnMissingStart();
    return;
  }
  if (GetPackageDialogues().confirmStart(path)) OpenWithPlayer(path);
}

}  // namespace

PackageDialogues& GetPackageDialogues() {
  static PackageDialogues dialogues{AskDestinationByHook, ConfirmStartByHook, WarnMissingStartByHook};
  return dialogues;
}

PackageComment ParsePackageComment(std::string_view comment) {
  PackageComment parsed;
  comment = comment.substr(0, kPackageCommentCap);
  if (comment.size() < 5 || strncasecmp(comment.data(), "ypkg", 4) != 0) return parsed;
  const char letter = char(std::toupper(static_cast<unsigned char>(comment[4])));
  parsed.mode = letter == 'A' || letter == 'D' || letter == 'E' ? letter : 0;
  if (letter == 'E' && comment.size() > 5 && comment.size() < kPackageStartCommentLimit)
    parsed.startFile = std::string(comment.substr(5));
  return parsed;
}

bool UnCompressZip(const char* zipPath, const char* folder, bool pumpMessages, NamedObject* owner, int* done,
                   int* total) {
  if (!zipPath || !folder) return false;
  ZipArchive zip(ResolveFilePath(zipPath));
  if (!zip.Get()) return false;
  const std::optional<uint64_t> entries = CheckEntries(zip.Get());
  if (!entries) return false;
  const bool counted = done && total;
  double reported = counted && *total ? double(*done) / *total : 0;
  for (uint64_t i = 0; i < *entries; ++i) {
    if (ExtractZipEntry(zip.Get(), folder, nullptr) != UNZ_OK) return false;
    if (owner) {
      double fraction = 0;
      if (counted) {
        ++*done;
        fraction = *total ? double(*done) / *total : 0;
      } else {
        fraction = double(i) / double(*entries);
      }
      if (std::trunc(fraction * 100) != std::trunc(reported * 100)) {
        reported = fraction;
        ReportProgress(owner, float(fraction));
      }
    }
    if (pumpMessages) PumpWaitingMessages();
    if (i + 1 < *entries && unzGoToNextFile(zip.Get()) != UNZ_OK) return false;
  }
  return true;
}

bool ProcessYPKG(const char* path, NamedDrawingObject* owner) {
  if (!path || !FilePathAvailable(GetOSDirPath(path), true)) return false;
  const std::string file = ResolveFilePath(GetOSDirPath(path));
  const PackageComment comment = ParsePackageComment(ReadComment(file));
  if (!comment.mode) return false;
  std::optional<std::string> folder;
  if (comment.mode == 'A') {
    const std::string proposal = os::MakePrivateTempFolder();
    if (!proposal.empty()) folder = GetPackageDialogues().askDestination(proposal, owner);
    // An unused proposal leaves no empty folder behind.
    if (!proposal.empty() && folder != proposal) rmdir(proposal.c_str());
  } else {
    const std::string fresh = os::MakePrivateTempFolder();
    if (!fresh.empty()) folder = fresh;
  }
  if (!folder || folder->empty()) return false;
  CreateFolder(folder->c_str(), true, nullptr);
  if (!UnCompressZip(file.c_str(), folder->c_str(), false, nullptr, nullptr, nullptr)) return false;
  if (!comment.startFile.empty()) OpenStartFile(*folder, comment.startFile);
  return true;
}

bool Thread_ProcessYPKG(const char* path, NamedDrawingObject* owner) {
  try {
    std::thread([copy = std::string(path ? path : ""), owner] {
      GlobalLock lock;
      ProcessYPKG(copy.c_str(), owner);
    }).detach();
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}
