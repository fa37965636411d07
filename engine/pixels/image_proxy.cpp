/*
 * Keeps pixel buffers in memory up to a budget and moves the rest to files, one per entry index.
 * SetEntry and GetEntry call SwapOut when the budget would be passed, and SwapOut walks the
 * size-ordered ring and hands each unlocked buffer to SwapEntryOut. Ring membership, the kInMemory
 * flag and held_ have to change together, or the accounting drifts. An address from GetEntry holds
 * until that buffer is written out, which a later call for another entry can cause unless the
 * entry is locked.
 */
#include "engine/pixels/image_proxy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool WriteAll(const std::string& path, const uint8_t* data, int64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  int64_t done = 0;
  // A write may take fewer bytes than asked or be interrupted by a signal, so the loop goes on
  // from what is done.
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size_t(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  // The close comes first in the test so that the descriptor is released even after a short write;
  // an error it reports counts as failure.
  return ::close(fd) == 0 && done == size;
}

bool ReadAll(const std::string& path, uint8_t* data, int64_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int64_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, data + done, size_t(size - done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended early, which makes the result false.
    if (n <= 0) break;
    done += n;
  }
  ::close(fd);
  return done == size;
}

}  // namespace

ImageProxy::~ImageProxy() { RemoveFolder(); }

void ImageProxy::RemoveFolder() {
  // rmdir removes only an empty folder, and the file names are built from folder_, so files go
  // first and the name is cleared last.
  for (int i = 0; i < kEntryCount; ++i) DeleteSwapFile(i);
  if (!folder_.empty()) ::rmdir(folder_.c_str());
  folder_.clear();
}

bool ImageProxy::Configure(const std::string& temporaryFolder, int64_t budget) {
  // Has to run before the entries are reset, because their fileWritten flags tell which files to
  // delete.
  RemoveFolder();
  entries_ = {};
  first_ = -1;
  held_ = 0;
  budget_ = budget;
  if (temporaryFolder.empty()) return false;
  std::string pattern = temporaryFolder;
  if (pattern.back() != '/') pattern += '/';
  pattern += "wym-swap-XXXXXX";
  // mkdtemp replaces the X characters in place, so the pattern must be a writable string.
  if (!::mkdtemp(pattern.data())) return false;
  folder_ = pattern;
  return true;
}

std::string ImageProxy::SwapFileName(int index) const {
  return folder_.empty() ? std::string() : folder_ + '/' + std::to_string(index);
}

bool ImageProxy::IsInMemory(int index) const { return Valid(index) && (entries_[size_t(index)].flags & kInMemory); }

std::vector<int> ImageProxy::RingOrder() const {
  std::vector<int> order;
  // The empty test lets the walk pass first_ once; meeting it again ends the round.
  for (int i = first_; i >= 0 && (order.empty() || i != first_); i = entries_[size_t(i)].next) order.push_back(i);
  return order;
}

void ImageProxy::AddInUsed(int index) {
  Entry& e = entries_[size_t(index)];
  if (first_ < 0) {
    e.prev = e.next = index;
    first_ = index;
    return;
  }
  // Before the first entry of a smaller size; at the end when there is none.
  int at = first_;
  do {
    // The strict comparison walks past equal sizes: 30 joining 50, 30, 10 lands just before 10.
    if (entries_[size_t(at)].size < e.size) break;
    at = entries_[size_t(at)].next;
  } while (at != first_);
  // Stopping at first_ means either a new largest or a new smallest entry. Both are linked before
  // first_, but only the largest becomes the head.
  const bool largest = at == first_ && entries_[size_t(first_)].size < e.size;
  e.next = at;
  e.prev = entries_[size_t(at)].prev;
  entries_[size_t(e.prev)].next = index;
  entries_[size_t(at)].prev = index;
  if (largest) first_ = index;
}

void ImageProxy::RemoveInUsed(int index) {
  Entry& e = entries_[size_t(index)];
  // An entry that is swapped out is not in the ring, and ReleaseEntry relies on this test for it.
  if (e.prev < 0) return;
  if (first_ == index) first_ = e.next == index ? -1 : e.next;
  entries_[size_t(e.prev)].next = e.next;
  entries_[size_t(e.next)].prev = e.prev;
  e.prev = e.next = -1;
}

