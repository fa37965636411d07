// Positions, sizes and bounds of drawables: the stored geometric scalars
// resolved against the encloser, the screen and the object's own size, in
// the parent's client coordinates, in the drawing window, on the screen and
// in device pixels; and the windows that show an object.
#include <algorithm>
#include <cstring>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/modifier.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_object.h"
#include "engine/script/types/obj_type.h"

namespace {

// ---- Geometric scalars

bool IsRelative(float v) { return v >= kGeoRelativeStart; }

// A pixel count becomes logical units; anything else stays.
float ResolvePixels(float v) {
  ConvertGeoScalarForEval(v);
  return v;
}

// Pixel counts and the two display codes resolved; anything else stays.
float ResolvePixelsAndDisplay(float v) {
  if (v == kGeoScreenWidth) return DisplayWidth();
  if (v == kGeoScreenHeight) return DisplayHeight();
  return ResolvePixels(v);
}

float RelativeOf(float v, double reference) { return float((double(v) - kGeoRelativeZero) * reference * 0.0001); }

// The last pass over a resolved coordinate: codes that no rule resolved read
// as 0.
float CoordinateOrZero(float v) {
  v = ResolvePixels(v);
  return v >= kGeoUnset ? 0.0f : v;
}

float UnsetAsZero(float v) { return v == kGeoUnset ? 0.0f : v; }

// A size whose sides no rule resolved (unset, a code) has no extent.
WH ExtentOf(WH s) { return WH{s.w >= kGeoUnset ? 0.0f : s.w, s.h >= kGeoUnset ? 0.0f : s.h}; }

XY Plus(XY a, XY b) { return XY{a.x + b.x, a.y + b.y}; }

// ---- Object tests

bool IsNonClient(NamedDrawingObject* o) { return o->draw_style & kDrawStyleNonClient; }
bool IsDestroyed(NamedObject* o) { return o->flags & kObjMarkedDestroy; }
bool IsOSWindow(NamedDrawingObject* o) { return o->ObjTag() & kTagOSWindow; }
bool IsVector(NamedDrawingObject* o) { return o->ObjTag() & kTagVectorObject; }
// A top-level window whose children are not edited draws them in its own
// window: walks of positions and matrices end there.
bool IsClosedTopLevel(NamedDrawingObject* o) { return (o->ObjTag() & kTagTopLevelWindow) && !o->IsEditing(); }
bool HoldsPosition(TreeNode* node) {
  NamedDrawingObject* d = DrawableOf(node);
  return d && (d->ObjTag() & kTagPositionHolder);
}

// A child counted by the extents of its parent's children.
bool CountsAsChild(NamedDrawingObject* c) {
  return !IsNonClient(c) && !IsDestroyed(c) && !(c->draw_style & kDrawStyleHidden);
}

// ---- Reference sizes of relative values

// Relative sizes: the encloser's client area, or its whole size for a
// "NonClient" object; the display without an encloser.
WH SizeReference(NamedDrawingObject* object) {
  NamedDrawingObject* encloser = DrawableOf(object->GetGraphicEncloser());
  if (!encloser) return WH{DisplayWidth(), DisplayHeight()};
  if (IsNonClient(object)) return encloser->SizeBeforeTransform();
  if (encloser->ObjTag() & kTagTopLevelWindow) return encloser->ClientSize4PercentChildren();
  return encloser->ClientSize();
}

// Relative positions: as sizes, but a top-level window always gives the
// reference of its children, and a frame that takes the most it can, in a
// client area without extent, the most its parent offers.
WH PositionReference(NamedDrawingObject* object) {
  NamedDrawingObject* encloser = DrawableOf(object->GetGraphicEncloser());
  if (encloser && (encloser->ObjTag() & kTagTopLevelWindow)) return encloser->ClientSize4PercentChildren();
  WH reference = SizeReference(object);
  if (!encloser || IsNonClient(object) || (reference.w != 0 && reference.h != 0)) return reference;
  const unsigned long layout = object->GetLayout();
  if (!(layout & (kLayoutUseMaxW | kLayoutUseMaxH)) || !InClassNamed(object, "Frame")) return reference;
  if (reference.w == 0 && (layout & kLayoutUseMaxW)) reference.w = object->AskParentMaxWidth(0);
  if (reference.h == 0 && (layout & kLayoutUseMaxH)) reference.h = object->AskParentMaxHeight(0);
  return reference;
}

// ---- Windows

// Adds the position of a window that is drawn inside another one; a window
// of the window system is where its own coordinates start.
XY WithWindowPosition(NamedDrawingObject* object, WinObject* window, XY p) {
  if (!window || window == object || IsOSWindow(window)) return p;
  return Plus(p, window->ActualDrawPosition());
}

// The walk of GetOSWindow and GetOSWinHolder from the parent: the first
// ancestor that is not drawable, is a window of the window system or is a
// closed top-level window with one; null when the parent is missing or not
// drawable.
TreeNode* OSWindowHolderNode(NamedDrawingObject* object) {
  TreeNode* a = object->parent;
  if (!DrawableOf(a)) return nullptr;
  for (; a; a = a->parent) {
    NamedDrawingObject* d = DrawableOf(a);
    if (!d || IsOSWindow(d) || (d->HasOSWindow() && IsClosedTopLevel(d))) return a;
  }
  return nullptr;
}

// ---- Space modifiers

template <typename Apply>
void ApplyModifiers(NamedDrawingObject* holder, Apply&& apply) {
  Dictionary* nodes = holder->controlNodes;
  if (!nodes || !nodes->firstChild) return;
  // From the last node back to the first.
  TreeNode* first = nodes->firstChild;
  TreeNode* n = first;
  do {
    n = n->Prev();
    NamedObject* control = NamedObjectOf(n);
    if (control && (control->ObjTag() & kTagModifier))
      if (auto* modifier = dynamic_cast<ModifierBase*>(control)) apply(*modifier);
  } while (n != first);
}

template <typename Apply>
void ApplyAncestorModifiers(NamedDrawingObject* object, Apply&& apply) {
  for (NamedDrawingObject* a = DrawableOf(object->parent); a; a = DrawableOf(a->parent)) ApplyModifiers(a, apply);
}

// A transformable subclass caches its matrix about where its box lay when
// asked; the matrix built for another place is dropped before and after.
// Objects without a matrix of their own keep their cached picture.
class MatrixRebuild {
 public:
  explicit MatrixRebuild(NamedDrawingObject* object) {
    const bool keepsOwnMatrix = (object->ObjTag() & kTagVectorObject) || object->ObjTag2() == kKindLabel;
    if (keepsOwnMatrix || !object->GetSelfTransformMatrix()) return;
    object_ = object;
    object_->ClearTransformMatrix();
  }
  ~MatrixRebuild() {
    if (object_) object_->ClearTransformMatrix();
  }
  MatrixRebuild(const MatrixRebuild&) = delete;
  MatrixRebuild& operator=(const MatrixRebuild&) = delete;

