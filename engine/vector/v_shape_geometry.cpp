// The geometry of a vector shape: turning, shearing, sizing and mirroring
// its outline, keyframe steps, picking, clipping, the in-between of a tween
// and the copies made for modifiers. Primitives and texts keep shear, angle
// and size as parameters; every other outline takes them into its points.

#include <cstring>
#include <utility>

#include "engine/core/memory.h"
#include "engine/geometry/distribution.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/transform_2d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/outline.h"
#include "engine/platform/outline_primitive.h"
#include "engine/platform/outline_text.h"
#include "engine/vector/evolvement_blending.h"
#include "engine/vector/arrow_heads.h"
#include "engine/vector/modifiers/modifier.h"
#include "engine/vector/outline_conversion.h"
#include "engine/vector/fills/v_fill_mesh.h"
#include "engine/vector/strokes/v_stroke.h"
#include "engine/vector/v_fill.h"
#include "engine/vector/v_graph.h"
#include "engine/vector/v_shape.h"

namespace {

// The snapping arithmetic of interactive rotation works in whole degrees.
constexpr double kDegreesPerRadian = 57.295780490442965;
constexpr double kRadiansPerDegree = 0.017453292222222222;
// Positions from here on are relative geometric scalars.
constexpr float kRelativePosition = 200000.0f;
constexpr float kLeastFlipHeight = 0.0001f;
// Object flags of the outlines and shapes made for tweens and modifiers.
constexpr unsigned long kObjMadeCopy = kObjInternal | kObjSharedReference;

// A null outline gives null here, so callers that have not checked for one simply take their
// branch for other outlines.
OutlinePrimitive* AsPrimitive(Outline* outline) { return dynamic_cast<OutlinePrimitive*>(outline); }
OutlineText* AsText(Outline* outline) { return dynamic_cast<OutlineText*>(outline); }

bool Flat(const XYWH& box) { return box.w <= 0 || box.h <= 0; }

template <typename Number>
Number Between(Number a, Number b, float t) {
  return Number(a + (b - a) * t);
}

}  // namespace

// ---- Turning and shearing ---------------------------------------------------------------------

void VShape::ShearOutline(float shear, uint32_t handle, const XYWH& box) {
  EmptyBox();
  Matrix3 m;
  InitialMatrix(m);
  GetShearM(shear, handle, &box, m);
  TransformOutline(m);
  ClearParentModified();
}

// Turns by the angle between the directions from the pivot to the two points. The caller keeps
// gathered from one call to the next: with snapping it holds, in radians, the movement not yet
// turned into whole steps.
void VShape::RotateOutline(XY from, XY to, const XY* pivot, double step, double& turned, double& gathered) {
  EmptyBox();
  const XY c = pivot ? *pivot : GetOutlineCenter();
  const double a = double(AngleWithX(XY{to.x - c.x, to.y - c.y})) - AngleWithX(XY{from.x - c.x, from.y - c.y});
  turned = a;
  if (a == 0) return;
  // A step below one whole degree does not snap.
  const long wholeStep = long(step);
  // With a step of 15 and moves of 6 degrees each, the first two calls gather 12 and turn nothing;
  // the third reaches 18, turns by 15 and leaves 3 gathered. Integer division rounds toward zero,
  // so the other direction behaves alike: -18 gives -15.
  if (wholeStep > 0) {
    gathered += a;
    const long snapped = wholeStep * (long(gathered * kDegreesPerRadian) / wholeStep);
    if (snapped == 0) return;
    turned = double(snapped) * kRadiansPerDegree;
    gathered -= turned;
  }
  Matrix3 m;
  rotation_2d(float(turned), c, m);
  TransformOutline(m);
  if (OutlinePrimitive* primitive = AsPrimitive(outline)) turned = primitive->angle;
  ClearParentModified();
}

