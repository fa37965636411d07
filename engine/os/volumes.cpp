/*
 * Turns the text of a mount table into MountEntry records and answers questions about them and
 * about paths. ReadMountTable loads the live table and hands its text to ParseMountInfo; the
 * resulting list goes to MountHolding, and the entry found there can go to KindOfVolume. The path
 * tests at the end need no table and ask the file system directly. Nothing is kept between calls,
 * so a mount made later shows only in a newly read list.
 */
#include "engine/os/volumes.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace os {

namespace {

// Undoes the octal escapes ("\040", "\011", "\012", "\134") of a field.
std::string DecodeField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    // Three octal digits must follow the backslash; one too near the end, or before other
    // characters, is copied as it stands.
    const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                       std::all_of(field.begin() + long(i) + 1, field.begin() + long(i) + 4,
                                   [](char c) { return c >= '0' && c <= '7'; });
    if (octal) {
      // "\040" gives 0 << 6 | 4 << 3 | 0 = 32, the blank.
      out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// Splits "8:17" into 8 and 17. On failure `major` may already be written, so the caller must drop
// the entry.
bool ParseDevice(const std::string& text, unsigned& major, unsigned& minor) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  auto number = [](std::string_view digits, unsigned& out) {
    // Nine digits reach at most 999999999, which fits 32 bits, so the sum below cannot overflow.
    if (digits.empty() || digits.size() > 9) return false;
    out = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + unsigned(c - '0');
    }
    return true;
  };
  return number(std::string_view(text).substr(0, colon), major) &&
         number(std::string_view(text).substr(colon + 1), minor);
}

// Whether `path` is `point` or lies below it.
bool Holds(const std::string& point, const std::string& path) {
  // The root ends in the separator itself, so the test below would look for a second slash and
  // miss "/home".
  if (point == "/") return !path.empty() && path[0] == '/';
  // The character after the prefix must be a slash: "/mnt" holds "/mnt/a" but not "/mnt2".
  return path.compare(0, point.size(), point) == 0 && (path.size() == point.size() || path[point.size()] == '/');
}

// First line only, without its newline; a file that cannot be opened gives an empty text, which
// KindOfVolume takes as no mark.
std::string ReadSmallFile(const std::string& path) {
  std::ifstream file(path);
  std::string text;
  std::getline(file, text);
  return text;
}

constexpr std::array<std::string_view, 12> kNetworkTypes = {
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "afs", "ceph", "9p", "fuse.sshfs", "sshfs", "davfs", "fuse.davfs2"};
constexpr unsigned kFloppyMajor = 2;

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> mounts;
  std::istringstream lines{std::string(text)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> words{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
    // id, parent, major:minor, root, point, options, optional fields..., "-", type, source, super options
    const auto dash = std::find(words.begin() + std::min<long>(6, long(words.size())), words.end(), "-");
    // The number of optional fields varies, so type and source are found from the dash, which
    // needs two words after it.
    if (words.size() < 6 || dash == words.end() || words.end() - dash < 3) continue;
    MountEntry entry;
    if (!ParseDevice(words[2], entry.major, entry.minor)) continue;
    entry.root = DecodeField(words[3]);
    entry.point = DecodeField(words[4]);
    entry.fsType = DecodeField(*(dash + 1));
    entry.source = DecodeField(*(dash + 2));
    if (entry.point.empty() || entry.point[0] != '/') continue;
    mounts.push_back(std::move(entry));
  }
  return mounts;
}

std::vector<MountEntry> ReadMountTable() {
  std::ifstream file("/proc/self/mountinfo");
  if (!file) return {};
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ParseMountInfo(text);
}

const MountEntry* MountHolding(const std::vector<MountEntry>& mounts, const std::string& path) {
  const MountEntry* best = nullptr;
  // With ">=" a later mount on the same point replaces the earlier one, which it covers.
  for (const MountEntry& mount : mounts)
    if (Holds(mount.point, path) && (!best || mount.point.size() >= best->point.size())) best = &mount;
  return best;
}

VolumeKind KindOfVolume(const MountEntry& mount, const std::string& sysRoot) {
  if (std::find(kNetworkTypes.begin(), kNetworkTypes.end(), mount.fsType) != kNetworkTypes.end())
    return VolumeKind::kNetwork;
  if (mount.fsType == "iso9660" || mount.fsType == "udf") return VolumeKind::kOptical;
  if (mount.major == kFloppyMajor) return VolumeKind::kFloppy;
  // /sys/dev/block/M:m is the device (a partition's "removable" is its
  // disk's, one folder up).
  const std::string device = sysRoot + "/dev/block/" + std::to_string(mount.major) + ":" + std::to_string(mount.minor);
  // The first mark with any text decides; a device without either, such as one with no block
  // device behind it, counts as fixed.
  for (const std::string& mark : {device + "/removable", device + "/../removable"})
    if (const std::string value = ReadSmallFile(mark); !value.empty()) return value == "1" ? VolumeKind::kRemovable : VolumeKind::kFixed;
  return VolumeKind::kFixed;
}

bool OnSameVolume(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  // lstat judges a symbolic link by where the link lies, not by its target.
  if (::lstat(a.c_str(), &first) != 0 || ::lstat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev;
}

bool IsMountPoint(const std::string& path) {
  struct stat self {}, up {};
  if (::stat(path.c_str(), &self) != 0 || !S_ISDIR(self.st_mode) || ::stat((path + "/..").c_str(), &up) != 0)
    return false;
  // The parent of the root is the root itself, so there device and inode are both equal.
  return self.st_dev != up.st_dev || self.st_ino == up.st_ino;
}

std::string ErrorText(int errorNumber) {
  char buffer[256];
  // The GNU form answers a pointer, to the buffer or to a static text.
  const char* text = ::strerror_r(errorNumber, buffer, sizeof buffer);
  return text ? text : "Unknown error";
}

}  // namespace os