 private:
  NamedDrawingObject* object_ = nullptr;
};

// Sets state bits for the length of a scope and takes back those it set.
class StateBitScope {
 public:
  StateBitScope(unsigned long& state, unsigned long bits) : state_(state), added_(bits & ~state) { state_ |= added_; }
  ~StateBitScope() { state_ &= ~added_; }
  StateBitScope(const StateBitScope&) = delete;
  StateBitScope& operator=(const StateBitScope&) = delete;

 private:
  unsigned long& state_;
  unsigned long added_;
};

// Where the children of a start at, in the drawing window: the ancestors'
// positions and client origins summed up to the drawing surface.
XY AncestorOffset(NamedDrawingObject* a, NamedDrawingObject* child) {
  XY sum = zeroPoint;
  for (;;) {
    if (IsOSWindow(a) || IsClosedTopLevel(a) || (a->state & (kDrawStateCapturingChildren | kDrawStateCapturing))) break;
    XY position = zeroPoint;
    if (HoldsPosition(a->parent) || (a->GetLayout() & kLayoutTopLevel)) {
      position = zeroPoint;
    } else if (a->HasWindow()) {
      WinObject* window = a->Window();
      position = window ? window->PositionBeforeTransform() : a->PositionBeforeTransform();
    } else if (!(a->SizeHint() & kSizeHintTransformThrough)) {
      position = a->PositionBeforeTransform();
    }
    if (position.x == kGeoUnset || position.y == kGeoUnset) return sum;
    if (!IsNonClient(child)) sum = Plus(sum, a->ChildStartXY());
    sum = Plus(sum, position);
    child = a;
    NamedDrawingObject* next = DrawableOf(a->parent);
    if (!next) return sum;
    a = next;
  }
  if (!IsOSWindow(a) && !IsClosedTopLevel(a) && (a->state & kDrawStateCapturing) &&
      !(a->state & kDrawStateCapturingChildren))
    sum = Plus(sum, a->ChildStartXY());
  if (IsClosedTopLevel(a) && !IsNonClient(child)) sum = Plus(sum, XY{a->LeftMargin(), a->TopMargin()});
  return sum;
}

}  // namespace

