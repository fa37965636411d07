// Text flow: the drawable children of a flow ("Flow") run along or inside
// the outlines of its flow elements ("FlowOn" paths, "FlowIn" areas), one
// element after the other; items that fit nowhere are hidden. One-character labels
// ("LabelTF") are the usual items: the flow splits longer label texts into
// such labels when it is initialised.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/geo_stream.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/path_measure.h"
#include "engine/ui/containers/groups/object_group.h"
#include "engine/ui/controls/label/label.h"

class Outline;
class OutlineGroup;
class OutlineText;
class OutlinePrimitive;
class VTextFlow;

// Bits of "flow_style" (the set "TOFlowStyle").
enum TextFlowStyleBit : uint32_t {
  kTextFlowAbove = 1u << 2,
  kTextFlowBelow = 1u << 3,
  kTextFlowThrough = 1u << 4,
  kTextFlowLoop = 1u << 9,
  kTextFlowVertical = 1u << 10,
  kTextFlowFill = 1u << 11,
};

// The object tag of flows and flow elements.
constexpr unsigned long kTagTextFlow = 0x401001;

// A one-character label with an extra gap before it along the run and a
// shift across it.
class LabelTF : public Label {
 public:
  LabelTF(unsigned long classId, const char* name, NamedObject* parent);
  XY PositionBeforeTransform() override { return NamedDrawingObject::PositionBeforeTransform(); }
  // The references that elements hold on their first and last items do not
  // count.
  bool IsReferred(NamedObject* within) override;

  float space = 0;
  float offset = 0;
};

// (space, offset) of a "LabelTF" in application units; (0, 0) for anything
// else.
XY GetLabelTFSpacing(NamedDrawingObject* item);

// A container of the run bound to one outline.
class FlowElement : public ObjectGroup {
 public:
  FlowElement(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag() override { return kTagTextFlow; }
  unsigned long GetRenderCap() override { return 63; }
  Outline* GetOutline() override { return outline; }
  using NamedDrawingObject::GetOutline;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* member) override;

  // Moves the outline so that its bounding rectangle starts at (x, y);
  // percentages are refused.
  bool PositionConfigure(float x, float y, unsigned char flag) override;
  void SetRotation(const XYZ& point, double angle) override;
  // Turns the outline about the centre of its bounding rectangle.
  void SetAngle(double angle) override;
  void RotateOutline(float x, float y, float angle);
  double GetAngle() override;
  void SetShear(const XY& shear) override;
  XY GetShear() override;
  void HFlip(float x, bool unused) override;
  void VFlip(float y, bool unused) override;
  // The centre as fractions of the outline's rectangle.
  void GetCenterPosition(XYZ& centre) override;
  void SetCenterPosition(const XYZ& centre) override;
  XY GetElementCentre();
  // The bounds of the placed items; the zero rectangle without any.
  void SelfBoundRect(XYWH& rect) override;
  void ChildBoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) override;
  XYWH GetItemsRect();
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  void SetFillColor(const RGBA& color, bool changeAlpha) override;

  // Places items from `first` on; leaves in `first` the first item not
  // placed and in `distance` what the next element starts with. False when
  // the element does not run at all.
  virtual bool LayoutElement(VTextFlow* /*flow*/, NamedDrawingObject*& /*first*/, float& /*distance*/) { return false; }
  virtual void ResetElement() {}
  // The outline's bounding rectangle, or the default rectangle without one.
  XYWH GetOutlineRect();
  // "spacing" in application units (percentages mean nothing here).
  float Spacing() const;

  NamedDrawingObject* FirstItem() const { return first_item; }
  NamedDrawingObject* LastItem() const { return last_item; }

  Outline* outline = nullptr;
  float spacing = 0;
  uint32_t flow_style = 69;
  float capacity = 0;

 protected:
  // Transforms the outline and lets the next layout place the items anew.
  void TransformOutline(const Matrix3& m);
  // The outline's own angle and shear are kept by a text outline, which
  // places its glyphs with them.
  OutlineText* TextOutline();
  OutlinePrimitive* PrimitiveOutline();
  // Moves the outline by `delta`: a primitive puts its centre, a text its
  // start, at its bounds' centre (origin) moved by delta.
  void MoveOutline(XY delta);
  // What both kinds of element answer for regions and hits.
  bool PlacedItemsRegion(bool margin, os::Region& out);
  float OutlineHitState(unsigned long& code, NamedDrawingObject*& child);
  friend class VTextFlow;
  friend class AreaLayout;
  // The placed items, from the first to the last, leaving out elements.
  std::vector<NamedDrawingObject*> PlacedItems();
  void SetPlacedRange(NamedDrawingObject* first, NamedDrawingObject* last);
  void DropPlacedRange();

  bool laid_out = false;
  float start_distance = -1.0f;
  XY centre_fraction{kUnsetCoordinate, kUnsetCoordinate};

 private:
  NamedDrawingObject* first_item = nullptr;
  NamedDrawingObject* last_item = nullptr;
};

// An element that sets its items one after another along its path.
class FlowOn : public FlowElement {
 public:
  FlowOn(unsigned long classId, const char* name, NamedObject* parent);
  void Initialize() override;
  bool LayoutElement(VTextFlow* flow, NamedDrawingObject*& first, float& distance) override;
  void ResetElement() override;
  // The union of the shown items' regions; empty without items.
  bool GetThisClipRegion(bool margin, os::Region& out) override;
  using NamedDrawingObject::GetThisClipRegion;
  // No hit without an outline; otherwise the hit passes on to the items.
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;

