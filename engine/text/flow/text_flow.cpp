/*
 * Carries the items of a text flow, its children that are not elements, onto the outlines of its
 * elements. LayoutFlow hands one pair of references, the next item and the start distance, through
 * the elements in child order; an element places what it can, remembers the first and last item of
 * its run and leaves the rest, and leftovers are hidden at the end. The laid_out flag lets
 * drawing, picking and bounds lay out on demand. When a flow is initialized its labels are split
 * into single characters, which are then placed one by one.
 */
#include "engine/text/flow/text_flow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/transform_2d.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/object_tree_list.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_group.h"
#include "engine/platform/outline_primitive.h"
#include "engine/platform/outline_text.h"
#include "engine/script/objects/copy_record.h"
#include "engine/script/script_context.h"
#include "engine/platform/draw/font_node.h"

namespace {

struct StreamFree {
  void operator()(GeoStream* s) const { MemFree(s); }
};
using GeoStreamPtr = std::unique_ptr<GeoStream, StreamFree>;

// A geometric scalar as a length: percentages (of `whole`) only when
// `whole` is given; pixel counts as lengths of that many pixels; other
// marks 0.
float DecodeLength(float v, const float* whole) {
  // The bands are tested from the highest down, so the first start that is reached decides. A mark
  // 2500 above kGeoRelativeZero stands for a quarter: with a whole of 80 it gives 20.
  if (v >= kGeoRelativeStart) return whole ? (v - kGeoRelativeZero) * 0.0001f * *whole : 0.0f;
  if (v >= kGeoPixelBandStart) return (v - kGeoPixelZero) * drawable_clip::PixelLength(1);
  if (v >= kGeoUnset) return 0.0f;
  return v;
}

bool IsElement(NamedObject* node) { return dynamic_cast<FlowElement*>(node) != nullptr; }

// Groups (the elements among them) are neither picked nor drawn by a flow.
bool IsGroupKind(NamedDrawingObject* child) { return child->ObjTag2() == kKindObjectGroup; }

// A centre from fractions of a rectangle; unset fractions become 0.5, and
// a side without extent gives 0.5 for its coordinate.
XY CentreIn(const XYWH& rect, XY& fraction) {
  // The defaults are written back through the reference: GetElementCentre and GetFlowCentre
  // thereby fix them in the member, while the GetCenterPosition methods pass a copy.
  if (fraction.x == kUnsetCoordinate) fraction.x = 0.5f;
  if (fraction.y == kUnsetCoordinate) fraction.y = 0.5f;
  return XY{rect.w > 0 ? rect.x + rect.w * fraction.x : 0.5f, rect.h > 0 ? rect.y + rect.h * fraction.y : 0.5f};
}

// Answers the fractions themselves when both are set, and the computed centre otherwise, so the
// meaning of out depends on whether the fractions were set.
void CentrePosition(const XY& fraction, const XY& centre, XYZ& out) {
  const bool unset = fraction.x == kUnsetCoordinate || fraction.y == kUnsetCoordinate;
  out = unset ? XYZ{centre.x, centre.y, 0} : XYZ{fraction.x, fraction.y, 0};
}

// The bounds of both; `first` says the union has nothing yet.
void Include(XYWH& bounds, const XYWH& r, bool& first) {
  if (first) {
    bounds = r;
    first = false;
    return;
  }
  const float right = std::max(bounds.x + bounds.w, r.x + r.w);
  const float bottom = std::max(bounds.y + bounds.h, r.y + r.h);
  bounds.x = std::min(bounds.x, r.x);
  bounds.y = std::min(bounds.y, r.y);
  bounds.w = right - bounds.x;
  bounds.h = bottom - bounds.y;
}

}  // namespace

// ---- LabelTF

LabelTF::LabelTF(unsigned long classId, const char* name, NamedObject* parent) : Label(classId, name, parent) {}

// Space goes along the run and offset across it, both as lengths; percentages are of the label's
// own size. Items of other types answer zero, so callers need not test the type.
XY GetLabelTFSpacing(NamedDrawingObject* item) {
  auto* label = dynamic_cast<LabelTF*>(item);
  if (!label) return zeroPoint;
  const WH size = label->SizeBeforeTransform();
  return XY{DecodeLength(label->space, &size.w), DecodeLength(label->offset, &size.h)};
}

// Tells whether something refers to the label for its own sake. Internal objects, the encloser and
// elements that hold the label as an end of their run are passed over; within, when given, limits
// the question to referrers below it.
bool LabelTF::IsReferred(NamedObject* within) {
  NamedObject* encloser = Encloser();
  for (NamedObject* r = referrers.First(); r; r = referrers.Next()) {
    if ((r->flags & kObjInternal) || r == encloser) continue;
    if (within && !within->IsAncestorOf(r, nullptr)) continue;
    auto* element = dynamic_cast<FlowElement*>(r);
    if (!element || (element->FirstItem() != this && element->LastItem() != this)) return true;
  }
  return false;
}

// ---- FlowElement

FlowElement::FlowElement(unsigned long classId, const char* name, NamedObject* parent)
    : ObjectGroup(classId, name, parent) {}

void FlowElement::BeforeChildClearance() {
  // The references are given back before the base class takes over, so by then this element is no
  // longer a referrer of its run or outline.
  DropPlacedRange();
  if (outline) {
    outline->SubRefObject(this);
    outline = nullptr;
  }
  ObjectGroup::BeforeChildClearance();
}

