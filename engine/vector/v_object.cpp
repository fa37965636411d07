/*
 * Gives vector objects their geometry, which is stored in outline coordinates and turned into
 * pixels through the size of the drawable around them. EnclosedGraph finds that drawable and
 * OutlineBoundSize gives the pixels for one outline unit; position, size and hit code multiply or
 * divide by it. Calls on an object without an outline of its own pass down to its vector children,
 * and their boxes are joined on the way back. The fill and stroke are shared through references,
 * which must be dropped before either is freed. Copies for modifiers are flattened into a single
 * shape.
 */
#include "engine/vector/v_object.h"

#include <algorithm>

#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/platform/outline_group.h"
#include "engine/script/objects/dictionary.h"
#include "engine/vector/strokes/v_stroke.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"

namespace {

constexpr unsigned long kTagPlaceThrough = 0x20;  // SizeHint: the object's encloser places its children
constexpr unsigned long kTagChildPercent = 0x4000;
constexpr float kLeastGraphSide = 0.00001f;
constexpr unsigned long kObjOwnedCopy = 0x2000000;  // a copy the object made for itself

}  // namespace

// The far edges are compared, not the sizes. An empty box still counts as a point: {0, 0, 0, 0}
// with {0.4, 0.4, 0.2, 0.2} gives {0, 0, 0.6, 0.6}.
XYWH BoxUnion(const XYWH& a, const XYWH& b) {
  const float left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  const float right = std::max(a.x + a.w, b.x + b.w), bottom = std::max(a.y + a.h, b.y + b.h);
  return XYWH{left, top, right - left, bottom - top};
}

float VectorScaleUnit() { return GetScreenMetrics().pixelUnit[0]; }

// One value shared by all vector objects and handed out by reference; whoever sets it must set it
// back, as DrawOutline does.
unsigned long& VectorDrawingMode() {
  static unsigned long mode = 0;
  return mode;
}

VObject::VObject(const char* name, NamedObject* parent) : VObject(ClassIdByName("VObject"), name, parent) {}

VObject::VObject(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {
  draw_style &= ~kDrawStyleHidden;
  state |= 1;
}

void VObject::Initialize() {
  // WhenAttributeChanged measures the old size with this value, so it must hold the starting style
  // once the object counts as initialised.
  committedStyle = style;
  NamedDrawingObject::Initialize();
  if (fill) AddControlNode(fill);
  if (stroke) AddControlNode(stroke);
}

void VObject::BeforeChildClearance() {
  // The references are given back while the fill and stroke still exist, before the base goes on
  // with the clearance.
  if (fill) fill->SubRefObject(this);
  fill = nullptr;
  if (stroke) stroke->SubRefObject(this);
  stroke = nullptr;
  NamedDrawingObject::BeforeChildClearance();
}

void* VObject::RefObjectDeleted(NamedObject* gone) {
  // The null test matters: without it a null would match an empty fill. The address of the emptied
  // field is returned.
  if (gone && gone == fill) {
    fill = nullptr;
    return &fill;
  }
  if (gone && gone == stroke) {
    stroke = nullptr;
    return &stroke;
  }
  return NamedDrawingObject::RefObjectDeleted(gone);
}

void VObject::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // A replacement of another type leaves the field null, because the cast fails.
  if (old && old == fill) fill = dynamic_cast<VFill*>(now);
  if (old && old == stroke) stroke = dynamic_cast<VStroke*>(now);
  NamedDrawingObject::RefObjectChanged(old, now);
}

