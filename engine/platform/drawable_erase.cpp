// Erasing: an area of a window is brought up to date by painting the
// window's background where nothing covers it and redrawing, through a pick
// tree, everything that lies in it.
#include <algorithm>
#include <vector>

#include "engine/core/memory.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/rectangle.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/object_tree_list.h"
#include "engine/platform/win_object.h"

using drawable_clip::ClipBracket;
using drawable_clip::CurrentDevice;
using drawable_clip::PixelLength;
using drawable_clip::StandardPixelRect;

namespace {

constexpr unsigned short kActionTextureUpdate = 97;

// Whether the object and its ancestors up to the first one with a window of
// the window system are each drawn last among their siblings.
bool OnTopUpToWindow(NamedDrawingObject* object) {
  for (NamedDrawingObject* o = object;;) {
    NamedDrawingObject* p = DrawableOf(o->parent);
    if (!p) return true;
    if (!p->IsTopChild(o)) return false;
    if (p->HasOSWindow()) return true;
    o = p;
  }
}

// The later siblings of `object` in its parent's ring, the ones drawn on
// top, that may meet the box; all later siblings when the parent's grid
// cannot answer.
template <class F>
void ForSiblingsOnTop(NamedDrawingObject* object, const os::IRect& box, F&& f) {
  TreeNode* p = object->parent;
  if (!p) return;
  std::vector<NamedDrawingObject*> meeting;
  if (NamedDrawingObject* holder = DrawableOf(p); holder && holder->ChildrenMeeting(box, object, meeting)) {
    for (NamedDrawingObject* sibling : meeting)
      if (!f(sibling)) return;
    return;
  }
  for (TreeNode* node = object->Next(); node != p->firstChild; node = node->Next()) {
    if (!f(node)) return;
  }
}

// The child of q that `object` is or lies below; null when it is not in q's
// subtree.
NamedDrawingObject* ChildOnTheWayTo(NamedDrawingObject* q, NamedDrawingObject* object) {
  NamedDrawingObject* way = object;
  while (way && DrawableOf(way->parent) != q) way = DrawableOf(way->parent);
  return way;
}

// The children of q that picking in the box asks: the ones that may meet
// it and the one on the way down to `object`, in drawing order; every
// drawable child when q's grid cannot answer.
std::vector<NamedDrawingObject*> ChildrenToPick(NamedDrawingObject* q, const os::IRect& box,
                                                NamedDrawingObject* object) {
  std::vector<NamedDrawingObject*> children;
  if (q->ChildrenMeeting(box, nullptr, children)) {
    NamedDrawingObject* way = ChildOnTheWayTo(q, object);
    if (way && std::find(children.begin(), children.end(), way) == children.end()) {
      const auto after = std::find_if(children.begin(), children.end(),
                                      [way](NamedDrawingObject* c) { return c->gridSlot > way->gridSlot; });
      children.insert(after, way);
    }
    return children;
  }
  for (TreeNode* node : ChildrenOf(q))
    if (NamedDrawingObject* child = DrawableOf(node)) children.push_back(child);
  return children;
}

// The object to pick in place of a pass-through ancestor of `object`: the
// highest one on the way up to `through` (excluded) that picking does not
// pass through; the object itself when there is none.
NamedDrawingObject* PickTargetBelow(NamedDrawingObject* object, NamedDrawingObject* through) {
  NamedDrawingObject* target = object;
  for (NamedDrawingObject* o = object; o && o != through; o = DrawableOf(o->parent)) {
    if (!(o->ObjTag() & kTagPassThrough)) target = o;
  }
  return target;
}

void PaintBackground(WinObject* window, const XYWH& box) { window->DrawBackground(box.x, box.y, box.w, box.h); }

}  // namespace

