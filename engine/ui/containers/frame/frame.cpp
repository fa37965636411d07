/*
 * Covers the object side of Frame: start-up and tear-down, reactions to attribute changes, title,
 * background and colours, and the relayout when children come or go. AllowAttrChange sees a change
 * while the old value is still in place; WhenAttributeChanged then corrects the new value and
 * updates what depends on it. Scroll bars, background and clip outline are referenced objects that
 * many of these methods share, so pointer and reference must be given up together. In rows and
 * columns a child that comes or goes sends the layout up through the enclosing frames.
 */
#include "engine/ui/containers/frame/frame.h"

#include <cmath>
#include <string>

#include "engine/core/memory.h"
#include "engine/platform/drag_record.h"
#include "engine/platform/draw/color.h"
#include "engine/platform/image/objects/image_object.h"
#include "engine/platform/platform_context.h"
#include "engine/script/script_context.h"
#include "engine/script/system/global_timeout.h"
#include "engine/script/types/kernel_types.h"
#include "engine/script/types/obj_type.h"
#include "engine/ui/containers/frame/frame_scalars.h"
#include "engine/ui/controls/scales/scale.h"

namespace {

// The object tag of a frame: the frame family, the drawable and the object
// marks.
constexpr unsigned long kFrameTag = 0x21001;

// Gives 0 when there is no script context or no "Frame" class; the void type counts as not found.
unsigned long FrameClassId() {
  ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Frame") : nullptr;
  return type && type != KernelType(kKernelVoid) ? type->ClassID() : 0;
}

bool IsRowOrColumn(unsigned long layout) { return layout & (kLayHorizontal | kLayVertical); }

void LogFrameFault(const std::string& what) {
  if (g_scriptContext) g_scriptContext->LogFault(what);
}

// A width or height that a script set out of range: not a number, or
// negative other than -1 ("not given").
bool IsBadSizeAttribute(float v) { return !std::isfinite(v) || (v < 0 && v != -1.0f); }

}  // namespace

// The tag test comes first, so the dynamic cast runs only for drawables that carry the frame bit.
Frame* FrameOf(TreeNode* node) {
  NamedDrawingObject* drawable = DrawableOf(node);
  return drawable && (drawable->ObjTag() & kTagFrame) ? dynamic_cast<Frame*>(drawable) : nullptr;
}

Frame::Frame(unsigned long classId, const char* name, NamedObject* parent) : NamedDrawingObject(classId, name, parent) {
  modeFlags |= kModeSelectionChanged;
}

Frame::Frame(const char* name, NamedObject* parent) : Frame(FrameClassId(), name, parent) {}

Frame::~Frame() = default;

// Worked out from `layout` at each call, so the tag changes as soon as the top-level bit does.
unsigned long Frame::ObjTag() { return (layout & kLayTopLevel) ? kFrameTag | kTagTopLevelFrame : kFrameTag; }

// ---- Set-up and tear-down ----------------------------------------------------------------

void Frame::Initialize() {
  NamedDrawingObject::Initialize();
  // Only explicit attributes are copied; otherwise the stored size keeps its -1, which means not
  // given.
  if (frame_scalars::IsExplicitSize(width)) stored_size.w = width;
  if (frame_scalars::IsExplicitSize(height)) stored_size.h = height;
  // A background inside this frame is taken out of normal child drawing and layout, because the
  // frame paints it itself.
  if (NamedDrawingObject* shown = DrawableOf(background); shown && IsAncestorOf(shown, nullptr)) {
    shown->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
    if (auto* image = dynamic_cast<ImageObject*>(shown)) image->ClearTransform();
  }
  // Pairs with the unregistering in MarkDestroy; AllowAttrChange keeps the registration in step
  // when the bit changes in between.
  if (drag_style & kFrameDragAcceptDroppedFile)
    if (NamedDrawingObject* holder = GetViewHolder()) holder->RegisterDragDrop(this);
  // Scroll bars are scales; anything else named as one is let go.
  for (NamedObject** bar : {&hscroll, &vscroll}) {
    if (*bar && !(*bar)->IsObjectOf("Scale")) {
      (*bar)->SubRefObject(this);
      *bar = nullptr;
    }
  }
  CreateDefaultScrollbar();
}

