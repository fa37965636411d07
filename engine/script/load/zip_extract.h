// The first entry of a zip archive, unpacked in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Unpacks the first entry of the zip archive `archive` into `out`. False
// (and `out` empty) when the bytes are no archive, or the entry is
// encrypted, compressed other than stored or deflate, declares more than
// `sizeCap` bytes or more than its compressed bytes can hold, or unpacks to
// other bytes than its declared size and check sum. Nothing past the
// declared size is unpacked.
bool ExtractFirstZipEntry(std::span<const uint8_t> archive, size_t sizeCap, std::vector<uint8_t>& out);