void NamedDrawingObject::Erase(XYWH* rect, bool keepSelf, const os::Region* limit, const os::Region* update) {
  if ((flags & kObjMarkedDestroy) || (flags & kObjEraseBlocked)) return;
  NamedDrawingObject* p = DrawableOf(parent);
  if (p && (p->ObjTag() & kTagPositionHolder)) {
    // The wrapper shows the object in a window of its own and erases it.
    p->Erase(rect, keepSelf, limit, nullptr);
    return;
  }
  if (state & kDrawStateInAncestorTexture) {
    if (NamedObject* owner = ParentInType(ClassIdByName("TextureObject"), 0))
      owner->ActionNotify(this, kActionTextureUpdate, nullptr);
    return;
  }
  if (EraseInWorldView()) return;

  NamedDrawingObject* holder = GetViewHolder();
  WinObject* window = GetOSWindow();
  if ((state & kDrawStateHiddenMark) || !holder || !window || !window->IsRealized() || !parent) return;

  const bool noErase = draw_style & kDrawStyleNoErase;
  const bool general = !noErase && (limit || rect || !keepSelf || IsTransparent());
  if (!general && OnTopUpToWindow(this)) {
    RedrawInPlace(window, limit);
    return;
  }
  EraseArea(window, holder, rect, keepSelf, limit, update);
}

// Inside a 3D world view only the texture of the world's direct child goes
// stale; the world redraws itself.
bool NamedDrawingObject::EraseInWorldView() {
  NamedDrawingObject* below = this;
  for (NamedDrawingObject* a = DrawableOf(parent); a; below = a, a = DrawableOf(a->parent)) {
    if (a->ObjTag() & kTagTopLevelWindow) return false;
    if (a->ObjTag2() != kKindWorldView) continue;
    below->ReleaseTexture();
    MemFree(below->pixelCache);
    below->pixelCache = nullptr;
    below->state &= ~kDrawStateTextureValid;
    a->UpdateSelf(false);
    return true;
  }
  return false;
}

// An opaque object drawn on top of everything: drawn again where it is,
// without background or picking.
void NamedDrawingObject::RedrawInPlace(WinObject* window, const os::Region* limit) {
  window->StartDraw();
  DrawDeviceInterface* device = CurrentDevice();
  ClipBracket clip;
  clip.Save(device);
  os::Region region;
  const bool limited = GetClipRegion(region);
  if (limited) {
    if (limit) region.Combine(region, *limit, os::RegionOp::And);
    if (device) clip.Select(device, region);
  }
  XY pos = DrawPositionBeforeTransform(nullptr);
  WH size = SizeBeforeTransform();
  Matrix3 m;
  bool transformed = false;
  if (NamedDrawingObject* p = DrawableOf(parent)) {
    transformed = p->GetTransformMatrix(m);
    Matrix3* client = (draw_style & kDrawStyleNonClient) ? nullptr : p->GetClientTransformMatrix();
    if (client) {
      if (transformed) {
        Matrix3 product;
        array_multiplication_333(m, *client, product);
        std::copy(&product[0][0], &product[0][0] + 9, &m[0][0]);
      } else {
        std::copy(&(*client)[0][0], &(*client)[0][0] + 9, &m[0][0]);
        transformed = true;
      }
    }
  }
  if (transformed && device) device->MultiTransformMatrix(&m);
  Draw(pos, size, window);
  if (transformed && device) device->PopTransformMatrix();
  window->FlushWindow(limited ? &region : nullptr);
  clip.Restore();
  window->EndDraw();
}