// ---- Sizes --------------------------------------------------------------------------------

void ModifyObjectSize(NamedDrawingObject* object, WH& size) {
  size.w = ResolvePixelsAndDisplay(size.w);
  size.h = ResolvePixelsAndDisplay(size.h);
  if (!IsRelative(size.w) && !IsRelative(size.h)) return;
  const WH reference = object ? SizeReference(object) : WH{DisplayWidth(), DisplayHeight()};
  if (IsRelative(size.w)) size.w = RelativeOf(size.w, reference.w);
  if (IsRelative(size.h)) size.h = RelativeOf(size.h, reference.h);
}

WH NamedDrawingObject::RawSize() {
  WH s = MySize();
  s.w = ResolvePixelsAndDisplay(s.w);
  s.h = ResolvePixelsAndDisplay(s.h);
  if (!IsRelative(s.w) && !IsRelative(s.h)) return s;
  // The parent when it is drawable, else the parent's encloser; without
  // either, relative values stay bare fractions.
  NamedDrawingObject* reference = DrawableOf(parent);
  if (!reference) {
    NamedObject* parentObject = ParentObject();
    reference = parentObject ? DrawableOf(parentObject->GetGraphicEncloser()) : nullptr;
  }
  WH extent = zeroSize;
  if (reference)
    extent =
        (reference->ObjTag() & kTagTopLevelWindow) ? reference->ClientSize4PercentChildren() : reference->ClientSize();
  auto resolve = [](float v, float e) { return !IsRelative(v) ? v : RelativeOf(v, e > 0 ? e : 1.0); };
  return WH{resolve(s.w, extent.w), resolve(s.h, extent.h)};
}

WH NamedDrawingObject::SizeBeforeTransform() {
  WH s = MySize();
  ModifyObjectSize(this, s);
  return s;
}

WH NamedDrawingObject::Size() {
  WH s = SizeBeforeTransform();
  Matrix3 m;
  if (s.w != 0 && s.h != 0 && GetTransformMatrix(m)) {
    XY p = PositionBeforeTransform();
    XY corner;
    TransformBox(m, p, corner, s);
  }
  SpaceModifySize(s);
  return s;
}

unsigned long NamedDrawingObject::SizeHint() {
  const WH s = GetSize();
  return IsRelative(s.w) || IsRelative(s.h) ? kSizeHintRelative : 0ul;
}

WH NamedDrawingObject::ClientSize() {
  if (WinObject* window = Window(); window && window != this) return window->ClientSize();
  const WH s = SizeBeforeTransform();
  return WH{s.w - (LeftMargin() + RightMargin()), s.h - (TopMargin() + BottomMargin())};
}

