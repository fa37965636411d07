/*
 * Moves, copies and removes directory entries by path, answering with a bool and an errno number.
 * A move first tries a rename; on EXDEV it runs the checked copy and, only after that has
 * succeeded, the removal of the source. Copying, comparing and removing are separate recursive
 * walks that look at entries with lstat, so links are handled as links, and that refuse depths
 * beyond 64. CopyRecord ties the copying steps to the undo: a step enters a new entry right after
 * creating it, and a failed copy or comparison removes what was entered.
 */
#include "engine/os/file_moves.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <vector>

namespace os {

namespace {

// Deeper trees are refused (ELOOP) rather than walked without end.
constexpr int kMaxTreeDepth = 64;
constexpr size_t kCopyBlock = 1 << 16;

// Replaces rename(2) inside Rename while it is set. The rename that puts a finished temporary file
// in place calls the system directly and does not pass through here.
RenameCall g_renameCall = nullptr;

int Rename(const char* from, const char* to) { return g_renameCall ? g_renameCall(from, to) : ::rename(from, to); }

// Owns one descriptor and closes it at the end of the scope; -1 means nothing to close. Copying is
// forbidden because two owners would close the same number twice.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// The names in a folder, without "." and "..".
bool ListNames(const std::string& folder, std::vector<std::string>& names, int& error) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  // The comma expression stores errno and then yields false; the other error returns in these
  // functions use the same form.
  if (!dir) return error = errno, false;
  // readdir answers null both at the end and on an error, and only errno tells the two apart, so
  // it is cleared first.
  errno = 0;
  while (dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (errno != 0) return error = errno, false;
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // One call may take only part of the data, so the pointer and the remaining size advance by
    // what was really written.
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= size_t(written);
  }
  return true;
}

// Repeats an interrupted read. 0 means end of file, a negative answer leaves the cause in errno,
// and fewer bytes than asked for are normal.
ssize_t ReadSome(int fd, char* data, size_t size) {
  ssize_t got;
  do got = ::read(fd, data, size);
  while (got < 0 && errno == EINTR);
  return got;
}

// A name beside `target` that nothing has yet, made as an empty file.
int OpenTemporaryBeside(const std::string& target, std::string& temporary, mode_t mode) {
  // O_EXCL makes creating the file the test for a free name, so two copies running at once cannot
  // share one. A taken name leads to the next number; another error ends the search with errno
  // from open.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    temporary = target + ".wym-part" + std::to_string(attempt);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// What a copy made, removed again when it fails.
class CopyRecord {
 public:
  void Made(const std::string& path) { made_.push_back(path); }
  // Goes from the newest entry to the oldest, so contents leave before their folder. Errors land
  // in a local variable, so the caller's number still tells why the copy failed.
  void Undo() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      int ignored = 0;
      RemoveFileOrTree(*it, ignored);
    }
  }

 private:
  std::vector<std::string> made_;
};

bool CopyFileData(const std::string& source, const std::string& target, const struct stat& info, CopyRecord& record,
                  int& error) {
  Fd in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (in.fd < 0) return error = errno, false;
  struct stat existing {};
  const bool replaces = ::lstat(target.c_str(), &existing) == 0;
  if (replaces && S_ISDIR(existing.st_mode)) return error = EISDIR, false;
  std::string temporary;
  // Mode 0600 keeps the partial copy closed to other users; the source's permission bits follow
  // once the data is complete.
  Fd out(OpenTemporaryBeside(target, temporary, 0600));
  if (out.fd < 0) return error = errno, false;
  std::vector<char> block(kCopyBlock);
  bool ok = true;
  for (ssize_t got; ok && (got = ReadSome(in.fd, block.data(), block.size())) != 0;) {
    if (got < 0 || !WriteAll(out.fd, block.data(), size_t(got))) ok = false;
  }
  // The data is flushed before the rename below, so the target's name is not switched to contents
  // that storage has not confirmed.
  if (ok && (::fchmod(out.fd, info.st_mode & 07777) != 0 || ::fsync(out.fd) != 0)) ok = false;
  if (!ok) error = errno ? errno : EIO;
  // Closed by hand because close can still report a write error. The -1 then keeps the destructor
  // from closing the number again.
  const int closed = ::close(out.fd);
  out.fd = -1;
  if (ok && closed != 0) ok = false, error = errno;
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) ok = false, error = errno;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // A replaced file is not recorded, or the undo would delete a name that existed before the copy.
  if (!replaces) record.Made(target);
  return true;
}

