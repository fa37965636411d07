// The rows of the filtered resampler: a ring of four rows of doubles (one
// value a byte of the result width) that moves down the source picture one
// row at a time, each row brought to the result width on the way in.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/pixels/pixel_region.h"

// Rotates the ring by one (the oldest row becomes the newest) and fills the
// newest with source row `sourceRow` of the cursor's region (row 0 for an
// index below 0; a copy of the previous newest row for one past the last)
// at `resultWidth` pixels with the resizer's weights (ResampleAxisWeights):
// wider by cubic expansion, narrower by area averaging, equal copied. Each ring row holds resultWidth x bytes per
// pixel values. The scratch buffers keep their memory between calls.
void GetResampledRow(std::span<double> (&rows)[4], int sourceRow, int resultWidth, const RegionCursor& source,
                     std::vector<double>& rowScratch, std::vector<uint8_t>& byteScratch);
