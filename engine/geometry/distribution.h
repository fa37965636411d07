// Spreading steps over key values, normally distributed random numbers and
// colour blends.
//
// A distribution result (index, fraction) says that a step lies between key
// value index and index + 1, fraction of the way; with points key values the
// index runs from 0 to points - 2 (0 when there are fewer than two).
#pragma once

#include <cstdint>

#include "engine/geometry/geo_stream.h"
#include "engine/core/geo_types.h"

// Step of steps spread evenly over the key values: step 0 gives (0, 0), the
// last step (points - 2, 1). Steps before the first count as the first, so
// the index never points before the first key value.
void DistributionDelta(int step, int steps, int points, int& index, float& fraction);
// A continuous position of total; positions before 0 count as 0.
void FDistributionDelta(float position, float total, int points, int& index, float& fraction);
// The same over intervals of the given relative widths (widths[i] lies
// between key values i and i + 1; a matching spectrum has points - 1 widths).
void DistributionSpectrum(int step, int steps, const FloatStream* widths, int& index, float& fraction, int points);
void FDistributionSpectrum(float position, float total, const FloatStream* widths, int& index, float& fraction,
                           int points);

// A normally distributed random number around mean, spread given in
// hundredths of the unit (the standard deviation is spread × 0.01), drawn by
// rejection from the engine generator; within three deviations below and
// about 3.018 above the mean. A spread of 0.01 or less gives the mean.
float NormalDistribution(float spread, float mean);

// Packed colours hold red in bits 0-7, green in 8-15 and blue in 16-23.
uint32_t ColorBetween(uint32_t colour1, uint32_t colour2, float t);
RGBA RGBABetween(RGBA a, RGBA b, float t);
RGBA ColorToRGBA(uint32_t colour, unsigned char alpha);
