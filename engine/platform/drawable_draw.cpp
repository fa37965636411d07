// The drawing walk of drawables: the object's own picture, its children and
// its after-children picture, each under the clip and transform the walk
// selects; the walk over a pick tree that erasing uses; and redraw requests.
#include <cmath>
#include <optional>

#include "engine/core/memory.h"
#include "engine/geometry/geo_stream.h"
#include "engine/geometry/matrix.h"
#include "engine/geometry/screen_metrics.h"
#include "engine/geometry/transform_2d.h"
#include "engine/platform/draw/draw_device_interface.h"
#include "engine/platform/draw/draw_gc.h"
#include "engine/platform/draw/modifier.h"
#include "engine/platform/drawable_clip_support.h"
#include "engine/platform/named_drawing_object.h"
#include "engine/platform/object_tree_list.h"
#include "engine/platform/platform_context.h"
#include "engine/platform/win_object.h"
#include "engine/script/objects/dictionary.h"

using drawable_clip::ClipBracket;
using drawable_clip::CurrentDevice;
using drawable_clip::PixelLength;
using drawable_clip::StandardPixelRect;

namespace {

// The pen style of styled frames.
constexpr int kOutlineStyledPen = 3;

// Object flag of a control node that drawing leaves out.
constexpr unsigned long kObjControlSuspended = 0x2000000;
// The "TextureObject" that receives the updates of objects drawn into it.
constexpr unsigned short kActionTextureUpdate = 97;

bool SpaceModifiersActive(DrawDeviceInterface* device) { return device && device->HasSpaceModifiers(); }

// Whether the rectangle may show through the device's clip: true without a
// clip. The test is generous by a pixel; the clip itself limits the drawing.
bool InClip(const std::optional<os::Region>& clip, const XYWH& rect) {
  // With no clip selected nothing limits the drawing, so the test passes without looking at the
  // rectangle.
  if (!clip) return true;
  const DrawGC& gc = CurrentDrawGC();
  // The int casts cut toward zero, so the box is widened by one pixel before and two after. Edges
  // at pixels 10.6 and 15.2 give 9 to 17, which keeps a shape that touches a border pixel from
  // being dropped.
  const os::IRect pixels{int(gc.PixelX(rect.x)) - 1, int(gc.PixelY(rect.y)) - 1, int(gc.PixelX(rect.x + rect.w)) + 2,
                         int(gc.PixelY(rect.y + rect.h)) + 2};
  return clip->Intersects(pixels);
}

// The pixels inside the rectangle's polygon under m.
os::Region PolygonRegion(const Matrix3& m, const XYWH& r) {
  const DrawGC& gc = CurrentDrawGC();
  // The corners go round the rectangle in order. A crossed order would make a bow tie, and the
  // alternate fill would then leave out part of the area.
  const XY corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  os::IPoint points[4];
  for (int i = 0; i < 4; ++i) {
    // The matrix is applied by rows with the translation in the third column. A matrix that only
    // moves by (5, 0) turns corner (10, 20) into (15, 20).
    const float tx = m[0][0] * corners[i].x + m[0][1] * corners[i].y + m[0][2];
    const float ty = m[1][0] * corners[i].x + m[1][1] * corners[i].y + m[1][2];
    points[i] = os::IPoint{int(gc.PixelX(tx)), int(gc.PixelY(ty))};
  }
  return os::Region::Polygon(points, 4, os::FillMode::Alternate);
}

// The result is null for a null node and for a control node of another class, so callers test it
// before use.
ModifierBase* ModifierOf(NamedObject* node) { return dynamic_cast<ModifierBase*>(node); }

// Whether one of the object's control nodes is a space modifier that is on.
bool HasActiveSpaceModifier(NamedDrawingObject* object) {
  // An object without a control node has no modifiers. Otherwise the first running space modifier
  // settles the answer; colour modifiers do not count here.
  if (!object->controlNodes) return false;
  for (TreeNode* node : ChildrenOf(object->controlNodes)) {
    NamedObject* control = NamedObjectOf(node);
    if (!control || !(control->ObjTag() & kTagModifier)) continue;
    ModifierBase* modifier = ModifierOf(control);
    if (modifier && modifier->ModifierRunning()) return true;
  }
  return false;
}

// Such a window shows no children in this walk: DrawChildren returns at once for it and
// DrawTogether answers false. While it is being edited it is treated like any other object.
bool IsHiddenTopLevel(NamedDrawingObject* object) {
  return (object->ObjTag() & kTagTopLevelWindow) && !object->IsEditing();
}

// Whether a child sits in the non-client area; most objects have none, and
// their walk then lists no children a second time.
bool HasNonClientChild(NamedDrawingObject* object) {
  // Siblings form a ring, so the walk ends on coming back to the first child; the null test covers
  // an empty list and a chain that ends.
  TreeNode* first = object->firstChild;
  TreeNode* node = first;
  while (node) {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && (child->draw_style & kDrawStyleNonClient)) return true;
    node = node->Next();
    if (node == first) break;
  }
  return false;
}

