// Intersection, union and difference of 2D outlines. Every closed
// single-stroke piece of an operand (a curve, or a member of a group at any
// depth) is one contour, and an operand's contours are filled by the
// even-odd rule. Results are closed Line curves; several make a group
// whose XorRegion style turns inner contours into holes.
#pragma once

#include <cstdint>

#include "engine/geometry/bool_operator.h"

class NamedObject;
class Outline;
class OutlineGroup;

// Combines the outlines by `operation` under `parent`: the curves go into
// the parent when it is a group (which is returned), else into a new
// XorRegion group under it. Null when no contour results and the parent is
// not a group, or for an unknown operation.
Outline* OutlineOP(Outline* first, Outline* second, int operation, NamedObject* parent);
// The same with each operation, adding the curves to `group`.
void AndOutline(Outline* first, Outline* second, OutlineGroup* group);
void OrOutline(Outline* first, Outline* second, OutlineGroup* group);
void DiffOutline(Outline* first, Outline* second, OutlineGroup* group);

// The older interface: results without a parent that the caller owns, or
// one of the arguments where one lies inside the other. A group `a` is
// taken member by member.
// The union: one SingleStroke Line where the two cross; the outline that
// holds the other; else a group of copies of both.
Outline* OrOutline(Outline* a, Outline* b);
// The intersection: the outline lying inside the other; null for disjoint
// outlines.
Outline* AndOutline(Outline* a, Outline* b);
// a without b: null when a lies inside b; a group of copies (XorRegion, b
// a hole) when b lies inside a; a copy of a when they are apart.
Outline* MinusOutline(Outline* a, Outline* b);
