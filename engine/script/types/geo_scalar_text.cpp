/*
 * Converts between geometric scalars, single floats that hold inches, pixel counts, percentages or
 * symbolic codes, and the words and numbers of script text. Writing tests the symbolic codes
 * first, then the value bands from the highest down, and treats what is left as a length in
 * inches. Reading goes the other way: a word gives a unit or a code, and EncodeGeoScalar moves the
 * number into the band that the writer later takes it from. The unit in force is one file-wide
 * variable that scoped objects set and restore, so those scopes must end in reverse order of their
 * start.
 */
#include "engine/script/types/geo_scalar_text.h"

#include <strings.h>

#include <cmath>
#include <cstring>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/script/script_context.h"
#include "engine/script/types/dynamic_string.h"
#include "engine/script/types/float_text.h"

namespace {

constexpr unsigned short kDefaultUnit = kUnitPixel;
constexpr double kDegreesPerRadian = 57.295780490442965;
// Screens that report no resolution count as 96 dots per inch.
constexpr double kFallbackPixelSize = 1.0 / 96.0;

struct UnitFacts {
  double perInch;  // 0 for pixels: divided by the pixel size
  int decimals;
  const char* word;        // after a scalar
  const char* pairFormat;  // the word after a pair, with its space
};

UnitFacts FactsOf(unsigned short unit) {
  switch (unit) {
    case kUnitInch:
      return {1.0, 4, " inch", " inch"};
    case kUnitMillimetre:
      return {25.4, 2, " mm", " mm"};
    case kUnitPixel:
      return {0.0, 0, " pixel", " pixels"};
    case kUnitPoint:
      return {72.27, 0, " pt", " pt"};
    case kUnitCentimetre:
      return {2.54, 3, " cm", " cm"};
    default:
      // Other codes, kUnitPercent among them, print inches with four decimals and no word.
      return {1.0, 4, "", ""};
  }
}

double PixelSize() {
  const double size = GetScreenMetrics().pixelSize;
  // The result is a divisor for pixel lengths, so a zero or negative size must not get through.
  return size > 0 ? size : kFallbackPixelSize;
}

std::string CutText(double value, int decimals) {
  std::string text = FixedText(value);
  CutFloatingTail(decimals, text);
  return text;
}

struct NamedCode {
  float code;
  const char* name;
};

// In the order the writer tests them.
constexpr NamedCode kCodeNames[] = {
    {kGeoAtLeft, "AtLeft"},
    {kGeoAtTop, "AtTop"},
    {kGeoAtRight, "AtRight"},
    {kGeoAtBottom, "AtBottom"},
    {kGeoLeft, "Left"},
    {kGeoTop, "Top"},
    {kGeoRight, "Right"},
    {kGeoBottom, "Bottom"},
    {kGeoCenter, "Center"},
    {kGeoScreenWidth, "ScreenWidth"},
    {kGeoScreenHeight, "ScreenHeight"},
};

// Trailing zeros and a bare point go.
void StripZeros(std::string& text) {
  // Without this test the zeros of a whole number would go too, and "100" would become "1".
  if (text.find('.') == std::string::npos) return;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
}

}  // namespace

namespace {
// The unit of the innermost ScopedGeoScalarUnit; -1 for none.
int g_unitInForce = -1;
}  // namespace

// A living scope wins over the context, even when the context has a unit of its own.
unsigned short GeoScalarUnit() {
  if (g_unitInForce >= 0) return static_cast<unsigned short>(g_unitInForce);
  return g_scriptContext ? g_scriptContext->GetGeoScalarUnit() : kDefaultUnit;
}

// The old unit is stored before the body overwrites it. With millimetres in force, an inner scope
// for points keeps 1 and sets 3, and its end puts 1 back.
ScopedGeoScalarUnit::ScopedGeoScalarUnit(unsigned short unit) : kept_(g_unitInForce) { g_unitInForce = unit; }

ScopedGeoScalarUnit::~ScopedGeoScalarUnit() { g_unitInForce = kept_; }

std::string GetGeoScalarString(unsigned short unit, float v) {
  const UnitFacts facts = FactsOf(unit);
  // Pixels are the one unit with perInch 0 and divide by the inches per pixel: at 1/96, a length
  // of 0.5 gives 48. In millimetres 0.5 gives 12.7.
  const double converted = facts.perInch > 0 ? double(v) * facts.perInch : double(v) / PixelSize();
  return CutText(converted, facts.decimals);
}