// Takes an absolute angle and turns by the difference from the present one: from 0.5 to 0.8 the
// matrix turns by 0.3.
void VShape::SetRotation(const XYZ& point, double to) {
  if (!outline) return;
  OutlinePrimitive* primitive = AsPrimitive(outline);
  const XY p = primitive ? primitive->center : GetOutlineCenter();
  Matrix3 m;
  rotation_2d(float(to - GetAngle()), XY{point.x, point.y}, m);
  const XY d{point.x - p.x, point.y - p.y};
  // A translation by d on one side of the rotation and its inverse on the other leave the angle
  // alone and only move the point it turns about. With d zero both would be identities, so they
  // are skipped.
  if (d.x != 0 || d.y != 0) {
    Matrix3 shift;
    translation_2d(d.x, d.y, shift);
    array_multiplication_333(m, shift, m);
    translation_2d(-d.x, -d.y, shift);
    array_multiplication_333(shift, m, m);
  }
  TransformOutline(m);
  ClearParentModified();
  angle = to;
  centre = XY{point.x, point.y};
}

double VShape::GetAngle() {
  if (OutlinePrimitive* primitive = AsPrimitive(outline)) return primitive->angle;
  return angle;
}

void VShape::SetAngle(double to) {
  if (!outline) return;
  const XYWH old = BoundRect(0);
  if (Flat(old)) return;
  EmptyBox();
  if (OutlinePrimitive* primitive = AsPrimitive(outline)) {
    primitive->angle = to;
    primitive->ClearInternalPoints();
  } else if (OutlineText* text = AsText(outline)) {
    if (text->angle != to) {
      text->angle = to;
      text->ClearInternalPoints();
    }
  } else {
    // Free outlines turn by the angle from where they are.
    RotateOutline(XY{old.x + old.w / 2, old.y + old.h / 2}, to);
  }
  BoundRect(0);
}

// For primitives and texts the shear replaces the previous one, so zero takes it away. For a free
// outline it is applied to the points as they are: repeated calls build on each other and zero
// does nothing.
void VShape::SetShear(const XY& shear) {
  if (!outline) return;
  const XYWH old = BoundRect(0);
  if (Flat(old)) return;
  EmptyBox();
  if (OutlinePrimitive* primitive = AsPrimitive(outline)) {
    primitive->shear = shear;
    primitive->ClearInternalPoints();
  } else if (OutlineText* text = AsText(outline)) {
    if (!(text->shear == shear)) {
      text->shear = shear;
      text->ClearInternalPoints();
    }
  } else {
    // Both shears get the box from before the first one; measuring again in between would base the
    // second on a box the first has already changed.
    if (shear.x != 0) ShearOutline(shear.x, kHandleTop, old);
    if (shear.y != 0) ShearOutline(shear.y, kHandleLeft, old);
  }
  BoundRect(0);
}

XY VShape::GetShear() {
  if (OutlinePrimitive* primitive = AsPrimitive(outline)) return primitive->shear;
  if (OutlineText* text = AsText(outline)) return text->shear;
  return XY{0, 0};
}

// ---- Centre and sizes -------------------------------------------------------------------------

XY VShape::GetOutlineCenter() {
  OutlineText* text = AsText(outline);
  // One unset coordinate is enough to compute both. A text starting at x 0.2 with width 0.4 gets
  // the centre x 0.4, stored before the base method is asked.
  if (text && (outlineCentre.x == kUnsetValue || outlineCentre.y == kUnsetValue))
    outlineCentre = XY{text->start.x + text->size.w / 2, text->start.y + text->size.h / 2};
  return VObject::GetOutlineCenter();
}

XY VShape::GetOriginalCenter() {
  if (OutlinePrimitive* primitive = AsPrimitive(outline)) return primitive->center;
  return XY{0, 0};
}

WH VShape::RawSize() {
  // A negative width marks the size as not measured; SizeConfigure sets it to ask for a new one.
  // The result is in the graph's units: a box 0.5 by 0.2 in a graph of 400 by 300 gives 200 by 60.
  if (rawSize.w < 0) {
    OutlineText* text = AsText(outline);
    const XYWH box = text ? XYWH{text->start.x, text->start.y, text->size.w, text->size.h} : BoundRect(1);
    const WH graph = OutlineBoundSize(nullptr);
    rawSize = WH{graph.w * box.w, graph.h * box.h};
  }
  return rawSize;
}

