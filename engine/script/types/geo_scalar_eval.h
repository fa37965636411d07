// The evaluation form of a geometric scalar: pixel counts become inches so
// that scalars take part in arithmetic; the other codes stay symbolic until
// drawing. The "GeoScalar" and "GeoDimension" types answer their
// ConvertToValueForEval with it.
#pragma once

// Geometric scalar codes.
constexpr float kGeoPlainLimit = 100000.0f;
constexpr float kGeoPixelFirst = 110000.0f;
constexpr float kGeoPixelZero = 120000.0f;
constexpr float kGeoRelativeFirst = 200000.0f;
constexpr float kGeoRelativeZero = 600000.0f;

// Rewrites a pixel code in place; true while the value stays coded.
bool ConvertGeoScalarForEval(float& v);