void VObject::WhenAttributeChanged(void* field) {
  const bool initialised = flags & kObjInitialized;
  // The field already holds the new style, so the committed one is put back for a moment to
  // measure the old size. The outline is then scaled to keep its size in pixels. In a graph of 200
  // by 100, giving up the ratio changes 100 by 100 into 200 by 100; the factor 0.5 turns a width
  // of 0.4 into 0.2, and both are 40 pixels.
  if (field == &style && initialised) {
    const uint32_t now = style;
    style = committedStyle;
    const WH before = OutlineBoundSize(nullptr);
    style = now;
    const WH after = OutlineBoundSize(nullptr);
    if (!(before == after)) {
      Matrix3 m;
      scale_2d(after.w > 0 ? before.w / after.w : 1, after.h > 0 ? before.h / after.h : 1, m);
      TransformOutline(m);
      if (fill) fill->ResetImage(this);
    }
    committedStyle = style;
    EmptyBox();
  }
  if ((field == &centre || field == &centre.x || field == &centre.y) && initialised) {
    // Unset first, since GetOutlineCenter returns a stored centre as it is.
    outlineCentre = XY{kUnsetValue, kUnsetValue};
    GetOutlineCenter();
  }
  NamedDrawingObject::WhenAttributeChanged(field);
}

// Lists direct children only, in order; deeper ones are reached as each child passes a call on.
// The list is a copy, so the tree may change during a loop.
std::vector<VObject*> VObject::VectorChildren() {
  std::vector<VObject*> children;
  for (TreeNode* node : ChildrenOf(this))
    if (auto* child = dynamic_cast<VObject*>(NamedObjectOf(node))) children.push_back(child);
  return children;
}

// ---- Placement --------------------------------------------------------------------------------

NamedDrawingObject* VObject::EnclosedGraph() {
  // Climbs past vector objects, 3D objects and anything not drawable to the first real drawable.
  // If that one leaves placing to its encloser, the climb goes on, but only through drawable
  // parents, and ends in null when one is not. Callers must allow for null.
  for (NamedObject* up = ParentObject(); up; up = up->ParentObject()) {
    const unsigned long tag = up->ObjTag();
    if ((tag & (kTagVectorObject | kTag3DObject)) || !(tag & kTagDrawable)) continue;
    // Only a drawable can hold the shape; an object that merely answers
    // with the drawable tag is passed.
    auto* graph = dynamic_cast<NamedDrawingObject*>(up);
    if (!graph) continue;
    while (graph && (graph->SizeHint() & kTagPlaceThrough)) {
      NamedObject* above = graph->ParentObject();
      graph = above && (above->ObjTag() & kTagDrawable) ? dynamic_cast<NamedDrawingObject*>(above) : nullptr;
    }
    return graph;
  }
  return nullptr;
}

// Follows an unbroken chain of vector objects, so it gives null where another kind of drawable
// holds the shape, even though EnclosedGraph would find that one.
VGraph* VObject::GetGraph() {
  NamedObject* up = ParentObject();
  if (auto* graph = dynamic_cast<VGraph*>(up)) return graph;
  if (auto* vector = dynamic_cast<VObject*>(up)) return vector->GetGraph();
  return nullptr;
}

// The graph must not be null. Non-client objects measure against the whole untransformed size, the
// others against the client area.
WH VObject::GraphSize(NamedDrawingObject* graph, bool nonClient) {
  if (nonClient) return graph->SizeBeforeTransform();
  if (graph->ObjTag() & kTagChildPercent) return graph->ClientSize4PercentChildren();
  return graph->ClientSize();
}

WH VObject::OutlineBoundSize(NamedDrawingObject* graph) {
  if (!graph) graph = EnclosedGraph();
  // With an absolute scale, or no graph, outline coordinates are taken as pixels.
  if (!graph || (style & kVShapeAbsoluteScale)) return WH{1, 1};
  WH size = GraphSize(graph, draw_style & kDrawStyleNonClient);
  // Keeping the ratio uses the shorter side both ways, so 200 by 100 becomes 100 by 100 and a
  // circle stays round.
  if (!(style & kVShapeDontKeepRatio)) size.w = size.h = std::min(size.w, size.h);
  return size;
}

WH VObject::MySize() {
  if (!EnclosedGraph()) return WH{0, 0};
  const WH graph = OutlineBoundSize(nullptr);
  const XYWH box = BoundRect(0);
  // A box 0.25 wide in a graph size of 200 is 50 pixels wide.
  return WH{graph.w * box.w, graph.h * box.h};
}

