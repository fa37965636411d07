// The entries of a zip archive, unpacked in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

// Unpacks the first entry of the zip archive `archive` into `out`. False
// (and `out` empty) when the bytes are no archive, or the entry is
// encrypted, compressed other than stored or deflate, declares more than
// `sizeCap` bytes or more than its compressed bytes can hold, or unpacks to
// other bytes than its declared size and check sum. Nothing past the
// declared size is unpacked.
bool ExtractFirstZipEntry(std::span<const uint8_t> archive, size_t sizeCap, std::vector<uint8_t>& out);

// What one archive may ask ForEachZipEntry for.
struct ZipEntryLimits {
  size_t maxEntries = 0;
  size_t maxEntrySize = 0;
  // The declared sizes of all entries together.
  size_t maxTotalSize = 0;
  size_t maxNameLength = 0;
};

// Hands the name and the unpacked bytes of every entry, in the archive's
// order, to `take`. Every entry's declaration is checked against the limits
// and the rules of ExtractFirstZipEntry before the first is unpacked; false
// when the bytes are no archive, any entry breaks a rule or a limit, an
// entry unpacks to other bytes than it declares, or `take` answers false
// (which ends the walk).
bool ForEachZipEntry(std::span<const uint8_t> archive, const ZipEntryLimits& limits,
                     const std::function<bool(std::string_view name, std::span<const uint8_t> bytes)>& take);