// DrawObject places such a child at the zero point, whatever position it was handed.
bool WrapperChild(NamedDrawingObject* object) {
  NamedDrawingObject* p = DrawableOf(object->parent);
  return p && (p->ObjTag() & kTagPositionHolder);
}

// Draws a picture under a scaling matrix of the object's own, which makes
// (at, size) cover the box `box`: the object carries the capture bit meanwhile,
// so that clip regions computed by the picture stop at it.
template <class F>
void DrawScaled(NamedDrawingObject* object, DrawDeviceInterface* device, const XYWH& box, WH size, F&& draw) {
  Matrix3 s;
  // A zero width or height gets the factor 1, which avoids a division by zero. A size of 10 by 10
  // in a box of 30 by 5 gives the factors 3 and 0.5.
  const XY scale{size.w != 0 ? box.w / size.w : 1.0f, size.h != 0 ? box.h / size.h : 1.0f};
  transform_2d(XY{box.x, box.y}, zeroPoint, 0, scale, zeroPoint, s);
  // The earlier value of the bit is kept, so a call made while the object is already capturing
  // does not clear the bit on its way out.
  const unsigned long before = object->state & kDrawStateCapturing;
  object->state |= kDrawStateCapturing;
  device->PushTransformMatrix(&s);
  draw();
  device->PopTransformMatrix();
  object->state = (object->state & ~kDrawStateCapturing) | before;
}

}  // namespace

// ---- Defaults of the walk -------------------------------------------------------------------

bool NamedDrawingObject::IsTopChild(NamedDrawingObject* child) {
  // A child without a parent counts as the top one and null does not. The parent asked is the
  // child's own, which is not compared with this object.
  return child && (!child->parent || child->parent->LastChild() == child);
}

// True means that the children stay under the object's own clip. DrawObject then skips them when
// the picture was not drawn, and SelectChildrenClip may narrow the clip further.
bool NamedDrawingObject::RestrainChild() { return ObjTag2() != kKindHypertext && !HasActiveSpaceModifier(this); }

// Null is accepted and gives false, so callers may pass the result of DrawableOf directly and use
// the child once this has returned true.
bool NamedDrawingObject::DisplayChild(NamedDrawingObject* child) {
  return child && (child->ObjTag() & kTagDrawing) && !InDestroy() && !(draw_style & kDrawStyleNoChildren) &&
         !(child->draw_style & kDrawStyleHidden);
}

// Climbs from the other object toward this one, checking every link. For A holding B holding C, A
// asks B about C and then itself about B. A hidden object or a hidden top-level window on the way
// gives false, as does a chain that runs out of parents before reaching this object.
bool NamedDrawingObject::DrawTogether(NamedDrawingObject* other) {
  if (!other || (other->draw_style & kDrawStyleHidden) || !other->parent) return false;
  NamedDrawingObject* p = DrawableOf(other->parent);
  if (p == this) return !IsHiddenTopLevel(this);
  return p && p->DrawTogether(other) && DrawTogether(p);
}

// ---- Control modifiers ----------------------------------------------------------------------

NamedDrawingObject::ModifierMarks NamedDrawingObject::PushControlModifiers() {
  // Marks that are returned untouched tell PopControlModifiers that nothing was pushed, so both
  // early exits need no undoing.
  ModifierMarks marks;
  if (!controlNodes || !controlNodes->firstChild) return marks;
  DrawDeviceInterface* device = CurrentDevice();
  if (!device) return marks;
  // The modifiers in force are noted before the first push, because they are the points to which
  // the pop goes back.
  marks.lastSpace = device->LastModifier();
  marks.lastColour = device->LastColorModifier();
  TreeNode* first = controlNodes->firstChild;
  // The predecessor of the first node in the ring is the last one, so the walk runs backward: for
  // A, B, C the pushes are C, B, A. A single node is its own predecessor and is handled once.
  TreeNode* node = first->Prev();
  do {
    NamedObject* control = NamedObjectOf(node);
    ModifierBase* modifier = control ? ModifierOf(control) : nullptr;
    if (modifier && !(control->flags & kObjControlSuspended) && !modifier->SkipsDrawing()) {
      const unsigned long tag = control->ObjTag();
      // A control with both tags is pushed as a space modifier and not as a colour modifier as
      // well.
      if (tag & kTagModifier) {
        device->PushSpaceModifier(modifier);
        marks.space = true;
      } else if (tag & kTagColorModifier) {
        device->PushColorModifier(modifier);
        marks.colour = true;
      }
    }
    node = node->Prev();
  } while (node != first->Prev());
  return marks;
}

