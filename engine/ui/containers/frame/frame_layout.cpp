// The choice of a frame's layout, the fitted and free layouts, and the
// queries a child frame answers its parent's layout.
#include <algorithm>

#include "engine/geometry/geo_scalar.h"
#include "engine/ui/containers/frame/frame.h"
#include "engine/ui/containers/frame/frame_scalars.h"

using frame_scalars::IsMissingSize;
using frame_scalars::IsRelativeLength;
using frame_scalars::UnitDecoded;

namespace {

// With one of these bits set, the queries below do not take an absolute stored width as the size.
// A stored share still counts.
constexpr unsigned long kFreeWidth = kLayFloatingW | kLayUseMaxW;
constexpr unsigned long kFreeHeight = kLayFloatingH | kLayUseMaxH;
constexpr unsigned long kFreeX = kLayFloatingX | kLayFixedW;
constexpr unsigned long kFreeY = kLayFloatingY | kLayFixedH;

// One axis of a layout query: the frame's bits and lengths along it.
struct QueryAxis {
  // Near is left or top, far is right or bottom. QueryHLayout and QueryVLayout fill the fields by
  // position, and neighbouring fields share a type, so a changed order here would still compile
  // and mix up the axes.
  unsigned long attachNear;
  unsigned long attachFar;
  unsigned long attachCentre;
  unsigned long freeSize;
  unsigned long freePlace;
  unsigned long floatingPlace;
  float own;     // the own x (y)
  float stored;  // the stored width (height)
  float max;     // AskParentMaxWidth (Height)
};

// A child that has never been laid out.
bool NeverConfigured(NamedDrawingObject* child) { return !(child->flags & kObjConfigured); }

// Accepts null, so the child loops can pass the result of DrawableOf straight in and skip children
// that are not drawables.
bool IsLiveDrawable(NamedDrawingObject* d) { return d && !(d->flags & kObjMarkedDestroy); }

// The query along one axis; `fallback` gives the frame's default length.
template <typename Fallback>
void QueryAxisLayout(unsigned long layout, const QueryAxis& a, float& place, float& size, Fallback fallback) {
  // Both start values are also answers: a size of 0 leaves the length to the caller, and kGeoUnset
  // says that no place was decided. LayFitIn and LayFreeStyle test for them.
  size = 0;
  place = kGeoUnset;
  const float sw = ModifyW(a.stored);
  const bool relative = IsRelativeLength(a.stored);
  const bool freeSize = layout & a.freeSize;
  const bool freePlace = layout & a.freePlace;
  const bool ownSet = a.own != kGeoUnset;
  const bool ownRelative = IsRelativeLength(a.own);
  const float m = a.max;
  // A share of the offered length wherever the stored length is taken as
  // the size: a bare fraction would be a length of a fraction of an inch.
  const float kept = relative ? m * sw : sw;
  bool toCentre = false;
  // Attached on both sides, the frame takes the whole offered length, whatever its stored size or
  // own place.
  if ((layout & a.attachNear) && (layout & a.attachFar)) {
    place = 0;
    size = m;
    return;
  }
  if (layout & a.attachNear) {
    place = 0;
    if ((sw > 0 && !freeSize) || relative) {
      size = kept;
      return;
    }
    // The size is still open here, but the place stays 0, because the own place is read further
    // down only while `place` is unset.
    toCentre = true;
  } else if (layout & a.attachFar) {
    if (ownRelative) {
      place = ModifyX(a.own, sw, m, 1);
      if (sw > 0 && !freeSize) {
        size = kept;
        return;
      }
    }
    // The far edge wins over the own place once the size is known: with 400 offered and 100
    // stored, the place is 300. Without a usable size the own place is kept.
    if (ownSet && !freePlace) {
      if (sw > 0 && !freeSize) {
        size = kept;
        place = m - kept;
        return;
      }
      place = ModifyX(a.own, sw, m, ownRelative);
    }
    if (!relative) {
      if (sw <= 0 || freeSize) {
        toCentre = true;
      } else {
        size = sw;
        if (!ownSet || freePlace) {
          place = m - sw;
          return;
        }
      }
    } else {
      size = sw * m;
      if (!ownSet || freePlace) {
        place = m - size;
        return;
      }
    }
    if (!toCentre) {
      place = ModifyX(a.own, sw, m, ownRelative);
      return;
    }
  } else {
    toCentre = true;
  }
  // Centring needs a known size: with 400 offered, a stored half gives size 200 at place 100. A
  // missing or free size falls through to the steps below.
  if (toCentre && (layout & a.attachCentre)) {
    if (relative) {
      size = sw * m;
      place = (m - size) * 0.5f;
      return;
    }
    if (sw > 0 && !freeSize) {
      size = sw;
      place = (m - sw) * 0.5f;
      return;
    }
  }
  // An own place given as a share is resolved even for a floating frame, while an absolute one is
  // left unset there so that the caller can choose.
  if (place == kGeoUnset && ownSet) {
    if (ownRelative)
      place = ModifyX(a.own, sw, m, 1);
    else if (!(layout & a.floatingPlace))
      place = ModifyX(a.own, sw, m, 0);
  }
  // With 400 offered, a stored half gives 200 and a stored 120 gives 120, or 0 if the size is
  // free. The fallback runs only for a missing size that is not free, so DefaSize is not called
  // otherwise.
  if (size <= 0) {
    if (sw > 0)
      size = relative ? m * sw : (freeSize ? 0 : sw);
    else if (!relative && !freeSize)
      size = fallback();
  }
}

// DefaSize without leaving its traces in the attributes.
WH QuietDefaSize(Frame* frame) {
  // Only these two attributes are put back; anything else DefaSize changes stays changed.
  const float w = frame->width;
  const float h = frame->height;
  const WH s = frame->DefaSize();
  frame->width = w;
  frame->height = h;
  return s;
}

}  // namespace

