// Geometric scalars: floats whose value range says how to read them.
//   below 100000            a plain length or coordinate in inches
//   100000                  unset ("Default")
//   100001 to 100009        positions relative to the parent (the codes below)
//   100020, 100021          the display width and height
//   110000 to below 200000  s - 120000 whole pixels
//   200000 and above        the fraction (s - 600000) × 0.0001 of a reference
//                           length: 610000 is 100 %, 600000 is 0 %
// Other code values have no meaning and pass through every function unchanged.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

constexpr float kGeoUnset = 100000.0f;         // "Default"
constexpr float kGeoTop = 100001.0f;           // the parent's top edge
constexpr float kGeoAtTop = 100002.0f;         // own height above the parent
constexpr float kGeoLeft = 100003.0f;          // the parent's left edge
constexpr float kGeoAtLeft = 100004.0f;        // own width left of the parent
constexpr float kGeoRight = 100005.0f;         // flush with the parent's right edge
constexpr float kGeoAtRight = 100006.0f;       // starting at the parent's right edge
constexpr float kGeoBottom = 100007.0f;        // flush with the parent's bottom edge
constexpr float kGeoAtBottom = 100008.0f;      // starting at the parent's bottom edge
constexpr float kGeoCenter = 100009.0f;        // centred in the parent
constexpr float kGeoScreenWidth = 100020.0f;   // the display width
constexpr float kGeoScreenHeight = 100021.0f;  // the display height
constexpr float kGeoPixelBandStart = 110000.0f;
constexpr float kGeoPixelZero = 120000.0f;     // 0 pixels
constexpr float kGeoRelativeStart = 200000.0f;
constexpr float kGeoRelativeZero = 600000.0f;  // 0 %
constexpr float kGeoRelativeFull = 610000.0f;  // 100 %

// The coded scalar of n pixels.
constexpr float PixelCode(float n) { return kGeoPixelZero + n; }

// The evaluation form of a scalar, so that scalars take part in arithmetic:
// pixel counts become inches in place; the other codes stay symbolic until
// drawing. Answers true while the value stays coded.
bool ConvertGeoScalarForEval(float& s);

// s resolved against one reference length.
float ModifiedGeoScalar(float s, float reference);
// A position resolved against the parent's size (reference) and the object's
// own size; with plainIsRelative set, plain values are fractions of reference.
float ModifyX(float s, float own, float reference, unsigned char plainIsRelative);
float ModifyY(float s, float own, float reference, unsigned char plainIsRelative);
// ModifyX / ModifyY against the display width / height.
float ModifyGX(float s, float own);
float ModifyGY(float s, float own);
// A size resolved against the display width / height.
float ModifyGW(float s);
float ModifyGH(float s);
// A size resolved without reference: relative values become bare fractions.
float ModifyW(float s);
float ModifyH(float s);
// Both coordinates of a position resolved by their own axis's edge codes; the
// pixel band is left to the caller.
XY GetGeoXY(const XY& position, const WH& reference, const WH& own);

// The screen size in inches as seen through the screen drawing context's scale.
float DisplayWidth();
float DisplayHeight();
// The screen size less an always-on-top task bar, in pixels or in inches.
float WorkAreaWidth(unsigned char inPixels);
float WorkAreaHeight(unsigned char inPixels);

// A pixel count of the screen drawing context as a length in inches.
float GEO_SCALAR_X(int32_t pixels);
float GEO_SCALAR_Y(int32_t pixels);
// Snaps a length toward zero onto a grid of step pixels.
void SNAPX(float& value, int32_t step);
void SNAPY(float& value, int32_t step);
// A pen thickness in inches as device pixels, following the smaller axis
// scale of the screen device's current 2D transform.
int32_t ActualThickness(float thickness);
