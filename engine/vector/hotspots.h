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

class Outline;

// Shape style bits: the shape may be stretched out of its proportions,
// and the mark of hotspot shapes.
constexpr uint32_t kShapeDontKeepRatio = 1u << 9;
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

class HotSpotShape : public NamedDrawingObject {
 public:
  // Of the script class "HotSpotShape".
  HotSpotShape(const char* name, NamedObject* parent);

  unsigned long ObjTag2() override { return kKindVectorShape; }
  // Marks the shape as a hotspot shape.
  void Initialize() override;
  void BeforeChildClearance() override;
  void Clearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  // The information text when it is not empty.
  const char* GetInfoText() override;

  // The shape takes a copy of the outline as its child.
  void TakeOutlineCopy(Outline* source);
  // Whether the outline's area covers the point.
  bool Covers(float u, float v);

  uint32_t shapeStyle = kShapeDontKeepRatio;
  RGBA lineColor{0, 0, 0, 255};
  RGBA fillColor{255, 255, 255, 255};
  Outline* outline = nullptr;  // referenced; a child of the shape
  char* info = nullptr;        // owned
};

// Makes a hotspot shape under `drawing` for each hotspot of `holder` that
// has an outline (a drawable holder keeps its hotspots as control nodes);
// true when one was made.
bool CreateHotspotShape(NamedDrawingObject* drawing, NamedObject* holder, RGBA lineColour, RGBA fillColour);
// Whether the object is a hotspot shape that covers (u, v).
bool HotspotShapeCovers(NamedObject* shape, float u, float v);
// The script classes "HotSpot" and "HotSpotShape".
void InitializeHotspotClasses();