void Frame::QueryHLayout(float& px, float& w, float available) {
  const QueryAxis axis{kLayAttachLeft,
                       kLayAttachRight,
                       kLayAttachHCenter,
                       kFreeWidth,
                       kFreeX,
                       kLayFloatingX,
                       x,
                       GetSize().w,
                       AskParentMaxWidth(available)};
  QueryAxisLayout(layout, axis, px, w, [this] { return QuietDefaSize(this).w; });
}

void Frame::QueryVLayout(float& py, float& h, float available) {
  const QueryAxis axis{kLayAttachTop,
                       kLayAttachBottom,
                       kLayAttachVCenter,
                       kFreeHeight,
                       kFreeY,
                       kLayFloatingY,
                       y,
                       GetSize().h,
                       AskParentMaxHeight(available)};
  QueryAxisLayout(layout, axis, py, h, [this] { return QuietDefaSize(this).h; });
}

// Lays out the children by one of four layouts, then corrects the scroll start and the bars. A
// null `arg` marks the frame as configuring for the length of the pass; any other value leaves
// that flag alone.
bool Frame::ConfigureChildren(void* arg) {
  if (flags & kObjMarkedDestroy) return false;
  if (!arg) flags |= kObjConfiguring;
  WH available = SizeBeforeTransform();
  // A length that is not positive is passed on as it is; LayFreeStyle then wraps at
  // MaxConfigureSize instead.
  if (available.w > 0) available.w = std::max(0.0f, available.w - LeftMargin() - RightMargin());
  if (available.h > 0) available.h = std::max(0.0f, available.h - TopMargin() - BottomMargin());
  // Taken before the layout so that a bar that appears or goes away during the pass can be noticed
  // below.
  const bool hShown = HScrollShown();
  const bool vShown = VScrollShown();
  if (layout & kLayHorizontal)
    LayHorizontal(available.w, available.h);
  else if (layout & kLayVertical)
    LayVertical(available.w, available.h);
  else if (show_style & kShowFitIn)
    LayFitIn(available.w, available.h);
  else
    LayFreeStyle(available.w, available.h);
  // Skipped on the first pass, since the flag is set only at the end. With content 500, client 200
  // and start 400, the start becomes 300. Content shorter than the client area gives a negative
  // start, which the following test lifts to 0, so the order matters.
  if (flags & kObjConfigured) {
    const WH c = ClientSize();
    if (content_size.w - start_xy.x < c.w) start_xy.x = content_size.w - c.w;
    if (start_xy.x < 0) start_xy.x = 0;
    if (content_size.h - start_xy.y < c.h) start_xy.y = content_size.h - c.h;
    if (start_xy.y < 0) start_xy.y = 0;
  }
  if (hscroll || vscroll) {
    float newX = 0;
    float newY = 0;
    ResetScrolls(start_xy.x, start_xy.y, frame_scalars::Unit(), frame_scalars::Unit(), content_size.w, content_size.h, newX, newY);
  }
  // Attached bars count in the margins, so a change of bars changes the client area and with it
  // where the rows wrap. The layout is repeated once with the new size.
  if ((layout & kLayWrap) && (layout & (kLayHorizontal | kLayVertical)) &&
      (hShown != HScrollShown() || vShown != VScrollShown())) {
    const WH c = ClientSize();
    if (layout & kLayHorizontal)
      LayHorizontal(c.w, c.h);
    else
      LayVertical(c.w, c.h);
  }
  if (!arg) flags &= ~kObjConfiguring;
  flags |= kObjConfigured;
  InvalidateGeometry();
  return true;
}

