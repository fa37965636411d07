// The regions that limit a drawable: its own rectangle, its client area and
// the chain of its ancestors' areas; the region tests of erasing.
#include <cmath>

#include "engine/geometry/geo_scalar.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/win_object.h"

using drawable_clip::PixelLength;
using drawable_clip::StandardPixelRect;

// Read by GetThisClipRegion when it is asked for the erase margin: set, the margin is 1 pixel on
// each side, otherwise 2.
bool NarrowEraseMargin = false;

namespace {

// The region becomes `other` when it was none, else its intersection with it.
void Intersect(os::Region& region, bool& have, const os::Region& other) {
  // An empty region is still a limit, so `have` has to tell "no limit yet" from "nothing left".
  // Without it, the next area would replace a region that had been cut down to nothing.
  if (have) {
    region.Combine(region, other, os::RegionOp::And);
  } else {
    region = other;
    have = true;
  }
}

// The pixels inside the polygon of the rectangle (origin, size) under m.
os::Region TransformedRectRegion(const Matrix3& m, XY origin, WH size) {
  const DrawGC& gc = CurrentDrawGC();
  const XY corners[4] = {
      origin, {origin.x + size.w, origin.y}, {origin.x + size.w, origin.y + size.h}, {origin.x, origin.y + size.h}};
  os::IPoint points[4];
  // The corners are transformed one by one and stay in order around the rectangle, because under a
  // rotation the result is no longer upright and a position with a size could not describe it.
  for (int i = 0; i < 4; ++i) {
    const XY& c = corners[i];
    const float tx = m[0][0] * c.x + m[0][1] * c.y + m[0][2];
    const float ty = m[1][0] * c.x + m[1][1] * c.y + m[1][2];
    points[i] = os::IPoint{int(gc.PixelX(tx)), int(gc.PixelY(ty))};
  }
  return os::Region::Polygon(points, 4, os::FillMode::Alternate);
}

}  // namespace

// ---- Own and client regions -------------------------------------------------------------

bool NamedDrawingObject::GetThisClipRegion(const XY& pos, const WH& size, bool margin, os::Region& out) {
  if (!margin) {
    out.SetRect(StandardPixelRect(pos, size));
    return true;
  }
  // The erase margin: pixels that pens and smoothing may reach outside the
  // rectangle, on all four sides.
  const int pixels = NarrowEraseMargin ? 1 : 2;
  // The start moves back by one margin and the size grows by two, which leaves one margin beyond
  // the far edge. With one unit to the pixel, x 10, width 20 and 2 pixels: left is 8, the width is
  // 24 and the right edge is 32, against 10 to 30 without the margin.
  const float m = PixelLength(pixels);
  const float both = PixelLength(2 * pixels);
  const DrawGC& gc = CurrentDrawGC();
  const int left = int(gc.PixelX(pos.x - m));
  const int top = int(gc.PixelY(pos.y - m));
  out.SetRect(os::IRect{left, top, left + int(gc.PixelX(size.w + both)), top + int(gc.PixelY(size.h + both))});
  return true;
}

bool NamedDrawingObject::GetThisClipRegion(bool margin, os::Region& out) {
  XY pos;
  WH size;
  BoundRect(pos, size, nullptr, nullptr);
  return GetThisClipRegion(pos, size, margin, out);
}

bool NamedDrawingObject::GetChildrenClipRegion(const XY* pos, os::Region& out) {
  // A given position replaces the object's own one; the client start is added in both cases.
  const XY at = pos ? *pos : DrawPositionBeforeTransform(nullptr);
  const XY start = ClientStartXY();
  XY origin{at.x + start.x, at.y + start.y};
  WH size = ClientSize();
  Matrix3 m;
  if (GetTransformMatrix(m)) {
    // When transforms are supported, the region follows the four transformed corners, so a rotated
    // client area clips along its slanted edges.
    if (SupportTransform()) {
      out = TransformedRectRegion(m, origin, size);
      return true;
    }
    XY corner;
    TransformBox(m, origin, corner, size);
  }
  out.SetRect(StandardPixelRect(origin, size));
  return true;
}

// ---- Regions cut by the ancestors -------------------------------------------------------

bool NamedDrawingObject::GetClipRegion(os::Region& out) {
  // An object that does not restrain its children starts without a region. If no ancestor limits
  // it either, the result is false and `out` has not been written, so callers must test the result
  // before using it.
  bool have = RestrainChild() && GetThisClipRegion(false, out);
  return CutByAncestors(out, have);
}

// Starts from the client area instead of the whole rectangle and is then cut by the same ancestors
// as GetClipRegion.
bool NamedDrawingObject::GetClientClipRegion(os::Region& out) {
  bool have = RestrainChild() && GetChildrenClipRegion(nullptr, out);
  return CutByAncestors(out, have);
}