void* FlowElement::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == outline) {
    // The object is on its way out, so the pointer is dropped without SubRefObject; the answer is
    // the address of the member that held it.
    outline = nullptr;
    return &outline;
  }
  if (gone && (gone == first_item || gone == last_item)) {
    // The run is no longer whole: the flow lays it out again once the item
    // has left the tree, so the items are not walked while it goes.
    NamedDrawingObject* other = gone == first_item ? last_item : first_item;
    // The end that stays still counts this element as a referrer and must be released. When one
    // item was both ends, there is no other to release.
    if (other && other != gone) other->SubRefObject(this);
    first_item = nullptr;
    last_item = nullptr;
    laid_out = false;
    return nullptr;
  }
  return ObjectGroup::RefObjectDeleted(gone);
}

void FlowElement::RefObjectChanged(NamedObject* old, NamedObject* now) {
  if (old && old == outline) outline = dynamic_cast<Outline*>(now);
  if (old && old == first_item) first_item = dynamic_cast<NamedDrawingObject*>(now);
  if (old && old == last_item) last_item = dynamic_cast<NamedDrawingObject*>(now);
  ObjectGroup::RefObjectChanged(old, now);
}

void FlowElement::WhenAttributeChanged(void* member) {
  ObjectGroup::WhenAttributeChanged(member);
  if (!laid_out) return;
  // The whole flow is laid out again, because a change in what this element can hold moves the
  // items of the elements after it.
  if (auto* flow = dynamic_cast<VTextFlow*>(ParentObject()))
    flow->Relayout();
  else
    ResetElement();
}

bool FlowElement::PositionConfigure(float x, float y, unsigned char flag) {
  if (!flag || !outline || x >= 200000.0f || y >= 200000.0f) return false;
  // The outline is moved so that the corner of its rectangle lands on x, y. Text and primitive
  // outlines keep their parameters and shift their anchor by the difference: a rectangle at 10, a
  // centre at 30 and an x of 15 give a centre at 35. Other outlines have their points transformed.
  const XYWH rect = GetOutlineRect();
  if (OutlineText* text = TextOutline()) {
    text->start = XY{text->start.x + x - rect.x, text->start.y + y - rect.y};
    text->ClearInternalPoints();
    ResetElement();
    return true;
  }
  if (OutlinePrimitive* primitive = PrimitiveOutline()) {
    primitive->center = XY{primitive->center.x + x - rect.x, primitive->center.y + y - rect.y};
    primitive->ClearInternalPoints();
    ResetElement();
    return true;
  }
  Matrix3 m;
  translation_2d(x - rect.x, y - rect.y, m);
  TransformOutline(m);
  return true;
}

void FlowElement::SetRotation(const XYZ& point, double angle) { RotateOutline(point.x, point.y, float(angle)); }

void FlowElement::SetAngle(double angle) {
  if (!outline) return;
  if (OutlineText* text = TextOutline()) {
    text->angle = angle;
    text->ClearInternalPoints();
    ResetElement();
    return;
  }
  if (OutlinePrimitive* primitive = PrimitiveOutline()) {
    primitive->angle = angle;
    primitive->ClearInternalPoints();
    ResetElement();
    return;
  }
  // Text and primitives store the angle, so setting 30 twice leaves 30; another outline has its
  // points turned about the middle of its rectangle, and a second call adds to the first.
  const XYWH rect = GetOutlineRect();
  RotateOutline(rect.x + rect.w / 2, rect.y + rect.h / 2, float(angle));
}

void FlowElement::RotateOutline(float x, float y, float angle) {
  Matrix3 m;
  rotation_2d(angle, XY{x, y}, m);
  TransformOutline(m);
}

void FlowElement::TransformOutline(const Matrix3& m) {
  if (outline) outline->Transform(m);
  ResetElement();
}

OutlineText* FlowElement::TextOutline() { return dynamic_cast<OutlineText*>(outline); }

void FlowElement::MoveOutline(XY delta) {
  if (!outline) return;
  const XYWH rect = GetOutlineRect();
  if (OutlinePrimitive* primitive = PrimitiveOutline()) {
    primitive->center = XY{rect.x + rect.w / 2 + delta.x, rect.y + rect.h / 2 + delta.y};
    primitive->ClearPoints();
  } else if (OutlineText* text = TextOutline()) {
    text->start = XY{rect.x + delta.x, rect.y + delta.y};
    ClearOutlineBuiltins(text);
  } else {
    outline->Translate(delta.x, delta.y);
  }
  ResetElement();
}

OutlinePrimitive* FlowElement::PrimitiveOutline() { return dynamic_cast<OutlinePrimitive*>(outline); }

double FlowElement::GetAngle() {
  if (OutlineText* text = TextOutline()) return text->angle;
  OutlinePrimitive* primitive = PrimitiveOutline();
  return primitive ? primitive->angle : 0.0;
}

void FlowElement::SetShear(const XY& shear) {
  if (!outline) return;
  if (OutlineText* text = TextOutline()) {
    text->shear = shear;
    text->ClearInternalPoints();
    ResetElement();
    return;
  }
  if (OutlinePrimitive* primitive = PrimitiveOutline()) {
    primitive->shear = shear;
    primitive->ClearInternalPoints();
    ResetElement();
    return;
  }
  // One rectangle serves both steps, so the second shear refers to the outline as it was before
  // the first.
  const XYWH rect = GetOutlineRect();
  Matrix3 m;
  if (shear.x != 0) {
    GetShearM(shear.x, 4, &rect, m);
    outline->Transform(m);
  }
  if (shear.y != 0) {
    GetShearM(shear.y, 1, &rect, m);
    outline->Transform(m);
  }
  ResetElement();
}