// Runs before the new value is stored, so the members still hold the old bar or the old bits and
// can be compared with `newValue`.
bool Frame::AllowAttrChange(void* member, TaggedValue& newValue) {
  if (member == &sash_pos && !AcceptSashPositions(static_cast<unsigned long>(newValue.value.i))) return false;
  if (member == &hscroll && hscroll) Disconnect(hscroll);
  if (member == &vscroll && vscroll) Disconnect(vscroll);
  if (member == &drag_style) {
    NamedDrawingObject* holder = GetViewHolder();
    // Only a change of the file-drop bit matters: going from 0 to 0x200 registers the frame, 0x200
    // to 0x240 does nothing.
    const bool had = drag_style & kFrameDragAcceptDroppedFile;
    const bool has = newValue.value.i & kFrameDragAcceptDroppedFile;
    if (holder && had && !has) holder->UnRegisterDragDrop(this);
    if (holder && !had && has) holder->RegisterDragDrop(this);
  }
  return NamedDrawingObject::AllowAttrChange(member, newValue);
}

bool Frame::AcceptSashPositions(unsigned long positions) {
  // Bits above 0xFF are refused as a whole: 0x101 leaves 0x100 after the mask, so even its valid
  // left edge is not taken.
  if (!(positions & ~kEdgeKnownBits)) return true;
  LogFrameFault(std::string("Frame \"") + (Name() ? Name() : "") +
                "\": sash positions other than the edges and corners are not taken; the old ones stay");
  return false;
}

void Frame::WhenAttributeChanged(void* member) {
  // Before the first layout the new values are only stored, since that layout will read them
  // anyway.
  const bool laidOut = (flags & kObjInitialized) && (flags & kObjConfigured);
  if (member == &background && background) {
    // A background that encloses the frame would make a cycle, so the reference is given back and
    // the member emptied.
    if (background == this || background->IsAncestorOf(this, nullptr)) {
      LogFrameFault("A frame cannot take itself or its encloser as its background");
      background->SubRefObject(this);
      background = nullptr;
    } else {
      AdoptBackground();
    }
  } else if (member == &hscroll && hscroll) {
    hscroll->AddConnect(this, 1);
  } else if (member == &vscroll && vscroll) {
    vscroll->AddConnect(this, 1);
  } else if (member == &width || member == &height) {
    // A width of -5 is logged and becomes -1, while 0 and -1 pass. The stored size takes the
    // corrected value, so it must be written after the check and before the layout.
    float& side = member == &width ? width : height;
    if (IsBadSizeAttribute(side)) {
      LogFrameFault(std::string("Frame \"") + (Name() ? Name() : "") + "\": a " +
                    (member == &width ? "width" : "height") + " out of range is taken as not given");
      side = -1.0f;
    }
    (member == &width ? stored_size.w : stored_size.h) = side;
    if (laidOut) ConfigureChildren(nullptr);
  } else if (member == &title) {
    NamedObject* holder = ParentObject();
    // Only a tabbed parent is told, and only about a client child.
    if (!(draw_style & kDrawStyleNonClient) && holder && holder->IsObjectOf("TabbedFrame"))
      holder->ActionNotify(this, kActionTitleChanged, nullptr);
  } else if (member == &layout || member == &show_style) {
    if (laidOut) {
      // The bars are settled before the children are laid out, because an attached bar takes part
      // of the margins and so changes the client size.
      if (show_style & (kShowHScroll | kShowVScroll)) CreateDefaultScrollbar();
      RemoveUnwantedScrollbars();
      ConfigureChildren(nullptr);
    }
  } else if (member == &vmargin || member == &hmargin || member == &left_margin || member == &top_margin ||
             member == &right_margin || member == &bottom_margin || member == &border_width ||
             member == &border_style) {
    if (laidOut) ResetChildTransformMatrix();
  }
  // The frame's own matrix is dropped whichever member changed, to be built again from the new
  // values.
  ClearTransformMatrix();
  NamedDrawingObject::WhenAttributeChanged(member);
}

