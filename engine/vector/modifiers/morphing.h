// Morphing: a point modifier that warps 2D outlines by pairs of control
// lines. Every point follows each line's motion from its start to its end
// position (the similarity that maps the start segment onto the end
// segment), weighted by its nearness to the end line (a field warp). The
// lines come as four floats a segment, or from two polygons of points.
#pragma once

#include <span>

#include "engine/core/geo_types.h"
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

  // Script blocks of floats, owned.
  void* startLines = nullptr;   // script "start_lines": x1, y1, x2, y2 a segment
  void* endLines = nullptr;     // script "end_lines"
  void* startPoints = nullptr;  // script "start_points": a polygon, x, y a point
  void* endPoints = nullptr;    // script "end_points"

 private:
  // Makes the lines from the polygons when neither is given; false while
  // either is missing.
  bool EnsureLines();
};

// Moves 2D points by the field warp of the segment pairs (four floats a
// segment), in place. A start segment without length has no similarity and
// is left out.
void WarpByLinePairs(std::span<const float> startLines, std::span<const float> endLines, std::span<XY> points);
// The same for two points.
void WarpPairByLinePairs(std::span<const float> startLines, std::span<const float> endLines, XY& a, XY& b);