XY FlowElement::GetShear() {
  if (OutlineText* text = TextOutline()) return text->shear;
  OutlinePrimitive* primitive = PrimitiveOutline();
  return primitive ? primitive->shear : zeroPoint;
}

void FlowElement::HFlip(float x, bool) {
  if (!outline) return;
  // The start item and distance are copied first, because LayoutElement drops the range and
  // rewrites both references. Just this element is laid out, and what the copies hold afterwards
  // is discarded, so the other elements keep their runs.
  NamedDrawingObject* first = first_item;
  float from = start_distance;
  outline->HFlip(x);
  ResetElement();
  if (auto* flow = dynamic_cast<VTextFlow*>(ParentObject())) LayoutElement(flow, first, from);
}

void FlowElement::VFlip(float y, bool) {
  if (!outline) return;
  NamedDrawingObject* first = first_item;
  float from = start_distance;
  outline->VFlip(y);
  ResetElement();
  if (auto* flow = dynamic_cast<VTextFlow*>(ParentObject())) LayoutElement(flow, first, from);
}

XY FlowElement::GetElementCentre() { return CentreIn(GetOutlineRect(), centre_fraction); }

void FlowElement::GetCenterPosition(XYZ& centre) {
  XY fraction = centre_fraction;
  CentrePosition(centre_fraction, CentreIn(GetOutlineRect(), fraction), centre);
}

void FlowElement::SetCenterPosition(const XYZ& centre) { centre_fraction = XY{centre.x, centre.y}; }

void FlowElement::SelfBoundRect(XYWH& rect) {
  bool none = true;
  for (NamedDrawingObject* item : PlacedItems()) {
    XYWH r;
    item->SelfBoundRect(r);
    if (r.x == kUnsetCoordinate || r.y == kUnsetCoordinate) continue;
    Include(rect, r, none);
  }
  if (none) rect = zeroRect;
}

void FlowElement::ChildBoundRect(XY& position, WH& size, const XY* base, Matrix3* matrix) {
  if (PlacedItems().empty()) {
    position = DrawPosition();
    size = WH{0, 0};
    return;
  }
  XYWH rect;
  SelfBoundRect(rect);
  // The rectangle is moved to the origin first and transformed after; swapping the two would give
  // another place under a matrix that scales or turns. A caller's matrix takes the place of the
  // encloser's own.
  const XY origin = base ? *base : DrawPositionBeforeTransform(nullptr);
  rect.x += origin.x;
  rect.y += origin.y;
  Matrix3 m;
  if (matrix)
    TransformRect(*matrix, rect);
  else if (auto* encloser = dynamic_cast<NamedDrawingObject*>(ParentObject()); encloser && encloser->GetTransformMatrix(m))
    TransformRect(m, rect);
  position = XY{rect.x, rect.y};
  size = WH{rect.w, rect.h};
}

XYWH FlowElement::GetItemsRect() {
  XYWH rect = zeroRect;
  bool none = true;
  for (NamedDrawingObject* item : PlacedItems()) {
    const WH size = item->Size();
    Include(rect, XYWH{item->x, item->y, size.w, size.h}, none);
  }
  return rect;
}

bool FlowElement::PlacedItemsRegion(bool margin, os::Region& out) {
  out.Clear();
  for (NamedDrawingObject* item : PlacedItems()) {
    os::Region part;
    if (item->draw_style & kDrawStyleHidden || !item->GetThisClipRegion(margin, part)) continue;
    out.Combine(out, part, os::RegionOp::Or);
  }
  return true;
}

float FlowElement::OutlineHitState(unsigned long& code, NamedDrawingObject*& child) {
  // Without an outline, code and child are left as they were. With one, the answer does not depend
  // on the point asked about and names no child.
  if (!outline) return 100000.0f;
  child = nullptr;
  code = 0xC000;
  return 0.0f;
}

RGBA FlowElement::GetRGBA() {
  const std::vector<NamedDrawingObject*> items = PlacedItems();
  return items.empty() ? ObjectGroup::GetRGBA() : items.front()->GetRGBA();
}

RGBA FlowElement::GetRGBAIntensity() {
  const std::vector<NamedDrawingObject*> items = PlacedItems();
  return items.empty() ? ObjectGroup::GetRGBAIntensity() : items.front()->GetRGBAIntensity();
}

void FlowElement::SetRGBAIntensity(float* rgba) {
  for (NamedDrawingObject* item : PlacedItems()) item->SetRGBAIntensity(rgba);
}

void FlowElement::SetFillColor(const RGBA& color, bool changeAlpha) {
  for (NamedDrawingObject* item : PlacedItems()) item->SetFillColor(color, changeAlpha);
}

float FlowElement::Spacing() const { return DecodeLength(spacing, nullptr); }

XYWH FlowElement::GetOutlineRect() { return outline ? outline->BoundRect(1) : XYWH{}; }

std::vector<NamedDrawingObject*> FlowElement::PlacedItems() {
  std::vector<NamedDrawingObject*> items;
  // The ends must be siblings, or the walk between them has no meaning. It follows the ring of
  // children, skips elements that stand in between and stops at last_item, or after one full round
  // if that is not met: a run from A to C over A, element, B, C gives A, B and C.
  if (!first_item || !last_item || first_item->parent != last_item->parent) return items;
  for (TreeNode* n = first_item;; n = n->Next()) {
    auto* item = dynamic_cast<NamedDrawingObject*>(n);
    if (item && !IsElement(item)) items.push_back(item);
    if (n == last_item || n->Next() == first_item) break;
  }
  return items;
}