// Resizes to w by h in the graph's units, by factors against RawSize. A primitive replaces its
// scale, so its raw size has to stay the first one: with raw width 200, asking for 300 gives 1.5,
// and asking for 100 after that gives 0.5. Returns false with nothing resized when there is no
// outline, no graph or no extent.
bool VShape::SizeConfigure(float w, float h, unsigned char flag) {
  if (!outline) return false;
  const XYWH b = BoundRect(1);
  if (b.w == 0 || b.h == 0) return false;
  EmptyBox();
  if (!EnclosedGraph()) return false;
  const WH graph = OutlineBoundSize(nullptr);
  if (graph.w <= 0 || graph.h <= 0) return false;
  // A size of zero would flatten the points for good: the least size is
  // one scale unit, as for other vector objects.
  const float unit = VectorScaleUnit();
  if (!(w > 0)) w = unit;
  if (!(h > 0)) h = unit;
  const WH raw = RawSize();
  const float sx = raw.w > 0 ? w / raw.w : 1;
  const float sy = raw.h > 0 ? h / raw.h : 1;
  OutlinePrimitive* primitive = AsPrimitive(outline);
  OutlineText* text = AsText(outline);
  bool measureAgain = flag != 0;
  Matrix3 m;
  if (primitive && !flag) {
    primitive->scale = XY{sx, sy};
    primitive->ClearInternalPoints();
  } else if (text && !flag) {
    text->size = WH{sx, sy};
    text->ClearInternalPoints();
  } else {
    const XY fixed = text ? text->start : XY{b.x, b.y};
    scale_2d(sx, sy, fixed, m);
    outline->Transform(m);
    // A free outline's points hold the new size: the next resize measures
    // it again instead of scaling from the first size once more.
    measureAgain = measureAgain || (!primitive && !text);
  }
  EmptyBox();
  BoundRect(0);
  if (measureAgain) rawSize.w = -1;
  if (fill) fill->ResetImage(this);
  if (stroke) stroke->ResetImage(this);
  return true;
}

// ---- Flips ------------------------------------------------------------------------------------

void VShape::HFlip(float axis, bool keepCopies) { Flip(false, axis, keepCopies); }

void VShape::VFlip(float axis, bool keepCopies) { Flip(true, axis, keepCopies); }

// The axis arrives in the graph's units and is divided to match the outline's relative points: 200
// in a graph 400 wide becomes 0.5. The unset marker is passed on undivided, so that it stays
// recognisable.
void VShape::Flip(bool vertical, float axis, bool keepCopies) {
  if (!outline) return;
  const WH graph = OutlineBoundSize(nullptr);
  if (axis != OutlinePrimitive::kUnsetAxis) {
    if (!vertical && graph.w > 0) axis /= graph.w;
    if (vertical && graph.h > kLeastFlipHeight) axis /= graph.h;
  }
  // The mirror line of an unset axis is the outline's centre line, which
  // the flip keeps where it is.
  const XYWH box = outline->BoundRect(0);
  const float line = axis != OutlinePrimitive::kUnsetAxis ? axis : vertical ? box.y + box.h / 2 : box.x + box.w / 2;
  if (vertical)
    outline->VFlip(axis);
  else
    outline->HFlip(axis);
  EmptyBox();
  if (stroke) stroke->ClearResult();
  // The rainbow's ends are fractions of the shape's box, so mirroring them needs no axis: 0.25
  // becomes 0.75. Only the coordinate across the mirror line changes.
  if (auto* rainbow = dynamic_cast<VFillRainbow*>(fill)) {
    XY& start = rainbow->startPos;
    XY& end = rainbow->endPos;
    (vertical ? start.y : start.x) = 1 - (vertical ? start.y : start.x);
    (vertical ? end.y : end.x) = 1 - (vertical ? end.y : end.x);
  } else if (auto* mesh = dynamic_cast<VFillMesh*>(fill)) {
    Matrix3 mirror;
    scale_2d(vertical ? 1 : -1, vertical ? -1 : 1, XY{line, line}, mirror);
    mesh->Transform(mirror, this);
  }
  if (!keepCopies) ClearParentModified();
}

