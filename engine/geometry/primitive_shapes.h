// The points of the shape primitives around their origin: circles,
// ellipses and spirals swept over an angle range, regular polygons and
// stars, rectangles with shaped corners and rectangular meshes. Plain
// geometry: the outline classes place, cache and draw what these give.
//
// Every builder first counts the points it would make and gives none when
// that count is more than kMostShapePoints, so no parameter can ask for a
// huge allocation.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/geo_types.h"

constexpr int64_t kMostShapePoints = int64_t(1) << 20;

// A sweep this close to a whole turn, or 0, closes a circle or an ellipse.
bool IsFullTurn(double sweep);

// How an arc that is not a full turn ends: open, back to its first point,
// or through the origin back to its first point.
enum class ArcEnd { kOpen, kClosed, kPie };

// A circle of `n` points (at least 2) from `start`: a full turn repeats its
// first point as its last; an arc runs over `sweep` and then ends as asked.
std::vector<XY> CircleShapePoints(float radius, double start, double sweep, int n, ArcEnd end);
// The same for an ellipse of half axes a and b; a full turn takes n steps
// and repeats the first point (n + 1 points).
std::vector<XY> EllipseShapePoints(float a, float b, double start, double sweep, int n, ArcEnd end);
// The length of the full ellipse of half axes rx and ry as 40 chords.
float EllipseChordLength(float rx, float ry);

// The points of a spiral for a sweep without a step: 30 a turn and 30 more,
// the sweep truncated to whole radians.
int SpiralPointCount(double sweep);
// `n` points (at least 2) from `start` over `sweep`: the radius grows by a
// every turn, or is 0.1 · e^(a·θ) when logarithmic.
std::vector<XY> SpiralShapePoints(float a, double start, double sweep, int n, bool logarithmic);

// The vertex ring of a polygon or star: an outer vertex of radius r1 at
// r1Angle + i·α and an inner one of radius r2 at r2Angle + i·α for each of
// the edges (α = 2π / edges), closed by the first vertex again.
std::vector<XY> PolygonRing(int edges, float r1, double r1Angle, float r2, double r2Angle);
// The closed Catmull-Rom spline through a closed ring, `step` points a
// segment and the end point: step · (ring − 1) + 1 points.
std::vector<XY> ClosedCatmullRom(std::span<const XY> ring, int step);
// Every segment of the ring with `step` points spread between its ends, and
// the ring's last point: (ring − 1) · (step + 1) + 1 points.
std::vector<XY> SubdividedRing(std::span<const XY> ring, int step);

// A rectangle a wide and b high about the origin; its corners are cut by
// `roundness` (0 to 1) of the half sizes in one of the corner styles.
enum RectCornerStyle : int32_t { kCornerRound = 0, kCornerCurveIn = 1, kCornerCross = 2, kCornerBevel = 3 };
struct RectShape {
  float a = 0.5f;
  float b = 0.5f;
  float roundness = 0;
  int32_t cornerStyle = kCornerRound;
  bool symmetry = false;  // corners as wide as high, the smaller extent
  int step = -1;          // points to spread; not above 0: the fewest
};
// The counter-clockwise outline from the middle of the right side back to
// it; none for a corner style outside the enumeration (with corners).
std::vector<XY> RectShapePoints(const RectShape& rect);
// The ends of the straight sides, from the right side's lower end round.
std::array<XY, 8> RectNodePoints(const RectShape& rect);

// The border of a mesh a wide and b high of aNum × bNum cells,
// counter-clockwise from the lower right corner and closed.
std::vector<XY> MeshBorder(float a, float b, int aNum, int bNum);
// The grid lines as pairs of border point indices: the horizontal lines,
// then the vertical ones.
std::vector<std::pair<int, int>> MeshGridLines(int aNum, int bNum);