// With `missingOnly` false, every negative stored length is replaced, not just a missing one. The
// result is margins plus content_size, so content_size must be up to date before the call.
void Frame::FillMissingStoredSize(bool missingOnly) {
  const bool widthMissing = missingOnly ? IsMissingSize(stored_size.w) : stored_size.w < 0;
  const bool heightMissing = missingOnly ? IsMissingSize(stored_size.h) : stored_size.h < 0;
  if (widthMissing) stored_size.w = LeftMargin() + RightMargin() + content_size.w;
  if (heightMissing) stored_size.h = TopMargin() + BottomMargin() + content_size.h;
}

void Frame::LayFitIn(float w, float h) {
  for (TreeNode* n = firstChild; n;) {
    NamedDrawingObject* child = DrawableOf(n);
    // The children form a ring, so the walk ends when the next one is the first again. The
    // successor is read before the child is laid out.
    n = n->Next() == firstChild ? nullptr : n->Next();
    if (!IsLiveDrawable(child)) continue;
    if (Frame* f = FrameOf(child)) {
      float cx = 0;
      float cy = 0;
      float cw = 0;
      float ch = 0;
      f->QueryHLayout(cx, cw, w);
      f->QueryVLayout(cy, ch, h);
      if (cx == kGeoUnset) cx = 0;
      if (cy == kGeoUnset) cy = 0;
      // A size of 0 means the query left it open, and the child then fills what AskParentMaxWidth
      // or AskParentMaxHeight allows.
      if (cw == 0) cw = f->AskParentMaxWidth(w);
      if (ch == 0) ch = f->AskParentMaxHeight(h);
      f->PositionConfigure(cx, cy, 1);
      f->SetGeometric(cw, ch);
    } else {
      child->PositionConfigure(0, 0, 1);
      child->SetGeometric(w, h);
    }
  }
  content_size = DefaChildrenSize();
  FillMissingStoredSize(true);
}

namespace {

// The pen of the free layout: rows from the left, wrapping at the limit.
struct FreePen {
  float px = 0;
  float py = 0;
  float rowHeight = 0;
  float gap = 0;
  float limit = 0;
  // The x of the next item of width w, after a new row when it does not fit.
  float Place(float w) {
    // With limit 300, gap 10 and items 100 wide, the places are 0 and 110; the third would end at
    // 320 and starts a new row. The test on px keeps an item wider than the limit from opening a
    // row when it is already at the start of one.
    if (px > 0 && px + w > limit) {
      py += gap + rowHeight;
      rowHeight = 0;
      px = 0;
    }
    return px;
  }
  void Advance(const WH& s) {
    px += gap + s.w;
    rowHeight = std::max(rowHeight, s.h);
  }
};

// A floating height alone does not count as spanning, although kFreeHeight includes it.
bool SpansHeight(unsigned long layout) {
  return (layout & kLayUseMaxH) || ((layout & kLayAttachTop) && (layout & kLayAttachBottom));
}
bool SpansWidth(unsigned long layout) {
  return (layout & kLayUseMaxW) || ((layout & kLayAttachLeft) && (layout & kLayAttachRight));
}

}  // namespace