XY VObject::PositionBeforeTransform() {
  if (!EnclosedGraph()) return XY{kUnsetValue, kUnsetValue};
  const WH graph = OutlineBoundSize(nullptr);
  const XYWH box = BoundRect(0);
  return XY{graph.w * box.x, graph.h * box.y};
}

XY VObject::DrawPositionBeforeTransform(const XY* base) {
  NamedDrawingObject* graph = EnclosedGraph();
  if (!graph) return XY{kUnsetValue, kUnsetValue};
  // A given base replaces the graph's own drawing position; the offset where its children start is
  // added in either case.
  const XY origin = base ? *base : graph->DrawPositionBeforeTransform(nullptr);
  const XY start = graph->ChildStartXY();
  const XY own = PositionBeforeTransform();
  return XY{origin.x + own.x + start.x, origin.y + own.y + start.y};
}

// Reports the whole outline area of the graph, not the object's own box.
void VObject::BoundRectBeforeTransform(XY& position, WH& size) {
  position = XY{0, 0};
  size = EnclosedGraph() ? OutlineBoundSize(nullptr) : WH{0, 0};
}

void VObject::BoundRect(XY& position, WH& size, const XY* /*base*/, Matrix3* matrix) {
  NamedDrawingObject* graph = EnclosedGraph();
  if (!graph) {
    position = XY{kUnsetValue, kUnsetValue};
    size = WH{0, 0};
    return;
  }
  const XY at = graph->DrawPositionBeforeTransform(nullptr);
  const XY start = graph->ChildStartXY();
  position = XY{at.x + start.x, at.y + start.y};
  // The size is that of the full outline area; ChildBoundRect is the one that narrows it to the
  // object's box.
  size = OutlineBoundSize(graph);
  PlaceInGraph(graph, position, size, matrix);
}

void VObject::ChildBoundRect(XY& position, WH& size, const XY* /*base*/, Matrix3* matrix) {
  NamedDrawingObject* graph = EnclosedGraph();
  if (!graph) {
    position = XY{kUnsetValue, kUnsetValue};
    size = WH{0, 0};
    return;
  }
  const XY at = graph->DrawPositionBeforeTransform(nullptr);
  const XY start = graph->ChildStartXY();
  const WH scale = OutlineBoundSize(graph);
  const XYWH box = BoundRect(0);
  position = XY{at.x + start.x + scale.w * box.x, at.y + start.y + scale.h * box.y};
  size = WH{scale.w * box.w, scale.h * box.h};
  PlaceInGraph(graph, position, size, matrix);
}

void VObject::PlaceInGraph(NamedDrawingObject* graph, XY& position, WH& size, Matrix3* matrix) {
  // Declared out here because m may point at it until the box is transformed. A matrix from the
  // caller is used in place of the graph's, and without either the box stays upright as given.
  Matrix3 own;
  const Matrix3* m = matrix;
  if (!m && graph->GetTransformMatrix(own)) m = &own;
  if (m) {
    XY corner;
    TransformBox(*m, position, corner, size);
  }
  SpaceModifyBoundRect(position, size);
}

bool VObject::GetThisClipRegion(bool margin, os::Region& out) {
  XY position;
  WH size;
  ChildBoundRect(position, size, nullptr, nullptr);
  // An object without area has no clip region, and out is left untouched.
  if (size.w <= 0 || size.h <= 0) return false;
  return NamedDrawingObject::GetThisClipRegion(position, size, margin, out);
}

NamedObject* VObject::GetGraphicEncloser() {
  NamedObject* up = ParentObject();
  if (!up) return nullptr;
  // The question climbs to the outermost vector object, so all members of a nest get the same
  // encloser.
  if (auto* vector = dynamic_cast<VObject*>(up)) return vector->GetGraphicEncloser();
  return NamedDrawingObject::GetGraphicEncloser();
}