WH NamedDrawingObject::ChildrenSize(bool useDefault) {
  WH extent = zeroSize;
  TreeNode* first = firstChild;
  if (!first) return extent;
  TreeNode* n = first;
  do {
    NamedDrawingObject* c = DrawableOf(n);
    if (c && CountsAsChild(c) && !(c->draw_style & kDrawStyleNotCounted)) {
      const WH s = ExtentOf(useDefault ? c->DefaSize() : c->Size());
      const XY p = c->Position();
      extent.w = std::max(extent.w, UnsetAsZero(p.x) + s.w);
      extent.h = std::max(extent.h, UnsetAsZero(p.y) + s.h);
    }
    n = n->Next();
  } while (n != first);
  return extent;
}

void NamedDrawingObject::GetChildrenRect(XYWH& rect) {
  rect = XYWH{kGeoUnset, kGeoUnset, 0, 0};
  TreeNode* first = firstChild;
  if (!first) return;
  TreeNode* n = first;
  do {
    NamedDrawingObject* c = DrawableOf(n);
    if (c && CountsAsChild(c)) {
      const XY p{UnsetAsZero(c->Position().x), UnsetAsZero(c->Position().y)};
      const WH s = ExtentOf(c->Size());
      rect.x = std::min(rect.x, p.x);
      rect.y = std::min(rect.y, p.y);
      rect.w = std::max(rect.w, p.x + s.w);
      rect.h = std::max(rect.h, p.y + s.h);
    }
    n = n->Next();
  } while (n != first);
}

// ---- Positions ----------------------------------------------------------------------------

XY NamedDrawingObject::PositionBeforeTransform() {
  XY p{x, y};
  // A window wrapper holds the position of the object it shows.
  if (ObjTag2() != kKindTransition && HoldsPosition(parent)) {
    NamedDrawingObject* holder = DrawableOf(parent);
    p = XY{holder->x, holder->y};
  }
  p.x = ResolvePixels(p.x);
  p.y = ResolvePixels(p.y);
  if (p.x > kGeoUnset || p.y > kGeoUnset) p = GetGeoXY(p, PositionReference(this), ExtentOf(SizeBeforeTransform()));
  return XY{CoordinateOrZero(p.x), CoordinateOrZero(p.y)};
}

XY NamedDrawingObject::Position() {
  XY p = PositionBeforeTransform();
  if (!parent) return p;
  // Only the object's own matrix counts: while it draws as the root of its
  // own surface no ancestor enters, and a transformable subclass builds its
  // matrix about the stored position. The parent's modifiers do not apply.
  WH size = SizeBeforeTransform();
  MatrixRebuild rebuild(this);
  StateBitScope ownSurface(state, kDrawStateCapturing);
  Matrix3 m;
  if (GetTransformMatrix(m)) {
    XY corner;
    TransformBox(m, p, corner, size);
  }
  return p;
}

XY NamedDrawingObject::DrawPositionBeforeTransform(const XY* base) {
  if (state & kDrawStateCapturingChildren) return zeroPoint;
  NamedDrawingObject* holder = DrawableOf(parent);
  if ((state & kDrawStateCapturing) || !holder || (holder->state & kDrawStateCapturingChildren) || IsOSWindow(holder))
    return PositionBeforeTransform();
  if (holder->ObjTag() & kTagPositionHolder) return zeroPoint;
  XY p = PositionBeforeTransform();
  if (p.x == kGeoUnset || p.y == kGeoUnset) return p;
  if (!base) return Plus(p, AncestorOffset(holder, this));
  p = Plus(p, *base);
  if (!IsNonClient(this)) p = Plus(p, holder->ChildStartXY());
  return p;
}