// ---- Keyframe steps ---------------------------------------------------------------------------

void VShape::StepKPAnimation(KPSectionInterface* section, InterpolatorInterface* interpolator) {
  const unsigned kind = interpolator ? interpolator->ValueKind() : 0;
  if (!outline || !section || (kind != kInterpolatePosition && kind != kInterpolateScale)) {
    NamedDrawingObject::StepKPAnimation(section, interpolator);
    return;
  }
  XYZ orientation{};
  const XYZ p = interpolator->PointAt(section, orientation);
  if (p.x == kUnsetValue || p.y == kUnsetValue) return;
  if (kind == kInterpolateScale) {
    const WH graph = OutlineBoundSize(nullptr);
    SetGeometric(graph.w * p.x, graph.h * p.y);
  } else {
    XY d;
    // All three cases bring the shape's corner, or a text's start, to the key point. A primitive
    // is placed by its centre, so half its size is added: with width 0.4, key point 0.1 and centre
    // 0.5 the shift is 0.2 + 0.1 - 0.5 = -0.2.
    if (OutlinePrimitive* primitive = AsPrimitive(outline)) {
      const XYWH b = primitive->BoundRect(1);
      d = XY{b.w * 0.5f + p.x - primitive->center.x, b.h * 0.5f + p.y - primitive->center.y};
    } else if (OutlineText* text = AsText(outline)) {
      d = XY{p.x - text->start.x, p.y - text->start.y};
    } else {
      const XYWH b = outline->BoundRect(0);
      d = XY{p.x - b.x, p.y - b.y};
    }
    Matrix3 m;
    translation_2d(d.x, d.y, m);
    TransformOutline(m);
  }
  state |= kDrawStateChanged;
  ClearParentModified();
}

// ---- Picking ----------------------------------------------------------------------------------

float VShape::CheckHitState(float x, float y, unsigned long& code, NamedDrawingObject*& hit, XY* local,
                            unsigned char flag) {
  code = 0;
  hit = nullptr;
  if ((flags & kObjMarkedDestroy) || (draw_style & kDrawStylePickDisable)) return kHitMissDistance;
  if (draw_style & kDrawStyleHidden) {
    NamedDrawingObject* holder = GetViewHolder();
    if (!holder || !(holder->draw_style & kDrawStyleShowHidden)) return kHitMissDistance;
  }
  NamedDrawingObject* graph = EnclosedGraph();
  if (!graph) return kHitMissDistance;
  // An unset x asks the graph to fill in the point. A caller testing several siblings passes
  // local, and the point found for the first is used again for the others without another HitBox
  // call.
  XY own{kUnsetValue, 0};
  XY& at = local ? *local : own;
  if (at.x == kUnsetValue && !graph->HitBox(x, y, &at, flag) && graph->RestrainChild()) return kHitMissDistance;
  WH size = OutlineBoundSize(graph);
  if (size.w <= 0 || size.h <= 0) return kHitMissDistance;
  // The caller's point stays in the graph's box for the next sibling.
  XY p = at;
  if (!(draw_style & kDrawStyleNonClient)) {
    const XY start = graph->ChildStartXY();
    p = XY{p.x - start.x, p.y - start.y};
  }
  p = XY{p.x / size.w, p.y / size.h};
  // The box holds the pen's drawn band, which the pick reach passes: the
  // reach widens it, and the pen's own test decides there.
  const XYWH box = BoundRect(0);
  const float reachX = PenPickReach() / size.w, reachY = PenPickReach() / size.h;
  if (p.x < box.x - reachX || p.y < box.y - reachY || p.x > box.x + box.w + reachX || p.y > box.y + box.h + reachY)
    return kHitMissDistance;
  Outline* found = nullptr;
  return HitTest(p.x, p.y, code, found, size);
}

// ---- Clipping ---------------------------------------------------------------------------------

std::optional<os::Region> VShape::GetClipRegion(XY& origin, WH& size) {
  if (!outline) return std::nullopt;
  return outline->GetClipRegion(origin.x, origin.y, size);
}