// Each kind is popped back to the modifier noted in the marks, so one call undoes however many
// were pushed. The marks must come from the matching PushControlModifiers, with pushes made in
// between already undone.
void NamedDrawingObject::PopControlModifiers(const ModifierMarks& marks) {
  if (!marks.space && !marks.colour) return;
  DrawDeviceInterface* device = CurrentDevice();
  if (!device) return;
  if (marks.space) device->PopSpaceModifier(marks.lastSpace);
  if (marks.colour) device->PopColorModifier(marks.lastColour);
}

// ---- One picture --------------------------------------------------------------------------

NamedDrawingObject::Pictured NamedDrawingObject::DrawPicture(DrawDeviceInterface* device, XY& pos, WH& size,
                                                             WinObject* win, bool after, bool testVisibility,
                                                             ClipBracket& clip) {
  auto picture = [&](XY& at, WH& extent) {
    if (after)
      DrawSelfAfterChild(at, extent);
    else
      DrawSelf(at, extent);
  };
  // A sizable object gets no clip of its own, neither here nor around its picture after the
  // children.
  const bool ownClip = !(modeFlags & kModeSizable);
  XYWH rect{pos.x, pos.y, size.w, size.h};
  // Where a window repaints a part of itself (a strip that a moved child
  // uncovered), a picture held to its own box that misses the part is not
  // drawn. A sizable object may draw past its box, so it is always drawn.
  auto outsideRepaint = [&](const XYWH& box) {
    // The picture after the children is exempt, since DrawObject asks for it only when the first
    // picture was drawn.
    return testVisibility && win && !after && ownClip && device && !InClip(device->GetClipRegion(), box);
  };

  // Untransformed: the picture is drawn in device space.
  if (state & kDrawStateNoAncestorTransform) {
    // The two refusals differ for the caller: kHidden clears the drawn bit of the object, while
    // kOutsideRepaint leaves it counted as shown, so a run of ordered children is not cut short by
    // a partial repaint.
    if (testVisibility && win && !win->InView(pos, size)) return Pictured::kHidden;
    if (outsideRepaint(rect)) return Pictured::kOutsideRepaint;
    if (ownClip && device) clip.SelectBox(device, StandardPixelRect(pos, size));
    if (device) device->PushTransformMatrix(nullptr);
    picture(pos, size);
    if (device) device->PopTransformMatrix();
    return Pictured::kDrawn;
  }

  const Matrix3* t = device ? device->GetTransformMatrix() : nullptr;
  // While the device has space modifiers, neither a box nor a polygon is selected for the picture
  // on the transformed and scaled paths below.
  const bool clipStep = ownClip && device && !SpaceModifiersActive(device);

  // The device transforms the drawing.
  if (SupportTransform()) {
    // A vector object's bounds are fractions of its size and may pass its box. With pos.x 100,
    // width 200 and bounds from -0.1 with width 1.2, the tested rectangle starts at 80 and is 240
    // wide.
    if (!after && (ObjTag() & kTagVectorObject)) {
      const XYWH r = RelativeBoundRect();
      rect = XYWH{pos.x + r.x * size.w, pos.y + r.y * size.h, r.w * size.w, r.h * size.h};
    }
    std::optional<os::Region> polygon;
    if (t) {
      // The polygon has to be built before the next step, which overwrites the rectangle with its
      // transformed form; built later, it would have the matrix applied twice.
      if (clipStep && !after) polygon = PolygonRegion(*t, rect);
      TransformRect(*t, rect);
    }
    bool visible = true;
    if (testVisibility) {
      // A window decides visibility when there is one. Without it the device's clip decides, but
      // just for the first picture; the picture after the children then counts as visible.
      if (win)
        visible = win->InView(XY{rect.x, rect.y}, WH{rect.w, rect.h});
      else if (!after && device)
        visible = InClip(device->GetClipRegion(), rect);
    }
    if (!visible) return Pictured::kHidden;
    if (outsideRepaint(rect)) return Pictured::kOutsideRepaint;
    if (clipStep) {
      // The polygon follows a rotated or slanted outline, where the box would let drawing through
      // at the corners. The box serves when there is no matrix and for the picture after the
      // children.
      if (polygon)
        clip.Select(device, *polygon);
      else
        clip.SelectBox(device, StandardPixelRect(XY{rect.x, rect.y}, WH{rect.w, rect.h}));
    }
    // The untransformed position and size are passed, because the device applies the matrix
    // itself; the transformed rectangle served for the tests and the clip.
    picture(pos, size);
    return Pictured::kDrawn;
  }

  // The object cannot be transformed by the device: it is drawn scaled into
  // the box of its transformed rectangle.
  if (t) {
    // Copies are transformed, so the caller's position and size stay as they were for the children
    // that are drawn next.
    XY at = pos;
    XY corner;
    WH extent = size;
    TransformBox(*t, at, corner, extent);
    rect = XYWH{at.x, at.y, extent.w, extent.h};
  }
  XY at{rect.x, rect.y};
  WH extent{rect.w, rect.h};
  if (testVisibility && win && !win->InView(at, extent)) return Pictured::kHidden;
  if (outsideRepaint(rect)) return Pictured::kOutsideRepaint;
  if (clipStep) clip.SelectBox(device, StandardPixelRect(at, extent));
  // Without a matrix the rectangle is still the one passed in, and the picture needs no scaling.
  if (!t) {
    picture(at, extent);
  } else {
    // The picture gets its own size, not the box's, as the scaling does the stretching: an object
    // 10 wide in a box 20 wide draws 10 units at the factor 2. Passing the box's size would
    // enlarge it twice.
    DrawScaled(this, device, rect, size, [&] { picture(at, size); });
  }
  return Pictured::kDrawn;
}