void NamedDrawingObject::EraseArea(WinObject* window, NamedDrawingObject* holder, XYWH* rect, bool keepSelf,
                                   const os::Region* limit, const os::Region* update) {
  // The area.
  const bool partial = rect && rect->w > 0 && rect->h > 0;
  XYWH area;
  if (partial) {
    area = *rect;
  } else {
    const XY at = DrawPosition();
    const WH extent = Size();
    area = XYWH{at.x, at.y, extent.w, extent.h};
  }
  if (area.x == kUnsetValue || area.y == kUnsetValue || area.w == 0 || area.h == 0) return;
  XY at{area.x, area.y};
  window->ActualPosition(&at);
  area.x = at.x;
  area.y = at.y;

  // Region K: the area widened by a pixel on every side, or the area of the
  // first ancestor that keeps its children inside.
  const DrawGC& gc = CurrentDrawGC();
  const float px = PixelLength(1);
  const int left = int(gc.PixelX(area.x - px));
  const int top = int(gc.PixelY(area.y - px));
  const int width = int(gc.PixelX(area.w + PixelLength(2)));
  const int height = int(gc.PixelY(area.h + PixelLength(2)));
  os::Region k;
  if (partial) {
    k.SetRect(os::IRect{left, top, left + width, top + height});
  } else if (RestrainChild()) {
    GetThisClipRegion(XY{area.x, area.y}, WH{area.w, area.h}, true, k);
  } else {
    NamedDrawingObject* a = DrawableOf(parent);
    while (a && !a->RestrainChild()) a = DrawableOf(a->parent);
    if (a)
      a->GetThisClipRegion(true, k);
    else
      GetThisClipRegion(false, k);
  }

  // Limits.
  os::Region updated;
  if (update) {
    updated = *update;
    if (limit) updated.Combine(updated, *limit, os::RegionOp::And);
    k.Combine(k, updated, os::RegionOp::And);
  } else if (limit) {
    k.Combine(k, *limit, os::RegionOp::And);
  }

  // The redraw root: the nearest object at or above it that hides what lies
  // behind it.
  NamedDrawingObject* q = this;
  if (rect || update || !keepSelf) {
    q = DrawableOf(parent);
  } else if (limit) {
    const os::IRect box = limit->Box();
    const bool inside = box.left >= left && box.top >= top && box.right <= left + width && box.bottom <= top + height;
    if (!inside) q = DrawableOf(parent);
  }
  while (q && q != holder && !(q->RestrainChild() && (!q->IsTransparent() || (q->draw_style & kDrawStyleNoErase))))
    q = DrawableOf(q->parent);
  if (!q || (!q->firstChild && q != this)) return;

  // The object's own area joins a partial erase.
  os::Region own;
  bool haveOwn = false;
  if (partial) {
    XY pos = DrawPosition();
    WH size = Size();
    haveOwn = GetThisClipRegion(pos, size, true, own);
    if (haveOwn) {
      if (limit) own.Combine(own, *limit, os::RegionOp::And);
      k.Combine(k, own, os::RegionOp::Or);
    }
  }

  // Cut by the first ancestor that keeps its children inside.
  os::Region cut;
  for (NamedDrawingObject* a = DrawableOf(parent); a && a != holder; a = DrawableOf(a->parent)) {
    if (!a->RestrainChild()) continue;
    const bool made = (draw_style & kDrawStyleNonClient) ? a->GetClipRegion(cut) : a->GetClientClipRegion(cut);
    if (made) k.Combine(k, cut, os::RegionOp::And);
    break;
  }
  if (k.IsEmpty()) return;
  if (CoveredOnTop(k, holder)) return;

  ObjectTreeList root;
  root.object = holder;
  root.passage = 1;
  PickForRedraw(root, q, holder, k, keepSelf);

  window->StartDraw();
  DrawDeviceInterface* device = CurrentDevice();
  ClipBracket clip;
  if (device) clip.Select(device, k);
  if (q == holder && !(holder->draw_style & kDrawStyleNoErase)) {
    XYWH box = area;
    if (update)
      RegionBoxInUnits(updated, box);
    else
      RegionBoxInUnits(k, box);
    PaintBackground(window, box);
    if (haveOwn) {
      RegionBoxInUnits(own, box);
      PaintBackground(window, box);
    }
  }
  // Back to front: the tree keeps the order of picking.
  for (ObjectTreeList* entry = root.FirstChild(); entry; entry = entry->NextSibling()) RedrawPickedEntry(entry);
  root.FreeChildren();
  clip.Restore();
  window->FlushWindow(&k);
  window->EndDraw();
}

