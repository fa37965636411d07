// Vector objects: drawables without a position of their own whose geometry
// is an outline in normalized coordinates, placed and sized by their graph
// (the nearest enclosing drawable that is not a vector object). A plain
// VObject holds other vector objects and passes its operations on to them,
// so it is also the behaviour of vector groups.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/geo_types.h"
#include "engine/platform/named_drawing_object.h"

class Modifier;
class Outline;
class VFill;
class VStroke;
class VGraph;
class VShape;

// Bits of the style of vector objects (the set "VShapeStyle").
enum VShapeStyleBit : uint32_t {
  kVShapeAbsoluteScale = 1u << 2,  // the outline holds pixel-sized coordinates
  kVShapePenBehind = 1u << 4,      // the pen is drawn before the fill
  kVShapePenScale = 1u << 8,       // the pen grows with the drawn size of the outline
  kVShapeDontKeepRatio = 1u << 9,  // the graph size keeps its proportions
  kVShapeSolidPick = 1u << 14,     // the inside is hit even without a fill
};

// Class tags of vector objects.
constexpr unsigned long kTagVObject = 0x601001;
constexpr unsigned long kKindVObject = 71;
constexpr unsigned long kKindVGraph = 38;

// The smallest box holding both boxes.
XYWH BoxUnion(const XYWH& a, const XYWH& b);

class VObject : public NamedDrawingObject {
 public:
  VObject(const char* name, NamedObject* parent);
  VObject(unsigned long classId, const char* name, NamedObject* parent);

  unsigned long ObjTag() override { return kTagVObject; }
  unsigned long ObjTag2() override { return kKindVObject; }
  unsigned long SizeHint() override { return (style & kVShapeAbsoluteScale) ? 0 : 3; }
  unsigned long GetRenderCap() override { return 63; }
  void Initialize() override;
  void BeforeChildClearance() override;
  void* RefObjectDeleted(NamedObject* gone) override;
  void RefObjectChanged(NamedObject* old, NamedObject* now) override;
  void WhenAttributeChanged(void* field) override;

