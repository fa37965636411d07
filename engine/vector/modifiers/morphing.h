// Morphing: a point modifier that warps 2D outlines by pairs of control
// lines. Every point follows each line's motion from its start to its end
// position (the similarity that maps the start segment onto the end
// segment), weighted by its nearness to the end line (a field warp). The
// lines come as four floats a segment, or from two polygons of points.
#pragma once

#include <span>

#include "engine/geometry/geo_stream.h"
#include "engine/vector/modifiers/modifier.h"

class Morphing : public Modifier {
 public:
  using Modifier::Modifier;

  void Clearance() override;
  using Modifier::Modify;
  // Groups warp their members; a curve with "ControlPoint" its control
  // points, any other single stroke its draw points.
  void Modify(Outline*& outline, unsigned char onGroup) override;
  Modifier* MakeInBetween(float t, Modifier* other, unsigned char& made, NamedObject* parent) override;

  GeoStream* startLines = nullptr;   // script "start_lines", owned: x1, y1, x2, y2 a segment
  GeoStream* endLines = nullptr;     // script "end_lines", owned
  GeoStream* startPoints = nullptr;  // script "start_points", owned: a polygon
  GeoStream* endPoints = nullptr;    // script "end_points", owned

 private:
  // Makes the lines from the polygons when neither is given; false while
  // either is missing.
  bool EnsureLines();
};

// Moves 2D points (x, y pairs) by the field warp of the segment pairs, in
// place. A start segment without length has no similarity and is left out.
void WarpByLinePairs(const GeoStream* startLines, const GeoStream* endLines, std::span<XY> points);
// The same for two points.
void WarpPairByLinePairs(const GeoStream* startLines, const GeoStream* endLines, XY& a, XY& b);