std::string GetGeoXYString(unsigned short unit, float x, float y) {
  return GetGeoScalarString(unit, x) + "x" + GetGeoScalarString(unit, y) + FactsOf(unit).pairFormat;
}

std::string GetGeoXYZString(const char* label, float x, float y, float z) {
  std::string text = "x=" + CutText(x, 2) + " y=" + CutText(y, 2) + " z=" + CutText(z, 2);
  return label ? std::string(label) + "(" + text + ")" : text;
}

void AppendGeoScalarText(DynamicString& out, float v, unsigned short unit) {
  // Names come before the bands, so a code that lies inside a band still prints as its name. Exact
  // comparison works because codes are stored constants, not computed values.
  for (const NamedCode& entry : kCodeNames)
    if (v == entry.code) {
      out.PutString(entry.name);
      return;
    }
  if (v >= kGeoRelativeStart) {
    // Shares are held in hundredths of a percent above kGeoRelativeZero: an offset of 5000 gives
    // 50, then "50%".
    std::string text = FixedText((double(v) - double(kGeoRelativeZero)) * 0.01);
    StripZeros(text);
    out.PutString((text + "%").c_str());
  } else if (v >= kGeoPixelBandStart) {
    // The conversion to long drops a fraction towards zero, so an offset of 12.7 prints "12p".
    out.PutString((std::to_string(long(double(v) - double(kGeoPixelZero))) + "p").c_str());
  } else if (v >= kGeoUnset) {
    // Everything from kGeoUnset up to the pixel band ends here, not just the unset code itself.
    out.PutString("Default");
  } else {
    out.PutString((GetGeoScalarString(unit, v) + FactsOf(unit).word).c_str());
  }
}

bool GeoDimensionIsDefault(float v, bool keepNegative) {
  if (v == kGeoUnset) return true;
  if (keepNegative) return false;
  // A negative share or pixel count is not below 0 as a float; it lies under its band's zero
  // point. Minus 5 percent is stored as kGeoRelativeZero - 500.
  return v < 0 || (v >= kGeoRelativeStart && v < kGeoRelativeZero) || (v > kGeoPixelBandStart && v < kGeoPixelZero);
}

// Physical units become inches at once, 25.4 mm giving about 1. Pixels and percentages only move
// into their bands, so 12 pixels stay a count of 12 and need no screen size here.
// AppendGeoScalarText subtracts the same zero points.
float EncodeGeoScalar(float number, int unit) {
  switch (unit) {
    case kUnitMillimetre:
      return number * 0.03937008f;
    case kUnitPixel:
      return number + kGeoPixelZero;
    case kUnitPoint:
      return number * 0.013837f;
    case kUnitCentimetre:
      return number * 0.39370078f;
    case kUnitPercent:
      return number * 100.0f + kGeoRelativeZero;
    default:
      return number;
  }
}

// The whole word must match, in any case; "m" means millimetres, not metres.
int ParseGeoUnit(const char* word) {
  if (!word) return kUnitNone;
  const struct {
    const char* word;
    int unit;
  } words[] = {{"i", kUnitInch},       {"inch", kUnitInch},    {"m", kUnitMillimetre}, {"mm", kUnitMillimetre},
               {"p", kUnitPixel},      {"pixel", kUnitPixel},  {"pt", kUnitPoint},     {"point", kUnitPoint},
               {"c", kUnitCentimetre}, {"cm", kUnitCentimetre}};
  for (const auto& entry : words)
    if (strcasecmp(word, entry.word) == 0) return entry.unit;
  return kUnitNone;
}

int ParseAngleUnit(const char* word) {
  if (!word) return 0;
  if (strcasecmp(word, "deg") == 0) return 1;
  if (strcasecmp(word, "rad") == 0) return 2;
  if (strcasecmp(word, "pi") == 0) return 3;
  return 0;
}

// 0 is also a plain zero length, so a caller has to read it as "no code found".
float GeoScalarCodeOfWord(const char* word) {
  if (!word) return 0;
  for (const NamedCode& entry : kCodeNames)
    if (strcasecmp(word, entry.name) == 0) return entry.code;
  return 0;
}

std::string AngleText(double radians) { return CutText(radians * kDegreesPerRadian, 2); }