// ---- The walk -------------------------------------------------------------------------------

void NamedDrawingObject::Draw() {
  // An object without a window has nowhere to draw, so the call does nothing.
  WinObject* window = GetOSWindow();
  if (!window) return;
  XY pos;
  WH size;
  BoundRectBeforeTransform(pos, size);
  Draw(pos, size, window);
}

// The full walk: without a pick-tree entry all pictures are tested for visibility and the children
// come from the object's own list.
void NamedDrawingObject::Draw(XY& pos, WH& size, WinObject* win) { DrawObject(pos, size, win, nullptr); }

// The picked walk: no window is passed, the pictures are not tested, and the children come from
// the entry. A null entry is ignored, as it would otherwise start the full walk.
void NamedDrawingObject::DrawChildObject(ObjectTreeList* entry, XY& pos, WH& size) {
  if (entry) DrawObject(pos, size, nullptr, entry);
}

// Draws in a fixed nesting: own transform, picture, children under the control modifiers, then the
// picture after the children. What is pushed here is undone before returning, so a sibling starts
// from the same device state.
void NamedDrawingObject::DrawObject(XY& pos, WH& size, WinObject* win, ObjectTreeList* entry) {
  if (flags & kObjMarkedDestroy) return;
  DrawDeviceInterface* device = CurrentDevice();
  // In a picked walk a transition draws no background here; RedrawPickedEntry does that for the
  // object it starts from. The position is a reference, so setting it to zero for a wrapper's
  // child changes the caller's variable too.
  if (!entry && ObjTag2() == kKindTransition)
    DrawTransitionBackground();
  else if (ObjTag2() != kKindTransition && WrapperChild(this))
    pos = zeroPoint;

  // For a picked client child the matrix is already on the device, put there by DrawChildren, and
  // a second multiplication would transform the child twice. The non-client pass does not apply
  // it, so those children get it here.
  Matrix3* own = (!entry || (draw_style & kDrawStyleNonClient)) ? GetSelfTransformMatrix() : nullptr;
  if (own && device) device->MultiTransformMatrix(own);

  // A pick-tree entry that only leads to its children draws no picture of
  // its own; one that does is drawn without a visibility test.
  const bool pictures = !entry || !entry->passage;
  // The starting value kDrawn also stands for an object that has no picture to draw, so its
  // children are still walked.
  Pictured pictured = Pictured::kDrawn;
  ClipBracket clip;
  if (pictures && DisplaySelf()) pictured = DrawPicture(device, pos, size, win, false, !entry, clip);
  const bool drawn = pictured == Pictured::kDrawn;

  // Children held inside the picture's box miss the repainted part with it.
  const bool restrained = RestrainChild();
  // Children that are not restrained must not draw under the clip of the picture; restrained ones
  // keep it until they are done.
  if (!restrained) clip.Restore();
  if (drawn || !restrained) {
    // The modifiers enclose the children alone: the picture before them is finished, and the one
    // after them is drawn once they are popped.
    const ModifierMarks marks = PushControlModifiers();
    if (entry)
      DrawChildren(entry, pos);
    else
      DrawChildren(pos, size, win);
    PopControlModifiers(marks);
  }
  // Shown counts for a run of ordered children, repainted or not.
  if (pictured != Pictured::kHidden || entry)
    state |= kDrawStateDrawn;
  else
    state &= ~kDrawStateDrawn;
  clip.Restore();

  if (pictures && drawn && DrawAfterChild()) {
    // The picture takes its position and size by reference, so it is given copies.
    XY at = pos;
    WH extent = size;
    DrawPicture(CurrentDevice(), at, extent, win, true, !entry, clip);
    clip.Restore();
  }
  if (own && device) device->PopTransformMatrix();
}