bool VObject::PositionConfigure(float x, float y, unsigned char flag) {
  if (!flag || x >= 200000 || y >= 200000) return false;
  // Read before EmptyBox, which clears the very box that BoundRect returns for an object without
  // children.
  const XYWH box = BoundRect(0);
  EmptyBox();
  if (!EnclosedGraph()) return false;
  const WH graph = OutlineBoundSize(nullptr);
  // A graph this small would make the divisions below blow up.
  if (graph.w <= kLeastGraphSide || graph.h <= kLeastGraphSide) return false;
  // The target is turned into outline units and the present corner taken off: x = 50 in a graph
  // size of 200 with the box at 0.1 moves the outline by 0.15.
  TranslateOutline(x / graph.w - box.x, y / graph.h - box.y);
  return true;
}

void VObject::ScaleAboutBox(XY factors) {
  EmptyBox();
  const XYWH box = BoundRect(0);
  Matrix3 m;
  // The top left corner is the pivot, so the object grows or shrinks without moving away from it.
  scale_2d(factors.x, factors.y, XY{box.x, box.y}, m);
  TransformOutline(m);
}

bool VObject::SizeConfigure(float w, float h, unsigned char /*force*/) {
  EmptyBox();
  XYWH box = BoundRect(0);
  const float unit = VectorScaleUnit();
  if (w <= 0) w = unit;
  if (h <= 0) h = unit;
  // A flat box gets one unit as its side, in the cache too, so that the factor below does not
  // divide by zero.
  if (box.w <= 0) box.w = boundBox.w = unit;
  if (box.h <= 0) box.h = boundBox.h = unit;
  const WH graph = OutlineBoundSize(nullptr);
  Matrix3 m;
  // The factor is the wanted size over the present one: 100 pixels in a graph of 200 is 0.5, and
  // over a box width of 0.25 that gives 2.
  scale_2d(w / graph.w / box.w, h / graph.h / box.h, XY{box.x, box.y}, m);
  TransformOutline(m);
  return true;
}

void VObject::SetScale(XY factors) { ScaleAboutBox(factors); }

void VObject::Reparent(TreeNode* newParent) {
  // Finds the graph the object would have under the new parent, which EnclosedGraph cannot tell
  // until the move is made.
  auto graphOf = [](NamedObject* object) -> NamedDrawingObject* {
    if (!object || !(object->ObjTag() & kTagDrawable)) return nullptr;
    if (auto* vector = dynamic_cast<VObject*>(object)) return vector->EnclosedGraph();
    auto* graph = static_cast<NamedDrawingObject*>(object);
    if (InClassNamed(graph, "ImageModified")) graph = DrawableOf(graph->GetGraphicEncloser());
    while (graph && (graph->SizeHint() & kTagPlaceThrough)) graph = DrawableOf(graph->GetGraphicEncloser());
    return graph;
  };
  // Both graphs are measured before the move, because EnclosedGraph follows the parent and would
  // afterwards find only the new one.
  NamedDrawingObject* before = EnclosedGraph();
  NamedDrawingObject* after = graphOf(dynamic_cast<NamedObject*>(newParent));
  XY factors{1, 1};
  if (before && after && !(style & kVShapeAbsoluteScale)) {
    const bool nonClient = draw_style & kDrawStyleNonClient;
    const WH old = GraphSize(before, nonClient);
    const WH now = GraphSize(after, nonClient);
    // Old size over new keeps the size in pixels. Going from 200 by 100 to 400 by 400 gives 0.5
    // and 0.25.
    factors = XY{now.w > 0 ? old.w / now.w : 1, now.h > 0 ? old.h / now.h : 1};
  }
  NamedDrawingObject::Reparent(newParent);
  if (factors.x == 1 && factors.y == 1) return;
  if (!(style & kVShapeDontKeepRatio)) {
    // One factor must serve both sides when the ratio is kept. In the move from 200 by 100 to 400
    // by 400 it is the smaller, 0.25, which matches the shorter sides of 100 and 400.
    const bool grows = factors.x > 1 || factors.y > 1;
    factors.x = factors.y = grows ? std::max(factors.x, factors.y) : std::min(factors.x, factors.y);
  }
  Scale(factors);
}

// ---- Normalized geometry ----------------------------------------------------------------------