void ImageProxy::DeleteSwapFile(int index) {
  Entry& e = entries_[size_t(index)];
  if (!e.fileWritten) return;
  ::unlink(SwapFileName(index).c_str());
  e.fileWritten = false;
}

int ImageProxy::SetEntry(PixelBlock& data, int64_t size) {
  if (!data || size <= 0) return -1;
  int index = 0;
  while (index < kEntryCount && !(entries_[size_t(index)].flags & kFree)) ++index;
  if (index == kEntryCount) return -1;
  // Counted before swapping so that the check includes the new buffer, which is not yet in the
  // ring and cannot be chosen itself.
  held_ += size;
  if (budget_ < held_) SwapOut(size);
  Entry& e = entries_[size_t(index)];
  e.flags = (e.flags & kLocked) | kInMemory;
  e.size = size;
  e.data = std::move(data);
  AddInUsed(index);
  return index;
}

uint8_t* ImageProxy::GetEntry(int index) {
  if (!Valid(index) || (entries_[size_t(index)].flags & kFree)) return nullptr;
  Entry& e = entries_[size_t(index)];
  if (e.flags & kInMemory) return e.data.get();
  if (e.size + held_ >= budget_) SwapOut(e.size);
  return SwapIn(index);
}

uint8_t* ImageProxy::SwapIn(int index) {
  if (!Valid(index)) return nullptr;
  Entry& e = entries_[size_t(index)];
  if (e.flags & kFree) return nullptr;
  if (e.flags & kInMemory) return e.data.get();
  PixelBlock block = NewPixelBlock(size_t(e.size));
  if (!block || !e.fileWritten || !ReadAll(SwapFileName(index), block.get(), e.size)) return nullptr;
  e.data = std::move(block);
  e.flags |= kInMemory;
  AddInUsed(index);
  held_ += e.size;
  return e.data.get();
}

bool ImageProxy::SwapEntryOut(int index) {
  if (!IsInMemory(index) || folder_.empty()) return false;
  Entry& e = entries_[size_t(index)];
  // The buffer is freed only after the whole file is written. The file is written anew each time,
  // since the owner may have changed the pixels after a read back.
  if (!WriteAll(SwapFileName(index), e.data.get(), e.size)) {
    ::unlink(SwapFileName(index).c_str());
    e.fileWritten = false;
    return false;
  }
  e.fileWritten = true;
  RemoveInUsed(index);
  e.flags &= ~uint32_t(kInMemory);
  e.data.reset();
  held_ -= e.size;
  return true;
}

bool ImageProxy::SwapOut(int64_t bytes) {
  if (first_ < 0) return false;
  int64_t remaining = bytes;
  bool enough = false;
  // RingOrder gives a copy, which stays valid while SwapEntryOut unlinks entries. To free 100 from
  // sizes 80, 60 and 10, it writes out 80, then 60 covers the remaining 20 and 10 stays.
  for (const int index : RingOrder()) {
    const int64_t size = entries_[size_t(index)].size;
    if ((entries_[size_t(index)].flags & kLocked) || !SwapEntryOut(index)) continue;
    if (size >= remaining) {
      enough = true;
      break;
    }
    remaining -= size;
  }
  // The budget grows by the full amount even when some buffers were written out.
  if (!enough) budget_ += bytes;
  if (budget_ < bytes) budget_ = bytes;
  return true;
}

void ImageProxy::SwapAllOut() {
  for (const int index : RingOrder()) SwapEntryOut(index);
}

PixelBlock ImageProxy::ReleaseEntry(int index, bool freeData) {
  if (!Valid(index) || (entries_[size_t(index)].flags & kFree)) return nullptr;
  Entry& e = entries_[size_t(index)];
  RemoveInUsed(index);
  DeleteSwapFile(index);
  PixelBlock data = std::move(e.data);
  // A swapped-out buffer already left held_ in SwapEntryOut, so it must not be subtracted twice.
  if (e.flags & kInMemory) held_ -= e.size;
  e.flags = kFree;
  e.size = 0;
  if (freeData) data.reset();
  return data;
}

void ImageProxy::LockEntry(int index) {
  if (Valid(index)) entries_[size_t(index)].flags |= kLocked;
}

void ImageProxy::UnlockEntry(int index, bool swapOut) {
  if (!Valid(index)) return;
  entries_[size_t(index)].flags &= ~uint32_t(kLocked);
  if (swapOut) SwapEntryOut(index);
}