// Returns the clip that was set before, so the caller can put it back. The new area is intersected
// with that clip, so nesting can only narrow it. An empty result means either no device or a
// device that had no clip.
std::optional<os::Region> VShape::SetClip(XY& origin, WH& size) {
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  if (!device) return std::nullopt;
  std::optional<os::Region> previous = device->GetClipRegion();
  if (!outline) return previous;
  std::optional<os::Region> area = GetClipRegion(origin, size);
  if (!area) return previous;
  if (previous) area->Combine(*area, *previous, os::RegionOp::And);
  device->SetClipRegion(&*area);
  return previous;
}

// ---- Tweens -----------------------------------------------------------------------------------

StrokeAndFillStyle VShape::PenInBetween(VShape* a, VShape* b, float t) {
  // These are references, not copies: resetting pen below would wipe the source values if a or b
  // were this shape. Call it on a third shape, as MakeInBetween does.
  const StrokeAndFillStyle& from = a->pen;
  const StrokeAndFillStyle& to = b->pen;
  // Styles and caps have no middle value, so they switch at the half: 0.49 takes those of a, 0.5
  // those of b.
  const StrokeAndFillStyle& nearer = t < 0.5f ? from : to;
  pen = StrokeAndFillStyle{};
  pen.penColor = RGBABetween(from.penColor, to.penColor, t);
  pen.fillColor = RGBABetween(from.fillColor, to.fillColor, t);
  pen.penWidth = Between(a->PenThickness(), b->PenThickness(), t);
  pen.calligraphyAngle = Between(from.calligraphyAngle, to.calligraphyAngle, t);
  pen.calligraphyStretch = Between(from.calligraphyStretch, to.calligraphyStretch, t);
  pen.lightAngle = Between(from.lightAngle, to.lightAngle, t);
  pen.lightStrength = Between(from.lightStrength, to.lightStrength, t);
  pen.lineStyle = nearer.lineStyle;
  pen.cornerStyle = nearer.cornerStyle;
  pen.lineCaps = nearer.lineCaps;
  pen.penStyle = nearer.penStyle;
  return pen;
}

// Gives null when other is no shape or either outline is absent. The caller has to free the
// result, as the tween's drawing loop does after each step.
VObject* VShape::MakeInBetween(VObject* other, float t, NamedObject* parentObject) {
  auto* b = dynamic_cast<VShape*>(other);
  if (!b || !outline || !b->outline) return nullptr;
  auto* shape = new VShape(nullptr, parentObject);
  shape->PenInBetween(this, b, t);
  shape->style = t <= 0.5f ? style : b->style;
  BlendFloatEvolvement(shape->thickEvolve, thickEvolve, b->thickEvolve, t);
  BlendColorEvolvement(shape->colorEvolve, colorEvolve, b->colorEvolve, t);
  // Two different arrow names cannot be blended, so a step has an arrow at an end only if both
  // shapes name the same one there.
  if (arrow1 && b->arrow1 && std::strcmp(arrow1, b->arrow1) == 0) shape->arrow1 = NewString(arrow1);
  if (arrow2 && b->arrow2 && std::strcmp(arrow2, b->arrow2) == 0) shape->arrow2 = NewString(arrow2);
  if (Outline* between = ::MakeInBetween(*outline, b->outline, t, shape)) {
    between->flags |= kObjMadeCopy;
    shape->SetOutline(between);
  }
  // Whichever shape has a fill makes the blend. If only b has one, the roles are swapped and the
  // time with them: 0.25 from this shape is 0.75 from b. The stroke follows the same rule.
  if (fill)
    fill->MakeInBetween(b, t, shape);
  else if (b->fill)
    b->fill->MakeInBetween(this, 1 - t, shape);
  if (stroke)
    stroke->MakeInBetween(b, t, shape);
  else if (b->stroke)
    b->stroke->MakeInBetween(this, 1 - t, shape);
  shape->Initialize();
  return shape;
}

// ---- Copies for modifiers ---------------------------------------------------------------------