XYWH VObject::BoundRect(int mode) {
  // The children are measured anew on each call, and the stored box only answers when there are
  // none. The mode goes to them unchanged.
  const std::vector<VObject*> children = VectorChildren();
  if (children.empty()) return boundBox;
  XYWH box = children.front()->BoundRect(mode);
  for (size_t i = 1; i < children.size(); ++i) box = BoxUnion(box, children[i]->BoundRect(mode));
  boundBox = box;
  return boundBox;
}

void VObject::TransformOutline(const Matrix3& m) {
  // The stored box no longer fits once the outlines change, so it goes first.
  EmptyBox();
  for (VObject* child : VectorChildren()) child->TransformOutline(m);
}

void VObject::TranslateOutline(float dx, float dy) {
  EmptyBox();
  // An unset centre stays unset; adding to the marker would make it pass for a real position.
  if (outlineCentre.x != kUnsetValue) outlineCentre = XY{outlineCentre.x + dx, outlineCentre.y + dy};
  for (VObject* child : VectorChildren()) child->TranslateOutline(dx, dy);
}

void VObject::RotateOutline(XY pivot, double by) {
  for (VObject* child : VectorChildren()) child->RotateOutline(pivot, by);
}

void VObject::ClearInternalPoints() {
  for (VObject* child : VectorChildren()) child->ClearInternalPoints();
  EmptyBox();
}

void VObject::ClearInternalRecords() {
  for (VObject* child : VectorChildren()) child->ClearInternalRecords();
}

XY VObject::GetOutlineCenter() {
  // Worked out on first need and kept until it is unset. The centre is a fraction of the box: 0.5
  // in a box at 0.2, 0.4 wide, gives 0.4. An axis without extent falls back to 0.5.
  if (outlineCentre.x == kUnsetValue || outlineCentre.y == kUnsetValue) {
    const XYWH box = BoundRect(1);
    outlineCentre = XY{box.w > 0 ? box.w * centre.x + box.x : 0.5f, box.h > 0 ? box.h * centre.y + box.y : 0.5f};
  }
  return outlineCentre;
}

void VObject::GetCenterPosition(XYZ& out) {
  // Called to fill in outlineCentre; what goes out is the centre as a fraction of the box.
  GetOutlineCenter();
  out = XYZ{centre.x, centre.y, 0};
}

void VObject::SetCenterPosition(const XYZ& p) {
  centre = XY{p.x, p.y};
  outlineCentre = XY{kUnsetValue, kUnsetValue};
  GetOutlineCenter();
}

void VObject::SetRotation(const XYZ& relative, double to) {
  const XYWH box = BoundRect(1);
  // One pivot is taken from the joint box, so the children turn together and keep their
  // arrangement. They get the difference only: from 0.5 to 0.75 they turn by 0.25.
  const XY pivot{box.w * relative.x + box.x, box.h * relative.y + box.y};
  for (VObject* child : VectorChildren()) child->RotateOutline(pivot, to - angle);
  angle = to;
}

// ---- Passed to the children -------------------------------------------------------------------

bool VObject::SetText(const char* text, unsigned char redraw) {
  // Stops at the first child that takes the text, unlike VGraph::SetText, which offers it to all.
  for (VObject* child : VectorChildren())
    if (child->SetText(text, redraw)) return true;
  return false;
}

bool VObject::Need3DDrawDevice() {
  const std::vector<VObject*> children = VectorChildren();
  return std::any_of(children.begin(), children.end(), [](VObject* c) { return c->Need3DDrawDevice(); });
}

void VObject::SetAngle(double to) {
  for (VObject* child : VectorChildren()) child->SetAngle(to);
}

void VObject::SetShear(const XY& shear) {
  for (VObject* child : VectorChildren()) child->SetShear(shear);
}

void VObject::ClearTransformMatrix() {
  for (VObject* child : VectorChildren()) child->ClearTransformMatrix();
}

void VObject::ResetChildTransformMatrix() {
  // The children are vector objects, which keep records worked out for the graph, so those are
  // what has to go.
  for (VObject* child : VectorChildren()) child->ClearInternalRecords();
}