void NamedDrawingObject::DrawChildren(XY& pos, WH& /*size*/, WinObject* win) {
  if (!firstChild || IsHiddenTopLevel(this) || (draw_style & kDrawStyleNoChildren)) return;
  // The order allows the loop to stop early, since children beyond the visible run cannot come
  // into view again.
  const bool sequential = state & (kDrawStateOrderedByX | kDrawStateOrderedByY);
  DrawDeviceInterface* device = CurrentDevice();
  ClipBracket clip;
  SelectChildrenClip(device, pos, clip);
  const XY start = ChildStartXY();
  // LocalBox positions are relative to the start of the client area, so both the object's position
  // and that start are added.
  const XY origin{start.x + pos.x, start.y + pos.y};
  Matrix3* client = GetClientTransformMatrix();
  if (client && device) device->MultiTransformMatrix(client);

  TreeNode* first = firstChild;
  NamedDrawingObject* visible = FirstVisibleItem();
  // Starts at the first visible item if it really is a child of this object. With children A to F
  // and C visible first, C to F are drawn; the loop ends on reaching A, so A and B are skipped.
  TreeNode* node = visible && visible->parent == this ? visible : first;
  bool passedDrawn = false;
  do {
    NamedDrawingObject* child = DrawableOf(node);
    if (child && !(child->flags & kObjMarkedDestroy) && !(child->draw_style & kDrawStyleNonClient) &&
        DisplayChild(child)) {
      XY p;
      WH s;
      child->LocalBox(p, s);
      p.x += origin.x;
      p.y += origin.y;
      child->Draw(p, s, win);
      if (sequential) {
        // Ordered children: the visible ones form one run.
        if (child->state & kDrawStateDrawn)
          passedDrawn = true;
        else if (passedDrawn)
          break;
      }
    }
    node = node->Next();
  } while (node && node != first && node != this);

  // The client transform and clip go before the non-client children, which are placed without
  // them.
  if (client && device) device->PopTransformMatrix();
  clip.Restore();
  DrawNonClientChildren(pos, win, nullptr);
}

void NamedDrawingObject::DrawChildren(ObjectTreeList* node, XY& pos) {
  if (!node) return;
  DrawDeviceInterface* device = CurrentDevice();
  ClipBracket clip;
  SelectChildrenClip(device, pos, clip);
  const XY start = ChildStartXY();
  const XY origin{start.x + pos.x, start.y + pos.y};
  Matrix3* client = GetClientTransformMatrix();
  if (client && device) device->MultiTransformMatrix(client);
  // Entries are in the order they were picked: back to front.
  for (ObjectTreeList* entry = node->FirstChild(); entry; entry = entry->NextSibling()) {
    NamedDrawingObject* child = DrawableOf(entry->object);
    // Non-client entries are left to DrawNonClientChildren, so no entry is drawn in both passes.
    if (!child || (child->draw_style & kDrawStyleNonClient) || !DisplayChild(child)) continue;
    XY p;
    WH s;
    child->LocalBox(p, s);
    p.x += origin.x;
    p.y += origin.y;
    // Applied here because DrawObject leaves out the own matrix of a client child that comes with
    // an entry.
    Matrix3* own = child->GetSelfTransformMatrix();
    if (own && device) device->MultiTransformMatrix(own);
    child->DrawChildObject(entry, p, s);
    if (own && device) device->PopTransformMatrix();
  }
  if (client && device) device->PopTransformMatrix();
  clip.Restore();
  DrawNonClientChildren(pos, nullptr, node);
}

void NamedDrawingObject::SelectChildrenClip(DrawDeviceInterface* device, const XY& pos, ClipBracket& clip) {
  // Vector objects, objects in child-drawing mode and objects that do not restrain their children
  // add no clip.
  if (!device || !RestrainChild() || (ObjTag() & kTagVectorObject) || (modeFlags & kModeChildDrawing)) return;
  os::Region region;
  // False means that the children have no clip region of their own, and the clip in force stays.
  if (!GetChildrenClipRegion(&pos, region)) return;
  // The clip passed down already lies inside the client area (the object's
  // own clip, most often): the children draw under it as it is.
  if (region.Kind() == os::RegionKind::Simple && device->ClipLiesWithin(region.Box())) return;
  clip.Select(device, region);
}

