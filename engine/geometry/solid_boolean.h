// Union, intersection and difference of two closed polyhedra given as rings
// of planar polygons (BoolSolid), in double precision. The stages run in
// this order:
//   SplitIntersectingPolygons  every pair of polygons of the two solids
//                              that cut each other is split along the line
//                              where their planes meet;
//   LinkAdjacentPolygons       for each solid, polygons sharing an edge are
//                              linked, so that unsplit faces pass their
//                              class on;
//   Classify                   each polygon is inside or outside the other
//                              solid, by a ray test or from a neighbour;
//   BuildResult                the polygons the operator keeps become one
//                              point list and one face index.
// The stages work on the solids in place; they touch no other state.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/geo_types.h"
#include "engine/geometry/bool_operator.h"
#include "engine/geometry/bool_polygon.h"

// How often a ray test nudges the points it grazes before it turns the ray
// to another direction: far from the origin a nudge of 2e-6 can leave a
// double unchanged, and the test would restart for ever.
constexpr int kMaxRayRestarts = 32;

void SplitIntersectingPolygons(BoolSolid& a, BoolSolid& b);

// Links the polygons of the solid that share an edge (the first polygon met
// on an edge is linked with every later one on it).
void LinkAdjacentPolygons(BoolSolid& solid);

// Classifies both solids against each other: polygons that do not reach
// into the other solid's placed box are outside; the rest by
// ClassifyPolygons.
void Classify(BoolSolid& a, BoolSolid& b, const XYZWHD& boxA, const XYZWHD& boxB, int32_t operation);

// Visits the ring, classifying each polygon by ClassifyByRay unless it is
// classified already; an unsplit polygon hands its class to its unsplit
// neighbours, which are visited next. `coincide` is the class of a polygon
// that coincides with one of the other solid.
void ClassifyPolygons(BoolSolid& solid, BoolSolid& other, int coincide);

// 1 when a ray from the polygon's test point crosses the other solid an odd
// number of times (inside), else 0; `coincide` when the polygon coincides
// with one of the other solid. The ray runs up the z axis; a ray grazing a
// vertex or an edge nudges the points it touches and starts again, at most
// kMaxRayRestarts times per direction before it turns to a slanted one;
// after the last direction a grazed polygon counts as not crossed.
int ClassifyByRay(const BoolPolygon& p, BoolSolid& solid, BoolSolid& other, int coincide);

// True when the index counts agree and every point of p (the closing one
// aside) lies within 1e-7 of a point of q.
bool PolygonsCoincide(const BoolPolygon& p, const DoublePointList& pPoints, const BoolPolygon& q,
                      const DoublePointList& qPoints);

// The kept faces: points, and the face index in which each face is its
// closed index list, its first index once more, then -1.
struct BoolResult {
  std::vector<XYZ> points;
  std::vector<int32_t> faces;
};

// `BoolOr` keeps the outside polygons of both solids, `BoolDiff` the
// outside ones of a and the inside ones of b, any other value the inside
// ones of both. Empty points: no face was kept.
BoolResult BuildResult(const BoolSolid& a, const BoolSolid& b, int32_t operation);
