/*
 * Moves a file to the trash by a rename on its own device, after writing a record of its origin.
 * MoveToTrash resolves the path, TrashFor picks a trash folder on the same device and settles how
 * the path is recorded, and a loop then looks for a free name. Creating the record exclusively
 * claims the name; the record is synced before the rename and unlinked when a later step fails.
 */
#include "engine/os/trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/os/system_places.h"
#include "engine/os/volumes.h"

namespace os {

namespace {

// Names tried before the trash counts as full.
constexpr int kMaxNameAttempts = 10000;

// realpath allocates the result with malloc, hence std::free as the deleter; a path that cannot be
// resolved gives "".
std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// The absolute path of `path` with its folder's links resolved and its
// last component kept as written (a link is trashed, not its target).
std::string AbsoluteEntry(const std::string& path) {
  // Without the trimming "/a/b/" would have an empty last component.
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const size_t slash = trimmed.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : trimmed.substr(0, slash);
  const std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  const std::string real = RealPath(folder);
  // "/" ends up here too, with an empty name.
  if (real.empty() || name.empty() || name == "." || name == "..") return {};
  return (real == "/" ? "" : real) + "/" + name;
}

// lstat gives the device that holds a link, not that of its target.
bool DeviceOf(const std::string& path, dev_t& device) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  device = info.st_dev;
  return true;
}

// Makes each missing folder of `path` with mode 0700.
bool MakeFolders(const std::string& path) {
  // Starts after the leading slash: "/home/u/x" makes "/home", "/home/u" and then the whole path.
  for (size_t next = path.find('/', 1);; next = path.find('/', next + 1)) {
    const std::string prefix = next == std::string::npos ? path : path.substr(0, next);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (next == std::string::npos) break;
  }
  // EEXIST is also reported for a file or a link, so the last component is checked to be a real
  // folder.
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A trash folder owned by this user, a real folder on the file's device,
// with its "files" and "info" folders.
bool UsableTrash(const std::string& trash, dev_t device) {
  if (!MakeFolders(trash) || !MakeFolders(trash + "/files") || !MakeFolders(trash + "/info")) return false;
  struct stat info {};
  // mkdir accepts a folder that was there before, so its owner and type are checked afterwards.
  if (::lstat(trash.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return false;
  return info.st_dev == device;
}

// The trash of the file's volume and the form of its recorded path (relative
// to the volume's top folder there); empty when there is none.
std::string TrashFor(const std::string& entry, dev_t device, std::string& recordedPath) {
  recordedPath = entry;
  const std::string dataHome = DataHome();
  dev_t homeDevice = 0;
  if (!dataHome.empty() && MakeFolders(dataHome) && DeviceOf(dataHome, homeDevice) && homeDevice == device) {
    const std::string home = dataHome + "/Trash";
    // Once the data folder is on the file's device, an unusable home trash ends the search; the
    // volume's top folder is not tried.
    return UsableTrash(home, device) ? home : std::string();
  }
  const std::vector<MountEntry> mounts = ReadMountTable();
  const MountEntry* mount = MountHolding(mounts, entry);
  if (!mount) return {};
  const std::string top = mount->point;
  const std::string uid = std::to_string(::getuid());
  // With top "/mnt/usb", "/mnt/usb/docs/a.txt" is recorded as "docs/a.txt"; for "/" only the
  // leading slash goes.
  recordedPath = entry.substr(top == "/" ? 1 : top.size() + 1);
  const std::string shared = (top == "/" ? "" : top) + "/.Trash";
  struct stat info {};
  // The sticky bit keeps users from renaming or removing each other's folders in the shared one.
  if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) &&
      UsableTrash(shared + "/" + uid, device))
    return shared + "/" + uid;
  const std::string own = (top == "/" ? "" : top) + "/.Trash-" + uid;
  return UsableTrash(own, device) ? own : std::string();
}

std::string DeletionDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// write may take fewer bytes than asked or be interrupted, so it loops until all are stored. The
// fsync puts the record on disk before the file is moved.
bool WriteRecord(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += size_t(written);
  }
  return ::fsync(fd) == 0;
}

}  // namespace

std::string TrashInfoPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    // Works on bytes: a space becomes "%20" and "é" in UTF-8 "%C3%A9". "%" itself becomes "%25",
    // and a newline "%0A", so a name cannot break the record's line.
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string_view("-._~/!$&'()*+,;=:@").find(char(c)) != std::string_view::npos;
    if (keep) {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool MoveToTrash(const std::string& path, int& error) {
  error = 0;
  const std::string entry = AbsoluteEntry(path);
  dev_t device = 0;
  if (entry.empty() || !DeviceOf(entry, device)) return error = entry.empty() ? EINVAL : errno, false;
  std::string recorded;
  const std::string trash = TrashFor(entry, device, recorded);
  if (trash.empty()) return error = EXDEV, false;
  // Refuses the trash itself and what is already in it. The added "/" keeps a sibling such as
  // "Trash2" from matching "Trash".
  if (entry == trash || entry.compare(0, trash.size() + 1, trash + "/") == 0) return error = EINVAL, false;
  const std::string base = entry.substr(entry.find_last_of('/') + 1);
  const std::string record = "[Trash Info]\nPath=" + TrashInfoPath(recorded) + "\nDeletionDate=" + DeletionDate() + "\n";
  for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
    // "a.txt" is tried first, then "a.txt.2", "a.txt.3" and so on.
    const std::string name = attempt == 1 ? base : base + "." + std::to_string(attempt);
    const std::string info = trash + "/info/" + name + ".trashinfo";
    const std::string kept = trash + "/files/" + name;
    // O_EXCL makes the claim atomic: of two processes trying the same name, one gets EEXIST and
    // goes on to the next.
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return error = errno, false;
    struct stat existing {};
    // A file can lie in "files" without a record, and rename would replace it, so such a name is
    // given up.
    const bool taken = ::lstat(kept.c_str(), &existing) == 0;
    const bool written = !taken && WriteRecord(fd, record);
    // Saved at once, because close and unlink may change errno.
    const int writeError = errno;
    ::close(fd);
    if (taken) {
      ::unlink(info.c_str());
      continue;
    }
    if (!written) {
      ::unlink(info.c_str());
      return error = writeError ? writeError : EIO, false;
    }
    // On failure the file stays where it was and the record is withdrawn.
    if (::rename(entry.c_str(), kept.c_str()) != 0) {
      error = errno;
      ::unlink(info.c_str());
      return false;
    }
    return true;
  }
  return error = EEXIST, false;
}

}  // namespace os
