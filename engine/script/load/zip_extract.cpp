// Zip archives are read through minizip over a span of memory (see
// zip_archive.h): nothing is written to disk.
#include "engine/script/load/zip_extract.h"

#include <unzip.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/script/load/zip_archive.h"

namespace {

constexpr uLong kZipStoredMethod = 0;

// Whether the entry may be unpacked: not encrypted, stored (as many bytes
// as it declares) or deflated, and a declared size within the cap that its
// compressed bytes can hold (deflate packs at most 1032 bytes into one).
bool EntryReadable(const unz_file_info64& info, size_t sizeCap) {
  constexpr uint64_t kDeflateMaxRatio = 1032;
  if ((info.flag & 1) || info.uncompressed_size > sizeCap) return false;
  if (info.compression_method == kZipStoredMethod) return info.compressed_size == info.uncompressed_size;
  return info.compression_method == Z_DEFLATED &&
         info.uncompressed_size <= info.compressed_size * kDeflateMaxRatio + kDeflateMaxRatio;
}

// Reads the open entry into `out`: exactly its declared size (minizip
// stops there), which the stream must fill, with the declared check sum.
bool ReadEntry(unzFile zip, const unz_file_info64& info, std::vector<uint8_t>& out) {
  uint8_t piece[16384];
  uLong sum = crc32(0, nullptr, 0);
  for (uint64_t left = info.uncompressed_size; left > 0;) {
    const int count = unzReadCurrentFile(zip, piece, unsigned(std::min<uint64_t>(left, sizeof piece)));
    if (count <= 0) return false;
    sum = crc32(sum, piece, uInt(count));
    out.insert(out.end(), piece, piece + count);
    left -= uint64_t(count);
  }
  return sum == info.crc;
}

// Unpacks the current entry, whose information is `info`, into `out`.
bool UnpackCurrentEntry(unzFile zip, const unz_file_info64& info, size_t sizeCap, std::vector<uint8_t>& out) {
  out.clear();
  if (!EntryReadable(info, sizeCap) || unzOpenCurrentFile(zip) != UNZ_OK) return false;
  bool ok = ReadEntry(zip, info, out);
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  if (!ok) out.clear();
  return ok;
}

// The current entry's information and name; false when the name is longer
// than `maxNameLength`.
bool CurrentEntryInfo(unzFile zip, size_t maxNameLength, unz_file_info64& info, std::string& name) {
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.size_filename > maxNameLength)
    return false;
  name.assign(info.size_filename + 1, '\0');
  if (unzGetCurrentFileInfo64(zip, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
    return false;
  name.resize(info.size_filename);
  return true;
}

// Every entry's declaration within the limits and readable; the walk ends
// at the first entry again.
bool DeclarationsWithinLimits(unzFile zip, const ZipEntryLimits& limits) {
  size_t count = 0;
  uint64_t total = 0;
  int code = unzGoToFirstFile(zip);
  for (; code == UNZ_OK; code = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    std::string name;
    if (++count > limits.maxEntries || !CurrentEntryInfo(zip, limits.maxNameLength, info, name) ||
        !EntryReadable(info, limits.maxEntrySize))
      return false;
    total += info.uncompressed_size;
    if (total > limits.maxTotalSize) return false;
  }
  return code == UNZ_END_OF_LIST_OF_FILE && unzGoToFirstFile(zip) == UNZ_OK;
}

}  // namespace

bool ExtractFirstZipEntry(std::span<const uint8_t> bytes, size_t sizeCap, std::vector<uint8_t>& out) {
  out.clear();
  ZipArchive zip(bytes);
  unz_file_info64 info{};
  return zip.Get() && unzGoToFirstFile(zip.Get()) == UNZ_OK &&
         unzGetCurrentFileInfo64(zip.Get(), &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
         UnpackCurrentEntry(zip.Get(), info, sizeCap, out);
}

bool ForEachZipEntry(std::span<const uint8_t> bytes, const ZipEntryLimits& limits,
                     const std::function<bool(std::string_view name, std::span<const uint8_t> bytes)>& take) {
  ZipArchive zip(bytes);
  if (!zip.Get() || !DeclarationsWithinLimits(zip.Get(), limits)) return false;
  std::vector<uint8_t> unpacked;
  int code = UNZ_OK;
  for (; code == UNZ_OK; code = unzGoToNextFile(zip.Get())) {
    unz_file_info64 info{};
    std::string name;
    if (!CurrentEntryInfo(zip.Get(), limits.maxNameLength, info, name) ||
        !UnpackCurrentEntry(zip.Get(), info, limits.maxEntrySize, unpacked) || !take(name, unpacked))
      return false;
  }
  return code == UNZ_END_OF_LIST_OF_FILE;
}
