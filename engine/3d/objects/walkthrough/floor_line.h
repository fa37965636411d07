// The floor-plane reading of outlines shared by regions and rooms: a 3D
// outline is read through its points' (x, z), kept as a cached 2D line (or
// group of lines) that is a built-in child of its owner and is made again
// when the outline changes shape.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"

class NamedObject;
class Outline;

// Moves on whenever the outline or one of its members changes shape.
uint64_t ShapeStamp(Outline* shape);

// The first crossing, in point order, of the segment from -> to with the
// strokes of `shape`, and the direction of the edge crossed; false when the
// segment crosses none.
bool FirstCrossing(Outline* shape, XY from, XY to, XY& hit, XY& edge);

class FloorLine {
 public:
  // The 2D line through the (x, z) of the 3D `shape`'s points, a built-in
  // child of `owner`; null for fewer than 3 points. With `perMember` a
  // group that is not a single stroke gives a group of lines, one for each
  // member stroke of 3 points or more.
  Outline* For(Outline* shape, NamedObject* owner, bool perMember);
  // The next For makes the line again. The line itself goes then, not
  // now: this may run while the owner's tree is being taken down.
  void Forget() { stale_ = true; }
  // The line was deleted with the owner's other built-in children.
  void Released() { line_ = nullptr; }

 private:
  void FreeLine();

  Outline* line_ = nullptr;
  Outline* source_ = nullptr;
  uint64_t stamp_ = 0;
  bool stale_ = false;
};
