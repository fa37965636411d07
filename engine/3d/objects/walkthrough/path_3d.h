// Path3D (script class "Path3D"): a 3D outline that the walk-through world
// walks the viewer along, entered from a doorway that refers to it, with two
// further outlines for the way into and out of the path. The path keeps the
// scene's state of the walk along it: the current segment, the distance
// walked on it and, when the walk goes from the last point to the first, a
// reversed copy of the points.
//
// Main thread only.
#pragma once

#include "engine/3d/objects/lines/outline_3d.h"
#include "engine/platform/point_stream_spare.h"

// The kind (ObjTag2) of paths.
constexpr unsigned long kKindPath3D = 121;
// The segment start's x while the walk has not started.
constexpr float kPathNotStarted = 100000.0f;

class Path3D : public Outline3D {
 public:
  Path3D(unsigned long classId, const char* name, NamedObject* parent);

  // ---- Object model
  void Clearance() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  unsigned long ObjTag2() override { return kKindPath3D; }
  Outline* PathOutline() override { return GetOutline(); }

  // ---- The walk along the path (run by the scene's movement step)
  // Moves `position` by `step` along the path and turns `direction` with
  // it; true when the walk reached an end of the path.
  bool StepAlongPath(XYZ& position, XYZ& direction, float step);
  // Walks the points from the end nearer to `position`.
  void ChooseDirection(XYZ position);

  // Script fields.
  NamedObject* way_in = nullptr;   // referenced
  NamedObject* way_out = nullptr;  // referenced

  // The walk: the segment from `segmentStart` to `segmentEnd` with their
  // directions, `walked` along its `segmentLength`, `segmentIndex` the index
  // of the segment's end point.
  XYZ segmentStart{kPathNotStarted, 0, 0};
  XYZ segmentEnd{0, 0, 0};
  XYZ startDirection{0, 0, 0};
  XYZ endDirection{0, 0, 0};
  float walked = 0;
  float segmentLength = 0;
  int segmentIndex = 0;
  // The path's 3D points in reverse order while the walk goes backwards.
  OwnedGeoStream reversedPoints;

 private:
  // Point i of the points the walk uses and the direction there, taken
  // through the path's placement; false for a path without 3D points.
  bool WalkPoint(int i, XYZ& point, XYZ& direction);
  // The walk ends on point `last`: true.
  bool EndWalk(int last, XYZ& position, XYZ& direction);
};

Path3D* AsPath3D(TreeNode* node);

// The class "Path3D" (on "Outline3D").
void RegisterPath3DClass();
