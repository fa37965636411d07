/*
 * Decides whether a program, document, address or folder may be opened, and hands what passes to
 * os::StartProgram as a program with a list of arguments. Refusals come before the question to the
 * user and the question before the start, so a "no" leaves nothing running. Questions go through
 * one replaceable dialogue, in which answer 0 means consent. Tool choices are kept in a key/value
 * file, while the agreement to run a tool is held in a set that lasts as long as the process;
 * StartTool looks at the set, not at the file.
 */
#include "engine/app/program_launcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/app/app_context.h"
#include "engine/app/key_value_dictionary.h"
#include "engine/core/text_utils.h"
#include "engine/os/process.h"
#include "engine/os/system_places.h"
#include "engine/script/objects/map_dictionary.h"

namespace {

constexpr char kOpener[] = "xdg-open";

int TestHookMessage(const char* title, const char* buttons, const char* text) {
  std::fprintf(stderr, "%s [%s]: %s\n", title, buttons, text);
  const char* answer = std::getenv("WYM_DIALOG_ANSWER");
  // Without the variable the answer is -1, which ConfirmProgramStart takes as a refusal because it
  // accepts 0 alone.
  return answer ? std::atoi(answer) : -1;
}

LaunchMessageDialogue g_messageDialogue = nullptr;
// Tools the user chose or agreed to in this run.
std::set<std::string> g_agreedTools;

// Only `text` is lowered, so `prefix` has to be given in lower case, as the schemes in
// IsBrowserAddress are.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// The canonical form of a path, or the path itself when it cannot be had.
std::string Canonical(const std::string& path) {
  std::error_code error;
  // The overload with an error code does not throw for a missing file; the path then stays as
  // given and is compared as plain text.
  std::filesystem::path canonical = std::filesystem::canonical(path, error);
  return error ? path : canonical.string();
}

// A document path that the opener cannot take for one of its options.
std::string AsOpenerArgument(const std::string& path) { return !path.empty() && path[0] == '-' ? "./" + path : path; }

// Programs and desktop entries run code when opened: they are started only
// as programs, with the user's agreement.
bool IsRunnable(const std::string& path) {
  std::string lower = path;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Judged by the name alone, so a desktop entry counts as runnable without any execute bit.
  if (lower.size() >= 8 && lower.ends_with(".desktop")) return true;
  struct stat info {};
  // Folders usually carry execute bits too; the test for a regular file keeps them from being
  // taken for programs. One execute bit, whether owner, group or other, is enough.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111);
}

// The local path of a "file:" address, its %XX escapes decoded.
std::string LocalPathOf(std::string_view address) {
  address.remove_prefix(5);
  while (address.starts_with("//")) address.remove_prefix(1);
  std::string path;
  for (size_t i = 0; i < address.size(); ++i) {
    // An escape needs two hex digits within the text. An incomplete one, such as a final "%2", is
    // copied as written, so std::stoi is not called on text it would throw on.
    if (address[i] == '%' && i + 2 < address.size() && std::isxdigit(static_cast<unsigned char>(address[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(address[i + 2]))) {
      path += static_cast<char>(std::stoi(std::string(address.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      path += address[i];
    }
  }
  return path;
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

void SetLaunchMessageDialogue(LaunchMessageDialogue dialogue) { g_messageDialogue = dialogue; }

int StartLaunchMessage(const char* title, const char* buttons, const char* text) {
  return (g_messageDialogue ? g_messageDialogue : TestHookMessage)(title, buttons, text);
}

bool ConfirmProgramStart(const std::string& program) {
  // The name is data: its own '<' and '&' show as written.
  const std::string text = "It is your own responsibility to make sure that the execution of <b>" +
                           EscapeMarkup(program) + "</b> is safe. Do you want to start the program?";
  return StartLaunchMessage("Confirmation", "@Yes, @No", text.c_str()) == 0;
}

bool IsInstalledPlayer(const std::string& program) {
  const std::string found = os::FindProgram(program);
  if (found.empty()) return false;
  // Both sides are compared in canonical form, so a symbolic link to the player is recognised as
  // the player.
  const std::string canonical = Canonical(found);
  if (canonical == Canonical("/proc/self/exe")) return true;
  if (!g_appContext || g_appContext->systemPath.empty()) return false;
  const std::string& system = g_appContext->systemPath;
  return canonical == Canonical(system + "/bin/wym") || canonical == Canonical(system + "/wym");
}

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
  std::vector<std::string> arguments;
  std::string current;
  bool inQuotes = false;
  // Kept apart from `current` being empty, so that a quoted empty text still counts: `a "b c" ""`
  // gives "a", "b c" and an empty argument, while a run of blanks gives none.
  bool hasArgument = false;
  for (char c : commandLine) {
    if (c == '"') {
      inQuotes = !inQuotes;
      hasArgument = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (hasArgument) arguments.push_back(current);
      current.clear();
      hasArgument = false;
    } else {
      current += c;
      hasArgument = true;
    }
  }
  // The last argument has no blank after it to end it. A quote left open runs to the end of the
  // text and is taken here as well.
  if (hasArgument) arguments.push_back(current);
  return arguments;
}

bool IsBrowserAddress(std::string_view address) {
  for (std::string_view scheme : {"http:", "https:", "ftp:", "file:"})
    if (StartsWithNoCase(address, scheme)) return true;
  return false;
}

bool LauchApp(const char* file, const char* parameters) {
  if (!file || !file[0]) return false;
  return os::StartProgram(file, SplitCommandLine(parameters ? parameters : ""));
}

bool IsOwnPlayerCommand(const char* program, const char* parameters) {
  if (!IsInstalledPlayer(program)) return false;
  // Cut up in the same way as in LauchApp, so the arguments judged here are those the program is
  // started with.
  const std::vector<std::string> arguments = SplitCommandLine(parameters ? parameters : "");
  if (arguments.empty()) return true;
  // Without a context the application's places are unknown and the file cannot be checked, so the
  // answer is no and the caller falls back to asking.
  if (arguments.size() != 1 || arguments.front().starts_with('-') || !g_appContext) return false;
  return GuestPolicy::IsOwnFile(arguments.front().c_str(), g_appContext->ApplicationPlaces());
}

bool LaunchAppWithConfirmation(const char* program, const char* parameters, bool confirm) {
  if (!program || !program[0]) return false;
  // The order matters: the user is asked only when `confirm` is set and the command is not the
  // player's own.
  if (confirm && !IsOwnPlayerCommand(program, parameters) && !ConfirmProgramStart(program)) return false;
  return LauchApp(program, parameters);
}

bool OpenWithAssociatedProgram(const char* file, bool warning) {
  if (!file || !file[0]) return false;
  if (IsBrowserAddress(file)) return OpenInDefaultBrowser(file);
  const std::string path = file;
  // Tested before the question, so the user is not asked about something that is refused anyway or
  // that has no opener.
  if (!Exists(path) || IsRunnable(path) || os::FindProgram(kOpener).empty()) return false;
  if (warning && !ConfirmProgramStart(path)) return false;
  return os::StartProgram(kOpener, {AsOpenerArgument(path)});
}

bool OpenInDefaultBrowser(const char* address) {
  if (!address || !IsBrowserAddress(address)) return false;
  // A "file:" address could name a program just as a path can, so it is decoded and put to the
  // same test as in OpenWithAssociatedProgram.
  if (StartsWithNoCase(address, "file:") && IsRunnable(LocalPathOf(address))) return false;
  return os::StartProgram(kOpener, {address});
}

void ExploreFolder(const char* path) {
  if (!path || !path[0]) return;
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) return;
  os::StartProgram(kOpener, {AsOpenerArgument(path)});
}

namespace {

std::string ToolStorePath() {
  const std::string config = os::ConfigHomeFolder();
  return config.empty() ? std::string() : config + "/corlund/tools";
}

}  // namespace

std::optional<std::string> StoredTool(const std::string& key) {
  const std::string path = ToolStorePath();
  if (key.empty() || path.empty()) return std::nullopt;
  MapDictionary* tools = LoadKeyValueDictionary(path.c_str(), nullptr);
  if (!tools) return std::nullopt;
  const char* program = tools->Map(key.c_str());
  std::optional<std::string> found;
  // The text is copied into `found` before the dictionary is freed, so the result does not depend
  // on the dictionary's memory.
  if (program && program[0]) found = program;
  TreeNode::Free(tools);
  return found;
}

bool StoreTool(const std::string& key, const std::string& program) {
  const std::string path = ToolStorePath();
  if (key.empty() || program.empty() || path.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  const char* keys[] = {key.c_str()};
  const char* values[] = {program.c_str()};
  UpdateKeyValueFile(path.c_str(), keys, values);
  // Noted whether or not the file could be written: a choice that cannot be kept still holds for
  // this run.
  g_agreedTools.insert(program);
  // Reading the entry back is what tells success; a folder or file that could not be written shows
  // up here as a missing or different value.
  return StoredTool(key) == program;
}

void AgreeToTool(const std::string& program) { g_agreedTools.insert(program); }

bool StartTool(const std::string& program, const std::string& file) {
  if (program.empty()) return false;
  // A tool known just from the file is not in the set, so its first start in a run asks; a yes is
  // remembered, a no is not, and the next start asks again.
  if (!g_agreedTools.contains(program)) {
    if (!ConfirmProgramStart(program)) return false;
    g_agreedTools.insert(program);
  }
  return os::StartProgram(program, {AsOpenerArgument(file)});
}
