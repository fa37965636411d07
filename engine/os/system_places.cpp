/*
 * Builds the paths of the user's folders from environment variables, makes private temporary
 * folders and filters the kernel's mount table. The XDG lookups share one pattern: an absolute
 * value from the environment wins, otherwise a fixed folder below HOME is used, and an empty
 * string means there is neither. The environment is read again at each call, so nothing is cached.
 * Apart from the temporary folder, paths are only put together, not created or checked for
 * existence.
 */
#include "engine/os/system_places.h"

#include <mntent.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace os {

namespace {

// An unset variable and an empty one both give "", so callers need a single empty() test.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] ? value : "";
}

std::string Home() { return Variable("HOME"); }

std::string ConfigHome() {
  std::string config = Variable("XDG_CONFIG_HOME");
  // A relative value is ignored: XDG_CONFIG_HOME=conf gives $HOME/.config.
  if (!config.empty() && config[0] == '/') return config;
  return Home().empty() ? "" : Home() + "/.config";
}

// The value of one line 'XDG_<KEY>_DIR="$HOME/..."' of user-dirs.dirs, read
// as data.
std::string ReadUserDirs(const std::string& key) {
  if (ConfigHome().empty()) return {};
  std::ifstream file(ConfigHome() + "/user-dirs.dirs");
  const std::string prefix = "XDG_" + key + "_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    // The first line with the key decides; later ones are not read.
    if (line.rfind(prefix, 0) != 0) continue;
    std::string value = line.substr(prefix.size());
    const size_t end = value.rfind('"');
    if (end == std::string::npos) return {};
    value.resize(end);
    // Only folders in the home folder count, and none that steps out of it.
    if (value.rfind("$HOME", 0) != 0 || (value.size() > 5 && value[5] != '/')) return {};
    if (value.find("/..") != std::string::npos || Home().empty()) return {};
    // Skips the five characters of "$HOME": with HOME=/home/u, "$HOME/Bilder" gives /home/u/Bilder
    // and plain "$HOME" gives /home/u.
    return Home() + value.substr(5);
  }
  return {};
}

// Pseudo file systems that hold no user files.
bool IsRealFileSystem(const mntent& entry) {
  // tmpfs is not listed, so a tmpfs mount counts as real unless its path is filtered out.
  static constexpr const char* kPseudo[] = {"proc", "sysfs", "devpts", "cgroup", "cgroup2", "mqueue", "debugfs",
                                            "tracefs", "securityfs", "pstore", "bpf", "autofs", "configfs",
                                            "fusectl", "hugetlbfs", "binfmt_misc", "devtmpfs", "overlay", "nsfs"};
  return std::none_of(std::begin(kPseudo), std::end(kPseudo),
                      [&](const char* type) { return std::strcmp(entry.mnt_type, type) == 0; });
}

}  // namespace

std::string UserFolder(const std::string& key) {
  std::string folder = ReadUserDirs(key);
  if (!folder.empty() || Home().empty()) return folder;
  static constexpr struct {
    const char* key;
    const char* name;
  } kDefaults[] = {{"DESKTOP", "Desktop"}, {"DOCUMENTS", "Documents"}, {"PICTURES", "Pictures"},
                   {"MUSIC", "Music"},     {"VIDEOS", "Videos"},       {"DOWNLOAD", "Downloads"}};
  for (const auto& entry : kDefaults)
    if (key == entry.key) return Home() + "/" + entry.name;
  // A key outside the table gets the home folder itself.
  return Home();
}

std::string ConfigHomeFolder() { return ConfigHome(); }

std::string DataHome() {
  std::string data = Variable("XDG_DATA_HOME");
  if (!data.empty() && data[0] == '/') return data;
  return Home().empty() ? "" : Home() + "/.local/share";
}

std::string CacheHome() {
  std::string cache = Variable("XDG_CACHE_HOME");
  if (!cache.empty() && cache[0] == '/') return cache;
  return Home().empty() ? "" : Home() + "/.cache";
}

std::string StateHome() {
  std::string state = Variable("XDG_STATE_HOME");
  if (!state.empty() && state[0] == '/') return state;
  return Home().empty() ? "" : Home() + "/.local/state";
}

std::string MakePrivateTempFolder() {
  std::string base = Variable("TMPDIR");
  if (base.empty() || base[0] != '/') base = "/tmp";
  std::string pattern = base + "/wym-XXXXXX";
  // mkdtemp replaces the six X in place and makes the folder with mode 0700, so pattern then holds
  // the final name.
  return mkdtemp(pattern.data()) ? pattern : "";
}

namespace {

// Every mount point the filter accepts, once each, after `points`.
template <typename Accept>
std::vector<std::string> ReadMounts(std::vector<std::string> points, Accept accept) {
  FILE* table = setmntent("/proc/self/mounts", "r");
  // Without the table the seed is still answered, so MountPoints gives at least "/".
  if (!table) return points;
  mntent entry{};
  char buffer[4096];
  while (getmntent_r(table, &entry, buffer, sizeof buffer)) {
    // The entry's strings lie in buffer, which the next read overwrites, hence the copy.
    const std::string point = entry.mnt_dir;
    if (accept(entry, point) && std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
  }
  endmntent(table);
  return points;
}

}  // namespace

std::vector<std::string> MountPoints() {
  // The seed puts "/" first, and the duplicate test drops the table's own "/" line.
  return ReadMounts({"/"}, [](const mntent& entry, const std::string& point) {
    return IsRealFileSystem(entry) && point.rfind("/proc", 0) != 0 && point.rfind("/sys", 0) != 0 &&
           point.rfind("/dev", 0) != 0 && point.rfind("/run", 0) != 0;
  });
}

std::vector<std::string> OpticalMountPoints() {
  // Paths are not filtered here, so a disc mounted below /run is listed although MountPoints
  // leaves it out.
  return ReadMounts({}, [](const mntent& entry, const std::string&) {
    return std::strcmp(entry.mnt_type, "iso9660") == 0 || std::strcmp(entry.mnt_type, "udf") == 0;
  });
}

}  // namespace os