VObject* VShape::CreateModified(Modifier* modifier, VObject* parentObject) {
  // Copies style, evolvements, outline and arrow names, but not pen, fill or stroke;
  // CopyModifiedFill and CopyModifiedStroke bring those. The modifier is given the copied outline,
  // not this shape's own.
  if (!modifier || !outline) return nullptr;
  auto* shape = new VShape(nullptr, parentObject);
  shape->style = style;
  CopyFloatEvolvement(shape->thickEvolve, thickEvolve);
  CopyColorEvolvement(shape->colorEvolve, colorEvolve);
  Outline* copy = MakeCopy(*outline, shape);
  if (!copy) {
    shape->RemoveForDelete();
    TreeNode::Free(shape);
    return nullptr;
  }
  copy->flags |= kObjInternal;
  shape->SetOutline(copy);
  CopyArrowNames(*shape);
  shape->flags |= kObjInternal;
  shape->Initialize();
  Outline* changed = shape->outline;
  modifier->Modify(changed, 1);
  if (changed != shape->outline) shape->SetOutline(changed);
  return shape;
}

// The target has to be another shape, because its names are released before this shape's are read.
// CreateModified calls this before Initialize, so there the names are copied without being
// counted.
void VShape::CopyArrowNames(VShape& target) const {
  // An initialised target counts the names it takes in its graph.
  VGraph* graph = (target.flags & kObjInitialized) ? target.ArrowGraph() : nullptr;
  target.ReleaseArrows();
  for (auto [from, to] : {std::pair{arrow1, &target.arrow1}, std::pair{arrow2, &target.arrow2}}) {
    if (!from) continue;
    *to = NewString(from);
    if (graph && !IsBuiltInArrowName(from) && graph->FindArrow(from)) graph->AddArrow(nullptr, from);
  }
}

void VShape::CopyModifiedFill(VShape* target, Modifier* modifier) {
  if (!target) return;
  target->pen = pen;
  CopyFloatEvolvement(target->thickEvolve, thickEvolve);
  CopyColorEvolvement(target->colorEvolve, colorEvolve);
  CopyArrowNames(*target);
  if (!fill) return;
  auto* copy = dynamic_cast<VFill*>(fill->Copy(target, nullptr, 0, 1));
  if (!copy) return;
  copy->flags |= kObjSharedReference;
  target->TakeFill(copy);
  auto* rainbow = dynamic_cast<VFillRainbow*>(copy);
  if (!rainbow || !modifier) return;
  // The rainbow's ends move with the points of the shape's box.
  const XYWH box = BoundRect(0);
  // Goes from a fraction of the box to a point, through the modifier, and back to a fraction of
  // the same box. With box x 0.2 and width 0.4, 0.5 is the point 0.4; moved to 0.5 it becomes
  // 0.75. Results may leave the range 0 to 1, and a box without extent keeps the old fraction
  // instead of dividing by zero.
  auto moved = [&](XY position) {
    XY p{box.x + box.w * position.x, box.y + box.h * position.y};
    modifier->Modify(p);
    return XY{box.w > 0 ? (p.x - box.x) / box.w : position.x, box.h > 0 ? (p.y - box.y) / box.h : position.y};
  };
  rainbow->startPos = moved(rainbow->startPos);
  rainbow->endPos = moved(rainbow->endPos);
}

void VShape::CopyModifiedStroke(VShape* target) {
  if (!target || !stroke) return;
  // Copied before the old stroke is released, so a failed copy leaves the target with the stroke
  // it had.
  auto* copy = dynamic_cast<VStroke*>(stroke->Copy(target, nullptr, 0, 1));
  if (!copy) return;
  if (VStroke* old = target->stroke) {
    // Cleared first, so that nothing run while the old stroke is released can reach it through the
    // target.
    target->stroke = nullptr;
    old->SubRefObject(target);
    old->RemoveForDelete();
    TreeNode::Free(old);
  }
  copy->flags |= kObjSharedReference;
  copy->AddRefObject(target);
  target->stroke = copy;
  copy->Initialize();
}