void Frame::AdoptBackground() {
  // Only an object with a parent outside this frame is copied. One without a parent, or already
  // below this frame, is used as it is.
  if (background->parent && !IsAncestorOf(background, nullptr)) {
    background->SubRefObject(this);
    Object* copy = background->Copy(this, nullptr, 0, 1);
    background = copy ? copy->AsNamedObject() : nullptr;
    if (!background) return;
    background->AddRefObject(this);
    // The copy gets its own reference from the frame, in place of the one given back for the
    // original.
    background->flags |= kObjSharedReference;
  }
  if (NamedDrawingObject* shown = DrawableOf(background)) {
    shown->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
    if (auto* image = dynamic_cast<ImageObject*>(shown)) image->ClearTransform();
  }
}

// An existing "Image" background is reused and just gets the new picture; any other kind is let go
// first. A null or empty `image` removes the background and ends there.
void Frame::SetBackgroundImage(const char* image, const char* mask, float transparency) {
  const bool hasImage = image && *image;
  if (background && (!hasImage || !background->IsObjectOf("Image"))) {
    NamedObject* old = background;
    // The member is emptied before the reference is released, so nothing that runs during the
    // release finds the old pointer here.
    background = nullptr;
    // The object is deleted only if the release answers true and it lives below this frame; a
    // background owned elsewhere is merely let go.
    if (old->SubRefObject(this) && IsAncestorOf(old, nullptr)) {
      old->RemoveForDelete();
      TreeNode::Free(old);
    }
  }
  if (!hasImage) return;
  if (!background) {
    ObjType* type = g_scriptContext ? g_scriptContext->GetObjectClass("Image") : nullptr;
    NamedObject* made =
        type && type != KernelType(kKernelVoid) ? g_scriptContext->CreateObject(type, nullptr, this) : nullptr;
    NamedDrawingObject* shown = DrawableOf(made);
    if (!shown) return;
    // Marked before it is attached as the background, so that it counts as neither a visible nor a
    // client child.
    shown->draw_style |= kDrawStyleHidden | kDrawStyleNonClient;
    background = shown;
    background->AddRefObject(this);
  }
  if (auto* picture = dynamic_cast<ImageObject*>(background)) picture->SetImage(image, mask, transparency);
}

bool Frame::AcceptAtNormal(NamedObject* object) {
  if (!object || !(drag_style & kFrameDragAcceptDropped)) return false;
  ObjType* own = object->MyClass();
  // Without a `child_type` every class passes this test; with one, an object that has no class is
  // refused.
  if (child_type && !(own && own->IsSubtypeOf(child_type))) return false;
  if (g_platformContext && g_platformContext->drag.reason == kDragCreate)
    return object->IsObjectOf("Icon") && (drag_style & kFrameDragAcceptDroppedIcon);
  return true;
}

void Frame::MarkDestroy() {
  // Done ahead of the base class's step, while the view holder can still be asked for.
  if (drag_style & kFrameDragAcceptDroppedFile)
    if (NamedDrawingObject* holder = GetViewHolder()) holder->UnRegisterDragDrop(this);
  NamedDrawingObject::MarkDestroy();
}

void Frame::Clearance() {
  if (title) MemFree(title);
  title = nullptr;
  transform_matrix.reset();
  selection_list.Clearance();
  // The anchor is a plain pointer to a child and owns nothing, so emptying it is enough.
  selection_anchor = nullptr;
  NamedDrawingObject::Clearance();
}