// Children in the non-client area: after the client children, relative to
// the object's own position, without the client transform and clip.
void NamedDrawingObject::DrawNonClientChildren(const XY& pos, WinObject* win, ObjectTreeList* node) {
  auto place = [&](NamedDrawingObject* child, XY& p, WH& s) {
    child->LocalBox(p, s);
    p.x += pos.x;
    p.y += pos.y;
  };
  // With a pick-tree node its entries are walked, and the object's own child list is not touched.
  if (node) {
    for (ObjectTreeList* entry = node->FirstChild(); entry; entry = entry->NextSibling()) {
      NamedDrawingObject* child = DrawableOf(entry->object);
      if (!child || !(child->draw_style & kDrawStyleNonClient) || !DisplayChild(child)) continue;
      XY p;
      WH s;
      place(child, p, s);
      child->DrawChildObject(entry, p, s);
    }
    return;
  }
  if (!HasNonClientChild(this)) return;
  for (TreeNode* n : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(n);
    if (!child || !(child->draw_style & kDrawStyleNonClient) || !DisplayChild(child)) continue;
    XY p;
    WH s;
    place(child, p, s);
    child->Draw(p, s, win);
  }
}

// Draws the entry's object and its picked children without starting at the root, so the transform
// and clip that the ancestors would have set up are worked out here first.
void NamedDrawingObject::RedrawPickedEntry(ObjectTreeList* entry) {
  NamedDrawingObject* p = entry ? DrawableOf(entry->object) : nullptr;
  if (!p) return;
  XY pos = p->DrawPositionBeforeTransform(nullptr);
  WH size = p->SizeBeforeTransform();
  bool useClip = !(p->modeFlags & kModeSizable);
  // The climb looks for an ancestor with a running space modifier, which rules out the clip. It
  // ends at a capturing ancestor, at one that lets this object draw outside it, or at one with its
  // own window; modifiers above that point do not matter. The modifier test comes first, so the
  // last ancestor reached is tested too.
  for (NamedDrawingObject* a = DrawableOf(p->parent);
       a && !(a->state & (kDrawStateCapturingChildren | kDrawStateCapturing)); a = DrawableOf(a->parent)) {
    if (HasActiveSpaceModifier(a)) {
      useClip = false;
      break;
    }
    if (a->ChildDrawOutside(p) || a->HasWindow()) break;
  }
  // DrawObject leaves out this background when it is given an entry.
  if (p->ObjTag2() == kKindTransition) p->DrawTransitionBackground();
  DrawDeviceInterface* device = CurrentDevice();
  ClipBracket clip;
  os::Region region;
  if (useClip && device && p->GetClipRegion(region)) clip.Select(device, region);

  Matrix3 m;
  if (!p->GetTransformMatrix(m) || !device) {
    p->DrawChildObject(entry, pos, size);
  } else if (p->SupportTransform()) {
    device->MultiTransformMatrix(&m);
    p->DrawChildObject(entry, pos, size);
    device->PopTransformMatrix();
  } else {
    XY at = pos;
    XY corner;
    WH box = size;
    TransformBox(m, at, corner, box);
    // An unchanged size means that the matrix merely moves the object, so drawing at the new
    // position is enough. Otherwise the object and its children are stretched to the box.
    if (box == size) {
      p->DrawChildObject(entry, at, size);
    } else {
      DrawScaled(p, device, XYWH{at.x, at.y, box.w, box.h}, size, [&] { p->DrawChildObject(entry, at, size); });
    }
  }
}

// ---- Redraw requests ------------------------------------------------------------------------

void NamedDrawingObject::UpdateSelf(unsigned char draw) {
  // An object inside a texture has its update passed to the enclosing TextureObject and never
  // draws itself here, even when no such owner is found.
  if (state & kDrawStateInAncestorTexture) {
    if (NamedObject* owner = ParentInType(ClassIdByName("TextureObject"), 0))
      owner->ActionNotify(this, kActionTextureUpdate, nullptr);
    return;
  }
  // The request is recorded as a change and nothing is drawn.
  if (draw_style & kDrawStyleNotSelfDraw) {
    state |= kDrawStateChanged;
    return;
  }
  if ((draw_style & kDrawStyleHidden) || (flags & kObjMarkedDestroy)) return;
  const XY at = PositionBeforeTransform();
  // A position that has not been set yet gives no place to draw at.
  if (at.x == kUnsetValue || at.y == kUnsetValue) return;
  // The cast selects the overload with the single flag, which draws the object with its children
  // through the buffer. Without the draw request the area goes through Erase instead.
  if (draw)
    DrawSelf(static_cast<unsigned char>(0));
  else
    Erase(nullptr, true, nullptr, nullptr);
}

