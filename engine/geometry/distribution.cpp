/*
 * Maps a step or a position to a key interval and a fraction within it, draws normally distributed
 * numbers, and blends colours channel by channel. The distribution functions settle the end cases
 * first through AtStart and AtEnd, then either scale linearly or, for uneven widths, pass the
 * fraction of the whole to WalkSpectrum. Both colour blends run each channel through Between and
 * LowByte.
 */
#include "engine/geometry/distribution.h"

#include <cmath>

#include "engine/core/random.h"

namespace {

int LastInterval(int points) { return points >= 2 ? points - 2 : 0; }

// The end is the last interval with fraction 1, not the last key with fraction 0, so that index +
// 1 still names a key when there are two or more.
void AtEnd(int points, int& index, float& fraction) {
  index = LastInterval(points);
  fraction = 1;
}

void AtStart(int& index, float& fraction) {
  index = 0;
  fraction = 0;
}

// Walks the widths to the interval that holds the fraction r of the whole.
void WalkSpectrum(double r, const FloatStream* widths, int points, int& index, float& fraction) {
  // With widths 0.25 and 0.75, r = 0.5 passes the first interval and gives index 1, fraction 0.25
  // / 0.75 = 1/3. If rounding leaves the total just below r, the loop runs out and the end is
  // returned.
  double sum = 0;
  for (int i = 0, n = ElementCount(widths); i < n; ++i) {
    double before = sum;
    sum += (*widths)[i];
    if (sum >= r) {
      index = i;
      double width = sum - before;
      fraction = width == 0 ? 0.0f : float((r - before) / width);
      return;
    }
  }
  AtEnd(points, index, fraction);
}

// A null stream counts as zero widths, which matches a single key value.
bool SpectrumMismatch(const FloatStream* widths, int points) {
  return points > 0 && (widths ? widths->count : 0) != points - 1;
}

// The low eight bits of a whole number held in a double, as a byte.
uint8_t LowByte(double whole) {
  if (!std::isfinite(whole)) return 0;
  double low = std::fmod(whole, 256.0);
  // fmod keeps the sign of its dividend, so −1 becomes 255; 300 becomes 44.
  if (low < 0) low += 256;
  return uint8_t(low);
}

uint8_t Between(uint8_t a, uint8_t b, float t) {
  return LowByte(std::trunc(a + double(t) * (int(b) - int(a))));
}

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

}  // namespace

void DistributionDelta(int step, int steps, int points, int& index, float& fraction) {
  // Settles steps of 1 or less before the division by steps − 1.
  if (step >= steps || steps <= 1) return AtEnd(points, index, fraction);
  if (step <= 0) return AtStart(index, fraction);
  double r = double(step) / (steps - 1);
  fraction = float(r);
  // Without this case the last step would give index points − 1 and fraction 0.
  if (r == 1) {
    index = LastInterval(points);
    return;
  }
  double x = r * (points - 1);
  index = int(x);
  fraction = float(x - index);
  if (points < 2) AtStart(index, fraction);
}

void FDistributionDelta(float position, float total, int points, int& index, float& fraction) {
  if (position >= total) return AtEnd(points, index, fraction);
  // The negated comparison also sends a NaN position to the start.
  if (total <= 0 || !(position > 0) || points < 2) return AtStart(index, fraction);
  float x = position / total * float(points - 1);
  index = int(std::floor(x));
  fraction = x - float(index);
  if (fraction < 1e-6f) fraction = 0;
}

void DistributionSpectrum(int step, int steps, const FloatStream* widths, int& index, float& fraction, int points) {
  if (SpectrumMismatch(widths, points)) return AtEnd(points, index, fraction);
  if (step == 0) return AtStart(index, fraction);
  if (step >= steps) return AtEnd(points, index, fraction);
  WalkSpectrum(double(step) / (steps - 1), widths, points, index, fraction);
}

void FDistributionSpectrum(float position, float total, const FloatStream* widths, int& index, float& fraction,
                           int points) {
  if (SpectrumMismatch(widths, points)) return AtEnd(points, index, fraction);
  if (position == 0) return AtStart(index, fraction);
  if (position >= total) return AtEnd(points, index, fraction);
  WalkSpectrum(double(position) / total, widths, points, index, fraction);
}

float NormalDistribution(float spread, float mean) {
  // Not-a-number or infinite arguments would never be accepted.
  if (!(spread > 0.01f) || !std::isfinite(spread) || !std::isfinite(mean)) return mean;
  double sigma = spread * 0.01;
  // The height of the bell curve at the mean; a candidate x is kept when the random height y falls
  // under the curve there.
  double peak = 0.39894228 / sigma;
  double k = -1 / (2 * sigma * sigma);
  for (;;) {
    double x = mean + sigma * (EngineRand() * 0.00018365473 - 3);
    double y = EngineRand() * 0.00003060912151821243 * peak;
    if (peak * std::exp(k * (x - mean) * (x - mean)) >= y) return float(x);
  }
}

uint32_t ColorBetween(uint32_t colour1, uint32_t colour2, float t) {
  uint32_t red = Between(uint8_t(Channel(colour1, 0)), uint8_t(Channel(colour2, 0)), t);
  uint32_t green = Between(uint8_t(Channel(colour1, 8)), uint8_t(Channel(colour2, 8)), t);
  uint32_t blue = Between(uint8_t(Channel(colour1, 16)), uint8_t(Channel(colour2, 16)), t);
  // The top bytes of both inputs are dropped and replaced by 0x02: blending 0x0000FF and 0xFF0000
  // at 0.5 truncates 127.5 to 127 and gives 0x027F007F.
  return 0x02000000u | blue << 16 | green << 8 | red;
}

RGBA RGBABetween(RGBA a, RGBA b, float t) {
  return RGBA{Between(a.red, b.red, t), Between(a.green, b.green, t), Between(a.blue, b.blue, t),
              Between(a.alpha, b.alpha, t)};
}

RGBA ColorToRGBA(uint32_t colour, unsigned char alpha) {
  return RGBA{uint8_t(Channel(colour, 0)), uint8_t(Channel(colour, 8)), uint8_t(Channel(colour, 16)), alpha};
}