void FlowElement::SetPlacedRange(NamedDrawingObject* first, NamedDrawingObject* last) {
  DropPlacedRange();
  first_item = first;
  last_item = last;
  // One item may be both ends and is then referenced twice, which DropPlacedRange matches by
  // releasing twice.
  if (first_item) first_item->AddRefObject(this);
  if (last_item) last_item->AddRefObject(this);
}

void FlowElement::DropPlacedRange() {
  if (first_item) first_item->SubRefObject(this);
  if (last_item) last_item->SubRefObject(this);
  first_item = nullptr;
  last_item = nullptr;
}

// ---- FlowOn

FlowOn::FlowOn(unsigned long classId, const char* name, NamedObject* parent) : FlowElement(classId, name, parent) {}

void FlowOn::Initialize() {
  if (outline) capacity = outline->CurveLength();
  FlowElement::Initialize();
}

void FlowOn::ResetElement() {
  if (!laid_out) return;
  laid_out = false;
  for (NamedDrawingObject* item : PlacedItems()) {
    // PlaceOnPath turned the items to follow the path, so they are set upright again before they
    // are hidden.
    item->SetAngle(0);
    item->draw_style |= kDrawStyleHidden;
  }
}

// Turns a distance along the unscaled path into one along the scaled path, as unequal scales
// stretch segments of different directions differently. Two segments of 10, one along x and one
// along y, under a scale of 2, 1 take a distance of 15 to 20 + 10 * 5 / 10 = 25. Past the end the
// whole scaled length is answered.
float FlowOn::ScaledStart(const GeoStream* points, int dimension, const std::vector<float>& scaled, float distance) {
  const int n = PointCount(points, dimension);
  float unscaledSoFar = 0;
  float scaledSoFar = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const XYZ a = PathPoint(points, dimension, i);
    const XYZ b = PathPoint(points, dimension, i + 1);
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float unscaled = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float sx = scaled[2 * i + 2] - scaled[2 * i], sy = scaled[2 * i + 3] - scaled[2 * i + 1];
    const float scaledLength = std::sqrt(sx * sx + sy * sy);
    if (unscaledSoFar + unscaled >= distance) {
      if (unscaled <= 0) return scaledSoFar;
      return scaledSoFar + scaledLength * (distance - unscaledSoFar) / unscaled;
    }
    unscaledSoFar += unscaled;
    scaledSoFar += scaledLength;
  }
  return scaledSoFar;
}

bool FlowOn::LayoutElement(VTextFlow* flow, NamedDrawingObject*& first, float& distance) {
  DropPlacedRange();
  if (!outline) return false;
  start_distance = distance;
  laid_out = true;
  if (!first) return false;
  const GeoStream* points = outline->GetDrawPoints();
  const int dimension = outline->Dimension();
  const int n = PointCount(points, dimension);
  const WH scale = OutlineBoundSize(nullptr);
  GeoStreamPtr path(NewGeoStream(2 * n));
  if (!path) return true;
  std::vector<float> flat(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const XYZ p = PathPoint(points, dimension, i);
    flat[2 * i] = (*path)[2 * i] = p.x * scale.w;
    flat[2 * i + 1] = (*path)[2 * i + 1] = p.y * scale.h;
  }
  const float total = PolylineLength(path.get(), 2);
  if (!(total > 0)) return true;
  float d = ScaledStart(points, dimension, flat, distance);
  // The start distance is used up here, so the elements after this one start at 0, whatever the
  // path's length.
  distance = 0;

  const bool vertical = flow_style & kTextFlowVertical;
  const bool loop = flow_style & kTextFlowLoop;
  const float gap = Spacing();
  std::vector<NamedDrawingObject*> items;
  std::vector<float> positions;
  bool wrapped = false;
  size_t wrapIndex = 0;
  float limit = total;
  float previousHalf = 0;
  NamedDrawingObject* item = first;
  for (; item; item = NextFlowItem(flow, item)) {
    const bool firstOne = items.empty() && !wrapped;
    auto* label = dynamic_cast<Label*>(item);
    const double angle = label && !firstOne ? label->GetAngle() : 0.0;
    if (angle != 0) label->SetAngle(0);
    const WH size = item->SizeBeforeTransform();
    if (angle != 0) label->SetAngle(angle);
    const float half = (vertical ? size.h : size.w) / 2;
    // d is the length at which the middle of the item stands. Widths of 10 and 6 with a gap of 2,
    // from 0, put the middles at 5 and at 5 + 5 + 2 + 3 = 15.
    if (firstOne)
      d += half;
    else
      d += previousHalf + gap + GetLabelTFSpacing(item).x + half;
    previousHalf = half;
    if (!wrapped && d >= total) {
      if (!loop) break;
      // On a loop the lengths start over once and run up to the middle of the first item: with a
      // path of 100 and a first middle at 30, an item due at 105 stands at 5, and the run stops at
      // the next middle that reaches 30.
      wrapped = true;
      d -= total;
      wrapIndex = items.size();
      limit = items.empty() ? total : positions.front();
      if (!items.empty() && d >= limit) break;
    } else if (wrapped && d >= limit) {
      break;
    }
    items.push_back(item);
    positions.push_back(d);
  }
  // Either the first item that found no place, for the next element, or null when the items ran
  // out.
  first = item;
  if (items.empty()) return true;

  // Ascending lengths: after a wrap those past the wrap come first.
  std::vector<float> lengths(positions.begin() + wrapIndex, positions.end());
  if (wrapped) lengths.insert(lengths.end(), positions.begin(), positions.begin() + wrapIndex);
  std::vector<XYZ> at(lengths.size());
  std::vector<XYZ> direction(lengths.size());
  PointsAtLengthsOnStream(path.get(), total, 2, static_cast<int>(lengths.size()), 0, lengths.data(), at.data(),
                          direction.data(), false);
  // The lengths were reordered, so an item's index has to be mapped. Middles 30, 60, 90, 5, 15
  // with wrapIndex 3 are measured as 5, 15, 30, 60, 90: moved is 2, item 0 reads entry 2 and item
  // 3 reads entry 0.
  const size_t moved = wrapped ? items.size() - wrapIndex : 0;
  SetPlacedRange(items.front(), items.back());
  for (size_t i = 0; i < items.size(); ++i) {
    const size_t k = wrapped ? (i >= wrapIndex ? i - wrapIndex : i + moved) : i;
    PlaceOnPath(items[i], at[k], direction[k]);
  }
  return true;
}