void Frame::BeforeChildClearance() {
  // A repeat armed for this frame (the scrolling while dragging, a held
  // scale) must not outlive it.
  KillGlobalTimeOutOf(kRepeatSlot, this);
  // These objects may be children of this frame, so the references go before the children are
  // cleared.
  for (NamedObject* referred : {hscroll, vscroll, background, client_clip})
    if (referred) referred->SubRefObject(this);
  NamedDrawingObject::BeforeChildClearance();
}

void* Frame::RefObjectDeleted(NamedObject* gone) {
  for (NamedObject** member : {&hscroll, &vscroll, &background, &client_clip}) {
    // The test of `gone` keeps a null argument from matching an empty member. The answer is the
    // address of the member that was emptied.
    if (gone && *member == gone) {
      *member = nullptr;
      return member;
    }
  }
  return NamedDrawingObject::RefObjectDeleted(gone);
}

void Frame::RefObjectChanged(NamedObject* old, NamedObject* now) {
  // A replacement may fill several members at once, so the loop does not stop at the first match;
  // a null `now` empties them.
  for (NamedObject** member : {&hscroll, &vscroll, &background, &client_clip})
    if (old && *member == old) *member = now;
  NamedDrawingObject::RefObjectChanged(old, now);
}

// The bars are connected to the frame when they are set, so the end of that connection also ends
// the frame's use of the bar.
void Frame::WhenConnectionRemoved(NamedObject* from) {
  if (from == hscroll) hscroll = nullptr;
  if (from == vscroll) vscroll = nullptr;
  NamedDrawingObject::WhenConnectionRemoved(from);
}

// ---- Texts and colours ---------------------------------------------------------------------

const char* Frame::GetText() { return title ? title : NamedDrawingObject::GetText(); }

const char* Frame::GetInfoText() { return title ? title : NamedDrawingObject::GetInfoText(); }

void Frame::SetTitle(const char* text) {
  // An empty text is still stored as a title, and GetText then answers it rather than falling back
  // to the base class.
  if (!text) return;
  if (title) MemFree(title);
  title = NewString(text);
}

RGBA Frame::GetRGBA() {
  // A `bkg_color` of 0 means no colour of its own; any other value is reported as fully opaque.
  if (bkg_color == 0) return NamedDrawingObject::GetRGBA();
  uint32_t r = 0;
  uint32_t g = 0;
  uint32_t b = 0;
  DecomposeColor(bkg_color, r, g, b);
  return RGBA{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255};
}

void Frame::SetFillColor(const RGBA& fill, bool /*changeAlpha*/) {
  // Alpha is reduced to none or some: 0 clears the colour, while 128 is stored just like 255.
  bkg_color = fill.alpha == 0 ? 0 : AllocColor(fill.red, fill.green, fill.blue);
}

// ---- Children ----------------------------------------------------------------------------------

bool Frame::IsTopChild(NamedDrawingObject* child) {
  // Children of a row or column are placed side by side, so each counts as topmost, as do
  // non-client ones.
  if (!child || (child->draw_style & kDrawStyleNonClient) || IsRowOrColumn(layout)) return true;
  if (!firstChild || firstChild->Next() == firstChild) return true;
  TreeNode* n = LastChild();
  // Walks back from the last child past non-client nodes. With A, B and a hidden background it
  // stops at B, so B is on top and A is not. The first child ends the walk untested.
  while (n != firstChild) {
    NamedDrawingObject* d = DrawableOf(n);
    if (d && !(d->draw_style & kDrawStyleNonClient)) break;
    n = n->Prev();
  }
  return n == child;
}

