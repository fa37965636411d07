#include "engine/text/flow/text_flow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/memory.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/path_measure.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/outline.h"
#include "engine/platform/draw/font_node.h"

namespace {

struct StreamFree {
  void operator()(GeoStream* s) const { MemFree(s); }
};
using GeoStreamPtr = std::unique_ptr<GeoStream, StreamFree>;

// A geometric scalar as a length: percentages (of `whole`) only when
// `whole` is given; unit lengths in application units; other marks 0.
float DecodeLength(float v, const float* whole) {
  if (v >= 200000.0f) return whole ? (v - 600000.0f) * 0.0001f * *whole : 0.0f;
  if (v >= 110000.0f) return v - 120000.0f;
  if (v >= 100000.0f) return 0.0f;
  return v;
}

bool IsElement(NamedObject* node) { return dynamic_cast<FlowElement*>(node) != nullptr; }

}  // namespace

// ---- LabelTF

LabelTF::LabelTF(unsigned long classId, const char* name, NamedObject* parent) : Label(classId, name, parent) {}

XY GetLabelTFSpacing(NamedDrawingObject* item) {
  auto* label = dynamic_cast<LabelTF*>(item);
  if (!label) return zeroPoint;
  const WH size = label->SizeBeforeTransform();
  return XY{DecodeLength(label->space, &size.w), DecodeLength(label->offset, &size.h)};
}

// ---- FlowElement

FlowElement::FlowElement(unsigned long classId, const char* name, NamedObject* parent)
    : ObjectGroup(classId, name, parent) {}

void FlowElement::BeforeChildClearance() {
  DropPlacedRange();
  if (outline) {
    outline->SubRefObject(this);
    outline = nullptr;
  }
  ObjectGroup::BeforeChildClearance();
}

void* FlowElement::RefObjectDeleted(NamedObject* gone) {
  if (gone && gone == outline) {
    outline = nullptr;
    return &outline;
  }
  if (gone && (gone == first_item || gone == last_item)) {
    // The run is no longer whole: the flow lays it out again once the item
    // has left the tree, so the items are not walked while it goes.
    NamedDrawingObject* other = gone == first_item ? last_item : first_item;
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
  if (auto* flow = dynamic_cast<VTextFlow*>(ParentObject()))
    flow->Relayout();
  else
    ResetElement();
}

bool FlowElement::PositionConfigure(float x, float y, unsigned char flag) {
  if (!flag || !outline || x >= 200000.0f || y >= 200000.0f) return false;
  const XYWH rect = GetOutlineRect();
  Matrix3 m;
  translation_2d(x - rect.x, y - rect.y, m);
  TransformOutline(m);
  return true;
}

void FlowElement::SetRotation(const XYZ& point, double angle) { RotateOutline(point.x, point.y, float(angle)); }

void FlowElement::SetAngle(double angle) {
  if (!outline) return;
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

XYWH FlowElement::GetOutlineRect() { return outline ? outline->BoundRect(1) : XYWH{}; }

std::vector<NamedDrawingObject*> FlowElement::PlacedItems() {
  std::vector<NamedDrawingObject*> items;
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
    item->SetAngle(0);
    item->draw_style |= kDrawStyleHidden;
  }
}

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
  distance = 0;

  const bool vertical = flow_style & kTextFlowVertical;
  const bool loop = flow_style & kTextFlowLoop;
  const float gap = DecodeLength(spacing, nullptr);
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
    if (firstOne)
      d += half;
    else
      d += previousHalf + gap + GetLabelTFSpacing(item).x + half;
    previousHalf = half;
    if (!wrapped && d >= total) {
      if (!loop) break;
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
  first = item;
  if (items.empty()) return true;

  // Ascending lengths: after a wrap those past the wrap come first.
  std::vector<float> lengths(positions.begin() + wrapIndex, positions.end());
  if (wrapped) lengths.insert(lengths.end(), positions.begin(), positions.begin() + wrapIndex);
  std::vector<XYZ> at(lengths.size());
  std::vector<XYZ> direction(lengths.size());
  PointsAtLengthsOnStream(path.get(), total, 2, static_cast<int>(lengths.size()), 0, lengths.data(), at.data(),
                          direction.data(), false);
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
  if (vertical) d = XY{d.y, -d.x};
  const float angle = AngleWithX(d);
  const float c = GetLabelTFSpacing(item).y;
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

bool FlowOn::GetThisClipRegion(bool margin, os::Region& out) {
  out.Clear();
  for (NamedDrawingObject* item : PlacedItems()) {
    os::Region part;
    if (item->draw_style & kDrawStyleHidden || !item->GetThisClipRegion(margin, part)) continue;
    out.Combine(out, part, os::RegionOp::Or);
  }
  return true;
}

float FlowOn::CheckHitState(float, float, unsigned long& code, NamedDrawingObject*& child, XY*, unsigned char) {
  if (!outline) return 100000.0f;
  child = nullptr;
  code = 0xC000;
  return 0.0f;
}

// ---- FlowBreak

FlowBreak::FlowBreak(unsigned long classId, const char* name, NamedObject* parent)
    : NamedDrawingObject(classId, name, parent) {}

// ---- VTextFlow

VTextFlow::VTextFlow(unsigned long classId, const char* name, NamedObject* parent)
    : ObjectGroup(classId, name, parent) {}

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
  if (!(from >= 0.0001f)) from = 0;
  start_distance = from;
  bool ran = false;
  for (FlowElement* element : Elements()) ran = element->LayoutElement(this, first, from) || ran;
  for (NamedDrawingObject* item = first; item; item = NextFlowItem(this, item)) item->draw_style |= kDrawStyleHidden;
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
  RelayoutWhenInitialized();
  ObjectGroup::WhenChildRemoved(child, update, region);
  return true;
}

template <typename Turn>
void VTextFlow::TurnElements(Turn turn) {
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
  Matrix3 m;
  translation_2d(value.x - rect.x, value.y - rect.y, m);
  ResetFlow();
  for (FlowElement* element : Elements()) element->TransformOutline(m);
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

bool VTextFlow::ConfigureChildren(void* unused) {
  LayoutWhenNeeded();
  return ObjectGroup::ConfigureChildren(unused);
}

// ---- Splitting labels

void SplitLabelTFText(VTextFlow* flow) {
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
      if (!font || !font->NextChar(text, pos) || pos <= start) pos = start + 1;
      characters.emplace_back(text + start, static_cast<size_t>(pos - start));
    }
    NamedDrawingObject* previous = label;
    for (size_t i = 1; i < characters.size(); ++i) {
      auto* piece = new LabelTF(label->ClassID(), nullptr, flow);
      // Out of the ring and back in directly after the previous label: a
      // ring appends before the node it is given.
      piece->Remove();
      TreeNode* following = previous->Next();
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
      piece->color = label->color;
      piece->deco_color = label->deco_color;
      piece->deco = label->deco;
      piece->space = label->space;
      piece->offset = label->offset;
      piece->shortcut = label->shortcut;
      piece->style = label->style;
      piece->Initialize();
      if (label->info && *label->info) piece->info = NewString(label->info);
      previous = piece;
    }
    label->SetText(characters.front().c_str(), 0);
  }
}
