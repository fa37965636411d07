// Vector outlines as objects: a group holds closed contours, each made of
// straight-line and B-spline curves whose points are x, y pairs in logical
// units. Outline characters, vector shapes and extrusions read them.
#pragma once

#include <vector>

#include "engine/core/geo_types.h"
#include "engine/script/objects/named_object.h"

// The object flags every made outline group carries.
constexpr unsigned long kOutlineGroupFlags = 0x1800;

// A curve of an outline: its points, filled by its maker before Initialize.
class OutlineCurve : public NamedObject {
 public:
  OutlineCurve(unsigned long classId, const char* name, NamedObject* parent);

  std::vector<XY> points;
};

// An outline whose children are outlines.
class OutlineGroup : public OutlineCurve {
 public:
  OutlineGroup(const char* name, NamedObject* parent);
};

// Straight lines through the points (script class "Line").
class OutlineCurveLine : public OutlineCurve {
 public:
  OutlineCurveLine(const char* name, NamedObject* parent);
};

// A B-spline through the points; kind 2 is quadratic: every point but the
// first and last is an off-curve control, and between two controls the
// curve passes their middle.
class OutlineCurveBSpline : public OutlineCurve {
 public:
  static constexpr int kQuadratic = 2;
  OutlineCurveBSpline(const char* name, NamedObject* parent);

  int splineKind = kQuadratic;
};