  // ---- Placement by the graph
  // The graph that places the object; null without one.
  virtual NamedDrawingObject* EnclosedGraph();
  // The parent when it is a VGraph, through vector parents.
  virtual VGraph* GetGraph();
  // The size that turns normalized coordinates into pixels: (1, 1) with
  // AbsoluteScale or without a graph, else the graph's client size, both
  // sides the smaller one unless DontKeepRatio.
  WH OutlineBoundSize(NamedDrawingObject* graph) override;
  WH MySize() override;
  XY PositionBeforeTransform() override;
  XY DrawPositionBeforeTransform(const XY* base) override;
  void BoundRectBeforeTransform(XY& position, WH& size) override;
  // The graph's client area; the object's own part of it.
  void BoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) override;
  void ChildBoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) override;
  bool GetThisClipRegion(bool margin, os::Region& out) override;
  using NamedDrawingObject::GetThisClipRegion;
  NamedObject* GetGraphicEncloser() override;
  bool PositionConfigure(float x, float y, unsigned char flag) override;
  bool SizeConfigure(float w, float h, unsigned char force) override;
  void SetScale(XY factors) override;
  // Keeps the drawn size when the object moves to a graph of another size.
  void Reparent(TreeNode* newParent) override;

  // ---- Normalized geometry
  // The cached bounds (mode 0), computed when emptied: here the children's
  // union.
  virtual XYWH BoundRect(int mode);
  using NamedDrawingObject::BoundRect;
  // The drawable's box relative to its size is that of the cached bounds.
  XYWH RelativeBoundRect() override { return BoundRect(0); }
  void EmptyBox() { boundBox = XYWH{0, 0, 0, 0}; }
  virtual void AddStrokeRect(XYWH& /*box*/) {}
  virtual void TransformOutline(const Matrix3& m);
  virtual void TranslateOutline(float dx, float dy);
  virtual void RotateOutline(XY centre, double angle);
  virtual void Scale(XY factors) { SetScale(factors); }
  virtual void ClearInternalPoints();
  virtual void ClearInternalRecords();
  virtual XY GetOutlineCenter();
  void GetCenterPosition(XYZ& centre) override;
  void SetCenterPosition(const XYZ& centre) override;
  XY GetOriginalCenter() override { return outlineCentre; }
  void SetRotation(const XYZ& relative, double angle) override;
  double GetAngle() override { return angle; }

  // ---- Passed to the children
  // The first child that takes the text ends the offer.
  bool SetText(const char* text, unsigned char redraw) override;
  bool Need3DDrawDevice() override;
  void SetAngle(double to) override;
  void SetShear(const XY& shear) override;
  void ClearTransformMatrix() override;
  void ResetChildTransformMatrix() override;
  bool WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) override;

  // ---- Colours, passed to the children
  RGBA GetRGBA() override;
  RGBA GetRGBAIntensity() override;
  void SetRGBAIntensity(float* rgba) override;
  virtual void SetLineColor(RGBA colour, bool whole);
  void SetFillColor(const RGBA& colour, bool whole) override;

  using NamedDrawingObject::HitTest;
  // ---- Picking: x, y in normalized coordinates, size the graph size.
  virtual float HitTest(float x, float y, unsigned long& code, Outline*& hit, WH& size);
  float CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& child, XY* local,
                      unsigned char flag) override;

  // ---- Tweens
  // A copy of this object under `parent` whose children are the in-betweens
  // of this object's children with `other`; null for another class.
  virtual VObject* MakeInBetween(VObject* other, float t, NamedObject* parent);

  // ---- Copies for modifiers
  // One outline standing for the children: a single child's, else a new
  // group under `parent` holding theirs (fresh: the outline is new and
  // belongs to `parent`).
  virtual Outline* GetOutline(NamedObject* parent, bool& fresh);
  using NamedDrawingObject::GetOutline;
  // A shape under `parent` whose outline is this object's, with the pen
  // and fill of the first shape below; null without a modifier.
  virtual VObject* CreateModified(Modifier* modifier, VObject* parent);
  // The object as the modifiers change it, made under `graph`: here a plain
  // VObject holding its children's.
  virtual VObject* CreateShape(NamedDrawingObject* graph, std::span<Modifier* const> before, Modifier* extra,
                               std::span<Modifier* const> after);
  // The pen, evolvements and fill (a rainbow's ends moved by the modifier)
  // that a modified copy of this object shows; nothing here.
  virtual void CopyModifiedFill(VShape* /*target*/, Modifier* /*modifier*/) {}
  // A copy of the stroke for a modified copy; nothing here.
  virtual void CopyModifiedStroke(VShape* /*target*/) {}
  // Every modified object straight above drops its cached copy (the walk
  // ends at the first ancestor that is no "VObjectModified").
  void ClearParentModified();
  // Drops the cached modified copy; nothing for objects that keep none.
  virtual void ClearModified() {}

  using NamedDrawingObject::DrawOutline;
  // ---- Drawing
  // Draws the object and its visible children as outlines only.
  void DrawOutline(XY& origin, WH& size);

  // ---- Fills
  // The own fill removed and freed, then the children's.
  virtual void RemoveFill();
  // The rainbow fill of a style from Linear to Conical (another kind of
  // fill is removed), made when missing; null for other styles.
  VFill* MakeRainbowFill(unsigned short rainbowStyle);
  // The fill when it is a rainbow; null otherwise.
  VFill* GetRainbowFill();
  virtual void SetSoftEdge(int edge);
  // Makes `made` the object's fill: a counted, owned child and control
  // node, initialised.
  void TakeFill(VFill* made);
  // Drops the fill without freeing it when it is `which`.
  void ForgetFill(VFill* which);

  XY centre{0.5f, 0.5f};                       // script "center"
  XY outlineCentre{kUnsetValue, kUnsetValue};  // the pivot in normalized coordinates
  XYWH boundBox{0, 0, 0, 0};                   // cached; not computed when w or h ≤ 0
  uint32_t style = 0;                          // script "style", a VShapeStyle set
  uint32_t committedStyle = 0;
  double angle = 0;
  VFill* fill = nullptr;      // script "fill", a child held by pointer
  VStroke* stroke = nullptr;  // script "stroke", a child held by pointer

 protected:
  // The graph's size by its kind, before the ratio is kept.
  static WH GraphSize(NamedDrawingObject* graph, bool nonClient);
  // The vector children in order.
  std::vector<VObject*> VectorChildren();
  // Scales the points by the factors about the top left of the bounds.
  void ScaleAboutBox(XY factors);
  // A box of the graph's through the graph's transform (or `matrix`) and
  // the space modifiers.
  void PlaceInGraph(NamedDrawingObject* graph, XY& position, WH& size, Matrix3* matrix);
};

// The flags of outline drawing while a vector object draws (the
// drawing-mode word): 0 normally, the feedback bits while outlines alone
// are drawn.
unsigned long& VectorDrawingMode();
// The application's scale unit: the pixels of one unit of geometric scalars.
float VectorScaleUnit();
