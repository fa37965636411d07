// The image buffer pool: up to 256 pixel buffers whose total size in memory
// is kept under a budget by writing buffers out to swap files and reading
// them back when they are asked for. A buffer handed to the pool is known
// by its entry index; its owner asks for the current address each time,
// because a buffer that was swapped out comes back at a new address.
//
// Buffers in memory form a ring ordered by size, largest first (equal
// sizes in the order they joined); swapping out walks it from the front.
// The swap files live in a private folder (mode 0700) the pool makes under
// the engine's temporary folder; the pool deletes the files it wrote and
// that folder, nothing else. One pool is used by one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/pixels/image_struct.h"

class ImageProxy {
 public:
  static constexpr int kEntryCount = 256;

  ImageProxy() = default;
  ImageProxy(const ImageProxy&) = delete;
  ImageProxy& operator=(const ImageProxy&) = delete;
  // Deletes the swap files the pool wrote and its folder. Buffers still in
  // memory are freed with it.
  ~ImageProxy();

  // Frees every entry, makes a new private swap folder under
  // `temporaryFolder` and sets the budget (bytes). False when no folder
  // could be made; the pool then holds buffers but never swaps them out.
  bool Configure(const std::string& temporaryFolder, int64_t budget);

  // Takes the buffer of `size` bytes (moved out of `data`) into the first
  // free entry, first writing larger buffers out when the budget would be
  // passed. -1, with data left to the caller and nothing changed, when all
  // entries are taken, data is null or size is not positive.
  int SetEntry(PixelBlock& data, int64_t size);
  // The buffer's current address, read back from its swap file when it is
  // out; null for a free or unknown entry and when the file cannot be read
  // back (the entry then stays out).
  uint8_t* GetEntry(int index);
  // Gives the entry up and deletes its swap file. The buffer, when it is in
  // memory and not `freeData`, goes back to the caller.
  PixelBlock ReleaseEntry(int index, bool freeData);
  // A locked buffer is never written out by SwapOut.
  void LockEntry(int index);
  // Unlocks; with `swapOut` the buffer is then written out.
  void UnlockEntry(int index, bool swapOut);
  // Writes unlocked buffers out, largest first, until `bytes` are freed;
  // when they cannot free that much the budget grows by `bytes` instead.
  // False with no buffer in memory.
  bool SwapOut(int64_t bytes);
  // Reads an entry's buffer back; null (the entry stays out) when its file
  // cannot be read.
  uint8_t* SwapIn(int index);
  // Writes one buffer in memory out; false (the buffer stays in memory)
  // when its swap file cannot be written.
  bool SwapEntryOut(int index);
  // Writes every buffer in memory out, locked or not.
  void SwapAllOut();

  // The swap file of an entry: the swap folder and the index in decimal;
  // empty without a swap folder.
  std::string SwapFileName(int index) const;
  const std::string& SwapFolder() const { return folder_; }
  int64_t Budget() const { return budget_; }
  // The sum of the sizes of the buffers in memory.
  int64_t Held() const { return held_; }
  bool IsInMemory(int index) const;
  // The entries in memory, in the order SwapOut writes them out.
  std::vector<int> RingOrder() const;

 private:
  enum Flags : uint32_t { kInMemory = 0x1, kFree = 0x2, kLocked = 0x4 };
  struct Entry {
    uint32_t flags = kFree;
    int64_t size = 0;
    PixelBlock data;
    bool fileWritten = false;
    int prev = -1;
    int next = -1;
  };

  bool Valid(int index) const { return index >= 0 && index < kEntryCount; }
  void AddInUsed(int index);
  void RemoveInUsed(int index);
  void DeleteSwapFile(int index);
  void RemoveFolder();

  std::array<Entry, kEntryCount> entries_;
  int first_ = -1;  // the ring's largest entry; -1 when empty
  std::string folder_;
  int64_t budget_ = 0;
  int64_t held_ = 0;
};
