// Transforms of drawables: the matrix that carries an object's untransformed
// picture to where it is drawn (the device's while a window draws with one,
// else the ancestors', the parent's client matrix and the object's own), the
// four-corner form of a transform, flips and scaling.
#include <cmath>
#include <cstring>

#include "engine/core/core_context.h"
#include "engine/core/memory.h"
#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/transform_2d.h"
#include "engine/geometry/vector_geometry.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/key_point_animation.h"
#include "engine/platform/named_drawing_object.h"

namespace {

// The half turn a reversing key section adds to an orientation.
constexpr double kReverseTurn = 3.1415926;

bool IsNonClient(NamedDrawingObject* o) { return o->draw_style & kDrawStyleNonClient; }

// The same matrix may arrive as source and target, and memcpy on overlapping memory is undefined,
// so that case is skipped.
void CopyMatrix(Matrix3& to, const Matrix3& from) {
  if (&to != &from) std::memcpy(to, from, sizeof(Matrix3));
}

// While a window draws with a matrix pushed on the device, that matrix is
// the whole answer.
bool DeviceTransform(Matrix3& m) {
  // The drawing flag is tested before the device is looked up. Outside a drawing pass the function
  // reports false with m untouched, and the callers go on to build the matrix from the tree.
  if (!g_coreContext || !(g_coreContext->StateFlags.load(std::memory_order_relaxed) & kStateDrawing)) return false;
  DrawDeviceInterface* device = CurrentDrawGC().GetDrawDevice();
  const Matrix3* pushed = device ? device->GetTransformMatrix() : nullptr;
  if (!pushed) return false;
  CopyMatrix(m, *pushed);
  return true;
}

// m = m × factor when m holds a matrix already, else m = factor.
void Chain(Matrix3& m, bool& set, const Matrix3& factor) {
  // The product is written back into its own left operand, so array_multiplication_333 has to
  // accept an output that aliases an input. The new factor stands on the right, which makes the
  // order of the Chain calls significant.
  if (set)
    array_multiplication_333(m, factor, m);
  else
    CopyMatrix(m, factor);
  set = true;
}

float ScaleUnit() { return GetScreenMetrics().pixelUnit[0]; }

XY Minus(XY a, XY b) { return XY{a.x - b.x, a.y - b.y}; }

}  // namespace

// ---- Matrices -----------------------------------------------------------------------------

bool NamedDrawingObject::GetTransformMatrix(Matrix3& m) {
  // Ancestors that neither place nor transform their children are passed.
  NamedDrawingObject* holder = DrawableOf(parent);
  while (holder && (holder->SizeHint() & kSizeHintTransformThrough)) holder = DrawableOf(holder->parent);
  return ChainTransformMatrix(m, holder, this);
}

// Here the ancestors' part comes in as base instead of being gathered by climbing the tree.
bool NamedDrawingObject::GetTransformMatrix(Matrix3& m, const Matrix3* base) {
  return ComposeTransformMatrix(m, base, true, this);
}

// Builds ancestors × client matrix of the holder × own matrix, leaving out factors that are
// absent. A false result means that no factor was found and m was not written, so the caller must
// not read it.
bool NamedDrawingObject::ChainTransformMatrix(Matrix3& m, NamedDrawingObject* holder, NamedDrawingObject* matrixOwner) {
  if (DeviceTransform(m)) return true;
  if (state & kDrawStateNoAncestorTransform) return false;
  bool set = false;
  // Climbing stops at a holder with an OS window of its own and while this object is being
  // captured; the result is then relative to that window or capture, and only the object's own
  // matrix is left.
  if (holder && !(state & (kDrawStateCapturingChildren | kDrawStateCapturing)) && !holder->HasOSWindow()) {
    // This recursion brings in the ancestors, each adding its own client and self matrices in
    // turn. Its result says whether m already holds something, which decides between multiplying
    // and copying in the next Chain.
    set = holder->GetTransformMatrix(m);
    if (!IsNonClient(this))
      if (const Matrix3* client = holder->GetClientTransformMatrix()) Chain(m, set, *client);
  }
  if (matrixOwner)
    if (const Matrix3* own = matrixOwner->GetSelfTransformMatrix()) Chain(m, set, *own);
  return set;
}

// Unlike ChainTransformMatrix it never climbs the ancestors: it looks only at the encloser's
// client matrix and the owner's own matrix, and puts base to their left.
bool NamedDrawingObject::ComposeTransformMatrix(Matrix3& m, const Matrix3* base, bool withClient,
                                                NamedDrawingObject* matrixOwner) {
  if (DeviceTransform(m)) return true;
  if (state & kDrawStateNoAncestorTransform) return false;
  const Matrix3* client = nullptr;
  if (withClient && !IsNonClient(this))
    if (NamedDrawingObject* encloser = DrawableOf(GetGraphicEncloser())) client = encloser->GetClientTransformMatrix();
  const Matrix3* own = matrixOwner ? matrixOwner->GetSelfTransformMatrix() : nullptr;
  // With neither matrix present the answer is false even if a base was given, and base is not
  // copied to m. A caller that passes a base has to go on using that one itself.
  if (!client && !own) return false;
  bool set = false;
  if (base) {
    CopyMatrix(m, *base);
    set = true;
  }
  if (client) Chain(m, set, *client);
  if (own) Chain(m, set, *own);
  return true;
}