// Direct drawing puts out just the object's picture with double buffering off. Otherwise the full
// walk runs and the window is flushed afterwards.
void NamedDrawingObject::DrawSelf(unsigned char direct) {
  WinObject* win = GetOSWindow();
  if (!win) return;
  XY pos = DrawPositionBeforeTransform(nullptr);
  WH size = direct ? ThisItemSize() : SizeBeforeTransform();
  NamedDrawingObject* p = DrawableOf(parent);
  Matrix3 m;
  // The matrix is taken from the parent because the full walk multiplies in the object's own;
  // taking this object's matrix would apply that part twice.
  const bool transformed = p && p->GetTransformMatrix(m);
  XYWH seen{pos.x, pos.y, size.w, size.h};
  // The transformed copy serves the visibility test alone; the drawing uses the untransformed
  // position under the device's matrix.
  if (transformed) TransformRect(m, seen);
  if (!win->InView(XY{seen.x, seen.y}, WH{seen.w, seen.h})) return;

  // Buffering is switched off before StartDraw, and the device is fetched after it, so the drawing
  // goes to the device of this bracket.
  if (direct) win->DisableDoubleBuffer();
  win->StartDraw();
  DrawDeviceInterface* device = CurrentDevice();
  if (transformed && device) device->MultiTransformMatrix(&m);
  ClipBracket clip;
  // The clip in force is saved before a region is selected, so the restore at the end has it to go
  // back to.
  clip.Save(device);
  os::Region region;
  const bool limited = GetClipRegion(region);
  if (limited) clip.Select(device, region);
  if (!direct) {
    Draw(pos, size, win);
  } else {
    if (ObjTag2() == kKindTransition) DrawTransitionBackground();
    DrawSelf(pos, size);
  }
  if (transformed && device) device->PopTransformMatrix();
  // The flush is held to the object's clip region if there is one. It must come before EndDraw,
  // while the drawing bracket is still open.
  if (!direct)
    win->FlushWindow(limited ? &region : nullptr);
  else
    win->EnableDoubleBuffer();
  clip.Restore();
  win->EndDraw();
}

void NamedDrawingObject::Redisplay(WinObject* win) {
  // The cast picks the rectangle overload from the others that DrawBackground has; no rectangle is
  // given.
  if (win) win->DrawBackground(static_cast<XYWH*>(nullptr));
}

// Draws the children at once. Their local boxes are used as they are, with no origin added, so
// this suits an object whose children are placed relative to the window.
void NamedDrawingObject::RequestRedisplay(WinObject* win, unsigned int) {
  if (!win || !firstChild) return;
  for (TreeNode* node : ChildrenOf(this)) {
    NamedDrawingObject* child = DrawableOf(node);
    // A window wrapper's child is drawn by the wrapper's own window.
    if (!DisplayChild(child) || (child->ObjTag() & kTagPositionHolder)) continue;
    XY p;
    WH s;
    child->LocalBox(p, s);
    child->Draw(p, s, win);
  }
}

// ---- Drawing by other code into the object's window ------------------------------------------

XY NamedDrawingObject::StartDraw(ClipRegion& clip, ClipRegion& saved, bool unbuffered) {
  return StartDrawIn(nullptr, clip, saved, unbuffered);
}

XY NamedDrawingObject::StartDraw(XYWH& rect, ClipRegion& clip, ClipRegion& saved, bool unbuffered) {
  return StartDrawIn(&rect, clip, saved, unbuffered);
}

// Opens a drawing bracket and returns the display scale. EndDraw must follow with the same clip,
// saved region and buffering flag. Without a window both calls return early and leave the two
// regions untouched.
XY NamedDrawingObject::StartDrawIn(const XYWH* rect, ClipRegion& clip, ClipRegion& saved, bool unbuffered) {
  const DrawGC& gc = CurrentDrawGC();
  const XY scale{gc.displayScaleX, gc.displayScaleY};
  WinObject* win = GetOSWindow();
  if (!win) return scale;
  if (unbuffered) win->DisableDoubleBuffer();
  os::Region region;
  bool have = GetClientClipRegion(region);
  if (rect) {
    const int left = int(gc.PixelX(rect->x));
    const int top = int(gc.PixelY(rect->y));
    // Position and size are converted separately and then added: a left edge at pixel 10 and a
    // width of 20 pixels end at 30.
    const os::Region box(os::IRect{left, top, left + int(gc.PixelX(rect->w)), top + int(gc.PixelY(rect->h))});
    // The rectangle narrows the client region, or stands alone when there is none.
    if (have)
      region.Combine(region, box, os::RegionOp::And);
    else
      region = box;
    have = true;
  }
  win->StartDraw();
  DrawDeviceInterface* device = CurrentDevice();
  saved = device ? device->GetClipRegion() : std::nullopt;
  // Intersecting with the clip already in force keeps this one from reaching outside what an outer
  // drawing step allows.
  if (have && saved) region.Combine(region, *saved, os::RegionOp::And);
  // The region is moved from here and must not be read afterwards. An empty optional means no
  // limit, and the device's clip then stays as it is.
  clip = have ? ClipRegion(std::move(region)) : std::nullopt;
  if (device && clip) device->SelectClipRegion(&*clip);
  // The scale is read again, since StartDraw may have changed the current drawing context.
  return XY{CurrentDrawGC().displayScaleX, CurrentDrawGC().displayScaleY};
}

