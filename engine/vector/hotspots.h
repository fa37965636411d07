// Hotspots: the clickable areas of a picture. A HotSpot (script class
// "HotSpot") is a plain record under the object that owns it: an outline in
// the picture's coordinates (0 to 1 across it), an action (a link) and an
// information text. To be shown and clicked a picture turns its hotspots
// into hotspot shapes (script class "HotSpotShape"), drawables that carry a
// copy of the outline, the action as their link and the text as their
// hint.
#pragma once

#include <cstdint>

#include "engine/core/geo_types.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/vector/v_shape.h"

class Outline;
class VGraph;

// The style bit, outside the named shape style bits, that marks a vector
// shape as a hotspot shape.
constexpr uint32_t kShapeHotspot = 1u << 31;

class HotSpot : public NamedObject {
 public:
  // Of the script class "HotSpot"; one of its parent's control nodes.
  HotSpot(const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return kKindHotSpot; }
  void BeforeChildClearance() override;
  void Clearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;

  Outline* outline = nullptr;  // referenced
  char* action = nullptr;      // owned
  char* info = nullptr;        // owned
};

// A vector shape drawn over a picture for one hotspot: its link is the
// hotspot's action, its hint the hotspot's information text.
class HotSpotShape : public VShape {
 public:
  // Of the script class "HotSpotShape".
  HotSpotShape(const char* name, NamedObject* parent);
  HotSpotShape(unsigned long classId, const char* name, NamedObject* parent);

  // Marks the shape as a hotspot shape.
  void Initialize() override;
  void Clearance() override;
  // The information text when it is not empty.
  const char* GetInfoText() override;

  // The shape takes a copy of the outline as its child.
  void TakeOutlineCopy(Outline* source);
  // Whether the outline's area covers the point.
  bool Covers(float u, float v);

  char* info = nullptr;  // owned
};

// Makes a hotspot shape under `drawing` for each hotspot of `holder` that
// has an outline (a drawable holder keeps its hotspots as control nodes);
// true when one was made.
bool CreateHotspotShape(NamedDrawingObject* drawing, NamedObject* holder, RGBA lineColour, RGBA fillColour);
// Makes a hotspot under `holder` for each hotspot shape among the children
// of `drawing` (a vector shape with the hotspot mark); true when one was
// made. Such a shape is made free of its proportions first.
bool GetHotspot(NamedDrawingObject* drawing, NamedObject* holder);
// Maps the hotspot shapes of the graph from the unit square onto `rect`;
// nothing for a rectangle without area or the unit square itself.
void ScaleGraphShapesToRect(NamedDrawingObject* graph, XYWH rect);
// Whether the object is a hotspot shape that covers (u, v).
bool HotspotShapeCovers(NamedObject* shape, float u, float v);
// The script classes "HotSpot" and "HotSpotShape".
void InitializeHotspotClasses();