void FlowOn::PlaceOnPath(NamedDrawingObject* item, const XYZ& point, const XYZ& direction) {
  if (point.x == kUnsetCoordinate) return;
  item->draw_style &= ~kDrawStyleHidden;
  const WH size = item->SizeBeforeTransform();
  const float w = size.w > 0 ? size.w : 1, h = size.h > 0 ? size.h : 1;
  XY d{direction.x, direction.y};
  const bool vertical = flow_style & kTextFlowVertical;
  // A quarter turn makes a path along y count as upright: direction 0, 1 becomes 1, 0, which has
  // no angle with x.
  if (vertical) d = XY{d.y, -d.x};
  const float angle = AngleWithX(d);
  const float c = GetLabelTFSpacing(item).y;
  // x and y place the item's corner; fx and fy give the path point as fractions of the item, so
  // the turn keeps that point on the path. With a point at 50, 40, a size of 10 by 20 and an
  // offset of 4, neither through nor below, the corner is at 45, 24 and fy is 0.8: 24 + 0.8 * 20
  // is 40 again.
  float x, y, fx, fy;
  if (!vertical) {
    x = point.x - size.w / 2;
    fx = 0.5f;
    if (flow_style & kTextFlowThrough) {
      y = point.y - (size.h / 2 - c);
      fy = 0.5f - c / h;
    } else if (flow_style & kTextFlowBelow) {
      y = point.y + c;
      fy = -c / h;
    } else {
      y = point.y - (size.h - c);
      fy = 1 - c / h;
    }
  } else {
    y = point.y - size.h / 2;
    fy = 0.5f;
    if (flow_style & kTextFlowThrough) {
      x = point.x - (size.w / 2 - c);
      fx = 0.5f - c / w;
    } else if (flow_style & kTextFlowBelow) {
      x = point.x - (size.w - c);
      fx = 1 - c / w;
    } else {
      x = point.x + c;
      fx = -c / w;
    }
  }
  item->PositionConfigure(x, y, 1);
  item->SetRotation(XYZ{fx, fy, 0}, angle);
}

bool FlowOn::GetThisClipRegion(bool margin, os::Region& out) { return PlacedItemsRegion(margin, out); }

float FlowOn::CheckHitState(float, float, unsigned long& code, NamedDrawingObject*& child, XY*, unsigned char) {
  return OutlineHitState(code, child);
}

// ---- FlowBreak