void NamedDrawingObject::EndDraw(ClipRegion& clip, ClipRegion& saved, bool unbuffered) {
  WinObject* win = GetOSWindow();
  if (!win) return;
  // The old clip returns first; an empty saved region removes the clip. The flush still needs the
  // drawing clip, which is why that one is reset last.
  if (DrawDeviceInterface* device = CurrentDevice()) device->SelectClipRegion(saved ? &*saved : nullptr);
  saved.reset();
  if (!unbuffered) win->FlushWindow(clip ? &*clip : nullptr);
  win->EndDraw();
  clip.reset();
  if (unbuffered) win->EnableDoubleBuffer();
}

// ---- Effects --------------------------------------------------------------------------------

void NamedDrawingObject::DrawEffect(unsigned short kind) {
  WinObject* win = GetOSWindow();
  // Kind 0 repaints the background and kind 1 inverts the area; higher values are ignored.
  if (!win || kind > 1) return;
  XY pos = DrawPosition();
  const WH size = Size();
  if (!win->InView(pos, size)) return;
  // The position is converted after the view test, which takes the unconverted one.
  win->ActualPosition(&pos);
  if (kind == 0) {
    win->DrawBackground(pos.x, pos.y, size.w, size.h);
    return;
  }
  win->StartDraw();
  if (DrawDeviceInterface* device = CurrentDevice()) device->XorFillRect(pos.x, pos.y, size.w, size.h, 0);
  win->EndDraw();
}

// ---- Selection outlines ---------------------------------------------------------------------

void NamedDrawingObject::DrawOutlinePolygon(const std::vector<XY>& points, unsigned long flags, uint32_t colour) {
  DrawDeviceInterface* device = CurrentDevice();
  if (!device || points.empty()) return;
  // Room for one point more than given, at two floats each: four corners need 10 floats. The
  // pointer releases the stream through MemFree on every way out.
  std::unique_ptr<GeoStream, decltype(&MemFree)> polygon(NewGeoStream(2 * int(points.size() + 1)), &MemFree);
  if (!polygon) return;
  float* at = polygon->Elements();
  // The index runs one past the end, where the remainder is 0, so the first point is written again
  // and closes the outline.
  for (size_t i = 0; i <= points.size(); ++i) {
    *at++ = points[i % points.size()].x;
    *at++ = points[i % points.size()].y;
  }
  // The styled flag has an effect only together with the inverted one; by itself it gives the
  // plain outline.
  if ((flags & kOutlineInverted) && (flags & kOutlineStyled))
    device->XorDrawStream(0, 0, polygon.get(), 2, colour, 1.0f, 1.0f, 0, 1);
  else if (flags & kOutlineInverted)
    device->XorDrawStream(0, 0, polygon.get(), 2, colour, 1.0f, 1.0f, 1);
  else
    device->DrawStream(0, 0, polygon.get(), 2, GetScreenMetrics().pixelSize, colour, 1.0f, 1.0f);
}

void NamedDrawingObject::DrawOutline(unsigned long flags, unsigned long colour) {
  Matrix3 m;
  // Under a transform the frame may be rotated, so its four corners are transformed one by one and
  // drawn as a polygon. Other objects get a plain rectangle.
  if (SupportTransform() && GetTransformMatrix(m)) {
    const XY at = DrawPositionBeforeTransform(nullptr);
    const WH size = SizeBeforeTransform();
    std::vector<XY> corners{at, XY{at.x + size.w, at.y}, XY{at.x + size.w, at.y + size.h}, XY{at.x, at.y + size.h}};
    for (XY& corner : corners) Transform(m, corner);
    // On this path the platform context's outline colour replaces the argument, which is used only
    // when there is no context.
    DrawOutlinePolygon(corners, flags, g_platformContext ? g_platformContext->outlineColor : uint32_t(colour));
    return;
  }
  DrawDeviceInterface* device = CurrentDevice();
  if (!device) return;
  const XY pos = ActualDrawPosition();
  const WH size = Size();
  // The plain frame is one screen pixel wide through pixelSize, while the inverted frames pass a
  // pen instead.
  if (!(flags & kOutlineInverted))
    device->DrawRectFrame(pos.x, pos.y, size.w, size.h, uint32_t(colour), GetScreenMetrics().pixelSize);
  else if (flags & kOutlineStyled)
    device->XorDrawRectFrame(pos.x, pos.y, size.w, size.h, uint32_t(colour), kOutlineStyledPen, 1);
  else
    device->XorDrawRectFrame(pos.x, pos.y, size.w, size.h, uint32_t(colour), 1);
}