XY NamedDrawingObject::DrawPosition() {
  XY p = DrawPositionBeforeTransform(nullptr);
  WH size = SizeBeforeTransform();
  Matrix3 m;
  if (size.w != 0 && size.h != 0 && GetTransformMatrix(m)) {
    XY corner;
    TransformBox(m, p, corner, size);
  }
  if (!IsNonClient(this) && !IsVector(this)) SpaceModifyDrawPosition(p);
  return p;
}

XY NamedDrawingObject::ActualDrawPositionBeforeTransform() {
  return WithWindowPosition(this, GetOSWindow(), DrawPositionBeforeTransform(nullptr));
}

XY NamedDrawingObject::ActualDrawPosition() { return WithWindowPosition(this, GetOSWindow(), DrawPosition()); }

os::IPoint NamedDrawingObject::AbsPosition() {
  const XY p = Position();
  const DrawGC& gc = CurrentDrawGC();
  os::IPoint device{int(gc.PixelX(p.x)), int(gc.PixelY(p.y))};
  if (NamedDrawingObject* holder = DrawableOf(parent)) {
    const os::IPoint base = holder->AbsPosition();
    device.x += base.x;
    device.y += base.y;
  }
  return device;
}

XY NamedDrawingObject::AbsolutePosition() {
  if (IsOSWindow(this)) {
    const os::IPoint device = AbsPosition();
    return XY{GEO_SCALAR_X(device.x), GEO_SCALAR_Y(device.y)};
  }
  XY p = DrawPosition();
  WinObject* window = GetOSWindow();
  if (!window || window == this) return p;
  p = WithWindowPosition(this, window, p);
  const os::IPoint device = window->AbsPosition();
  p = Plus(p, XY{GEO_SCALAR_X(device.x), GEO_SCALAR_Y(device.y)});
  return Plus(p, window->ClientStartXY());
}

// ---- Bounds -------------------------------------------------------------------------------

void NamedDrawingObject::BoundRectBeforeTransform(XY& position, WH& size) {
  position = PositionBeforeTransform();
  size = SizeBeforeTransform();
}

void NamedDrawingObject::BoundRect(XY& position, WH& size, const XY* base, Matrix3*) {
  position = DrawPositionBeforeTransform(base);
  size = SizeBeforeTransform();
  Matrix3 m;
  if (GetTransformMatrix(m)) {
    XY corner;
    TransformBox(m, position, corner, size);
  }
  if (!IsNonClient(this) && !IsVector(this)) SpaceModifyBoundRect(position, size);
}

void NamedDrawingObject::SelfBoundRect(XYWH& rect) {
  XY p;
  WH s;
  BoundRectBeforeTransform(p, s);
  rect = XYWH{p.x, p.y, s.w, s.h};
  if (!SupportTransform()) return;
  const double angle = GetAngle();
  const XY scale = GetScale();
  if (angle == 0 && scale == unitPoint) return;
  XYZ c;
  GetCenterPosition(c);
  Matrix3 m;
  transform_2d(p, XY{s.w * c.x, s.h * c.y}, float(angle), scale, zeroPoint, m);
  TransformRect(m, rect);
}

bool NamedDrawingObject::TransformBoundRect(XY& position, WH& size, Matrix3& m) {
  if (!GetTransformMatrix(m)) return false;
  XY corner;
  TransformBox(m, position, corner, size);
  return true;
}

// ---- Space modifiers ----------------------------------------------------------------------

void NamedDrawingObject::SpaceModifyPosition(XY& position) {
  if (NamedDrawingObject* holder = DrawableOf(parent))
    ApplyModifiers(holder, [&](ModifierBase& m) { m.Modify(position); });
}

void NamedDrawingObject::SpaceModifyDrawPosition(XY& position) {
  ApplyAncestorModifiers(this, [&](ModifierBase& m) { m.Modify(position); });
}

void NamedDrawingObject::SpaceModifySize(WH& size) {
  ApplyAncestorModifiers(this, [&](ModifierBase& m) { m.ModifySize(size); });
}

