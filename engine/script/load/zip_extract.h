// The first entry of a zip archive, unpacked in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Unpacks the first entry of the zip archive `archive` into `out`. False
// when the bytes are no archive, the entry is damaged or encrypted, or it
// unpacks to more than `sizeCap` bytes (nothing past the cap is kept).
bool ExtractFirstZipEntry(std::span<const uint8_t> archive, size_t sizeCap, std::vector<uint8_t>& out);