// Walks up from the parent and intersects what each restraining ancestor leaves visible. The walk
// ends below the holder, at the first ancestor with a window, or where a child may draw outside
// its parent. `have` carries on whether `region` holds anything yet.
bool NamedDrawingObject::CutByAncestors(os::Region& region, bool have) {
  NamedDrawingObject* holder = GetOSWinHolder();
  NamedDrawingObject* cur = this;
  os::Region area;
  for (NamedDrawingObject* p = DrawableOf(parent); p && p != holder; p = DrawableOf(p->parent)) {
    // The test looks at `cur`, the object just below `p` on the path, and not at the object the
    // walk began with. A capturing ancestor therefore frees everything below it from the limits
    // above it.
    if ((cur->state & (kDrawStateCapturing | kDrawStateCapturingChildren)) || p->ChildDrawOutside(cur)) break;
    if (p->HasWindow()) {
      WinObject* window = p->Window();
      if (window && window->GetChildrenClipRegion(nullptr, area)) Intersect(region, have, area);
      return have;
    }
    if (p->RestrainChild()) {
      // A non-client child lies outside the client area of its parent, so the parent's whole
      // rectangle limits it; other children are limited by the client area.
      const bool made = (cur->draw_style & kDrawStyleNonClient) ? p->GetThisClipRegion(false, area)
                                                                : p->GetChildrenClipRegion(nullptr, area);
      if (made) Intersect(region, have, area);
    }
    cur = p;
  }
  return have;
}

// ---- Region tests -------------------------------------------------------------------------

bool NamedDrawingObject::HitRegion(const os::Region& region, const XY* offset, const Matrix3* matrix) {
  // The stored hit rectangle holds for the object's own place, so a caller's offset or matrix
  // forces the rectangle to be worked out again.
  if (!offset && !matrix)
    if (const ResolvedGeometry* g = Geometry()) return region.Intersects(g->hitRect);
  XY pos;
  WH size;
  ChildBoundRect(pos, size, offset, const_cast<Matrix3*>(matrix));
  const float px = PixelLength(1);
  const RECT r = MakeRECT(pos.x, pos.y, size.w + px, size.h + px);
  // The rectangle as the region test takes it: right and bottom outside.
  return region.Intersects(os::IRect{r.left, r.top, r.right, r.bottom});
}

// True means that subtracting this object's own region left nothing. After the frames of a
// transparent object the answer is false whatever they took away, so the region itself must be
// looked at there.
bool NamedDrawingObject::SubtractRegion(os::Region& region, const XY* offset, const Matrix3* matrix) {
  // The own region is built from upright rectangles. For a rotated object it would also take away
  // pixels that the object does not cover, so such an object subtracts nothing.
  if (!HitRegion(region, offset, matrix) || IsRotatedBelowWindow(this)) return false;
  os::Region own;
  const bool haveOwn = GetClipRegion(own);
  bool transparent = IsTransparent();
  os::Region clear;
  if (GetTransparentRegion(clear) && haveOwn) {
    // An object whose transparent part covers all of its own region hides nothing and is handled
    // like a transparent one.
    if (own.Combine(own, clear, os::RegionOp::Diff) == os::RegionKind::Null) transparent = true;
  }
  if (!transparent) {
    // An object that nothing limits leaves the region as it is.
    return haveOwn && region.Combine(region, own, os::RegionOp::Diff) == os::RegionKind::Null;
  }
  // A transparent object hides nothing itself; its frames do.
  if (!firstChild || ((ObjTag() & kTagTopLevelWindow) && !IsEditing()) || (draw_style & kDrawStyleNoChildren))
    return false;
  // The frames get this object's position and matrix handed down, so that their hit test uses the
  // place given by the caller and not the stored one.
  const XY pos = DrawPositionBeforeTransform(offset);
  Matrix3 m;
  const bool haveMatrix = GetTransformMatrix(m, matrix);
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && child->IsObjectOf("Frame")) child->SubtractRegion(region, &pos, haveMatrix ? &m : nullptr);
  }
  return false;
}

void NamedDrawingObject::GetUnionArea(XYWH* area, NamedDrawingObject** objects) {
  if (!area) return;
  // The array ends with a null pointer; a missing or empty one gives the zero rectangle.
  if (!objects || !objects[0]) {
    *area = zeroRect;
    return;
  }
  XY pos = objects[0]->DrawPosition();
  WH size = objects[0]->Size();
  // The bounds start with the first object and not with zero, otherwise the origin would become
  // part of the union. Objects at (20, 5) and (40, 10), both 10 by 10, give x 20, y 5, width 30
  // and height 15.
  float left = pos.x, top = pos.y, right = pos.x + size.w, bottom = pos.y + size.h;
  for (NamedDrawingObject** o = objects + 1; *o; ++o) {
    pos = (*o)->DrawPosition();
    size = (*o)->Size();
    left = std::fmin(left, pos.x);
    top = std::fmin(top, pos.y);
    right = std::fmax(right, pos.x + size.w);
    bottom = std::fmax(bottom, pos.y + size.h);
  }
  *area = XYWH{left, top, right - left, bottom - top};
}

// ---- Free functions -----------------------------------------------------------------------

bool IsRotatedBelowWindow(NamedDrawingObject* object) {
  // The object's own angle counts, but the angle of the first object with an OS window does not,
  // since the walk stops before testing it. Angles up to 0.01 either way pass as unrotated.
  for (NamedDrawingObject* o = object; o && !o->HasOSWindow(); o = DrawableOf(o->parent)) {
    if (std::fabs(o->GetAngle()) > 0.01) return true;
  }
  return false;
}

void RegionBoxInUnits(const os::Region& region, XYWH& out) {
  // An empty region must leave here, because the extra pixel added below would turn it into an
  // area of one pixel.
  if (region.IsEmpty()) {
    out = zeroRect;
    return;
  }
  const os::IRect box = region.Box();
  // One pixel is added to both sizes: a box from column 10 to column 20 gives the length of 11
  // columns.
  out = XYWH{GEO_SCALAR_X(box.left), GEO_SCALAR_Y(box.top), GEO_SCALAR_X(box.right - box.left + 1),
             GEO_SCALAR_Y(box.bottom - box.top + 1)};
}