bool CopyEntry(const std::string& source, const std::string& target, int depth, CopyRecord& record, int& error);

bool CopyFolder(const std::string& source, const std::string& target, const struct stat& info, int depth,
                CopyRecord& record, int& error) {
  if (depth > kMaxTreeDepth) return error = ELOOP, false;
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0) {
    if (!S_ISDIR(existing.st_mode)) return error = ENOTDIR, false;
  } else {
    // The owner's rights are added so that the folder can be filled: for a source of mode 0555,
    // mkdir is asked for 0755.
    if (::mkdir(target.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0) return error = errno, false;
    record.Made(target);
  }
  std::vector<std::string> names;
  // The names are collected and the folder closed before descending, so the recursion does not
  // hold one open folder per level.
  if (!ListNames(source, names, error)) return false;
  for (const std::string& name : names)
    if (!CopyEntry(source + "/" + name, target + "/" + name, depth + 1, record, error)) return false;
  return true;
}

bool CopyEntry(const std::string& source, const std::string& target, int depth, CopyRecord& record, int& error) {
  struct stat info {};
  if (::lstat(source.c_str(), &info) != 0) return error = errno, false;
  if (S_ISDIR(info.st_mode)) return CopyFolder(source, target, info, depth, record, error);
  if (S_ISREG(info.st_mode)) return CopyFileData(source, target, info, record, error);
  if (S_ISLNK(info.st_mode)) {
    std::array<char, PATH_MAX> link{};
    const ssize_t size = ::readlink(source.c_str(), link.data(), link.size() - 1);
    if (size < 0) return error = errno, false;
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0) {
      if (S_ISDIR(existing.st_mode)) return error = EISDIR, false;
      // symlink does not replace an existing name, so the old entry has to go first.
      if (::unlink(target.c_str()) != 0) return error = errno, false;
    }
    if (::symlink(std::string(link.data(), size_t(size)).c_str(), target.c_str()) != 0) return error = errno, false;
    record.Made(target);
    return true;
  }
  return error = ENOTSUP, false;
}