void NamedDrawingObject::SpaceModifyBoundRect(XY& position, WH& size) {
  ApplyAncestorModifiers(this, [&](ModifierBase& m) { m.ModifyBoundRect(position, size); });
}

// ---- Windows ------------------------------------------------------------------------------

WinObject* NamedDrawingObject::GetViewPort() {
  if (!parent) return Window();
  NamedDrawingObject* holder = DrawableOf(parent);
  if (!holder) return nullptr;
  if (holder->ObjTag() & kTagWindowObject) return static_cast<WinObject*>(holder);
  for (TreeNode* a = holder; a; a = a->parent) {
    NamedDrawingObject* d = DrawableOf(a);
    if (!d) return nullptr;
    if (d->ObjTag() & kTagWindowObject) {
      WinObject* window = d->Window();
      return window ? window : static_cast<WinObject*>(d);
    }
    if (d->HasWindow()) return d->Window();
  }
  return nullptr;
}

WinObject* NamedDrawingObject::GetOSWindow() {
  if (!parent) return Window();
  NamedDrawingObject* holder = DrawableOf(parent);
  if (holder && IsOSWindow(holder)) return static_cast<WinObject*>(holder);
  NamedDrawingObject* found = DrawableOf(OSWindowHolderNode(this));
  return found ? found->Window() : nullptr;
}

NamedDrawingObject* NamedDrawingObject::GetOSWinHolder() { return DrawableOf(OSWindowHolderNode(this)); }

WH NamedDrawingObject::ViewSize() {
  WinObject* view = GetViewPort();
  return view ? view->ClientSize() : zeroSize;
}

XY NamedDrawingObject::ViewPosition() {
  WinObject* view = GetViewPort();
  return view ? Plus(view->AbsolutePosition(), view->ClientStartXY()) : zeroPoint;
}

// ---- Free functions -----------------------------------------------------------------------

float ScaleGeoScalar(float value, float factor) {
  if (value >= kGeoPixelBandStart && value < kGeoRelativeStart) return (value - kGeoPixelZero) * factor + kGeoPixelZero;
  if (value < kGeoUnset) return value * factor;
  return value;
}

void GetRelativePosition(NamedDrawingObject* ancestor, NamedDrawingObject* object, XY& point) {
  if (!object || ancestor == object) return;
  NamedDrawingObject* n = object;
  for (;;) {
    TreeNode* m = n->parent;
    NamedDrawingObject* holder = DrawableOf(m);
    if (!m || m == ancestor || !holder) break;
    if (!IsVector(holder)) {
      const XY p = holder->PositionBeforeTransform();
      point = XY{point.x - p.x, point.y - p.y};
      if (!IsNonClient(n)) {
        const XY start = holder->ChildStartXY();
        point = XY{point.x - start.x, point.y - start.y};
      }
    }
    n = holder;
  }
  if (ancestor && n->parent == ancestor && !IsNonClient(n)) {
    const XY start = ancestor->ChildStartXY();
    point = XY{point.x - start.x, point.y - start.y};
  }
}

void ConvertAbs2LogPos(NamedDrawingObject* object, XY& point) {
  if (!object) return;
  Matrix3 m;
  // A matrix that cannot be inverted leaves the point where it is.
  if (object->GetTransformMatrix(m) && GetInverseMatrix(m)) Transform(m, point);
  const XY origin = object->DrawPositionBeforeTransform(nullptr);
  point = XY{point.x - origin.x, point.y - origin.y};
}

void ConvertLog2AbsPos(NamedDrawingObject* object, XY& point) {
  if (!object) return;
  point = Plus(point, object->DrawPositionBeforeTransform(nullptr));
  Matrix3 m;
  if (object->GetTransformMatrix(m)) Transform(m, point);
}

bool InClassNamed(NamedObject* object, const char* name) {
  if (!object || !name) return false;
  for (ObjType* t = object->MyClass(); t; t = t->SuperClass())
    if (!t->IsAnonymous() && std::strcmp(t->Name(), name) == 0) return true;
  return false;
}