// What is released here is the pixel cache. Pointer and dimensions are reset together, so a second
// call finds nothing to free.
void NamedDrawingObject::ClearTransformMatrix() {
  if (!SupportTransform() || !pixelCache) return;
  MemFree(pixelCache);
  pixelCache = nullptr;
  pixelCacheWidth = 0;
  pixelCacheHeight = 0;
}

void NamedDrawingObject::ResetChildTransformMatrix() {
  ClearTransformMatrix();
  TreeNode* first = firstChild;
  if (!first) return;
  TreeNode* n = first;
  // The siblings form a ring, so the walk ends on coming back to the first child and not at a null
  // pointer. A child that is no drawable is stepped over together with what hangs below it.
  do {
    if (NamedDrawingObject* child = DrawableOf(n)) child->ResetChildTransformMatrix();
    n = n->Next();
  } while (n != first);
}

// ---- Rotation and scale -------------------------------------------------------------------

void NamedDrawingObject::SetOrientation(const XYZ& direction) {
  XYZ centre;
  GetCenterPosition(centre);
  SetRotation(centre, AngleWithX(XY{direction.x, direction.y}));
  InvalidateAllDrawableGeometry();
}

void NamedDrawingObject::SetOrientation(KPSectionInterface* section, const XYZ& direction) {
  if (!section) return;
  // The direction's angle, the section's own rotation and, for a reversing section, half a turn
  // add up. The sum is not brought back into one turn.
  double angle = AngleWithX(XY{direction.x, direction.y}) + section->RotationAngle();
  if (section->Style() & kInterpolateReverseOrientation) angle += kReverseTurn;
  XYZ centre;
  GetCenterPosition(centre);
  SetRotation(centre, angle);
  InvalidateAllDrawableGeometry();
  section->MarkOriented();
}

// Scaling changes the stored size and not the scale factors of the transform. The sign of a factor
// is dropped: a width of 40 with factor -0.5 becomes 20.
void NamedDrawingObject::SetScale(XY factors) {
  if (flags & kObjMarkedDestroy) return;
  WH s = RawSize();
  // A side left as a code (unset) keeps its code: scaling it would turn it
  // into another code.
  auto scaled = [](float side, float factor) {
    if (side >= kGeoUnset) return side;
    side = std::fabs(side * factor);
    // A side that came out as zero could never be scaled up again, so it is kept at one unit.
    return side == 0 ? ScaleUnit() : side;
  };
  SizeConfigure(scaled(s.w, factors.x), scaled(s.h, factors.y), 0);
}

// ---- Flips --------------------------------------------------------------------------------

void NamedDrawingObject::HFlip(float mirrorX, bool) {
  if (!(GetRenderCap() & kRenderCapFlip)) return;
  XY v[4];
  GetObjectVertex(this, v);
  if (mirrorX == kGeoUnset) mirrorX = (v[0].x + v[1].x) * 0.5f;
  // Mirroring maps x to 2 * mirrorX - x. With corners at 10 and 30 and no mirror given, mirrorX is
  // 20 and v[0].x becomes 30 while v[1].x becomes 10. The corners keep their indices, and that
  // swap is how TransformObjFromVertex recognises the flip.
  for (XY& p : v) p.x = 2 * mirrorX - p.x;
  const XY topLeftCentre = zeroPoint;
  TransformObjFromVertex(this, v, false, &topLeftCentre);
  PositionConfigure(v[0].x, v[0].y, 1);
  InvalidateAllDrawableGeometry();
}

void NamedDrawingObject::VFlip(float mirrorY, bool) {
  if (!(GetRenderCap() & kRenderCapFlip)) return;
  XY v[4];
  GetObjectVertex(this, v);
  // v[1] and v[2] are opposite corners, so their mean is the middle of the box even when it is
  // rotated or sheared.
  if (mirrorY == kGeoUnset) mirrorY = (v[1].y + v[2].y) * 0.5f;
  for (XY& p : v) p.y = 2 * mirrorY - p.y;
  const XY topLeftCentre = zeroPoint;
  TransformObjFromVertex(this, v, false, &topLeftCentre);
  PositionConfigure(v[0].x, v[0].y, 1);
  InvalidateAllDrawableGeometry();
}

// ---- The four-corner form -------------------------------------------------------------------