bool VObject::WhenChildRemoved(NamedObject* /*child*/, unsigned char /*update*/, const os::Region* /*region*/) {
  return true;
}

// ---- Colours ----------------------------------------------------------------------------------

RGBA VObject::GetRGBA() {
  // The first child speaks for the whole object, and opaque white stands in when there is none,
  // while the setters reach every child.
  const std::vector<VObject*> children = VectorChildren();
  return children.empty() ? RGBA{255, 255, 255, 255} : children.front()->GetRGBA();
}

RGBA VObject::GetRGBAIntensity() {
  const std::vector<VObject*> children = VectorChildren();
  return children.empty() ? RGBA{255, 255, 255, 255} : children.front()->GetRGBAIntensity();
}

void VObject::SetRGBAIntensity(float* rgba) {
  for (VObject* child : VectorChildren()) child->SetRGBAIntensity(rgba);
}

void VObject::SetLineColor(RGBA colour, bool whole) {
  for (VObject* child : VectorChildren()) child->SetLineColor(colour, whole);
}

void VObject::SetFillColor(const RGBA& colour, bool whole) {
  for (VObject* child : VectorChildren()) child->SetFillColor(colour, whole);
}

// ---- Picking ----------------------------------------------------------------------------------

float VObject::HitTest(float x, float y, unsigned long& code, Outline*& hit, WH& size) {
  // The code must be zero on entry, since any other value would make the first child look hit. The
  // first hit in child order ends the search.
  for (VObject* child : VectorChildren()) {
    child->HitTest(x, y, code, hit, size);
    if (code) return 0.0f;
  }
  return kHitMissDistance;
}

float VObject::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& hit, XY* local,
                             unsigned char flag) {
  const std::vector<VObject*> children = VectorChildren();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    // Reset for each child, so a hit that names no object is credited to the child just asked.
    NamedDrawingObject* reported = nullptr;
    (*it)->CheckHitState(x, y, code, reported, local, flag);
    if (code) {
      hit = reported ? reported : *it;
      return 0.0f;
    }
  }
  code = 0;
  hit = nullptr;
  return kHitMissDistance;
}

// ---- Tweens and drawing -----------------------------------------------------------------------

VObject* VObject::MakeInBetween(VObject* other, float t, NamedObject* parent) {
  // Objects of different classes give null. VGraph::MakeInBetween ignores the result, so such a
  // pair simply adds nothing.
  if (!other || other->ClassID() != ClassID()) return nullptr;
  auto* result = dynamic_cast<VObject*>(CopySelf(parent, nullptr, 0));
  if (!result) return nullptr;
  for (VObject* child : VectorChildren()) child->MakeInBetween(other, t, result);
  return result;
}

void VObject::RemoveFill() {
  // The local pointer is needed because ForgetFill empties the field. The reference is dropped
  // before the fill is freed.
  if (VFill* own = fill) {
    ForgetFill(own);
    own->RemoveForDelete();
    TreeNode::Free(own);
  }
  for (VObject* child : VectorChildren()) child->RemoveFill();
}

VFill* VObject::MakeRainbowFill(unsigned short rainbowStyle) {
  // An unsupported style is refused before anything changes, so the present fill survives.
  if (rainbowStyle < kVFillLinear || rainbowStyle > 5) return nullptr;
  // A fill of another class is dropped and freed; a rainbow fill already there is kept and only
  // changes its style. By the cast below, the fill is a rainbow one either way.
  if (fill && !dynamic_cast<VFillRainbow*>(fill)) {
    VFill* other = fill;
    ForgetFill(other);
    other->RemoveForDelete();
    TreeNode::Free(other);
  }
  if (!fill) TakeFill(new VFillRainbow(nullptr, this));
  static_cast<VFillRainbow*>(fill)->style = int16_t(rainbowStyle);
  return fill;
}

VFill* VObject::GetRainbowFill() { return dynamic_cast<VFillRainbow*>(fill); }

void VObject::SetSoftEdge(int edge) {
  for (VObject* child : VectorChildren()) child->SetSoftEdge(edge);
}

