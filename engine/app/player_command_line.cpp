/*
 * Turns the program's arguments into a PlayerCommand: they are first joined into one text, from
 * which the restart option and the file are then cut. File existence is asked through the caller's
 * `exists`, used when that text is blank.
 */
#include "engine/app/player_command_line.h"

#include "engine/core/paths.h"

namespace {

std::string_view SkipBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string FileBesideThePlayer(const std::string& programPath, bool (*exists)(const std::string&)) {
  std::string folder;
  std::string name;
  GetFilePathAndName(programPath.c_str(), folder, name, false);
  if (name.empty() || !exists) return {};
  for (const char* extension : {".yexe", ".yobj"}) {
    // With folder "/opt/app" and name "demo" this tries "/opt/app/demo.yexe", then
    // "/opt/app/demo.yobj"; an empty folder leaves the candidate relative.
    std::string candidate = (folder.empty() ? "" : folder + "/") + name + extension;
    if (exists(candidate)) return candidate;
  }
  return {};
}

}  // namespace

std::string JoinArguments(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 1; i < argc && argv && argv[i]; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  return joined;
}

PlayerCommand ParsePlayerCommandLine(std::string_view commandLine, const std::string& programPath,
                                     bool (*exists)(const std::string& path)) {
  PlayerCommand command;
  std::string_view text = SkipBlanks(commandLine);
  if (text.empty()) {
    command.file = FileBesideThePlayer(programPath, exists);
    return command;
  }
  // No blank is needed after the option: "-Pdemo.yobj" sets restart and leaves "demo.yobj".
  if (text.size() >= 2 && text[0] == '-' && (text[1] == 'p' || text[1] == 'P')) {
    command.restart = true;
    text = SkipBlanks(text.substr(2));
  }
  command.file = std::string(text);
  return command;
}