FlowBreak::FlowBreak(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {}

// ---- VTextFlow

VTextFlow::VTextFlow(unsigned long classId, const char* name, NamedObject* parent)
    : ObjectGroup(classId, name, parent) {}

// A null item asks for the first. The children form a ring, so coming back to firstChild is the
// end; an item that has left the flow answers null.
NamedDrawingObject* NextFlowItem(VTextFlow* flow, NamedDrawingObject* item) {
  if (!flow || !flow->firstChild || (item && item->parent != flow)) return nullptr;
  TreeNode* n = item ? item->Next() : flow->firstChild;
  if (item && n == flow->firstChild) return nullptr;
  for (; n; n = n->Next()) {
    auto* drawable = dynamic_cast<NamedDrawingObject*>(n);
    if (drawable && !IsElement(drawable)) return drawable;
    if (n->Next() == flow->firstChild) break;
  }
  return nullptr;
}

std::vector<FlowElement*> VTextFlow::Elements() {
  std::vector<FlowElement*> elements;
  for (NamedDrawingObject* child : DrawingChildren())
    if (auto* element = dynamic_cast<FlowElement*>(child)) elements.push_back(element);
  return elements;
}

bool VTextFlow::LayoutFlow(NamedDrawingObject*& first, float& from) {
  // The negated comparison also turns a value that is not a number into 0.
  if (!(from >= 0.0001f)) from = 0;
  start_distance = from;
  bool ran = false;
  // The elements share first and from: if one places items 1 to 6, the next starts at 7. The call
  // stands before || ran, as the other order would skip layouts once one had run.
  for (FlowElement* element : Elements()) ran = element->LayoutElement(this, first, from) || ran;
  for (NamedDrawingObject* item = first; item; item = NextFlowItem(this, item)) item->draw_style |= kDrawStyleHidden;
  // Set even if nothing ran, or the next drawing would try the layout again.
  laid_out = true;
  return ran;
}

void VTextFlow::ResetFlow() {
  laid_out = false;
  for (FlowElement* element : Elements()) element->ResetElement();
}

void VTextFlow::Relayout() {
  ResetFlow();
  NamedDrawingObject* first = NextFlowItem(this, nullptr);
  // LayoutFlow lowers what it is given, so it gets a copy and distance keeps the value that was
  // set.
  float from = distance;
  LayoutFlow(first, from);
}

void VTextFlow::LayoutWhenNeeded() {
  if (laid_out) return;
  NamedDrawingObject* first = NextFlowItem(this, nullptr);
  float from = distance;
  LayoutFlow(first, from);
}

void VTextFlow::FlowFrom(float newDistance) {
  ResetFlow();
  distance = newDistance;
  NamedDrawingObject* first = NextFlowItem(this, nullptr);
  if (!first) return;
  float from = distance;
  LayoutFlow(first, from);
  UpdateSelf(0);
}

void VTextFlow::Initialize() {
  ObjectGroup::Initialize();
  // Splitting has to come before a layout, because FlowIn measures just the first character of a
  // label.
  SplitLabelTFText(this);
  capacity = 0;
  for (FlowElement* element : Elements()) capacity += element->capacity;
}

void VTextFlow::WhenAttributeChanged(void* member) {
  ObjectGroup::WhenAttributeChanged(member);
  if (member == &distance && laid_out) Relayout();
}

// While the flow loads, its elements may still lack their outlines: the
// layout waits for the first drawing after initialisation.
void VTextFlow::RelayoutWhenInitialized() {
  if (flags & kObjInitialized)
    Relayout();
  else
    laid_out = false;
}

NamedObject* VTextFlow::WhenChildAdded(NamedObject* child, unsigned char update) {
  RelayoutWhenInitialized();
  return ObjectGroup::WhenChildAdded(child, update);
}

bool VTextFlow::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  // FlowElement::RefObjectDeleted merely forgets a run whose end goes away; the new run is laid
  // out from here.
  RelayoutWhenInitialized();
  ObjectGroup::WhenChildRemoved(child, update, region);
  return true;
}

template <typename Turn>
void VTextFlow::TurnElements(Turn turn) {
  // The flow is reset once, the outlines are changed, and one layout follows. With laid_out
  // already cleared, the ResetElement calls inside the turns return at once.
  ResetFlow();
  for (FlowElement* element : Elements()) turn(element);
  NamedDrawingObject* first = NextFlowItem(this, nullptr);
  float from = distance;
  LayoutFlow(first, from);
}

void VTextFlow::SetRotation(const XYZ& point, double angle) {
  TurnElements([&](FlowElement* element) { element->SetRotation(point, angle); });
}

void VTextFlow::SetAngle(double angle) {
  // An element with a free outline turns about its own middle here, whereas SetRotation and
  // RotateElements turn the elements about one common point.
  TurnElements([&](FlowElement* element) { element->SetAngle(angle); });
}

void VTextFlow::RotateElements(float x, float y, float angle) {
  TurnElements([&](FlowElement* element) { element->RotateOutline(x, y, angle); });
}

RGBA VTextFlow::GetRGBA() {
  NamedDrawingObject* first = NextFlowItem(this, nullptr);
  return first ? first->GetRGBA() : ObjectGroup::GetRGBA();
}

RGBA VTextFlow::GetRGBAIntensity() {
  NamedDrawingObject* first = NextFlowItem(this, nullptr);
  return first ? first->GetRGBAIntensity() : ObjectGroup::GetRGBAIntensity();
}

void VTextFlow::SetRGBAIntensity(float* rgba) {
  // The children include the elements, which pass the value to their placed items, so a placed
  // item gets it twice.
  for (NamedDrawingObject* child : DrawingChildren()) child->SetRGBAIntensity(rgba);
}

void VTextFlow::SetFillColor(const RGBA& color, bool changeAlpha) {
  for (NamedDrawingObject* child : DrawingChildren()) child->SetFillColor(color, changeAlpha);
}

void GetFlowElementsRect(VTextFlow* flow, XYWH& rect) {
  bool first = true;
  float right = 0, bottom = 0;
  for (FlowElement* element : flow->Elements()) {
    const XYWH r = element->GetOutlineRect();
    if (first) {
      rect = r;
      right = r.x + r.w;
      bottom = r.y + r.h;
      first = false;
      continue;
    }
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
    rect.x = std::min(rect.x, r.x);
    rect.y = std::min(rect.y, r.y);
  }
  // Without elements rect keeps what the caller put in, which is why the callers here fill it
  // first.
  if (first) return;
  rect.w = right - rect.x;
  rect.h = bottom - rect.y;
}

void VTextFlow::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  const unsigned kind = interpolator ? interpolator->ValueKind() : 0;
  if (kind != kInterpolatePosition && kind != kInterpolateScale) {
    ObjectGroup::StepKPAnimation(section, interpolator);
    return;
  }
  XYZ orientation{};
  const XYZ value = interpolator->PointAt(section, orientation);
  if (value.x == kUnsetCoordinate || value.y == kUnsetCoordinate) return;
  if (kind == kInterpolateScale) {
    const WH size = OutlineBoundSize(nullptr);
    SetGeometric(size.w * value.x, size.h * value.y);
    state |= kDrawStateChanged;
    return;
  }
  XYWH rect{};
  GetFlowElementsRect(this, rect);
  // The value is the target for the top left corner of the elements taken together: from 10, 10 to
  // 25, 10 gives 15, 0. Equal shifts keep the arrangement of the elements.
  const XY delta{value.x - rect.x, value.y - rect.y};
  ResetFlow();
  for (FlowElement* element : Elements()) element->MoveOutline(delta);
  state |= kDrawStateChanged;
  NamedDrawingObject* first = NextFlowItem(this, nullptr);
  float from = distance;
  LayoutFlow(first, from);
}