// Adds the reference that ForgetFill or BeforeChildClearance gives back later. A fill already held
// is not released here, so the caller must let go of it first, as MakeRainbowFill does.
void VObject::TakeFill(VFill* made) {
  if (!made) return;
  made->AddRefObject(this);
  made->flags |= kObjOwnedCopy;
  made->Initialize();
  fill = made;
}

void VObject::ForgetFill(VFill* which) {
  // Only the fill in use can be forgotten, which keeps the references in balance. Freeing it is
  // left to the caller.
  if (!which || which != fill) return;
  fill->SubRefObject(this);
  fill = nullptr;
}

// ---- Copies for modifiers ---------------------------------------------------------------------

Outline* VObject::GetOutline(NamedObject* parentObject, bool& fresh) {
  const std::vector<VObject*> children = VectorChildren();
  // fresh tells the caller whose outline it gets: true for one made under parentObject, false for
  // one that still belongs to a child and must be copied before it is changed or kept.
  fresh = false;
  if (children.empty()) return nullptr;
  if (children.size() == 1) return children.front()->GetOutline(parentObject, fresh);
  fresh = true;
  auto* group = new OutlineGroup(nullptr, parentObject);
  group->Initialize();
  for (VObject* child : children) {
    bool childFresh = false;
    Outline* outline = child->GetOutline(group, childFresh);
    // A fresh outline was already made inside the group; one that belongs to the child is copied
    // in, so the child keeps its own.
    if (outline && !childFresh) outline->Copy(group, nullptr, 0, 1);
  }
  return group;
}

VObject* VObject::CreateModified(Modifier* modifier, VObject* parentObject) {
  // The modifier is only tested for null here. The result is the plain shape, with the outlines of
  // all children joined into one.
  if (!modifier) return nullptr;
  auto* shape = new VShape(nullptr, parentObject);
  shape->style = style;
  bool fresh = false;
  Outline* outline = GetOutline(shape, fresh);
  if (outline && !fresh) outline = dynamic_cast<Outline*>(outline->Copy(shape, nullptr, 0, 1));
  if (outline) {
    outline->flags |= kObjOwnedCopy;
    shape->SetOutline(outline);
  }
  // The first shape found below lends its pen and a copy of its fill, so the looks of later shapes
  // are lost in the flattening.
  if (auto* model = dynamic_cast<VShape*>(FirstOffspringInType(ClassIdByName("VShape"), 0))) {
    shape->pen = model->pen;
    if (model->fill)
      if (auto* copy = dynamic_cast<VFill*>(model->fill->Copy(shape, nullptr, 0, 1))) shape->TakeFill(copy);
  }
  // Comes last, because Initialize records the style and adds the fill as a control node, so both
  // must be in place.
  shape->Initialize();
  return shape;
}

VObject* VObject::CreateShape(NamedDrawingObject* graph, std::span<Modifier* const> before, Modifier* extra,
                              std::span<Modifier* const> after) {
  auto* made = new VObject(nullptr, graph);
  // Each child builds its shape under the new object, so the nesting is kept, unlike in
  // CreateModified.
  for (VObject* child : VectorChildren()) child->CreateShape(made, before, extra, after);
  return made;
}

void VObject::ClearParentModified() {
  // Climbs only through an unbroken run of modified objects and stops at the first parent of
  // another class.
  for (NamedObject* up = ParentObject(); up && InClassNamed(up, "VObjectModified"); up = up->ParentObject())
    if (auto* modified = dynamic_cast<VObject*>(up)) modified->ClearModified();
}

void VObject::DrawOutline(XY& origin, WH& size) {
  // The mode is shared by all drawing, so it holds just for this object and its visible direct
  // children and is then set to 0, whatever it was before.
  VectorDrawingMode() = 0x38;
  DrawSelf(origin, size);
  for (VObject* child : VectorChildren())
    if (!(child->draw_style & kDrawStyleHidden)) child->DrawSelf(origin, size);
  VectorDrawingMode() = 0;
}
