/*
 * Finds the program that the desktop opens a file with, in three lookups: file name to MIME type,
 * type to desktop entry, entry to program path. Each gives an empty string when it finds nothing,
 * and the next passes that on as empty. DesktopEntryProgram also serves as the test for an
 * installed entry while the default lists are read, so an entry whose program is missing is passed
 * over. Nothing is cached: each call reads the database files again.
 */
#include "engine/files/desktop_applications.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/app/program_launcher.h"
#include "engine/os/process.h"
#include "engine/os/system_places.h"

namespace {

// Database files are small; a larger one is not read at all.
constexpr off_t kLargestDatabaseFile = 8 << 20;

// The folders of a search path variable, or of its fallback when unset.
std::vector<std::string> SearchFolders(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  // A variable that is set but empty counts as unset.
  std::string_view list = value && value[0] ? value : fallback;
  std::vector<std::string> folders;
  while (!list.empty()) {
    const size_t colon = list.find(':');
    // Without a further colon the count is npos and the rest of the list is taken. "/a::b:/c"
    // yields "/a" and "/c".
    std::string_view folder = list.substr(0, colon);
    // The standard takes absolute folders only.
    if (folder.starts_with('/')) folders.emplace_back(folder);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  return folders;
}

// $XDG_DATA_HOME first, then $XDG_DATA_DIRS.
std::vector<std::string> DataFolders() {
  std::vector<std::string> folders;
  // The order is a precedence: lookups that stop at the first hit prefer the user's own files to
  // the system's.
  if (std::string home = os::DataHome(); !home.empty()) folders.push_back(std::move(home));
  for (std::string& folder : SearchFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
    folders.push_back(std::move(folder));
  return folders;
}

// Calls `line` for each line of a readable database file until it answers
// false; false when the file cannot be read.
bool ForEachLine(const std::string& path, const std::function<bool(std::string_view)>& line) {
  struct stat facts {};
  // The check for a regular file keeps folders, pipes and devices from being opened; reading a
  // pipe could block. A file of exactly 8 MiB is still read.
  if (stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_size > kLargestDatabaseFile) return false;
  std::ifstream in(path);
  if (!in) return false;
  std::string text;
  // Stopping early still returns true, as does an empty file: the result tells whether the file
  // was read, not whether anything was found.
  while (std::getline(in, text))
    if (!line(text)) break;
  return true;
}

// The entries of a "value;value;" list.
std::vector<std::string> ListValues(std::string_view text) {
  std::vector<std::string> values;
  while (!text.empty()) {
    const size_t semicolon = text.find(';');
    // Empty values are dropped, so "a.desktop;;b.desktop;" gives two entries.
    if (std::string_view value = text.substr(0, semicolon); !value.empty()) values.emplace_back(value);
    text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
  }
  return values;
}

// The first installed entry that `path` (an INI-like file) lists for
// `mimeType` in its section `section`.
std::string EntryInSection(const std::string& path, std::string_view section, const std::string& mimeType) {
  std::string found;
  bool inSection = false;
  ForEachLine(path, [&](std::string_view text) {
    if (text.starts_with('[')) {
      // A header without ']' gives an empty text, because npos + 1 is 0, and so matches no
      // section.
      inSection = text.substr(0, text.find(']') + 1) == section;
      return true;
    }
    // The '=' must follow the type directly; otherwise "text/x" would also match a line for
    // "text/x-c".
    if (!inSection || !text.starts_with(mimeType) || text.substr(mimeType.size(), 1) != "=") return true;
    for (std::string& entry : ListValues(text.substr(mimeType.size() + 1))) {
      // If none of the line's entries is installed, reading goes on, so a later line for the same
      // type can still supply one.
      if (!DesktopEntryProgram(entry).empty()) {
        found = std::move(entry);
        return false;
      }
    }
    return true;
  });
  return found;
}

bool EndsWithNoCase(std::string_view text, std::string_view end) {
  // The size test comes first because the pointer would otherwise lie before the start of a
  // shorter text.
  return text.size() >= end.size() && strncasecmp(text.data() + text.size() - end.size(), end.data(), end.size()) == 0;
}

// A desktop entry name is a plain file name: it never leaves the
// "applications" folder it is looked up in.
bool IsPlainEntryName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != ".." &&
         EndsWithNoCase(name, ".desktop");
}

}  // namespace

std::string MimeTypeOfName(const std::string& fileName) {
  // Without a '/' the position is npos + 1, which is 0, and the whole name is kept.
  const std::string name = fileName.substr(fileName.find_last_of('/') + 1);
  std::string best;
  int bestWeight = -1;
  size_t bestLength = 0;
  for (const std::string& folder : DataFolders()) {
    // "weight:type:glob[:flags]"
    ForEachLine(folder + "/mime/globs2", [&](std::string_view text) {
      if (text.starts_with('#')) return true;
      const size_t first = text.find(':');
      // If the first colon is missing, this search starts at npos and fails as well, so one test
      // below covers both.
      const size_t second = text.find(':', first == std::string_view::npos ? first : first + 1);
      if (second == std::string_view::npos) return true;
      const std::string_view glob = text.substr(second + 1, text.find(':', second + 1) - second - 1);
      // The search starts at 1 to pass the leading '*'; patterns with further wildcards are left
      // out, since the match below is a plain comparison of endings.
      if (!glob.starts_with("*.") || glob.find_first_of("*?[", 1) != std::string_view::npos) return true;
      if (!EndsWithNoCase(name, glob.substr(1))) return true;
      const int weight = std::atoi(std::string(text.substr(0, first)).c_str());
      // For "a.tar.gz", "*.gz" and "*.tar.gz" of equal weight both match, and the longer one wins
      // with 8 characters to 4. On a full tie the earlier line stays, so a folder that comes first
      // in DataFolders keeps precedence.
      if (weight > bestWeight || (weight == bestWeight && glob.size() > bestLength)) {
        best = std::string(text.substr(first + 1, second - first - 1));
        bestWeight = weight;
        bestLength = glob.size();
      }
      return true;
    });
  }
  return best;
}

std::string DefaultDesktopEntry(const std::string& mimeType) {
  if (mimeType.empty()) return {};
  // Searched from the user's configuration through the system's to the data folders. The caches
  // below are reached when no list names an installed entry for the type.
  std::vector<std::string> lists;
  if (std::string config = os::ConfigHomeFolder(); !config.empty()) lists.push_back(config + "/mimeapps.list");
  for (const std::string& folder : SearchFolders("XDG_CONFIG_DIRS", "/etc/xdg"))
    lists.push_back(folder + "/mimeapps.list");
  for (const std::string& folder : DataFolders()) lists.push_back(folder + "/applications/mimeapps.list");
  for (const std::string& list : lists)
    if (std::string entry = EntryInSection(list, "[Default Applications]", mimeType); !entry.empty()) return entry;
  for (const std::string& folder : DataFolders())
    if (std::string entry = EntryInSection(folder + "/applications/mimeinfo.cache", "[MIME Cache]", mimeType);
        !entry.empty())
      return entry;
  return {};
}

std::string DesktopEntryProgram(const std::string& desktopEntry) {
  if (!IsPlainEntryName(desktopEntry)) return {};
  for (const std::string& folder : DataFolders()) {
    std::string command;
    bool inEntry = false;
    const bool read = ForEachLine(folder + "/applications/" + desktopEntry, [&](std::string_view text) {
      if (text.starts_with('[')) {
        // Other groups, such as desktop actions, may have "Exec" lines of their own, which must
        // not be taken for the entry's.
        inEntry = text.starts_with("[Desktop Entry]");
        return true;
      }
      if (inEntry && text.starts_with("Exec=")) {
        command = text.substr(5);
        return false;
      }
      return true;
    });
    if (!read) continue;
    // The first entry of that name hides the others.
    const std::vector<std::string> words = SplitCommandLine(command);
    // The first word is the program; arguments and field codes are dropped. An entry that was read
    // ends the search even if it has no "Exec" line or its program isn't found.
    return words.empty() ? std::string() : os::FindProgram(words.front());
  }
  return {};
}

std::string DefaultProgramForFile(const std::string& path) {
  return DesktopEntryProgram(DefaultDesktopEntry(MimeTypeOfName(path)));
}
