// Text forms of geometric scalars (geo_scalar.h) and points: lengths in the
// application's unit with its unit word, the symbolic codes by their names,
// pixel counts as "12p" and percentages as "50%". Numbers are written in the
// C locale whatever the process locale is.
#pragma once

#include <string>

class DynamicString;

// Scalar unit codes; the literal reader also uses kUnitPercent for "%".
enum GeoUnit : int {
  kUnitNone = -1,
  kUnitInch = 0,
  kUnitMillimetre = 1,
  kUnitPixel = 2,
  kUnitPoint = 3,
  kUnitCentimetre = 4,
  kUnitPercent = 8,
};

// The application's unit: the context's, pixels without a context; while
// a ScopedGeoScalarUnit lives, its unit.
unsigned short GeoScalarUnit();

// Lengths are written and bare numbers read in `unit` while this lives (an
// editor showing lengths in a unit of its own); main thread only.
class ScopedGeoScalarUnit {
 public:
  explicit ScopedGeoScalarUnit(unsigned short unit);
  ~ScopedGeoScalarUnit();
  ScopedGeoScalarUnit(const ScopedGeoScalarUnit&) = delete;
  ScopedGeoScalarUnit& operator=(const ScopedGeoScalarUnit&) = delete;

 private:
  int kept_;
};

// A plain length in inches in `unit`, rounded to the unit's decimals, without
// a unit word; codes are printed as plain numbers.
std::string GetGeoScalarString(unsigned short unit, float v);
// Both lengths and the unit's word: "2.54x5.08 cm".
std::string GetGeoXYString(unsigned short unit, float x, float y);
// "x=1.01 y=2 z=3", or with a label "label(x=.. y=.. z=..)".
std::string GetGeoXYZString(const char* label, float x, float y, float z);

// Appends the text of a scalar: its code name, "12p", "50%", "Default", or
// the length in `unit` with the unit's word.
void AppendGeoScalarText(DynamicString& out, float v, unsigned short unit);
// Whether a size writes "Default": the unset code and, unless kept as is,
// negative lengths, percentages and pixel counts.
bool GeoDimensionIsDefault(float v, bool keepNegative);

// A number written in `unit` as a scalar: inches, pixels or a share; a
// number without a unit (kUnitNone) or in inches stays as it is.
float EncodeGeoScalar(float number, int unit);
// The code of a unit word ("mm", "pt", ...), kUnitNone for other words.
int ParseGeoUnit(const char* word);
// 1 for "deg", 2 for "rad", 3 for "pi" (any case), 0 for other words.
int ParseAngleUnit(const char* word);
// The symbolic scalar of a position word ("Left", "ScreenWidth", ...), 0 when
// the word names none.
float GeoScalarCodeOfWord(const char* word);

// An angle in radians written in degrees with at most two decimals.
std::string AngleText(double radians);