void GetObjectVertex(NamedDrawingObject* object, XY (&v)[4]) {
  const XY p = object->PositionBeforeTransform();
  const WH s = object->SizeBeforeTransform();
  // The corners run top left, top right, bottom left, bottom right, row by row and not around the
  // outline. TransformObjFromVertex relies on this order.
  v[0] = p;
  v[1] = XY{p.x + s.w, p.y};
  v[2] = XY{p.x, p.y + s.h};
  v[3] = XY{p.x + s.w, p.y + s.h};
  const XY scale = object->GetScale();
  const double angle = object->GetAngle();
  const XY shear = object->GetShear();
  if (scale == unitPoint && angle == 0 && shear == zeroPoint) return;
  XYZ c;
  object->GetCenterPosition(c);
  Matrix3 m;
  // The centre is stored as a fraction of the size, so it is multiplied by the sides to give an
  // offset from p.
  transform_2d(p, XY{s.w * c.x, s.h * c.y}, float(angle), scale, shear, m);
  for (XY& corner : v) Transform(m, corner);
}

// Takes the corners apart again: the angle is read from the top edge and undone, then the shear is
// read and undone, and what remains gives the scale or the size. The position is not set here; the
// caller does that from vertices[0], which the resizing branches may have moved.
void TransformObjFromVertex(NamedDrawingObject* object, XY (&vertices)[4], bool keepSizeAsSize, const XY* centre) {
  if (!object) return;
  // The matrix changes below; nothing resolves geometry on the way.
  InvalidateAllDrawableGeometry();
  XY v[4] = {vertices[0], vertices[1], vertices[2], vertices[3]};
  const unsigned long cap = object->GetRenderCap();
  const WH s = object->RawSize();
  const bool world = object->ObjTag2() == kKindWorldView;
  if (!world && (cap & kRenderCapRotate)) {
    const float angle = AngleWithX(Minus(v[1], v[0]));
    object->SetAngle(angle);
    if (angle != 0) {
      XY fraction;
      if (centre) {
        fraction = *centre;
        object->SetCenterPosition(XYZ{fraction.x, fraction.y, 0});
      } else {
        XYZ c;
        object->GetCenterPosition(c);
        fraction = XY{c.x, c.y};
      }
      const XY p = object->PositionBeforeTransform();
      const XY pivot{p.x + s.w * fraction.x, p.y + s.h * fraction.y};
      Matrix3 m;
      // The corners are turned back, because shear and sides below are measured as if the top edge
      // were level.
      rotation_2d(-angle, pivot, m);
      for (XY& corner : v) Transform(m, corner);
    }
  }
  if ((cap & kRenderCapShear) && v[2].y != v[0].y) {
    // The shear is the sideways shift of the left edge per unit of height: from (0, 0) to (5, 10)
    // it is 0.5. The outer test keeps a flat box from dividing by zero.
    const float k = (v[2].x - v[0].x) / (v[2].y - v[0].y);
    object->SetShear(XY{k, 0});
    if (k != 0) {
      Matrix3 m;
      shear_x(-k, v[0].y, m);
      for (XY& corner : v) Transform(m, corner);
    }
  }
  if (!(cap & (kRenderCapWidth | kRenderCapSize))) return;
  if ((cap & kRenderCapFlip) && !keepSizeAsSize) {
    // A corner distance of 20 over a stored width of 40 gives 0.5, and a negative distance gives a
    // flipped scale. A zero side counts as scale 1, and a collapsed one as 0.01, so the scale is
    // never zero.
    float fx = s.w != 0 ? (v[1].x - v[0].x) / s.w : 1.0f;
    float fy = s.h != 0 ? (v[2].y - v[0].y) / s.h : 1.0f;
    if (fx == 0) fx = 0.01f;
    if (fy == 0) fy = 0.01f;
    object->SetScale(XY{fx, fy});
    return;
  }
  float w;
  float h;
  if (world) {
    // A world view takes no angle, so it gets the upright box around all four corners, and
    // vertices[0] becomes the low corner of that box.
    XY low = v[0];
    XY high = v[0];
    for (const XY& corner : v) {
      low = XY{std::fmin(low.x, corner.x), std::fmin(low.y, corner.y)};
      high = XY{std::fmax(high.x, corner.x), std::fmax(high.y, corner.y)};
    }
    vertices[0] = low;
    w = high.x - low.x;
    h = high.y - low.y;
  } else {
    w = v[1].x - v[0].x;
    h = v[2].y - v[0].y;
    if (w == 0) w = ScaleUnit();
    if (h == 0) h = ScaleUnit();
    // A negative side means the corner order is reversed. With v[0].x at 30 and v[1].x at 10, w
    // turns from -20 into 20 and vertices[0].x moves to 10, the true left edge when there is no
    // rotation.
    if (w < 0) {
      w = -w;
      vertices[0].x -= w;
    }
    if (h < 0) {
      h = -h;
      vertices[0].y -= h;
    }
  }
  // A drawable parent is asked for the new size and so can take part in it; without one the object
  // is resized directly.
  if (NamedDrawingObject* holder = DrawableOf(object->parent))
    holder->ChildRequestResize(object, w, h);
  else
    object->SizeConfigure(w, h, 1);
}
