/*
 * Compares text styles and turns stored font sizes and positions, some of them relative values
 * coded as very large numbers, into plain ones.
 */
#include "engine/text/hypertext/text_style_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The largest size a relative size may reach, far above any font.
constexpr int64_t kLargestResolvedSize = 1 << 20;

}  // namespace

float ResolveTextPosition(float position, float unitScale) {
  // At a unit scale of 1, 120010 gives 10 and 119990 gives -10, so offsets can go either way.
  if (position >= 110000.0f && position < 200000.0f) return (position - 120000.0f) * unitScale;
  if (position >= 100000.0f) return 0.0f;
  return position;
}

bool SameTextStyle(const TextStyleFields& a, const TextStyleFields& b, float unitScale) {
  return a.alignment == b.alignment && a.spacing == b.spacing &&
         ResolveTextPosition(a.position, unitScale) == ResolveTextPosition(b.position, unitScale) &&
         a.font_weight == b.font_weight && a.font_style == b.font_style && a.font_size == b.font_size &&
         a.char_set == b.char_set && a.text_deco == b.text_deco && a.color == b.color &&
         a.deco_color == b.deco_color && a.font_name == b.font_name && a.link == b.link && a.target == b.target;
}

int ResolveFontSize(int size, int reference, int fallback) {
  int64_t percent = 0;
  if (size > kLargeFontSize)
    percent = int64_t(size) - kLargeFontSize;
  else if (size < -kLargeFontSize)
    percent = -int64_t(kLargeFontSize) - size;
  else
    return size;
  // kHalfFontSize gives 50 percent, so a reference of 24 yields 12. The product is formed in 64
  // bits and clamped before it is narrowed to int.
  const int64_t base = reference != 0 ? reference : fallback;
  return int(std::clamp(percent * base / 100, -kLargestResolvedSize, kLargestResolvedSize));
}

// ResolveFontSize leaves exactly 65535 and -65535 alone, because its tests are strict; here they
// become 24 and 12.
int ShownFontSize(int size, float fontScale) {
  if (size == 0)
    size = 16;
  else if (size <= -kLargeFontSize)
    size = 12;
  else if (size >= kLargeFontSize)
    size = 24;
  // Clamping happens in double, since converting an out-of-range double to int is undefined.
  const double scaled = double(size) * fontScale;
  return int(std::clamp(scaled, double(-kLargestResolvedSize), double(kLargestResolvedSize)));
}
