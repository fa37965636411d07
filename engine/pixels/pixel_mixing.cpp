/*
 * Mixes colours into single pixels by a weight of 0 to 255 and reduces pixels to a brightness,
 * packed colour, hue or weight. The writing functions mostly find their channels through
 * ColorOffsetsOf, while the reducing ones read three consecutive bytes from ColorBytes. The
 * functions hold no state and check no pointers or lengths, apart from the optional reference
 * pixel, so callers must pass whole pixels.
 */
#include "engine/pixels/pixel_mixing.h"

#include <algorithm>

namespace {

int Channel(uint32_t packed, int shift) { return int((packed >> shift) & 0xFF); }

// The colour bytes in red, green, blue order as read from the pixel:
// bytes 1 to 3 for format 34, else 0 to 2.
const uint8_t* ColorBytes(const uint8_t* pixel, int format) { return format == 34 ? pixel + 1 : pixel; }

// Weight 0 gives exactly from and 255 exactly to; between them the division truncates: 100 to 200
// at 128 gives 150. Weights outside 0 to 255 could leave the byte range.
int MixByte(int from, int to, int w) { return (from * (255 - w) + to * w) / 255; }

// The hue as a sixth of the circle, 0 ... 6 (negative below red); false
// for black and greys.
bool HueSixths(const uint8_t* pixel, int format, float& h) {
  const uint8_t* c = ColorBytes(pixel, format);
  const int r = c[0], g = c[1], b = c[2];
  const int high = std::max({r, g, b}), low = std::min({r, g, b});
  const float d = float(high - low);
  // Greys have no spread between the channels, and d is the divisor below.
  if (high == 0 || d == 0) return false;
  // The strongest channel picks the sector, centred on 0, 2 or 4, and the other two shift the
  // result by at most 1. Red 255 with blue 128 and no green gives about -0.5, which the callers
  // wrap round.
  if (r == high)
    h = float(g - b) / d;
  else if (g == high)
    h = float(b - r) / d + 2;
  else
    h = float(r - g) / d + 4;
  return true;
}

}  // namespace

void MixPackedColor(int format, uint8_t* pixel, uint32_t packedColor, int weight) {
  const ColorOffsets at = ColorOffsetsOf(format);
  pixel[at.red] = uint8_t(MixByte(pixel[at.red], Channel(packedColor, 0), weight));
  pixel[at.green] = uint8_t(MixByte(pixel[at.green], Channel(packedColor, 8), weight));
  pixel[at.blue] = uint8_t(MixByte(pixel[at.blue], Channel(packedColor, 16), weight));
}

void ScaleColorChannels(uint8_t* pixel, float factor, uint8_t weight, int format) {
  uint8_t* c = format == 34 ? pixel + 1 : pixel;
  for (int i = 0; i < 3; ++i) {
    // Limiting comes before the narrowing to a byte, which would otherwise wrap: 200 x 2 becomes
    // 255, not 144. At weight 128 that pixel ends at 227.
    const int v = std::clamp(int(float(c[i]) * factor), 0, 255);
    c[i] = uint8_t(weight == 255 ? v : MixByte(c[i], v, weight));
  }
}

void MixIntoPixel(uint8_t* pixel, const uint8_t* other, float weight, int format) {
  const ColorOffsets at = ColorOffsetsOf(format);
  // Only the colour bytes are visited, so the pixel's alpha stays.
  for (const int i : {at.red, at.green, at.blue})
    pixel[i] = uint8_t((weight * float(other[i]) + (255.0f - weight) * float(pixel[i])) * (1.0f / 255.0f));
}

void MixSourceBack(uint8_t* result, const uint8_t* source, float weight, int bytesPerPixel) {
  // No format code is needed, since all bytes are treated alike, alpha included. Weight 255 keeps
  // the result and 0 brings the source back.
  const int bytes = bytesPerPixel == 4 ? 4 : 3;
  for (int i = 0; i < bytes; ++i)
    result[i] = uint8_t(((255.0f - weight) * float(source[i]) + weight * float(result[i])) * (1.0f / 255.0f));
}

void MixColorKeepMaxAlpha(RGBA* pixel, uint32_t packedColor, uint8_t weight) {
  pixel->red = uint8_t(MixByte(pixel->red, Channel(packedColor, 0), weight));
  pixel->green = uint8_t(MixByte(pixel->green, Channel(packedColor, 8), weight));
  pixel->blue = uint8_t(MixByte(pixel->blue, Channel(packedColor, 16), weight));
  // Repeated mixing can raise the alpha but never lower it.
  pixel->alpha = std::max(pixel->alpha, weight);
}

void MixColorFromSource(int format, uint8_t* target, const uint8_t* source, uint32_t color, int w) {
  const ColorOffsets at = ColorOffsetsOf(format);
  // Each channel reads and writes the same offset, so source and target may be the same pixel.
  target[at.red] = uint8_t(MixByte(source[at.red], Channel(color, 0), w));
  target[at.green] = uint8_t(MixByte(source[at.green], Channel(color, 8), w));
  target[at.blue] = uint8_t(MixByte(source[at.blue], Channel(color, 16), w));
}

void MixColorWithAlphaFromSource(int format, uint8_t* target, const uint8_t* source, uint32_t color, int w) {
  MixColorFromSource(format, target, source, color, w);
  // Formats without an alpha byte get -1, and the write is skipped.
  const int alphaAt = format == 32 ? 3 : format == 34 ? 0 : -1;
  if (alphaAt >= 0) target[alphaAt] = uint8_t(MixByte(source[alphaAt], Channel(color, 24), w));
}

int PixelBrightness(const uint8_t* pixel, int format) {
  const uint8_t* c = ColorBytes(pixel, format);
  return std::max({c[0], c[1], c[2]});
}

uint8_t PixelRGB332(const uint8_t* pixel, int format) {
  const uint8_t* c = ColorBytes(pixel, format);
  // Three bits of the first byte, three of the second and two of the third: 255, 128, 64 gives
  // 0xF1.
  return uint8_t((c[0] & 0xE0) | ((c[1] >> 5) << 2) | (c[2] >> 6));
}

int PixelHueByte(const uint8_t* pixel, int format) {
  float h = 0;
  if (!HueSixths(pixel, format, h)) return 0;
  // A sixth of the circle is 256 / 6 steps, so pure green gives 85; a hue of -0.5 gives -21,
  // wrapped to 235.
  const int hue = int(h * 42.666668f);
  return hue < 0 ? hue + 256 : hue;
}

int PixelHueDegrees(const uint8_t* pixel, int format) {
  float h = 0;
  if (!HueSixths(pixel, format, h)) return 0;
  // The same wrap in degrees: -0.5 gives -30, then 330.
  const int hue = int(h * 60);
  return hue < 0 ? hue + 360 : hue;
}

int ReferenceWeight(const uint8_t* referencePixel, uint8_t weight, bool inverse) {
  // Without a reference pixel the inverse flag has no effect.
  if (!referencePixel) return weight;
  // The average is an integer division over bytes 0 to 2, whatever the pixel's format. White keeps
  // the full weight and black gives 0; the inverse swaps the two.
  const float grey = float((referencePixel[0] + referencePixel[1] + referencePixel[2]) / 3) * (1.0f / 255.0f);
  return int((inverse ? 1.0f - grey : grey) * float(weight));
}
