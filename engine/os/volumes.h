// Mounted volumes: the mount table of /proc/self/mountinfo, the volume that
// holds a path, what kind of volume it is, and whether two paths share one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

struct MountEntry {
  unsigned major = 0, minor = 0;  // the device
  std::string root;               // the mounted folder of the file system
  std::string point;              // where it is mounted
  std::string fsType;             // "ext4", "nfs4", "iso9660", "fuse.sshfs", ...
  std::string source;             // "/dev/sdb1", "server:/share", ...
};

// The mounts of a mountinfo text, in mount order, their fields' octal
// escapes ("\040" for a blank) decoded; lines that are not well formed are
// left out.
std::vector<MountEntry> ParseMountInfo(std::string_view text);
// The mounts of this process; none when the table cannot be read.
std::vector<MountEntry> ReadMountTable();
// The mount whose point holds the absolute path `path`: the longest point,
// the last mounted of equal ones; null when none does.
const MountEntry* MountHolding(const std::vector<MountEntry>& mounts, const std::string& path);

enum class VolumeKind { kFixed, kRemovable, kOptical, kNetwork, kFloppy };
// The kind of a mounted volume: network and optical file systems by their
// type, floppies by their device, removable media by the "removable" mark
// of their block device under `sysRoot` ("/sys" on a running system).
VolumeKind KindOfVolume(const MountEntry& mount, const std::string& sysRoot = "/sys");

// Whether two existing paths lie on one file system (the same device);
// false when either cannot be read.
bool OnSameVolume(const std::string& a, const std::string& b);

// Whether the folder `path` is the top of a mounted file system: the root,
// or a folder on another device than its parent.
bool IsMountPoint(const std::string& path);

// The system's text for an error number (strerror_r).
std::string ErrorText(int errorNumber);

}  // namespace os