void Frame::LayFreeStyle(float w, float h) {
  for (TreeNode* n = firstChild; n;) {
    NamedDrawingObject* child = DrawableOf(n);
    n = n->Next() == firstChild ? nullptr : n->Next();
    // This runs for all new children before the walk below reads any child's size.
    if (IsLiveDrawable(child) && NeverConfigured(child)) child->SetGeometric(0, 0);
  }
  FreePen pen;
  pen.limit = w > 0 ? w : MaxConfigureSize();
  // The one gap serves both between items and between rows.
  pen.gap = UnitDecoded(vspacing);
  for (TreeNode* n = firstChild; n;) {
    NamedDrawingObject* child = DrawableOf(n);
    n = n->Next() == firstChild ? nullptr : n->Next();
    if (!IsLiveDrawable(child)) continue;
    Frame* f = FrameOf(child);
    // Non-client children take no room in the rows and are not placed here; frames that span a
    // side only have their own children laid out again.
    if (child->draw_style & kDrawStyleNonClient) {
      if (f && (SpansHeight(f->layout) || SpansWidth(f->layout))) f->ConfigureChildren(nullptr);
      continue;
    }
    WH placed{0, 0};
    if (f) {
      const WH before = f->SizeBeforeTransform();
      float cx = 0;
      float cy = 0;
      float nw = 0;
      float nh = 0;
      // Only the places are used from these queries; both sizes are replaced below.
      f->QueryHLayout(cx, nw, w);
      f->QueryVLayout(cy, nh, h);
      // A spanning child gets what remains past its place: 400 offered and a place of 50 give 350.
      // Others keep their present size, or take the default if they have none.
      if (SpansHeight(f->layout))
        nh = AskParentMaxHeight(h) - (cy != kGeoUnset ? cy : 0);
      else
        nh = before.h > 0 ? before.h : f->DefaSize().h;
      if (SpansWidth(f->layout))
        nw = AskParentMaxWidth(w) - (cx != kGeoUnset ? cx : 0);
      else
        nw = before.w > 0 ? before.w : f->DefaSize().w;
      const WH stored = f->GetSize();
      // A child that spans nothing normally has nw and nh equal to its old size, so a size stored
      // as a share has to be tested for separately to reach SetGeometric.
      if (nw != before.w || nh != before.h || IsRelativeLength(stored.w) || IsRelativeLength(stored.h))
        f->SetGeometric(nw, nh);
      placed = f->SizeBeforeTransform();
      // Place may start a new row and move pen.py, so x must be settled before y. An own x still
      // unset after the query belongs to a floating frame and is used here.
      if (cx == kGeoUnset) cx = f->x == kGeoUnset ? pen.Place(placed.w) : UnitDecoded(f->x);
      if (cy == kGeoUnset) cy = f->y == kGeoUnset ? pen.py : UnitDecoded(f->y);
      f->PositionConfigure(cx, cy, 1);
    } else {
      child->SetGeometric(0, 0);
      placed = child->SizeBeforeTransform();
      const float cx = child->x == kGeoUnset ? pen.Place(placed.w) : 0;
      const float cy = child->y == kGeoUnset ? pen.py : 0;
      child->PositionConfigure(cx, cy, 0);
    }
    // Children with an own place move the pen on too, so the next free item leaves room for their
    // width.
    pen.Advance(placed);
  }
  // The old size is dropped first so that FillMissingStoredSize rebuilds it from the new content:
  // margins of 5 and 5 around a content width of 120 give 130.
  if (show_style & kShowElastic) stored_size = WH{-1, -1};
  content_size = DefaChildrenSize();
  FillMissingStoredSize(true);
}