// Reads a block of the first file, then as many bytes of the second, however its reads are split.
// With 150000 bytes the blocks are 65536, 65536 and 18928; the next read gives 0, and the second
// file must end there too.
bool SameFileData(const std::string& a, const std::string& b) {
  Fd first(::open(a.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  Fd second(::open(b.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (first.fd < 0 || second.fd < 0) return false;
  std::vector<char> x(kCopyBlock), y(kCopyBlock);
  for (;;) {
    const ssize_t got = ReadSome(first.fd, x.data(), x.size());
    if (got < 0) return false;
    size_t have = 0;
    while (have < size_t(got)) {
      const ssize_t more = ReadSome(second.fd, y.data() + have, size_t(got) - have);
      if (more <= 0) return false;
      have += size_t(more);
    }
    if (got == 0) return ReadSome(second.fd, y.data(), 1) == 0;
    if (!std::equal(x.begin(), x.begin() + got, y.begin())) return false;
  }
}

// Whether the copy holds everything of the source, as the source has it.
bool CopyMatches(const std::string& source, const std::string& target, int depth) {
  if (depth > kMaxTreeDepth) return false;
  struct stat from {}, to {};
  if (::lstat(source.c_str(), &from) != 0 || ::lstat(target.c_str(), &to) != 0) return false;
  if ((from.st_mode & S_IFMT) != (to.st_mode & S_IFMT)) return false;
  if (S_ISREG(from.st_mode)) return from.st_size == to.st_size && SameFileData(source, target);
  if (S_ISLNK(from.st_mode)) {
    std::array<char, PATH_MAX> a{}, b{};
    const ssize_t na = ::readlink(source.c_str(), a.data(), a.size());
    const ssize_t nb = ::readlink(target.c_str(), b.data(), b.size());
    return na >= 0 && na == nb && std::equal(a.begin(), a.begin() + na, b.begin());
  }
  std::vector<std::string> names;
  int error = 0;
  if (!ListNames(source, names, error)) return false;
  // Only the source's names are looked up, so entries that a merged target folder held before do
  // not count as differences.
  for (const std::string& name : names)
    if (!CopyMatches(source + "/" + name, target + "/" + name, depth + 1)) return false;
  return true;
}

std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// Whether the target (which need not exist yet) is the folder `outer` or
// lies below it, both with their links resolved.
bool TargetWithin(const std::string& outer, const std::string& target) {
  const size_t slash = target.find_last_of('/');
  // The target may not exist, and realpath would then fail, so its folder is resolved and the last
  // component appended.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const std::string realFolder = RealPath(folder), realOuter = RealPath(outer);
  if (realFolder.empty() || realOuter.empty()) return false;
  const std::string inner = (realFolder == "/" ? "" : realFolder) + "/" + target.substr(slash + 1);
  // The added slash keeps /a/bc from counting as inside /a/b.
  return inner == realOuter || inner.compare(0, realOuter.size() + 1, realOuter + "/") == 0;
}

bool RemoveTreeAt(const std::string& path, int depth, int& error) {
  if (depth > kMaxTreeDepth) return error = ELOOP, false;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return error = errno, false;
  if (!S_ISDIR(info.st_mode)) return ::unlink(path.c_str()) == 0 || (error = errno, false);
  std::vector<std::string> names;
  if (!ListNames(path, names, error)) return false;
  // Contents go first, since rmdir takes only empty folders. The first failure stops the walk, and
  // what was removed by then stays removed.
  for (const std::string& name : names)
    if (!RemoveTreeAt(path + "/" + name, depth + 1, error)) return false;
  return ::rmdir(path.c_str()) == 0 || (error = errno, false);
}

}  // namespace

bool CopyVerified(const std::string& source, const std::string& target, int& error) {
  error = 0;
  struct stat info {};
  if (::lstat(source.c_str(), &info) != 0) return error = errno, false;
  // Without this test, copying a folder into itself would find the new copy among the source's
  // names and descend into its own output.
  if (S_ISDIR(info.st_mode) && TargetWithin(source, target)) return error = EINVAL, false;
  CopyRecord record;
  if (!CopyEntry(source, target, 0, record, error) || !CopyMatches(source, target, 0)) {
    // A failed comparison sets no number of its own, so it is reported as EIO.
    if (!error) error = EIO;
    record.Undo();
    return false;
  }
  return true;
}

bool RenameEntry(const std::string& source, const std::string& target, int& error) {
  error = 0;
  if (Rename(source.c_str(), target.c_str()) == 0) return true;
  error = errno;
  return false;
}

bool RenameWithoutReplacing(const std::string& source, const std::string& target, int& error) {
  error = 0;
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL and ENOSYS mean that this form of rename is not available; other errors, EEXIST among
  // them, are final.
  if (errno != EINVAL && errno != ENOSYS) return error = errno, false;
  // A file system without that form: the name is checked first.
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0) return error = EEXIST, false;
  return RenameEntry(source, target, error);
}

bool MoveFileOrTree(const std::string& source, const std::string& target, int& error, bool& crossedVolumes) {
  crossedVolumes = false;
  if (RenameEntry(source, target, error)) return true;
  if (error != EXDEV) return false;
  // Set before the copy starts, so it is also true when the copy or the later removal fails.
  crossedVolumes = true;
  if (!CopyVerified(source, target, error)) return false;
  return RemoveFileOrTree(source, error);
}

bool RemoveFileOrTree(const std::string& path, int& error) {
  error = 0;
  return RemoveTreeAt(path, 0, error);
}

void SetRenameCallForTests(RenameCall call) { g_renameCall = call; }

}  // namespace os