// Removes from K what the opaque objects drawn above the object and above
// each of its ancestors cover; true when nothing is left.
bool NamedDrawingObject::CoveredOnTop(os::Region& k, NamedDrawingObject* holder) {
  bool covered = false;
  const os::IRect box = k.Box();
  for (NamedDrawingObject* o = this; o && o != holder && !covered; o = DrawableOf(o->parent)) {
    ForSiblingsOnTop(o, box, [&](TreeNode* node) {
      NamedDrawingObject* sibling = DrawableOf(node);
      if (sibling && !(sibling->draw_style & kDrawStyleHidden) && sibling->SubtractRegion(k, nullptr, nullptr))
        covered = true;
      return !covered;
    });
  }
  return covered;
}

// Fills the pick tree with the objects in K below the redraw root q and the
// ones drawn above q's branch; the object itself only with keepSelf.
void NamedDrawingObject::PickForRedraw(ObjectTreeList& root, NamedDrawingObject* q, NamedDrawingObject* holder,
                                       const os::Region& k, bool keepSelf) {
  const unsigned long hiddenBefore = draw_style & kDrawStyleHidden;
  if (!keepSelf) draw_style |= kDrawStyleHidden;
  const os::IRect box = k.Box();
  if (q == this && keepSelf) {
    PickHit(root, k, this, nullptr, nullptr);
  } else {
    ObjectTreeList* e = q == holder ? &root : root.Insert(q);
    for (NamedDrawingObject* child : ChildrenToPick(q, box, this)) {
      if (child == this) {
        if (keepSelf) PickHit(*e, k, this, nullptr, nullptr);
      } else if (!child->IsAncestorOf(this, nullptr) || !(child->ObjTag() & kTagPassThrough)) {
        child->PickHit(*e, k, this, nullptr, nullptr);
      } else {
        NamedDrawingObject* target = PickTargetBelow(this, child);
        if (target != this || keepSelf) target->PickHit(*e, k, this, nullptr, nullptr);
      }
    }
  }
  draw_style = (draw_style & ~kDrawStyleHidden) | hiddenBefore;

  for (NamedDrawingObject* cur = q; cur && cur != holder;) {
    NamedDrawingObject* p = DrawableOf(cur->parent);
    if (!p) break;
    if (!(cur->draw_style & kDrawStyleNonClient)) {
      ForSiblingsOnTop(cur, box, [&](TreeNode* node) {
        if (NamedDrawingObject* sibling = DrawableOf(node)) sibling->PickHit(root, k, this, nullptr, nullptr);
        return true;
      });
    }
    cur = p;
  }
}

void NamedDrawingObject::EraseChildren(NamedDrawingObject** children) {
  if (!children || !children[0]) return;
  WinObject* window = children[0]->GetOSWindow();
  if (!window || !firstChild) return;
  XYWH area;
  GetUnionArea(&area, children);
  window->StartDraw();
  XY at{area.x, area.y};
  window->ActualPosition(&at);
  window->DrawBackground(at.x, at.y, area.w, area.h);
  os::Region region(StandardPixelRect(XY{area.x, area.y}, WH{area.w, area.h}));
  DrawDeviceInterface* device = CurrentDevice();
  if (device) device->SelectClipRegion(&region);
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    if (!DisplayChild(child)) continue;
    const XY pos = child->DrawPosition();
    const WH size = child->Size();
    XYWH box;
    MakeRECT(pos, size, box);
    if (RectIntersect(box, area)) child->Draw();
  }
  if (device) device->SelectClipRegion(nullptr);
  window->FlushWindow(&region);
  window->EndDraw();
}