bool VTextFlow::GetThisClipRegion(bool margin, os::Region& out) {
  if (!firstChild) return false;
  LayoutWhenNeeded();
  out.Clear();
  for (FlowElement* element : Elements()) {
    os::Region part;
    if (!element->FirstItem() || !element->LastItem() || !element->GetThisClipRegion(margin, part)) continue;
    out.Combine(out, part, os::RegionOp::Or);
  }
  return true;
}

void VTextFlow::DrawSelf(XY& /*pos*/, WH& /*size*/) { LayoutWhenNeeded(); }

void VTextFlow::SetShear(const XY& shear) {
  TurnElements([&](FlowElement* element) { element->SetShear(shear); });
}

XY VTextFlow::GetShear() {
  const std::vector<FlowElement*> elements = Elements();
  return elements.empty() ? zeroPoint : elements.front()->GetShear();
}

void VTextFlow::HFlip(float x, bool unused) {
  // Flips are made element by element without a new layout of the flow, so an element starts again
  // from the item and distance it had.
  for (FlowElement* element : Elements()) element->HFlip(x, unused);
}

void VTextFlow::VFlip(float y, bool unused) {
  for (FlowElement* element : Elements()) element->VFlip(y, unused);
}

XY VTextFlow::GetFlowCentre() {
  XYWH rect = zeroRect;
  GetFlowElementsRect(this, rect);
  return CentreIn(rect, centre_fraction);
}

void VTextFlow::GetCenterPosition(XYZ& centre) {
  XYWH rect = zeroRect;
  GetFlowElementsRect(this, rect);
  XY fraction = centre_fraction;
  CentrePosition(centre_fraction, CentreIn(rect, fraction), centre);
}

void VTextFlow::SetCenterPosition(const XYZ& centre) { centre_fraction = XY{centre.x, centre.y}; }

XYWH VTextFlow::GetFlowBoundRect() {
  LayoutWhenNeeded();
  XYWH rect = zeroRect;
  bool none = true;
  for (FlowElement* element : Elements()) {
    // An element without items would answer zeroRect and pull the bounds to the origin.
    if (element->PlacedItems().empty()) continue;
    Include(rect, element->GetItemsRect(), none);
  }
  return rect;
}

void VTextFlow::PickHit(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt, const XY* offset,
                        const Matrix3* matrix) {
  if ((flags & kObjMarkedDestroy) || (draw_style & kDrawStyleHidden)) return;
  LayoutWhenNeeded();
  // The node goes in first so that the children have a list to enter. When none of them was hit it
  // is taken out and freed, so the flow is listed through its items alone.
  ObjectTreeList* node = list.Insert(this);
  if (!node) return;
  PickChildren(*node, region, stopAt, offset, matrix);
  if (node->FirstChild()) return;
  node->Remove();
  TreeNode::Free(node);
}

void VTextFlow::PickChildren(ObjectTreeList& list, const os::Region& region, NamedDrawingObject* stopAt,
                             const XY* offset, const Matrix3* matrix) {
  if (!firstChild || (draw_style & kDrawStyleNoChildren)) return;
  const XY origin = DrawPositionBeforeTransform(offset);
  Matrix3 m;
  const Matrix3* childMatrix = GetTransformMatrix(m, matrix) ? &m : nullptr;
  for (NamedDrawingObject* child : DrawingChildren()) {
    // The elements are groups and are passed over, since the items are children of the flow
    // itself; so is a branch that holds stopAt.
    if (IsGroupKind(child) || (stopAt && child->IsAncestorOf(stopAt, nullptr))) continue;
    child->PickHit(list, region, stopAt, &origin, childMatrix);
  }
}

void VTextFlow::DrawChildren(XY& pos, WH& /*size*/, WinObject* win) {
  if (!firstChild || (draw_style & kDrawStyleNoChildren)) return;
  DrawDeviceInterface* device = drawable_clip::CurrentDevice();
  Matrix3* client = GetClientTransformMatrix();
  // The same test guards the push here and the pop at the end, which keeps the device's matrices
  // balanced.
  if (client && device) device->MultiTransformMatrix(client);
  NamedDrawingObject* visible = FirstVisibleItem();
  // Drawing starts at the first visible item if that is a child of this flow, and ends where the
  // ring comes back to firstChild; the children before the start are left out.
  TreeNode* first = visible && visible->parent == this ? visible : firstChild;
  TreeNode* node = first;
  do {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && !IsGroupKind(child) && !(child->draw_style & kDrawStyleNonClient) &&
        !(child->flags & kObjMarkedDestroy) && DisplayChild(child)) {
      XY p;
      WH s;
      child->LocalBox(p, s);
      p.x += pos.x;
      p.y += pos.y;
      child->Draw(p, s, win);
    }
    node = node->Next();
  } while (node && node != firstChild && node != this);
  if (client && device) device->PopTransformMatrix();
}

