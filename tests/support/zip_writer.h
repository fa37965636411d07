// Zip archives made in tests with minizip: entries with any name (also
// names an extractor must refuse), their DOS times, an archive comment, and
// raw entries whose bytes, method, size and check sum are written as given.
#pragma once

#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

struct ZipTestEntry {
  std::string name;
  std::string data;
  uint32_t dosDateTime = 0x5a6b6000;  // 2025-03-11 12:00:00
  // A raw entry: `data` is written as it is under `method`, declaring
  // `rawSize` unpacked bytes and the check sum `rawCrc`.
  bool raw = false;
  int method = Z_DEFLATED;
  uint64_t rawSize = 0;
  uint32_t rawCrc = 0;
};

// Writes the archive; false when minizip failed.
inline bool WriteTestZip(const std::string& path, const std::vector<ZipTestEntry>& entries,
                         const char* comment = nullptr) {
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const ZipTestEntry& entry : entries) {
    zip_fileinfo info{};
    info.dosDate = entry.dosDateTime;
    ok = ok && zipOpenNewFileInZip2_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, entry.method,
                                       Z_DEFAULT_COMPRESSION, entry.raw ? 1 : 0, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, entry.data.data(), unsigned(entry.data.size())) == ZIP_OK;
    ok = ok && (entry.raw ? zipCloseFileInZipRaw64(zip, entry.rawSize, entry.rawCrc) : zipCloseFileInZip(zip)) == ZIP_OK;
  }
  return zipClose(zip, comment) == ZIP_OK && ok;
}