 private:
  // Where the run starts on the scaled polyline for a distance along the
  // unscaled outline.
  float ScaledStart(const GeoStream* points, int dimension, const std::vector<float>& scaled, float distance);
  void PlaceOnPath(NamedDrawingObject* item, const XYZ& point, const XYZ& direction);
};

// An element that pours its items into the area of its outline, row by
// row, each row as tall as its tallest item and split into the spans where
// it lies inside the outline.
class FlowIn : public FlowElement {
 public:
  FlowIn(unsigned long classId, const char* name, NamedObject* parent);
  void Initialize() override;
  bool LayoutElement(VTextFlow* flow, NamedDrawingObject*& first, float& distance) override;
  void ResetElement() override;
  bool GetThisClipRegion(bool margin, os::Region& out) override;
  using NamedDrawingObject::GetThisClipRegion;
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char boxOnly) override;
  // The inside length of the lines laid across the outline one row step
  // apart; 0 for an outline without area.
  float AreaMeasure();

  // The most lines an area is measured with: taller areas get a longer
  // row step.
  static constexpr float kMaxAreaLines = 100000.0f;

 private:
  friend class AreaLayout;
  float line_step = 0.01f;
  XYWH outline_rect{};
};

// An item of the run with no behaviour of its own.
class FlowBreak : public NamedDrawingObject {
 public:
  FlowBreak(unsigned long classId, const char* name, NamedObject* parent);
};

// The flow: lays its items out over its elements.
class VTextFlow : public ObjectGroup {
 public:
  VTextFlow(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag() override { return kTagTextFlow; }
  unsigned long GetRenderCap() override { return 63; }
  void Initialize() override;
  void WhenAttributeChanged(void* member) override;
  NamedObject* WhenChildAdded(NamedObject* child, unsigned char update) override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;
  bool PositionConfigure(float, float, unsigned char) override { return false; }
  bool ChildRequestMove(NamedDrawingObject*, float, float) override { return false; }
  void DrawSelf(XY& pos, WH& size) override;
  using NamedDrawingObject::DrawSelf;
  bool ConfigureChildren(void* unused) override;
  // The union of the regions of the elements that placed items; none
  // without children.
  bool GetThisClipRegion(bool margin, os::Region& out) override;
  using NamedDrawingObject::GetThisClipRegion;
  // Turning goes to every element's outline, then the items are laid out
  // again on the turned paths.
  void SetRotation(const XYZ& point, double angle) override;
  void SetAngle(double angle) override;
  void RotateElements(float x, float y, float angle);
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  void SetFillColor(const RGBA& color, bool changeAlpha) override;
  // A motion step moves every element's outline, a scale step resizes the
  // flow; other steps are the drawable's.
  void StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) override;
  void SetShear(const XY& shear) override;
  XY GetShear() override;
  void HFlip(float x, bool unused) override;
  void VFlip(float y, bool unused) override;
  void GetCenterPosition(XYZ& centre) override;
  void SetCenterPosition(const XYZ& centre) override;
  XY GetFlowCentre();
  // The bounds of the items the elements placed.
  XYWH GetFlowBoundRect();
  // The flow and its items are picked where the items are; the elements
  // are neither picked nor drawn.
  void PickHit(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
               const Matrix3* matrix) override;
  void PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
                    const Matrix3* matrix) override;
  void DrawChildren(XY& pos, WH& size, WinObject* win) override;
  void DrawChildren(ObjectTreeList* node, XY& pos) override;
  // A copy is not initialised again (its labels are split already); both
  // are laid out again when the flow was.
  Object* Copy(Object* parent, Dictionary* map, const char* name, int anonymousId, unsigned char configure) override;
  using ObjectGroup::Copy;

  bool LayoutFlow(NamedDrawingObject*& first, float& distance);
  void ResetFlow();
  // ResetFlow, then LayoutFlow from the first item with the distance.
  void Relayout();
  // The "Flow" method: a new distance and a fresh layout.
  void FlowFrom(float newDistance);
  std::vector<FlowElement*> Elements();
  bool IsLaidOut() const { return laid_out; }

  float distance = 0;
  float capacity = 0;

 private:
  template <typename Turn>
  void TurnElements(Turn turn);
  void LayoutWhenNeeded();
  void RelayoutWhenInitialized();

  bool laid_out = false;
  float start_distance = -1.0f;
  XY centre_fraction{kUnsetCoordinate, kUnsetCoordinate};
};

// The next drawable child of the flow after `item` that is not an element;
// the first with no item; null at the end.
NamedDrawingObject* NextFlowItem(VTextFlow* flow, NamedDrawingObject* item);
// The bounds of the elements' outline rectangles, in child order; `rect` is
// left as it was when the flow has no element.
void GetFlowElementsRect(VTextFlow* flow, XYWH& rect);
// A new outline group under the flow holding the outline of every item
// at the item's place; initialised, owned by the caller.
OutlineGroup* GetTextFlowOutline(VTextFlow* flow, XY position, WH size);
// Splits the text of every "LabelTF" child into one-character labels.
void SplitLabelTFText(VTextFlow* flow);