namespace {

// Sets the position that `axis` names of every client child of `frame`
// after `lower` to unset, so that the frame places them again.
void UnsetFollowingPositions(Frame* frame, TreeNode* lower, bool xAxis) {
  TreeNode* first = frame->firstChild;
  if (!first || !lower || lower->parent != frame) return;
  // The sibling list is a ring, so the walk ends on coming back to the first child. `lower` itself
  // keeps its position.
  for (TreeNode* n = lower->Next(); n != first; n = n->Next()) {
    NamedDrawingObject* d = DrawableOf(n);
    if (!d || (d->draw_style & kDrawStyleNonClient)) continue;
    (xAxis ? d->x : d->y) = kGeoUnset;
  }
}

// Resets the width and height of a frame that follows its children; tells
// which were reset.
void ResetFollowingSizes(Frame* frame, bool& widthReset, bool& heightReset) {
  // Both flags are overwritten on each call, so they describe only the frame just handled, not the
  // whole chain.
  widthReset = frame->layout & kLayWidthAsNeeded;
  heightReset = frame->layout & kLayHeightAsNeeded;
  if (widthReset) frame->width = frame->stored_size.w = -1.0f;
  if (heightReset) frame->height = frame->stored_size.h = -1.0f;
}

}  // namespace

// Climbs from this frame while the enclosers are rows or columns, resetting sizes that follow the
// children, then lays out once from the highest frame reached. For a column in a row in a column,
// that is the outer column, unless its use-max-height bit stops the climb at the row.
Frame* Frame::RelayoutEnclosingChain() {
  bool widthReset = false;
  bool heightReset = false;
  ResetFollowingSizes(this, widthReset, heightReset);
  Frame* top = this;
  Frame* lower = this;
  Frame* p = FrameOf(Encloser());
  while (p && IsRowOrColumn(p->layout)) {
    // The flags still come from the level below: if that frame's width was reset, the siblings
    // after it must get a new x, and likewise y for height.
    if (widthReset) UnsetFollowingPositions(p, lower, true);
    if (heightReset) UnsetFollowingPositions(p, lower, false);
    top = p;
    ResetFollowingSizes(p, widthReset, heightReset);
    Frame* g = FrameOf(p->Encloser());
    if (!g || !IsRowOrColumn(g->layout)) break;
    // A row that uses the maximum width, or a column the maximum height, does not take that size
    // from its children, so the climb ends beneath it.
    if ((g->layout & kLayHorizontal) && (g->layout & kLayUseMaxW)) break;
    if ((g->layout & kLayVertical) && (g->layout & kLayUseMaxH)) break;
    lower = p;
    p = g;
  }
  top->ConfigureChildren(nullptr);
  return top;
}

NamedObject* Frame::WhenChildAdded(NamedObject* child, unsigned char update) {
  if (IsRowOrColumn(layout)) {
    Frame* top = RelayoutEnclosingChain();
    // Redrawn here only when the layout reached an encloser; otherwise the base call below gets
    // `update` and deals with this frame.
    if (update && (flags & kObjInitialized) && top != this) top->UpdateSelf(0);
  }
  return NamedDrawingObject::WhenChildAdded(child, update);
}

bool Frame::WhenChildRemoved(NamedObject* child, unsigned char update, const os::Region* region) {
  if (IsRowOrColumn(layout)) {
    // Place and size are read before the relayout, which may shrink the frame, so that the area it
    // used to cover is erased too.
    XY at = DrawPosition();
    WH size = Size();
    Frame* top = RelayoutEnclosingChain();
    if (update && top != this) {
      at = top->DrawPosition();
      size = top->Size();
    }
    if (update) {
      XYWH area{at.x, at.y, size.w, size.h};
      Erase(&area, true, nullptr, nullptr);
    }
  } else if (ConfigureChildren(nullptr) && update) {
    // In a wrapping layout the remaining children may all move, so the whole frame is erased
    // rather than just the region of the removed child.
    Erase(nullptr, true, (layout & kLayWrap) ? nullptr : region, nullptr);
  }
  // Connected objects are told first; the parent hears of it only if none of them handled it.
  if (!NotifyConnection(this, kActionChildRemoved, child))
    if (NamedObject* holder = ParentObject()) holder->ActionNotify(this, kActionChildRemoved, child);
  NamedDrawingObject::WhenChildRemoved(child, update, region);
  return true;
}