void VTextFlow::DrawChildren(ObjectTreeList* node, XY& pos) {
  if (!node || !node->FirstChild()) return;
  DrawDeviceInterface* device = drawable_clip::CurrentDevice();
  Matrix3* client = GetClientTransformMatrix();
  if (client && device) device->MultiTransformMatrix(client);
  const XY start = ChildStartXY();
  const XY origin{start.x + pos.x, start.y + pos.y};
  for (ObjectTreeList* entry = node->FirstChild(); entry; entry = entry->NextSibling()) {
    NamedDrawingObject* child = DrawableOf(entry->object);
    if (!child || IsGroupKind(child) || (child->draw_style & kDrawStyleNonClient) || !DisplayChild(child)) continue;
    XY p;
    WH s;
    child->LocalBox(p, s);
    p.x += origin.x;
    p.y += origin.y;
    Matrix3* own = child->GetSelfTransformMatrix();
    if (own && device) device->MultiTransformMatrix(own);
    child->DrawChildObject(entry, p, s);
    if (own && device) device->PopTransformMatrix();
  }
  if (client && device) device->PopTransformMatrix();
}

Object* VTextFlow::Copy(Object* parent, Dictionary* map, const char* name, int anonymousId, unsigned char configure) {
  if (!g_scriptContext) return nullptr;
  const bool wasLaidOut = laid_out;
  // The copy is taken from the reset flow: placed items hidden, those of a FlowOn upright, and no
  // layout in force. Both flows are laid out again at the end if this one was before. If CopySelf
  // gives another type, this flow stays reset and is laid out on demand.
  ResetFlow();
  ScriptContext& context = *g_scriptContext;
  Object* made = CopySelf(parent, name, name ? 0 : anonymousId);
  auto* copy = dynamic_cast<VTextFlow*>(made);
  if (!copy) return made;
  if (!context.CopyTop) context.CopyTop = copy;
  RecordCopy(map, this, copy);
  // Copies can nest, so the outer target and source are kept and put back afterwards; CopyTop is
  // set while it is still empty, which leaves the outermost copy in it.
  Object* savedTarget = context.CopyTarget;
  Object* savedSource = context.CopySource;
  context.CopyTarget = copy;
  copy->SetDynamic();
  context.CopySource = this;
  TransferObject(copy, map);
  WhenCopied(copy);
  if (configure) copy->ConfigureChildren(nullptr);
  context.CopyTarget = savedTarget;
  context.CopySource = savedSource;
  if (wasLaidOut) {
    Relayout();
    copy->Relayout();
  }
  return copy;
}

bool VTextFlow::ConfigureChildren(void* unused) {
  LayoutWhenNeeded();
  return ObjectGroup::ConfigureChildren(unused);
}

OutlineGroup* GetTextFlowOutline(VTextFlow* flow, XY /*position*/, WH size) {
  if (!flow) return nullptr;
  auto* group = new OutlineGroup(nullptr, flow);
  // The group is built from the flow's items, placed or not, and not from the elements' outlines.
  // Initialize waits until the parts are in.
  for (NamedDrawingObject* item = NextFlowItem(flow, nullptr); item; item = NextFlowItem(flow, item)) {
    XY at = item->PositionBeforeTransform();
    item->GetOutline(group, at, size);
  }
  group->Initialize();
  return group;
}

// ---- Splitting labels

void SplitLabelTFText(VTextFlow* flow) {
  // The labels are gathered first, since the loop below adds new labels to the same ring.
  std::vector<LabelTF*> labels;
  for (TreeNode* child : ChildrenOf(flow))
    if (auto* label = dynamic_cast<LabelTF*>(child)) labels.push_back(label);
  for (LabelTF* label : labels) {
    const char* text = label->text.string;
    if (!text || !*text) continue;
    FontNode* font = label->GetLabelFont();
    std::vector<std::string> characters;
    for (int pos = 0; text[pos];) {
      const int start = pos;
      // Without a font, or if it does not move on, one byte counts as a character; pos therefore
      // grows in each turn and the loop ends.
      if (!font || !font->NextChar(text, pos) || pos <= start) pos = start + 1;
      // The characters are copied out because text points at the label's own string, which SetText
      // replaces at the end.
      characters.emplace_back(text + start, static_cast<size_t>(pos - start));
    }
    NamedDrawingObject* previous = label;
    for (size_t i = 1; i < characters.size(); ++i) {
      auto* piece = new LabelTF(label->ClassID(), nullptr, flow);
      // Out of the ring and back in directly after the previous label: a
      // ring appends before the node it is given.
      piece->Remove();
      TreeNode* following = previous->Next();
      // After the last child comes firstChild again, and the piece then has to be appended at the
      // end instead of before it.
      if (following == flow->firstChild)
        flow->AppendChildren(piece);
      else
        flow->AppendChildrenAfter(piece, following);
      piece->SetText(characters[i].c_str(), 0);
      if (label->text.font_name && *label->text.font_name) piece->text.font_name = NewString(label->text.font_name);
      piece->text.font_style = label->text.font_style;
      piece->text.font_weight = label->text.font_weight;
      piece->text.font_size = label->text.font_size;
      piece->text.char_set = label->text.char_set;
      piece->text.language = label->text.language;
      piece->color = label->color;
      piece->deco_color = label->deco_color;
      piece->deco = label->deco;
      piece->space = label->space;
      piece->offset = label->offset;
      piece->shortcut = label->shortcut;
      piece->style = label->style;
      piece->Initialize();
      if (label->info && *label->info) piece->info = NewString(label->info);
      // Advancing previous keeps the order: "abc" becomes the label with a, followed by pieces
      // with b and c.
      previous = piece;
    }
    label->SetText(characters.front().c_str(), 0);
  }
}
