// The filled area of closed contours (even-odd: nested contours cut holes)
// as a triangle strip list: records of floats, each a single triangle
// (1.0, then x1, y1, x2, y2, x3, y3) or a strip (3.0, the number n of
// coordinates that follow, then n/2 vertices, each after the second making
// a triangle with the two before it). The list is not closed here.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/geo_types.h"

struct TessellationResult {
  std::vector<float> strips;
  // Why the area could not be tessellated (nothing was written); empty when
  // it was.
  std::string fault;
};

// The contours are closed implicitly (a last point equal to the first is
// allowed). Contours that cross themselves or each other are first cut
// into contours that do not (their even-odd area).
TessellationResult TessellateEvenOdd(std::span<const std::vector<XY>> contours);

// A contour cleaned for tessellation: points closer than `distance` in
// both x and y to the last kept point go (except the last point), a run in
// one direction (within `angle` radians) keeps only its end, and a point
// where the contour goes straight back (within `angle`) goes. Three points
// or fewer are kept as they are.
std::vector<XY> CleanTessellationContour(std::span<const XY> points, float distance, float angle);

// The summed area of the triangles of a strip list (as TessellateEvenOdd
// writes it); −1 for a malformed list.
double StripListArea(std::span<const float> strips);
