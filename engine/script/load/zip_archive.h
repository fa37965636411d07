// A zip archive, in a file or in memory, opened through minizip. minizip
// compares an entry's fixed fields with the 32-bit mark as an unsigned
// long, which is 64 bits wide here, so it never takes an entry's sizes or
// local-header offset from its zip64 extra field. The archive is therefore
// read through a view that shows each such zip64 value in its fixed field
// wherever it fits in 32 bits; the zip64 end record and its locator
// minizip reads itself. A value that does not fit stays marked, and the
// entry then fails to open or is refused by its size.
#pragma once

#include <unzip.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

class ZipArchive {
 public:
  // The archive in the file at `path` (nothing opens for an empty path).
  explicit ZipArchive(const std::string& path);
  // The archive in `bytes`, which must outlive this.
  explicit ZipArchive(std::span<const uint8_t> bytes);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // The open archive; null when it could not be opened.
  unzFile Get() const { return zip_; }

  // Four bytes that the view shows in place of the archive's own.
  struct Patch {
    uint64_t offset = 0;
    uint32_t value = 0;
  };
  // The bytes of the file or of memory with the patches laid over them.
  struct Source {
    FILE* file = nullptr;
    std::span<const uint8_t> memory;
    uint64_t size = 0;
    uint64_t position = 0;
    std::vector<Patch> patches;
    size_t ReadAt(uint64_t offset, void* buffer, size_t count);
  };

 private:
  void Open();

  Source source_;
  unzFile zip_ = nullptr;
};
